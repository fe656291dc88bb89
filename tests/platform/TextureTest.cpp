/*
 * Tests texture pixel-format conversion, the texture creator that turns scripted image decodes
 * into device textures, texture data objects, and the collection of cursor images. SetUp installs
 * a fake image source through setImageSourceFactory. The source replays the global g_script: each
 * begin step calls the size callback, each rows step calls the pixel callback, and decode then
 * reports the scripted sizes. Every name requested from the factory goes into g_requestedNames.
 * Textures are made on a RecordingGraphicsDevice, and the tests check its recorded pixels, pitch,
 * lock counts and event lists. The fixture calls captureLog and restores the earlier log hook in
 * TearDown, so errors() sees only this test's "game" errors.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GraphicsLibraries.h"
#include "TestSupport.h"
#include "core/Settings.h"
#include "host/HostCursor.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/ImageHelper.h"
#include "platform/Texture.h"
#include "platform/TextureCreator.h"
#include "platform/TextureFormat.h"

using testsupport::messageOf;
using testsupport::textsOf;

namespace {

// ---- fakes ----

class FakeSettings : public iSettings {
public:
    // Keys join section and key with a slash; get at 38 builds the same string to look one up.
    std::map<std::string, std::string> values;  // "section/key" -> value
    // An absent entry gives an empty LMH::String, so a settings service without the key reads the
    // same as an empty value.
    LMH::String get(const LMH::String& section, const LMH::String& key) override {
        auto found = values.find(section.toUtf8() + "/" + key.toUtf8());
        return found == values.end() ? LMH::String() : LMH::String::fromUtf8(found->second);
    }
};

// What the fake image source does in decode: a list of begins and row blocks, then the sizes.
struct ImageStep {
    bool begin;  // true: beginTexture(width, height, format); false: writeRows
    u32 x, y, width, height;
    eTextureFormat format;
    std::vector<u8> pixels;
};

// With exists false, the factory returns null and no decode runs; the steps are replayed in order,
// and the two sizes are reported only after every step.
struct ImageScript {
    bool exists = true;
    std::vector<ImageStep> steps;
    sPoint imageSize;
    sPoint textureSize;
};

// makeFakeSource is installed as a plain function pointer and cannot carry state, so the script
// and the record of requested names live in globals that SetUp resets.
ImageScript g_script;
std::vector<std::string> g_requestedNames;

// A begin step has no position and no pixels; only width, height and format reach the size
// callback.
ImageStep beginStep(u32 width, u32 height, eTextureFormat format) { return {true, 0, 0, width, height, format, {}}; }
// Rows steps always carry TF_BGRA_8; the pixel callback never receives a format, and tests that
// need another begin format set the step's format themselves (see 436).
ImageStep rowsStep(u32 x, u32 y, u32 width, u32 height, std::vector<u8> pixels) {
    return {false, x, y, width, height, TF_BGRA_8, std::move(pixels)};
}

class FakeImageSource : public iImageHelper {
public:
    // The source takes ownership of both callbacks and deletes them in its destructor.
    FakeImageSource(ImageSizeCallback* size, ImagePixelCallback* pixels) : m_size(size), m_pixels(pixels) {}
    ~FakeImageSource() override {
        delete m_size;
        delete m_pixels;
    }
    // The pixel pointer points into g_script's own buffers, which stay alive for the whole replay.
    void decode(sPoint& imageSize, sPoint& textureSize) override {
        for (const ImageStep& step : g_script.steps) {
            if (step.begin)
                m_size->invoke(this, step.width, step.height, step.format);
            else
                m_pixels->invoke(this, step.x, step.y, step.width, step.height, step.pixels.data());
        }
        imageSize = g_script.imageSize;
        textureSize = g_script.textureSize;
    }

private:
    ImageSizeCallback* m_size;
    ImagePixelCallback* m_pixels;
};

// The name is recorded before the existence check, so requests for absent images also show up in
// g_requestedNames.
iImageHelper* makeFakeSource(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels) {
    g_requestedNames.push_back(name.toUtf8());
    // No source will own the callbacks in this case, so the factory deletes them here.
    if (!g_script.exists) {
        delete size;
        delete pixels;
        return nullptr;
    }
    return new FakeImageSource(size, pixels);
}

// width x height pixels of bpp bytes, each byte distinct from its neighbours: (row, column, byte).
std::vector<u8> pattern(u32 width, u32 height, u32 bpp) {
    // Each byte is (r*37 + c*5 + b + 1) mod 256, so row 1, column 2, byte 3 gives 37+10+3+1 = 51.
    // Next-door bytes differ by 1, next-door columns by 5 and next-door rows by 37.
    std::vector<u8> bytes;
    for (u32 r = 0; r < height; ++r)
        for (u32 c = 0; c < width; ++c)
            for (u32 b = 0; b < bpp; ++b) bytes.push_back(u8(r * 37 + c * 5 + b + 1));
    return bytes;
}

// The static_cast assumes the texture came from m_device, the recording device, so the recorded
// pixels and lock state can be read.
Host::RecordingTexture* recorded(const std::unique_ptr<Host::DeviceTexture>& texture) {
    return static_cast<Host::RecordingTexture*>(texture.get());
}
Host::RecordingTexture* recorded(Host::DeviceTexture* texture) { return static_cast<Host::RecordingTexture*>(texture); }

class TextureFixture : public ::testing::Test {
protected:
    // The current hook is saved before captureLog replaces it, so TearDown can put it back.
    void SetUp() override {
        m_previousHook = Debug::getLogHook();
        testsupport::captureLog();
        g_script = ImageScript();
        g_requestedNames.clear();
        setImageSourceFactory(&makeFakeSource);
    }
    // TearDown undoes SetUp in reverse order: it uninstalls the factory, then restores the log
    // hook.
    void TearDown() override {
        setImageSourceFactory(nullptr);
        Debug::setLogHook(m_previousHook);
    }
    // The script of one BGRA image of width x height in a texture of the same size.
    void scriptImage(u32 width, u32 height, const std::vector<u8>& pixels) {
        // One BGRA block covering the whole image; scriptImage sets the image and texture sizes
        // equal.
        g_script.steps = {beginStep(width, height, TF_BGRA_8), rowsStep(0, 0, width, height, pixels)};
        g_script.imageSize = sPoint(i32(width), i32(height));
        g_script.textureSize = g_script.imageSize;
    }
    std::vector<std::string> errors() const { return textsOf("game", LEVEL_ERROR); }

    // A fresh recording device for each test, so live-texture counts and event lists start empty.
    Host::RecordingGraphicsDevice m_device;
    Debug::LogLineHook m_previousHook = nullptr;
};

}  // namespace

// ---- pixel formats ----

TEST(TextureFormatTest, BytesPerPixel) {
    // Indexed by enum value: the two 4-byte formats, two 3-byte formats, three 2-byte formats, the
    // one-byte format at index 7, and value 8 at 0 bytes.
    const u32 expected[] = {4, 4, 3, 3, 2, 2, 2, 1, 0};
    for (u32 format = 0; format < 9; ++format)
        EXPECT_EQ(getBytesPerPixel(eTextureFormat(format)), expected[format]) << format;
}

TEST(TextureFormatTest, EveryDefinedConversionOnARowOfThreePixels) {
    // Three pixels in each input width. Every converter runs on a three-pixel row and is checked
    // against hand-worked bytes.
    const std::vector<u8> four = {0x10, 0x20, 0x30, 0x40, 0x51, 0x62, 0x73, 0x84, 0x9A, 0xAB, 0xBC, 0xCD};
    const std::vector<u8> three = {0x10, 0x20, 0x30, 0x51, 0x62, 0x73, 0x9A, 0xAB, 0xBC};
    const std::vector<u8> two = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    struct Case {
        eTextureFormat source, target;
        std::vector<u8> expected;
    };
    // Worked examples: BGRA_8 to RGBA_8 swaps bytes 0 and 2 (10 20 30 40 becomes 30 20 10 40).
    // BGRA_8 to BGRA_4 keeps each high nibble, giving the word 0x4321 stored as 21 43. RGB_8 to
    // RGB_565 packs (0x10>>3)<<11 | (0x20>>2)<<5 | 0x30>>3 = 0x1106, stored as 06 11.
    const std::vector<Case> cases = {
        {TF_BGRA_8, TF_RGBA_8, {0x30, 0x20, 0x10, 0x40, 0x73, 0x62, 0x51, 0x84, 0xBC, 0xAB, 0x9A, 0xCD}},
        {TF_RGBA_8, TF_BGRA_8, {0x30, 0x20, 0x10, 0x40, 0x73, 0x62, 0x51, 0x84, 0xBC, 0xAB, 0x9A, 0xCD}},
        {TF_BGRA_8, TF_RGB_8, {0x30, 0x20, 0x10, 0x73, 0x62, 0x51, 0xBC, 0xAB, 0x9A}},
        {TF_BGRA_8, TF_BGR_8, {0x10, 0x20, 0x30, 0x51, 0x62, 0x73, 0x9A, 0xAB, 0xBC}},
        {TF_RGBA_8, TF_RGB_8, {0x10, 0x20, 0x30, 0x51, 0x62, 0x73, 0x9A, 0xAB, 0xBC}},
        // 16-bit words, low byte first.
        {TF_BGRA_8, TF_BGRA_4, {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB}},
        {TF_RGBA_8, TF_BGRA_4, {0x23, 0x41, 0x67, 0x85, 0xAB, 0xC9}},
        {TF_BGRA_8, TF_RGBA_4, {0x14, 0x32, 0x58, 0x76, 0x9C, 0xBA}},
        {TF_RGBA_8, TF_RGBA_4, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}},
        // Grows in place: the row's buffer holds the twelve bytes of the result.
        {TF_RGB_8, TF_BGRA_8, {0x30, 0x20, 0x10, 0xFF, 0x73, 0x62, 0x51, 0xFF, 0xBC, 0xAB, 0x9A, 0xFF}},
        {TF_RGB_8, TF_RGB_565, {0x06, 0x11, 0x0E, 0x53, 0x57, 0x9D}},
        {TF_RGB_8, TF_RGBA_8, {0x10, 0x20, 0x30, 0xFF, 0x51, 0x62, 0x73, 0xFF, 0x9A, 0xAB, 0xBC, 0xFF}},
        // Grey repeats its byte, alpha 255; the row grows in place.
        {TF_SINGLE_8, TF_BGRA_8, {0x11, 0x11, 0x11, 0xFF, 0x22, 0x22, 0x22, 0xFF, 0x33, 0x33, 0x33, 0xFF}},
        {TF_SINGLE_8, TF_RGBA_8, {0x11, 0x11, 0x11, 0xFF, 0x22, 0x22, 0x22, 0xFF, 0x33, 0x33, 0x33, 0xFF}},
        {TF_BGRA_8, TF_BGRA_8, four},
        {TF_RGBA_8, TF_RGBA_8, four},
        {TF_RGB_8, TF_RGB_8, three},
        {TF_BGR_8, TF_BGR_8, three},
        {TF_BGRA_4, TF_BGRA_4, two},
        {TF_RGBA_4, TF_RGBA_4, two},
        {TF_RGB_565, TF_RGB_565, two},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.target));
        u32 sourceBytes = getBytesPerPixel(c.source), targetBytes = getBytesPerPixel(c.target);
        // The one-byte grey format also takes the two-byte input; its first three bytes, 11 22 33,
        // are the three grey pixels.
        const std::vector<u8>& input = sourceBytes == 4 ? four : sourceBytes == 3 ? three : two;
        // Exactly as large as the larger row, so the sanitizer sees any write past it.
        std::vector<u8> row(3 * std::max(sourceBytes, targetBytes), 0xEE);
        // The input fills the start of the row; when the target is wider, the rest is 0xEE until
        // the converter overwrites it.
        std::copy(input.begin(), input.end(), row.begin());
        PixelConverter convert = findPixelConverter(c.source, c.target);
        ASSERT_NE(convert, nullptr);
        // Conversion works in place on the one buffer, for three pixels.
        convert(row.data(), 3);
        // Only the first 3*targetBytes bytes are compared; when a row shrinks, the 0xEE tail and
        // leftover source bytes are ignored.
        EXPECT_EQ(std::vector<u8>(row.begin(), row.begin() + 3 * targetBytes), c.expected);
    }
}

TEST(TextureFormatTest, PairsWithoutAConversionThrowAndSingleByteHasNone) {
    // As enum values, the twelve non-identity pairs that the conversion test above covers among
    // the first seven formats.
    const std::set<std::pair<u32, u32>> defined = {{0, 1}, {1, 0}, {0, 2}, {0, 3}, {1, 2}, {0, 4},
                                                   {1, 4}, {0, 5}, {1, 5}, {2, 0}, {2, 1}, {2, 6}};
    const Debug::LogLineHook previous = Debug::getLogHook();
    // Log lines from the failing conversions are dropped here and the earlier hook is restored at
    // 213.
    Debug::setLogHook(&testsupport::dropLine);
    int undefinedPairs = 0;
    for (u32 source = 0; source < 7; ++source) {
        for (u32 target = 0; target < 7; ++target) {
            // Identity pairs and the defined pairs are skipped; only the remaining ordered pairs
            // are tried.
            if (source == target || defined.count({source, target})) continue;
            PixelConverter convert = findPixelConverter(eTextureFormat(source), eTextureFormat(target));
            // Every such pair still gets a non-null converter; it fails only when called.
            ASSERT_NE(convert, nullptr) << source << " to " << target;
            u8 row[12] = {};
            EXPECT_EQ(messageOf([&] { convert(row, 3); }), "Texture format conversion is not implemented")
                << source << " to " << target;
            ++undefinedPairs;
        }
    }
    Debug::setLogHook(previous);
    // Seven formats give 7*6 = 42 ordered pairs of distinct formats; removing the 12 defined ones
    // leaves 30.
    EXPECT_EQ(undefinedPairs, 7 * 6 - 12);
    // These pairs involve the one-byte format outside its two conversions to the 4-byte formats,
    // or value 8, and they get no converter at all.
    const std::pair<u32, u32> none[] = {{7, 2}, {7, 4}, {0, 7}, {7, 7}, {8, 1}, {2, 8}};
    for (auto pair : none)
        EXPECT_EQ(findPixelConverter(eTextureFormat(pair.first), eTextureFormat(pair.second)), nullptr)
            << pair.first << " to " << pair.second;
}

// ---- the texture creator ----

TEST_F(TextureFixture, FormatTablesFollowColorbit) {
    struct Case {
        const char* colorbit;  // null: no settings service
        bool powerOfTwo;
        eTextureFormat withAlpha, withoutAlpha;
    };
    // No settings service, no colorbit entry, and "32" all give BGRA_8 for sources with and
    // without alpha. Only "16" picks BGRA_4 for alpha and RGB_565 without it.
    const Case cases[] = {{nullptr, false, TF_BGRA_8, TF_BGRA_8},
                          {"", true, TF_BGRA_8, TF_BGRA_8},
                          {"32", false, TF_BGRA_8, TF_BGRA_8},
                          {"16", true, TF_BGRA_4, TF_RGB_565}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorbit ? c.colorbit : "(no settings)");
        std::unique_ptr<FakeSettings> settings;
        if (c.colorbit) {
            settings.reset(new FakeSettings);
            // The "" case leaves the map empty, so get returns an empty string for
            // Graphics/colorbit.
            if (*c.colorbit) settings->values["Graphics/colorbit"] = c.colorbit;
        }
        // A new creator is made for each case, and the tables are read after it exists; the
        // powerOfTwo field must match its constructor argument.
        cTextureCreator creator(&m_device, c.powerOfTwo);
        const sImageFormatTables& tables = getImageFormatTables();
        EXPECT_EQ(tables.fromSource[TF_RGBA_8], c.withAlpha);
        EXPECT_EQ(tables.fromSource[TF_RGB_8], c.withoutAlpha);
        // The description table holds the same four formats whatever the colorbit.
        EXPECT_EQ(tables.fromDescription[1], TF_BGRA_8);
        EXPECT_EQ(tables.fromDescription[2], TF_BGRA_4);
        EXPECT_EQ(tables.fromDescription[3], TF_BGRA_8);
        EXPECT_EQ(tables.fromDescription[4], TF_RGB_565);
        EXPECT_EQ(tables.powerOfTwo, c.powerOfTwo);
    }
}

TEST_F(TextureFixture, RowsLandAtPitchOffsetsAndTheTextureComesBackUnlocked) {
    cTextureCreator creator(&m_device, false);
    // A 100 x 60 image in a 128 x 64 texture, written in two blocks of rows.
    const std::vector<u8> image = pattern(100, 60, 4);
    // The texture is sized 128 x 64 by the begin step, but the rows only cover 100 x 60. The split
    // falls at 100*4*25 = 10000 bytes.
    g_script.steps = {beginStep(128, 64, TF_BGRA_8),
                      rowsStep(0, 0, 100, 25, std::vector<u8>(image.begin(), image.begin() + 100 * 4 * 25)),
                      rowsStep(0, 25, 100, 35, std::vector<u8>(image.begin() + 100 * 4 * 25, image.end()))};
    g_script.imageSize = sPoint(100, 60);
    g_script.textureSize = sPoint(128, 64);

    sPoint imageSize, textureSize;
    std::unique_ptr<Host::DeviceTexture> texture =
        creator.createTexture(LMH::String("menu/back"), imageSize, textureSize);
    ASSERT_TRUE(texture);
    EXPECT_EQ(g_requestedNames, std::vector<std::string>{"menu/back"});
    EXPECT_EQ(imageSize, sPoint(100, 60));
    EXPECT_EQ(textureSize, sPoint(128, 64));
    EXPECT_EQ(texture->format(), Host::DeviceFormat::A8R8G8B8);
    // Both row blocks are written under a single lock, and the texture is unlocked before being
    // handed back.
    EXPECT_EQ(recorded(texture)->lockCount(), 1u);
    EXPECT_FALSE(recorded(texture)->isLocked());

    const std::vector<u8>& bits = recorded(texture)->pixels();
    const u32 pitch = recorded(texture)->pitch();
    // Pitch is 128*4 = 512 bytes, so row r starts at r*512.
    ASSERT_EQ(pitch, 128u * 4);
    for (u32 r = 0; r < 64; ++r) {
        for (u32 c = 0; c < 128 * 4; ++c) {
            // Image bytes land at the start of each of the first 60 rows; everything past byte 400
            // in a row, and all of rows 60 to 63, must be zero.
            u8 expected = (r < 60 && c < 100 * 4) ? image[r * 100 * 4 + c] : 0;
            ASSERT_EQ(bits[r * pitch + c], expected) << "row " << r << ", byte " << c;
        }
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(TextureFixture, DeviceFormatFollowsThePixelFormat) {
    cTextureCreator creator(&m_device, false);
    struct Case {
        eTextureFormat format;
        Host::DeviceFormat device;  // Unknown: no texture
    };
    // Only BGRA_8, BGRA_4 and RGB_565 have device formats; every other pixel format yields no
    // texture and an error.
    const Case cases[] = {{TF_BGRA_8, Host::DeviceFormat::A8R8G8B8}, {TF_RGBA_8, Host::DeviceFormat::Unknown},
                          {TF_RGB_8, Host::DeviceFormat::Unknown},   {TF_BGR_8, Host::DeviceFormat::Unknown},
                          {TF_BGRA_4, Host::DeviceFormat::A4R4G4B4}, {TF_RGBA_4, Host::DeviceFormat::Unknown},
                          {TF_RGB_565, Host::DeviceFormat::R5G6B5},  {TF_SINGLE_8, Host::DeviceFormat::Unknown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Cleared on each case, so errors() reflects only this format.
        testsupport::loggedLines().clear();
        // A2 x 2 block of 4-byte pixels for BGRA_8 and 2-byte pixels otherwise; for formats that
        // fail, the bytes are never used.
        const std::vector<u8> rows = pattern(2, 2, c.device == Host::DeviceFormat::A8R8G8B8 ? 4 : 2);
        g_script.steps = {beginStep(2, 2, c.format), rowsStep(0, 0, 2, 2, rows)};
        sPoint imageSize, textureSize;
        std::unique_ptr<Host::DeviceTexture> texture = creator.createTexture(LMH::String("t"), imageSize, textureSize);
        if (c.device == Host::DeviceFormat::Unknown) {
            EXPECT_FALSE(texture);
            EXPECT_EQ(errors(), std::vector<std::string>{"Can't create texture."});
            continue;
        }
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->format(), c.device);
        // With a 2-pixel texture, the recorded bytes equal the rows exactly.
        EXPECT_EQ(recorded(texture)->pixels(), rows);
    }
    // Each texture is released when its unique_ptr goes out of scope at the end of its iteration.
    EXPECT_EQ(m_device.liveTextures(), 0u);
}

// Only a texture its image fills whole with alpha 255 may be drawn without blending.
TEST_F(TextureFixture, ATextureIsOpaqueOnlyWhenItsImageFillsItWithFullAlpha) {
    cTextureCreator creator(&m_device, false);
    std::vector<u8> solid(2 * 2 * 4, 0x40);
    // The alpha bytes at offsets 3, 7, 11 and 15 become 0xFF; colour bytes stay 0x40.
    for (size_t i = 3; i < solid.size(); i += 4) solid[i] = 0xFF;
    std::vector<u8> oneSeeThrough = solid;
    oneSeeThrough[15] = 0xFE;  // the last pixel's alpha
    // Little-endian 16-bit words whose high nibble is alpha, as in the BGRA_4 conversions above:
    // each high byte starts with F. In halfAlpha4444, the last word's high byte 0x7C has alpha 7.
    const std::vector<u8> solid4444 = {0x12, 0xF3, 0x45, 0xF6, 0x78, 0xF9, 0xAB, 0xFC};
    const std::vector<u8> halfAlpha4444 = {0x12, 0xF3, 0x45, 0xF6, 0x78, 0xF9, 0xAB, 0x7C};
    struct Case {
        const char* name;
        std::vector<ImageStep> steps;
        sPoint textureSize;
        bool opaque;
    };
    const std::vector<Case> cases = {
        {"alpha 255 everywhere", {beginStep(2, 2, TF_BGRA_8), rowsStep(0, 0, 2, 2, solid)}, sPoint(2, 2), true},
        {"one pixel below 255", {beginStep(2, 2, TF_BGRA_8), rowsStep(0, 0, 2, 2, oneSeeThrough)}, sPoint(2, 2), false},
        {"a row never written",
         {beginStep(2, 2, TF_BGRA_8), rowsStep(0, 0, 2, 1, std::vector<u8>(solid.begin(), solid.begin() + 8))},
         sPoint(2, 2), false},
        {"padded to a larger texture", {beginStep(2, 2, TF_BGRA_8), rowsStep(0, 0, 2, 2, solid)}, sPoint(4, 2), false},
        {"16-bit, full alpha", {beginStep(2, 2, TF_BGRA_4), rowsStep(0, 0, 2, 2, solid4444)}, sPoint(2, 2), true},
        {"16-bit, one pixel half seen through", {beginStep(2, 2, TF_BGRA_4), rowsStep(0, 0, 2, 2, halfAlpha4444)},
         sPoint(2, 2), false},
        {"no alpha channel", {beginStep(2, 2, TF_RGB_565), rowsStep(0, 0, 2, 2, halfAlpha4444)}, sPoint(2, 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_script.steps = c.steps;
        g_script.imageSize = sPoint(2, 2);
        g_script.textureSize = c.textureSize;
        cTextureData data(LMH::String("t"));
        ASSERT_NE(data.getDeviceTexture(), nullptr);
        EXPECT_EQ(data.isOpaque(), c.opaque);
    }
    // Nothing made is nothing opaque, whatever the texture before it was.
    g_script.exists = false;
    cTextureData missing(LMH::String("gone"));
    EXPECT_FALSE(missing.isOpaque());
    // The last case left an opaque texture, so this checks that a failed creation clears the
    // creator's flag.
    EXPECT_FALSE(creator.wasOpaque());
}

TEST_F(TextureFixture, NothingMadeLogsAnErrorAndGivesNull) {
    cTextureCreator creator(&m_device, false);
    struct Case {
        const char* name;
        bool exists;
        bool begins;
        bool deviceFails;
        bool factory;
    };
    // Four ways to fail: the factory returns null, the source never begins, the device refuses, or
    // no factory is installed. Each must log exactly one error line and leave no texture alive.
    const Case cases[] = {{"no image of that name", false, false, false, true},
                          {"a source that never begins", true, false, false, true},
                          {"the device refuses the texture", true, true, true, true},
                          {"no image sources installed", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::loggedLines().clear();
        // Installing null leaves the creator with no image source at all.
        setImageSourceFactory(c.factory ? &makeFakeSource : nullptr);
        scriptImage(4, 4, pattern(4, 4, 4));
        g_script.exists = c.exists;
        // Without the begin step, only the rows step reaches the creator.
        if (!c.begins) g_script.steps.erase(g_script.steps.begin());
        if (c.deviceFails) m_device.failTextureCreation();
        sPoint imageSize, textureSize;
        EXPECT_FALSE(creator.createTexture(LMH::String("missing"), imageSize, textureSize));
        EXPECT_EQ(testsupport::linesOf("game"),
                  (std::vector<testsupport::LoggedLine>{{"game", LEVEL_ERROR, "Can't create texture."}}));
        EXPECT_EQ(m_device.liveTextures(), 0u);
    }
}

TEST_F(TextureFixture, RowsOutsideTheTextureAreCutOff) {
    cTextureCreator creator(&m_device, false);
    // A 4 x 4 texture; the blocks reach past its right and bottom edges or lie wholly outside.
    const std::vector<u8> wide = pattern(4, 2, 4);
    const std::vector<u8> tall = pattern(1, 3, 4);
    // Clipping example: the first block spans columns 2 to 5 of a 4-wide texture, so columns 2 and
    // 3 are kept. In the last block, 0xFFFFFFF0 + 0x20 wraps to 0x10 in u32, and none of it may
    // land.
    g_script.steps = {beginStep(4, 4, TF_BGRA_8),
                      rowsStep(2, 0, 4, 2, wide),            // columns 2-3 kept of 2-5
                      rowsStep(0, 2, 1, 3, tall),            // rows 2-3 kept of 2-4
                      rowsStep(4, 0, 2, 2, pattern(2, 2, 4)),  // right of the texture
                      rowsStep(0, 4, 2, 2, pattern(2, 2, 4)),  // below it
                      rowsStep(0xFFFFFFF0u, 0, 0x20, 1, pattern(0x20, 1, 4))};  // x + width wraps in 32 bits
    sPoint imageSize, textureSize;
    std::unique_ptr<Host::DeviceTexture> texture = creator.createTexture(LMH::String("bad"), imageSize, textureSize);
    ASSERT_TRUE(texture);
    std::vector<u8> expected(4 * 4 * 4, 0);
    for (u32 r = 0; r < 2; ++r)
        for (u32 c = 0; c < 2 * 4; ++c) expected[r * 16 + 2 * 4 + c] = wide[r * 16 + c];
    for (u32 r = 0; r < 2; ++r)
        for (u32 b = 0; b < 4; ++b) expected[(2 + r) * 16 + b] = tall[r * 4 + b];
    EXPECT_EQ(recorded(texture)->pixels(), expected);
}

// The device hands a locked texture out with whatever it held (here 0xCD in every byte): every
// pixel the image leaves out, beside it, below it or between its blocks, comes out transparent.
TEST_F(TextureFixture, PixelsTheImageLeavesOutAreClearedOnADeviceThatDoesNotClear) {
    struct sUncoveredCase {
        const char* what;
        u32 width, height;
        eTextureFormat format;
        std::vector<ImageStep> blocks;
    };
    const u32 kBgra = 4, k565 = 2;
    auto block = [](u32 x, u32 y, u32 width, u32 height, u32 bpp) {
        return rowsStep(x, y, width, height, pattern(width, height, bpp));
    };
    const std::vector<sUncoveredCase> cases = {
        {"a 100 x 60 image in a 128 x 64 texture", 128, 64, TF_BGRA_8,
         {block(0, 0, 100, 25, kBgra), block(0, 25, 100, 35, kBgra)}},
        {"whole rows, then none", 8, 6, TF_BGRA_8, {block(0, 0, 8, 2, kBgra)}},
        {"a block inside, rows above and below untouched", 8, 6, TF_BGRA_8, {block(3, 2, 2, 2, kBgra)}},
        {"a part row, then the same row whole", 4, 2, TF_BGRA_8, {block(1, 0, 2, 1, kBgra), block(0, 0, 4, 1, kBgra)}},
        {"16-bit pixels beside and below", 4, 4, TF_RGB_565, {block(0, 0, 3, 2, k565)}},
    };
    // Locked textures start filled with 0xCD, so every zero in the expected bytes shows that the
    // creator cleared that byte itself.
    m_device.fillLockedTextures(0xCD);
    for (const sUncoveredCase& c : cases) {
        SCOPED_TRACE(c.what);
        const u32 bpp = c.format == TF_RGB_565 ? k565 : kBgra;
        g_script.steps = {beginStep(c.width, c.height, c.format)};
        std::vector<u8> expected(std::size_t(c.width) * c.height * bpp, 0);
        // Each step is copied by value so its format can be set to the case's format before it
        // joins the script.
        for (ImageStep step : c.blocks) {
            step.format = c.format;
            g_script.steps.push_back(step);
            // Each block row r is copied to pixel offset (y+r)*width + x; later blocks overwrite
            // earlier ones, as in the part-row case.
            for (u32 r = 0; r < step.height; ++r)
                std::copy_n(&step.pixels[std::size_t(r) * step.width * bpp], step.width * bpp,
                            &expected[(std::size_t(step.y + r) * c.width + step.x) * bpp]);
        }
        g_script.imageSize = sPoint(i32(c.width), i32(c.height));
        g_script.textureSize = g_script.imageSize;
        cTextureCreator creator(&m_device, false);
        sPoint imageSize, textureSize;
        std::unique_ptr<Host::DeviceTexture> texture =
            creator.createTexture(LMH::String("uncovered"), imageSize, textureSize);
        ASSERT_TRUE(texture);
        // The pitch equals width*bpp, so the recorded pixels can be compared with the tightly
        // packed expectation.
        ASSERT_EQ(recorded(texture)->pitch(), c.width * bpp);
        EXPECT_EQ(recorded(texture)->pixels(), expected);
    }
}

TEST_F(TextureFixture, ASecondBeginReleasesTheFirstTexture) {
    cTextureCreator creator(&m_device, false);
    m_device.setLogging(true);
    const std::vector<u8> second = pattern(2, 2, 4);
    // The second begin arrives after the first texture has been filled; only the 2 x 2 texture it
    // starts may come back.
    g_script.steps = {beginStep(8, 8, TF_BGRA_8), rowsStep(0, 0, 8, 8, pattern(8, 8, 4)),
                      beginStep(2, 2, TF_BGRA_8), rowsStep(0, 0, 2, 2, second)};
    sPoint imageSize, textureSize;
    std::unique_ptr<Host::DeviceTexture> texture = creator.createTexture(LMH::String("twice"), imageSize, textureSize);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2u);
    EXPECT_EQ(recorded(texture)->pixels(), second);
    EXPECT_EQ(m_device.liveTextures(), 1u);
    // The first texture is unlocked and released before the second is created, so at most one is
    // ever alive.
    const std::vector<std::string> expected = {"createTexture", "lockTexture",   "unlockTexture", "releaseTexture",
                                               "createTexture", "lockTexture", "unlockTexture"};
    EXPECT_EQ(m_device.events(), expected);
}

// ---- texture data ----

TEST_F(TextureFixture, TextureDataScalesAndReloads) {
    cTextureCreator creator(&m_device, false);
    // The begin is 128 x 64, but only the reported sizes set the UV scale.
    g_script.steps = {beginStep(128, 64, TF_BGRA_8), rowsStep(0, 0, 100, 60, pattern(100, 60, 4))};
    g_script.imageSize = sPoint(100, 60);
    g_script.textureSize = sPoint(128, 64);
    m_device.setLogging(true);

    cTextureData data(LMH::String("atlas"));
    ASSERT_NE(data.getDeviceTexture(), nullptr);
    EXPECT_EQ(data.getImageSize(), sPoint(100, 60));
    EXPECT_EQ(data.getTextureSize(), sPoint(128, 64));
    // UV scale is image size over texture size: 100/128 = 0.78125 and 60/64 = 0.9375.
    EXPECT_EQ(data.getUVScale(), sVector2(0.78125f, 0.9375f));
    EXPECT_FALSE(recorded(data.getDeviceTexture())->isLocked());

    // Made again: the old texture goes before the new one is made.
    g_script.imageSize = sPoint(64, 64);
    g_script.textureSize = sPoint(128, 64);
    data.reload();
    ASSERT_NE(data.getDeviceTexture(), nullptr);
    EXPECT_EQ(data.getUVScale(), sVector2(0.5f, 1.0f));
    EXPECT_EQ(m_device.liveTextures(), 1u);
    const std::vector<std::string> expected = {"createTexture", "lockTexture",   "unlockTexture", "releaseTexture",
                                               "createTexture", "lockTexture", "unlockTexture"};
    EXPECT_EQ(m_device.events(), expected);
    // Each load asks the factory for the name again.
    EXPECT_EQ(g_requestedNames, (std::vector<std::string>{"atlas", "atlas"}));

    // The image is gone now: no texture, the scale stays finite.
    g_script.exists = false;
    data.reload();
    EXPECT_EQ(data.getDeviceTexture(), nullptr);
    // With no texture, the scale is (1, 1) rather than a ratio against a zero size.
    EXPECT_EQ(data.getUVScale(), sVector2(1.0f, 1.0f));
    EXPECT_EQ(errors(), std::vector<std::string>{"Can't create texture."});
    // The old texture was still released even though the new one could not be made.
    EXPECT_EQ(m_device.liveTextures(), 0u);
}

TEST_F(TextureFixture, RebuildingFromMemoryIsNotImplemented) {
    cTextureCreator creator(&m_device, false);
    scriptImage(4, 4, pattern(4, 4, 4));
    cTextureData data(LMH::String("a"));
    ASSERT_NE(data.getDeviceTexture(), nullptr);
    // Four zero bytes, passed both to rebuild and to the memory constructor.
    const u8 image[4] = {};
    EXPECT_EQ(messageOf([&] { data.rebuild(image); }), "Not implemented");
    // A failed rebuild leaves the data without a device texture, and the old one is released.
    EXPECT_EQ(data.getDeviceTexture(), nullptr);
    EXPECT_EQ(m_device.liveTextures(), 0u);
    EXPECT_EQ(messageOf([&] { cTextureData other(LMH::String("b"), image); }), "Not implemented");
}

// ---- cursors ----

TEST_F(TextureFixture, CursorImageMustBe32x32Bgra) {
    cTextureCreator creator(&m_device, false);
    struct Case {
        u32 width, height;
        eTextureFormat format;
    };
    // Each one breaks either the 32 x 32 size or the BGRA_8 format.
    const Case rejected[] = {{16, 16, TF_BGRA_8}, {32, 32, TF_RGBA_8}, {32, 16, TF_BGRA_8},
                             {64, 64, TF_BGRA_8}, {32, 32, TF_BGRA_4}};
    for (const Case& c : rejected)
        EXPECT_EQ(messageOf([&] { creator.beginCursor(nullptr, c.width, c.height, c.format); }),
                  "The cursor texture must be in TF_BGRA_8 format and 32x32 pixels in size.")
            << c.width << "x" << c.height << " format " << c.format;
    // The rejected begins collect no image.
    EXPECT_TRUE(creator.getCursorImage().empty());

    creator.beginCursor(nullptr, 32, 32, TF_BGRA_8);
    // An accepted begin gives 32*32*4 = 4096 zero bytes.
    ASSERT_EQ(creator.getCursorImage(), std::vector<u8>(4096, 0));
    // Two rows of three pixels at (30, 31): the first row's last pixel and the second row fall outside.
    const std::vector<u8> rows = pattern(3, 2, 4);
    // Of the block at (30, 31), only columns 30 and 31 of row 31 fit: the first 8 bytes of rows.
    creator.writeCursorRows(nullptr, 30, 31, 3, 2, rows.data());
    creator.writeCursorRows(nullptr, 0, 0, 1, 1, rows.data() + 4);
    std::vector<u8> expected(4096, 0);
    // Pixel (30, 31) starts at byte (31*32 + 30)*4 = 4088, so those 8 bytes are the last of the
    // image.
    std::copy(rows.begin(), rows.begin() + 8, expected.begin() + (31 * 32 + 30) * 4);
    std::copy(rows.begin() + 4, rows.begin() + 8, expected.begin());
    EXPECT_EQ(creator.getCursorImage(), expected);
}

TEST_F(TextureFixture, OneBitCursorKeepsOnlyOpaquePixels) {
    // Only alpha 255 survives as one-bit alpha; every other pixel becomes four zero bytes,
    // whatever its colour.
    const std::vector<u8> pixels = {10, 20, 30, 255,  // opaque: kept
                                    11, 21, 31, 254,  // nearly opaque: see-through
                                    12, 22, 32, 0,    12, 22, 32, 1, 0, 0, 0, 255};
    const std::vector<u8> expected = {10, 20, 30, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255};
    EXPECT_EQ(cTextureCreator::cursorPixelsWithOneBitAlpha(pixels), expected);

    // Without a collected image there is nothing to make; without video there is no cursor.
    cTextureCreator creator(&m_device, false);
    // Before any beginCursor, there is no image, so both kinds of cursor come back null.
    EXPECT_EQ(creator.makeCursorFromBitmaps(sPoint(1, 1)), nullptr);
    EXPECT_EQ(creator.makeCursor(sPoint(1, 1)), nullptr);
    creator.beginCursor(nullptr, 32, 32, TF_BGRA_8);
    // Only when SDL video is not running is a null cursor required; with video up, the result is
    // not checked.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        EXPECT_EQ(creator.makeCursor(sPoint(1, 1)), nullptr);
    }
}

TEST_F(TextureFixture, CursorsAreMadeWithADisplay) {
    // The test needs an X display; it forces SDL's x11 driver and skips if video cannot start.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    if (!startTestVideo(error)) {
        unsetenv("SDL_VIDEODRIVER");
        GTEST_SKIP() << "no video: " << error;
    }
    {
        cTextureCreator creator(&m_device, false);
        creator.beginCursor(nullptr, 32, 32, TF_BGRA_8);
        const std::vector<u8> image = pattern(32, 32, 4);
        creator.writeCursorRows(nullptr, 0, 0, 32, 32, image.data());
        // Hotspot (3, 4) for the cursor with full alpha; the one-bit cursor uses (0, 0).
        Host::Cursor* withAlpha = creator.makeCursor(sPoint(3, 4));
        Host::Cursor* oneBit = creator.makeCursorFromBitmaps(sPoint(0, 0));
        EXPECT_NE(withAlpha, nullptr) << SDL_GetError();
        EXPECT_NE(oneBit, nullptr) << SDL_GetError();
        Host::destroyCursor(withAlpha);
        Host::destroyCursor(oneBit);
    }
    Host::quitSdl();
    unsetenv("SDL_VIDEODRIVER");
}
