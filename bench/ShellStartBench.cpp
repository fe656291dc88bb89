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
//
//   LevelSwitch  the same kind of fresh process, with one player saved: once the main menu takes
//          input, its career path starts the player's level; the clock starts on the frame the
//          menu loop has finished its fade-out and stops after the level's first drawn frame.
//          "median_ms" is that time (budget: below 1 s), "worst_frame_ms" the longest update and
//          draw of one frame in between, over every run (budget: 50 ms; the loading steps are
//          20 ms each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ForkedShell.h"
#include "shell/GeneralLoop.h"
#include "shell/MenuLoop.h"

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

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The child's run: the game's hooks, and the wrapped ones around them.
enum class eMeasure { START, LEVEL_SWITCH };
eMeasure g_measure = eMeasure::START;
sGameHooks g_game;
Clock::time_point g_initStarted;
int g_report = -1;
bool g_reported = false;

void report(const std::string& text) {
    g_reported = true;
    if (write(g_report, text.data(), text.size()) < 0) _exit(3);
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

// The level switch: asked for once the menu takes input, timed from the menu's finish.
enum class eSwitch { MENU, ASKED, LOADING };
eSwitch g_switch = eSwitch::MENU;
Clock::time_point g_menuFinished;
double g_frameWork = 0.0;
double g_worstFrame = 0.0;

void timedInit() {
    g_initStarted = Clock::now();
    if (g_game.gameInit) g_game.gameInit();
}

void timedUpdate() {
    const Clock::time_point start = Clock::now();
    if (g_game.gameUpdate) g_game.gameUpdate();
    g_frameWork = msSince(start);
}

void levelSwitchStep() {
    const cGeneralLoop* general = cGeneralLoop::getInstance();
    cMenuLoop* menu = cMenuLoop::getInstance();
    switch (g_switch) {
        case eSwitch::MENU:
            if (menu && menu->isIdle() && menu->isEnabled() && menu->getMainScreen() &&
                menu->getMainScreen()->isVisible()) {
                menu->startLevel(eGameMode::CAREER);
                g_switch = eSwitch::ASKED;
            }
            break;
        case eSwitch::ASKED:
            if (menu && menu->isFinished() && menu->isIdle()) {
                g_menuFinished = Clock::now();
                g_switch = eSwitch::LOADING;
            }
            break;
        case eSwitch::LOADING:
            g_worstFrame = std::max(g_worstFrame, g_frameWork);
            if (general && general->getCurrentKind() == LOOP_GAME && general->getLoopControl() &&
                general->getLoopControl()->isVisible())
                report(std::to_string(msSince(g_menuFinished)) + " " + std::to_string(g_worstFrame));
            break;
    }
}

void timedDraw() {
    const Clock::time_point start = Clock::now();
    if (g_game.gameDraw) g_game.gameDraw();
    g_frameWork += msSince(start);
    if (g_reported) return;
    if (g_measure == eMeasure::LEVEL_SWITCH) {
        levelSwitchStep();
    } else if (frameCounts()) {
        report(std::to_string(msSince(g_initStarted)));
    }
}

// In the forked child: the whole platform run; never returns.
[[noreturn]] void runChild(int report, const std::string& root) {
    g_report = report;
    g_game = getGameHooks();
    sGameHooks hooks = g_game;
    hooks.gameInit = &timedInit;
    hooks.gameUpdate = &timedUpdate;
    hooks.gameDraw = &timedDraw;
    forkedshell::runPlatform(root, kGuardSeconds, hooks, "bench_ShellStartBench", [] { return g_reported; });
}

// One fresh process's figures (milliseconds); empty when it failed. A level switch starts with
// one player saved.
std::vector<double> oneRun(eMeasure measure) {
    g_measure = measure;
    return forkedshell::run(measure == eMeasure::LEVEL_SWITCH ? std::vector<std::string>{"Bench"}
                                                              : std::vector<std::string>(),
                            &runChild);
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
            const std::vector<double> figures = oneRun(eMeasure::START);
            if (figures.empty()) break;
            times.push_back(figures[0]);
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

void LevelSwitch(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    const int kSwitches = 5;
    for (auto _ : state) {
        std::vector<double> times;
        double worstFrame = 0.0;
        for (int i = 0; i < kSwitches; ++i) {
            const std::vector<double> figures = oneRun(eMeasure::LEVEL_SWITCH);
            if (figures.size() != 2) break;
            times.push_back(figures[0]);
            worstFrame = std::max(worstFrame, figures[1]);
        }
        if (times.size() != std::size_t(kSwitches)) {
            state.SkipWithError("a switch failed");
            break;
        }
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["max_ms"] = times.back();
        state.counters["worst_frame_ms"] = worstFrame;
    }
}
BENCHMARK(LevelSwitch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
