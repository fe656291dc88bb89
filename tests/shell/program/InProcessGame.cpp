/*
 * Runs the game's own entry point inside the test process on an X11 window, with the test's body
 * standing in for the paced main loop. The constructor builds the scratch folders and save, then
 * points environment variables at them; addUserFiles, replaceAssetFile, addProgress and changeSave
 * belong before run, and readProgress after it. run installs platform services whose clock reads
 * m_now and whose main loop records the platform and window, focuses the window through xdotool
 * and calls the body; step moves m_now by m_frameStep and asks the platform for one frame. Every
 * failure goes through fail, which keeps only the first reason, and the setup methods and run
 * return false at once while an error is set.
 */
#include "InProcessGame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Prefs.h"
#include "core/StartupConfig.h"
#include "host/HostWindow.h"
#include "online/HttpSession.h"
#include "online/OnlineServices.h"
#include "platform/GraphicsLibraries.h"
#include "platform/Platform.h"
#include "progress/UserData.h"
#include "services/DefaultServices.h"
#include "shell/GameEntry.h"
#include "ui/UIPlatformServices.h"

// Last: the X headers define names other headers use.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace inprocess {

namespace {

// The game's design screen.
const sPoint kLogical(1024, 768);

// A comma-separated pair: the replaced copy when one was made, else the source tree's assets, then
// always the source tree's assets-pc; with an empty copy and a source of "/src" this gives
// "/src/assets,/src/assets-pc".
std::string assetFolders(const std::string& assets) {
    const std::string source = PV_SOURCE_DIR;
    return (assets.empty() ? source + "/assets" : assets) + "," + source + "/assets-pc";
}

// Requests the server refuses fail the call; Xlib's own handler would end the process.
int keepGoing(Display*, XErrorEvent*) { return 0; }

}  // namespace

cInProcessGame::cInProcessGame(const std::vector<std::string>& players) : m_scratch(gameprogram::sProgramSetup()) {
    const std::string& root = m_scratch.getScratchFolder();
    // An empty folder means the scratch setup failed, so no save or environment is built on it.
    if (root.empty()) {
        fail("no scratch folder");
        return;
    }
    // The save is written by a child process, before this one touches the folders.
    if (!m_scratch.addPlayers(players, std::string(PV_SOURCE_DIR) + "/assets")) {
        fail(m_scratch.getError());
        return;
    }
    for (const auto& variable : gameprogram::scratchEnvironment(root)) {
        // Each variable is recorded in a SavedVariable before setenv overwrites it, and the
        // records live as long as this object.
        m_savedVariables.emplace_back(new testsupport::SavedVariable(variable.first.c_str()));
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
}

cInProcessGame::~cInProcessGame() {
    // Only the connection run opened is closed here; m_windowDisplay is the game's own connection
    // and is left alone.
    if (m_display) XCloseDisplay(m_display);
}

bool cInProcessGame::fail(const std::string& reason) {
    // Later failures often follow from the first, so keeping the first reason keeps the cause;
    // returning false lets callers write "return fail(...)" or "ok || fail(...)".
    if (m_error.empty()) m_error = reason;
    return false;
}

bool cInProcessGame::run(const std::function<void()>& body) {
    // A failed constructor or setup step turns run into a no-op that reports that same error.
    if (!m_error.empty()) return false;
    // Mesa keeps blocks to the end that only its own data points to: the leak check at exit sees
    // them held only while its libraries stay loaded.
    keepGraphicsLibrariesLoaded();
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return fail("no X display");
    XSetErrorHandler(&keepGoing);

    sPlatformServices services = makeDefaultPlatformServices();
    // The game's time moves only when step advances m_now, so a run's timing depends on frames
    // stepped, not on wall time.
    services.clock = [this] { return m_now; };
    if (m_urlOpener) services.openUrl = m_urlOpener;
    // The body is captured by reference, which holds because runPlatform calls this loop before
    // run returns.
    services.mainLoop = [this, &body](cPlatform& platform) {
        m_platform = &platform;
        iPlatformWindow* window = platform.getWindow();
        Host::Window* host = window ? window->hostWindow() : nullptr;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        // The body runs only when the window exists, SDL hands back its system info and that info
        // is for X11; otherwise the reason is recorded and the game shuts down.
        if (!host || !SDL_GetWindowWMInfo(host->native(), &info) || info.subsystem != SDL_SYSWM_X11) {
            fail("the game's window is no X11 window");
        } else {
            // Kept as a decimal string for xdotool; capture parses it back with stoul.
            m_windowId = std::to_string(static_cast<unsigned long>(info.info.x11.window));
            m_windowDisplay = info.info.x11.display;
            // The keys go to the focused window; --sync waits on the X server only.
            const std::string failure = gameprogram::runXdotool({"windowfocus", "--sync", m_windowId});
            if (failure.empty())
                body();
            else
                fail(failure);
        }
        // Cleared once the body returns, so step afterwards returns false and readProgress is
        // allowed.
        m_platform = nullptr;
        m_windowDisplay = nullptr;
    };
    // The UI and the HTTP session get the same services the platform runs with, the test's clock
    // included.
    UI::installPlatformServices(services);
    online::installHttpSession(services);
    // Statistics and leaderboard reports as the game's own entry has them, for this run.
    online::cOnlineServices onlineServices;
    online::setServices(&onlineServices);
    // Its destructor runs on every way out of run, the catch's return included, and before
    // onlineServices is destroyed, since it was declared after it.
    struct sRestore {
        ~sRestore() { online::setServices(nullptr); }
    } restore;
    // Scaled down: the software renderer draws every frame of the run.
    const std::string commandLine = "-assets=\"" + assetFolders(m_assets) + "\" -forced_scale=0.5";
    try {
        runPlatform(LMH::String::fromUtf8(commandLine), 666, getGameHooks(), services);
    } catch (const Debug::Exception& exception) {
        return fail("the run threw: " + exception.getMessage().toUtf8());
    }
    // Also false when the main loop or the body recorded a failure through fail.
    return m_error.empty();
}

bool cInProcessGame::replaceAssetFile(const std::string& name, const std::string& text) {
    if (!m_error.empty()) return false;
    std::error_code error;
    // The first call copies the whole shipped tree into the scratch folder; later calls reuse that
    // copy, so several files can be replaced.
    if (m_assets.empty()) {
        const std::string copy = getScratchFolder() + "/assets";
        std::filesystem::copy(std::string(PV_SOURCE_DIR) + "/assets", copy, std::filesystem::copy_options::recursive,
                              error);
        if (error) return fail("the assets could not be copied: " + error.message());
        m_assets = copy;
    }
    std::filesystem::create_directories(std::filesystem::path(m_assets + "/" + name).parent_path(), error);
    std::ofstream out(m_assets + "/" + name, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The stream's state after close reports a failed open or write.
    return out ? true : fail("the asset " + name + " could not be written");
}

bool cInProcessGame::addUserFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    if (!m_error.empty()) return false;
    // The scratch program's own reason is taken only when its call fails.
    return m_scratch.addUserFiles(files, std::string(PV_SOURCE_DIR) + "/assets") || fail(m_scratch.getError());
}

bool cInProcessGame::step() {
    // Outside run there is no platform: nothing happens and the clock does not move.
    if (!m_platform) return false;
    m_now += m_frameStep;
    ++m_frames;
    return m_platform->stepFrame();
}

bool cInProcessGame::stepUntil(const std::function<bool()>& ready, int frames) {
    // ready is checked before each frame and once after the last, so frames of 0 just checks it
    // once; a game that ends stops the wait with false.
    for (int frame = 0; frame < frames; ++frame) {
        if (ready()) return true;
        if (!step()) return false;
    }
    return ready();
}

gameprogram::cCapture cInProcessGame::capture() {
    gameprogram::cCapture shot;
    std::string reason;
    if (!m_display || m_windowId.empty()) fail("no window");
    else if (!gameprogram::captureWindow(m_display, std::stoul(m_windowId), kLogical, shot, reason)) fail(reason);
    return shot;
}

gameprogram::cCapture cInProcessGame::stepUntilShown(const std::function<bool(const gameprogram::cCapture&)>& shows,
                                                     int frames) {
    gameprogram::cCapture shot;
    stepUntil(
        [&] {
            shot = capture();
            // An empty capture ends the wait at once, so stepping stops as soon as capturing
            // fails.
            return shot.isEmpty() || shows(shot);
        },
        frames);
    // Frames ran out with the last capture still failing the check; an empty capture from a
    // failure is returned as is.
    if (!shot.isEmpty() && !shows(shot)) return gameprogram::cCapture();
    return shot;
}

// ---- the player's progress, as the save file holds it ----

bool cInProcessGame::addProgress(const std::function<void(cUserData&)>& fill) {
    if (!m_error.empty()) return false;
    return m_scratch.writeInChild(
               [&fill] {
                   // The preferences object exists before the record, and the record is saved
                   // before the preferences.
                   cPrefs prefs(true);
                   cUserData data;
                   fill(data);
                   data.save();
                   prefs.save();
               },
               std::string(PV_SOURCE_DIR) + "/assets", "progress") ||
           fail(m_scratch.getError());
}

bool cInProcessGame::changeSave(const std::function<void(iPrefs&)>& change) {
    if (!m_error.empty()) return false;
    return m_scratch.writeInChild(
               [&change] {
                   cPrefs prefs(true);
                   change(prefs);
                   prefs.save();
               },
               std::string(PV_SOURCE_DIR) + "/assets", "save change") ||
           fail(m_scratch.getError());
}

bool cInProcessGame::readProgress(const std::function<void(const cUserData&)>& read) {
    // Only when no run is in progress.
    if (m_platform) return fail("the progress is read after the run");
    // The run's file manager and preferences are gone: this reads the file afresh.
    const sStartupConfig savedConfig = cPlatformConfig::getStartupConfig();
    cPlatformConfig::resetStartupConfig();
    cPlatformConfig::getStartupConfig().assetFolders = LMH::String::fromUtf8(std::string(PV_SOURCE_DIR) + "/assets");
    bool ok = true;
    try {
        cFileManager files(LMH::String("fqk"), LMH::String::fromUtf8(getScratchFolder()));
        cPrefs prefs(true);
        prefs.setEnabled(false);  // read only
        cUserData data;
        data.load();
        read(data);
    } catch (const Debug::Exception& exception) {
        ok = fail("the progress could not be read: " + exception.getMessage().toUtf8());
    }
    cPlatformConfig::getStartupConfig() = savedConfig;
    return ok;
}

}  // namespace inprocess
