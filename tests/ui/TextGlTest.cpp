// A tagged text drawn with a font made here (metrics file, atlas picture and fonts.ini) through
// the real sprite batch on OpenGL, and read back.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Device.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostWindow.h"
#include "media/FontManager.h"
#include "media/FontMetrics.h"
#include "media/ResourceManager.h"
#include "platform/GraphicsFixture.h"
#include "platform/ImageFiles.h"
#include "platform/VideoFilesFixture.h"
#include "UiGlStage.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"

namespace {

// A 32 x 16 atlas whose first `cell` columns are opaque white, the rest transparent.
std::string atlasPng(u32 cell) {
    // Each atlas is 32 by 16 pixels. Columns 0 to cell-1 are opaque white, and every other pixel
    // stays at zero (transparent black).
    const u32 w = 32, h = 16;
    std::vector<u8> rgba(std::size_t(w) * h * 4, 0);
    for (u32 y = 0; y < h; ++y) {
        for (u32 x = 0; x < cell; ++x) {
            // Pixels are stored row by row, four bytes each. For example, y 1 and x 0 starts at
            // byte (1*32+0)*4 = 128.
            u8* p = &rgba[(std::size_t(y) * w + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    return imagefiles::makeRgbaPng(w, h, rgba);
}

// 'H' is the solid cell (cell wide, 16 high) advancing `advance` pixels; the space advances 5
// and draws nothing.
std::string metricsFile(f32 cell, f32 advance) {
    cFontMetrics::Symbols symbols;
    // The rectangle is in texture units, so width cell/32 is cell pixels of the 32-wide atlas and
    // height 1.0 is all 16 rows. For cell 8 that gives 0.25, which is 8 pixels.
    symbols['H'].rect = sRect(0.0f, 0.0f, cell / 32.0f, 1.0f);
    // The advance is also divided by the atlas width, so 10 pixels is stored as 10/32.
    symbols['H'].advance = advance / 32.0f;
    // The space has a zero-sized rectangle, so no glyph pixels are drawn for it, only its advance
    // of 5/32, which is 5 pixels.
    symbols[' '].rect = sRect(0.5f, 0.5f, 0.0f, 0.0f);
    symbols[' '].advance = 5.0f / 32.0f;
    // No kerning pairs are written, so the pen moves by the plain advances only.
    const std::vector<u8> bytes = writeFontMetrics(symbols, cFontMetrics::Kernings());
    return std::string(bytes.begin(), bytes.end());
}

typedef graphicsfixture::VideoFilesTest TextGlTest;

using uifixture::expectColour;
using uifixture::sRgb;

TEST_F(TextGlTest, ATaggedTextIsDrawnGlyphByGlyphInItsColours) {
    // The regular face's H is 8 pixels wide and advances 10. The bold face's H below is 12 wide
    // and advances 14.
    writeFile("assets/fonts/test.png", atlasPng(8));
    writeFile("assets/fonts/test.lnf", metricsFile(8.0f, 10.0f));
    writeFile("assets/fonts/testb.png", atlasPng(12));
    writeFile("assets/fonts/testb.lnf", metricsFile(12.0f, 14.0f));
    // The height of 20 sets the line height, so the second line starts 20 pixels below the first.
    writeFile("assets/config/fonts.ini",
              "[Test]\nfont_regular=fonts/test.lnf\ntexture_regular=fonts/test.png\n"
              "font_bold=fonts/testb.lnf\ntexture_bold=fonts/testb.png\nheight=20\n");
    std::unique_ptr<cFileManager> files = makeManager();

    uifixture::cUiGlStage stage;
    std::string error;
    // The inner block's resources, fonts and root are destroyed when it closes, before the stage.
    ASSERT_TRUE(stage.open("text", error)) << error;
    {
        cResourceManager resources;
        resources.load(LMH::String("fonts"));
        resources.load(LMH::String("config/fonts.ini"));
        // The font manager reads the fonts.ini loaded just above, so both loads must come first.
        cFontManager fonts(*resources.getIni(LMH::String("config/fonts.ini")));

        uifixture::cScopedRoot scopedRoot;
        UI::cControl* root = scopedRoot.control;
        UI::cText* text = static_cast<UI::cText*>(UI::createText(root));
        text->show();
        text->enable();
        text->activate();
        text->setPosition(sVector2(100.0f, 100.0f));
        text->setFont("test");
        // Regular H at x 100..108, bold H 110..122, a space to 129, red H 129..137; the second
        // line 20 lower.
        text->setText("H<b>H</b> <color 1,0,0>H</color>/nH");
        // The width is the sum of the advances, 10 + 14 + 5 + 10 = 39, not the right edge of the
        // last drawn pixel at 137. The height is two lines of 20.
        ASSERT_EQ(text->getTextSize(), sVector2(39.0f, 40.0f));

        UI::updateAll();
        const sFrameCapture& capture = stage.drawFrame();
        ASSERT_EQ(capture.width, 800u);

        const sRgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0};
        // The glyph covers columns 100 to 107 and rows 100 to 115, so 107,115 is its last pixel
        // and column 108 is already black.
        expectColour(capture, 100, 100, white, "first glyph, top-left pixel");
        expectColour(capture, 107, 115, white, "first glyph, bottom-right pixel");
        expectColour(capture, 108, 108, black, "after the first glyph's cell");
        expectColour(capture, 99, 108, black, "left of the text");
        expectColour(capture, 104, 99, black, "above the text");
        expectColour(capture, 110, 108, white, "bold glyph, left edge");
        expectColour(capture, 121, 108, white, "bold glyph, its wider cell");
        expectColour(capture, 123, 108, black, "between the bold glyph and the space");
        // The space spans 124 to 128, between the bold advance ending at 124 and the red H at 129.
        expectColour(capture, 126, 108, black, "the space draws nothing");
        expectColour(capture, 129, 108, red, "coloured glyph, left edge");
        expectColour(capture, 136, 108, red, "coloured glyph, right edge");
        expectColour(capture, 138, 108, black, "after the coloured glyph");
        // Row 117 lies after the first line's glyph rows end at 115 and before the second line
        // starts at 120.
        expectColour(capture, 104, 117, black, "between the lines");
        expectColour(capture, 104, 120, white, "second line, top");
        expectColour(capture, 104, 135, white, "second line, bottom");
        expectColour(capture, 112, 128, black, "second line, after its only glyph");
        expectColour(capture, 400, 300, black, "far from the text");

    }
}

}  // namespace
