/*
 * Checks how a texture resource turns an image name into textures. Images come from the media
 * fixture's blank image factory, which reports blankImageSize and records every name it decodes,
 * so each asset file only needs placeholder bytes. The main texture spans the whole image. An
 * atlas file beside the image becomes sub-textures that share the main texture's data, and
 * readAtlas can also be driven directly from a parsed ini. Further cases cover a broken atlas,
 * reload and device reset, which keep the main texture object, and images made in code, which
 * throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "TestSupport.h"
#include "core/Ini.h"
#include "host/RecordingGraphicsDevice.h"
#include "media/TextureResource.h"
#include "platform/ImageHelper.h"
#include "platform/TextureCreator.h"

using testsupport::messageOf;

namespace {


class TextureResourceTest : public mediafixture::MediaTest {
protected:
    // The base setup runs first. Then the image size goes back to 64 x 32 and the list of decoded
    // names is emptied, so counts of decodes start at zero in every test.
    void SetUp() override {
        mediafixture::MediaTest::SetUp();
        mediafixture::blankImageSize() = sPoint(64, 32);
        mediafixture::blankImageNames().clear();
        creator = std::make_unique<cTextureCreator>(&recorder, false);
        setImageSourceFactory(&mediafixture::makeBlankImage);
    }
    // Teardown undoes setup in reverse order: the factory is removed and the creator destroyed
    // before the base fixture tears down.
    void TearDown() override {
        setImageSourceFactory(nullptr);
        creator.reset();
        mediafixture::MediaTest::TearDown();
    }

    Host::RecordingGraphicsDevice recorder;
    std::unique_ptr<cTextureCreator> creator;
};

void expectVector(const sVector2& actual, f32 x, f32 y, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}

TEST_F(TextureResourceTest, TheMainTextureCoversTheWholeImage) {
    writeAsset("ui/back.png", "x");
    startFiles();
    cTextureResource resource(LMH::String("ui/back.png"));

    EXPECT_EQ(resource.getType(), 1u);
    EXPECT_EQ(resource.getName().toUtf8(), "ui/back.png");
    // Exactly one decode, of the image's own name.
    EXPECT_EQ(mediafixture::blankImageNames(), std::vector<std::string>{"ui/back.png"});
    ASSERT_NE(resource.getTextureData()->getDeviceTexture(), nullptr);
    const cTexture& main = *resource.getTexture();
    EXPECT_EQ(main.getName().toUtf8(), "ui/back.png");
    EXPECT_EQ(main.getTextureData(), resource.getTextureData());
    EXPECT_EQ(main.getSize().x, 64);
    EXPECT_EQ(main.getSize().y, 32);
    expectVector(main.getOrigin(), 0, 0, "origin");
    expectVector(main.getAtlasSize(), 64, 32, "size");
    expectVector(main.getLogicalOrigin(), 0, 0, "logical origin");
    expectVector(main.getLogicalSize(), 64, 32, "logical size");
    EXPECT_FALSE(main.isRotated());
    EXPECT_TRUE(resource.getSubTextures().empty());
}

TEST_F(TextureResourceTest, EveryAtlasSectionBecomesATextureOnTheSameImage) {
    writeAsset("ui/menu.png", "x");
    // The icon has a logical size and the button does not. That is why the icon's size below is
    // its logical 34 x 46 and the button's is its atlas area of 8 x 9. Glow has only a rotation
    // and still becomes an entry.
    writeAsset("ui/menu.atlas",
               "[icon]\r\norigin = 10,20\r\nsize = 30,40\r\nlogical_origin = -2,-3\r\nlogical_size = 34,46\r\n"
               "rotated = 1\r\n"
               "[button]\r\norigin = 1.5,2\r\nsize = 8,9\r\n"
               "[Glow]\r\nrotated = true\r\n");
    startFiles();
    cTextureResource resource(LMH::String("ui/menu.png"));

    const auto& subs = resource.getSubTextures();
    ASSERT_EQ(subs.size(), 3u);
    // In the atlas' section order (by name, upper case first); names normalised like every
    // texture name.
    EXPECT_EQ(subs[0]->getName().toUtf8(), "ui/glow");
    EXPECT_EQ(subs[1]->getName().toUtf8(), "ui/button");
    EXPECT_EQ(subs[2]->getName().toUtf8(), "ui/icon");
    for (const auto& sub : subs) EXPECT_EQ(sub->getTextureData(), resource.getTextureData());

    const cTexture& icon = *subs[2];
    expectVector(icon.getOrigin(), 10, 20, "origin");
    expectVector(icon.getAtlasSize(), 30, 40, "size");
    expectVector(icon.getLogicalOrigin(), -2, -3, "logical origin");
    expectVector(icon.getLogicalSize(), 34, 46, "logical size");
    EXPECT_TRUE(icon.isRotated());
    EXPECT_EQ(icon.getSize().x, 34);
    EXPECT_EQ(icon.getSize().y, 46);

    // Without a logical size the entry's image is its atlas area.
    const cTexture& button = *subs[1];
    expectVector(button.getOrigin(), 1.5f, 2, "origin");
    expectVector(button.getLogicalSize(), 0, 0, "logical size");
    EXPECT_FALSE(button.isRotated());
    EXPECT_EQ(button.getSize().x, 8);
    EXPECT_EQ(button.getSize().y, 9);
    EXPECT_TRUE(subs[0]->isRotated());
    // Three sub-textures and the main texture together cost a single decode.
    EXPECT_EQ(mediafixture::blankImageNames().size(), 1u);
}

// A sub-texture's name is its section name prefixed with the image's folder. "a/b/menu.jpg" gives
// "a/b/button", and an image at the root gives a bare "button". The .jpg case shows the atlas is
// found for any image extension.
TEST_F(TextureResourceTest, AtlasNamesTakeTheImageFolderOnly) {
    struct Case {
        const char* image;
        const char* atlas;
        const char* subTexture;
    };
    const Case cases[] = {
        {"menu.png", "menu.atlas", "button"},
        {"a/b/menu.jpg", "a/b/menu.atlas", "a/b/button"},
    };
    for (const Case& c : cases) {
        writeAsset(c.image, "x");
        writeAsset(c.atlas, "[button]\r\nsize = 1,1\r\n");
        // Files are restarted after each case's assets are written, so the new files are visible.
        startFiles();
        cTextureResource resource{LMH::String(c.image)};
        ASSERT_EQ(resource.getSubTextures().size(), 1u) << c.image;
        EXPECT_EQ(resource.getSubTextures()[0]->getName().toUtf8(), c.subTexture);
    }
}

TEST_F(TextureResourceTest, AtlasValuesOutOfRangeAreCutNotTrusted) {
    cIni atlas(LMH::String("a.atlas"), false);
    const std::string text = "[huge]\r\nsize = 3e38,-3e38\r\n[nan]\r\nlogical_size = 1,nan\r\n";
    atlas.parse(text.data(), text.size());
    std::vector<std::unique_ptr<cTexture>> subs;
    // readAtlas is given only a parsed ini and a name, with null texture data. Sizes beyond the
    // int range are cut to INT32_MAX and INT32_MIN. For the nan section only the finite x value is
    // checked.
    cTextureResource::readAtlas(atlas, LMH::String("x/a.png"), nullptr, subs);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0]->getSize().x, INT32_MAX);
    EXPECT_EQ(subs[0]->getSize().y, INT32_MIN);
    EXPECT_EQ(subs[1]->getSize().x, 1);
}

TEST_F(TextureResourceTest, ABrokenAtlasFailsTheLoad) {
    writeAsset("ui/menu.png", "x");
    writeAsset("ui/menu.atlas", "origin = 1,2\r\n");  // a key before any section
    startFiles();
    // messageOf gives "(nothing thrown)" when the call returns normally, so any other text means
    // the constructor threw.
    EXPECT_NE(messageOf([] { cTextureResource resource(LMH::String("ui/menu.png")); }), "(nothing thrown)");
}

TEST_F(TextureResourceTest, ReloadDecodesAgainAndTheMainTextureFollowsInPlace) {
    writeAsset("ui/back.png", "x");
    startFiles();
    cTextureResource resource(LMH::String("ui/back.png"));
    const cTexture* main = resource.getTexture();
    mediafixture::blankImageSize() = sPoint(16, 8);
    // After reload the image is decoded a second time at 16 x 8. The same main texture object now
    // reports the new size and keeps its name, so pointers held elsewhere stay valid.
    resource.reload();
    EXPECT_EQ(mediafixture::blankImageNames().size(), 2u);
    EXPECT_EQ(resource.getTexture(), main);
    EXPECT_EQ(main->getSize().x, 16);
    expectVector(main->getLogicalSize(), 16, 8, "logical size");
    EXPECT_EQ(main->getName().toUtf8(), "ui/back.png");

    // Managed textures outlive a device reset.
    Host::DeviceTexture* texture = resource.getTextureData()->getDeviceTexture();
    resource.onDeviceLost();
    resource.onDeviceReset();
    EXPECT_EQ(resource.getTextureData()->getDeviceTexture(), texture);
}

TEST_F(TextureResourceTest, ImagesMadeInCodeAreNotAvailable) {
    startFiles();
    // Passing a null image in place of a file name throws "Not implemented", and so does
    // replaceImage on a resource loaded from a file.
    EXPECT_EQ(messageOf([] { cTextureResource resource(LMH::String("made"), nullptr); }), "Not implemented");
    writeAsset("ui/back.png", "x");
    startFiles();
    cTextureResource resource(LMH::String("ui/back.png"));
    EXPECT_EQ(messageOf([&] { resource.replaceImage(nullptr); }), "Not implemented");
}

}  // namespace
