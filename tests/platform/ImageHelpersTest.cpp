/*
 * Tests the image helpers that turn PNG and JPEG files into texture rows. SimpleHelper reads one
 * file, ComplexHelper merges a colour image with a grey mask into alpha, and computeImageSizes
 * derives the texture, decoded and logical sizes. The fixture installs fixed format tables for
 * each test and restores the saved ones afterwards. A Recorder collects what the helpers pass to
 * their size and pixel callbacks, and gradient and averaged build the expected pixels. Shrinking
 * by a factor with a cache name is expected to write a shrunk copy under user:texcache and to keep
 * a usage marker file only while decoding, leaving the marker behind when decoding fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsFixture.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "core/Delegate.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/ImageHelpers.h"
#include "platform/ImageReader.h"
#include "platform/TextureCreator.h"

using imagefiles::ImageFilesTest;
using imagefiles::near;
using imagefiles::Recorder;
using testsupport::messageOf;

namespace {

// The two sizes decode() fills in: the image's size and the texture's.
struct Decoded {
    sPoint image, texture;
};

// Pixel (x, y) of an RGBA test image: every channel different and not a multiple of four, so
// that averages truncate.
std::vector<u8> gradient(u32 width, u32 height) {
    std::vector<u8> rgba;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) rgba.insert(rgba.end(), {u8(x * 7 + y), u8(200 - x), u8(y * 9 + 1), u8(255 - y * 3)});
    return rgba;
}

// The box average of RGBA pixels over sx x sy groups, as BGRA or RGBA.
std::vector<u8> averaged(const std::vector<u8>& rgba, u32 width, u32 sx, u32 sy, u32 outWidth, u32 outHeight,
                         bool bgra) {
    std::vector<u8> out;
    for (u32 oy = 0; oy < outHeight; ++oy)
        for (u32 ox = 0; ox < outWidth; ++ox) {
            u32 sum[4] = {0, 0, 0, 0};
            // Sums each channel over the sx x sy block starting at (ox*sx, oy*sy) and divides by
            // the count, truncating. For the 8 x 8 gradient's first 2 x 2 block, red is (0 + 7 + 1
            // + 8) / 4 = 4.
            for (u32 y = oy * sy; y < oy * sy + sy; ++y)
                for (u32 x = ox * sx; x < ox * sx + sx; ++x)
                    for (int c = 0; c < 4; ++c) sum[c] += rgba[(y * width + x) * 4 + c];
            const u32 n = sx * sy;
            if (bgra)
                out.insert(out.end(), {u8(sum[2] / n), u8(sum[1] / n), u8(sum[0] / n), u8(sum[3] / n)});
            else
                out.insert(out.end(), {u8(sum[0] / n), u8(sum[1] / n), u8(sum[2] / n), u8(sum[3] / n)});
        }
    return out;
}

// Treats the pixels as one row of size/4 pixels with 1 x 1 groups, so the only change is red and
// blue swapping places.
std::vector<u8> toBgra(const std::vector<u8>& rgba) { return averaged(rgba, u32(rgba.size() / 4), 1, 1, u32(rgba.size() / 4), 1, true); }

// fromDescription maps the description numbers 1 to 4 that the tests pass as format. fromSource
// maps an image's own format when the description is 0; grey has no entry, so the tests expect it
// to fall back to 8-bit BGRA, as an unset number like 9 does.
sImageFormatTables defaultTables() {
    sImageFormatTables tables;
    tables.fromDescription[1] = TF_BGRA_8;
    tables.fromDescription[2] = TF_BGRA_4;
    tables.fromDescription[3] = TF_BGRA_8;
    tables.fromDescription[4] = TF_RGB_565;
    tables.fromSource[TF_RGBA_8] = TF_BGRA_8;
    tables.fromSource[TF_RGB_8] = TF_BGRA_8;
    return tables;
}

class ImageHelpersTest : public ImageFilesTest {
protected:
    void SetUp() override {
        ImageFilesTest::SetUp();
        // The format tables are global, so a copy is taken here and TearDown puts it back, undoing
        // any test's changes.
        m_savedTables = getImageFormatTables();
        setImageFormatTables(defaultTables());
    }
    void TearDown() override {
        setImageFormatTables(m_savedTables);
        ImageFilesTest::TearDown();
    }

    // Builds a SimpleHelper over the colour file, cache name, description number and factor, with
    // the recorder's callbacks, and returns the two sizes one decode() reports.
    Decoded simple(Recorder& recorder, const char* colour, const char* cache = "", u32 format = 0, u32 factor = 1) {
        SimpleHelper helper(LMH::String(colour), LMH::String(cache), format, factor, recorder.sizeCallback(),
                            recorder.pixelCallback());
        Decoded sizes;
        helper.decode(sizes.image, sizes.texture);
        return sizes;
    }
    Decoded complex(Recorder& recorder, const char* colour, const char* mask, const char* cache = "",
                    u32 factor = 1) {
        // ComplexHelper always gets description 0 here, so its format comes from the source table.
        ComplexHelper helper(LMH::String(colour), LMH::String(mask), LMH::String(cache), 0, factor,
                             recorder.sizeCallback(), recorder.pixelCallback());
        Decoded sizes;
        helper.decode(sizes.image, sizes.texture);
        return sizes;
    }
    // The usage marker lives at user:texcache/usage unless setMarkerPath moved it.
    bool markerOnDisk() const { return onDisk(userPath("texcache/usage")); }

    sImageFormatTables m_savedTables;
};

}  // namespace

// ---- sizes ----

TEST(ImageSizesTest, TextureDecodedAndLogicalSizes) {
    struct Case {
        const char* name;
        sPoint image;
        u32 factor;
        bool cached, powerOfTwo;
        sPoint maximum;
        sPoint texture, scale, decoded, logical, logicalTexture;
        bool tooBig, shrinking;
    };
    // In "too big by three", 5000 across against a maximum of 2048 needs scale 3, since 2 still
    // leaves 2500; 5000 / 3 truncates to 1666 for decoded and texture, while logical stays 5000.
    // In "too big once a power of two", scale 2 gives 750 x 10, rounded up to 1024 x 16 for the
    // texture; logicalTexture, 2048 x 16, is that texture times the scale.
    const Case cases[] = {
        {"plain", {300, 200}, 1, false, false, {2048, 2048}, {300, 200}, {1, 1}, {300, 200}, {300, 200}, {300, 200}, false, false},
        {"power of two", {300, 200}, 1, false, true, {2048, 2048}, {512, 256}, {1, 1}, {300, 200}, {300, 200}, {512, 256}, false, false},
        {"shrunk into the cache", {1024, 1024}, 2, true, false, {0, 0}, {512, 512}, {2, 2}, {512, 512}, {1024, 1024}, {1024, 1024}, false, true},
        {"the cached copy", {512, 512}, 2, false, false, {0, 0}, {512, 512}, {2, 2}, {512, 512}, {1024, 1024}, {1024, 1024}, false, false},
        {"cached copy, power of two", {300, 200}, 2, false, true, {0, 0}, {512, 256}, {2, 2}, {300, 200}, {600, 400}, {1024, 512}, false, false},
        {"too big", {4096, 1024}, 1, false, false, {2048, 2048}, {2048, 1024}, {2, 1}, {2048, 1024}, {4096, 1024}, {4096, 1024}, true, true},
        {"too big by three", {5000, 100}, 1, false, false, {2048, 2048}, {1666, 100}, {3, 1}, {1666, 100}, {5000, 100}, {5000, 100}, true, true},
        {"too big once a power of two", {1500, 10}, 1, false, true, {1024, 1024}, {1024, 16}, {2, 1}, {750, 10}, {1500, 10}, {2048, 16}, true, true},
        {"too big with a factor", {4096, 64}, 2, false, false, {2048, 2048}, {2048, 32}, {2, 2}, {2048, 32}, {4096, 64}, {4096, 64}, true, true},
        {"odd width", {5, 3}, 2, true, false, {0, 0}, {2, 1}, {2, 2}, {2, 1}, {5, 3}, {5, 3}, false, true},
        {"cache without a factor", {64, 32}, 1, true, false, {2048, 2048}, {64, 32}, {1, 1}, {64, 32}, {64, 32}, {64, 32}, false, true},
        {"factor 0 is 1", {64, 32}, 0, false, false, {0, 0}, {64, 32}, {1, 1}, {64, 32}, {64, 32}, {64, 32}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In every case, shrinking is expected exactly when the image goes into a cache or is too
        // big. The cached copy at factor 2 is not shrunk again, yet its logical size is doubled
        // back to 1024.
        const sImageSizes sizes = computeImageSizes(c.image, c.factor, c.cached, c.powerOfTwo, c.maximum);
        EXPECT_EQ(sizes.texture, c.texture);
        EXPECT_EQ(sizes.scale, c.scale);
        EXPECT_EQ(sizes.decoded, c.decoded);
        EXPECT_EQ(sizes.logical, c.logical);
        EXPECT_EQ(sizes.logicalTexture, c.logicalTexture);
        EXPECT_EQ(sizes.tooBig, c.tooBig);
        EXPECT_EQ(sizes.shrinking, c.shrinking);
    }
}

// ---- SimpleHelper ----

TEST_F(ImageHelpersTest, APngBecomesBgraRowsOneAtATime) {
    const std::vector<u8> rgba = gradient(3, 2);
    writeAsset("ui/pic.png", imagefiles::makeRgbaPng(3, 2, rgba));
    start();
    Recorder recorder;
    const Decoded sizes = simple(recorder, "ui/pic.png");
    ASSERT_EQ(recorder.begins.size(), 1u);
    EXPECT_EQ(recorder.begins[0].width, 3u);
    EXPECT_EQ(recorder.begins[0].height, 2u);
    EXPECT_EQ(recorder.begins[0].format, TF_BGRA_8);
    // The recorder checks that each block is one row at x 0 in order; the 3 x 2 rows come out
    // unchanged except for red and blue.
    EXPECT_EQ(recorder.image(), toBgra(rgba));
    EXPECT_EQ(sizes.image, sPoint(3, 2));
    EXPECT_EQ(sizes.texture, sPoint(3, 2));
    // Without a cache name nothing is cached, so no usage marker is made.
    EXPECT_FALSE(markerOnDisk());
}

TEST_F(ImageHelpersTest, TheFormatComesFromTheDescriptionOrUnderAutoFromTheImage) {
    writeAsset("rgba.png", imagefiles::makeRgbaPng(1, 1, {0xF0, 0x80, 0x10, 0xC0}));
    writeAsset("grey.png", imagefiles::makeGreyPng(1, 1, {0xA0}));
    writeAsset("rgb.jpg", imagefiles::makeFlatJpeg(8, 8, 0xFF, 0xFF, 0xFF));
    start();
    // The tables are changed after start(); the fixture still restores the saved ones at the end.
    sImageFormatTables tables = defaultTables();
    tables.fromSource[TF_RGBA_8] = TF_BGRA_4;
    tables.fromSource[TF_RGB_8] = TF_RGB_565;
    setImageFormatTables(tables);
    struct Case {
        const char* name;
        u32 description;
        eTextureFormat format;
        std::vector<u8> firstPixel;
    };
    // In 4-bit BGRA, grey 0xA0 keeps its high nibble A for blue, green and red, with alpha F,
    // giving bytes 0xAA and 0xFA. In 565, JPEG white fills all sixteen bits, giving 0xFF 0xFF.
    const Case cases[] = {
        {"rgba.png", 0, TF_BGRA_4, {0x81, 0xCF}},  // the word 0xCF81: A C, R F, G 8, B 1
        {"rgb.jpg", 0, TF_RGB_565, {0xFF, 0xFF}},
        // Grey has no entry of its own under AUTO: 8-bit BGRA.
        {"grey.png", 0, TF_BGRA_8, {0xA0, 0xA0, 0xA0, 0xFF}},
        {"grey.png", 2, TF_BGRA_4, {0xAA, 0xFA}},
        {"rgba.png", 1, TF_BGRA_8, {0x10, 0x80, 0xF0, 0xC0}},
        {"rgb.jpg", 3, TF_BGRA_8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"rgb.jpg", 4, TF_RGB_565, {0xFF, 0xFF}},
        {"rgba.png", 9, TF_BGRA_8, {0x10, 0x80, 0xF0, 0xC0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(c.description));
        Recorder recorder;
        simple(recorder, c.name, "", c.description);
        ASSERT_EQ(recorder.begins.size(), 1u);
        EXPECT_EQ(recorder.begins[0].format, c.format);
        ASSERT_FALSE(recorder.rows.empty());
        const std::vector<u8>& row = recorder.rows[0].bytes;
        // Only the first pixel is compared: two bytes for the 16-bit formats, four for 8-bit BGRA.
        EXPECT_EQ(std::vector<u8>(row.begin(), row.begin() + c.firstPixel.size()), c.firstPixel);
    }
}

TEST_F(ImageHelpersTest, AFactorWithACacheNameShrinksAndWritesTheCopy) {
    const std::vector<u8> rgba = gradient(8, 8);
    writeAsset("ui/back.png", imagefiles::makeRgbaPng(8, 8, rgba));
    start();
    Recorder first;
    bool markerWhileWriting = true;
    // Checked on each row: the marker must exist for the whole time rows are written, and be gone
    // once decode returns.
    first.onRow = [&](u32) { markerWhileWriting = markerWhileWriting && markerOnDisk(); };
    const Decoded sizes = simple(first, "ui/back.png", "user:texcache/ui/back.png", 0, 2);
    ASSERT_EQ(first.begins.size(), 1u);
    EXPECT_EQ(first.begins[0].width, 4u);
    EXPECT_EQ(first.begins[0].height, 4u);
    EXPECT_EQ(first.image(), averaged(rgba, 8, 2, 2, 4, 4, true));
    // The callbacks get 4 x 4 shrunk rows, while the reported image and texture sizes stay the
    // original 8 x 8.
    EXPECT_EQ(sizes.image, sPoint(8, 8));
    EXPECT_EQ(sizes.texture, sPoint(8, 8));
    EXPECT_TRUE(markerWhileWriting);
    EXPECT_FALSE(markerOnDisk());

    // The copy holds the shrunk rows in the image's own format and can be loaded at once.
    const imagefiles::Decoded cached = imagefiles::readPngAsRgba(readDisk(userPath("texcache/ui/back.png")));
    ASSERT_TRUE(cached.ok);
    EXPECT_EQ(cached.width, 4u);
    EXPECT_EQ(cached.height, 4u);
    EXPECT_EQ(cached.pixels, averaged(rgba, 8, 2, 2, 4, 4, false));
    // No file with ".tmp" added to the name may be left beside the copy.
    EXPECT_FALSE(onDisk(userPath("texcache/ui/back.png.tmp")));

    Recorder second;
    // Reading the copy at factor 2 with no cache name doesn't shrink it again, yet it still
    // reports the 8 x 8 size it stands for.
    const Decoded again = simple(second, "user:texcache/ui/back.png", "", 0, 2);
    ASSERT_EQ(second.begins.size(), 1u);
    EXPECT_EQ(second.begins[0].width, 4u);
    EXPECT_EQ(second.begins[0].height, 4u);
    EXPECT_EQ(second.image(), first.image());
    EXPECT_EQ(again.image, sPoint(8, 8));
    EXPECT_EQ(again.texture, sPoint(8, 8));
}

TEST_F(ImageHelpersTest, AnOddWidthDropsItsLastColumnAndRowsThatDoNotFillAGroup) {
    const std::vector<u8> rgba = gradient(5, 3);
    writeAsset("five.png", imagefiles::makeRgbaPng(5, 3, rgba));
    start();
    Recorder recorder;
    simple(recorder, "five.png", "user:texcache/five.png", 0, 2);
    // 5 x 3 in 2 x 2 groups gives 2 x 1: the fifth column and the third row fill no whole group
    // and are dropped.
    ASSERT_EQ(recorder.rows.size(), 1u);
    EXPECT_EQ(recorder.rows[0].width, 2u);
    EXPECT_EQ(recorder.image(), averaged(rgba, 5, 2, 2, 2, 1, true));
    const imagefiles::Decoded cached = imagefiles::readPngAsRgba(readDisk(userPath("texcache/five.png")));
    EXPECT_EQ(cached.width, 2u);
    EXPECT_EQ(cached.height, 1u);
}

TEST_F(ImageHelpersTest, AnImageShrunkToNothingWritesNoCopy) {
    writeAsset("thin.png", imagefiles::makeRgbaPng(1, 3, gradient(1, 3)));
    start();
    Recorder recorder;
    const Decoded sizes = simple(recorder, "thin.png", "user:texcache/thin.png", 0, 2);
    ASSERT_EQ(recorder.begins.size(), 1u);
    // 1 x 3 halved is 0 wide. Begin is still called with width 0, but neither a copy nor the
    // marker is left.
    EXPECT_EQ(recorder.begins[0].width, 0u);
    EXPECT_EQ(sizes.image, sPoint(1, 3));
    EXPECT_FALSE(onDisk(userPath("texcache/thin.png")));
    EXPECT_FALSE(markerOnDisk());
}

TEST_F(ImageHelpersTest, PowerOfTwoTexturesKeepTheImageSize) {
    writeAsset("wide.png", imagefiles::makeRgbaPng(300, 200, gradient(300, 200)));
    start();
    sImageFormatTables tables = defaultTables();
    // With powerOfTwo, begin gets 512 x 256 while only the image's 200 rows of 300 pixels are
    // written into it.
    tables.powerOfTwo = true;
    setImageFormatTables(tables);
    Recorder recorder;
    const Decoded sizes = simple(recorder, "wide.png");
    ASSERT_EQ(recorder.begins.size(), 1u);
    EXPECT_EQ(recorder.begins[0].width, 512u);
    EXPECT_EQ(recorder.begins[0].height, 256u);
    ASSERT_EQ(recorder.rows.size(), 200u);
    EXPECT_EQ(recorder.rows[0].width, 300u);
    EXPECT_EQ(sizes.image, sPoint(300, 200));
    EXPECT_EQ(sizes.texture, sPoint(512, 256));
}

TEST_F(ImageHelpersTest, GreyImagesBecomeBgraTexturesAndGreyCacheCopies) {
    writeAsset("grey.png", imagefiles::makeGreyPng(4, 2, {0, 10, 20, 30, 40, 50, 60, 70}));
    start();
    Recorder recorder;
    simple(recorder, "grey.png", "user:texcache/grey.png", 0, 2);
    // (0 + 10 + 40 + 50) / 4 and (20 + 30 + 60 + 70) / 4
    EXPECT_EQ(recorder.image(), (std::vector<u8>{25, 25, 25, 255, 45, 45, 45, 255}));
    const imagefiles::Decoded cached = imagefiles::readPngAsRgba(readDisk(userPath("texcache/grey.png")));
    ASSERT_TRUE(cached.ok);
    // The copy is read back as RGBA, so each averaged grey shows as equal red, green and blue with
    // alpha 255.
    EXPECT_EQ(cached.pixels, (std::vector<u8>{25, 25, 25, 255, 45, 45, 45, 255}));
}

TEST_F(ImageHelpersTest, AJpegShrunkIntoTheCacheStaysAJpeg) {
    writeAsset("photo.jpg", imagefiles::makeFlatJpeg(16, 8, 30, 160, 90));
    start();
    Recorder recorder;
    const Decoded sizes = simple(recorder, "photo.jpg", "user:texcache/photo.jpg", 0, 2);
    EXPECT_EQ(sizes.image, sPoint(16, 8));
    ASSERT_EQ(recorder.begins.size(), 1u);
    EXPECT_EQ(recorder.begins[0].width, 8u);
    const std::vector<u8> row = recorder.rows.at(0).bytes;
    // JPEG is lossy, so the first pixel is compared within 3 per channel; it arrives as BGRA, with
    // 30, 160, 90 in reverse and alpha 255.
    EXPECT_TRUE(near(std::vector<u8>(row.begin(), row.begin() + 4), {90, 160, 30, 255}, 3));
    const imagefiles::Decoded cached = imagefiles::readJpegAsRgb(readDisk(userPath("texcache/photo.jpg")));
    ASSERT_TRUE(cached.ok);
    EXPECT_EQ(cached.width, 8u);
    // 16 x 8 shrunk by 2 gives 8 x 4, and the copy keeps the JPEG format of its name.
    EXPECT_EQ(cached.height, 4u);
}

TEST_F(ImageHelpersTest, TheUsageMarkerStaysWhenADecodeFails) {
    // Noise compresses badly: the file has many data chunks and the cut falls among the rows.
    std::vector<u8> noise(128 * 128 * 4);
    u32 seed = 12345;
    // A fixed seed makes the same noise on every run; each step keeps the top eight bits of the
    // 32-bit state.
    for (u8& byte : noise) byte = u8((seed = seed * 1103515245 + 12345) >> 24);
    const std::string whole = imagefiles::makeRgbaPng(128, 128, noise);
    // Only the first half of the file is written, so decoding fails part-way through the rows.
    writeAsset("cut.png", whole.substr(0, whole.size() / 2));
    start();
    Recorder recorder;
    // messageOf returns the message of what the call threw.
    EXPECT_EQ(messageOf([&] { simple(recorder, "cut.png", "user:texcache/cut.png", 0, 2); }),
              "PNG exception (longjmp) with error code: 1");
    EXPECT_FALSE(recorder.rows.empty());  // it failed half-way
    // The marker stays after a failure, while no copy and no ".tmp" file remain.
    EXPECT_TRUE(markerOnDisk());
    EXPECT_FALSE(onDisk(userPath("texcache/cut.png")));
    EXPECT_FALSE(onDisk(userPath("texcache/cut.png.tmp")));
}

TEST_F(ImageHelpersTest, TheMarkerPathCanBeChanged) {
    writeAsset("a.png", imagefiles::makeRgbaPng(2, 2, gradient(2, 2)));
    start();
    // The default path is checked before it is changed, and it is set back afterwards.
    const LMH::String saved = cTexCacheUsageGuard::getMarkerPath();
    EXPECT_EQ(saved, LMH::String("user:texcache/usage"));
    cTexCacheUsageGuard::setMarkerPath(LMH::String("user:elsewhere/in-use"));
    Recorder recorder;
    bool seen = false;
    // Each row overwrites seen, so the answer from the last row is what counts.
    recorder.onRow = [&](u32) { seen = onDisk(userPath("elsewhere/in-use")); };
    simple(recorder, "a.png", "user:texcache/a.png", 0, 2);
    // The path is restored before the checks so later tests use the default again.
    cTexCacheUsageGuard::setMarkerPath(saved);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(onDisk(userPath("elsewhere/in-use")));
    EXPECT_FALSE(markerOnDisk());
}

TEST_F(ImageHelpersTest, MissingFilesAreReportedByName) {
    start();
    Recorder recorder;
    // Both an unknown .png and an unknown .bmp name must give the same message with the name as
    // asked for.
    EXPECT_EQ(messageOf([&] { simple(recorder, "ui/none.png"); }), "Can't open file: ui/none.png");
    EXPECT_EQ(messageOf([&] { simple(recorder, "ui/none.bmp"); }), "Can't open file: ui/none.bmp");
    EXPECT_TRUE(recorder.begins.empty());
}

// ---- ComplexHelper ----

TEST_F(ImageHelpersTest, AJpegAndItsMaskMergeIntoOneImageWithAlpha) {
    writeAsset("ui/menu.jpg", imagefiles::makeFlatJpeg(4, 2, 200, 100, 50));
    writeAsset("ui/menu.alpha.png", imagefiles::makeGreyPng(4, 2, {0, 40, 80, 120, 160, 200, 240, 255}));
    start();
    Recorder recorder;
    // The mask's grey values become alpha in order, while colour comes from the JPEG within 3 per
    // channel.
    const Decoded sizes = complex(recorder, "ui/menu.jpg", "ui/menu.alpha.png");
    ASSERT_EQ(recorder.begins.size(), 1u);
    EXPECT_EQ(recorder.begins[0].format, TF_BGRA_8);
    EXPECT_EQ(sizes.image, sPoint(4, 2));
    const std::vector<u8> pixels = recorder.image();
    ASSERT_EQ(pixels.size(), 32u);
    const u8 alpha[] = {0, 40, 80, 120, 160, 200, 240, 255};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(std::vector<u8>(pixels.begin() + i * 4, pixels.begin() + i * 4 + 3), {50, 100, 200}, 3));
        EXPECT_EQ(pixels[i * 4 + 3], alpha[i]);
    }
}

TEST_F(ImageHelpersTest, AShrunkComplexImageIsCachedAsOneRgbaPng) {
    writeAsset("ui/menu.jpg", imagefiles::makeFlatJpeg(4, 2, 200, 100, 50));
    writeAsset("ui/menu.alpha.png", imagefiles::makeGreyPng(4, 2, {0, 40, 80, 120, 160, 200, 240, 255}));
    start();
    Recorder recorder;
    const Decoded sizes = complex(recorder, "ui/menu.jpg", "ui/menu.alpha.png", "user:texcache/ui/menu.jpg.complex.png", 2);
    EXPECT_EQ(sizes.image, sPoint(4, 2));
    ASSERT_EQ(recorder.rows.size(), 1u);
    const imagefiles::Decoded cached =
        imagefiles::readPngAsRgba(readDisk(userPath("texcache/ui/menu.jpg.complex.png")));
    ASSERT_TRUE(cached.ok);
    EXPECT_EQ(cached.width, 2u);
    EXPECT_EQ(cached.height, 1u);
    // (0 + 40 + 160 + 200) / 4 and (80 + 120 + 240 + 255) / 4
    EXPECT_EQ(cached.pixels[3], 100);
    // 695 / 4 truncates to 173.
    EXPECT_EQ(cached.pixels[7], 173);
    EXPECT_TRUE(near({cached.pixels[0], cached.pixels[1], cached.pixels[2]}, {200, 100, 50}, 3));
    EXPECT_FALSE(markerOnDisk());
}

TEST_F(ImageHelpersTest, AMaskMustMatchTheColourImage) {
    writeAsset("c.jpg", imagefiles::makeFlatJpeg(4, 2, 1, 2, 3));
    writeAsset("small.alpha.png", imagefiles::makeGreyPng(2, 2, {1, 2, 3, 4}));
    writeAsset("rgba.alpha.png", imagefiles::makeRgbaPng(4, 2, gradient(4, 2)));
    writeAsset("grey.alpha.png", imagefiles::makeGreyPng(4, 2, std::vector<u8>(8, 9)));
    writeAsset("colour.png", imagefiles::makeRgbaPng(4, 2, gradient(4, 2)));
    start();
    struct Case {
        const char* colour;
        const char* mask;
        const char* message;
    };
    // A mask of another size gives the size error. An RGBA mask, or a colour image that already
    // has alpha, gives the pixel-format error, named by the colour file. A missing mask is
    // reported by the mask's own name.
    const Case cases[] = {
        {"c.jpg", "small.alpha.png", "Complex image error: mask size invalid for file c.jpg"},
        {"c.jpg", "rgba.alpha.png", "Complex image error: pixel formats invalid for file c.jpg"},
        {"colour.png", "grey.alpha.png", "Complex image error: pixel formats invalid for file colour.png"},
        {"c.jpg", "none.alpha.png", "Can't open file: none.alpha.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Recorder recorder;
        EXPECT_EQ(messageOf([&] { complex(recorder, c.colour, c.mask); }), c.message);
        // On any of these failures, begin must never have been called.
        EXPECT_TRUE(recorder.begins.empty());
    }
}

// ---- with the texture creator and a device ----

namespace {

// A graphics service on the recording device, whose caps give the maximum texture size; its
// texture creator is the one the images are decoded for.
class DeviceImagesTest : public ImageHelpersTest {
protected:
    void makeGraphics(u32 maxWidth, u32 maxHeight) {
        m_settings = std::make_unique<graphicsfixture::cTableSettings>();
        m_settings->values[{"Graphics", "width"}] = "800";
        m_settings->values[{"Graphics", "height"}] = "600";
        auto device = std::make_unique<Host::RecordingGraphicsDevice>();
        device->describeDesktop(1920, 1080);
        Host::DeviceCaps caps;
        caps.maxTextureWidth = maxWidth;
        caps.maxTextureHeight = maxHeight;
        caps.vertexShaderMajor = 1;
        device->setCaps(caps);
        // The device is held through a shared_ptr so the copyable lambda can move it out on its
        // first call; any later call would get an empty pointer.
        auto handOver = std::make_shared<std::unique_ptr<Host::RecordingGraphicsDevice>>(std::move(device));
        m_graphics = std::make_unique<cGraphics>(
            [handOver](std::string&) -> std::unique_ptr<Host::GraphicsDevice> { return std::move(*handOver); });
        m_savedFactory = getImageSourceFactory();
        // The image source factory is global; the old one is kept here and restored in TearDown.
        setImageSourceFactory(&makeSource);
    }
    void TearDown() override {
        // The factory is restored only when makeGraphics ran, since only then was it changed.
        if (m_graphics) setImageSourceFactory(m_savedFactory);
        m_graphics.reset();
        m_settings.reset();
        ImageHelpersTest::TearDown();
    }

    static iImageHelper* makeSource(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels) {
        // Names ending in .pvr get a PvrtcHelper; every other name gets a SimpleHelper with no
        // cache name and factor 1.
        if (name.endsWith(LMH::String(".pvr"))) return new PvrtcHelper(name, 0, size, pixels);
        return new SimpleHelper(name, LMH::String(), 0, 1, size, pixels);
    }

    std::unique_ptr<graphicsfixture::cTableSettings> m_settings;
    std::unique_ptr<cGraphics> m_graphics;
    ImageSourceFactory m_savedFactory = nullptr;
};

}  // namespace

TEST_F(DeviceImagesTest, AnImageWiderThanTheDeviceAllowsIsHalvedAcross) {
    // 8 x 2 against a maximum of 4: S = (2, 1), pairs of pixels averaged, each row on its own.
    const std::vector<u8> rgba = gradient(8, 2);
    // The image sits inside a pack file and is asked for as data/ui/wide.png.
    writePack("assets/data/images.fqk", {{"ui/wide.png", imagefiles::makeRgbaPng(8, 2, rgba)}});
    start();
    makeGraphics(4, 4);
    sPoint image, texture;
    std::unique_ptr<Host::DeviceTexture> made =
        cTextureCreator::getInstance()->createTexture(LMH::String("data/ui/wide.png"), image, texture);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width(), 4u);
    EXPECT_EQ(made->height(), 2u);
    // Each texture pixel is the truncated average of a horizontal pair, stored as BGRA.
    EXPECT_EQ(static_cast<Host::RecordingTexture*>(made.get())->pixels(), averaged(rgba, 8, 2, 1, 4, 2, true));
    EXPECT_EQ(image, sPoint(8, 2));
    EXPECT_EQ(texture, sPoint(8, 2));
    EXPECT_FALSE(markerOnDisk());
}

TEST_F(DeviceImagesTest, ClaimedSizesAreBoundByTheDeviceButNeverBelowWhatShrinkingServes) {
    writeAsset("ui/wide.png", imagefiles::pngClaiming(10000, 1));
    writeAsset("ui/tall.png", imagefiles::pngClaiming(1, 8193));
    start();
    makeGraphics(16384, 4096);
    // Across the device's 16384; down 8192, though the device takes 4096 (larger is shrunk).
    EXPECT_EQ(PngReader(LMH::String("ui/wide.png")).getSize(), sPoint(10000, 1));
    sPoint image, texture;
    // 1 x 8193 is within the width limit but one row over 8192, so creating the texture throws
    // with both sizes in the message.
    EXPECT_EQ(messageOf([&] { cTextureCreator::getInstance()->createTexture(LMH::String("ui/tall.png"), image, texture); }),
              "Image 'ui/tall.png' is too large: 1 x 8193 pixels, at most 16384 x 8192");
}
