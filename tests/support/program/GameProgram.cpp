/*
 * Runs the game as a child process with its own scratch user folder, follows its log, finds its X
 * window, drives it with xdotool and reads its pixels back. The constructor makes the scratch
 * folder. addPlayers and addUserFiles may write save files into it through a forked writer before
 * start. start spawns the program with its output on a pipe, which a reader thread splits into
 * m_lines under m_lock. waitForWindow must come before any move, click or capture, since it sets
 * m_window and the logical mapping. Every wait blocks in waitForActivity on the X socket and the
 * process descriptor until a deadline that the setup's guard sets.
 */
#include "GameProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "TestSupport.h"
#include "core/FileManager.h"
#include "core/Prefs.h"
#include "core/StartupConfig.h"
#include "host/HostFolders.h"
#include "platform/XdoTool.h"

// Last: Xlib defines None and Bool, which GoogleTest's headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

// The test process's own environment, which start copies into the child's, minus the names it sets
// itself.
extern char** environ;

namespace gameprogram {

namespace {

typedef std::chrono::steady_clock Clock;

// Requests the server refuses (a window gone between two calls) fail the call; Xlib's own
// handler would end the process.
int keepGoing(Display*, XErrorEvent*) { return 0; }

// The window with that _NET_WM_PID that is shown, searched below parent; the largest wins.
unsigned long findShownWindow(Display* display, Window parent, Atom pidAtom, pid_t pid, long& bestArea) {
    unsigned long best = 0;
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
        const Window child = children[i];
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, child, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            // Xlib hands 32-bit format property items back as longs, hence the read through
            // unsigned long.
            const bool ours = format == 32 && items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
            XFree(data);
            XWindowAttributes attributes;
            if (ours && XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable &&
                long(attributes.width) * attributes.height > bestArea) {
                bestArea = long(attributes.width) * attributes.height;
                best = child;
            }
        }
        // A nonzero result from below was accepted against the shared bestArea, so it is larger
        // than the current best and replaces it.
        if (const unsigned long below = findShownWindow(display, child, pidAtom, pid, bestArea)) best = below;
    }
    if (children) XFree(children);
    return best;
}

}  // namespace

std::string sExit::describe() const {
    // status holds -1 unless the process exited, which is why the exit case is tested first.
    if (exited) return "exit status " + std::to_string(status);
    if (signal) return "ended by signal " + std::to_string(signal);
    return "not ended";
}

// Names the setup passes in are appended after these in start, and start drops inherited variables
// of any of these names.
testsupport::Variables scratchEnvironment(const std::string& root) {
    testsupport::Variables variables = testsupport::userFolderVariables(root);
    variables.push_back({"XDG_RUNTIME_DIR", testsupport::makeRuntimeFolder(root)});
    variables.push_back({"SDL_VIDEODRIVER", "x11"});
    // Sound goes nowhere, and no audio server's client leaves files in the runtime folder.
    variables.push_back({"SDL_AUDIODRIVER", "dummy"});
    variables.push_back({"ALSOFT_DRIVERS", "null"});
    // A report box would wait for a click nobody makes.
    variables.push_back({"PV_NO_CRASH_DIALOG", "1"});
    return variables;
}

std::pair<std::string, std::string> withoutLeakCheck() {
    // Of an option given twice, the later setting holds.
    const char* options = std::getenv("ASAN_OPTIONS");
    // An existing setting is kept and detect_leaks=0 is appended after it, for example
    // "halt_on_error=1" becomes "halt_on_error=1:detect_leaks=0".
    return {"ASAN_OPTIONS", (options && *options ? std::string(options) + ":" : std::string()) + "detect_leaks=0"};
}

double processCpuSeconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; the fields after it are plain.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // utime and stime are fields 14 and 15; the state (field 3) comes first after the name.
    unsigned long long ticks = 0;
    // Counting starts at 3 for the first field after the name and stops after 15. If fewer than 15
    // fields could be read, the stream has failed and -1 is returned.
    for (int number = 3; number <= 15 && (fields >> field); ++number)
        if (number >= 14) ticks += std::stoull(field);
    if (!fields) return -1.0;
    // The summed ticks are divided by the system's clock ticks per second to give seconds.
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

cGameProgram::cGameProgram(const sProgramSetup& setup) : m_setup(setup) {
    // A private folder (mkdtemp makes it 0700) where this system keeps temporary files.
    std::string pattern = Host::temporaryFolder() + "/pv_program_XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's writable buffer. On failure
    // m_root stays empty, and start and writeInChild then refuse to run.
    if (mkdtemp(pattern.data())) m_root = pattern;
    else m_error = "no scratch folder under " + Host::temporaryFolder();
}

cGameProgram::~cGameProgram() {
    if (m_pid > 0 && !m_collected) {
        // The child is killed before the reader is joined: its death closes its end of the pipe,
        // so the reader's read sees end of file and the join returns.
        kill(m_pid, SIGKILL);
        int status = 0;
        if (waitpid(m_pid, &status, 0) == m_pid) reap(status);
    }
    if (m_reader.joinable()) m_reader.join();
    if (m_pidfd >= 0) close(m_pidfd);
    if (m_display) XCloseDisplay(m_display);
    std::error_code ignored;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
}

// Returning false lets callers write both "return fail(...)" and "ok || fail(...)".
bool cGameProgram::fail(const std::string& reason) {
    m_error = reason;
    return false;
}

Clock::time_point cGameProgram::guardDeadline() const { return Clock::now() + m_setup.guard; }

bool cGameProgram::waitForActivity(Clock::time_point deadline) {
    while (true) {
        // A window drawn every frame always has news: the deadline comes first.
        const Clock::time_point now = Clock::now();
        // This check comes first, so a window that redraws every frame can't keep the loop from
        // timing out.
        if (now >= deadline) return false;
        // Events Xlib has already read off the connection never show on its socket again.
        if (m_display && XPending(m_display) > 0) {
            takeEvents();
            return true;
        }
        // A process that has ended counts as activity, so callers recheck their condition and see
        // it gone.
        if (!isRunning()) return true;
        // Rounded up, so a wait never ends just short of its deadline and spins.
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        pollfd watched[2];
        nfds_t count = 0;
        if (m_display) watched[count++] = pollfd{ConnectionNumber(m_display), POLLIN, 0};
        // The process descriptor becomes readable when the program ends, which wakes the poll at
        // once.
        watched[count++] = pollfd{m_pidfd, POLLIN, 0};
        // An interrupted poll just loops; any other poll error ends the wait as if the deadline
        // had passed.
        if (poll(watched, count, int(std::min<long long>(left, INT_MAX))) < 0 && errno != EINTR) return false;
    }
}

void cGameProgram::takeEvents() {
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // m_damageNotify is the extension's event base plus XDamageNotify, set in waitForWindow.
        // With XDamageReportNonEmpty the server reports only once until the damage region is
        // emptied.
        if (m_damage && event.type == m_damageNotify) {
            // Empty again, so the next frame drawn reports anew.
            XDamageSubtract(m_display, m_damage, None, None);
        } else if (event.type == CreateNotify) {
            // A window manager maps the program's window inside a frame of its own: its map and
            // its properties come to the window itself.
            XSelectInput(m_display, event.xcreatewindow.window,
                         StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
        }
    }
}

bool cGameProgram::writeInChild(const std::function<void()>& write, const std::string& assetFolder,
                                const std::string& what) {
    if (m_root.empty()) return false;
    // The file manager and the preferences are the process's one instance each: a child of its
    // own makes them, so this process keeps none and its environment stays as it is.
    const pid_t writer = fork();
    if (writer < 0) return fail("no process to write the " + what);
    if (writer == 0) {
        int code = 0;
        try {
            for (const auto& variable : testsupport::userFolderVariables(m_root))
                setenv(variable.first.c_str(), variable.second.c_str(), 1);
            cPlatformConfig::resetStartupConfig();
            // The child points the file manager at the given asset folder and at m_root as its
            // user folder before the writer runs.
            cPlatformConfig::getStartupConfig().assetFolders = LMH::String::fromUtf8(assetFolder);
            cFileManager files(LMH::String("fqk"), LMH::String::fromUtf8(m_root));
            write();
        } catch (const Debug::Exception&) {
            code = 1;
        }
        // _exit leaves at once without running the inherited static destructors or atexit
        // handlers. A Debug::Exception from the writer becomes status 1.
        _exit(code);
    }
    int status = 0;
    // The write counts only if the child exited normally with status 0.
    if (waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the " + what + " could not be written over " + assetFolder);
    return true;
}

bool cGameProgram::addPlayers(const std::vector<std::string>& names, const std::string& assetFolder) {
    return writeInChild(
        [&names] {
            cPrefs prefs(true);
            for (const std::string& name : names) prefs.addUser(LMH::String::fromUtf8(name));
            // The first name added becomes the current player.
            prefs.setCurrentUser(0);
            prefs.save();
        },
        assetFolder, "players");
}

bool cGameProgram::addUserFiles(const std::vector<std::pair<std::string, std::string>>& files,
                                const std::string& assetFolder) {
    return writeInChild(
        [&files] {
            for (const auto& file : files) {
                std::unique_ptr<iFile> out =
                    iFileManager::getInstance()->open(LMH::String::fromUtf8("user:" + file.first), 1);
                out->write(file.second.data(), static_cast<u32>(file.second.size()));
            }
        },
        assetFolder, "user files");
}

bool cGameProgram::start() {
    if (m_root.empty()) return false;
    if (m_pid > 0) return fail("already started");
    testsupport::Variables variables = scratchEnvironment(m_root);
    variables.insert(variables.end(), m_setup.environment.begin(), m_setup.environment.end());

    // Each inherited variable whose name is set here is dropped, and the set values are appended
    // after the inherited ones.
    std::set<std::string> replaced;
    std::vector<std::string> environment;
    for (const auto& variable : variables) replaced.insert(variable.first);
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!replaced.count(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& variable : variables) environment.push_back(variable.first + "=" + variable.second);
    std::vector<std::string> arguments = {m_setup.program};
    arguments.insert(arguments.end(), m_setup.arguments.begin(), m_setup.arguments.end());
    std::vector<char*> argv, envp;
    // argv and envp point into arguments and environment, which stay alive until posix_spawn has
    // returned.
    for (std::string& a : arguments) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(&e[0]);
    envp.push_back(nullptr);

    int output[2];
    // O_CLOEXEC keeps both raw pipe ends out of the program. The dup2 copies onto its standard
    // output and error don't carry that flag, so they stay open in it.
    if (pipe2(output, O_CLOEXEC) != 0) return fail("no pipe for the log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The log's copy on standard error, and whatever else the program prints, on one pipe.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int spawned = posix_spawn(&m_pid, m_setup.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end. The reader then sees end of file once the program and
    // anything it left holding the pipe have closed theirs.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        m_pid = -1;
        return fail("can't start " + m_setup.program + ": " + std::strerror(spawned));
    }
    // There is no libc wrapper in use here, so pidfd_open is called through syscall. The
    // descriptor is what waitForActivity polls to notice the program ending.
    m_pidfd = int(syscall(SYS_pidfd_open, m_pid, 0));
    if (m_pidfd < 0) {
        close(output[0]);
        return fail(std::string("no process descriptor for the program: ") + std::strerror(errno));
    }
    // The reader thread takes ownership of the read end and closes it on end of file.
    m_reader = std::thread([this, fd = output[0]] { readLines(fd); });
    return true;
}

void cGameProgram::readLines(int fd) {
    std::string partial;
    char buffer[4096];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        partial.append(buffer, std::size_t(got));
        std::size_t end;
        std::lock_guard<std::mutex> hold(m_lock);
        while ((end = partial.find('\n')) != std::string::npos) {
            // The log ends its lines with "\r\n".
            m_lines.push_back(partial.substr(0, end > 0 && partial[end - 1] == '\r' ? end - 1 : end));
            partial.erase(0, end + 1);
        }
        // Waiters are woken after every chunk, even one that completed no line.
        m_changed.notify_all();
    }
    close(fd);
    std::lock_guard<std::mutex> hold(m_lock);
    // Text after the last newline becomes a final line, so nothing is lost when the output ends
    // mid-line.
    if (!partial.empty()) m_lines.push_back(partial);
    m_outputEnded = true;
    m_changed.notify_all();
}

bool cGameProgram::waitForLog(const std::string& text) {
    std::unique_lock<std::mutex> hold(m_lock);
    const Clock::time_point deadline = guardDeadline();
    // The search resumes after the last match. Each call therefore consumes the log, and one
    // logged line satisfies at most one wait.
    std::size_t searched = m_nextLine;
    while (true) {
        for (; searched < m_lines.size(); ++searched)
            if (m_lines[searched].find(text) != std::string::npos) {
                m_nextLine = searched + 1;
                return true;
            }
        if (m_outputEnded) return fail("the program's output ended before \"" + text + "\"");
        // The wait fails on timeout only when no lines arrived since the last scan; otherwise the
        // new lines are scanned first. At a passed deadline, wait_until returns at once, so this
        // ends.
        if (m_changed.wait_until(hold, deadline) == std::cv_status::timeout && searched == m_lines.size())
            return fail("no \"" + text + "\" in the log within the guard");
    }
}

// Unlike waitForLog, this checks the whole log and moves no position.
bool cGameProgram::hasLogged(const std::string& text) const {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string cGameProgram::getLog() const {
    std::lock_guard<std::mutex> hold(m_lock);
    std::string all;
    for (const std::string& line : m_lines) all += line + "\n";
    return all;
}

bool cGameProgram::waitForWindow() {
    if (m_pid <= 0) return fail("not started");
    if (!m_display) {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) return fail("no X display");
        // The handler is process-wide, so a request on a window that has vanished fails the call
        // instead of ending the tests.
        XSetErrorHandler(&keepGoing);
        int errorBase = 0;
        if (!XDamageQueryExtension(m_display, &m_damageNotify, &errorBase))
            return fail("the X server has no DAMAGE extension");
        m_damageNotify += XDamageNotify;
    }
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(m_display);
    // Windows made and mapped below the root wake the search.
    XSelectInput(m_display, root, SubstructureNotifyMask);
    const Clock::time_point deadline = guardDeadline();
    while (true) {
        long area = 0;
        m_window = findShownWindow(m_display, root, pidAtom, m_pid, area);
        if (m_window) {
            m_windowShownAt = Clock::now();
            break;
        }
        if (!isRunning()) return fail("the program ended (" + m_exit.describe() + ") before showing its window");
        if (!waitForActivity(deadline)) return fail("the program's window never showed");
    }
    // Root events are no longer wanted once the window is found. The damage subscription made next
    // is what wakes later waits on drawing.
    XSelectInput(m_display, root, NoEventMask);
    m_damage = XDamageCreate(m_display, m_window, XDamageReportNonEmpty);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, m_window, &attributes)) return fail("the window went away");
    m_windowSize = sPoint(attributes.width, attributes.height);
    m_mapping = sScreenMapping::fit(m_windowSize, m_setup.logical);
    // The window is given focus and the call waits for the focus change, so key presses go to the
    // game.
    return xdotool({"windowfocus", "--sync", std::to_string(m_window)});
}

std::string runXdotool(const std::vector<std::string>& arguments) {
    const int status = graphicsfixture::xdotool(arguments);
    // An empty string means success; otherwise the text is the command line with its status, or
    // "can't be run" for a negative status.
    if (status == 0) return std::string();
    std::string command = "xdotool";
    for (const std::string& argument : arguments) command += " " + argument;
    return command + (status < 0 ? ": can't be run" : ": status " + std::to_string(status));
}

bool cGameProgram::xdotool(const std::vector<std::string>& arguments) {
    const std::string failure = runXdotool(arguments);
    return failure.empty() || fail(failure);
}

bool cGameProgram::moveTo(const sVector2& logical) {
    if (!m_window) return fail("no window");
    const sPoint pixel = m_mapping.toPixel(logical);
    // xdotool's --sync waits for a movement; to where the pointer is already, none ever comes.
    if (m_pointerPlaced && pixel.x == m_pointer.x && pixel.y == m_pointer.y) return true;
    const std::string window = std::to_string(m_window);
    if (!xdotool({"mousemove", "--window", window, "--sync", std::to_string(pixel.x), std::to_string(pixel.y)}))
        return false;
    m_pointer = pixel;
    m_pointerPlaced = true;
    return true;
}

bool cGameProgram::clickAt(const sVector2& logical) { return moveTo(logical) && xdotool({"click", "1"}); }

bool cGameProgram::typeText(const std::string& text) {
    if (!m_window) return fail("no window");
    // Each key is typed 40 ms after the previous one.
    return xdotool({"type", "--delay", "40", text});
}

bool cGameProgram::pressKey(const std::string& key) {
    if (!m_window) return fail("no window");
    return xdotool({"key", key});
}

cCapture cGameProgram::capture() {
    cCapture shot;
    std::string reason;
    // On failure an empty capture is returned and the reason is kept in m_error.
    if (!m_window) fail("no window");
    else if (!captureWindow(m_display, m_window, m_setup.logical, shot, reason)) fail(reason);
    return shot;
}

cCapture cGameProgram::waitForChange(const cCapture& before, int tolerance) {
    const Clock::time_point deadline = guardDeadline();
    while (true) {
        cCapture now = capture();
        // An empty capture means capture failed and already recorded why, so it is handed straight
        // back.
        if (now.isEmpty()) return now;
        if (now.differsFrom(before, tolerance)) return now;
        if (!waitForActivity(deadline)) {
            fail("the window never changed");
            return cCapture();
        }
    }
}

cCapture cGameProgram::waitFor(const std::function<bool(const cCapture&)>& ready, const std::string& what) {
    cCapture shot = waitFor(ready, std::chrono::duration_cast<std::chrono::milliseconds>(m_setup.guard));
    // The reason is set only when none is recorded yet, so an earlier capture failure keeps its
    // more precise reason.
    if (shot.isEmpty() && m_error.empty()) fail("the window never showed " + what);
    return shot;
}

cCapture cGameProgram::waitFor(const std::function<bool(const cCapture&)>& ready, std::chrono::milliseconds within) {
    const Clock::time_point deadline = Clock::now() + within;
    while (true) {
        cCapture now = capture();
        if (now.isEmpty() || ready(now)) return now;
        // This overload gives an empty capture at its deadline without recording any error.
        if (!waitForActivity(deadline)) return cCapture();
    }
}

// -1 once the program has been reaped or was never started, as its /proc entry may be gone.
double cGameProgram::getCpuSeconds() const { return m_pid > 0 && !m_collected ? processCpuSeconds(m_pid) : -1.0; }

bool cGameProgram::closeWindow() {
    if (!m_window) return fail("no window");
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This is the close request a window manager sends when the user closes a window. XSync below
    // makes sure it has reached the server before returning.
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(m_display, m_window, False, NoEventMask, &event)) return fail("the close request wasn't sent");
    XSync(m_display, False);
    return true;
}

bool cGameProgram::killClient() {
    if (!m_window) return fail("no window");
    // XKillClient ends the program's connection to the server, which the server forcibly closes.
    XKillClient(m_display, m_window);
    XSync(m_display, False);
    return true;
}

bool cGameProgram::destroyWindow() {
    if (!m_window) return fail("no window");
    XDestroyWindow(m_display, m_window);
    XSync(m_display, False);
    return true;
}

bool cGameProgram::terminate() {
    if (m_pid <= 0 || m_collected) return fail("not running");
    return kill(m_pid, SIGTERM) == 0 || fail("SIGTERM wasn't sent");
}

void cGameProgram::reap(int status) {
    m_collected = true;
    m_exit.exited = WIFEXITED(status);
    // status is -1 and signal 0 unless the matching WIF test holds, which is what sExit::describe
    // reads.
    m_exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool cGameProgram::isRunning() {
    if (m_pid <= 0 || m_collected) return false;
    int status = 0;
    // A result other than the pid, 0 while the child still runs or -1 on error, counts as still
    // running.
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
    reap(status);
    return false;
}

sExit cGameProgram::waitForExit() {
    const Clock::time_point deadline = guardDeadline();
    while (isRunning()) {
        if (!waitForActivity(deadline)) {
            // Past the guard, the program is killed and reaped, so m_exit shows the signal.
            fail("the program didn't end within the guard; killed");
            kill(m_pid, SIGKILL);
            int status = 0;
            if (waitpid(m_pid, &status, 0) == m_pid) reap(status);
            break;
        }
    }
    // Joining the reader lets the whole log, including a last partial line, be read after the
    // exit.
    if (m_reader.joinable()) m_reader.join();
    return m_exit;
}

sSaveData readSaveData(const std::string& userRoot, const std::string& assetFolder) {
    testsupport::ScopedLogHook quiet(&testsupport::dropLine);
    testsupport::SavedVariables saved;
    // The user folder variables point into userRoot, and the startup config is swapped for one
    // with the given asset folder.
    testsupport::pointUserFoldersInto(userRoot, saved);
    const sStartupConfig savedConfig = cPlatformConfig::getStartupConfig();
    cPlatformConfig::resetStartupConfig();
    cPlatformConfig::getStartupConfig().assetFolders = LMH::String::fromUtf8(assetFolder);
    sSaveData data;
    {
        cFileManager files(LMH::String("fqk"), LMH::String::fromUtf8(userRoot));
        cPrefs prefs(true);
        prefs.setEnabled(false);  // read only
        for (u32 i = 0; i < prefs.getUserCount(); ++i) data.players.push_back(prefs.getUserName(i).toUtf8());
        data.currentPlayer = prefs.getCurrentUser();
        data.musicVolume = prefs.getMusicVolume(-1);
    }
    cPlatformConfig::getStartupConfig() = savedConfig;
    return data;
}

}  // namespace gameprogram
