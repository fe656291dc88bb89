/*
 * Exercises cIni, the reader for sectioned key=value documents: parsing from memory and through
 * the file manager, the line grammar of parseLine, error messages, lookups of absent names, and
 * choice among tagged variants. Most tests parse text with parsed() and compare either dump()'s
 * flattened form or the thrown message, both through outcome(). The variant tests build cDevice
 * and cEnvTags first so standard tags exist. The file tests keep a file manager from the fixture
 * alive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FileSystemFixture.h"
#include "TestSupport.h"
#include "core/CommandLine.h"
#include "core/Device.h"
#include "core/EnvTags.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/StartupConfig.h"

namespace {

using LMH::String;
using testsupport::messageOf;

// The second argument false keeps the constructor from loading anything, so the document holds
// only what parse reads from memory; "test.ini" is the name the error messages quote.
std::unique_ptr<cIni> parsed(const std::string& text) {
    std::unique_ptr<cIni> ini(new cIni(String("test.ini"), false));
    ini->parse(text.data(), text.size());
    return ini;
}

// The document as "Section{key=value,...}" in map order, read through the reader interface.
std::string dump(const iIni& ini) {
    std::string out;
    std::vector<String> sections;
    // Names come back sorted by byte value, so "K" precedes "k" and the dump does not depend on
    // the order of the text.
    ini.getSectionNames(sections);
    for (const String& section : sections) {
        out += section.toUtf8() + "{";
        std::vector<String> keys;
        ini.getKeyNames(section, keys);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i) out += ",";
            out += keys[i].toUtf8() + "=" + ini.getValue(section, keys[i]).toUtf8();
        }
        out += "}";
    }
    return out;
}

// One row shape serves success and failure tables alike, since outcome() yields either a dump or a
// message.
struct Case {
    const char* text;
    const char* expected;  // the dump, or the message thrown
};

// Parses the text; the dump when it parses, else the message.
std::string outcome(const char* text) {
    // messageOf returns "(nothing thrown)" when the lambda completes; only then has ini been set,
    // so dump is reached only for a parsed document.
    std::unique_ptr<cIni> ini;
    const std::string message = messageOf([&] { ini = parsed(text); });
    return message == "(nothing thrown)" ? dump(*ini) : message;
}

// Line breaks may be \n, \r or \r\n in any mix, and empty lines are skipped, as the three k=1,m=2
// rows show.
TEST(IniTest, ParsesTheDialect) {
    const Case cases[] = {
        {"", ""},
        {"[S]\nkey = a = b", "S{key=a = b}"},               // only the first '=' splits
        {"[S]\npath = \"a//b\" // note", "S{path=a//b}"},   // no comment inside quotes
        {"[S]\nurl = http://host/x", "S{url=http:}"},       // an unquoted URL is cut
        {"[S]\nword", "S{word=}"},                           // a bare word is a key
        {"[S]\nk =", "S{k=}"},
        {"// only a comment\n[S]\n   // indented comment\nk=v", "S{k=v}"},
        {"[S]\rk=1\rm=2\r", "S{k=1,m=2}"},
        {"[S]\nk=1\nm=2\n", "S{k=1,m=2}"},
        {"[S]\r\nk=1\r\n\r\n\n\rm=2", "S{k=1,m=2}"},
        {"[S]\nk = \"  a b  \" ", "S{k=  a b}"},  // blanks inside quotes stay, but the line's own
                                                 // trim takes its last quote, then the value's
                                                 // trim the blanks before it
        {"[S]\nk = \"  a b  \";", "S{k=  a b  \";}"},
        {"[S]\nk = say \"hi\" now", "S{k=say \"hi\" now}"},  // inner quotes stay
        {"[S]\nk = \"\"", "S{k=}"},
        {" [ S ] \n\tk\t=\tv\t", "S{k=v}"},
        {"[A]\nk=1\n[B]\nk=2", "A{k=1}B{k=2}"},              // a key may repeat across sections
        {"[S]\nk=1\nK=2\n[s]", "S{K=2,k=1}s{}"},             // case-sensitive, map order
        {"[S()]\nk()=1", "S{k=1}"},                          // "()" is untagged
        // Without environment tags no tagged variant is taken.
        {"[S]\nk(pc)=1\nk=2\n[T(pc)]\nm=3", "S{k=2}"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.text;
}

// parseLine sorts the tags and merges repeats, so "(b, a, b)" yields a, b. A single '/' is plain
// text; only an unquoted "//" starts a comment, which is why a quoted "v//w" survives.
TEST(IniTest, ParseLineGivesKindNameValueAndTags) {
    const struct {
        const char* line;
        u32 kind;
        const char* name;
        const char* value;
        std::vector<std::string> tags;
    } cases[] = {
        {"", sIniLine::kNothing, "", "", {}},
        {"  // note \"x\"", sIniLine::kNothing, "", "", {}},
        {"[ Panel (pc, ~touch) ] // c", sIniLine::kSection, "Panel", "", {"pc", "~touch"}},
        {"k(b, a, b) = \"v//w\"", sIniLine::kKey, "k", "v//w", {"a", "b"}},  // repeated tags merge
        {"k( a ,, b, ) = 1", sIniLine::kKey, "k", "1", {"", "a", "b"}},        // inner empty piece kept
        {"k(a,) = 1", sIniLine::kKey, "k", "1", {"a"}},                         // empty last piece dropped
        {"k(a) tail = 1", sIniLine::kKey, "k", "1", {"a"}},
        {"\"quoted key\" = \"x\"", sIniLine::kKey, "quoted key", "x", {}},
        {"a/b = c/d/", sIniLine::kKey, "a/b", "c/d/", {}},
        {"\"//\"x = y // z", sIniLine::kKey, "//\"x", "y", {}},
    };
    // One sIniLine is reused for every row, so each check relies on parseLine setting the fields
    // again for the new line.
    sIniLine line;
    for (const auto& c : cases) {
        cIni::parseLine(c.line, 0, std::strlen(c.line), line);
        EXPECT_EQ(line.kind, c.kind) << c.line;
        // For kNothing lines the name, value and tags are not checked.
        if (line.kind == sIniLine::kNothing) continue;
        EXPECT_EQ(line.name.toUtf8(), c.name) << c.line;
        EXPECT_EQ(line.value.toUtf8(), c.value) << c.line;
        std::vector<std::string> tags;
        for (const String& tag : line.tags) tags.push_back(tag.toUtf8());
        EXPECT_EQ(tags, c.tags) << c.line;
    }
}

// The bytes are not decoded: each of the two bytes above 0x7F and the control byte 0x01 becomes
// one unit, so three bytes give length 3.
TEST(IniTest, TakesBytesAsTheyAre) {
    std::unique_ptr<cIni> ini = parsed("[S]\nk=\xC3\xA9\x01");
    const String& value = ini->getValue(String("S"), String("k"));
    ASSERT_EQ(value.length(), 3u);
    EXPECT_EQ(value[0], 0xC3u);
    EXPECT_EQ(value[1], 0xA9u);
    EXPECT_EQ(value[2], 0x01u);
}

// Each fault surfaces as an exception whose full text is matched. The duplicate-section messages
// end in "\r\n" while the others don't, and "[S]" and "[S()]" count as one section because empty
// tags mean untagged. The three leading bytes are read as three characters, which toUtf8 turns
// into two bytes each in the message.
TEST(IniTest, FormatFaultsThrowTheirMessages) {
    const Case cases[] = {
        {"[ ]", "Bad format of section name."},
        {"[\"\"]", "Bad format of section name."},
        {"[S]\n= v", "Bad format of value name."},
        {"[S]\n(a) = 1", "Bad format of value name."},
        {"[(a)]", "Bad format of value name."},
        {"[S]\nx(a=1", "Bad format of value tags: 'x(a'."},  // cut at '=' before the tags
        {"[S(pc]", "Bad format of value tags: 'S(pc'."},
        {"[S]\nk=1\nk=2", "Duplicate attribute 'k' from section [S] found in file 'test.ini'."},
        {"[S]\nk=1\n[S]", "Duplicate section [S] found in file 'test.ini'.\r\n"},
        {"[S]\n[S()]", "Duplicate section [S] found in file 'test.ini'.\r\n"},
        {"k=1\n[S]", "Attribute 'k' is defined before a section declaration in file 'test.ini'"},
        {"\xEF\xBB\xBF[S]", "Attribute '\xC3\xAF\xC2\xBB\xC2\xBF[S]' is defined before a section declaration in file "
                            "'test.ini'"},  // no byte-order mark handling
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.text;
}

// Entries are stored as they are read. [A] and the first m=2 are already in when the second m
// throws, and n=4 is never reached; the partial document stays readable.
TEST(IniTest, WhatWasStoredBeforeAFaultStays) {
    cIni ini(String("test.ini"), false);
    const std::string text = "[A]\nk=1\n[B]\nm=2\nm=3\nn=4";
    EXPECT_EQ(messageOf([&] { ini.parse(text.data(), text.size()); }),
              "Duplicate attribute 'm' from section [B] found in file 'test.ini'.");
    EXPECT_EQ(dump(ini), "A{k=1}B{m=2}");
}

TEST(IniTest, LookupsOfAbsentNamesNeverFail) {
    std::unique_ptr<cIni> ini = parsed("[S]\nk=v\n[E]");
    EXPECT_EQ(ini->getType(), 3u);
    EXPECT_EQ(ini->getName().toUtf8(), "test.ini");
    EXPECT_EQ(static_cast<const iResource&>(*ini).getName().toUtf8(), "test.ini");
    // Both absent cases return the one shared String::empty(), compared by address, rather than a
    // new string.
    EXPECT_EQ(&ini->getValue(String("S"), String("x")), &String::empty());
    EXPECT_EQ(&ini->getValue(String("X"), String("k")), &String::empty());
    // Section names match case-sensitively, and a section declared with no keys still exists.
    EXPECT_TRUE(ini->hasSection(String("E")));
    EXPECT_FALSE(ini->hasSection(String("s")));
    EXPECT_TRUE(ini->hasKey(String("S"), String("k")));
    EXPECT_FALSE(ini->hasKey(String("E"), String("k")));
    EXPECT_FALSE(ini->hasKey(String("X"), String("k")));

    // Both name getters append. The unknown section X adds nothing, then the two sections follow
    // in sorted order after the existing entry.
    std::vector<String> list{String("before")};
    ini->getKeyNames(String("X"), list);
    ini->getSectionNames(list);  // appended, not cleared
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].toUtf8(), "before");
    EXPECT_EQ(list[1].toUtf8(), "E");
    EXPECT_EQ(list[2].toUtf8(), "S");
}

// Standard tags "pc", "posix" and "en", and no tag file.
class IniVariantTest : public ::testing::Test {
protected:
    // The language is set to "en" before cDevice and cEnvTags are built. TearDown destroys them in
    // reverse order, then restores the saved language so later tests see the original setting.
    void SetUp() override {
        m_savedLanguage = cPlatformConfig::getLanguage();
        cPlatformConfig::setLanguage(String("en"));
        m_device.reset(new cDevice);
        m_tags.reset(new cEnvTags);
    }
    void TearDown() override {
        m_tags.reset();
        m_device.reset();
        cPlatformConfig::setLanguage(m_savedLanguage);
    }

    String m_savedLanguage;
    std::unique_ptr<cDevice> m_device;
    std::unique_ptr<cEnvTags> m_tags;
};

// A variant counts only when all its tags hold. "~x" holds when x is absent, and any failing tag
// drops the variant. Among holding variants the one with the most distinct tags wins, whatever
// order the text uses. First row: k weighs 0, k(pc) 1 and k(pc,en) 2, so two is kept. Two holding
// variants of equal weight are a conflict, for keys and sections alike.
TEST_F(IniVariantTest, TheHeaviestVariantThatHoldsIsKept) {
    ASSERT_EQ(m_tags->getStandardTags(), TagSet({String("en"), String("pc"), String("posix")}));
    const Case cases[] = {
        {"[S]\nk=none\nk(pc)=one\nk(pc,en)=two", "S{k=two}"},
        {"[S]\nk(pc, en)=two\nk(pc)=one\nk=none", "S{k=two}"},
        {"[S]\nk(win)=win\nk(~win)=other", "S{k=other}"},    // a variant that does not hold is skipped
        {"[S]\nk(pc,ios)=1", "S{}"},
        {"[S]\nk()=0\nk(posix)=1", "S{k=1}"},
        {"[S]\nk(pc,pc)=1\nk(posix,en)=2", "S{k=2}"},  // repeated tags merge: weight 1, not 2
        {"[S]\na=1\nb=2\n[S(pc)]\nc=3", "S{c=3}"},  // a heavier section drops every key of the first
        {"[S(pc)]\nc=3\n[S]\na=1", "S{c=3}"},       // a lighter one is skipped with its keys
        {"[A]\nk=1\n[A(win)]\nk=2\nm=3", "A{k=1}"},  // keys of a skipped section go nowhere
        {"[S(win)]\na=1\n[S]\nb=2", "S{b=2}"},
        {"[S( pc , en )]\nk=v", "S{k=v}"},
        {"[S]\nk(pc)=a\nk(en)=b", "Tag conflict in attributes 'k' from section [S] found in file 'test.ini'."},
        {"[S]\nk()=a\nk=b", "Duplicate attribute 'k' from section [S] found in file 'test.ini'."},
        {"[S(pc)]\n[S(en)]", "Tag conflict in sections [S] found in file 'test.ini'.\r\n"},
        {"[S]\nk(~pc)=1", "S{}"},
        {"[S]\nk(pc) z = 1", "S{k=1}"},  // text after ')' is ignored
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.text;
}

// A document read through the file manager, and read again.
class IniFileTest : public fsfixture::FileSystemTest {};

// A document built with true loads at once; one built with false stays empty until reload. reload
// rereads the current file for either, so both see the rewritten text. The manager is held in
// files for the whole test.
TEST_F(IniFileTest, LoadsThroughTheFileManagerAndReloads) {
    writeFile("assets/config/panel.ini", "[A]\nk=1\n");
    auto files = makeManager();
    cIni lazy(String("config/panel.ini"), false);
    EXPECT_EQ(dump(lazy), "");
    cIni ini(String("config/panel.ini"), true);
    EXPECT_EQ(dump(ini), "A{k=1}");

    writeFile("assets/config/panel.ini", "[B]\nm=2\n");
    ini.reload();
    EXPECT_EQ(dump(ini), "B{m=2}");
    lazy.reload();
    EXPECT_EQ(dump(lazy), "B{m=2}");
    ini.parse(std::unique_ptr<iFile>());  // a null file changes nothing
    EXPECT_EQ(dump(ini), "B{m=2}");

    // A missing path makes the loading constructor throw this exact message.
    EXPECT_EQ(messageOf([&] { cIni missing(String("config/none.ini"), true); }), "File 'config/none.ini' has not found.");
}

// Creating the exception logs two ERROR lines to the game channel. When loading fails with a
// message that names no file, a third line adds the path. Each row gets its own manager and log
// hook, so earlier rows' lines stay out.
TEST_F(IniFileTest, AFaultThatNamesNoFileIsLoggedWithTheFileItCameFrom) {
    const Case cases[] = {
        {"[S]\nx(a=1", "Bad format of value tags: 'x(a'."},
        {"[ ]", "Bad format of section name."},
        {"[S]\n= v", "Bad format of value name."},
        // This one names the file itself: no second line.
        {"[S]\nk=1\nk=2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile("assets/config/broken.ini", c.text);
        auto files = makeManager();
        const testsupport::ScopedLogHook capture(&testsupport::captureLine);
        const std::string message = messageOf([] { cIni ini(String("config/broken.ini"), true); });
        std::vector<std::string> expected = {"Game has thrown an error:", message};
        // The empty expected string marks the row whose message names the file already, so only
        // the two lines are expected.
        if (*c.expected) {
            EXPECT_EQ(message, c.expected);
            expected.push_back("Can't load 'config/broken.ini': " + message);
        }
        EXPECT_EQ(testsupport::textsOf("game", LEVEL_ERROR), expected);
    }
}

}  // namespace
