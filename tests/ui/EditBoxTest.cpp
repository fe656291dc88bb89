// UI::cEditBox: the character filter, editing keys, focus by click and keys, the cursor's place
// per alignment, names shown as typed; the character class table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "EditBoxFixture.h"
#include "core/Delegate.h"
#include "platform/Input.h"
#include "ui/CharClasses.h"
#include "ui/EditBox.h"
#include "ui/Text.h"

namespace {

using editboxfixture::EditBoxTest;
using LMH::String;

using testsupport::utf8;

// What the listeners saw, in order.
struct sLog {
    // Each listener appends its name and a comma in call order, so a run reads like
    // "accept,submit,lost," and the tests compare the whole order at once.
    std::string events;
    void onAccept(UI::cEditBox*) { events += "accept,"; }
    void onSubmit(UI::cEditBox*) { events += "submit,"; }
    void onCancel(UI::cEditBox*) { events += "cancel,"; }
    // Reads isFocused when called, so one listener tells a gain from a loss; "gained," after a
    // click shows the box changes its state before it notifies.
    void onFocus(UI::cEditBox* box) { events += box->isFocused() ? "gained," : "lost,"; }
    // Submit is not subscribed here because it is reached through submitListeners(); the key test
    // adds it itself where it needs it.
    void watch(UI::cEditBox* box) {
        box->acceptListeners.subscribe(makeDelegate(this, &sLog::onAccept));
        box->cancelListeners.subscribe(makeDelegate(this, &sLog::onCancel));
        box->focusListeners.subscribe(makeDelegate(this, &sLog::onFocus));
    }
};

// ---- filter ----

struct sFilterCase {
    // The name goes to SCOPED_TRACE, keys are appended to the "BOX" section, typed holds raw
    // UTF-16 units and expected is the UTF-8 text that should remain.
    const char* name;
    const char* keys;
    std::u16string typed;
    const char* expected;
};

TEST_F(EditBoxTest, TheFilterLetsInOnlyAllowedCharactersTheFontDraws) {
    // For example, "punctuation" types "a!?,-1 ~" and keeps "!?,-~": the letter, the digit and the
    // space are dropped. Without max_text_size nothing stays, and available_symbols limits the box
    // to digits even with add_letters set.
    const std::vector<sFilterCase> cases = {
        {"symbols win over the classes", "max_text_size = 1000\navailable_symbols = 0123456789\nadd_letters = 1",
         u"a1b2 !", "12"},
        {"letters", "max_text_size = 1000\nadd_letters = 1", u"ab1 !\u00E9", "ab\u00E9"},
        {"digits", "max_text_size = 1000\nadd_digits = 1", u"a1 2!", "12"},
        {"space and letters", "max_text_size = 1000\nadd_space = 1\nadd_letters = 1", u"a b!", "a b"},
        {"punctuation", "max_text_size = 1000\nadd_punctuation = 1", u"a!?,-1 ~", "!?,-~"},
        {"no max_text_size", "add_letters = 1\nadd_digits = 1", u"ab12", ""},
        {"a glyph the font lacks", "max_text_size = 1000\nadd_letters = 1", u"a\u0416b", "ab"},
        {"both halves of a surrogate pair", "max_text_size = 1000\nadd_letters = 1\nadd_punctuation = 1",
         u"a\U0001F600b\U00020000", "ab"},
        {"control characters", "max_text_size = 1000\nadd_letters = 1\nadd_punctuation = 1", u"a\r\t\x1b" "b",
         "ab"},
    };
    // Every case builds a fresh box at the default (100, 100) and releases it, with a frame,
    // before the next case, so only one box stands where the focus click lands.
    for (const sFilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cEditBox* box = makeBox(c.keys);
        focus(box);
        typeUnits(c.typed);
        EXPECT_EQ(utf8(box->getText()), c.expected);
        EXPECT_EQ(utf8(box->getMainText()->getText()), c.expected);
        // The cursor ends after the last kept unit, so it counts UTF-16 units of the filtered
        // text, not units typed.
        EXPECT_EQ(box->getCursorPos(), i32(box->getText().length()));
        UI::releaseControl(box);
        frame();
    }
}

// Letters are 10 px: "abcd" is 40 < 45 and stays, "abcde" would be 50, so 'e' is removed. An 'x'
// inserted at 2 would also make 50, so it is removed and the cursor stays at 2.
TEST_F(EditBoxTest, ACharacterThatWouldReachTheMaximumWidthIsRemovedAgainAndTheCursorStays) {
    // Letters are 10 px: four fit below 45, a fifth would reach 50.
    UI::cEditBox* box = makeBox("max_text_size = 45\nadd_letters = 1");
    focus(box);
    type("abcde");
    EXPECT_EQ(utf8(box->getText()), "abcd");
    EXPECT_EQ(box->getCursorPos(), 4);
    key(KEY_LEFT);
    key(KEY_LEFT);
    type("x");
    EXPECT_EQ(utf8(box->getText()), "abcd");
    EXPECT_EQ(utf8(box->getMainText()->getText()), "abcd");
    EXPECT_EQ(box->getCursorPos(), 2);

    // A text scale counts: at scale 2 only two letters stay below 45.
    UI::cEditBox* scaled = makeBox("max_text_size = 45\nadd_letters = 1\ntext_scale = 2, 2", 100.0f, 300.0f);
    // The second box stands at y 300, clear of the first one's 80 to 120, so the click focuses it
    // alone; at scale 2 a letter is 20 px, "ab" is 40 and "abc" 60.
    focus(scaled);
    type("abc");
    EXPECT_EQ(utf8(scaled->getText()), "ab");
}

// ---- editing ----

TEST_F(EditBoxTest, TypingInsertsAtTheCursorAndTheKeysStopAtTheEnds) {
    UI::cEditBox* box = makeBox("max_text_size = 1000\nadd_letters = 1");
    focus(box);
    // Trace: "ace", two Lefts put the cursor at 1, 'b' gives "abce" at 2, Delete drops the 'c'
    // after the cursor, and unit 8 (Backspace) drops the 'b' before it, leaving "ae" at 1.
    type("ace");
    key(KEY_LEFT);
    key(KEY_LEFT);
    type("b");
    EXPECT_EQ(utf8(box->getText()), "abce");
    EXPECT_EQ(box->getCursorPos(), 2);
    key(KEY_DELETE);
    EXPECT_EQ(utf8(box->getText()), "abe");
    input->typeChar(8);
    EXPECT_EQ(utf8(box->getText()), "ae");
    EXPECT_EQ(box->getCursorPos(), 1);

    // Backspace at 0 and Left at 0 change nothing; Left still restarts the blink.
    key(KEY_LEFT);
    // The frame shows the cursor, so the later check that it is hidden proves the second Left
    // restarted the blink even though it could not move.
    frame();
    ASSERT_TRUE(box->isCursorVisible());
    key(KEY_LEFT);
    input->typeChar(8);
    EXPECT_EQ(utf8(box->getText()), "ae");
    EXPECT_EQ(box->getCursorPos(), 0);
    EXPECT_FALSE(box->isCursorVisible());

    // Delete and Right at the end change nothing.
    key(KEY_RIGHT);
    key(KEY_RIGHT);
    key(KEY_RIGHT);
    key(KEY_DELETE);
    EXPECT_EQ(utf8(box->getText()), "ae");
    EXPECT_EQ(box->getCursorPos(), 2);

    // setText puts the cursor at the end.
    box->setText(String("xyz"));
    EXPECT_EQ(box->getCursorPos(), 3);
    EXPECT_EQ(utf8(box->getMainText()->getText()), "xyz");
}

TEST_F(EditBoxTest, TheCursorBlinksWhileFocused) {
    // cursor_speed 0.45: shown from the first frame after the focus for 0.45 s, then hidden as long.
    UI::cEditBox* box = makeBox("max_text_size = 1000\nadd_letters = 1");
    EXPECT_FALSE(box->getCursorText()->isVisible());
    focus(box);
    std::string seen;
    // With cursor_speed 0.45 and 100 ms frames, each phase lasts five frames: five shown, five
    // hidden, then shown again.
    for (int i = 0; i < 12; ++i) {
        frame(100);
        seen += box->getCursorText()->isVisible() ? "+" : "-";
    }
    EXPECT_EQ(seen, "+++++-----++");
    // Enter takes the focus from an ordinary box, and the cursor stays hidden once unfocused.
    key(KEY_ENTER);
    frame(100);
    EXPECT_FALSE(box->getCursorText()->isVisible());
}

// ---- focus ----

TEST_F(EditBoxTest, AClickFocusesAndTakesTheCharacterHandlerAndAnotherBoxTakesItOver) {
    // The position is the centre of the click area: 200 x 40 at (100, 100) spans x 0 to 200 and y
    // 80 to 120, so boxes at y 100 and 200 do not overlap.
    UI::cEditBox* first = makeBox("max_text_size = 1000\nadd_letters = 1", 100.0f, 100.0f);
    UI::cEditBox* second = makeBox("max_text_size = 1000\nadd_letters = 1", 100.0f, 200.0f);
    sLog log;
    log.watch(first);
    // focusedChar is the input's character handler; no box holds it before a click.
    EXPECT_EQ(input->focusedChar, nullptr);
    EXPECT_EQ(utf8(first->getTextureName()), "box_normal.png");

    // (199, 119) lies just inside the corner (200, 120) of the first box's area.
    clickAt(199.0f, 119.0f);  // inside, near the corner
    EXPECT_TRUE(first->isFocused());
    EXPECT_NE(input->focusedChar, nullptr);
    EXPECT_EQ(utf8(first->getTextureName()), "box_active.png");
    EXPECT_EQ(log.events, "gained,");

    // Both ways round: the box losing the focus must not drop the new holder's handler.
    focus(second);
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());
    EXPECT_EQ(utf8(first->getTextureName()), "box_normal.png");
    // The 'b' must land in the second box only, and the later 'a' in the first, so each focus
    // change moves the handler to the new holder.
    type("b");
    focus(first);
    EXPECT_TRUE(first->isFocused());
    EXPECT_FALSE(second->isFocused());
    type("a");
    EXPECT_EQ(utf8(first->getText()), "a");
    EXPECT_EQ(utf8(second->getText()), "b");
    // Only the first box is watched, so its gain, loss and gain again are all that is logged.
    EXPECT_EQ(log.events, "gained,lost,gained,");

    // A click on nothing loses the focus.
    clickAt(500.0f, 500.0f);
    EXPECT_FALSE(first->isFocused());
    EXPECT_EQ(input->focusedChar, nullptr);
}

// At scale 1 the area reaches x 200; at scale 2 the half width doubles to 200, reaching x 300. A
// polygon replaces the rectangle: its points (100, 100), (150, 100), (100, 150) take (110, 110)
// but not (90, 100), which the rectangle would have held.
TEST_F(EditBoxTest, TheClickAreaIsTheSizeAtTheBoxOwnScaleOrThePolygon) {
    struct sCase {
        const char* keys;
        f32 scaleX;
        f32 x, y;
        bool over;
    };
    // The box stands at (100, 100), 200 x 40.
    const sCase cases[] = {
        {"", 1.0f, 200.0f, 120.0f, true},    // a corner: edges count
        {"", 1.0f, 201.0f, 100.0f, false},
        {"", 2.0f, 300.0f, 100.0f, true},    // its own scale widens it
        {"", 2.0f, 301.0f, 100.0f, false},
        {"v1 = 0, 0\nv2 = 50, 0\nv3 = 0, 50", 1.0f, 110.0f, 110.0f, true},
        {"v1 = 0, 0\nv2 = 50, 0\nv3 = 0, 50", 1.0f, 90.0f, 100.0f, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + " at " + std::to_string(c.x));
        UI::cEditBox* box = makeBox(c.keys);
        box->setScale(sVector2(c.scaleX, 1.0f));
        input->mouse = sVector2(c.x, c.y);
        EXPECT_EQ(box->isMouseOver(), c.over);
        UI::releaseControl(box);
        frame();
    }
}

struct sKeyCase {
    const char* name;
    u32 key;
    bool alwaysInFocus;
    const char* events;
};

// Enter calls accept then submit, Escape calls cancel; either then drops the focus unless
// always_in_focus holds it.
TEST_F(EditBoxTest, EnterAcceptsAndEscapeCancelsThenTheFocusGoesUnlessAlwaysInFocus) {
    const std::vector<sKeyCase> cases = {
        {"enter", KEY_ENTER, false, "accept,submit,lost,"},
        {"escape", KEY_ESCAPE, false, "cancel,lost,"},
        {"enter, always in focus", KEY_ENTER, true, "accept,submit,"},
        {"escape, always in focus", KEY_ESCAPE, true, "cancel,"},
    };
    for (const sKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cEditBox* box = makeBox(std::string("max_text_size = 1000\nalways_in_focus = ") +
                                    (c.alwaysInFocus ? "1" : "0"));
        sLog log;
        log.watch(box);
        box->submitListeners().subscribe(makeDelegate(&log, &sLog::onSubmit));
        focus(box);
        EXPECT_TRUE(box->isFocused());
        log.events.clear();
        key(c.key);
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(box->isFocused(), c.alwaysInFocus);
        // Unfocused, the keys do nothing.
        log.events.clear();
        // An always-in-focus box would still react, so only boxes that lost the focus get the key
        // a second time.
        if (!c.alwaysInFocus) key(c.key);
        EXPECT_EQ(log.events, "");
        UI::releaseControl(box);
        frame();
    }
}

TEST_F(EditBoxTest, DisablingOrHidingLosesTheFocus) {
    struct sCase {
        const char* name;
        void (UI::cControl::*off)();
        void (UI::cControl::*on)();
    };
    const sCase cases[] = {
        {"disable", &UI::cControl::disable, &UI::cControl::enable},
        {"hide", &UI::cControl::hide, &UI::cControl::show},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cEditBox* box = makeBox("max_text_size = 1000\nadd_letters = 1");
        focus(box);
        (box->*c.off)();
        EXPECT_FALSE(box->isFocused());
        EXPECT_EQ(input->focusedChar, nullptr);
        (box->*c.on)();
        EXPECT_FALSE(box->isFocused());
        UI::releaseControl(box);
        frame();
    }
    // Always in focus: takes the focus at load and again when enabled or shown (a name box on a
    // panel that opens again), so typing needs no click first.
    UI::cEditBox* box = makeBox("max_text_size = 1000\nalways_in_focus = 1");
    // makeBox already shows, enables and activates the box, so no click is needed for this focus.
    EXPECT_TRUE(box->isFocused());
    box->disable();
    EXPECT_FALSE(box->isFocused());
    box->enable();
    EXPECT_TRUE(box->isFocused());
    EXPECT_NE(input->focusedChar, nullptr);
    box->hide();
    EXPECT_FALSE(box->isFocused());
    box->show();
    EXPECT_TRUE(box->isFocused());
    EXPECT_NE(input->focusedChar, nullptr);
}

// ---- cursor place ----

struct sEditAlignCase {
    const char* align;
    f32 x;
};

// "abcd" is 40 px: LEFT starts it at 10, so the cursor is at 30; CENTER starts it at 10 - 20,
// giving 10; RIGHT starts it at 10 - 40, giving -10.
TEST_F(EditBoxTest, TheCursorStandsAfterTheTextLeftOfItByAlignment) {
    // "abcd" is 40 px wide; the cursor after "ab" is 20 px in; the texts stand at (10, 5).
    const std::vector<sEditAlignCase> cases = {
        {"CENTER", 10.0f + 20.0f - 20.0f},
        {"LEFT", 10.0f + 20.0f},
        {"RIGHT", 10.0f + 20.0f - 40.0f},
    };
    for (const sEditAlignCase& c : cases) {
        SCOPED_TRACE(c.align);
        UI::cEditBox* box = makeBox(std::string("max_text_size = 1000\nadd_letters = 1\ntext_offset = 10, 5\n"
                                                "align_hor = ") + c.align);
        focus(box);
        type("abcd");
        key(KEY_LEFT);
        key(KEY_LEFT);
        EXPECT_FLOAT_EQ(box->getCursorText()->getPosition().x, c.x);
        EXPECT_FLOAT_EQ(box->getCursorText()->getPosition().y, 5.0f);
        // The cursor text itself is always left aligned; only its position follows the box's
        // alignment.
        EXPECT_EQ(box->getCursorText()->getHorizontalAlignment(), u32(UI::TEXT_ALIGN_LEFT));
        UI::releaseControl(box);
        frame();
    }
}

TEST_F(EditBoxTest, LoadSetsTheTextsColourAlphaScaleAndTheCursorItsOwnColour) {
    // Only the low 8 bits of "text_alpha" count: 384 is 128.
    UI::cEditBox* box = makeBox("text_color = 0, 1, 0, 1\ntext_alpha = 384\ntext_scale = 2, 3\n"
                                "cursor_color = 1, 0, 0, 1\ntext = Name");
    // Masking to the low 24 bits drops the alpha byte, so green 0, 1, 0 reads as 0x00FF00.
    EXPECT_EQ(colorToARGB(box->getMainText()->getColor()) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(colorToARGB(box->getMeasureText()->getColor()) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(colorToARGB(box->getCursorText()->getColor()) & 0xFFFFFFu, 0xFF0000u);
    for (UI::cText* text : {box->getMainText(), box->getCursorText(), box->getMeasureText()})
        EXPECT_FLOAT_EQ(text->getAlpha(), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(box->getMainText()->getScale().y, 3.0f);
    // "text" only shows; the edited text is the owner's to set.
    EXPECT_EQ(utf8(box->getMainText()->getText()), "Name");
    EXPECT_EQ(box->getText().length(), 0u);
    EXPECT_FALSE(box->isFocused());
}

// ---- names are text ----

TEST_F(EditBoxTest, ANameThatLooksLikeMarkupShowsAsTypedAndLoadsNothing) {
    // The section asks for tags; "x" is no texture, so fetching it would throw.
    UI::cEditBox* box = makeBox("max_text_size = 1000\nparse_tags = 1\nadd_letters = 1\nadd_punctuation = 1\n"
                                "add_space = 1");
    for (UI::cText* text : {box->getMainText(), box->getCursorText(), box->getMeasureText()})
        EXPECT_FALSE(text->isParseTags());
    box->setText(String("<img src=x>/n"));
    frame();
    EXPECT_EQ(utf8(box->getMainText()->getText()), "<img src=x>/n");
    // "<img src=x>/n" has 13 characters and gives 13 items, all of kind 0, on one line, so neither
    // the tag nor "/n" is read as markup.
    ASSERT_EQ(box->getMainText()->getItems().size(), 13u);
    for (const UI::sTextItem& item : box->getMainText()->getItems()) EXPECT_EQ(item.kind, 0u);
    ASSERT_EQ(box->getMainText()->getLines().size(), 1u);

    box->setText(String());
    focus(box);
    type("<b>/n");
    EXPECT_EQ(utf8(box->getText()), "<b>/n");
    // A typed "<b>/n" likewise stays five items of text.
    EXPECT_EQ(box->getMainText()->getItems().size(), 5u);
}

// ---- character classes ----

TEST(CharClasses, DigitsLettersAndPunctuation) {
    struct sCase {
        u32 unit;
        u8 bits;
    };
    const u8 D = UI::CHAR_CLASS_DIGIT, L = UI::CHAR_CLASS_LETTER, P = UI::CHAR_CLASS_PUNCTUATION;
    // The punctuation rows sit on the edges of the ASCII ranges 0x21 to 0x2F, 0x3A to 0x40, 0x5B
    // to 0x60 and 0x7B to 0x7E; space, DEL, CR, every surrogate and 0xFFFF get no class.
    const sCase cases[] = {
        {'0', D},    {'9', D},    {0x0660, D}, {0x0669, D}, {0x0966, D}, {0xFF10, D}, {0xFF19, D},
        {'a', L},    {'Z', L},    {0x00E9, L}, {0x0416, L}, {0x4E2D, L}, {0x21, P},   {0x2F, P},
        {0x3A, P},   {0x40, P},   {0x5B, P},   {0x60, P},   {0x7B, P},   {0x7E, P},   {0x20, 0},
        {0x7F, 0},   {0x0D, 0},   {0xD800, 0}, {0xDBFF, 0}, {0xDC00, 0}, {0xDFFF, 0}, {0xFFFF, 0},
        {0x10030, D},  // the low 16 bits
    };
    // Only the low 16 bits count, so 0x10030 is classed as 0x0030, the digit '0'; a failure prints
    // the unit in hex.
    for (const sCase& c : cases) EXPECT_EQ(UI::getCharClass(c.unit), c.bits) << std::hex << c.unit;
}

}  // namespace
