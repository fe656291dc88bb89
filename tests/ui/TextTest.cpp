// UI::cText: tag parsing, line breaking, alignment and justify as drawn, the glyph pool, loading,
// copies, the debug rectangle; formatLocalizedText over a string table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TextFakes.h"
#include "UiFixture.h"
#include "ui/Picture.h"
#include "ui/Text.h"

// Readable vectors in failure messages.
inline void PrintTo(const sVector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }

namespace {

using LMH::String;
using testsupport::messageOf;

// The fake fonts: a 100 x 50 texture per style, letters 10 px wide in the regular style and
// 12 px in the bold one, the space half a letter, 'W' twice; regular lines 20 px, bold 24.
const f32 kX = 500.0f, kY = 300.0f;  // where the texts stand

class TextTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        m_resources = textfakes::replaceWithFontResources(resources);
        m_regularTexture = resources->addTexture("font.png", 100, 50);
        m_boldTexture = resources->addTexture("bold.png", 100, 50);
        resources->addTexture("icon.png", 16, 30);

        m_regular.fillGrid(0.1f, 0.4f, 0.1f);
        m_regular.symbols['W'].advance = 0.2f;
        m_regular.kernings[{'A', 'V'}] = sFontKerning{-0.02f, 0.0f};  // 2 px closer
        m_regular.kernings[{'x', 'y'}] = sFontKerning{0.0f, 0.04f};   // 2 px lower
        m_bold.fillGrid(0.1f, 0.4f, 0.12f);
        m_resources->metrics["main.lnf"] = &m_regular;
        m_resources->metrics["bold.lnf"] = &m_bold;
        m_fonts.add("main", "main.lnf", "font.png", 20, "bold.lnf", "bold.png", 24);
        m_fonts.add("plain", "main.lnf", "font.png", 20, "", "", 0);  // no bold face
    }

    UI::cText* makeText(const std::string& text, f32 width = 0.0f, i32 spacing = 0) {
        UI::cText* control = static_cast<UI::cText*>(UI::createText(root()));
        control->show();
        control->enable();
        control->activate();
        control->setPosition(sVector2(kX, kY));
        control->setFont("main");
        control->setLineSpacing(spacing);
        control->setTextWidth(width);
        control->setText(String::fromUtf8(text));
        return control;
    }

    // Top-left corners of the glyph sprites of one frame, relative to the text, in draw order.
    std::vector<sVector2> glyphCorners() {
        frame();
        std::vector<sVector2> corners;
        for (const uifixture::sDrawnSprite& sprite : graphics->sprites) {
            const void* texture = sprite.texture;
            if (texture != m_regularTexture && texture != m_boldTexture) continue;
            corners.emplace_back(sprite.matrix.m6 - (sprite.rect.right - sprite.rect.left) * 0.5f - kX,
                                 sprite.matrix.m7 - (sprite.rect.bottom - sprite.rect.top) * 0.5f - kY);
        }
        return corners;
    }

    textfakes::cFontResources* m_resources = nullptr;
    textfakes::cFakeFontMetrics m_regular{"main.lnf"};
    textfakes::cFakeFontMetrics m_bold{"bold.lnf"};
    textfakes::cFakeFontManager m_fonts;
    const iTexture* m_regularTexture = nullptr;
    const iTexture* m_boldTexture = nullptr;
};

// One token per item: the character ("|" a line break), then "'" when bold and "{AARRGGBB}"
// when not white; a picture is "[name:valign]".
std::string describe(const std::vector<UI::sTextItem>& items) {
    std::string out;
    for (const UI::sTextItem& item : items) {
        if (item.kind == 1) {
            out += "[" + item.pictureName.toUtf8() + ":" + std::to_string(item.pictureAlign) + "]";
            continue;
        }
        out += item.code == 10 ? std::string("|") : (String() + LMH::Unit(item.code)).toUtf8();
        if (item.fontStyle == 1) out += "'";
        const u32 argb = colorToARGB(item.color);
        if (argb != 0xFFFFFFFFu) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "{%08X}", argb);
            out += hex;
        }
    }
    return out;
}

// ---- parsing ----

struct sParseCase {
    const char* text;
    const char* items;
};

TEST_F(TextTest, TagsAndEscapesParseIntoItems) {
    const sParseCase cases[] = {
        {"a<b>b</b>c", "ab'c"},
        {"<color 1,0,0>r</color>w", "r{FFFF0000}w"},
        {"<color 0,0,1,0.5>x", "x{7F0000FF}"},
        {"<color>x", "x"},  // no colour word: nothing changes, the tag is still taken
        {"a<br>b</br>c", "a|b|c"},
        {"<img src=icon.png valign=center>x<img src=icon.png valign=BOTTOM><img src=icon.png>",
         "[icon.png:0]x[icon.png:4][icon.png:3]"},
        {"<img valign=bottom>", "<img valign=bottom>"},
        {"<foo>a", "<foo>a"},
        {"<B>", "<B>"},
        {"< >", "< >"},
        {"a<b", "a<b"},
        {"a/nb//c/x", "a|b/c/x"},
        {"<b><color 0,1,0>g</b>", "g'{FF00FF00}"},
    };
    for (const sParseCase& c : cases) {
        UI::cText* text = makeText(c.text);
        EXPECT_EQ(describe(text->getItems()), c.items) << c.text;
        UI::releaseControl(text);
    }
}

TEST_F(TextTest, WithParseTagsOffEverythingShowsAsTypedAndNoPictureIsLoaded) {
    UI::cText* text = static_cast<UI::cText*>(UI::createText(root()));
    text->setParseTags(false);
    text->setFont("main");
    // "x" is no texture: fetching it would throw.
    text->setText("<img src=x>/n");
    EXPECT_EQ(describe(text->getItems()), "<img src=x>/n");
    ASSERT_EQ(text->getLines().size(), 1u);
    EXPECT_FLOAT_EQ(text->getLines()[0].width, 125.0f);
}

TEST_F(TextTest, BoldTextDrawsFromTheBoldFaceAndAFontWithoutOneFallsBackToRegular) {
    UI::cText* text = makeText("a<b>b</b>");
    frame();
    ASSERT_EQ(graphics->sprites.size(), 2u);
    EXPECT_EQ(static_cast<const void*>(graphics->sprites[0].texture), m_regularTexture);
    EXPECT_EQ(static_cast<const void*>(graphics->sprites[1].texture), m_boldTexture);
    EXPECT_FLOAT_EQ(text->getLines()[0].height, 24.0f);

    text->setFont("plain");
    frame();
    ASSERT_EQ(graphics->sprites.size(), 2u);
    EXPECT_EQ(static_cast<const void*>(graphics->sprites[1].texture), m_regularTexture);
    EXPECT_EQ(text->getTextSize(), sVector2(20.0f, 20.0f));
}

// ---- layout ----

struct sLineCase {
    const char* text;
    f32 width;
    std::vector<UI::sTextLine> lines;  // width, height, baseline drop, top, spaces, hard end
};

TEST_F(TextTest, LinesBreakAtSpacesAndCountKerning) {
    const sLineCase cases[] = {
        // empty: one line of the smaller height plus the spacing
        {"", 0.0f, {{0.0f, 22.0f, 0.0f, 0.0f, 0, true}}},
        // no width: never wrapped
        {"aaa aaa aaa aaa", 0.0f, {{135.0f, 22.0f, 0.0f, 0.0f, 3, true}}},
        // a word wider than the width overflows its line
        {"aaaaaaaa", 30.0f, {{80.0f, 22.0f, 0.0f, 0.0f, 0, true}}},
        {"aaaa aa", 30.0f, {{40.0f, 22.0f, 0.0f, 0.0f, 0, false}, {20.0f, 22.0f, 0.0f, 22.0f, 0, true}}},
        // a space at the width ends the line and is not counted
        {"aa aa", 20.0f, {{20.0f, 22.0f, 0.0f, 0.0f, 0, false}, {20.0f, 22.0f, 0.0f, 22.0f, 0, true}}},
        // the next letter would reach the width: the line breaks at the last space
        {"aa aa aa", 55.0f, {{45.0f, 22.0f, 0.0f, 0.0f, 1, false}, {20.0f, 22.0f, 0.0f, 22.0f, 0, true}}},
        // explicit breaks end lines hard
        {"a/nbb<br>", 0.0f,
         {{10.0f, 22.0f, 0.0f, 0.0f, 0, true}, {20.0f, 22.0f, 0.0f, 22.0f, 0, true},
          {0.0f, 22.0f, 0.0f, 44.0f, 0, true}}},
        // kerning pulls V towards A
        {"AVA", 0.0f, {{28.0f, 22.0f, 0.0f, 0.0f, 0, true}}},
        {"Wa", 0.0f, {{30.0f, 22.0f, 0.0f, 0.0f, 0, true}}},
        // the bold style's height and advance
        {"a<b>b</b>", 0.0f, {{22.0f, 26.0f, 0.0f, 0.0f, 0, true}}},
        // a wrapped bold word takes its height to the next line
        {"aa <b>bb</b>", 30.0f, {{20.0f, 22.0f, 0.0f, 0.0f, 0, false}, {24.0f, 26.0f, 0.0f, 22.0f, 0, true}}},
        {"aa <img src=icon.png valign=bottom>b", 30.0f,
         {{20.0f, 22.0f, 0.0f, 0.0f, 0, false}, {26.0f, 32.0f, 10.0f, 22.0f, 0, true}}},
        // a bottom-aligned picture raises the line by how far it reaches above the font's height
        {"a<img src=icon.png valign=bottom>", 0.0f, {{26.0f, 32.0f, 10.0f, 0.0f, 0, true}}},
        {"<img src=icon.png valign=center>", 0.0f, {{16.0f, 32.0f, 5.0f, 0.0f, 0, true}}},
    };
    for (const sLineCase& c : cases) {
        SCOPED_TRACE(c.text);
        UI::cText* text = makeText(c.text, c.width, 2);
        const std::vector<UI::sTextLine>& lines = text->getLines();
        ASSERT_EQ(lines.size(), c.lines.size());
        f32 widest = 0.0f, height = 0.0f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FLOAT_EQ(lines[i].width, c.lines[i].width) << "line " << i;
            EXPECT_FLOAT_EQ(lines[i].height, c.lines[i].height) << "line " << i;
            EXPECT_FLOAT_EQ(lines[i].baselineDrop, c.lines[i].baselineDrop) << "line " << i;
            EXPECT_FLOAT_EQ(lines[i].top, c.lines[i].top) << "line " << i;
            EXPECT_EQ(lines[i].spaceCount, c.lines[i].spaceCount) << "line " << i;
            EXPECT_EQ(lines[i].hardEnd, c.lines[i].hardEnd) << "line " << i;
            widest = std::max(widest, c.lines[i].width);
            height += c.lines[i].height;
        }
        EXPECT_EQ(text->getTextSize(), sVector2(widest, height));
        UI::releaseControl(text);
    }
}

TEST_F(TextTest, KerningMovesThePenAndTheSecondValueLowersTheRestOfARun) {
    makeText("AVA xyyxy");
    const std::vector<sVector2> corners = glyphCorners();
    // A V A (pen 28, the laid-out width), then x y y x y after the space (pen 33); the space has
    // an empty rectangle, no sprite.
    const std::vector<sVector2> expected = {{0, 0},  {8, 0},  {18, 0}, {33, 0}, {43, 2},
                                            {53, 0}, {63, 0}, {73, 2}};
    EXPECT_EQ(corners, expected);
}

struct sKernedWordCase {
    const char* text;
    u32 align;
    std::vector<f32> lefts;  // glyph corners, relative to the text's position
};

// A kerned pair closes up with the rest of its word: the glyph after the pair sits where the text
// measures the letters before it, and the drawn letters span exactly the measured width.
TEST_F(TextTest, GlyphsAfterAKernedPairSitAtTheMeasuredAdvance) {
    m_regular.kernings[{'T', 'e'}] = sFontKerning{-0.02f, 0.0f};  // 2 px closer
    m_regular.kernings[{'T', 'y'}] = sFontKerning{-0.03f, 0.0f};  // 3 px closer
    const sKernedWordCase cases[] = {
        {"Type", UI::TEXT_ALIGN_LEFT, {0, 7, 17, 27}},
        {"Tester", UI::TEXT_ALIGN_LEFT, {0, 8, 18, 28, 38, 48}},
        {"TeTy", UI::TEXT_ALIGN_LEFT, {0, 8, 18, 25}},
        {"Te Ty", UI::TEXT_ALIGN_RIGHT, {-40, -32, -17, -10}},
        {"Type", UI::TEXT_ALIGN_CENTER, {-18, -11, -1, 9}},  // from -18.5, snapped
    };
    for (const sKernedWordCase& c : cases) {
        SCOPED_TRACE(c.text);
        UI::cText* text = makeText(c.text);
        text->setHorizontalAlignment(c.align);
        const f32 width = text->getTextSize().x;
        const f32 start = c.align == UI::TEXT_ALIGN_LEFT    ? 0.0f
                          : c.align == UI::TEXT_ALIGN_RIGHT ? -width
                                                            : -width * 0.5f;
        const std::vector<sVector2> corners = glyphCorners();
        ASSERT_EQ(corners.size(), c.lefts.size());
        f32 right = corners.front().x;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EXPECT_FLOAT_EQ(corners[i].x, c.lefts[i]) << "glyph " << i;
            right = std::max(right, corners[i].x + 10.0f);
        }
        // A glyph that does not close a kerned pair stands where the text measures what comes
        // before it.
        const std::string plain(c.text);
        std::size_t glyph = 0;
        for (std::size_t n = 0; n < plain.size(); ++n) {
            if (plain[n] == ' ') continue;
            if (n > 0 && m_regular.getKerning(plain[n - 1], plain[n]) != 0.0f) {
                ++glyph;
                continue;
            }
            UI::cText* prefix = makeText(plain.substr(0, n));
            EXPECT_FLOAT_EQ(corners[glyph].x, std::floor(start + prefix->getTextSize().x + 0.5f))
                << "glyph " << glyph;
            UI::releaseControl(prefix);
            ++glyph;
        }
        EXPECT_FLOAT_EQ(right - corners.front().x, width);
        UI::releaseControl(text);
    }
}

TEST_F(TextTest, InlinePicturesSitOnTheLineAndLowerItsGlyphs) {
    makeText("a<img src=icon.png valign=bottom>b");
    frame();
    ASSERT_EQ(graphics->sprites.size(), 3u);
    const uifixture::sDrawnSprite& icon = graphics->sprites[1];
    EXPECT_FLOAT_EQ(icon.rect.right - icon.rect.left, 16.0f);
    // The picture's top at the line's top: its rise equals the baseline drop.
    EXPECT_FLOAT_EQ(icon.matrix.m6 - 8.0f - kX, 10.0f);
    EXPECT_FLOAT_EQ(icon.matrix.m7 - 15.0f - kY, 0.0f);
    // The glyphs are drawn that much lower.
    EXPECT_EQ(glyphCorners(), (std::vector<sVector2>{{0, 10}, {26, 10}}));
}

// ---- alignment and justify ----

struct sTextAlignCase {
    u32 horizontal, vertical;
    bool justify;
    std::vector<f32> wrapped;  // the x of the letters of the wrapped middle line "a aa"
    std::vector<f32> last;     // the x of the letters of the last line "a a"
    std::vector<f32> tops;     // the y of each line's first letter
    f32 firstX;                // the x of the first line's first letter
};

TEST_F(TextTest, LinesAreAlignedAndOnlyWrappedLinesStretch) {
    // Width 50: "aaaa" (40, wrapped, no space), "a aa" (35, wrapped, one space), "a a" (25, last).
    // Laid-out size 40 x 60; the stretched space of the middle line is 5 + 5 = 10 wide.
    const sTextAlignCase cases[] = {
        {UI::TEXT_ALIGN_LEFT, UI::TEXT_ALIGN_TOP, false, {0, 15, 25}, {0, 15}, {0, 20, 40}, 0},
        {UI::TEXT_ALIGN_LEFT, UI::TEXT_ALIGN_TOP, true, {0, 20, 30}, {0, 15}, {0, 20, 40}, 0},
        {UI::TEXT_ALIGN_CENTER, UI::TEXT_ALIGN_CENTER, false, {-17, -2, 8}, {-12, 3}, {-30, -10, 10}, -20},
        // centred wrapped lines centre on the laid-out width
        {UI::TEXT_ALIGN_CENTER, UI::TEXT_ALIGN_CENTER, true, {-20, 0, 10}, {-12, 3}, {-30, -10, 10}, -20},
        {UI::TEXT_ALIGN_RIGHT, UI::TEXT_ALIGN_BOTTOM, false, {-35, -20, -10}, {-25, -10}, {-60, -40, -20}, -40},
        {UI::TEXT_ALIGN_RIGHT, UI::TEXT_ALIGN_BOTTOM, true, {-40, -20, -10}, {-25, -10}, {-60, -40, -20}, -40},
    };
    for (const sTextAlignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.horizontal << "/" << c.vertical << " justify "
                                        << c.justify);
        UI::cText* text = makeText("aaaa a aa a a", 50.0f);
        text->setHorizontalAlignment(c.horizontal);
        text->setVerticalAlignment(c.vertical);
        text->setJustify(c.justify);
        ASSERT_EQ(text->getLines().size(), 3u);
        ASSERT_EQ(text->getTextSize(), sVector2(40.0f, 60.0f));
        // Spaces draw nothing: the sprites are the letters, 4 + 3 + 2.
        const std::vector<sVector2> corners = glyphCorners();
        ASSERT_EQ(corners.size(), 9u);
        EXPECT_EQ((std::vector<f32>{corners[4].x, corners[5].x, corners[6].x}), c.wrapped);
        EXPECT_EQ((std::vector<f32>{corners[7].x, corners[8].x}), c.last);
        EXPECT_EQ((std::vector<f32>{corners[0].y, corners[4].y, corners[7].y}), c.tops);
        EXPECT_EQ(corners[0].x, c.firstX);
        UI::releaseControl(text);
    }
}

// ---- fitting to a width ----

struct sFitCase {
    const char* text;
    f32 fit;
    const char* items;
    f32 width;  // of the widest line
};

// A line wider than the fit width ends in an ellipsis after as much of it as leaves room for the
// ellipsis, kerning counted; the ellipsis takes the style of the letter before it.
TEST_F(TextTest, ALineWiderThanItsFitWidthIsCutWithAnEllipsis) {
    const sFitCase cases[] = {
        {"abcdef", 60.0f, "abcdef", 60.0f},  // exactly as wide: kept whole
        {"abcdefg", 60.0f, "abc...", 60.0f},
        {"ab defgh", 60.0f, "ab...", 50.0f},  // no blank before the ellipsis
        {"WWWW", 50.0f, "W...", 50.0f},
        {"AVAVAV", 50.0f, "AV...", 48.0f},  // 54 wide with its kerning; "AVA..." would be 58
        {"abcdefg/nab", 60.0f, "abc...|ab", 60.0f},
        {"<b>abcdef</b>", 60.0f, "a'b'.'.'.'", 60.0f},
        {"abc", 20.0f, "...", 30.0f},  // nothing of it fits: the ellipsis alone
    };
    resources->addIni("fit.ini",
                      "[name]\nfont=main\nfit_width=60\nalign_hor=CENTER\n"
                      "[20]\nfit_width=20\n[50]\nfit_width=50\n[60]\nfit_width=60\n[whole]\nfit_width=0\n");
    for (const sFitCase& c : cases) {
        SCOPED_TRACE(c.text);
        UI::cText* text = static_cast<UI::cText*>(UI::createText(root()));
        text->load(*resources->getIni("fit.ini"), "name");
        text->load(*resources->getIni("fit.ini"), std::to_string(int(c.fit)).c_str());
        text->setText(String::fromUtf8(c.text));
        EXPECT_EQ(describe(text->getItems()), c.items);
        EXPECT_FLOAT_EQ(text->getTextSize().x, c.width);
        EXPECT_EQ(text->getText(), String::fromUtf8(c.text)) << "the shown text stays whole";
        UI::releaseControl(text);
    }

    // Drawn: the kept letters and the three dots, centred on the cut width.
    UI::cText* drawn = static_cast<UI::cText*>(UI::createText(root()));
    drawn->load(*resources->getIni("fit.ini"), "name");
    drawn->show();
    drawn->enable();
    drawn->activate();
    drawn->setPosition(sVector2(kX, kY));
    drawn->setText("abcdefghij");
    const std::vector<sVector2> corners = glyphCorners();
    ASSERT_EQ(corners.size(), 6u);
    EXPECT_FLOAT_EQ(corners.front().x, -30.0f);
    EXPECT_FLOAT_EQ(corners.back().x, 20.0f);

    // A copy keeps the width; no fit width leaves the line whole.
    UI::cText* copy = static_cast<UI::cText*>(drawn->clone(root()));
    EXPECT_EQ(describe(copy->getItems()), "abc...");
    copy->load(*resources->getIni("fit.ini"), "whole");
    EXPECT_EQ(describe(copy->getItems()), "abcdefghij");
}

// ---- the glyph pool ----

TEST_F(TextTest, AnUnchangedTextIsNeitherParsedNorLaidOutNorRebuilt) {
    textfakes::cFakeStrings strings;
    strings.add("title", "Title");
    UI::cText* text = makeText("Title");
    text->setLocalizedText("title");
    const u32 parses = text->getParseCount(), layouts = text->getLayoutCount(), rebuilds = text->getRebuildCount();
    EXPECT_GE(parses, 1u);

    text->setText("Title");
    text->setLocalizedText("title");
    text->setFont("main");
    text->setTextWidth(0.0f);
    text->setLineSpacing(0);
    text->setHorizontalAlignment(UI::TEXT_ALIGN_LEFT);
    text->setJustify(false);
    text->setParseTags(true);
    for (int i = 0; i < 3; ++i) frame();
    text->getTextSize();
    EXPECT_EQ(text->getParseCount(), parses);
    EXPECT_EQ(text->getLayoutCount(), layouts);
    EXPECT_EQ(text->getRebuildCount(), rebuilds);
    EXPECT_EQ(text->getSourceText(), String("title"));

    // An alignment change only places the glyphs again.
    text->setHorizontalAlignment(UI::TEXT_ALIGN_RIGHT);
    EXPECT_EQ(text->getParseCount(), parses);
    EXPECT_EQ(text->getRebuildCount(), rebuilds + 1);
}

TEST_F(TextTest, APoolThatHasGrownServesAChangingScoreAndHidesWhatItDoesNotUse) {
    UI::cText* text = makeText("12345");
    EXPECT_EQ(text->getPoolSize(), 5u);
    const std::size_t children = text->getChildren().size();
    const std::size_t filed = filedBelowRoot();

    const char* scores[] = {"7", "99999", "0", "42"};
    for (const char* score : scores) {
        text->setText(score);
        frame();
        EXPECT_EQ(text->getChildren().size(), children) << score;
        EXPECT_EQ(text->getPoolSize(), 5u) << score;
        EXPECT_EQ(text->getPicturesInUse(), std::strlen(score)) << score;
        EXPECT_EQ(graphics->sprites.size(), std::strlen(score)) << score;
        std::size_t visible = 0;
        for (UI::cControl* child : text->getChildren()) {
            if (child->isVisible()) {
                ++visible;
                EXPECT_TRUE(child->isEnabled() && child->isActive());
            } else {
                EXPECT_FALSE(child->isEnabledOwn() || child->isActiveOwn());
            }
        }
        EXPECT_EQ(visible, std::strlen(score)) << score;
    }
    EXPECT_LE(filedBelowRoot(), filed);
}

TEST_F(TextTest, AskingForAGlyphNeverAddsOneToTheFont) {
    const std::size_t known = m_regular.symbols.size();
    UI::cText* text = makeText("a\xC3\xA9\xE2\x82\xAC");  // a, e acute and the euro sign: the last two unknown
    EXPECT_TRUE(text->hasGlyph('a'));
    EXPECT_FALSE(text->hasGlyph(0xE9));
    EXPECT_FALSE(text->hasGlyph(0x20AC));
    frame();
    EXPECT_EQ(m_regular.symbols.size(), known);
    EXPECT_EQ(graphics->sprites.size(), 1u);  // glyphs the font lacks get no picture and no width
    EXPECT_EQ(text->getTextSize().x, 10.0f);
}

// ---- loading, copies, fonts ----

TEST_F(TextTest, LoadReadsTheTextKeysAndLaysOutOnce) {
    textfakes::cFakeStrings strings;
    strings.add("hello", "Hello there");
    resources->addIni("text.ini",
                      "[t]\nstring=hello\nfont=MAIN\nline_spacing=3\njustify=1\ntext_width=60\n"
                      "filtering_type=2\nparse_tags=0\nalign_hor=center\nalign_ver=Bottom\n"
                      "[u]\nalign_hor=middle\nalign_ver=up\n");
    UI::cText* text = static_cast<UI::cText*>(UI::createText(root()));
    text->load(*resources->getIni("text.ini"), "t");
    EXPECT_EQ(text->getText(), String("Hello there"));
    EXPECT_EQ(text->getSourceText(), String("hello"));
    EXPECT_EQ(text->getFontName(), String("MAIN"));
    EXPECT_EQ(text->getLineSpacing(), 3);
    EXPECT_TRUE(text->isJustify());
    EXPECT_EQ(text->getTextWidth(), 60.0f);
    EXPECT_EQ(text->getFilteringType(), 2);
    EXPECT_FALSE(text->isParseTags());
    EXPECT_EQ(text->getHorizontalAlignment(), u32(UI::TEXT_ALIGN_CENTER));
    EXPECT_EQ(text->getVerticalAlignment(), u32(UI::TEXT_ALIGN_BOTTOM));
    EXPECT_EQ(text->getLayoutCount(), 1u);
    EXPECT_EQ(text->getRebuildCount(), 1u);
    EXPECT_EQ(text->getLines().size(), 2u);
    for (UI::cControl* child : text->getChildren()) EXPECT_TRUE(child->isDrawFlag(DF_USE_FILTERING));

    // Unknown words give left and top; missing keys keep the values.
    text->load(*resources->getIni("text.ini"), "u");
    EXPECT_EQ(text->getHorizontalAlignment(), u32(UI::TEXT_ALIGN_LEFT));
    EXPECT_EQ(text->getVerticalAlignment(), u32(UI::TEXT_ALIGN_TOP));
    EXPECT_EQ(text->getTextWidth(), 60.0f);
}

TEST_F(TextTest, ACopyKeepsTheStringKeyOrTheText) {
    textfakes::cFakeStrings strings;
    strings.add("greet", "Hello");
    UI::cText* source = makeText("", 80.0f, 4);
    source->setLocalizedText("greet");
    source->setHorizontalAlignment(UI::TEXT_ALIGN_RIGHT);
    source->setVerticalAlignment(UI::TEXT_ALIGN_CENTER);
    source->setJustify(true);
    source->setParseTags(false);

    // The shown text is no key of the strict table: copying it as a key would throw.
    UI::cText* copy = static_cast<UI::cText*>(source->clone(root()));
    EXPECT_EQ(copy->getSourceText(), String("greet"));
    EXPECT_EQ(copy->getText(), String("Hello"));
    EXPECT_EQ(copy->getFontName(), String("main"));
    EXPECT_EQ(copy->getTextWidth(), 80.0f);
    EXPECT_EQ(copy->getLineSpacing(), 4);
    EXPECT_EQ(copy->getHorizontalAlignment(), u32(UI::TEXT_ALIGN_RIGHT));
    EXPECT_EQ(copy->getVerticalAlignment(), u32(UI::TEXT_ALIGN_CENTER));
    EXPECT_TRUE(copy->isJustify());
    EXPECT_FALSE(copy->isParseTags());
    EXPECT_EQ(copy->getPosition(), sVector2(kX, kY));
    EXPECT_EQ(copy->getLayoutCount(), 1u);
    EXPECT_EQ(copy->getTextSize(), source->getTextSize());

    source->setText("<b>plain</b>");
    UI::cText* second = static_cast<UI::cText*>(source->clone(root()));
    EXPECT_EQ(second->getText(), String("<b>plain</b>"));
    EXPECT_EQ(second->getSourceText(), String("<b>plain</b>"));
}

TEST_F(TextTest, AnUnknownFontThrowsAndATextWithoutFontStaysEmpty) {
    UI::cText* text = static_cast<UI::cText*>(UI::createText(root()));
    text->setText("abc");
    EXPECT_EQ(text->getTextSize(), sVector2(0.0f, 0.0f));
    EXPECT_EQ(text->getPoolSize(), 0u);
    EXPECT_EQ(messageOf([&] { text->setFont("nope"); }), "Invalid font name: 'nope'");

    // Taking the font away empties a text that was drawn.
    UI::cText* shown = makeText("abc");
    frame();
    EXPECT_EQ(graphics->sprites.size(), 3u);
    shown->setFont("");
    frame();
    EXPECT_EQ(graphics->sprites.size(), 0u);
    EXPECT_EQ(shown->getTextSize(), sVector2(0.0f, 0.0f));
}

TEST_F(TextTest, ATextDeletedDirectlyTakesItsGlyphsWithIt) {
    const std::size_t before = UI::getDrawSetSize();
    UI::cText* text = static_cast<UI::cText*>(UI::createText(nullptr));
    text->show();
    text->setFont("main");
    text->setText("abc");
    EXPECT_EQ(UI::getDrawSetSize(), before + 4);
    delete text;  // what an owner of a parentless text does; LeakSanitizer sees the glyphs
    EXPECT_EQ(UI::getDrawSetSize(), before);
}

TEST_F(TextTest, TheDebugRectangleFollowsTheAlignment) {
    settings->values[{"Debug", "enable_debug_features"}] = "1";
    settings->values[{"Debug", "draw_text_rect"}] = "1";
    UI::cText* text = makeText("aaaa");  // 40 x 20
    text->setHorizontalAlignment(UI::TEXT_ALIGN_CENTER);
    text->setVerticalAlignment(UI::TEXT_ALIGN_BOTTOM);
    frame();
    ASSERT_EQ(graphics->lines.size(), 6u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(graphics->lines[i].color, 0xFFFF0066u);
    EXPECT_EQ(graphics->lines[0].from, sVector2(kX - 3, kY));
    EXPECT_EQ(graphics->lines[1].to, sVector2(kX, kY + 3));
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(graphics->lines[i].color, 0xFF00FF00u);
        EXPECT_EQ(graphics->lines[i].from, graphics->lines[i == 2 ? 5 : i - 1].to);
    }
    EXPECT_EQ(graphics->lines[2].from, sVector2(kX - 20, kY - 20));
    EXPECT_EQ(graphics->lines[3].from, sVector2(kX + 20, kY - 20));
    EXPECT_EQ(graphics->lines[4].from, sVector2(kX + 20, kY));

    settings->values[{"Debug", "draw_text_rect"}] = "0";
    graphics->lines.clear();
    makeText("aaaa");
    frame();
    EXPECT_EQ(graphics->lines.size(), 6u);  // only the first text draws its rectangle
}

// ---- formatLocalizedText ----

struct sFormatCase {
    const char* text;
    u32 value;
    const char* expected;
};

TEST(FormatLocalizedText, PutsTheNumberByThePlaceholderAndNeverHandsPrintfARawSpec) {
    const sFormatCase cases[] = {
        {"Score: %1%", 1234567, "Score: 1234567"},
        {"[%05d]", 42, "[00042]"},
        {"%x/%X", 255, "ff/"},  // only the first printf placeholder is argument 1
        {"a%2%b", 5, "ab"},
        {"100%% %1%", 7, "100% 7"},
        {"%d", 4294967295u, "4294967295"},
        {"%c!", 65, "A!"},
        {"%.1f", 3, "3.0"},
        {"[%5s]", 42, "[   42]"},
        // hostile specs: rebuilt, never passed on as written
        {"x%ny", 9, "xy"},
        {"%n%d", 9, ""},
        {"[%*d]", 42, "[42]"},
        {"[%lld]", 42, "[42]"},
        {"[%p]", 255, "[ff]"},
        {"[%.*f]", 2, "[2.000000]"},
    };
    textfakes::cFakeStrings strings;
    for (const sFormatCase& c : cases) strings.add(c.text, c.text);
    for (const sFormatCase& c : cases) {
        EXPECT_EQ(UI::formatLocalizedText(String::fromUtf8(c.text), c.value).toUtf8(), c.expected) << c.text;
    }
    EXPECT_EQ(UI::uintToString(4294967295u), String("4294967295"));
    EXPECT_EQ(UI::uintToString(0), String("0"));
}

}  // namespace
