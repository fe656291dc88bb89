#pragma once
// The game program as a player runs it, on the current X display, with scratch user folders: its
// log read line by line as it comes, its window found, real input sent through the X server with
// xdotool, the window's pixels read back, and its end collected.
//
//   gameprogram::cGameProgram program(setup);
//   ASSERT_TRUE(program.start() && program.waitForWindow()) << program.getError();
//   ASSERT_TRUE(program.waitForLog("Engine is created.")) << program.getLog();
//   program.clickAt({512, 400});
//   program.typeText("Ann");
//   program.pressKey("Return");
//   gameprogram::cCapture shot = program.capture();
//   shot.meanColour(sRect(0, 0, 100, 100));
//
// Every wait ends as soon as its condition holds, and looks again only when something happened:
// a log line, the window made or drawn (the X server's DAMAGE reports), the program's end. The
// guard (sProgramSetup::guard) only stops a wait that would otherwise never end. A failed call returns false (an empty capture) and leaves
// its reason in getError().
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Capture.h"

namespace gameprogram {

struct sProgramSetup {
    // The program file (PV_GAME_PROGRAM) and its arguments.
    std::string program;
    std::vector<std::string> arguments;
    // Set in its environment besides the scratch folders and the quiet sound drivers.
    std::vector<std::pair<std::string, std::string>> environment;
    // The game's design screen.
    sPoint logical = sPoint(1024, 768);
    // The longest any one wait may take before it counts as failed.
    std::chrono::milliseconds guard = std::chrono::seconds(180);
};

// How the program ended.
struct sExit {
    bool exited = false;  // false: ended by a signal, or never collected
    int status = -1;
    int signal = 0;
    bool isClean() const { return exited && status == 0; }
    std::string describe() const;
};

class cGameProgram {
public:
    // Makes the scratch folder (user data, state, config and runtime folders inside it).
    explicit cGameProgram(const sProgramSetup& setup);
    // A program still running is killed; the scratch folder is removed.
    ~cGameProgram();
    cGameProgram(const cGameProgram&) = delete;
    cGameProgram& operator=(const cGameProgram&) = delete;

    // Before start: a save file with these players, the first the current one, written as the
    // game writes it over the asset folder's configuration (its "config/app.path" names the user
    // folder). It forks a writer: call it while this process runs no other thread (no program
    // started by the driver yet).
    bool addPlayers(const std::vector<std::string>& names, const std::string& assetFolder);
    // Before start, as addPlayers: files of the user folder ("config.ini" is "user:config.ini").
    bool addUserFiles(const std::vector<std::pair<std::string, std::string>>& files, const std::string& assetFolder);
    // Before start, as addPlayers: runs write in a forked child with the file manager over the
    // scratch user folders; what names it in the error.
    bool writeInChild(const std::function<void()>& write, const std::string& assetFolder, const std::string& what);

    bool start();
    pid_t getPid() const { return m_pid; }
    const std::string& getScratchFolder() const { return m_root; }
    const std::string& getError() const { return m_error; }

    // Waits for a line containing text, after the line the previous successful wait matched (so
    // waits in a row match lines in that order). False when the program's output ends first.
    bool waitForLog(const std::string& text);
    // Whether any line so far contains text.
    bool hasLogged(const std::string& text) const;
    // Every line so far, each ending with '\n'.
    std::string getLog() const;

    // Waits for the program's shown window, then gives it the keyboard focus.
    bool waitForWindow();
    unsigned long getWindow() const { return m_window; }
    // When the wait first found the window shown (before the focus was given).
    std::chrono::steady_clock::time_point getWindowShownAt() const { return m_windowShownAt; }
    // The window's client size; 0, 0 before it is found.
    sPoint getWindowSize() const { return m_windowSize; }
    const sScreenMapping& getMapping() const { return m_mapping; }

    // The pointer to a logical point; a left click there.
    bool moveTo(const sVector2& logical);
    bool clickAt(const sVector2& logical);
    // Keys go to the focused window (the program's, once found). Names are X key names ("Return",
    // "Escape", "ctrl+a").
    bool typeText(const std::string& text);
    bool pressKey(const std::string& key);

    // The window as it is on screen now; empty on failure.
    cCapture capture();
    // Waits until the window differs from before (more than tolerance in some channel); the
    // first different picture, empty when the guard ran out.
    cCapture waitForChange(const cCapture& before, int tolerance = 0);
    // Waits until a picture of the window passes the check (a screen recognised by its colours,
    // where an animated screen never stands still); that picture, empty when the guard ran out.
    cCapture waitFor(const std::function<bool(const cCapture&)>& ready, const std::string& what);
    // The same within a shorter time, for an input that is sent again until it takes: empty
    // without an error when the time passed.
    cCapture waitFor(const std::function<bool(const cCapture&)>& ready, std::chrono::milliseconds within);

    // The user and system CPU time the program has used so far, in seconds; negative when unknown.
    double getCpuSeconds() const;

    // Asks the window to close, as its close button does.
    bool closeWindow();
    // Takes the window away from outside, unasked: the X server ends the program's connection,
    // as xkill does, or destroys the window itself.
    bool killClient();
    bool destroyWindow();
    // SIGTERM.
    bool terminate();
    // Waits for the end (SIGKILL once the guard runs out) and reads the rest of the log.
    sExit waitForExit();
    bool isRunning();

private:
    void readLines(int fd);
    bool fail(const std::string& reason);
    bool xdotool(const std::vector<std::string>& arguments);
    void reap(int status);
    // Sleeps until the X server reports something (the window mapped or drawn, a window made)
    // or the program ends; false once the deadline passed without either.
    bool waitForActivity(std::chrono::steady_clock::time_point deadline);
    void takeEvents();
    std::chrono::steady_clock::time_point guardDeadline() const;

    sProgramSetup m_setup;
    std::string m_root;
    std::string m_error;
    pid_t m_pid = -1;
    // Readable once the program has ended.
    int m_pidfd = -1;
    sExit m_exit;
    bool m_collected = false;

    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_outputEnded = false;
    std::size_t m_nextLine = 0;
    std::thread m_reader;

    Display* m_display = nullptr;
    unsigned long m_window = 0;
    std::chrono::steady_clock::time_point m_windowShownAt;
    // Reports each frame drawn into the window.
    unsigned long m_damage = 0;
    int m_damageNotify = -1;
    // Where the last move put the pointer, in window pixels.
    sPoint m_pointer;
    bool m_pointerPlaced = false;
    sPoint m_windowSize;
    sScreenMapping m_mapping;
};

// The save data a program left in a user folder, read back in this process over the asset
// folder's configuration (no file manager or preferences may exist here at the time).
struct sSaveData {
    std::vector<std::string> players;
    i32 currentPlayer = -1;
    // The common record's.
    f32 musicVolume = -1.0f;
};
sSaveData readSaveData(const std::string& userRoot, const std::string& assetFolder);

// What a program started by the driver finds in its environment: HOME and the XDG folders inside
// root (the runtime folder made), the X display through SDL's X11 driver, no sound device, no
// report box.
std::vector<std::pair<std::string, std::string>> scratchEnvironment(const std::string& root);

// The variable, for sProgramSetup::environment, that turns the program's leak check at exit off;
// its other sanitizer options stay as this process has them.
std::pair<std::string, std::string> withoutLeakCheck();

// The CPU time of a process (user + system, its threads included) in seconds; negative when it
// can't be read.
double processCpuSeconds(pid_t pid);

// Runs xdotool with the arguments: empty when it ran well, else the command and what went wrong.
std::string runXdotool(const std::vector<std::string>& arguments);

}  // namespace gameprogram
