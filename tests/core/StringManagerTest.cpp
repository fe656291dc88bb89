/*
 * Tests how cStringManager builds its string table from spreadsheet XML files and binary ".rsd"
 * files. TestSettings supplies the "Game/str_mode" setting, and makeManager indexes files that are
 * already on disk. setLanguage selects the column or file language, and the manager is built last.
 * workbook turns sheets of rows into spreadsheet XML, and stringfile::build produces binary files.
 * The tests cover column choice and the English fallback, cell rules, duplicate and override
 * files, the order used by reload, damaged binary input, and strict versus lenient lookups.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FileSystemFixture.h"
#include "TestSupport.h"
#include "StringFileWriter.h"
#include "core/ByteBuffer.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/Settings.h"
#include "core/StartupConfig.h"
#include "core/StringManager.h"

namespace {

using LMH::String;
using fsfixture::FileSystemTest;
using testsupport::LoggedLine;
using testsupport::linesOf;
using testsupport::loggedLines;
using testsupport::messageOf;

// A settings stub that replies from a plain map; any pair not in the map gives an empty String.
class TestSettings : public iSettings {
public:
    // Keyed by (section, key) in UTF-8, for example {"Game", "str_mode"}.
    std::map<std::pair<std::string, std::string>, std::string> values;
    String get(const String& section, const String& key) override {
        auto it = values.find({section.toUtf8(), key.toUtf8()});
        return it == values.end() ? String() : String::fromUtf8(it->second);
    }
};

// A cell is its text, or null for a cell without a "Data" element.
typedef std::vector<const char*> Row;
struct Sheet {
    std::string name;
    std::vector<Row> rows;
};

// Every cell is written as a String-typed Data element. A null cell becomes a styled Cell with no
// Data, which is how the tests express a cell with no value at all.
std::string workbook(const std::vector<Sheet>& sheets) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    for (const Sheet& sheet : sheets) {
        xml += " <Worksheet ss:Name=\"" + sheet.name + "\">\n  <Table>\n";
        for (const Row& row : sheet.rows) {
            xml += "   <Row>\n";
            for (const char* cell : row) {
                if (cell) xml += std::string("    <Cell><Data ss:Type=\"String\">") + cell + "</Data></Cell>\n";
                else xml += "    <Cell ss:StyleID=\"s1\"/>\n";
            }
            xml += "   </Row>\n";
        }
        xml += "  </Table>\n </Worksheet>\n";
    }
    return xml + "</Workbook>\n";
}

const Sheet kGerman{"Main", {{"id", "en", "de"}, {"greet", "Hello", "Hallo"}, {"bye", "Bye", "Tsch\xC3\xBCss"}}};
const Sheet kEnglishOnly{"Menu", {{"id", "en"}, {"menu.play", "Play"}}};
// The header has only "id", so the sheet has no language column and no English column either.
const Sheet kIdsOnly{"Notes", {{"id"}, {"note", nullptr}}};

class StringManagerTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        testsupport::captureLog();
    }
    void TearDown() override {
        m_strings.reset();
        m_files.reset();
        m_settings.reset();
        FileSystemTest::TearDown();
    }

    // Files must be written before: the file manager indexes them when it starts.
    void startServices(const char* language, const char* strMode = nullptr) {
        // A new stub for each start, so a str_mode from an earlier case cannot leak into this one.
        m_settings.reset(new TestSettings());
        if (strMode) m_settings->values[{"Game", "str_mode"}] = strMode;
        m_files = makeManager();
        // The language is set after the files are indexed and before the string manager is built,
        // which is when the manager reads it.
        cPlatformConfig::setLanguage(String(language));
        loggedLines().clear();
    }
    void start(const char* language, const char* strMode = nullptr) {
        startServices(language, strMode);
        m_strings.reset(new cStringManager());
    }
    // The manager's start-up fault, or "(nothing thrown)".
    std::string startFault(const char* language) {
        startServices(language);
        // A fault thrown by the constructor leaves m_strings empty; messageOf gives "(nothing
        // thrown)" when construction succeeds.
        return messageOf([&] { m_strings.reset(new cStringManager()); });
    }
    // Looks the key up through the manager and returns the text as UTF-8, so results compare as
    // std::string.
    std::string text(const char* key) { return m_strings->getString(String::fromUtf8(key)).toUtf8(); }

    std::unique_ptr<TestSettings> m_settings;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cStringManager> m_strings;
};

// --- spreadsheet files ----------------------------------------------------------------------

TEST_F(StringManagerTest, WorksheetColumnsFollowTheLanguageWithEnglishAsDefault) {
    struct Case {
        const char* language;
        std::vector<Sheet> sheets;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"de", {kGerman, kEnglishOnly},
         {{"greet", "Hallo"}, {"bye", "Tsch\xC3\xBCss"}, {"menu.play", "Play"}}},
        {"en", {kGerman}, {{"greet", "Hello"}, {"bye", "Bye"}}},
        {"", {kGerman}, {{"greet", "Hello"}, {"bye", "Bye"}}},  // no language counts as "en"
        // An unset language is not a column without a header.
        {"", {{"S", {{"id", "", "en"}, {"k", "blank", "E"}}}}, {{"k", "E"}}},
        {"fr", {kGerman}, {{"greet", "Hello"}, {"bye", "Bye"}}},
        // Columns go by their header, not their place.
        {"de", {{"S", {{"id", "de", "fr", "en"}, {"k", "D", "F", "E"}}}}, {{"k", "D"}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A TearDown and SetUp pair resets the folder tree, the services and the captured log, so
        // each language case starts from scratch.
        TearDown();
        SetUp();
        // The main file is "xml/strings.xml" under assets; the manager loads it while it is being
        // built.
        writeFile("assets/xml/strings.xml", workbook(c.sheets));
        start(c.language);
        for (const auto& entry : c.expected) {
            EXPECT_TRUE(m_strings->hasString(String::fromUtf8(entry.first)));
            EXPECT_EQ(text(entry.first.c_str()), entry.second) << entry.first;
        }
        EXPECT_TRUE(linesOf("game").empty());
        EXPECT_TRUE(linesOf("logic").empty());
    }
}

TEST_F(StringManagerTest, WorksheetWithoutLanguageOrEnglishIsFatal) {
    writeFile("assets/xml/strings.xml", workbook({kGerman, kEnglishOnly, kIdsOnly}));
    // kGerman has "de" and kEnglishOnly falls back to "en", but "Notes" has neither, so the fault
    // names that worksheet.
    EXPECT_EQ(startFault("de"), "Default local language is not found in 'xml/strings.xml' in worksheet 'Notes'.\n");
}

// The backslash-n sequences in these C++ literals are a backslash followed by n in the cell, which
// the loader turns into a newline. A lone trailing backslash stays as it is.
TEST_F(StringManagerTest, CellRules) {
    writeFile("assets/xml/strings.xml",
              workbook({{"S",
                         {{"id", "en", "de"},
                          {"two.lines", "a\\nb", "erste\\nzweite\\n"},
                          {"", "no key", "kein"},  // skipped
                          {nullptr, "no key", "kein"},
                          {"no.data", "x", nullptr},
                          {"short", "only en"},  // fewer cells than the language column
                          {},
                          {"plain", "p", "q\\"}}}}));
    start("de");
    // Both escapes, including the trailing one, become newlines: "erste\nzweite\n".
    EXPECT_EQ(text("two.lines"), "erste\nzweite\n");
    EXPECT_TRUE(m_strings->hasString("no.data"));
    EXPECT_EQ(text("no.data"), "");
    EXPECT_TRUE(m_strings->hasString("short"));
    // The row has only an id and an "en" cell, so the "de" column is missing; the key still exists
    // with empty text.
    EXPECT_EQ(text("short"), "");
    EXPECT_EQ(text("plain"), "q\\");
    // Rows with an empty or absent id are dropped entirely; neither the key nor any of their texts
    // become keys.
    EXPECT_FALSE(m_strings->hasString("no key"));
    EXPECT_FALSE(m_strings->hasString("kein"));
}

TEST_F(StringManagerTest, HeaderWithoutIdInTheFirstColumnLoadsNoRows) {
    // "id" is in the second column, so the header is not recognised and no row in the sheet is
    // read, even though "en" is present.
    writeFile("assets/xml/strings.xml", workbook({{"S", {{"en", "id"}, {"Text", "key"}}}}));
    start("en");
    EXPECT_FALSE(m_strings->hasString("key"));
    EXPECT_FALSE(m_strings->hasString("Text"));
}

// --- several files ---------------------------------------------------------------------------

TEST_F(StringManagerTest, DuplicateKeysAreFatalExceptInOverrideFiles) {
    writeFile("assets/xml/strings.xml", workbook({kGerman}));
    writeFile("assets/xml/dup.xml", workbook({{"S", {{"id", "en"}, {"fresh", "F"}, {"greet", "Again"}}}}));
    writeFile("assets/xml/strings_marketing.xml",
              workbook({{"S", {{"id", "en", "de"}, {"greet", "Hi", "Servus"}, {"promo", "Buy", "Kauf"}}}}));
    start("de");

    // A key that already exists in a file that is not an override is fatal. The message names the
    // key and then the file.
    EXPECT_EQ(messageOf([&] { m_strings->addStringFile("xml/dup.xml", false); }),
              "String table key 'greet' already exists.\nFailed to add it from file: xml/dup.xml");
    EXPECT_EQ(text("greet"), "Hallo");
    // "fresh" comes before "greet" in the file, so it was added before the fault and stays in the
    // table.
    EXPECT_EQ(text("fresh"), "F");  // rows before the fault stay

    m_strings->addStringFile("xml/strings_marketing.xml", true);
    EXPECT_EQ(text("greet"), "Servus");
    EXPECT_EQ(text("promo"), "Kauf");
    EXPECT_EQ(text("bye"), "Tsch\xC3\xBCss");
}

TEST_F(StringManagerTest, SameFileRegisteredTwiceIsLoadedOnceAndReloadKeepsTheOrder) {
    writeFile("assets/xml/strings.xml", workbook({kGerman}));
    writeFile("assets/xml/extra.xml", workbook({{"S", {{"id", "en"}, {"extra", "E"}}}}));
    writeFile("assets/xml/over.xml", workbook({{"S", {{"id", "en", "de"}, {"greet", "Hi", "Moin"}}}}));
    start("de");
    m_strings->addStringFile("xml/extra.xml", false);
    // The second registration of the same path adds nothing; loading again would hit "extra" as a
    // duplicate key and throw.
    m_strings->addStringFile("xml/extra.xml", false);  // a second load would be a duplicate key
    m_strings->addStringFile("xml/over.xml", true);
    // strings.xml was already loaded at start, so this registration is also a no-op; otherwise it
    // would collide with the keys already loaded.
    m_strings->addStringFile("xml/strings.xml", false);
    EXPECT_EQ(text("greet"), "Moin");

    // Reload goes through the files in the order they were first registered: strings.xml,
    // extra.xml, then the override over.xml. That is why "greet" ends as "Moin" and no duplicate
    // is raised.
    m_strings->reload();
    EXPECT_EQ(text("extra"), "E");
    EXPECT_EQ(text("greet"), "Moin");
}

TEST_F(StringManagerTest, OverrideFileWithoutTheLanguageSkipsTheWorksheet) {
    writeFile("assets/xml/strings.xml", workbook({kGerman}));
    writeFile("assets/xml/over.xml",
              workbook({{"EnOnly", {{"id", "en"}, {"greet", "Hi"}}}, {"De", {{"id", "de"}, {"promo", "Kauf"}}}}));
    start("de");
    m_strings->addStringFile("xml/over.xml", true);
    EXPECT_EQ(text("greet"), "Hallo");
    EXPECT_EQ(text("promo"), "Kauf");
    // The worksheet with only "en" is skipped with one warning on the "logic" channel, so "greet"
    // keeps its German text. An override file does not fall back to English.
    EXPECT_EQ(linesOf("logic"),
              (std::vector<LoggedLine>{
                  {"logic", LEVEL_WARNING, "Current local de is not found in overaid sting file xml/over.xml"}}));
}

TEST_F(StringManagerTest, AMalformedStringFileIsLoggedWithItsName) {
    writeFile("assets/xml/strings.xml", "<Workbook>\n <Worksheet>\n</Workbook>\n");
    const std::string message = startFault("en");
    // The parser's message gives the line only.
    EXPECT_EQ(message, "mismatched tag line 3 char 2");
    // The parser message appears both in the thrown fault and in the game-channel error, which
    // adds the file name.
    EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_ERROR, "Can't load 'xml/strings.xml': " + message));
}

TEST_F(StringManagerTest, MissingStringFileIsLoggedNotFatal) {
    start("en");
    EXPECT_FALSE(m_strings->hasString("greet"));
    // Without any string file, start-up logs one warning and leaves an empty table.
    EXPECT_EQ(linesOf("game"), (std::vector<LoggedLine>{
                                   {"game", LEVEL_WARNING, "String file xml/strings.xml is not exists"}}));
}

// --- binary files ----------------------------------------------------------------------------

TEST_F(StringManagerTest, BinaryFileIsTheFallbackInItsLanguageOrEnglish) {
    // The duplicate "greet" and the empty key test the rules for binary files: the first text for
    // a key is kept.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"greet", "Hello"}, {"bye", "Tsch\xC3\xBCss"}, {"greet", "second"}, {"", "empty key"}};
    struct Case {
        const char* code;
        const char* language;
        std::vector<std::string> logic;
        const char* fault;
    } cases[] = {
        {"de", "de", {}, nullptr},
        {"en", "", {}, nullptr},  // an unset language reads English without a warning
        {"en", "de",
         {"Current local de is not found in string file xml/strings.xml", "Trying to read default 'en' local. "},
         nullptr},
        {"fr", "de",
         {"Current local de is not found in string file xml/strings.xml", "Trying to read default 'en' local. "},
         "Default 'en' language is not found in 'xml/strings.xml'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " read as \"" << c.language << "\"");
        TearDown();
        SetUp();
        writeFile("assets/xml/strings.rsd", stringfile::build(c.code, entries));
        // The binary file is used only because no strings.xml exists in this case.
        const std::string fault = startFault(c.language);
        std::vector<LoggedLine> expected;
        for (const std::string& line : c.logic) expected.push_back({"logic", LEVEL_WARNING, line});
        EXPECT_EQ(linesOf("logic"), expected);
        if (c.fault) {
            EXPECT_EQ(fault, c.fault);
            continue;
        }
        ASSERT_EQ(fault, "(nothing thrown)");
        // The later ("greet", "second") entry does not replace the first one.
        EXPECT_EQ(text("greet"), "Hello");  // the first text of a key stays
        EXPECT_EQ(text("bye"), "Tsch\xC3\xBCss");
    }
}

TEST_F(StringManagerTest, XmlFileWinsOverTheBinaryFile) {
    writeFile("assets/xml/strings.xml", workbook({kGerman}));
    writeFile("assets/xml/strings.rsd", stringfile::build("de", {{"greet", "binary"}}));
    start("de");
    EXPECT_EQ(text("greet"), "Hallo");
}

TEST_F(StringManagerTest, DamagedBinaryContentStopsWithALogLine) {
    // Layout of this 30-byte file: the language length at 0, "en" at 4, the count at 6, key "a" at
    // 10, text "A" at 15, key "b" at 20 and text "B" at 25.
    const std::string good = stringfile::build("en", {{"a", "A"}, {"b", "B"}});
    std::string cutLanguage;
    stringfile::putU32(cutLanguage, 1000);
    cutLanguage += "en";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> keys;  // what was read before the damage
        // The offset where the string or count that could not be read begins. For example, "text
        // cut" drops the last byte, so reading "b"'s text fails at 25 and "b" is not added; "huge
        // count" reads both pairs and fails at 30.
        u32 stoppedAt;
    } cases[] = {
        {"empty", "", {}, 0},
        {"language cut", cutLanguage, {}, 0},
        {"count cut", good.substr(0, 8), {}, 6},
        {"huge count", stringfile::build("en", {{"a", "A"}, {"b", "B"}}, 0xFFFFFFFFll), {"a", "b"}, 30},
        {"text cut", good.substr(0, good.size() - 1), {"a"}, 25},
        {"huge text length", good.substr(0, 15) + std::string("\xFF\xFF\xFF\x7F", 4) + "A", {}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loggedLines().clear();
        ByteBuffer bytes;
        bytes.append(c.bytes.data(), u32(c.bytes.size()));
        cStringManager::Table table;
        // Called directly on a buffer, so damage is checked without the file manager. Each case
        // must produce exactly one error line.
        cStringManager::readBinary(bytes, "xml/strings.xml", "en", table);
        std::vector<std::string> keys;
        for (const auto& entry : table) keys.push_back(entry.first.toUtf8());
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(loggedLines(), (std::vector<LoggedLine>{
                                {"logic", LEVEL_ERROR,
                                 "String file xml/strings.xml is damaged at byte " + std::to_string(c.stoppedAt) +
                                     ", the rest is not read"}}));
    }
}

TEST_F(StringManagerTest, TruncatedBinaryFileLoadsWhatItHolds) {
    std::string bytes = stringfile::build("en", {{"a", "A"}, {"b", "B"}}, 100000000);
    // The header promises 100000000 entries, but cutting two bytes breaks "b"'s text length, so
    // only "a" is loaded.
    writeFile("assets/xml/strings.rsd", bytes.substr(0, bytes.size() - 2));
    start("en");
    EXPECT_EQ(text("a"), "A");
    EXPECT_FALSE(m_strings->hasString("b"));
    // The single logic line is the damage report; the count that does not match the file adds no
    // further line.
    EXPECT_EQ(linesOf("logic").size(), 1u);
}

// --- look-up ---------------------------------------------------------------------------------

TEST_F(StringManagerTest, UnknownKeysThrowOnlyInStrictMode) {
    struct Case {
        const char* strMode;  // null: no setting
        bool strict;
    } cases[] = {{nullptr, true}, {"1", true}, {"true", true}, {"0", false}, {"false", false}, {"maybe", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strMode ? c.strMode : "(missing)");
        TearDown();
        SetUp();
        writeFile("assets/xml/strings.xml", workbook({kGerman}));
        start("de", c.strMode);
        // Among these values only "0" and "false" turn strict mode off; a missing setting and any
        // other text, such as "maybe", leave it on.
        EXPECT_EQ(m_strings->isStrict(), c.strict);
        // The empty key is always found and gives empty text, in both modes.
        EXPECT_TRUE(m_strings->hasString(""));
        EXPECT_EQ(text(""), "");
        EXPECT_FALSE(m_strings->hasString("nope"));
        EXPECT_EQ(getText("greet").toUtf8(), "Hallo");
        // In lenient mode an unknown key gives back the key itself as its text; in strict mode
        // getText throws this message.
        const std::string expected = c.strict ? "String table key 'nope' is not found." : "nope";
        EXPECT_EQ(messageOf([&] { throw Debug::Exception(getText("nope")); }), expected);
        EXPECT_FALSE(m_strings->hasString("Greet"));  // keys are case-sensitive
    }
}

}  // namespace
