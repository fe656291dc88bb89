/*
 * Tests how cEnvTags builds its tag sets and weighs them: standard tags come from the language and
 * the cDevice, and custom tags and aliases come from config/tags.ini. A tag that holds weighs 1,
 * one that does not weighs -1, and a "~" prefix inverts it. A set weighs the sum of its tags, or
 * -1 as soon as one fails. The fixture builds the services in the order cEnvTags needs them. Ini
 * variants such as "k(pc)" are then chosen by those weights.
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
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/StartupConfig.h"

namespace {

using LMH::String;
using testsupport::messageOf;

// Only the notices on the "game" channel; start() clears the log first, so these are what cEnvTags
// logged while starting.
std::vector<std::string> notices() { return testsupport::textsOf("game", LEVEL_NOTICE); }

// Builds a TagSet from literal names, so expectations can be written as brace lists.
TagSet tags(std::initializer_list<const char*> names) {
    TagSet set;
    for (const char* name : names) set.insert(String(name));
    return set;
}

// A file manager over a temporary asset tree, a Device (optionally emulated) and the language.
class EnvTagsTest : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        testsupport::captureLog();
    }
    void TearDown() override {
        // Frees in reverse start order: the tags first, then the device and command line they were
        // built from, then the file manager last.
        m_tags.reset();
        m_device.reset();
        m_commandLine.reset();
        m_files.reset();
        FileSystemTest::TearDown();
    }
    // Builds the services in start-up order; the tag file is written when given.
    void start(const char* tagFile = nullptr, const char* commandLine = "", const char* language = "en") {
        // Written before the manager starts, so the manager's index can find the tag file.
        if (tagFile) writeFile("assets/config/tags.ini", tagFile);
        m_files = makeManager();
        // Set before the device and the tags, because the language becomes a standard tag; an
        // empty language adds no tag.
        cPlatformConfig::setLanguage(String(language));
        m_commandLine.reset(new cCommandLine(String(commandLine)));
        m_device.reset(new cDevice);
        // Clears what the manager and the device logged, so notices() holds only the tag start-up.
        testsupport::loggedLines().clear();
        m_tags.reset(new cEnvTags);
    }
    // Returns the thrown message, so a case can check how the start failed.
    std::string startFailure(const char* tagFile, const char* language = "en") {
        return messageOf([&] { start(tagFile, "", language); });
    }

    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cCommandLine> m_commandLine;
    std::unique_ptr<cDevice> m_device;
    std::unique_ptr<cEnvTags> m_tags;
};

TEST_F(EnvTagsTest, AnUnsetLanguageIsNoTag) {
    start(nullptr, "", "");
    EXPECT_EQ(m_tags->getStandardTags(), tags({"pc", "posix"}));
    // With an empty language, "en" is not a standard tag and weighs -1 like any unset tag.
    EXPECT_EQ(m_tags->matchTags(tags({"en"})), -1);
}

TEST_F(EnvTagsTest, WithoutTagFileOnlyTheStandardTagsHold) {
    start();
    EXPECT_EQ(EnvTags::getInstance(), m_tags.get());
    EXPECT_EQ(notices(), (std::vector<std::string>{"  create standard tags", "  create custom tags",
                                                   "  tag file is not found", "  resolve aliases"}));
    EXPECT_EQ(m_tags->getStandardTags(), tags({"en", "pc", "posix"}));
    EXPECT_TRUE(m_tags->getCustomTags().empty());

    const struct {
        const char* tag;
        i32 weight;
    } cases[] = {
        {"pc", 1}, {"posix", 1}, {"en", 1}, {"touch", -1}, {"~touch", 1}, {"~ touch", 1}, {"~pc", -1},
        {"win", -1}, {"~win", 1}, {"PC", -1}, {"", -1},
    };
    // Tags are case-sensitive and the empty tag never holds; a space after "~" is allowed.
    for (const auto& c : cases) {
        EXPECT_EQ(m_tags->matchTag(String(c.tag)), c.weight) << c.tag;
        EXPECT_EQ(m_tags->isTagSet(String(c.tag)), c.weight != -1) << c.tag;
    }
    // pc, en and ~touch each weigh 1, so the set weighs 3; one failing tag such as "win" makes the
    // whole set -1.
    EXPECT_EQ(m_tags->matchTags(tags({"pc", "en", "~touch"})), 3);
    EXPECT_EQ(m_tags->matchTags(tags({"pc", "win"})), -1);
    // An empty set weighs 0 and counts as set.
    EXPECT_EQ(m_tags->matchTags(TagSet()), 0);
    EXPECT_TRUE(m_tags->areTagsSet(tags({"pc", "posix"})));
    EXPECT_FALSE(m_tags->areTagsSet(tags({"pc", "mac"})));
    EXPECT_TRUE(m_tags->areTagsSet(TagSet()));

    EXPECT_EQ(messageOf([] { cEnvTags second; }), "Object already exists.");
}

TEST_F(EnvTagsTest, EmulatedTouchDeviceGivesItsTags) {
    start(nullptr, "-emu-device=Tablet,IOS,5.1", "de");
    // An emulated tablet brings the touch tag and drops pc and posix, so "~touch" now fails.
    EXPECT_EQ(m_tags->getStandardTags(), tags({"de", "ios", "tablet", "touch"}));
    EXPECT_EQ(m_tags->matchTag(String("touch")), 1);
    EXPECT_EQ(m_tags->matchTag(String("~touch")), -1);
    EXPECT_EQ(m_tags->matchTag(String("pc")), -1);
}

TEST_F(EnvTagsTest, AliasesWeighTheirStandardTagsOrNeverHold) {
    start("[TAGS]\ncustom = beta, demo\n"
          "[ALIASES]\nbig = pc, posix, en\nmixed = pc, beta\nunknown = pc, nothing\nnested = big\n");
    EXPECT_EQ(notices(), (std::vector<std::string>{"  create standard tags", "  create custom tags",
                                                   "  resolve aliases"}));
    // Alias names join the custom tags.
    EXPECT_EQ(m_tags->getCustomTags(), tags({"beta", "big", "demo", "mixed", "nested", "unknown"}));
    EXPECT_EQ(m_tags->resolveAlias(String("big")), tags({"en", "pc", "posix"}));

    const struct {
        const char* tag;
        i32 weight;
    } cases[] = {{"big", 3}, {"beta", 0}, {"demo", 0}, {"mixed", -1}, {"unknown", -1}, {"nested", -1}};
    // An alias weighs the sum of its standard tags (big: 3) and fails if any member is custom,
    // unknown or another alias; plain custom tags weigh 0.
    for (const auto& c : cases) EXPECT_EQ(m_tags->matchTag(String(c.tag)), c.weight) << c.tag;

    // Inversion is refused for aliases and also for plain custom tags such as beta, with the same
    // message.
    EXPECT_EQ(messageOf([&] { m_tags->matchTag(String("~big")); }), "Inversion of aliases is not allowed. Alias: 'big'.");
    EXPECT_EQ(messageOf([&] { m_tags->matchTag(String("~ beta")); }),
              "Inversion of aliases is not allowed. Alias: 'beta'.");
    EXPECT_EQ(messageOf([&] { m_tags->resolveAlias(String("beta")); }), "The alias 'beta' is not found.");
}

TEST_F(EnvTagsTest, ATagDefinedTwiceStopsTheStart) {
    const struct {
        const char* tagFile;
        const char* language;
        const char* message;
    } cases[] = {
        {"[TAGS]\ncustom = beta, beta\n", "en", "The tag 'beta' is already defined."},
        {"[TAGS]\ncustom = posix\n", "en", "The tag 'posix' is already defined."},
        {"[TAGS]\ncustom = big\n[ALIASES]\nbig = pc\n", "en", "The tag 'big' is already defined."},
        {"[ALIASES]\nen = pc\n", "en", "The tag 'en' is already defined."},
        {nullptr, "pc", "The tag 'pc' is already defined."},
        {nullptr, "posix", "The tag 'posix' is already defined."},
    };
    for (const auto& c : cases) {
        // Each case needs fresh services and a fresh temporary tree, so the fixture is torn down
        // and set up again by hand.
        TearDown();
        SetUp();
        EXPECT_EQ(startFailure(c.tagFile, c.language), c.message) << (c.tagFile ? c.tagFile : c.language);
        EXPECT_EQ(EnvTags::getInstance(), nullptr);
    }
}

TEST_F(EnvTagsTest, VariantsInTheTagFileSeeNoWeightsYet) {
    // While the file is read no tag holds, so only inverted tags do.
    start("[TAGS]\ncustom(pc) = plain\ncustom(~ios, ~mac) = inverted\n");
    EXPECT_EQ(m_tags->getCustomTags(), tags({"inverted"}));
}

TEST_F(EnvTagsTest, IniVariantsAreWeighed) {
    start("[TAGS]\ncustom = beta\n[ALIASES]\nbig = pc, posix, en\n");
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"[S]\nk(pc,en)=two\nk(big)=alias", "alias"},
        {"[S]\nk=plain\nk(beta)=custom",
         "Tag conflict in attributes 'k' from section [S] found in file 'test.ini'."},  // both weigh 0
        {"[S]\nk(beta)=custom\nk(pc)=one", "one"},
    };
    // Each case parses into a new cIni; a tag conflict is reported by throwing, so the value is
    // read only when messageOf reports that nothing was thrown.
    for (const auto& c : cases) {
        cIni ini(String("test.ini"), false);
        const std::string message = messageOf([&] { ini.parse(c.text, std::strlen(c.text)); });
        EXPECT_EQ(message == "(nothing thrown)" ? ini.getValue(String("S"), String("k")).toUtf8() : message, c.value)
            << c.text;
    }
}

}  // namespace
