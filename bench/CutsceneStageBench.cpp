// What a cut-scene stage costs per frame in a real window: the game's own hooks run with
// "-loop=cutscene scene=N stage=M", against an empty window of the same platform run (the hooks of
// bench/ShellEmptyWindow.cpp: the toolkit's passes over no root), in the same run; under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_CutsceneStageBench
//
//   Stage  one iteration: the empty window, then the game, each a forked process with scratch user
//          folders running the platform with its frames hurried (no wait for the frame period),
//          so the time from one frame's update to the next is that frame's whole work: messages,
//          update, draw and present. The game's frames count while the cut-scene loop shows and
//          the switcher rests; kFrames of each are timed after kWarmUp.
//
// "stage_p95_ms" and "empty_p95_ms" are the 95th percentiles of the frame times; "over_empty_ms"
// their difference (the budget: a stage p95 below 12 ms).
//
// The cut-scene is a shipped one unless CUTSCENE_ASSETS names an extra asset folder (one without
// a cut-scene list of its own: the shipped one's name may be in one folder only), its number from
// CUTSCENE_NUMBER (default 1) and the stage from CUTSCENE_STAGE (default 1).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ForkedRun.h"
#include "platform/Platform.h"
#include "shell/GameEntry.h"
#include "shell/GeneralLoop.h"
#include "ui/UIPasses.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kWarmUp = 30;
const int kFrames = 300;
// A run that never gets its frames is ended by this alarm, in seconds.
const unsigned kGuardSeconds = 90;

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// ---- the child's run ----

sGameHooks g_game;
bool g_empty = false;
int g_report = -1;
bool g_reported = false;
bool g_started = false;
Clock::time_point g_last;
int g_seen = 0;
std::vector<double> g_times;

// Whether the frame that just ran counts: any frame of the empty window, the game's while the
// cut-scene shows and no switch is under way.
bool frameCounts() {
    if (g_empty) return true;
    const cGeneralLoop* general = cGeneralLoop::getInstance();
    return general && general->getCurrentKind() == LOOP_CUTSCENE && general->getSwitchState() == 5 &&
           general->getLoopControl() && general->getLoopControl()->isVisible();
}

void finish() {
    g_reported = true;
    std::ostringstream text;
    for (double time : g_times) text << time << ' ';
    const std::string bytes = text.str();
    if (write(g_report, bytes.data(), bytes.size()) < 0) _exit(3);
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

void timedUpdate() {
    const Clock::time_point now = Clock::now();
    // The previous frame ran from g_last to now.
    if (g_started && !g_reported && frameCounts()) {
        if (++g_seen > kWarmUp) g_times.push_back(std::chrono::duration<double, std::milli>(now - g_last).count());
        if (int(g_times.size()) == kFrames) finish();
    }
    g_started = true;
    g_last = now;
    if (g_empty) {
        UI::updateAll();
    } else if (g_game.gameUpdate) {
        g_game.gameUpdate();
    }
    if (iPlatform* platform = iPlatform::getInstance()) platform->hurryNextFrame();
}

void emptyDraw() { UI::drawAll(); }
void shippedAssets(sStartupConfig& config) {
    config.assetFolders = PV_SOURCE_DIR "/assets," PV_SOURCE_DIR "/assets-pc";
}
void closeWindow() {
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

[[noreturn]] void runChild(int report, const std::string& root, bool empty) {
    forkedrun::prepareChild(root, kGuardSeconds, std::getenv("CUTSCENE_BENCH_LOG") != nullptr);
    g_report = report;
    g_empty = empty;
    sGameHooks hooks;
    if (empty) {
        hooks.gameDraw = &emptyDraw;
        hooks.onWindowClose = &closeWindow;
        hooks.getAssetFolders = &shippedAssets;
    } else {
        g_game = getGameHooks();
        hooks = g_game;
    }
    hooks.gameUpdate = &timedUpdate;
    std::string assets = "-assets=" PV_SOURCE_DIR "/assets," PV_SOURCE_DIR "/assets-pc";
    const std::string extra = setting("CUTSCENE_ASSETS", "shipped");
    if (extra != "shipped") assets += "," + extra;
    const std::string scene = "scene=" + setting("CUTSCENE_NUMBER", "1");
    const std::string stage = "stage=" + setting("CUTSCENE_STAGE", "1");
    std::vector<const char*> arguments = {"bench_CutsceneStageBench", assets.c_str()};
    if (!empty) arguments.insert(arguments.end(), {"-loop=cutscene", scene.c_str(), stage.c_str()});
    forkedrun::runPlatformChild(arguments, hooks, [] { return g_reported; });
}

// The frame times (milliseconds) of one fresh process; empty when it failed.
std::vector<double> oneRun(bool empty) {
    gameprogram::sProgramSetup setup;
    gameprogram::cGameProgram scratch(setup);
    const std::string root = scratch.getScratchFolder();
    return forkedrun::figuresOf([&](int report) { runChild(report, root, empty); });
}

double p95(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, times.size() * 95 / 100)];
}

void Stage(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    for (auto _ : state) {
        const std::vector<double> empty = oneRun(true);
        const std::vector<double> stage = oneRun(false);
        if (empty.size() != std::size_t(kFrames) || stage.size() != std::size_t(kFrames)) {
            state.SkipWithError(empty.empty() ? "the empty window's run failed" : "the cut-scene's run failed");
            break;
        }
        state.counters["empty_p95_ms"] = p95(empty);
        state.counters["stage_p95_ms"] = p95(stage);
        state.counters["over_empty_ms"] = p95(stage) - p95(empty);
    }
}
BENCHMARK(Stage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
