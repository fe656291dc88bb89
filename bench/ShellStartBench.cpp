// How soon the game shows its splash: the time from the game's init hook to the logo loop's first
// drawn frame, measured inside the process, over several fresh processes on the shipped assets; run
// under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_ShellStartBench
//
//   Start  one iteration: kStarts child processes, one after the other, each forked afresh with
//          scratch user folders, running the platform with the game's own hooks wrapped: the
//          clock starts as gameInit is entered and stops after the draw pass of the logo loop's
//          first frame (frameCounts()); the child then quits.
//
// "median_ms", "min_ms" and "max_ms" are over the starts (the budget: a median of 250 ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "platform/Platform.h"
#include "services/DefaultServices.h"
#include "shell/GameEntry.h"
#include "shell/GeneralLoop.h"
#include "ui/UIPlatformServices.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kStarts = 7;
// A start that never reaches its frame is ended by this alarm, in seconds.
const unsigned kGuardSeconds = 60;

// Whether the frame just drawn is the one the start-up runs to: the logo loop's first, once the
// general loop has shown it (it is made hidden while its groups load).
bool frameCounts() {
    const cGeneralLoop* general = cGeneralLoop::getInstance();
    return general && general->getCurrentKind() == LOOP_LOGO && general->getLoopControl() &&
           general->getLoopControl()->isVisible();
}

// The child's run: the game's hooks, and the wrapped ones around them.
sGameHooks g_game;
Clock::time_point g_initStarted;
int g_report = -1;
bool g_reported = false;

void timedInit() {
    g_initStarted = Clock::now();
    if (g_game.gameInit) g_game.gameInit();
}

void timedDraw() {
    if (g_game.gameDraw) g_game.gameDraw();
    if (g_reported || !frameCounts()) return;
    g_reported = true;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - g_initStarted).count();
    const std::string text = std::to_string(ms);
    if (write(g_report, text.data(), text.size()) < 0) _exit(3);
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

// In the forked child: the whole platform run; never returns.
[[noreturn]] void runChild(int report, const std::string& root) {
    // The engine's log would fill the bench's output.
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    for (const auto& variable : gameprogram::scratchEnvironment(root))
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    alarm(kGuardSeconds);
    g_report = report;
    g_game = getGameHooks();
    sGameHooks hooks = g_game;
    hooks.gameInit = &timedInit;
    hooks.gameDraw = &timedDraw;
    const std::string assets = "-assets=" PV_SOURCE_DIR "/assets," PV_SOURCE_DIR "/assets-pc";
    const char* arguments[] = {"bench_ShellStartBench", assets.c_str()};
    try {
        sPlatformServices services = makeDefaultPlatformServices();
        UI::installPlatformServices(services);
        runPlatform(cCommandLine::fromArguments(2, arguments), 0, hooks, services);
    } catch (const Debug::Exception&) {
        _exit(1);
    }
    _exit(g_reported ? 0 : 2);
}

// One fresh process's start-up in milliseconds; negative when it failed.
double oneStart() {
    char pattern[] = "/tmp/pv_start_XXXXXX";
    if (!mkdtemp(pattern)) return -1.0;
    const std::string root = pattern;
    int report[2];
    if (pipe(report) != 0) return -1.0;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        runChild(report[1], root);
    }
    close(report[1]);
    std::string text;
    char buffer[64];
    ssize_t got;
    while ((got = read(report[0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
    close(report[0]);
    int status = 0;
    const bool clean =
        child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return clean && !text.empty() ? std::stod(text) : -1.0;
}

void Start(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    for (auto _ : state) {
        std::vector<double> times;
        for (int i = 0; i < kStarts; ++i) {
            const double ms = oneStart();
            if (ms < 0.0) break;
            times.push_back(ms);
        }
        if (times.size() != std::size_t(kStarts)) {
            state.SkipWithError("a start failed");
            break;
        }
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["min_ms"] = times.front();
        state.counters["max_ms"] = times.back();
    }
}
BENCHMARK(Start)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
