/*
 * Checks cKeyboardLayout on a platform where switching the layout is not supported. The
 * constructor runs the given reader for the configured language, looks the lower-cased value up in
 * a static table of tags and ids, and logs each step to the "game" log. It records the layout name
 * it would ask for, but never holds a layout. A fixture installs a log hook for its whole
 * lifetime, so each test can compare the exact sequence of notices and warnings. The tests cover
 * the table, the lookup, the formatting of layout names, reactivate and unload doing nothing, and
 * a reader that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Exception.h"
#include "platform/KeyboardLayout.h"

using testsupport::LoggedLine;

namespace {

// Expected log texts, including the two leading spaces the layout puts in front of each line.
const char* const kCreate = "  create a list of language names";
const char* const kLoad = "  load an input language id...";
const char* const kNotDefined = "  the input language is not defined, the system settings are used";
const char* const kActivate = "  activate an appropriate keyboard layout";
const char* const kUnsupported =
    "  switching the keyboard layout is not supported on this platform, the system settings are used";

// An expected "game" line at NOTICE level.
LoggedLine notice(const std::string& text) { return {"game", LEVEL_NOTICE, text}; }

// The lambda keeps the pointer, not a copy of the text, so it relies on the string literals the
// tests pass.
std::function<LMH::String()> reading(const char* value) {
    return [value] { return LMH::String(value); };
}

class KeyboardLayoutTest : public ::testing::Test {
protected:
    // The hook captures lines for as long as the fixture lives; tests read them through
    // testsupport.
    testsupport::ScopedLogHook m_log{&testsupport::captureLine};
};

TEST_F(KeyboardLayoutTest, TableHoldsTheTagsInOrder) {
    const std::vector<cKeyboardLayout::sLanguageTag>& tags = cKeyboardLayout::languageTags();
    // 140 entries; checking the first and the last pins both ends of the order.
    ASSERT_EQ(tags.size(), 140u);
    EXPECT_STREQ(tags.front().tag, "af-za");
    EXPECT_EQ(tags.front().id, 0x0436u);
    EXPECT_STREQ(tags.back().tag, "vi-vn");
    EXPECT_EQ(tags.back().id, 0x042Au);

    // An empty reader means no language is configured, and the language list is built all the
    // same.
    cKeyboardLayout layout(reading(""));
    // No tag is listed twice and every one is already lower case.
    EXPECT_EQ(layout.languages().size(), 140u);
    for (const cKeyboardLayout::sLanguageTag& entry : tags) {
        SCOPED_TRACE(entry.tag);
        EXPECT_EQ(LMH::String(entry.tag).toLower(), LMH::String(entry.tag));
        u32 id = 0;
        // Looking up each tag yields the id listed with it in the table.
        EXPECT_TRUE(layout.findLanguageId(LMH::String(entry.tag), id));
        EXPECT_EQ(id, entry.id);
    }
}

TEST_F(KeyboardLayoutTest, ConfiguredLanguageSelectsItsLayout) {
    struct Case {
        const char* configured;
        std::vector<LoggedLine> afterLoadLine;
        const char* layout;  // the name asked for; "" when none
    };
    const char* const unknownEnd = "', the system settings are used";
    // Upper case is folded before the lookup: "DE-de" becomes 'de-de', with id 0x0407 and layout
    // "00000407". An unknown value gives one warning and no layout, and an empty one gives the
    // not-defined notice.
    const Case cases[] = {
        {"DE-de",
         {notice("  the input language is 'de-de' (id = 00000407)"), notice(kActivate), notice(kUnsupported)},
         "00000407"},
        {"es-es_tradnl",
         {notice("  the input language is 'es-es_tradnl' (id = 0000040a)"), notice(kActivate),
          notice(kUnsupported)},
         "0000040a"},
        {"zh-hans",
         {notice("  the input language is 'zh-hans' (id = 00000004)"), notice(kActivate), notice(kUnsupported)},
         "00000004"},
        {"en-029",
         {notice("  the input language is 'en-029' (id = 00002409)"), notice(kActivate), notice(kUnsupported)},
         "00002409"},
        // No "_" to "-" change, and no fallback from a bare language to one of its regions.
        {"de_de", {{"game", LEVEL_WARNING, std::string("  unknown input language: 'de_de") + unknownEnd}}, ""},
        {"EN", {{"game", LEVEL_WARNING, std::string("  unknown input language: 'en") + unknownEnd}}, ""},
        {"", {notice(kNotDefined)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        // The hook keeps collecting across cases, so the list is emptied before each construction.
        testsupport::loggedLines().clear();
        cKeyboardLayout layout(reading(c.configured));
        std::vector<LoggedLine> expected = {notice(kCreate), notice(kLoad)};
        expected.insert(expected.end(), c.afterLoadLine.begin(), c.afterLoadLine.end());
        EXPECT_EQ(testsupport::loggedLines(), expected);
        EXPECT_EQ(layout.requestedLayout().toUtf8(), c.layout);
        // A layout was asked for, but switching is unsupported, so none is held.
        EXPECT_FALSE(layout.hasLayout());
    }
}

TEST_F(KeyboardLayoutTest, LayoutNameIsEightLowerCaseHexDigits) {
    // Zero-padded to eight lower-case hex digits: 0x7C04 gives "00007c04".
    EXPECT_EQ(cKeyboardLayout::layoutName(0x0407).toUtf8(), "00000407");
    EXPECT_EQ(cKeyboardLayout::layoutName(0x0004).toUtf8(), "00000004");
    EXPECT_EQ(cKeyboardLayout::layoutName(0x7C04).toUtf8(), "00007c04");
}

TEST_F(KeyboardLayoutTest, NothingIsHeldSoReactivateAndUnloadDoNothing) {
    // Even a known language leaves nothing held.
    cKeyboardLayout layout(reading("de-DE"));
    EXPECT_FALSE(layout.hasLayout());
    testsupport::loggedLines().clear();
    layout.reactivate();
    layout.reactivate();
    layout.unload();
    EXPECT_TRUE(testsupport::loggedLines().empty());
    EXPECT_FALSE(layout.hasLayout());
    // After unload the language list is empty, though no line is logged.
    EXPECT_TRUE(layout.languages().empty());
}

TEST_F(KeyboardLayoutTest, ReaderThatThrowsCountsAsNotDefined) {
    std::unique_ptr<cKeyboardLayout> layout;
    // The Debug::Exception thrown by the reader is caught inside the constructor and does not
    // escape.
    EXPECT_NO_THROW(layout.reset(new cKeyboardLayout(
        []() -> LMH::String { throw Debug::Exception(LMH::String("config/language.ini: broken")); })));
    // A reader that throws gives the same notices as an empty value, and no warning.
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_NOTICE),
              (std::vector<std::string>{kCreate, kLoad, kNotDefined}));
    EXPECT_TRUE(testsupport::textsOf("game", LEVEL_WARNING).empty());
    EXPECT_FALSE(layout->hasLayout());
}

}  // namespace
