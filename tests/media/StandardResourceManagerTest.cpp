// The resource manager as the platform gets it: the engine's default services, real texture
// resources and the texture descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "TestSupport.h"
#include "host/RecordingGraphicsDevice.h"
#include "media/ResourceManager.h"
#include "media/TextureDescriptions.h"
#include "platform/ImageHelper.h"
#include "platform/Texture.h"
#include "platform/TextureCreator.h"
#include "services/DefaultServices.h"

namespace {

// Log lines as collected by testsupport::textsOf.
typedef std::vector<std::string> Lines;


// All setup comes from mediafixture::MediaTest: assets are written first, then startFiles starts
// the file manager.
class StandardResourceManagerTest : public mediafixture::MediaTest {};

TEST_F(StandardResourceManagerTest, TheDefaultServicesMakeItWithPvrTexturesAndTextureDescriptions) {
    // Written before startFiles so the descriptions that come with the service find ui/back.png
    // under Resize_2.
    writeAsset("config/texture.description", "[Resize_2]\r\nui/back.png\r\n");
    startFiles();
    testsupport::captureLog();

    const sPlatformServices services = makeDefaultPlatformServices();
    ASSERT_TRUE(static_cast<bool>(services.createResourceManager));
    std::unique_ptr<iPlatformService> service = services.createResourceManager();
    iResourceManager* manager = iResourceManager::getInstance();
    ASSERT_NE(manager, nullptr);
    // The one service object is both the resource manager and the graphics resources. Creating it
    // installs both singletons and the texture descriptions.
    EXPECT_EQ(dynamic_cast<iResourceManager*>(service.get()), manager);
    EXPECT_EQ(iGraphicsResources::get(), dynamic_cast<iGraphicsResources*>(service.get()));
    EXPECT_EQ(manager->getExtensionKind("pvr"), 1u);
    EXPECT_EQ(manager->getExtensionKind("png"), 1u);

    // The resize switch reaches the descriptions, under both of its names.
    cTextureDescriptions* descriptions = cTextureDescriptions::getInstance();
    ASSERT_NE(descriptions, nullptr);
    EXPECT_EQ(descriptions->getResizeFactor("ui/back.png"), 1u);
    // The factor stays 1 until resizing is on. setReducedTextures(true) turns it on and
    // enableTextureResize(false) turns it off again.
    manager->setReducedTextures(true);
    EXPECT_EQ(descriptions->getResizeFactor("ui/back.png"), 2u);
    manager->enableTextureResize(false);
    EXPECT_EQ(descriptions->getResizeFactor("ui/back.png"), 1u);

    // Destroying the service clears all three singletons. Its two notices, one on start and one on
    // stop, must each appear exactly once.
    service.reset();
    EXPECT_EQ(iResourceManager::getInstance(), nullptr);
    EXPECT_EQ(iGraphicsResources::get(), nullptr);
    EXPECT_EQ(cTextureDescriptions::getInstance(), nullptr);
    const Lines notices = testsupport::textsOf("game", LEVEL_NOTICE);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "  register standard extensions"), 1);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "  free loaded resources"), 1);
}

TEST_F(StandardResourceManagerTest, RealTexturesEnterTheirAtlasImagesByName) {
    writeAsset("ui/menu.png", "x");
    // The atlas gives the sizes of its two named images, while the page's own size comes from the
    // blank image source.
    writeAsset("ui/menu.atlas", "[button]\r\nsize = 10,8\r\n[Icon]\r\nsize = 4,6\r\n");
    startFiles();
    Host::RecordingGraphicsDevice recorder;
    cTextureCreator creator(&recorder, false);
    {
        cResourceManager manager;
        // The descriptions installed the image readers; this test's images are made up.
        mediafixture::blankImageSize() = sPoint(64, 32);
        setImageSourceFactory(&mediafixture::makeBlankImage);

        // Names match case-insensitively. An atlas image is named by the page's folder plus its
        // section, so [button] in ui/menu.atlas becomes ui/button and shares the page's texture
        // data.
        manager.load("UI/Menu.png");
        iTexture* main = manager.getResource("ui/menu.png");
        EXPECT_EQ(main->getSize(), sPoint(64, 32));
        EXPECT_EQ(manager.getResource("ui/button")->getSize(), sPoint(10, 8));
        EXPECT_EQ(manager.getResource("UI/ICON")->getSize(), sPoint(4, 6));
        EXPECT_EQ(manager.getResource("ui/button")->getTextureData(), main->getTextureData());

        // A device loss and reset followed by a reload must keep the same texture object and add
        // no reference.
        manager.onDeviceLost();
        manager.onDeviceReset();
        manager.reload("ui/menu.png");
        EXPECT_EQ(manager.getResource("ui/menu.png"), main);
        EXPECT_EQ(manager.getReferenceCount("ui/menu.png"), 1u);

        // addResource throws and leaves nothing registered.
        EXPECT_EQ(testsupport::messageOf([&] { manager.addResource("ui/made.png", nullptr); }), "Not implemented");
        EXPECT_FALSE(manager.isLoaded("ui/made.png"));

        // Unloading the page also drops the atlas images it brought.
        manager.unload("ui/menu.png");
        for (const char* name : {"ui/menu.png", "ui/button", "ui/icon"}) EXPECT_FALSE(manager.isLoaded(name)) << name;
    }
    // Cleared after the manager's scope so later tests do not get blank images.
    setImageSourceFactory(nullptr);
}

}  // namespace
