#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/Device.h"
#include "core/EnvTags.h"
#include "core/FileManager.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "core/Time.h"
#include "host/HostEvents.h"
#include "platform/InstanceGuard.h"
#include "platform/PlatformFixture.h"

namespace {

using namespace platformfixture;

// The platform's own lines; the services' inner lines are theirs to test.
const std::set<std::string>& platformLines() {
    // A set can hold "  complete.\r\n" only once, but that is enough: platformPart tests each log
    // line for membership, so every occurrence of a listed line is kept.
    static const std::set<std::string> lines = {
        "File manager & log manager have been created.\r\n",
        "Check user data version...",
        "Initializing environment tags...",
        "Initializing settings manager...",
        "Initializing string manager...",
        "Initializing timer...",
        "Initializing game preferences...",
        "Initializing font manager...",
        "Check SDL video and OpenGL...",
        "  OpenGL has been found.\r\n",
        "  no OpenGL has been found.\r\n",
        "  no display is available.\r\n",
        "Create game window...",
        "Initializing graphics...",
        "Initializing sound...",
        "Initializing resource manager...",
        "Initializing input...",
        "Initializing keyboard layout...",
        "Initializing debug text...",
        "Engine is created.\r\n",
        "Creating cursor...",
        "  complete.\r\n",
        "Release debug text...",
        "Release keyboard layout...",
        "Release input...",
        "Release resource manager...",
        "Release sound...",
        "Release graphics...",
        "Release game preferences...",
        "Release timer...",
        "Release font manager...",
        "Release string manager...",
        "Release environment tags...",
        "Release settings manager...",
        "Release file manager...",
        "Release command line data...",
    };
    return lines;
}

// Keeps the log's order and its repeats and drops every line not in platformLines, so lines logged
// by the services themselves cannot break the comparison.
std::vector<std::string> platformPart(const std::vector<std::string>& log) {
    std::vector<std::string> part;
    for (const std::string& line : log)
        if (platformLines().count(line)) part.push_back(line);
    return part;
}

const char* const kComplete = "  complete.\r\n";

// The expected start-up and shut-down lines for the switches.
std::vector<std::string> expectedLog(bool text, bool sound, bool graphics, bool input) {
    // The first two lines carry no "  complete." of their own. The "Check user data version..."
    // line is also followed by none, in this list at least.
    std::vector<std::string> lines = {"File manager & log manager have been created.\r\n",
                                      "Check user data version..."};
    // Each step is a pair of lines: the step's text, then kComplete.
    auto step = [&lines](const char* line) {
        lines.push_back(line);
        lines.push_back(kComplete);
    };
    step("Initializing environment tags...");
    step("Initializing settings manager...");
    step("Initializing string manager...");
    step("Initializing timer...");
    step("Initializing game preferences...");
    // The font manager needs both text and graphics; with graphics off it is neither created nor
    // logged.
    if (text && graphics) step("Initializing font manager...");
    if (graphics) {
        // The video check is followed by the found line, not by kComplete, so it is pushed by hand
        // rather than through step.
        lines.push_back("Check SDL video and OpenGL...");
        lines.push_back("  OpenGL has been found.\r\n");
        step("Create game window...");
        step("Initializing graphics...");
    }
    if (sound) step("Initializing sound...");
    step("Initializing resource manager...");
    // Input and keyboard layout come only with input and graphics together.
    if (input && graphics) {
        step("Initializing input...");
        step("Initializing keyboard layout...");
    }
    if (text && graphics) step("Initializing debug text...");
    lines.push_back("Engine is created.\r\n");
    // Every release line is expected whatever the switches are, so a service that was never made
    // still logs its release step. The font manager is released after the timer here, not in the
    // reverse of its creation.
    for (const char* release :
         {"Release debug text...", "Release keyboard layout...", "Release input...", "Release resource manager...",
          "Release sound...", "Release graphics...", "Release game preferences...", "Release timer...",
          "Release font manager...", "Release string manager...", "Release environment tags...",
          "Release settings manager...", "Release file manager...", "Release command line data..."}) {
        step(release);
    }
    return lines;
}

// One start-up case: the four switches are written into wantedConfig as 0 or 1. The created list
// gives, in order, the "create ", "checkOpenGl" and "window.create" calls the start must make.
struct sSwitchCase {
    const char* name;
    u8 text, sound, graphics, input;
    // Stand-ins created, in order.
    std::vector<std::string> created;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const sSwitchCase& c, std::ostream* out) { *out << c.name; }

class PlatformStartup : public PlatformTest, public ::testing::WithParamInterface<sSwitchCase> {};

TEST_P(PlatformStartup, LogsEveryStepInOrderAndReleasesInReverse) {
    const sSwitchCase& c = GetParam();
    wantedConfig().enableText = c.text;
    wantedConfig().enableSound = c.sound;
    wantedConfig().enableGraphics = c.graphics;
    wantedConfig().enableInput = c.input;

    // A newly made platform must be registered both as the cPlatform object and as the iPlatform
    // instance.
    std::unique_ptr<cPlatform> platform = makePlatform();
    EXPECT_EQ(cPlatform::getPlatformObject(), platform.get());
    EXPECT_EQ(iPlatform::getInstance(), platform.get());
    std::vector<std::string> created;
    for (const std::string& call : calls())
        if (call.rfind("create ", 0) == 0 || call == "checkOpenGl" || call.rfind("window.create", 0) == 0)
            created.push_back(call);
    EXPECT_EQ(created, c.created);
    // A window exists exactly when graphics is on.
    EXPECT_EQ(platform->getWindow() != nullptr, c.graphics != 0);

    // Clears the calls made while starting, so that what follows counts only the calls made while
    // releasing.
    calls().clear();
    platform.reset();
    EXPECT_EQ(cPlatform::getPlatformObject(), nullptr);
    EXPECT_EQ(iPlatform::getInstance(), nullptr);
    // After a normal shut-down even the file and log managers, the Device and the command line are
    // gone. A failed start is different: it leaves them in place.
    EXPECT_EQ(iFileManager::getInstance(), nullptr);
    EXPECT_EQ(iLogManager::getInstance(), nullptr);
    EXPECT_EQ(Device::getInstance(), nullptr);
    EXPECT_EQ(cCommandLine::getInstance(), nullptr);

    // HttpSession goes first, the keyboard layout is unloaded before it is deleted, the window
    // outlives graphics.
    std::vector<std::string> released;
    for (const std::string& call : calls())
        if (call.rfind("delete ", 0) == 0 || call == "keyboard layout.unload") released.push_back(call);
    std::vector<std::string> expectedReleased;
    // Walks the creations backwards and skips "checkOpenGl" and "window.create ...", which are not
    // "create " entries. substr(7) cuts off "create ", which is 7 characters, so "create sound"
    // gives "delete sound".
    for (auto it = c.created.rbegin(); it != c.created.rend(); ++it) {
        if (it->rfind("create ", 0) != 0) continue;
        const std::string name = it->substr(7);
        // The keyboard layout must be unloaded before it is deleted.
        if (name == "keyboard layout") expectedReleased.push_back("keyboard layout.unload");
        expectedReleased.push_back("delete " + name);
    }
    // Deleted by the release table's order, not simply reversed: HttpSession first, fonts after the timer.
    std::vector<std::string> tableOrder = {"delete HttpSession", "delete debug text", "keyboard layout.unload",
                                           "delete keyboard layout", "delete input", "delete resource manager",
                                           "delete sound", "delete graphics", "delete font manager",
                                           "delete window"};
    // tableOrder is filtered down to what this case actually made. The window comes in by the
    // graphics switch, because its creation is logged as "window.create", not as "create window".
    std::vector<std::string> expected;
    for (const std::string& entry : tableOrder)
        if (std::find(expectedReleased.begin(), expectedReleased.end(), entry) != expectedReleased.end() ||
            (entry == "delete window" && c.graphics))
            expected.push_back(entry);
    EXPECT_EQ(released, expected);

    // Compares the platform's own log lines with the lines expected for the same switches.
    EXPECT_EQ(platformPart(gameLog()), expectedLog(c.text, c.sound, c.graphics, c.input));
}

// In the TextAndInputOff case the font manager, input, keyboard layout and debug text are all
// absent, since each of them needs text or input as well as graphics.
INSTANTIATE_TEST_SUITE_P(
    Switches, PlatformStartup,
    ::testing::Values(
        sSwitchCase{"AllOn", 1, 1, 1, 1,
                    {"create font manager", "checkOpenGl", "window.create Plattervale 800x600", "create graphics",
                     "create sound", "create resource manager", "create input", "create keyboard layout",
                     "create debug text", "create HttpSession"}},
        sSwitchCase{"GraphicsOff", 1, 1, 0, 1, {"create sound", "create resource manager", "create HttpSession"}},
        sSwitchCase{"SoundOff", 1, 0, 1, 1,
                    {"create font manager", "checkOpenGl", "window.create Plattervale 800x600", "create graphics",
                     "create resource manager", "create input", "create keyboard layout", "create debug text",
                     "create HttpSession"}},
        sSwitchCase{"TextAndInputOff", 0, 1, 1, 0,
                    {"checkOpenGl", "window.create Plattervale 800x600", "create graphics", "create sound",
                     "create resource manager", "create HttpSession"}}),
    [](const ::testing::TestParamInfo<sSwitchCase>& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, ServicesComeUpInOrderBeforeTheGameStarts) {
    // "-emu-device" makes the Device report effectiveDeviceKind 1 here. The number's meaning is
    // not checked by this test.
    std::unique_ptr<cPlatform> platform = makePlatform("-emu-device=tablet,ios,5.1");
    // The asset-folder hook ran once the device existed and before the file manager.
    EXPECT_EQ(calls().front(), "getAssetFolders");
    EXPECT_EQ(Device::getInstance()->effectiveDeviceKind, 1);
    ASSERT_NE(iFileManager::getInstance(), nullptr);
    ASSERT_EQ(iFileManager::getInstance()->getAssetFolders().size(), 1u);
    EXPECT_EQ(iFileManager::getInstance()->getAssetFolders()[0].toUtf8(), m_root + "/assets/");
    EXPECT_NE(EnvTags::getInstance(), nullptr);
    EXPECT_NE(iSettings::getInstance(), nullptr);
    EXPECT_NE(iStringManager::getInstance(), nullptr);
    EXPECT_NE(iTime::getInstance(), nullptr);
    EXPECT_NE(iPrefs::getInstance(), nullptr);
    // Option lookup ignores case: "-EMU-DEVICE" finds "-emu-device". getOption returns the text
    // after "=".
    EXPECT_TRUE(platform->hasOption(LMH::String("-EMU-DEVICE")));
    EXPECT_EQ(platform->getOption(LMH::String("-emu-device")).toUtf8(), "tablet,ios,5.1");
    // The language comes from the file manager's "Game"/"language" entry, which is "en" here.
    EXPECT_EQ(platform->getLanguage().toUtf8(), "en") << "the file manager hands over \"Game\"/\"language\"";
    EXPECT_EQ(getSetting(LMH::String("Sleep"), LMH::String("max_fps")).toUtf8(), "60");
}

TEST_F(PlatformTest, AnExistingCommandLineIsUsedAndLeftToItsOwner) {
    // A command line that already exists before the start is used instead of the string handed to
    // makePlatform.
    cCommandLine commandLine(LMH::String("-mine"));
    {
        std::unique_ptr<cPlatform> platform = makePlatform("-theirs");
        EXPECT_TRUE(platform->hasOption(LMH::String("-mine")));
        EXPECT_FALSE(platform->hasOption(LMH::String("-theirs")));
    }
    // The platform's release leaves this command line in place, so its owner still holds the
    // instance.
    EXPECT_EQ(cCommandLine::getInstance(), &commandLine);
}

// The four u32 values are the expected periods: 1000 divided by the rate and rounded down, for
// example 60 gives 16 and 30 gives 33. A rate of 0, no section or a text that is not a number
// gives 0, which means no waiting.
struct sRateCase {
    const char* name;
    const char* sleepSection;
    u32 normal, minimized, inactive, lostDevice;
};

void PrintTo(const sRateCase& c, std::ostream* out) { *out << c.name; }

class PlatformFrameRates : public PlatformTest, public ::testing::WithParamInterface<sRateCase> {};

TEST_P(PlatformFrameRates, RatesBecomePeriods) {
    // The shipped config is replaced by a [Game] language line plus the case's [Sleep] section, so
    // no other source of rates is left.
    writeFile("assets/config/config.ini", std::string("[Game]\r\nlanguage = en\r\n") + GetParam().sleepSection);
    wantedConfig().enableGraphics = 0;
    std::unique_ptr<cPlatform> platform = makePlatform();
    EXPECT_EQ(platform->getPeriod(cPlatform::PERIOD_NORMAL), GetParam().normal);
    EXPECT_EQ(platform->getPeriod(cPlatform::PERIOD_MINIMIZED), GetParam().minimized);
    EXPECT_EQ(platform->getPeriod(cPlatform::PERIOD_INACTIVE), GetParam().inactive);
    EXPECT_EQ(platform->getPeriod(cPlatform::PERIOD_LOST_DEVICE), GetParam().lostDevice);
}

// In the AboveAThousand case max_fps = 2000 gives period 0, while max_fps_minimized = 1 gives
// 1000. In ZeroMeansNoWait, inactive = 25 gives 40, but the missing minimized rate takes max_fps =
// 0 and so gives 0.
INSTANTIATE_TEST_SUITE_P(
    Sleep, PlatformFrameRates,
    ::testing::Values(
        sRateCase{"AllFour",
                  "[Sleep]\r\nmax_fps = 60\r\nmax_fps_minimized = 10\r\nmax_fps_inactive = 30\r\n"
                  "max_fps_lost_device = 4\r\n",
                  16, 100, 33, 250},
        // A missing rate takes "max_fps".
        sRateCase{"MissingTakeMaxFps", "[Sleep]\r\nmax_fps = 60\r\nmax_fps_minimized = 10\r\n", 16, 100, 16, 16},
        sRateCase{"ZeroMeansNoWait", "[Sleep]\r\nmax_fps = 0\r\nmax_fps_inactive = 25\r\n", 0, 0, 40, 0},
        // No section, garbage and rates above 1000 all mean no waiting.
        sRateCase{"NoSection", "", 0, 0, 0, 0},
        sRateCase{"Garbage", "[Sleep]\r\nmax_fps = fast\r\n", 0, 0, 0, 0},
        sRateCase{"AboveAThousand", "[Sleep]\r\nmax_fps = 2000\r\nmax_fps_minimized = 1\r\n", 0, 1000, 0, 0}),
    [](const ::testing::TestParamInfo<sRateCase>& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, LanguageIsTheFirstEntryOfTheList) {
    wantedConfig().enableGraphics = 0;
    std::unique_ptr<cPlatform> platform = makePlatform();
    // Only the first entry of a comma-separated list is the language, and getLocale follows it.
    platform->setLanguage(LMH::String("en,de"));
    EXPECT_EQ(platform->getLanguage().toUtf8(), "en");
    platform->setLanguage(LMH::String("de,en"));
    EXPECT_EQ(platform->getLanguage().toUtf8(), "de");
    EXPECT_EQ(platform->getLocale().toUtf8(), "de");
    EXPECT_TRUE(platform->getRateLink().isEmpty());
    // The score call has no expectation of its own. It only has to return on a platform without
    // graphics.
    platform->submitLeaderboardScore(LMH::String("story"), 123456789012LL);
}

TEST_F(PlatformTest, OnlyWebAddressesAreOpened) {
    wantedConfig().enableGraphics = 0;
    std::unique_ptr<cPlatform> platform = makePlatform();
    // There are seven refusals in all, the empty string among them. These include a host-less http
    // address and one with a line break in it.
    const char* const refused[] = {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)",
                                   "mailto:someone@example.com", "http:///etc/passwd", "https://example.com/\r\nx",
                                   ""};
    for (const char* url : refused) platform->openUrl(LMH::String::fromUtf8(url));
    {
        // An accepted address goes to the desktop's opener, which must not really start here.
        SavedVariable path("PATH");
        setenv("PATH", (m_root + "/no-programs").c_str(), 1);
        platform->openUrl(LMH::String("https://example.com/plattervale?x=1"));
        platform->openUrl(LMH::String("HTTP://example.com"));
    }
    platform.reset();
    const std::vector<std::string> log = gameLog();
    // Exactly one refusal warning is expected per refused address, counted through the array's
    // size.
    const long warnings = std::count(log.begin(), log.end(),
                                     std::string("Refused to open an address that is not an http or https URL."));
    EXPECT_EQ(warnings, static_cast<long>(sizeof(refused) / sizeof(refused[0])));
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("Opening HTTP://example.com")), 1);
}

TEST_F(PlatformTest, TheOpenerOfTheServicesGetsOnlyWebAddresses) {
    wantedConfig().enableGraphics = 0;
    std::vector<std::string> opened;
    sPlatformServices services = fakeServices();
    // The services' opener records what it is handed. The address with a space is refused, while
    // non-ASCII UTF-8 bytes in the path pass.
    services.openUrl = [&opened](const std::string& url) { opened.push_back(url); };
    std::unique_ptr<cPlatform> platform = makePlatform(std::string(), services);
    for (const char* url : {"file:///etc/passwd", "https://example.com/a b", "https://example.com/\xC3\xA9"})
        platform->openUrl(LMH::String::fromUtf8(url));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/\xC3\xA9"});
}

TEST_F(PlatformTest, CursorIsCreatedOnlyWithInputAndGraphics) {
    struct sCase {
        u8 input, graphics;
        bool created;
    };
    for (const sCase& c : {sCase{1, 1, true}, sCase{0, 1, false}, sCase{1, 0, false}}) {
        wantedConfig().enableInput = c.input;
        wantedConfig().enableGraphics = c.graphics;
        std::unique_ptr<cPlatform> platform = makePlatform();
        // Clears the start-up calls so that only createCursor's call is counted.
        calls().clear();
        EXPECT_EQ(platform->createCursor() != nullptr, c.created);
        EXPECT_EQ(calls().size(), c.created ? 1u : 0u);
        platform.reset();
        const std::vector<std::string> log = gameLog();
        const auto at = std::find(log.begin(), log.end(), "Creating cursor...");
        ASSERT_EQ(at != log.end(), c.created);
        // A created cursor is logged as "Creating cursor..." followed directly by kComplete.
        if (c.created) {
            EXPECT_EQ(*(at + 1), kComplete);
        }
    }
}

TEST_F(PlatformTest, MissingOpenGlOrDisplayStopsTheStartWithItsOwnWords) {
    struct Case {
        eVideoCheck check;
        const char* message;     // the start of the error's text
        const char* errorLine;
    } cases[] = {
        {eVideoCheck::NoOpenGl, "The game requires OpenGL 3.3 or higher.", "ERROR\t  no OpenGL has been found.\r\n"},
        {eVideoCheck::NoDisplay, "No display is available.", "ERROR\t  no display is available.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        sPlatformServices services = fakeServices();
        // Without a font manager factory, the first service touched on the video path is the
        // OpenGL check.
        services.createFontManager = nullptr;
        // The fake check fills in a reason and returns the case's result. That reason must reach
        // the log but not the user's message.
        services.checkOpenGl = [&c](std::string& reason) {
            reason = "no video device";
            return c.check;
        };
        try {
            makePlatform(std::string(), services);
            ADD_FAILURE() << "the start-up went on without video";
        } catch (const Debug::Exception& exception) {
            const std::string message = exception.getMessage().toUtf8();
            // rfind with position 0 tests for a prefix: the message must start with the case's own
            // words.
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            EXPECT_EQ(message.find("DirectX"), std::string::npos) << message;
            EXPECT_EQ(message.find("http"), std::string::npos) << "no address: " << message;
        }
        EXPECT_EQ(cPlatform::getPlatformObject(), nullptr);
        std::ifstream in(m_root + "/data/Plattervale/game.log", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("NOTICE\tCheck SDL video and OpenGL...\r\n"), std::string::npos);
        EXPECT_NE(text.find(c.errorLine), std::string::npos) << text;
        // The start stops at the check, so no window creation is ever logged.
        EXPECT_EQ(text.find("Create game window..."), std::string::npos);
        EXPECT_NE(text.find("no video device"), std::string::npos) << "the reason is kept for the developers";
        // The services of a failed start stay for the error report.
        EXPECT_NE(iPrefs::getInstance(), nullptr);
        // A failed start leaves its services alive for the error report, so they are released here
        // before the next case.
        releaseServicesOfFailedStart();
    }
}

// A number setting that is no whole number in its range is logged as a WARNING naming the key
// and gives way to the shipped value, and a bad shipped value to the built-in default.
TEST_F(PlatformTest, BadNumberSettingsAreLoggedAndGiveWayToTheDefault) {
    // The shipped config adds a 1024x768 window size to kDefaultConfig. A bad user value must fall
    // back to these figures and to the shipped normal period of 16.
    const std::string shipped = std::string(kDefaultConfig) + "[Graphics]\r\nwidth = 1024\r\nheight = 768\r\n";
    struct Case {
        const char* user;     // user:config.ini
        const char* shipped;  // config/config.ini; null: the one above
        const char* window;
        u32 normalPeriod;
        const char* warning;  // the start of the WARNING line; null: none
    } cases[] = {
        {"[Sleep]\r\nmax_fps = sixty\r\n", nullptr, "1024x768", 16, "Setting 'max_fps' in [Sleep] is 'sixty'"},
        {"[Sleep]\r\nmax_fps = 99999999999\r\n", nullptr, "1024x768", 16, "Setting 'max_fps' in [Sleep]"},
        {"[Sleep]\r\nmax_fps = 30.5\r\n", nullptr, "1024x768", 16, "Setting 'max_fps' in [Sleep]"},
        {"[Graphics]\r\nheight = 7x8\r\n", nullptr, "1024x768", 16, "Setting 'height' in [Graphics] is '7x8'"},
        {"[Graphics]\r\nwidth = -5\r\n", nullptr, "1024x768", 16, "Setting 'width' in [Graphics] is '-5'"},
        {"[Graphics]\r\nwidth = 0\r\n", nullptr, "1024x768", 16, "Setting 'width' in [Graphics] is '0'"},
        {"[Graphics]\r\nwidth = 640\r\n[Sleep]\r\nmax_fps = 0\r\n", nullptr, "640x768", 0, nullptr},
        {"", "[Game]\r\nlanguage = en\r\n[Graphics]\r\nwidth = wide\r\n", "800x600", 0,
         "Setting 'width' in [Graphics] is 'wide'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.shipped ? c.shipped : ""));
        writeFile("assets/config/config.ini", c.shipped ? c.shipped : shipped);
        writeFile("data/Plattervale/config.ini", c.user);
        calls().clear();
        std::unique_ptr<cPlatform> platform = makePlatform();
        EXPECT_NE(std::find(calls().begin(), calls().end(), std::string("window.create Plattervale ") + c.window),
                  calls().end());
        EXPECT_EQ(platform->getPeriod(cPlatform::PERIOD_NORMAL), c.normalPeriod);
        platform.reset();
        std::ifstream in(m_root + "/data/Plattervale/game.log", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t warning = text.find("\tWARNING\tSetting");
        if (!c.warning) {
            EXPECT_EQ(warning, std::string::npos) << text;
            continue;
        }
        ASSERT_NE(warning, std::string::npos) << text;
        // "\tWARNING\t" is 9 characters long (tab, seven letters, tab), so the comparison starts
        // at "Setting".
        EXPECT_EQ(text.compare(warning + 9, std::strlen(c.warning), c.warning), 0) << text.substr(warning);
        // Searching again from just past the first match ensures the bad value is warned about
        // only once.
        EXPECT_EQ(text.find("\tWARNING\tSetting", warning + 1), std::string::npos) << "warned once";
    }
}

}  // namespace
