#pragma once
// The resource manager over a temporary asset tree with the real file manager, ini and xml
// documents, and a made-up texture resource that needs no graphics device.
//
// A made-up texture reads its file through the file manager (so a missing file throws as a real
// one does); every line of the file names an atlas sub-image beside it, and a file holding
// "broken" throws like a corrupt image. What the textures go through is kept in events().
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestPlatform.h"
#include "TestSupport.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/FileSystemFixture.h"
#include "core/OsHelpers.h"
#include "media/ResourceManager.h"
#include "media/TextureResource.h"
#include "platform/Platform.h"
#include "platform/Texture.h"

namespace resourcefixture {

inline std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}
inline void event(const std::string& what, const LMH::String& name) { events().push_back(what + " " + name.toUtf8()); }
// The image of the latest replaceImage.
inline const void*& replacedImage() {
    static const void* image = nullptr;
    return image;
}

class cFakeTextureResource : public iTextureResource {
public:
    explicit cFakeTextureResource(const LMH::String& name) : m_name(name) {
        std::unique_ptr<iFile> file = iFileManager::getInstance()->open(name, 0);
        std::string text(file->getSize(), '\0');
        text.resize(file->read(&text[0], static_cast<u32>(text.size())));
        if (text == "broken") throw Debug::Exception(LMH::String("Broken image."));
        m_textures.push_back(makeTexture(name));
        const LMH::String folder = getDirectory(name);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            const LMH::String section = LMH::String::fromUtf8(line);
            m_textures.push_back(makeTexture(folder.isEmpty() ? section : folder + "/" + section));
        }
        event("create", name);
    }
    cFakeTextureResource(const LMH::String& name, const void* image) : m_name(name) {
        m_textures.push_back(makeTexture(name));
        replacedImage() = image;
        event("create from image", name);
    }
    ~cFakeTextureResource() override { event("destroy", m_name); }

    const LMH::String& getName() const override { return m_name; }
    void reload() override { event("reload", m_name); }
    void onDeviceLost() override { event("lost", m_name); }
    void onDeviceReset() override { event("reset", m_name); }
    void replaceImage(const void* image) override {
        replacedImage() = image;
        event("replace", m_name);
    }
    void getTextures(std::vector<iTexture*>& list) const override {
        for (const std::unique_ptr<cTexture>& texture : m_textures) list.push_back(texture.get());
    }

private:
    static std::unique_ptr<cTexture> makeTexture(const LMH::String& name) {
        return std::unique_ptr<cTexture>(new cTexture(name, nullptr, sPoint{4, 4}, sVector2{0, 0}, sVector2{4, 4},
                                                      sVector2{0, 0}, sVector2{4, 4}, false));
    }

    LMH::String m_name;
    std::vector<std::unique_ptr<cTexture>> m_textures;
};

inline iTextureResource* createFake(const LMH::String& name) { return new cFakeTextureResource(name); }
inline iTextureResource* createFakeFromImage(const LMH::String& name, const void* image) {
    return new cFakeTextureResource(name, image);
}

inline sResourceFactories fakeFactories() {
    sResourceFactories factories;
    factories.createTexture = &createFake;
    factories.createTextureFromImage = &createFakeFromImage;
    return factories;
}

// A platform that does nothing; tests switch its window's activity.
class cTestPlatform : public testsupport::cQuietPlatform {
public:
    bool isActive() override { return active; }

    bool active = true;
};

// A platform with the graphics and text switches as given.
class cSwitchPlatform : public cTestPlatform {
public:
    cSwitchPlatform(bool graphics, bool text) {
        getStartupConfig().enableGraphics = graphics ? 1 : 0;
        getStartupConfig().enableText = text ? 1 : 0;
    }
};

class ResourceManagerTest : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        fsfixture::FileSystemTest::SetUp();
        events().clear();
        replacedImage() = nullptr;
        Debug::setLogHook(&testsupport::dropLine);
    }
    void TearDown() override {
        m_manager.reset();
        m_files.reset();
        fsfixture::FileSystemTest::TearDown();
    }

    // The file manager over the files written so far, and a manager with made-up textures.
    cResourceManager& start() {
        m_manager.reset();
        m_files.reset();
        m_files = makeManager();
        m_manager.reset(new cResourceManager(fakeFactories()));
        return *m_manager;
    }

    u32 count(const char* name) const { return m_manager->getReferenceCount(LMH::String(name)); }
    std::vector<std::string> takeEvents() {
        std::vector<std::string> taken;
        taken.swap(events());
        return taken;
    }

    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_manager;
};

}  // namespace resourcefixture
