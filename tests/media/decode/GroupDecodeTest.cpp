// A resource group's images decoded on worker threads: the device gets what the load one after
// another gives it, failures come at the same file with the same lines, and the workers' hand-over
// to the main thread. Also built under ThreadSanitizer.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "TestSupport.h"
#include "host/RecordingGraphicsDevice.h"
#include "media/ResourceManager.h"
#include "media/TextureDescriptions.h"
#include "platform/ImageDecodeAhead.h"
#include "platform/ImageFiles.h"
#include "platform/Texture.h"
#include "platform/TextureCreator.h"

namespace {

namespace fs = std::filesystem;

// Builds a test image with one byte per channel, computed from x, y, channel and seed, with u8
// wrap-around. For x = 1, y = 0, channel 0 and seed 1 the byte is 7 + 29 + (1 & 3) = 37. A
// different seed gives each file different pixels.
std::vector<u8> pattern(u32 width, u32 height, u32 channels, u32 seed) {
    std::vector<u8> bytes;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
            for (u32 c = 0; c < channels; ++c) bytes.push_back(u8(x * 7 + y * 13 + c * 61 + seed * 29 + ((x ^ y) & 3)));
    return bytes;
}

// A tEXt chunk with a wrong checksum after the header: libpng warns and reads on.
std::string withBrokenTextChunk(const std::string& png) {
    // The length 16 must be given because the literal holds NUL bytes that would otherwise end it.
    // Offset 33 is the 8-byte PNG signature plus the 25-byte IHDR chunk, so the chunk lands
    // straight after the header chunk.
    const std::string chunk("\0\0\0\x04tEXta\0bc\0\0\0\0", 16);
    return png.substr(0, 33) + chunk + png.substr(33);
}

// Everything one texture left on the device. operator== compares every field, so any difference in
// size, format or pixels makes two loads differ.
struct sTextureShot {
    u32 width = 0, height = 0;
    Host::DeviceFormat format = Host::DeviceFormat::Unknown;
    std::vector<u8> pixels;
    sPoint imageSize, textureSize;
    bool operator==(const sTextureShot& o) const {
        return width == o.width && height == o.height && format == o.format && pixels == o.pixels &&
               imageSize == o.imageSize && textureSize == o.textureSize;
    }
};

// Everything a load produced: the thrown message, or "(nothing thrown)", the textures by name,
// each group file's reference count, the log lines, and the cache files by full path with their
// bytes.
struct sLoadShot {
    std::string error;
    std::map<std::string, sTextureShot> textures;  // by texture name, atlas entries too
    std::map<std::string, u32> counts;             // every group file's reference count
    std::vector<std::string> lines;
    std::map<std::string, std::string> cacheFiles;
};

// The worker count is a global because the decode-ahead factory is a plain function pointer and
// cannot carry state. A test sets it to 1 and then puts it back to 3.
int g_workers = 3;
std::shared_ptr<void> decodeWithWorkers(const std::vector<LMH::String>& names) {
    // The returned pointer owns the cImageDecodeAhead, so its workers live as long as the caller
    // holds it.
    return std::make_shared<cImageDecodeAhead>(names, g_workers);
}

class GroupDecodeTest : public mediafixture::MediaTest {
protected:
    // The group "level": PNGs of several kinds, JPEGs with and without a mask, a picture beyond
    // the device's 64 x 64, a 16-bit texture, an atlas and one shrunk into the cache.
    void writeGroup() {
        writeAsset("level/a_rgba.png", imagefiles::makeRgbaPng(37, 21, pattern(37, 21, 4, 1)));
        writeAsset("level/b_grey.png", imagefiles::makeGreyPng(16, 9, pattern(16, 9, 1, 2)));
        writeAsset("level/c_photo.jpg", imagefiles::makeJpeg(24, 16, 3, pattern(24, 16, 3, 3)));
        writeAsset("level/d_masked.jpg", imagefiles::makeJpeg(16, 16, 3, pattern(16, 16, 3, 4)));
        writeAsset("level/d_masked.alpha.png", imagefiles::makeGreyPng(16, 16, pattern(16, 16, 1, 5)));
        writeAsset("level/e_big.png", imagefiles::makeRgbaPng(130, 40, pattern(130, 40, 4, 6)));
        writeAsset("level/f_sheet.png", imagefiles::makeRgbaPng(32, 32, pattern(32, 32, 4, 7)));
        // Knife and fork become the sheet's atlas entries, named level/knife and level/fork.
        writeAsset("level/f_sheet.atlas", "[Knife]\r\norigin = 0,0\r\nsize = 10,8\r\n[fork]\r\nsize = 4,6\r\n");
        writeAsset("level/g_warned.png", withBrokenTextChunk(imagefiles::makeRgbaPng(8, 8, pattern(8, 8, 4, 8))));
        writeAsset("level/h_cached.png", imagefiles::makeRgbaPng(20, 12, pattern(20, 12, 4, 9)));
        writeAsset("level/i_sixteen.png", imagefiles::makeRgbaPng(12, 10, pattern(12, 10, 4, 10)));
        writeAsset("level/notes.ini", "[a]\r\nb = 1\r\n");
        // The description sets i_sixteen to a 16-bit format and shrinks h_cached. The test then
        // expects h_cached at width 10 instead of 20, and a copy of it in the cache.
        writeAsset("config/texture.description", "[A4R4G4B4]\r\nlevel/i_sixteen.png\r\n[Resize_2]\r\nlevel/h_cached.png\r\n");
    }

    // Settings and prefs are made before the graphics object. The device is built up front with a
    // 64 x 64 texture limit, desktop and shader caps, then parked in a shared holder. The factory
    // lambda copies only the holder and moves the device out on its first call; any later call
    // would get an empty pointer.
    void startGraphicsWithMaximum(u32 maximum) {
        settings->values[{"Graphics", "width"}] = "1024";
        settings->values[{"Graphics", "height"}] = "768";
        prefs = std::make_unique<cPrefs>(false);
        auto made = std::make_unique<Host::RecordingGraphicsDevice>();
        made->describeDesktop(1920, 1080);
        Host::DeviceCaps caps;
        caps.maxTextureWidth = caps.maxTextureHeight = maximum;
        caps.vertexShaderMajor = 1;
        made->setCaps(caps);
        auto handOver = std::make_shared<std::unique_ptr<Host::RecordingGraphicsDevice>>(std::move(made));
        graphics = std::make_unique<cGraphics>(
            [handOver](std::string&) -> std::unique_ptr<Host::GraphicsDevice> { return std::move(*handOver); });
    }

    // One load of the group in a fresh manager (one after another, or with workers), and what it
    // left: the device textures, the counts, the log lines and the cache files.
    sLoadShot loadGroup(bool workers) {
        // The cache folder is removed first, so both loads start without a cache and each writes
        // its own copy.
        fs::remove_all(userFolder() + "texcache");
        startFiles();
        startGraphicsWithMaximum(64);
        sResourceFactories factories = standardResourceFactories();
        // With no decodeAhead the manager decodes each image itself, one after another. This is
        // the baseline the worker load must match.
        factories.decodeAhead = workers ? &decodeWithWorkers : nullptr;
        sLoadShot shot;
        {
            // The manager lives in this block, so its resources are released before the graphics
            // and prefs are reset below.
            cResourceManager manager(factories);
            manager.enableTextureResize(true);
            testsupport::captureLog();
            shot.error = testsupport::messageOf([&] { manager.load("level"); });
            shot.lines = testsupport::loggedTexts();
            std::vector<LMH::String> files;
            manager.getGroupFiles("level", files);
            for (const LMH::String& file : files) {
                // Counts are taken for every group file, including unloaded ones, so a failed load
                // shows its zeros. Textures are collected only from files still loaded.
                shot.counts[file.toUtf8()] = manager.getReferenceCount(file);
                if (!manager.isLoaded(file)) continue;
                std::vector<iTexture*> textures{manager.getResource(file)};
                for (const char* entry : {"level/knife", "level/fork"})
                    if (file == LMH::String("level/f_sheet.png")) textures.push_back(manager.getResource(entry));
                for (iTexture* texture : textures) shot.textures[texture->getName().toUtf8()] = snapshot(*texture);
            }
        }
        graphics.reset();
        prefs.reset();
        // The cache is read after teardown, so whatever the load wrote is on disk by then.
        if (fs::exists(userFolder() + "texcache"))
            for (const auto& entry : fs::recursive_directory_iterator(userFolder() + "texcache"))
                if (entry.is_regular_file())
                    shot.cacheFiles[entry.path().string()] = testsupport::readFileBytes(entry.path().string());
        return shot;
    }

    static sTextureShot snapshot(const iTexture& texture) {
        sTextureShot shot;
        const iTextureData* data = texture.getTextureData();
        shot.imageSize = texture.getSize();
        shot.textureSize = data->getTextureSize();
        // When there is no device texture, width, height, format and pixels stay at their defaults
        // and only the two sizes are recorded. The cast assumes the device is the recording one
        // built by startGraphicsWithMaximum.
        if (const Host::DeviceTexture* device = data->getDeviceTexture()) {
            shot.width = device->width();
            shot.height = device->height();
            shot.format = device->format();
            shot.pixels = static_cast<const Host::RecordingTexture*>(device)->pixels();
        }
        return shot;
    }

    void expectSameLoads(const sLoadShot& alone, const sLoadShot& ahead) {
        EXPECT_EQ(ahead.error, alone.error);
        EXPECT_EQ(ahead.counts, alone.counts);
        EXPECT_EQ(ahead.lines, alone.lines);
        EXPECT_EQ(ahead.cacheFiles, alone.cacheFiles);
        // Sizes are asserted first, so at() below only meets names that exist in both loads unless
        // the two sets differ in content.
        ASSERT_EQ(ahead.textures.size(), alone.textures.size());
        for (const auto& texture : alone.textures)
            EXPECT_TRUE(ahead.textures.at(texture.first) == texture.second) << texture.first;
    }
};

TEST_F(GroupDecodeTest, WorkersPutTheSameTexturesOnTheDeviceAsTheLoadAlone) {
    writeGroup();
    const sLoadShot alone = loadGroup(false);
    const sLoadShot ahead = loadGroup(true);

    // The group is what it means to be: every kind of image made it, the big one shrunk, the
    // 16-bit one at 2 bytes a pixel, the warning logged and the cache copy written.
    EXPECT_EQ(alone.error, "(nothing thrown)");
    // Nine image files plus the sheet's two atlas entries make 11. The alpha mask and notes.ini
    // add no texture of their own.
    EXPECT_EQ(alone.textures.size(), 11u);
    EXPECT_EQ(alone.textures.at("level/e_big.png").width, 43u);
    EXPECT_EQ(alone.textures.at("level/i_sixteen.png").format, Host::DeviceFormat::A4R4G4B4);
    EXPECT_EQ(alone.textures.at("level/h_cached.png").width, 10u);
    EXPECT_EQ(alone.textures.at("level/knife").imageSize, sPoint(10, 8));
    EXPECT_EQ(alone.cacheFiles.count(userFolder() + "texcache/level/h_cached.png"), 1u);
    bool warned = false;
    for (const std::string& line : alone.lines) warned = warned || line.find("PNG warning") != std::string::npos;
    EXPECT_TRUE(warned);

    expectSameLoads(alone, ahead);
    // One worker is still a worker.
    g_workers = 1;
    expectSameLoads(alone, loadGroup(true));
    g_workers = 3;
}

TEST_F(GroupDecodeTest, ADamagedFileFailsTheGroupWhereTheLoadAloneFails) {
    writeGroup();
    const std::string whole = imagefiles::makeRgbaPng(40, 40, pattern(40, 40, 4, 11));
    struct sCase {
        const char* name;
        std::string bytes;
    };
    // Half of a valid 40 x 40 PNG, and bytes that are not an image at all, both placed in the
    // middle of the group's name order.
    const sCase cases[] = {{"cut short", whole.substr(0, whole.size() / 2)}, {"not an image", "not an image at all"}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeAsset("level/c_middle.png", c.bytes);
        const sLoadShot alone = loadGroup(false);
        EXPECT_NE(alone.error, "(nothing thrown)");
        // Nothing of the group stays loaded.
        EXPECT_TRUE(alone.textures.empty());
        // A failed group load leaves every file's reference count at zero, whatever had loaded
        // before the damaged file.
        for (const auto& count : alone.counts) EXPECT_EQ(count.second, 0u) << count.first;
        expectSameLoads(alone, loadGroup(true));
    }
}

// Records every name list passed to the decode-ahead factory. It returns null, so no worker ever
// starts and the load still runs alone.
std::vector<std::vector<std::string>> g_asked;
std::shared_ptr<void> recordAsked(const std::vector<LMH::String>& names) {
    std::vector<std::string> list;
    for (const LMH::String& name : names) list.push_back(name.toUtf8());
    g_asked.push_back(list);
    return nullptr;
}

TEST_F(GroupDecodeTest, OnlyTexturesStillToBeMadeAreDecodedAhead) {
    writeGroup();
    startFiles();
    startGraphicsWithMaximum(64);
    sResourceFactories factories = standardResourceFactories();
    factories.decodeAhead = &recordAsked;
    g_asked.clear();
    {
        cResourceManager manager(factories);
        manager.load("level/a_rgba.png");
        // From this list only b_grey and c_photo reach the factory. "Level/B_Grey.png" is
        // normalised to lower case. notes.ini is not an image, the alpha file is a mask, a_rgba is
        // already loaded, and "level" is a group name. The factory's null comes back as the call's
        // result.
        EXPECT_EQ(manager.decodeAhead({"Level/B_Grey.png", "level/notes.ini", "level/d_masked.alpha.png",
                                       "level/a_rgba.png", "level", "level/c_photo.jpg"}),
                  nullptr);
        // One image alone is not worth a worker.
        manager.decodeAhead({"level/b_grey.png", "level/a_rgba.png"});
        // The group load asks for its eight remaining images. a_rgba is left out because it is
        // loaded, and the mask is left out as before.
        manager.load("level");
    }
    graphics.reset();
    prefs.reset();
    const std::vector<std::vector<std::string>> expected = {
        {"level/b_grey.png", "level/c_photo.jpg"},
        {"level/b_grey.png", "level/c_photo.jpg", "level/d_masked.jpg", "level/e_big.png", "level/f_sheet.png",
         "level/g_warned.png", "level/h_cached.png", "level/i_sixteen.png"}};
    EXPECT_EQ(g_asked, expected);
}

// ---- the hand-over, step by step ----

// An image source on the test's own images that lets the test see which thread asks for what.
struct sSourceLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread::id mainThread;
    std::vector<std::string> offMain;  // names asked for on a worker, in order
    std::vector<std::string> onMain;
};
// A global because the image source factory is a plain function pointer. It is set in SetUp and
// cleared in TearDown.
sSourceLog* g_sources = nullptr;

class PatternImage : public iImageHelper {
public:
    PatternImage(const std::string& name, ImageSizeCallback* size, ImagePixelCallback* pixels)
        : m_name(name), m_size(size), m_pixels(pixels) {}
    // "bad" throws before any callback runs. Any other name seeds the pattern with its first
    // character, reports a 6 x 4 BGRA image, and hands over the pixels in two strips of two rows
    // each. The second strip starts at byte 6 * 2 * 4 = 48.
    void decode(sPoint& imageSize, sPoint& textureSize) override {
        if (m_name == "bad") throw Debug::Exception(LMH::String("bad image"));
        const u32 seed = u32(m_name[0]);
        m_size->invoke(this, 6, 4, TF_BGRA_8);
        const std::vector<u8> pixels = pattern(6, 4, 4, seed);
        m_pixels->invoke(this, 0, 0, 6, 2, pixels.data());
        m_pixels->invoke(this, 0, 2, 6, 2, pixels.data() + 6 * 2 * 4);
        imageSize = textureSize = sPoint(6, 4);
    }

private:
    std::string m_name;
    std::unique_ptr<ImageSizeCallback> m_size;
    std::unique_ptr<ImagePixelCallback> m_pixels;
};

iImageHelper* makePatternImage(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels) {
    {
        std::lock_guard<std::mutex> lock(g_sources->mutex);
        (std::this_thread::get_id() == g_sources->mainThread ? g_sources->onMain : g_sources->offMain)
            .push_back(name.toUtf8());
    }
    g_sources->changed.notify_all();
    return new PatternImage(name.toUtf8(), size, pixels);
}

class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        sources.mainThread = std::this_thread::get_id();
        g_sources = &sources;
        setImageSourceFactory(&makePatternImage);
    }
    void TearDown() override {
        setImageSourceFactory(nullptr);
        g_sources = nullptr;
    }
    // Waits until a worker has asked for the name.
    void waitForWorker(const std::string& name) {
        // The wait rescans the whole worker list on every wakeup, so it returns once the name is
        // there, even if it was added before the wait began.
        std::unique_lock<std::mutex> lock(sources.mutex);
        sources.changed.wait(lock, [&] {
            for (const std::string& asked : sources.offMain)
                if (asked == name) return true;
            return false;
        });
    }
    std::vector<u8> texturePixels(const LMH::String& name) {
        sPoint image, texture;
        std::unique_ptr<Host::DeviceTexture> made = creator.createTexture(name, image, texture);
        if (!made) return {};
        // Returns an empty vector when no texture was made, and otherwise the recorded device's
        // pixels.
        return static_cast<Host::RecordingTexture&>(*made).pixels();
    }

    sSourceLog sources;
    Host::RecordingGraphicsDevice device;
    // The creator is declared after the device because it keeps the device's address.
    cTextureCreator creator{&device, false};
};

TEST_F(DecodeAheadTest, TheMainThreadPlaysBackWhatAWorkerDecodedAndDecodesTheRestItself) {
    // The expected pixels are made before any decode-ahead exists, so they come from the main
    // thread alone. onMain is then cleared, so only decodes made on the main thread while the
    // worker runs are counted.
    const std::vector<u8> expectedA = texturePixels("a");
    const std::vector<u8> expectedC = texturePixels("c");
    sources.onMain.clear();
    {
        cImageDecodeAhead ahead({"a", "bad", "c", "d"}, 1);
        ASSERT_TRUE(ahead.isActive());
        // While it is alive, the decode-ahead registers itself with the creator. After it is
        // destroyed the creator reports null again.
        EXPECT_EQ(creator.getDecodeAhead(), &ahead);
        // One worker takes the names in order, at most two ahead of the main thread, and asks
        // for a name only when the one before it is done.
        waitForWorker("bad");
        testsupport::captureLog();
        EXPECT_EQ(texturePixels("a"), expectedA);
        // The worker's failure is the main thread's to repeat, with its lines.
        EXPECT_EQ(testsupport::messageOf([&] { texturePixels("bad"); }), "bad image");
        EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_ERROR, "bad image"));
        // "d" is decoded by the worker even though the main thread never asks for it.
        waitForWorker("d");
        EXPECT_EQ(texturePixels("c"), expectedC);
        // A name asked for twice is decoded again.
        EXPECT_EQ(texturePixels("a"), expectedA);
    }
    EXPECT_EQ(creator.getDecodeAhead(), nullptr);
    EXPECT_EQ(sources.offMain, (std::vector<std::string>{"a", "bad", "c", "d"}));
    // The main thread decoded only the failed "bad" and the second "a". The first "a" and "c" were
    // played back from the worker.
    EXPECT_EQ(sources.onMain, (std::vector<std::string>{"bad", "a"}));
}

TEST_F(DecodeAheadTest, StaysIdleWhereAWorkerGainsNothing) {
    // Each of these stays inactive: a single name, which a worker cannot speed up; zero workers;
    // and a second decode-ahead made while another is active. The creator keeps pointing at the
    // first one.
    cImageDecodeAhead one({"a"}, 2);
    EXPECT_FALSE(one.isActive());
    cImageDecodeAhead none({"a", "c"}, 0);
    EXPECT_FALSE(none.isActive());
    {
        cImageDecodeAhead first({"a", "c"}, 1);
        cImageDecodeAhead nested({"a", "c"}, 1);
        EXPECT_TRUE(first.isActive());
        EXPECT_FALSE(nested.isActive());
        EXPECT_EQ(creator.getDecodeAhead(), &first);
    }
    EXPECT_EQ(creator.getDecodeAhead(), nullptr);
    // With every decode-ahead gone, the creator decodes on its own again.
    EXPECT_FALSE(texturePixels("a").empty());
}

}  // namespace
