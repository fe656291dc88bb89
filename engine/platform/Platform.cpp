/*
 * Starts and stops the engine. The constructor records the object in a file-level pointer, starts
 * the host's event queue, then creates the command line, device, file and log managers and the
 * other services in a fixed order, logging each step on the "game" log, and finally reads the
 * frame periods. Services that vary by host come from the factories in sPlatformServices; a
 * missing factory leaves that service null. The destructor releases the services in roughly the
 * reverse order and shuts SDL down last. Other threads hand steps to the main thread through a
 * mutex-guarded inbox, which takePostedSteps moves onto frameEvent.
 */
#include "platform/Platform.h"

#include <memory>
#include <string>

#include "core/CommandLine.h"
#include "core/Conversions.h"
#include "core/Device.h"
#include "core/EnvTags.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "core/Time.h"
#include "core/VersionCheck.h"
#include "host/HostClock.h"
#include "host/HostInstance.h"
#include "host/HostUrl.h"
#include "platform/ErrorReporter.h"

namespace {

// Ends the log line opened by each "Initializing ..." or "Release ..." step.
const char kComplete[] = "  complete.\r\n";
const char kOpenGlRequired[] =
    "The game requires OpenGL 3.3 or higher.\nPlease install or update the driver of your graphics card.";
const char kNoDisplay[] = "No display is available.\nPlease start the game on a desktop.";

// Set before startUp runs, so services created during start-up can already reach the object
// through getPlatformObject.
cPlatform* g_platform = nullptr;
// Set by quit when no window queue takes the quit message; runMessageLoop polls it between passes.
u8 g_quitFlag = 0;
// A window made before a failed start-up: the services that stay alive for the error report
// may still draw into it.
iPlatformWindow* g_windowOfFailedStart = nullptr;

// Takes what a factory made; nothing without a factory.
template <class T, class... A>
T* createThrough(const std::function<std::unique_ptr<T>(A&...)>& factory, A&... arguments) {
    // release() hands ownership to the raw member, which the destructor deletes.
    return factory ? factory(arguments...).release() : nullptr;
}

// Game time follows the clock the loop is paced by, so a run on a given clock is the same run.
class cLoopTime : public iTime {
public:
    // m_clock is set in the initializer list before the body runs, so a call to getCurrentTime
    // from inside startClock already reaches this override and its clock.
    explicit cLoopTime(const std::function<u32()>& clock) : m_clock(clock) { startClock(); }
    u32 getCurrentTime() const override { return m_clock(); }

private:
    std::function<u32()> m_clock;
};

}  // namespace

// ---- iPlatform ----

iPlatform::iPlatform() {
    cPlatformConfig::setLanguage(LMH::String());
    cPlatformConfig::resetStartupConfig();
}

// Steps that were posted but never taken are still owned by the inbox and are deleted here.
iPlatform::~iPlatform() {
    cScopedLock guard(m_inboxLock);
    for (iDelegate0<void>* step : m_inbox) delete step;
    m_inbox.clear();
}

LMH::String iPlatform::getLanguage() { return cPlatformConfig::getLanguage(); }

LMH::String iPlatform::getRateLink() { return LMH::String(); }

void iPlatform::submitLeaderboardScore(const LMH::String&, i64) {}

sStartupConfig& iPlatform::getStartupConfig() { return cPlatformConfig::getStartupConfig(); }

void iPlatform::postToFrameEvent(iDelegate0<void>* step) {
    if (!step) return;
    // The unique_ptr owns the step until push_back succeeds, so a push_back that throws deletes
    // the step instead of losing it.
    std::unique_ptr<iDelegate0<void>> owned(step);
    cScopedLock guard(m_inboxLock);
    m_inbox.push_back(step);
    owned.release();
}

void iPlatform::cancelPostedSteps(iDelegate0<void>* key) {
    if (!key) return;
    // The key is only a pattern to compare against, and it is deleted when the method returns.
    std::unique_ptr<iDelegate0<void>> owned(key);
    std::vector<iDelegate0<void>*> cancelled;
    {
        cScopedLock guard(m_inboxLock);
        std::vector<iDelegate0<void>*> kept;
        // Splits the inbox while keeping posting order. For example, an inbox of [A, B, A2] with
        // A2 equal to the key A leaves [B] and cancels A and A2.
        for (iDelegate0<void>* step : m_inbox) (key->equals(*step) ? cancelled : kept).push_back(step);
        m_inbox.swap(kept);
    }
    // The cancelled steps are deleted outside the lock, so their destructors never run while
    // posting threads wait.
    for (iDelegate0<void>* step : cancelled) delete step;
}

void iPlatform::takePostedSteps() {
    std::vector<iDelegate0<void>*> steps;
    {
        cScopedLock guard(m_inboxLock);
        // The swap empties the inbox in one locked step. Anything posted while these steps are
        // being subscribed waits for the next frame.
        steps.swap(m_inbox);
    }
    for (iDelegate0<void>* step : steps) frameEvent.subscribe(step);
}

// ---- cPlatform: start-up and shut-down ----

// The icon id names a resource of a program file; the window's icon comes from a file here.
cPlatform::cPlatform(const LMH::String& commandLine, u16 /*iconId*/, const sGameHooks& hooks,
                     const sPlatformServices& services)
    : m_hooks(hooks), m_services(services) {
    // The loop always has a clock and a sleep.
    if (!m_services.clock) m_services.clock = []() -> u32 { return hostClockMs(); };
    if (!m_services.sleep) m_services.sleep = [](u32 milliseconds) { hostSleepMs(milliseconds); };
    g_platform = this;
    // Reset on each construction, so a quit from an earlier platform does not end this run's loop
    // at once.
    g_quitFlag = 0;
    try {
        startUp(commandLine);
    } catch (...) {
        // The services made so far stay alive until the process ends: the error report is
        // written and shown through them.
        if (m_window) g_windowOfFailedStart = m_window;
        // The pointer is cleared before rethrowing, so getPlatformObject reports null after a
        // failed start-up.
        g_platform = nullptr;
        throw;
    }
}

void cPlatform::startUp(const LMH::String& commandLine) {
    // SDL turns SIGINT and SIGTERM into a close request, but only where their action is the
    // default one.
    Host::restoreDefaultStopSignals();
    // The event queue runs whatever the switches say, so a run without graphics needs no
    // display; video starts with the OpenGL check.
    std::string error;
    if (!Host::initEvents(error)) {
        throw Debug::Exception("The event queue could not be started: " + LMH::String::fromUtf8(error));
    }
    // Lets the destructor shut SDL down only when the event queue actually started.
    m_sdlStarted = true;

    randomize();
    // Only a command line created here is kept in m_commandLine. One that already exists is used
    // but never deleted by this object.
    if (!cCommandLine::getInstance()) m_commandLine = new cCommandLine(commandLine);
    m_device = new cDevice();

    // The record is reset to its defaults before the game's hook fills in the asset folders,
    // because the file manager created next reads them.
    cPlatformConfig::resetStartupConfig();
    if (m_hooks.getAssetFolders) m_hooks.getAssetFolders(getStartupConfig());

    m_fileManager = new cFileManager(LMH::String("fqk"));
    // A saved error report takes the user's data files along.
    Debug::setReportUserFolder(m_fileManager->getUserFolder());
    m_logManager = new cLogManager();
    // logLine writes to this "game" log. Before this point, log lines are dropped.
    m_logManager->getLog(LMH::String("game"), true);
    logLine("File manager & log manager have been created.\r\n");

    logLine("Check user data version...");
    checkLocalStorageVersion();

    createServices();

    logLine("Engine is created.\r\n");
    // Runs after createServices because the "Sleep" values are read through the settings service.
    readFramePeriods();
}

void cPlatform::createServices() {
    const sStartupConfig& config = getStartupConfig();
    const bool graphics = config.enableGraphics != 0;
    // Text and input depend on graphics. With enableText = 1 and enableGraphics = 0, no font
    // manager or debug text is created.
    const bool text = config.enableText != 0 && graphics;
    const bool sound = config.enableSound != 0;
    const bool input = config.enableInput != 0 && graphics;

    logLine("Initializing environment tags...");
    m_envTags = new cEnvTags();
    logLine(kComplete);

    logLine("Initializing settings manager...");
    m_settings = new cSettings();
    logLine(kComplete);

    logLine("Initializing string manager...");
    m_stringManager = new cStringManager();
    logLine(kComplete);

    logLine("Initializing timer...");
    // The game timer reads the same clock that runMessageLoop paces frames by.
    m_timer = new cLoopTime(m_services.clock);
    logLine(kComplete);

    logLine("Initializing game preferences...");
    m_prefs = new cPrefs(true);
    logLine(kComplete);

    if (text) {
        logLine("Initializing font manager...");
        m_fontManager = createThrough(m_services.createFontManager);
        logLine(kComplete);
    }
    if (graphics) {
        logLine("Check SDL video and OpenGL...");
        // Throws before any window exists when OpenGL or a display is missing.
        checkOpenGl();

        logLine("Create game window...");
        createWindow();
        logLine(kComplete);

        logLine("Initializing graphics...");
        // Graphics is created after the window and is given the platform so it can reach that
        // window.
        m_graphics = createThrough(m_services.createGraphics, *this);
        logLine(kComplete);
    }
    if (sound) {
        logLine("Initializing sound...");
        m_sound = createThrough(m_services.createSound);
        logLine(kComplete);
    }

    logLine("Initializing resource manager...");
    // Created whatever the switches say, but it stays null when there is no factory.
    m_resourceManager = createThrough(m_services.createResourceManager);
    logLine(kComplete);

    if (input) {
        logLine("Initializing input...");
        m_input = createThrough(m_services.createInput, *this);
        logLine(kComplete);

        logLine("Initializing keyboard layout...");
        m_keyboardLayout = createThrough(m_services.createKeyboardLayout);
        logLine(kComplete);
    }
    if (text) {
        logLine("Initializing debug text...");
        m_debugText = createThrough(m_services.createDebugText);
        logLine(kComplete);
    }
    m_httpSession = createThrough(m_services.createHttpSession);
}

void cPlatform::checkOpenGl() {
    std::string detail;
    // Without a check function, video counts as ready.
    const eVideoCheck check = m_services.checkOpenGl ? m_services.checkOpenGl(detail) : eVideoCheck::Ready;
    if (check != eVideoCheck::Ready) {
        const bool noDisplay = check == eVideoCheck::NoDisplay;
        logLine(noDisplay ? "  no display is available.\r\n" : "  no OpenGL has been found.\r\n", LEVEL_ERROR);
        // The host's detail goes to the debug level only. The exception carries the user-facing
        // message.
        if (!detail.empty()) logLine("  " + LMH::String::fromUtf8(detail), LEVEL_DEBUG);
        throw Debug::Exception(LMH::String(noDisplay ? kNoDisplay : kOpenGlRequired));
    }
    logLine(detail.empty() ? LMH::String("  OpenGL has been found.\r\n")
                           : "  OpenGL has been found, SDL video driver " + LMH::String::fromUtf8(detail) + ".\r\n");
}

void cPlatform::readFramePeriods() {
    const u32 anyRate = 0xFFFFFFFFu;
    // max_fps defaults to 0, which means no wait. The other three rates default to the normal
    // rate. With max_fps = 60 and no other keys, every period is 1000 / 60 = 16 ms.
    const u32 normal = getNumberSetting("Sleep", "max_fps", 0, 0, anyRate);
    m_periods[PERIOD_NORMAL] = periodFromRate(normal);
    m_periods[PERIOD_MINIMIZED] = periodFromRate(getNumberSetting("Sleep", "max_fps_minimized", normal, 0, anyRate));
    m_periods[PERIOD_INACTIVE] = periodFromRate(getNumberSetting("Sleep", "max_fps_inactive", normal, 0, anyRate));
    m_periods[PERIOD_LOST_DEVICE] =
        periodFromRate(getNumberSetting("Sleep", "max_fps_lost_device", normal, 0, anyRate));
}

// Integer division: any rate above 1000 gives 0, so the loop never sleeps.
u32 cPlatform::periodFromRate(u32 rate) { return rate == 0 ? 0 : 1000u / rate; }

cPlatform::~cPlatform() {
    delete m_httpSession;
    m_httpSession = nullptr;

    // Takes each member by reference so it is nulled after the delete.
    auto release = [this](const char* line, auto*& service) {
        logLine(line);
        delete service;
        service = nullptr;
        logLine(kComplete);
    };
    release("Release debug text...", m_debugText);
    logLine("Release keyboard layout...");
    // The layout is unloaded before it is deleted.
    if (m_keyboardLayout) m_keyboardLayout->unload();
    delete m_keyboardLayout;
    m_keyboardLayout = nullptr;
    logLine(kComplete);
    release("Release input...", m_input);
    release("Release resource manager...", m_resourceManager);
    release("Release sound...", m_sound);
    // Graphics is released before the window is deleted further down.
    release("Release graphics...", m_graphics);
    release("Release game preferences...", m_prefs);
    release("Release timer...", m_timer);
    release("Release font manager...", m_fontManager);
    release("Release string manager...", m_stringManager);
    release("Release environment tags...", m_envTags);
    release("Release settings manager...", m_settings);
    release("Release file manager...", m_fileManager);
    release("Release command line data...", m_commandLine);

    // Deleted only after the last release step has been logged. Later logLine calls find no log
    // manager and write nothing.
    delete m_logManager;
    m_logManager = nullptr;
    delete m_device;
    m_device = nullptr;

    // Kept, hidden after a close, until graphics was released: its OpenGL context had to outlive
    // every object drawn with it.
    delete m_window;
    m_window = nullptr;
    // SDL shuts down last, after the window that uses it.
    if (m_sdlStarted) Host::quitSdl();
    g_platform = nullptr;
}

void cPlatform::logLine(const LMH::String& text, eLogLevel level) {
    // Quietly does nothing when no log manager is registered.
    if (iLogManager* logs = iLogManager::getInstance()) logs->getLog(LMH::String("game"))->write(level, text);
}

// ---- cPlatform: operations ----

void cPlatform::quit() {
    // Without a window (or without its queue) nobody reads a message: the flag ends the loop.
    if (!m_window || !Host::postQuit()) g_quitFlag = 1;
}

void cPlatform::openUrl(const LMH::String& url) {
    const std::string address = url.toUtf8();
    // Addresses come from web replies too: none of them may open a local file or program.
    if (!Host::isOpenableUrl(address)) {
        logLine("Refused to open an address that is not an http or https URL.", LEVEL_WARNING);
        return;
    }
    logLine("Opening " + url);
    // A host-supplied opener takes precedence over the default one.
    if (m_services.openUrl) {
        m_services.openUrl(address);
    } else {
        Host::openUrl(address);
    }
}

iPlatformCursor* cPlatform::createCursor() {
    const sStartupConfig& config = getStartupConfig();
    // Both switches are needed, matching the rule in createServices that input depends on
    // graphics.
    if (!config.enableInput || !config.enableGraphics) return nullptr;
    logLine("Creating cursor...");
    // m_cursor keeps the latest cursor so windowProc can forward mouse moves to it. Without a
    // factory, the previous value is returned.
    if (m_services.createCursor) m_cursor = m_services.createCursor();
    logLine(kComplete);
    return m_cursor;
}

bool cPlatform::hasOption(const LMH::String& name) {
    const cCommandLine* commandLine = cCommandLine::getInstance();
    // Asks the command-line singleton, which may have been created outside this object.
    return commandLine && commandLine->hasOption(name);
}

LMH::String cPlatform::getOption(const LMH::String& name) {
    const cCommandLine* commandLine = cCommandLine::getInstance();
    return commandLine ? commandLine->getOption(name) : LMH::String();
}

void cPlatform::setLanguage(const LMH::String& list) { cPlatformConfig::setLanguage(list); }

cPlatform* cPlatform::getPlatformObject() { return g_platform; }

bool cPlatform::isQuitFlagSet() { return g_quitFlag != 0; }

LMH::String getSetting(const LMH::String& section, const LMH::String& key) {
    iSettings* settings = iSettings::getInstance();
    // Returns an empty string when no settings service is registered.
    return settings ? settings->get(section, key) : LMH::String();
}
