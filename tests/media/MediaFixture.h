#pragma once
// A temporary asset folder and user folder under the real file manager, and on demand a graphics
// service on the recording device (which brings the texture creator) and the texture
// descriptions. Log lines are kept for the test to read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/FileSystemFixture.h"
#include "core/Prefs.h"
#include "core/StartupConfig.h"
#include "host/RecordingGraphicsDevice.h"
#include "media/TextureDescriptions.h"
#include "platform/Graphics.h"
#include "platform/ImageHelper.h"
#include "platform/GraphicsFixture.h"

namespace mediafixture {

// An image source that hands over one blank image of blankImageSize() and records which names
// it was asked for (set it with setImageSourceFactory(&makeBlankImage)).
inline sPoint& blankImageSize() {
    static sPoint size(64, 32);
    return size;
}
inline std::vector<std::string>& blankImageNames() {
    static std::vector<std::string> names;
    return names;
}

class BlankImage : public iImageHelper {
public:
    BlankImage(ImageSizeCallback* size, ImagePixelCallback* pixels) : m_size(size), m_pixels(pixels) {}
    ~BlankImage() override {
        delete m_size;
        delete m_pixels;
    }
    void decode(sPoint& imageSize, sPoint& textureSize) override {
        const sPoint image = blankImageSize();
        const u32 width = u32(image.x), height = u32(image.y);
        m_size->invoke(this, width, height, TF_BGRA_8);
        std::vector<u8> row(width * 4, 0x7F);
        for (u32 y = 0; y < height; ++y) m_pixels->invoke(this, 0, y, width, 1, row.data());
        imageSize = textureSize = image;
    }

private:
    ImageSizeCallback* m_size;
    ImagePixelCallback* m_pixels;
};

inline iImageHelper* makeBlankImage(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels) {
    blankImageNames().push_back(name.toUtf8());
    return new BlankImage(size, pixels);
}

class MediaTest : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        fsfixture::FileSystemTest::SetUp();
        testsupport::captureLog();
        settings = std::make_unique<graphicsfixture::cTableSettings>();
    }
    void TearDown() override {
        descriptions.reset();
        graphics.reset();
        prefs.reset();
        settings.reset();
        files.reset();
        fsfixture::FileSystemTest::TearDown();
    }

    // The file manager over what the test has written so far.
    void startFiles() {
        files.reset();
        files = makeManager();
    }

    // A windowed graphics service whose back buffer is width x height.
    void startGraphics(u32 width, u32 height) {
        settings->values[{"Graphics", "width"}] = std::to_string(width);
        settings->values[{"Graphics", "height"}] = std::to_string(height);
        graphics.reset();
        prefs.reset();
        prefs = std::make_unique<cPrefs>(false);
        auto pending = std::make_shared<std::unique_ptr<Host::RecordingGraphicsDevice>>(
            std::make_unique<Host::RecordingGraphicsDevice>());
        (*pending)->describeDesktop(1920, 1080);
        device = pending->get();
        graphics = std::make_unique<cGraphics>(
            [pending](std::string&) -> std::unique_ptr<Host::GraphicsDevice> { return std::move(*pending); });
    }

    void startDescriptions() { descriptions = std::make_unique<cTextureDescriptions>(); }

    void writeAsset(const std::string& relative, const std::string& bytes) const {
        writeFile("assets/" + relative, bytes);
    }
    void writeUser(const std::string& relative, const std::string& bytes) const {
        testsupport::writeFileBytes(userFolder() + relative, bytes);
    }
    bool userFileExists(const std::string& relative) const {
        return std::filesystem::exists(userFolder() + relative);
    }
    std::string readUser(const std::string& relative) const { return readDisk(userFolder() + relative); }

    // A stored string as the files keep it: a u32 byte count, then the bytes.
    static std::string storedString(const std::string& text) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) bytes[i] = char((text.size() >> (8 * i)) & 0xFF);
        return bytes + text;
    }

    std::unique_ptr<graphicsfixture::cTableSettings> settings;
    std::unique_ptr<cPrefs> prefs;
    std::unique_ptr<cFileManager> files;
    Host::RecordingGraphicsDevice* device = nullptr;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<cTextureDescriptions> descriptions;
};

}  // namespace mediafixture
