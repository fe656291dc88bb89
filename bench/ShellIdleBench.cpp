// What the game costs while nobody plays: the game program idling after its start-up, on its main
// menu and on its level select, against an empty window of the same platform run
// (bench/ShellEmptyWindow.cpp), each measured over the same wall time in the same run; run under
// Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_ShellIdleBench
//
//   Idle  one iteration: the empty window, the main menu, the level select, the level select
//         again, the main menu again and the empty window again, each started with scratch user
//         folders (the game's holding one player, so it opens on the main menu rather than the
//         start screen), left to settle (the level select opened by a click on Career, the
//         pointer then moved off its buttons), its CPU time (user + system, every thread) read
//         before and after kMeasured, then ended. One after the other, never side by side: a
//         window hidden behind the other would cost less to show.
//
// "empty_cpu_per_s", "game_cpu_per_s" (the main menu) and "level_select_cpu_per_s" are CPU seconds
// per wall second, the mean of each one's two runs; "ratio" the main menu's over the empty
// window's (the budget: at most 1.5), "level_select_ratio" the level select's over the empty
// window's (the budget: at most 8; only the chosen day's sun turns there).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "GameProgram.h"
#include "core/Vector.h"

namespace {

typedef std::chrono::steady_clock Clock;

// The line the game logs once its main menu is up; while empty (the game logs none), the settling
// time after the engine's start-up stands in for it: two splashes of 2.5 s, the menu's groups and
// its fade-in take about 7 s.
const char kMenuUpLine[] = "";
const std::chrono::seconds kSettle(10);
const std::chrono::seconds kMeasured(5);
// The main screen's Career button (screen_main.ini, from the 1024 x 768 screen's centre), a spot
// of the level select where no button lies, and the time its pages take to come in.
const sVector2 kCareerButton(512.0f - 418.0f, 384.0f - 150.0f);
const sVector2 kNoButton(1000.0f, 740.0f);
const std::chrono::seconds kOpening(3);

enum class eScreen { EMPTY_WINDOW, MAIN_MENU, LEVEL_SELECT };

// One program's CPU seconds per wall second once it has settled on the screen; negative with the
// reason in error when it failed.
double idleRate(eScreen screen, std::string& error) {
    const bool game = screen != eScreen::EMPTY_WINDOW;
    const char* file = game ? PV_GAME_PROGRAM : PV_EMPTY_WINDOW_PROGRAM;
    gameprogram::sProgramSetup setup;
    setup.program = file;
    // Mesa's software renderer draws on the calling thread: its worker threads' waiting would
    // count, and vary with the machine's load, where a real graphics card costs nothing.
    setup.environment = {{"LP_NUM_THREADS", "0"}};
    gameprogram::cGameProgram program(setup);
    bool ready = (!game || program.addPlayers({"Bench"}, PV_SOURCE_DIR "/assets")) && program.start() &&
                 program.waitForLog("Engine is created.") && (!*kMenuUpLine || program.waitForLog(kMenuUpLine));
    if (ready) std::this_thread::sleep_for(kSettle);
    if (ready && screen == eScreen::LEVEL_SELECT) {
        ready = program.waitForWindow() && program.clickAt(kCareerButton) && program.moveTo(kNoButton);
        std::this_thread::sleep_for(kOpening);
    }
    if (!ready) {
        error = program.getError() + "\n" + program.getLog();
        return -1.0;
    }
    const double before = program.getCpuSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double after = program.getCpuSeconds();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    program.terminate();
    const gameprogram::sExit end = program.waitForExit();
    if (before < 0.0 || after < 0.0 || !end.isClean()) {
        error = std::string(file) + ": " + end.describe() + "\n" + program.getLog();
        return -1.0;
    }
    return (after - before) / wall;
}

void Idle(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    for (auto _ : state) {
        // Each screen's runs mirror each other around the middle: a load on the machine that
        // rises or falls through the run weighs on all alike.
        const eScreen turns[] = {eScreen::EMPTY_WINDOW, eScreen::MAIN_MENU,    eScreen::LEVEL_SELECT,
                                 eScreen::LEVEL_SELECT, eScreen::MAIN_MENU, eScreen::EMPTY_WINDOW};
        double sum[3] = {0.0, 0.0, 0.0};
        std::string error;
        for (eScreen screen : turns) {
            const double rate = idleRate(screen, error);
            if (rate < 0.0) break;
            sum[static_cast<int>(screen)] += rate / 2.0;
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        const double empty = sum[static_cast<int>(eScreen::EMPTY_WINDOW)];
        const double menu = sum[static_cast<int>(eScreen::MAIN_MENU)];
        const double levelSelect = sum[static_cast<int>(eScreen::LEVEL_SELECT)];
        state.counters["empty_cpu_per_s"] = empty;
        state.counters["game_cpu_per_s"] = menu;
        state.counters["ratio"] = empty > 0.0 ? menu / empty : 0.0;
        state.counters["level_select_cpu_per_s"] = levelSelect;
        state.counters["level_select_ratio"] = empty > 0.0 ? levelSelect / empty : 0.0;
    }
}
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
