#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "TestSupport.h"
#include "packwriter/MemoryFile.h"
#include "platform/ImageHelpers.h"
#include "platform/Pvrtc.h"

using imagefiles::ImageFilesTest;
using imagefiles::Recorder;
using testsupport::messageOf;

namespace {

const u32 kTwoBits = 24;
const u32 kFourBits = 25;

// Colour A (the low half, with the mode bit) and colour B (the high half), opaque.
u32 opaqueA(u32 r5, u32 g5, u32 b4) { return 0x8000 | (r5 << 10) | (g5 << 5) | (b4 << 1); }
u32 opaqueB(u32 r5, u32 g5, u32 b5) { return (0x8000u | (r5 << 10) | (g5 << 5) | b5) << 16; }

void putLe32(std::vector<u8>& out, std::size_t at, u32 value) {
    for (int i = 0; i < 4; ++i) out[at + i] = u8(value >> (8 * i));
}

// count blocks, each with the same modulation and colour words.
std::vector<u8> sameBlocks(u32 count, u32 modulation, u32 colours) {
    std::vector<u8> data(count * 8);
    for (u32 i = 0; i < count; ++i) {
        putLe32(data, i * 8, modulation);
        putLe32(data, i * 8 + 4, colours);
    }
    return data;
}

// A PVR file: the 52-byte header (flags with bits above the pixel type set, which are ignored)
// and the data.
std::string pvrFile(u32 width, u32 height, u32 type, const std::vector<u8>& data, u32 dataSize) {
    std::vector<u8> header(52, 0);
    putLe32(header, 0, 52);
    putLe32(header, 4, height);
    putLe32(header, 8, width);
    putLe32(header, 16, 0x00018000 | type);
    putLe32(header, 20, dataSize);
    putLe32(header, 24, type == kTwoBits ? 2 : 4);
    putLe32(header, 44, 0x21525650);
    putLe32(header, 48, 1);
    std::string bytes(header.begin(), header.end());
    bytes.append(data.begin(), data.end());
    return bytes;
}
std::string pvrFile(u32 width, u32 height, u32 type, const std::vector<u8>& data) {
    return pvrFile(width, height, type, data, u32(data.size()));
}

std::vector<u8> decode(const std::vector<u8>& data, u32 width, u32 height, bool twoBits) {
    std::vector<u8> bgra(std::size_t(width) * height * 4, 0xEE);
    decompressPvrtc(data.data(), width, height, twoBits, bgra.data());
    return bgra;
}

std::vector<u8> pixelAt(const std::vector<u8>& bgra, u32 width, u32 x, u32 y) {
    const std::size_t at = (std::size_t(y) * width + x) * 4;
    return std::vector<u8>(bgra.begin() + at, bgra.begin() + at + 4);
}

bool everyPixelIs(const std::vector<u8>& bgra, const std::vector<u8>& pixel) {
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        if (std::vector<u8>(bgra.begin() + i, bgra.begin() + i + 4) != pixel) return false;
    return true;
}

}  // namespace

// ---- the decoder ----

TEST(PvrtcDecodeTest, LevelSizesCountTheBlocksTheSidesNeed) {
    EXPECT_EQ(getPvrtcLevelBytes(64, 64, false), 2048u);
    EXPECT_EQ(getPvrtcLevelBytes(64, 64, true), 1024u);
    EXPECT_EQ(getPvrtcLevelBytes(1, 1, false), 8u);
    EXPECT_EQ(getPvrtcLevelBytes(1, 1, true), 8u);
    EXPECT_EQ(getPvrtcLevelBytes(8, 8, true), 16u);
    EXPECT_EQ(getPvrtcLevelBytes(5, 5, false), 32u);
    EXPECT_EQ(getPvrtcLevelBytes(32, 4, true), 32u);
    EXPECT_EQ(getPvrtcLevelBytes(8192, 8192, false), 33554432u);
}

TEST(PvrtcDecodeTest, UniformBlocksBlendColourAIntoColourBByTheModulation) {
    // A opaque red, B opaque blue: a pixel's red falls and its blue rises with the weight.
    const u32 redBlue = opaqueB(0, 0, 31) | opaqueA(31, 0, 0);
    struct Case {
        const char* name;
        bool twoBits;
        u32 modulation, colours;
        std::vector<u8> bgra;
    };
    const Case cases[] = {
        {"4 bits, all 0: colour A", false, 0, redBlue, {0, 0, 255, 255}},
        {"4 bits, all 3: colour B", false, 0xFFFFFFFF, redBlue, {255, 0, 0, 255}},
        {"4 bits, all 1: 3/8", false, 0x55555555, redBlue, {95, 0, 159, 255}},
        {"4 bits, all 2: 5/8", false, 0xAAAAAAAA, redBlue, {159, 0, 95, 255}},
        {"4 bits mode 1, all 1: half", false, 0x55555555, redBlue | 1, {127, 0, 127, 255}},
        {"4 bits mode 1, all 2: half, see-through", false, 0xAAAAAAAA, redBlue | 1, {127, 0, 127, 0}},
        {"4 bits mode 1, all 3: colour B", false, 0xFFFFFFFF, redBlue | 1, {255, 0, 0, 255}},
        // Translucent A: alpha 7 of 3 bits (238), red 15 of 4 bits, blue 0.
        {"translucent A", false, 0, opaqueB(0, 0, 31) | 0x7F00, {0, 0, 255, 238}},
        // Translucent B: alpha 3 of 3 bits (102), blue 15 of 4 bits.
        {"translucent B", false, 0xFFFFFFFF, (0x300Fu << 16) | opaqueA(31, 0, 0), {255, 0, 0, 102}},
        {"2 bits, all 0: colour A", true, 0, redBlue, {0, 0, 255, 255}},
        {"2 bits, all 1: colour B", true, 0xFFFFFFFF, redBlue, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 width = c.twoBits ? 16 : 8;
        const std::vector<u8> data = sameBlocks(4, c.modulation, c.colours);
        EXPECT_TRUE(everyPixelIs(decode(data, width, 8, c.twoBits), c.bgra));
    }
}

TEST(PvrtcDecodeTest, TwoBitBlocksInMode1FillEveryOtherPixelFromItsNeighbours) {
    // A black, B white: every channel is 255 x weight / 8, so a pixel shows its weight.
    const u32 blackWhite = opaqueB(31, 31, 31) | opaqueA(0, 0, 0) | 1;
    const u8 w8 = 255, w7 = 223, w6 = 191, w5 = 159;
    struct Probe {
        u32 x, y;
        u8 value;
    };
    struct Case {
        const char* name;
        u32 modulation;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Stored values 2 (weight 5); the first one's low bit repeats its high bit, so it is 3.
        // (1, 0) averages (0, 0), (2, 0) and the pixels above and below, (1, 3) of the block
        // above and (1, 1): (8 + 5 + 5 + 5 + 2) / 4 = 6; (15, 0) takes (0, 0) across the edge.
        {"both axes", 0xAAAAAAAA, {{0, 0, w8}, {2, 0, w5}, {1, 0, w6}, {3, 0, w5}, {15, 0, w6}, {8, 4, w8}}},
        // The first value's low bit set: one axis; the centre value's (bit 20) clear:
        // horizontal, and the centre then repeats its high bit (bit 21), so it is 3.
        {"horizontal", 0xAAAAAAAB, {{0, 0, w8}, {4, 2, w8}, {1, 0, w7}, {3, 2, w7}, {5, 0, w5}}},
        // The centre value's low bit set: vertical.
        {"vertical", 0xAABAAAAB, {{4, 2, w8}, {1, 0, w5}, {4, 1, w7}, {4, 3, w7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> bgra = decode(sameBlocks(4, c.modulation, blackWhite), 16, 8, true);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
            EXPECT_EQ(pixelAt(bgra, 16, probe.x, probe.y), (std::vector<u8>{probe.value, probe.value, probe.value, 255}));
        }
    }
}

TEST(PvrtcDecodeTest, ColoursBlendBetweenBlockCentresAndAcrossTheEdges) {
    // 8 x 8 at 4 bits: 2 x 2 blocks, only block (0, 0) white; modulation 0 shows colour A alone.
    std::vector<u8> data = sameBlocks(4, 0, opaqueB(0, 0, 0) | opaqueA(0, 0, 0));
    putLe32(data, 4, opaqueB(0, 0, 0) | opaqueA(31, 31, 15));
    const std::vector<u8> bgra = decode(data, 8, 8, false);
    struct Probe {
        u32 x, y;
        u8 value;
    };
    const Probe probes[] = {
        {2, 2, 255},  // block (0, 0)'s centre
        {6, 6, 0},    // block (1, 1)'s centre
        {3, 2, 191},  // three quarters of the way
        {4, 2, 127},  // half way to block (1, 0)
        {0, 2, 127},  // half way to block (1, 0) across the left edge
        {0, 0, 63},   // a quarter: the four corners' blocks
        {2, 6, 0},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
        EXPECT_EQ(pixelAt(bgra, 8, probe.x, probe.y), (std::vector<u8>{probe.value, probe.value, probe.value, 255}));
    }
}

TEST(PvrtcDecodeTest, BlocksAreStoredInTwiddledOrder) {
    // 16 x 8 at 4 bits: 4 x 2 blocks. Block (x, y) is at y's bit 0, x's bit 0 above it, then the
    // rest of x: (1, 0) at 2, (0, 1) at 1, (2, 0) at 4, (3, 1) at 7.
    struct Case {
        u32 index, centreX, centreY;
    };
    const Case cases[] = {{0, 2, 2}, {2, 6, 2}, {1, 2, 6}, {4, 10, 2}, {7, 14, 6}, {6, 14, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::vector<u8> data = sameBlocks(8, 0, opaqueA(0, 0, 0));
        putLe32(data, c.index * 8 + 4, opaqueA(31, 31, 15));
        const std::vector<u8> bgra = decode(data, 16, 8, false);
        EXPECT_EQ(pixelAt(bgra, 16, c.centreX, c.centreY), (std::vector<u8>{255, 255, 255, 255}));
        u32 white = 0;
        for (std::size_t i = 0; i < bgra.size(); i += 4) white += bgra[i] == 255;
        EXPECT_EQ(white, 1u);
    }
}

TEST(PvrtcDecodeTest, SmallAndOddSizesStayInsideTheirData) {
    struct Case {
        u32 width, height;
        bool twoBits;
    };
    const Case cases[] = {{1, 1, false}, {1, 1, true}, {3, 5, true}, {7, 9, false}, {12, 12, false}, {24, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Exactly the level's bytes, so the sanitizer sees a read past them.
        const u64 bytes = getPvrtcLevelBytes(c.width, c.height, c.twoBits);
        const std::vector<u8> data = sameBlocks(u32(bytes / 8), 0, opaqueA(31, 0, 0));
        const std::vector<u8> bgra = decode(data, c.width, c.height, c.twoBits);
        // Block (0, 0)'s centre is its own colour. (Sides that are no power of two leave blocks
        // outside the twiddled data, which read as zero, so other pixels may blend with those.)
        EXPECT_EQ(pixelAt(bgra, c.width, std::min(2u, c.width - 1), std::min(2u, c.height - 1)),
                  (std::vector<u8>{0, 0, 255, 255}));
    }
    // A 1 x 1 image of uniform blocks is their colour A.
    EXPECT_EQ(decode(sameBlocks(4, 0, opaqueA(0, 31, 0)), 1, 1, false), (std::vector<u8>{0, 255, 0, 255}));
}

// ---- PVR files ----

TEST(PvrFileTest, TheFirstLevelIsDecodedToBgra) {
    const std::vector<u8> data = sameBlocks(256, 0, opaqueA(0, 31, 0));
    // The data size counts levels that are not there: only the first one is read.
    const std::string bytes = pvrFile(64, 64, kFourBits, data, u32(data.size()) + 680);
    cMemoryFile whole(std::vector<u8>(bytes.begin(), bytes.end()));
    sPvrImage image;
    readPvrImage(whole, LMH::String("tex/green.pvr"), image);
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 64u);
    EXPECT_EQ(image.pixels.size(), 16384u);
    EXPECT_TRUE(everyPixelIs(image.pixels, {0, 255, 0, 255}));
}

TEST(PvrFileTest, ImagesOfFewerThanTwoBlocksAcrossOrDownAreDecoded) {
    // The data holds exactly the blocks the sides need; a lone block's neighbours are itself.
    struct Case {
        u32 width, height, type, blocks;
    };
    const Case cases[] = {{4, 4, kFourBits, 1}, {8, 8, kFourBits, 4}, {8, 4, kFourBits, 2}, {4, 8, kFourBits, 2},
                          {8, 8, kTwoBits, 2},  {1, 1, kTwoBits, 1},  {16, 4, kTwoBits, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " type " + std::to_string(c.type));
        const std::string bytes = pvrFile(c.width, c.height, c.type, sameBlocks(c.blocks, 0, opaqueA(31, 31, 15)));
        cMemoryFile file(std::vector<u8>(bytes.begin(), bytes.end()));
        sPvrImage image;
        readPvrImage(file, LMH::String("tex/small.pvr"), image);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels.size(), std::size_t(c.width) * c.height * 4);
        EXPECT_TRUE(everyPixelIs(image.pixels, {255, 255, 255, 255}));
    }
}

TEST(PvrFileTest, MalformedFilesAreRefused) {
    const std::vector<u8> level = sameBlocks(128, 0, opaqueA(31, 0, 0));  // 64 x 32 at 4 bits
    const std::string good = pvrFile(64, 32, kFourBits, level);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"short header", good.substr(0, 51)},
        {"header only", good.substr(0, 52)},
        {"pixel type 23", pvrFile(64, 32, 23, level)},
        {"pixel type 26", pvrFile(64, 32, 26, level)},
        {"width 0", pvrFile(0, 32, kFourBits, level)},
        {"height 0", pvrFile(64, 0, kFourBits, level)},
        {"data size below the level", pvrFile(64, 32, kFourBits, level, u32(level.size()) - 1)},
        {"data cut short", good.substr(0, good.size() - 1)},
        {"huge with little data", pvrFile(8192, 8192, kTwoBits, level, 0xFFFFFFFF)},
    };
    const testsupport::ScopedLogHook quiet(&testsupport::dropLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMemoryFile file(std::vector<u8>(c.bytes.begin(), c.bytes.end()));
        sPvrImage image;
        EXPECT_EQ(messageOf([&] { readPvrImage(file, LMH::String("tex/bad.pvr"), image); }), "Incorrect PRVTC format.");
    }
    // Without a device no side may pass 8192; the message names the file.
    const Case huge[] = {{"8193 x 32", pvrFile(8193, 32, kFourBits, level, 0xFFFFFFFF)},
                         {"64 x 8193", pvrFile(64, 8193, kFourBits, level, 0xFFFFFFFF)}};
    for (const Case& c : huge) {
        cMemoryFile file(std::vector<u8>(c.bytes.begin(), c.bytes.end()));
        sPvrImage image;
        EXPECT_EQ(messageOf([&] { readPvrImage(file, LMH::String("tex/huge.pvr"), image); }),
                  std::string("Image 'tex/huge.pvr' is too large: ") + c.name + " pixels, at most 8192 x 8192");
    }
    cMemoryFile file(std::vector<u8>(good.begin(), good.end()));
    sPvrImage image;
    readPvrImage(file, LMH::String("tex/good.pvr"), image);
    EXPECT_EQ(image.pixels.size(), 64u * 32 * 4);
}

class PvrtcHelperTest : public ImageFilesTest {};

TEST_F(PvrtcHelperTest, TheWholeImageIsHandedOverAtOnceAsBgra) {
    writeAsset("tex/four.pvr", pvrFile(64, 64, kFourBits, sameBlocks(256, 0, opaqueA(31, 0, 0))));
    writeAsset("tex/two.pvr", pvrFile(64, 64, kTwoBits, sameBlocks(128, 0xFFFFFFFF, opaqueB(0, 0, 31))));
    start();
    struct Case {
        const char* name;
        std::vector<u8> pixel;
    };
    const Case cases[] = {{"tex/four.pvr", {0, 0, 255, 255}}, {"tex/two.pvr", {255, 0, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        // The description format does not change the output.
        PvrtcHelper helper(LMH::String(c.name), 4, recorder.sizeCallback(), recorder.pixelCallback());
        sPoint image, texture;
        helper.decode(image, texture);
        ASSERT_EQ(recorder.begins.size(), 1u);
        EXPECT_EQ(recorder.begins[0].width, 64u);
        EXPECT_EQ(recorder.begins[0].height, 64u);
        EXPECT_EQ(recorder.begins[0].format, TF_BGRA_8);
        ASSERT_EQ(recorder.rows.size(), 1u);
        EXPECT_EQ(recorder.rows[0].width, 64u);
        EXPECT_EQ(recorder.rows[0].height, 64u);
        EXPECT_EQ(recorder.rows[0].bytes.size(), 16384u);
        EXPECT_TRUE(everyPixelIs(recorder.rows[0].bytes, c.pixel));
        EXPECT_EQ(image, sPoint(64, 64));
        EXPECT_EQ(texture, sPoint(64, 64));
    }
}

TEST_F(PvrtcHelperTest, MissingAndMalformedFilesThrow) {
    writeAsset("tex/bad.pvr", pvrFile(64, 64, 12, sameBlocks(256, 0, 0)));
    start();
    Recorder recorder;
    sPoint image, texture;
    PvrtcHelper missing(LMH::String("tex/none.pvr"), 0, recorder.sizeCallback(), recorder.pixelCallback());
    EXPECT_EQ(messageOf([&] { missing.decode(image, texture); }), "Can't open file: tex/none.pvr");
    PvrtcHelper bad(LMH::String("tex/bad.pvr"), 0, recorder.sizeCallback(), recorder.pixelCallback());
    testsupport::loggedLines().clear();
    EXPECT_EQ(messageOf([&] { bad.decode(image, texture); }), "Incorrect PRVTC format.");
    // The message names no file; the log does.
    EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_ERROR, "Can't load 'tex/bad.pvr': Incorrect PRVTC format."));
    EXPECT_TRUE(recorder.begins.empty());
}
