// The shipped fonts: config/fonts.ini through the font manager, every ".lnf" under assets/fonts
// through the engine's reader, and the textures' PNG headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/FileSystemFixture.h"
#include "core/StartupConfig.h"
#include "media/FontManager.h"
#include "media/FontMetrics.h"

namespace {

// The tests read the fonts and textures straight from the source tree's assets folder, built from
// the PV_SOURCE_DIR macro; every path below hangs off it.
const std::string kAssets = std::string(PV_SOURCE_DIR) + "/assets";

// The codes every text font covers (DejaVu has them all).
std::vector<i32> coverage() {
    // Bounds are inclusive, and a pair with equal ends adds one code, so the list holds 95 + 224 +
    // 10 = 329 codes.
    const std::pair<i32, i32> ranges[] = {
        {0x20, 0x7e},     {0xa0, 0x17f},    {0x2013, 0x2014}, {0x2018, 0x2019}, {0x201c, 0x201d},
        {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20ac, 0x20ac}, {0x2122, 0x2122},
    };
    std::vector<i32> codes;
    for (const auto& range : ranges)
        for (i32 code = range.first; code <= range.second; ++code) codes.push_back(code);
    return codes;
}

// Reads the whole file as raw bytes. A missing file leaves the stream failed and yields an empty
// string, which the size assertion in the first test then catches.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes as a big-endian unsigned number, as PNG stores its sizes. The u8 casts stop
// bytes above 0x7f from sign-extending, so bytes 00 00 08 00 give 2048. The caller must keep at +
// 3 inside the string.
u32 bigEndian(const std::string& bytes, size_t at) {
    return (u32(u8(bytes[at])) << 24) | (u32(u8(bytes[at + 1])) << 16) | (u32(u8(bytes[at + 2])) << 8) |
           u32(u8(bytes[at + 3]));
}

// The engine's file manager over the shipped asset folder; the user folders stay temporary.
class FontShippedTest : public fsfixture::FileSystemTest {
protected:
    // The asset folder must be set in the startup config before makeManager runs, so the manager
    // searches the shipped assets. Engine log lines go to testsupport::dropLine.
    void SetUp() override {
        fsfixture::FileSystemTest::SetUp();
        Debug::setLogHook(&testsupport::dropLine);
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String(kAssets.c_str());
        fileManager = makeManager();
    }
    // The file manager is released before the base fixture tears down.
    void TearDown() override {
        fileManager.reset();
        fsfixture::FileSystemTest::TearDown();
    }

    std::unique_ptr<cFileManager> fileManager;
};

TEST_F(FontShippedTest, EveryMetricsFileReadsWithRectanglesInsideTheTexture) {
    std::vector<std::string> names;
    // Names are sorted so failures report in a stable order. The stem drops .lnf, and the same
    // stem names both the metrics file and its PNG texture.
    for (const auto& entry : std::filesystem::directory_iterator(kAssets + "/fonts"))
        if (entry.path().extension() == ".lnf") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The metrics path is relative to the asset folder set in SetUp.
        cFontMetrics font(LMH::String::fromUtf8("fonts/" + name + ".lnf"));
        ASSERT_TRUE(font.hasSymbol(' '));
        ASSERT_TRUE(font.hasSymbol('0'));
        for (const auto& entry : font.getSymbols()) {
            const sFontSymbol& s = entry.second;
            // (u0, v0, width, height) in texture-size units.
            EXPECT_GE(s.rect.left, 0.0f) << entry.first;
            EXPECT_GE(s.rect.top, 0.0f) << entry.first;
            EXPECT_GE(s.rect.right, 0.0f) << entry.first;
            EXPECT_GE(s.rect.bottom, 0.0f) << entry.first;
            // Right and bottom are width and height, so left + right is the glyph's far edge,
            // which must stay within the texture's unit span.
            EXPECT_LE(s.rect.left + s.rect.right, 1.0f) << entry.first;
            EXPECT_LE(s.rect.top + s.rect.bottom, 1.0f) << entry.first;
            // Advance is in the same texture-relative units, so it must be positive and under one.
            EXPECT_GT(s.advance, 0.0f) << entry.first;
            EXPECT_LT(s.advance, 1.0f) << entry.first;
        }
        for (const auto& entry : font.getKernings()) {
            // Each kerning entry is keyed by a pair of codes. Both codes must have glyphs, the
            // amount must be non-zero and the second value zero.
            EXPECT_TRUE(font.hasSymbol(entry.first.first) && font.hasSymbol(entry.first.second));
            EXPECT_NE(entry.second.kerning, 0.0f);
            EXPECT_EQ(entry.second.second, 0.0f);
        }

        // The texture beside it: 8-bit RGBA, not interlaced, at most 2048 a side.
        const std::string png = readFile(kAssets + "/fonts/" + name + ".png");
        // 33 bytes cover the 8-byte signature, the IHDR length and type (8 bytes), its 13 data
        // bytes and the 4-byte CRC, so every offset read below is in range.
        ASSERT_GE(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        // IHDR must be the first chunk: its type follows the signature and the 4-byte length at
        // offset 12, with width and height at 16 and 20.
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        EXPECT_LE(bigEndian(png, 16), 2048u);
        EXPECT_LE(bigEndian(png, 20), 2048u);
        EXPECT_EQ(png[24], 8);   // bit depth
        EXPECT_EQ(png[25], 6);   // RGBA
        EXPECT_EQ(png[28], 0);   // not interlaced
        EXPECT_EQ(png.find("tIME"), std::string::npos);
    }
}

TEST_F(FontShippedTest, TheFontsIniNamesEveryFontWithBothStylesAndTheMainFontsCoverTheTextCodes) {
    cFontManager manager;
    // Each of these five names must be in config/fonts.ini with a metrics file and a texture for
    // every style.
    for (const char* name : {"system", "main", "title", "numbers", "small"}) {
        SCOPED_TRACE(name);
        const sFontInfo& info = manager.getFont(LMH::String(name));
        for (u32 style = 0; style < FONT_STYLE_COUNT; ++style) {
            EXPECT_GT(info.heights[style], 0u);
            // ASSERT stops this font on a missing metrics file, since the metrics are read from
            // that path next.
            ASSERT_TRUE(fileManager->exists(info.metrics[style])) << info.metrics[style].toUtf8();
            EXPECT_TRUE(fileManager->exists(info.textures[style])) << info.textures[style].toUtf8();
            cFontMetrics font(info.metrics[style]);
            const std::vector<i32> codes = coverage();
            // Only the main font must cover the whole list; the others need just the codes below
            // 0x7f, which is the first range.
            const bool full = std::string(name) == "main";
            for (i32 code : codes) {
                if (full || code < 0x7f) {
                    EXPECT_TRUE(font.hasSymbol(code)) << std::hex << code;
                }
            }
        }
    }
    // Regular and bold of the main font must name different metrics files.
    EXPECT_NE(manager.getFont(LMH::String("main")).metrics[FONT_REGULAR],
              manager.getFont(LMH::String("main")).metrics[FONT_BOLD]);
}

TEST_F(FontShippedTest, TextKernsWhereDejaVuDoes) {
    // Reads the main text font by path rather than through config/fonts.ini.
    cFontMetrics font(LMH::String("fonts/main.lnf"));
    EXPECT_FALSE(font.getKernings().empty());
    // A capital A before a V pulls the V closer.
    EXPECT_LT(font.getKerning('A', 'V'), 0.0f);
    EXPECT_EQ(font.getKerningSecond('A', 'V'), 0.0f);
}

}  // namespace
