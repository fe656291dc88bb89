/*
 * Shared state lives in function-local statics (calls, wantedConfig, gameUpdateAction, fakes),
 * because the game hooks are plain functions without context, and inline functions give every test
 * file the same instance. Each fake service writes its creation, calls and deletion into calls().
 * Graphics, input and window also register themselves in fakes() while they exist, so a test can
 * reach the live object the platform made. PlatformTest's SetUp writes the asset files and resets
 * every static before a test calls makePlatform, and TearDown puts back the environment, the log
 * hook and the start-up record.
 */
#pragma once
// A temporary world for whole platform objects: an asset tree and private XDG folders under a
// temporary root, game hooks that point the file manager at it, and recording stand-ins for
// every service the platform creates through its seams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/CommandLine.h"
#include "core/Device.h"
#include "core/EnvTags.h"
#include "core/FileManager.h"
#include "core/Log.h"
#include "core/LogHook.h"
#include "core/PackFile.h"
#include "core/Prefs.h"
#include "core/Settings.h"
#include "core/StartupConfig.h"
#include "core/StringManager.h"
#include "core/Time.h"
#include "host/HostEvents.h"
#include "platform/Platform.h"

namespace platformfixture {

namespace fs = std::filesystem;

// What the stand-ins and hooks did, in order.
inline std::vector<std::string>& calls() {
    // A function-local static is made on first use, so there is no start-up order problem between
    // files that include this header.
    static std::vector<std::string> list;
    return list;
}
inline void record(const std::string& what) { calls().push_back(what); }

// The start-up record the asset-folder hook hands the platform: the test's asset folder, a log
// only in the file, and the switches of the test.
inline sStartupConfig& wantedConfig() {
    // Reset by SetUp and pointed at the test's asset folder; tests change fields of it before
    // makePlatform.
    static sStartupConfig config;
    return config;
}
inline void fakeGetAssetFolders(sStartupConfig& config) {
    record("getAssetFolders");
    // Replaces the whole record the platform hands in.
    config = wantedConfig();
}
inline void fakeGameInit() { record("gameInit"); }
inline void fakeGameShutdown() { record("gameShutdown"); }
// Run by every gameUpdate after it is recorded (the tests' way into the running loop).
inline std::function<void()>& gameUpdateAction() {
    static std::function<void()> action;
    return action;
}
inline void fakeGameUpdate() {
    record("gameUpdate");
    // Checked first, because calling an empty std::function throws std::bad_function_call.
    if (gameUpdateAction()) gameUpdateAction()();
}
inline void fakeGameDraw() { record("gameDraw"); }
inline void fakeWindowClose() { record("onWindowClose"); }

// All six hooks are set, each to a function that records its own name.
inline sGameHooks fakeHooks() {
    sGameHooks hooks;
    hooks.gameInit = &fakeGameInit;
    hooks.gameShutdown = &fakeGameShutdown;
    hooks.gameUpdate = &fakeGameUpdate;
    hooks.gameDraw = &fakeGameDraw;
    hooks.onWindowClose = &fakeWindowClose;
    hooks.getAssetFolders = &fakeGetAssetFolders;
    return hooks;
}

// Live stand-ins, for the tests to steer and inspect; null while none exists.
struct sFakes;
// Declared before the fakes, because their constructors, defined after sFakes, register themselves
// in it.
inline sFakes& fakes();

// A service with no calls; only its creation and deletion, with its name, show in calls().
class cFakeService : public iPlatformService {
public:
    explicit cFakeService(const std::string& name) : m_name(name) { record("create " + name); }
    ~cFakeService() override { record("delete " + m_name); }

private:
    std::string m_name;
};

class cFakeGraphics : public iPlatformGraphics {
public:
    cFakeGraphics();
    ~cFakeGraphics() override;
    bool isFullscreen() override { return fullscreen; }
    bool canWindowFitDesktop() override { return canFit; }
    void requestReset() override { record("requestReset"); }
    void windowResized() override { record("windowResized"); }
    bool isDeviceReady() override { return ready; }
    void beginFrame() override { record("beginFrame"); }
    void lockBatch() override { record("lockBatch"); }
    void unlockBatch() override { record("unlockBatch"); }
    void present() override { record("present"); }
    // Counted, not recorded, so invalidations never appear in calls().
    void invalidateFrame() override { ++invalidations; }

    int invalidations = 0;
    bool fullscreen = false;
    bool canFit = true;
    // Tests set this false to model a lost device, which the loop's pacing reacts to.
    bool ready = true;
};

class cFakeInput : public iPlatformInput {
public:
    cFakeInput();
    ~cFakeInput() override;
    void update() override { record("input.update"); }
    bool hasCharHandlers() override { return charHandlers; }
    // The unit is logged in decimal, so 0xE9 shows as "queueChar 233".
    void queueChar(u32 unit) override { record("queueChar " + std::to_string(unit)); }

    // When true, the loop tests expect the keyboard layout to be reactivated before each queued
    // character.
    bool charHandlers = false;
};

class cFakeSound : public iPlatformSound {
public:
    cFakeSound() { record("create sound"); }
    ~cFakeSound() override { record("delete sound"); }
    void update() override { record("sound.update"); }
};

class cFakeKeyboardLayout : public iPlatformKeyboardLayout {
public:
    cFakeKeyboardLayout() { record("create keyboard layout"); }
    ~cFakeKeyboardLayout() override { record("delete keyboard layout"); }
    void unload() override { record("keyboard layout.unload"); }
    void reactivate() override { record("keyboard layout.reactivate"); }
};

class cFakeDebugText : public iPlatformDebugText {
public:
    cFakeDebugText() { record("create debug text"); }
    ~cFakeDebugText() override { record("delete debug text"); }
    void updateText() override { record("debugText.updateText"); }
};

class cFakeCursor : public iPlatformCursor {
public:
    // The cursor lives inside sFakes; createCursor hands out its address instead of a new object.
    void onMouseMove() override { record("cursor.onMouseMove"); }
};

class cFakeWindow : public iPlatformWindow {
public:
    cFakeWindow();
    ~cFakeWindow() override;
    // Records the title and the size, then fails when failure is set, copying the text into error
    // for the platform's message.
    bool create(const LMH::String& title, u32 width, u32 height, std::string& error) override {
        record("window.create " + title.toUtf8() + " " + std::to_string(width) + "x" + std::to_string(height));
        if (!failure.empty()) error = failure;
        return failure.empty();
    }
    void setIcon(const LMH::String& path) override { iconPath = path.toUtf8(); }
    void show() override { record("window.show"); }
    void hide() override { record("window.hide"); }
    void restore() override { record("window.restore"); }
    void raise() override { record("window.raise"); }
    bool isMinimized() override { return minimized; }

    // Set by a test before makePlatform; each window made afterwards copies it into failure when
    // it is constructed.
    static std::string& nextFailure() {
        static std::string text;
        return text;
    }
    // The default member initializer runs at construction, so changing nextFailure later does not
    // affect a window that already exists.
    std::string failure = nextFailure();
    std::string iconPath;
    bool minimized = false;
};

struct sFakes {
    cFakeGraphics* graphics = nullptr;
    cFakeInput* input = nullptr;
    cFakeWindow* window = nullptr;
    cFakeCursor cursor;
    // The loop's clock, its sleeps and priority changes.
    u32 now = 1000;
    u32 frameTime = 0;  // added to the clock by every gameUpdate of stepping hooks
    // Each requested sleep in milliseconds, in order.
    std::vector<u32> sleeps;
    // Each setThreadPriority argument, in order; true asks for a priority below normal.
    std::vector<bool> priorities;
};
inline sFakes& fakes() {
    static sFakes instance;
    return instance;
}

inline cFakeGraphics::cFakeGraphics() {
    record("create graphics");
    fakes().graphics = this;
}
inline cFakeGraphics::~cFakeGraphics() {
    record("delete graphics");
    // Cleared on deletion, so a test can tell that no graphics object is alive.
    fakes().graphics = nullptr;
}
inline cFakeInput::cFakeInput() {
    record("create input");
    fakes().input = this;
}
inline cFakeInput::~cFakeInput() {
    record("delete input");
    fakes().input = nullptr;
}
// Nothing is recorded here, since window.create records the step; deletion is recorded so tests
// can order it against graphics.
inline cFakeWindow::cFakeWindow() { fakes().window = this; }
inline cFakeWindow::~cFakeWindow() {
    record("delete window");
    fakes().window = nullptr;
}

// Every seam filled with a stand-in; the clock, sleep and priority recorded.
inline sPlatformServices fakeServices() {
    sPlatformServices services;
    services.createFontManager = [] { return std::unique_ptr<iPlatformService>(new cFakeService("font manager")); };
    // Reports Ready and leaves error untouched.
    services.checkOpenGl = [](std::string&) {
        record("checkOpenGl");
        return eVideoCheck::Ready;
    };
    services.createWindow = [] { return std::unique_ptr<iPlatformWindow>(new cFakeWindow()); };
    services.createGraphics = [](cPlatform&) { return std::unique_ptr<iPlatformGraphics>(new cFakeGraphics()); };
    services.createSound = [] { return std::unique_ptr<iPlatformSound>(new cFakeSound()); };
    services.createResourceManager = [] {
        return std::unique_ptr<iPlatformService>(new cFakeService("resource manager"));
    };
    services.createInput = [](cPlatform&) { return std::unique_ptr<iPlatformInput>(new cFakeInput()); };
    services.createKeyboardLayout = [] {
        return std::unique_ptr<iPlatformKeyboardLayout>(new cFakeKeyboardLayout());
    };
    services.createDebugText = [] { return std::unique_ptr<iPlatformDebugText>(new cFakeDebugText()); };
    services.createHttpSession = [] { return std::unique_ptr<iPlatformService>(new cFakeService("HttpSession")); };
    // Returns a pointer into fakes() rather than a new object.
    services.createCursor = []() -> iPlatformCursor* {
        record("create cursor");
        return &fakes().cursor;
    };
    services.flushPendingReleases = [] { record("flushPendingReleases"); };
    // The loop's time is whatever fakes().now holds, so tests step it by hand and can make it
    // wrap.
    services.clock = [] { return fakes().now; };
    services.sleep = [](u32 milliseconds) { fakes().sleeps.push_back(milliseconds); };
    services.setThreadPriority = [](bool below) { fakes().priorities.push_back(below); };
    return services;
}

// A failed start-up leaves its services alive for the error report; a test lets them go here.
inline void releaseServicesOfFailedStart() {
    delete iPrefs::getInstance();
    delete iTime::getInstance();
    delete iStringManager::getInstance();
    delete iSettings::getInstance();
    delete EnvTags::getInstance();
    delete iLogManager::getInstance();
    delete iFileManager::getInstance();
    delete Device::getInstance();
    delete cCommandLine::getInstance();
    // SDL is shut down after the objects that were left alive are deleted.
    Host::quitSdl();
}

using testsupport::SavedVariable;

// Sleep rates in frames per second. The loop tests expect periods of 1000 divided by the rate, cut
// to whole milliseconds: 60 gives 16, 10 gives 100, 20 gives 50, and 5 gives 200.
inline const char* kDefaultConfig =
    "[Game]\r\nlanguage = en\r\n\r\n[Sleep]\r\nmax_fps = 60\r\nmax_fps_minimized = 10\r\n"
    "max_fps_inactive = 20\r\nmax_fps_lost_device = 5\r\n";

// A spreadsheet-XML string table with a header row of id and language, and two ids, window_title
// and other_title, that the window tests use as titles.
inline const char* kStrings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
    "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
    " <Worksheet ss:Name=\"Main\"><Table>\n"
    "  <Row><Cell><Data ss:Type=\"String\">id</Data></Cell><Cell><Data ss:Type=\"String\">en</Data></Cell></Row>\n"
    "  <Row><Cell><Data ss:Type=\"String\">window_title</Data></Cell>"
    "<Cell><Data ss:Type=\"String\">Plattervale</Data></Cell></Row>\n"
    "  <Row><Cell><Data ss:Type=\"String\">other_title</Data></Cell>"
    "<Cell><Data ss:Type=\"String\">Pl\xC3\xA4ttervale Test</Data></Cell></Row>\n"
    " </Table></Worksheet>\n"
    "</Workbook>\n";

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the pattern in place, so the array must be writable.
        char pattern[] = "/tmp/pv_platform_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // User and runtime folders go under the temporary root; m_saved keeps what they were, so
        // TearDown can put it back.
        testsupport::pointUserFoldersInto(m_root, m_saved);
        testsupport::pointRuntimeFolderInto(m_root, m_saved);
        testsupport::saveVariables({"SDL_VIDEODRIVER"}, m_saved);
        // Saved because the platform changes both the start-up record and the log hook.
        m_savedConfig = cPlatformConfig::getStartupConfig();
        m_savedHook = Debug::getLogHook();

        // The text of app.path names the data subfolder that gameLog reads game.log from.
        writeFile("assets/config/app.path", "Plattervale");
        writeFile("assets/config/config.ini", kDefaultConfig);
        writeFile("assets/config/fonts.ini", "");
        writeFile("assets/config/version.ini", "[UserData]\r\nversion = 1\r\n");
        writeFile("assets/xml/strings.xml", kStrings);

        // The statics outlive every test, so each one is reset here, before makePlatform can see
        // old values.
        calls().clear();
        fakes().sleeps.clear();
        fakes().priorities.clear();
        fakes().now = 1000;
        fakes().frameTime = 0;
        cFakeWindow::nextFailure().clear();
        gameUpdateAction() = nullptr;
        wantedConfig() = sStartupConfig();
        wantedConfig().assetFolders = LMH::String::fromUtf8(m_root + "/assets");
        wantedConfig().logMask = 2;
    }

    void TearDown() override {
        gameUpdateAction() = nullptr;
        Debug::setLogHook(m_savedHook);
        cPlatformConfig::getStartupConfig() = m_savedConfig;
        m_saved.clear();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing inside TearDown.
        fs::remove_all(m_root, ignored);
    }

    std::unique_ptr<cPlatform> makePlatform(const std::string& commandLine = std::string(),
                                            const sPlatformServices& services = fakeServices()) {
        // Each call makes fresh hooks; the services are fakeServices() unless a test passes its
        // own set.
        return std::unique_ptr<cPlatform>(
            new cPlatform(LMH::String::fromUtf8(commandLine), 666, fakeHooks(), services));
    }

    void writeFile(const std::string& relative, const std::string& bytes) const {
        testsupport::writeFileBytes(m_root + "/" + relative, bytes);
    }

    // The messages of the "game" log in order, each without the line end the log adds.
    std::vector<std::string> gameLog() const {
        std::ifstream in(m_root + "/data/Plattervale/game.log", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each log line starts with "<h:mm:ss>", a tab, the level and a tab. Everything up to the
        // next prefix is one message. For example, "<0:00:01>\tNOTICE\thi\r\n<0:00:02>..." gives
        // "hi".
        static const std::regex prefix("<\\d+:\\d\\d:\\d\\d>\t(ERROR|WARNING|NOTICE|DEBUG)\t");
        std::vector<std::string> messages;
        std::vector<std::pair<std::size_t, std::size_t>> starts;  // match begin, message begin
        for (std::sregex_iterator it(text.begin(), text.end(), prefix), end; it != end; ++it)
            starts.emplace_back(it->position(), it->position() + it->length());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // The last message runs to the end of the text.
            const std::size_t stop = i + 1 < starts.size() ? starts[i + 1].first : text.size();
            std::string message = text.substr(starts[i].second, stop - starts[i].second);
            // Only one trailing CRLF is removed, so a message spanning several lines keeps its
            // inner line breaks.
            if (message.size() >= 2 && message.compare(message.size() - 2, 2, "\r\n") == 0)
                message.erase(message.size() - 2);
            messages.push_back(message);
        }
        return messages;
    }

    std::string m_root;

private:
    testsupport::SavedVariables m_saved;
    sStartupConfig m_savedConfig;
    Debug::LogLineHook m_savedHook = nullptr;
};

}  // namespace platformfixture
