/*
 * Tests for the image readers and writers, run against files set up by the ImageFilesTest fixture.
 * Each test writes its assets or packs first and then calls start(). It then checks several
 * things: which reader or writer class a name selects, the 8192-per-side size limit, how each PNG
 * and JPEG kind is delivered row by row, and the exact messages thrown and logged on failure. The
 * writer tests check that rows go to a ".tmp" sibling, which is moved over the target and indexed
 * once the last row arrives, and is removed if the writer is dropped early or the library fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "TestSupport.h"
#include "platform/ImageReader.h"

using imagefiles::ImageFilesTest;
using imagefiles::PngLayout;
using imagefiles::near;
using testsupport::messageOf;

namespace {

// Every row of a reader, in order, checking the indices it returns.
std::vector<u8> readAllRows(iImageReader& reader) {
    // The buffer holds rowBytes * height bytes, and row y lands at offset y * rowBytes. The size_t
    // casts keep that product out of u32 arithmetic. readRow must return the index of the row it
    // just filled, so a reader that skips or repeats a row fails here.
    const u32 rowBytes = reader.getRowBytes();
    const u32 height = u32(reader.getSize().y);
    std::vector<u8> pixels(std::size_t(rowBytes) * height);
    for (u32 y = 0; y < height; ++y) EXPECT_EQ(reader.readRow(pixels.data() + std::size_t(y) * rowBytes), y);
    return pixels;
}

// Concatenates one pixel count times, so repeat({1, 2, 3}, 2) gives {1, 2, 3, 1, 2, 3}. It builds
// the expected buffers for flat images.
std::vector<u8> repeat(const std::vector<u8>& pixel, u32 count) {
    std::vector<u8> out;
    for (u32 i = 0; i < count; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// Adds nothing to ImageFilesTest; it only gives the reader tests their own suite name.
class ImageReaderTest : public ImageFilesTest {};

}  // namespace

// ---- claimed sizes ----

TEST_F(ImageReaderTest, AHugeClaimedSizeIsRefusedByTheHeaderWithTheFileNamed) {
    struct Case {
        const char* name;
        std::string bytes;
        sPoint size;  // (0, 0): refused
    };
    // Each side is limited separately: 8193 on either axis is refused while 8192 x 8192 passes.
    // The huge JPEG shows the limit applies below that format's own 16-bit bound.
    const Case cases[] = {
        {"huge.png", imagefiles::pngClaiming(100000, 100000), {0, 0}},
        {"wide.png", imagefiles::pngClaiming(8193, 1), {0, 0}},
        {"tall.png", imagefiles::pngClaiming(1, 8193), {0, 0}},
        {"huge.jpg", imagefiles::jpegClaiming(65500, 65500), {0, 0}},
        {"wide.jpg", imagefiles::jpegClaiming(8193, 8), {0, 0}},
        // At the limit the header is taken; the rows are never asked for here.
        {"edge.png", imagefiles::pngClaiming(8192, 8192), {8192, 8192}},
        {"edge.jpg", imagefiles::jpegClaiming(8192, 16), {8192, 16}},
    };
    for (const Case& c : cases) writeAsset(c.name, c.bytes);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening does not throw for an oversized header; the refusal only surfaces on the first
        // call that needs the header.
        std::unique_ptr<iImageReader> reader = openImageReader(LMH::String(c.name));
        if (c.size != sPoint(0, 0)) {
            EXPECT_EQ(reader->getSize(), c.size);
            continue;
        }
        // messageOf returns the text of whatever the call threw, or "(nothing thrown)" if it
        // returned normally.
        const std::string message = messageOf([&] { reader->getSize(); });
        // rfind(prefix, 0) == 0 is a starts-with test, so the name and "too large" must open the
        // message.
        EXPECT_EQ(message.rfind(std::string("Image '") + c.name + "' is too large: ", 0), 0u) << message;
        EXPECT_NE(message.find("at most 8192 x 8192"), std::string::npos) << message;
        // A refused reader stays refused.
        EXPECT_NE(messageOf([&] { reader->getRowBytes(); }), "(nothing thrown)");
    }
}

// ---- choosing by extension ----

TEST_F(ImageReaderTest, ReadersAndWritersAreChosenByTheExactExtension) {
    // No assets exist here, so every reader that gets made points at a missing file.
    start();
    struct Case {
        const char* name;
        const char* kind;  // "png", "jpg" or "" (none)
    };
    // Matching is exact and case-sensitive: ".jpg" and ".jpeg" both select JPEG, while ".JPG" and
    // ".Png" select nothing. "ui.png/a" shows that a dot in a folder name is not an extension.
    const Case cases[] = {{"ui/a.png", "png"},  {"ui/a.jpg", "jpg"},  {"ui/a.jpeg", "jpg"}, {"ui/a.JPG", ""},
                          {"ui/a.Png", ""},     {"ui/a.gif", ""},     {"ui/a", ""},         {"ui.png/a", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LMH::String name(c.name);
        std::unique_ptr<iImageReader> reader = openImageReader(name);
        std::unique_ptr<iImageWriter> writer = createImageWriter(name, TF_RGBA_8, sPoint(1, 1));
        const std::string kind = c.kind;
        EXPECT_EQ(dynamic_cast<PngReader*>(reader.get()) != nullptr, kind == "png");
        EXPECT_EQ(dynamic_cast<JpgReader*>(reader.get()) != nullptr, kind == "jpg");
        // A null pointer is the only result for an unknown extension; no reader or writer is
        // returned for it.
        EXPECT_EQ(reader == nullptr, kind.empty());
        EXPECT_EQ(dynamic_cast<PngWriter*>(writer.get()) != nullptr, kind == "png");
        EXPECT_EQ(dynamic_cast<JpgWriter*>(writer.get()) != nullptr, kind == "jpg");
        EXPECT_EQ(writer == nullptr, kind.empty());
        if (reader) {
            // A reader of a missing file is made all the same and reports it when asked.
            EXPECT_EQ(messageOf([&] { reader->getSize(); }), std::string("Can't open file: ") + c.name);
            // createWriter follows the reader's own kind, not the target's ".bin" extension.
            std::unique_ptr<iImageWriter> own = reader->createWriter(LMH::String("user:x.bin"), TF_RGB_8, sPoint(1, 1));
            EXPECT_EQ(dynamic_cast<PngWriter*>(own.get()) != nullptr, kind == "png");
            EXPECT_EQ(dynamic_cast<JpgWriter*>(own.get()) != nullptr, kind == "jpg");
        }
    }
}

// ---- faults name their file ----

TEST_F(ImageReaderTest, FaultsAreLoggedWithTheFileTheyCameFrom) {
    // A full 32x32 RGBA image, halved at the byte level so the decoder runs out of data partway
    // through.
    const std::string whole = imagefiles::makeRgbaPng(32, 32, std::vector<u8>(32 * 32 * 4, 0x77));
    const std::string jpeg = imagefiles::makeFlatJpeg(16, 16, 1, 2, 3);
    writeAsset("ui/cut.png", whole.substr(0, whole.size() / 2));
    writeAsset("ui/text.jpg", "GIF89a, not a JPEG");
    writeAsset("ui/cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    start();
    struct Case {
        const char* name;
        std::function<void()> action;
        const char* line;  // "": the message names the file itself
    };
    // Returns a closure rather than running it, so the open and the failing reads both happen
    // inside messageOf.
    const auto readAll = [](const char* name) {
        return [name] {
            std::unique_ptr<iImageReader> reader = openImageReader(LMH::String(name));
            readAllRows(*reader);
        };
    };
    const Case cases[] = {
        {"ui/cut.png", readAll("ui/cut.png"), "Can't load 'ui/cut.png': PNG exception (longjmp) with error code: 1"},
        {"ui/text.jpg", readAll("ui/text.jpg"),
         "Can't load 'ui/text.jpg': JPEG Internal Error or data corruption: Not a JPEG file: starts with 0x47 0x49"},
        {"ui/cut.jpg", readAll("ui/cut.jpg"), "Can't load 'ui/cut.jpg': JPEG: unexpected end of data"},
        {"user:zero.png",
         [] {
             PngWriter writer(LMH::String("user:zero.png"), TF_RGBA_8, sPoint(0, 4));
             const u8 row[4] = {};
             writer.writeRow(row);
         },
         "Can't write 'user:zero.png': PNG exception (longjmp) with error code: 1"},
        {"ui/none.png", readAll("ui/none.png"), ""},
    };
    // For each case the log is cleared, and only the "game" error lines that contain the file name
    // are kept. Exactly one such line must appear, so the same fault logged twice would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::loggedLines().clear();
        const std::string message = messageOf(c.action);
        ASSERT_NE(message, "(nothing thrown)");
        std::vector<std::string> named;
        for (const std::string& text : testsupport::textsOf("game", LEVEL_ERROR))
            if (text.find(c.name) != std::string::npos) named.push_back(text);
        // An empty expected line means the thrown message already names the file and must be the
        // logged line itself, as for the missing-file case.
        if (*c.line)
            EXPECT_EQ(named, std::vector<std::string>{c.line});
        else
            EXPECT_EQ(named, std::vector<std::string>{message});
    }
}

// ---- PNG ----

TEST_F(ImageReaderTest, EveryKindOfPngIsDeliveredAsGreyOrRgba) {
    struct Case {
        const char* name;
        PngLayout layout;
        eTextureFormat format;
        std::vector<u8> pixels;  // all rows as delivered
    };
    // Builds a one-row PngLayout; cases needing more rows or a palette adjust the result
    // afterwards.
    auto layout = [](u32 width, int colorType, int depth, std::vector<u8> rows) {
        PngLayout s;
        s.width = width;
        s.height = 1;
        s.colorType = colorType;
        s.depth = depth;
        s.rows = std::move(rows);
        return s;
    };
    PngLayout palette = layout(3, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2});
    palette.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    PngLayout paletteAlpha = palette;
    paletteAlpha.transparency = {0, 128};  // the third entry stays opaque
    // Only the grey value 9 is transparent, so 5 and 200 get alpha 255 and 9 gets alpha 0.
    PngLayout greyKey = layout(3, PNG_COLOR_TYPE_GRAY, 8, {5, 9, 200});
    greyKey.transparency = {9};
    PngLayout rgbKey = layout(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
    rgbKey.transparency = {4, 5, 6};
    PngLayout greyTwoRows = layout(2, PNG_COLOR_TYPE_GRAY, 8, {1, 2, 3, 4});
    greyTwoRows.height = 2;

    // Low bit depths are scaled to fill 0..255. Each 2-bit sample is multiplied by 85, giving 0,
    // 85, 170, 255. Each 4-bit nibble is multiplied by 17, so 0x0F 0x80 yields nibbles 0, 15, 8,
    // which become 0, 255, 136.
    const std::vector<Case> cases = {
        {"grey.png", layout(3, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255}), TF_SINGLE_8, {0, 128, 255}},
        {"grey2.png", greyTwoRows, TF_SINGLE_8, {1, 2, 3, 4}},
        // Below 8 bits grey is expanded: 1 bit 1010 0000, 2 bits 00 01 10 11, 4 bits 0x0F 0x80.
        {"grey1.png", layout(3, PNG_COLOR_TYPE_GRAY, 1, {0xA0}), TF_SINGLE_8, {255, 0, 255}},
        {"grey2bit.png", layout(4, PNG_COLOR_TYPE_GRAY, 2, {0x1B}), TF_SINGLE_8, {0, 85, 170, 255}},
        {"grey4.png", layout(3, PNG_COLOR_TYPE_GRAY, 4, {0x0F, 0x80}), TF_SINGLE_8, {0, 255, 136}},
        // 16-bit samples are scaled, not truncated: 0x00FF becomes 1, not 0.
        {"grey16.png", layout(2, PNG_COLOR_TYPE_GRAY, 16, {0x00, 0xFF, 0xFF, 0xFF}), TF_SINGLE_8, {1, 255}},
        {"greyalpha.png", layout(2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 200, 9, 0}), TF_RGBA_8,
         {7, 7, 7, 200, 9, 9, 9, 0}},
        // A grey image with a transparent value is delivered like grey with alpha.
        {"greykey.png", greyKey, TF_RGBA_8, {5, 5, 5, 255, 9, 9, 9, 0, 200, 200, 200, 255}},
        {"rgb.png", layout(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), TF_RGBA_8, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgbkey.png", rgbKey, TF_RGBA_8, {1, 2, 3, 255, 4, 5, 6, 0}},
        {"rgba.png", layout(1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {9, 8, 7, 6}), TF_RGBA_8, {9, 8, 7, 6}},
        {"palette.png", palette, TF_RGBA_8, {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255}},
        {"palettealpha.png", paletteAlpha, TF_RGBA_8, {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255}},
        {"rgba16.png",
         layout(1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0x00, 0xFF, 0x80, 0x80, 0xFF, 0xFF, 0x12, 0x34}),
         TF_RGBA_8,
         {1, 128, 255, 0x12}},
    };
    // Every case is written under img/ before start(), so the reader finds them all at once.
    for (const Case& c : cases) writeAsset(std::string("img/") + c.name, imagefiles::makePng(c.layout));
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In rgba16 each 16-bit sample is divided by 257 and rounded. 0x00FF gives 1, 0x8080 gives
        // 128, 0xFFFF gives 255, and 0x1234 (4660) gives 18, which is 0x12.
        PngReader reader(LMH::String((std::string("img/") + c.name).c_str()));
        EXPECT_EQ(reader.getFormat(), c.format);
        EXPECT_EQ(reader.getSize(), sPoint(i32(c.layout.width), i32(c.layout.height)));
        // The row size follows the delivered format, not the stored one. rgb.png, for example, is
        // 2 pixels x 4 bytes = 8, because RGB is widened to RGBA.
        EXPECT_EQ(reader.getRowBytes(), c.layout.width * getBytesPerPixel(c.format));
        EXPECT_EQ(readAllRows(reader), c.pixels);
        // Past the last row nothing is copied.
        u8 untouched = 0x5A;
        // Once every row is read, readRow returns the height and leaves the destination alone.
        EXPECT_EQ(reader.readRow(&untouched), c.layout.height);
        EXPECT_EQ(untouched, 0x5A);
    }
}

TEST_F(ImageReaderTest, BrokenPngsThrowAndLogTheLibrarysMessage) {
    PngLayout interlaced;
    interlaced.width = 4;
    interlaced.height = 4;
    interlaced.interlaced = true;
    interlaced.rows.assign(64, 0x33);
    writeAsset("interlaced.png", imagefiles::makePng(interlaced));
    const std::string whole = imagefiles::makeRgbaPng(32, 32, std::vector<u8>(32 * 32 * 4, 0x77));
    writeAsset("cut.png", whole.substr(0, whole.size() / 2));
    writeAsset("text.png", "this is no image at all");
    writeAsset("empty.png", "");
    start();

    // Interlacing is refused while the header is read, with a message of its own rather than the
    // generic longjmp one.
    EXPECT_EQ(messageOf([&] { PngReader(LMH::String("interlaced.png")).getSize(); }),
              "PNG Error: interlaced png is not supported");

    const char* broken[] = {"cut.png", "text.png", "empty.png"};
    for (const char* name : broken) {
        SCOPED_TRACE(name);
        testsupport::loggedLines().clear();
        // Cut, non-PNG and empty files all surface the same generic thrown text. The library's own
        // description only reaches the log, which must begin with "PNG Error: ".
        EXPECT_EQ(messageOf([&] {
                      PngReader reader{LMH::String(name)};
                      readAllRows(reader);
                  }),
                  "PNG exception (longjmp) with error code: 1");
        const std::vector<std::string> errors = testsupport::textsOf("game", LEVEL_ERROR);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().rfind("PNG Error: ", 0), 0u) << errors.front();
    }
}

TEST_F(ImageReaderTest, PngsAreReadFromPacksToo) {
    const std::vector<u8> pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    // The pack entry is stored with a backslash and mixed case, yet "data/ui/packed.png" finds it.
    // Lookup in packs therefore ignores both differences.
    writePack("assets/data/images.fqk", {{"UI\\Packed.png", imagefiles::makeRgbaPng(2, 1, pixels)}});
    start();
    PngReader reader(LMH::String("data/ui/packed.png"));
    EXPECT_EQ(readAllRows(reader), pixels);
}

// Reads 5 of 16 rows and then destroys each reader, so destruction must free the decoder state
// partway through a read.
TEST_F(ImageReaderTest, AReaderDroppedHalfWayReleasesEverything) {
    writeAsset("big.png", imagefiles::makeRgbaPng(16, 16, std::vector<u8>(16 * 16 * 4, 9)));
    writeAsset("big.jpg", imagefiles::makeFlatJpeg(16, 16, 9, 9, 9));
    start();
    for (const char* name : {"big.png", "big.jpg"}) {
        std::unique_ptr<iImageReader> reader = openImageReader(LMH::String(name));
        std::vector<u8> row(reader->getRowBytes());
        for (int y = 0; y < 5; ++y) reader->readRow(row.data());
        // The sanitizer's leak check sees anything left behind.
    }
}

// ---- JPEG ----

TEST_F(ImageReaderTest, RgbJpegsAreDeliveredAsThreeBytesPerPixel) {
    writeAsset("flat.jpeg", imagefiles::makeFlatJpeg(20, 3, 200, 100, 50));
    start();
    // A 20x3 RGB JPEG gives 20 * 3 = 60 row bytes. The tolerance of 2 allows for lossy compression
    // of a flat colour.
    JpgReader reader(LMH::String("flat.jpeg"));
    EXPECT_EQ(reader.getFormat(), TF_RGB_8);
    EXPECT_EQ(reader.getSize(), sPoint(20, 3));
    EXPECT_EQ(reader.getRowBytes(), 60u);
    EXPECT_TRUE(near(readAllRows(reader), repeat({200, 100, 50}, 60), 2));
}

TEST_F(ImageReaderTest, AJpegCanBeDeliveredAsBgraBeforeItsFirstRow) {
    std::vector<u8> rgb;
    // Every channel changes per pixel at a different rate, so any swap of channel order shows up
    // in the comparison.
    for (u32 i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {u8(i * 2), u8(255 - i), u8(i * 5)});
    writeAsset("pic.jpg", imagefiles::makeJpeg(16, 8, 3, rgb));
    writeAsset("pic.png", imagefiles::makeRgbaPng(1, 1, {1, 2, 3, 4}));
    start();
    JpgReader plain(LMH::String("pic.jpg"));
    const std::vector<u8> rows = readAllRows(plain);
    std::vector<u8> expected;
    // The expected BGRA comes from the plain RGB decode: bytes 0 and 2 are swapped and alpha is
    // set to 255.
    for (std::size_t i = 0; i < rows.size(); i += 3) expected.insert(expected.end(), {rows[i + 2], rows[i + 1], rows[i], 255});

    JpgReader bgra(LMH::String("pic.jpg"));
    // Switching before any row is read succeeds, and the row size grows to 16 * 4 = 64.
    EXPECT_TRUE(bgra.setOutputFormat(TF_BGRA_8));
    EXPECT_EQ(bgra.getFormat(), TF_BGRA_8);
    EXPECT_EQ(bgra.getRowBytes(), 64u);
    EXPECT_EQ(readAllRows(bgra), expected);

    // After the first row, only the format already in use is accepted; BGRA is refused and RGB 565
    // is never offered.
    JpgReader late(LMH::String("pic.jpg"));
    std::vector<u8> row(late.getRowBytes());
    late.readRow(row.data());
    EXPECT_FALSE(late.setOutputFormat(TF_BGRA_8));
    EXPECT_TRUE(late.setOutputFormat(TF_RGB_8));
    EXPECT_FALSE(late.setOutputFormat(TF_RGB_565));

    // The PNG reader accepts only the format it already delivers.
    PngReader png(LMH::String("pic.png"));
    EXPECT_FALSE(png.setOutputFormat(TF_BGRA_8));
    EXPECT_TRUE(png.setOutputFormat(TF_RGBA_8));
}

TEST_F(ImageReaderTest, JpegFailuresHaveTheirOwnMessages) {
    const std::string whole = imagefiles::makeJpeg(64, 64, 3, std::vector<u8>(64 * 64 * 3, 0x60));
    // Grey (1 component) and CMYK (4 components) JPEGs share one refusal message.
    writeAsset("grey.jpg", imagefiles::makeJpeg(8, 8, 1, std::vector<u8>(64, 100)));
    writeAsset("cmyk.jpg", imagefiles::makeJpeg(8, 8, 4, std::vector<u8>(256, 100)));
    writeAsset("empty.jpg", "");
    writeAsset("cut.jpg", whole.substr(0, whole.size() / 2));
    writeAsset("text.jpg", "GIF89a, not a JPEG");
    start();
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"grey.jpg", "JPEG: supports only 24-bits RGB"},
        {"cmyk.jpg", "JPEG: supports only 24-bits RGB"},
        {"empty.jpg", "JPEG: empty input file"},
        {"cut.jpg", "JPEG: unexpected end of data"},
        {"text.jpg", "JPEG Internal Error or data corruption: Not a JPEG file: starts with 0x47 0x49"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageOf([&] {
                      JpgReader reader{LMH::String(c.name)};
                      readAllRows(reader);
                  }),
                  c.message);
    }
}

// ---- writers ----

class ImageWriterTest : public ImageFilesTest {};

TEST_F(ImageWriterTest, PngRowsOfOtherFormatsAreConvertedToRgba) {
    start();
    struct Case {
        eTextureFormat format;
        std::vector<u8> row;
        std::vector<u8> rgba;
    };
    const Case cases[] = {
        {TF_RGB_8, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {TF_SINGLE_8, {7, 250}, {7, 7, 7, 255, 250, 250, 250, 255}},
        {TF_BGRA_8, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
        {TF_RGBA_8, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // The writer lives in its own scope, so the file is complete before it is read back from
        // disk.
        SCOPED_TRACE(c.format);
        {
            PngWriter writer(LMH::String("user:out.png"), c.format, sPoint(2, 3));
            // Three identical rows of two pixels; the decoded image must be the converted row
            // three times.
            for (int y = 0; y < 3; ++y) writer.writeRow(c.row.data());
        }
        const imagefiles::Decoded decoded = imagefiles::readPngAsRgba(readDisk(userPath("out.png")));
        ASSERT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.width, 2u);
        EXPECT_EQ(decoded.height, 3u);
        EXPECT_EQ(decoded.pixels, repeat(c.rgba, 3));
    }
}

TEST_F(ImageWriterTest, JpegRowsAreWrittenAsRgbAndReadBack) {
    start();
    // The alpha of 77 has no place in a JPEG, so only the RGB part is expected back, within 3 per
    // channel.
    const std::vector<u8> rgba = repeat({40, 120, 220, 77}, 16);
    {
        JpgWriter writer(LMH::String("user:out.jpg"), TF_RGBA_8, sPoint(16, 16));
        for (int y = 0; y < 16; ++y) writer.writeRow(rgba.data());
    }
    const imagefiles::Decoded decoded = imagefiles::readJpegAsRgb(readDisk(userPath("out.jpg")));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 16u);
    EXPECT_EQ(decoded.height, 16u);
    EXPECT_TRUE(near(decoded.pixels, repeat({40, 120, 220}, 256), 3));
    // And our own reader agrees.
    JpgReader reader(LMH::String("user:out.jpg"));
    // A tolerance of 0 demands that this reader decode exactly as the reference decoder does.
    EXPECT_TRUE(near(readAllRows(reader), decoded.pixels, 0));
}

TEST_F(ImageWriterTest, AnInterruptedWriterLeavesTheTargetAlone) {
    // Existing targets are written before start(), so the file index knows them.
    writeFile("data/Plattervale/cache/old.png", "old png");
    writeFile("data/Plattervale/cache/old.jpg", "old jpg");
    start();
    for (const char* name : {"user:cache/old.png", "user:cache/old.jpg", "user:cache/new.png"}) {
        SCOPED_TRACE(name);
        // Drops the five-character "user:" prefix to get the path under the user folder.
        const std::string relative = std::string(name).substr(5);
        const bool existed = onDisk(userPath(relative));
        const std::string before = existed ? readDisk(userPath(relative)) : std::string();
        {
            std::unique_ptr<iImageWriter> writer =
                createImageWriter(LMH::String(name), TF_RGB_8, sPoint(8, 20));
            const std::vector<u8> row(8 * 3, 0x42);
            // Only 10 of the 20 declared rows are written before the writer is destroyed.
            for (int y = 0; y < 10; ++y) writer->writeRow(row.data());
            // While rows are still missing, the output exists only as the ".tmp" sibling on disk.
            EXPECT_TRUE(onDisk(userPath(relative + ".tmp")));
        }
        EXPECT_FALSE(onDisk(userPath(relative + ".tmp")));
        EXPECT_FALSE(files().exists(LMH::String(name) + ".tmp"));
        // An existing target keeps its old bytes, and a new one is never created.
        EXPECT_EQ(onDisk(userPath(relative)), existed);
        if (existed) {
            EXPECT_EQ(readDisk(userPath(relative)), before);
        }
    }
    // A writer that never got a row touches nothing.
    { PngWriter fresh(LMH::String("user:cache/fresh.png"), TF_RGBA_8, sPoint(1, 1)); }
    EXPECT_FALSE(onDisk(userPath("cache/fresh.png.tmp")));
    EXPECT_FALSE(onDisk(userPath("cache/fresh.png")));
}

TEST_F(ImageWriterTest, AFinishedFileReplacesTheTargetAndIsIndexedAtOnce) {
    writeFile("data/Plattervale/texcache/ui/back.png", "an older copy");
    start();
    for (const char* name : {"user:texcache/ui/back.png", "user:texcache/ui/front.jpg"}) {
        SCOPED_TRACE(name);
        {
            std::unique_ptr<iImageWriter> writer = createImageWriter(LMH::String(name), TF_RGB_8, sPoint(4, 2));
            const std::vector<u8> row(4 * 3, 0x99);
            // The second row completes the 4x2 image, and that is when the file is moved into
            // place.
            writer->writeRow(row.data());
            writer->writeRow(row.data());
            // Rows past the last are ignored.
            writer->writeRow(row.data());
        }
        const std::string relative = std::string(name).substr(5);
        EXPECT_FALSE(onDisk(userPath(relative + ".tmp")));
        EXPECT_FALSE(files().exists(LMH::String(name) + ".tmp"));
        ASSERT_TRUE(files().exists(LMH::String(name)));
        // Opened through the index (mode 0) without a rescan, with what is on disk.
        EXPECT_EQ(readThroughIndex(name), readDisk(userPath(relative)));
        std::unique_ptr<iImageReader> reader = openImageReader(LMH::String(name));
        EXPECT_EQ(reader->getSize(), sPoint(4, 2));
    }
}

TEST_F(ImageWriterTest, AFinishedFileThatCantBeMovedInPlaceIsLoggedAndDropped) {
    // A folder holds the target's name: neither a rename nor a copy can replace it.
    writeFile("data/Plattervale/texcache/ui/blocked.png/keep", "kept");
    writeFile("data/Plattervale/texcache/ui/blocked.jpg/keep", "kept");
    start();
    for (const char* name : {"user:texcache/ui/blocked.png", "user:texcache/ui/blocked.jpg"}) {
        SCOPED_TRACE(name);
        testsupport::loggedLines().clear();
        {
            std::unique_ptr<iImageWriter> writer = createImageWriter(LMH::String(name), TF_RGB_8, sPoint(4, 2));
            const std::vector<u8> row(4 * 3, 0x99);
            writer->writeRow(row.data());
            writer->writeRow(row.data());
        }
        const std::string relative = std::string(name).substr(5);
        EXPECT_FALSE(onDisk(userPath(relative + ".tmp")));
        EXPECT_EQ(readDisk(userPath(relative + "/keep")), "kept");
        // Exactly one warning is expected, naming both the temporary file and the target.
        EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING),
                  (std::vector<std::string>{std::string("Can't move '") + name + ".tmp' to '" + name +
                                            "', the image is dropped"}));
    }
}

TEST_F(ImageWriterTest, ALibraryErrorBecomesAnExceptionAndDropsTheTemporaryFile) {
    start();
    {
        // libpng refuses a zero-width image when the header is written.
        PngWriter writer(LMH::String("user:zero.png"), TF_RGBA_8, sPoint(0, 4));
        const u8 row[4] = {};
        EXPECT_EQ(messageOf([&] { writer.writeRow(row); }), "PNG exception (longjmp) with error code: 1");
        // The second row meets the same error and throws again; it does not succeed.
        EXPECT_EQ(messageOf([&] { writer.writeRow(row); }), "PNG exception (longjmp) with error code: 1");
    }
    {
        JpgWriter writer(LMH::String("user:zero.jpg"), TF_RGB_8, sPoint(0, 4));
        const u8 row[4] = {};
        // Only the prefix is checked, since the rest of the text comes from the JPEG library.
        EXPECT_EQ(messageOf([&] { writer.writeRow(row); }).rfind("JPEG Internal Error or data corruption: ", 0), 0u);
    }
    // After a library error, neither the temporary file nor the target remains.
    EXPECT_FALSE(onDisk(userPath("zero.png.tmp")));
    EXPECT_FALSE(onDisk(userPath("zero.png")));
    EXPECT_FALSE(onDisk(userPath("zero.jpg.tmp")));
    EXPECT_FALSE(onDisk(userPath("zero.jpg")));
}
