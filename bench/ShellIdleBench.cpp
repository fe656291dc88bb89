// What the game costs while nobody plays: the game program idling after its start-up against an
// empty window of the same platform run (bench/ShellEmptyWindow.cpp), each measured over the same
// wall time in the same run; run under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_ShellIdleBench
//
//   Idle  one iteration: the empty window, the game, the game again and the empty window again,
//         each started with scratch user folders (the game's holding one player, so it opens on
//         the main menu rather than the start screen), left to settle, its CPU time (user +
//         system, every thread) read before and after kMeasured, then ended. One after the
//         other, never side by side: a window hidden behind the other would cost less to show.
//
// "empty_cpu_per_s" and "game_cpu_per_s" are CPU seconds per wall second, the mean of each one's
// two runs; "ratio" the game's over the empty window's (the budget: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "GameProgram.h"

namespace {

typedef std::chrono::steady_clock Clock;

// The line the game logs once its main menu is up; while empty (the game logs none), the settling
// time after the engine's start-up stands in for it: two splashes of 2.5 s, the menu's groups and
// its fade-in take about 7 s.
const char kMenuUpLine[] = "";
const std::chrono::seconds kSettle(10);
const std::chrono::seconds kMeasured(5);

// One program's CPU seconds per wall second once it has settled; negative with the reason in
// error when it failed. Players, when given, are in its save file before it starts.
double idleRate(const char* file, const std::vector<std::string>& players, std::string& error) {
    gameprogram::sProgramSetup setup;
    setup.program = file;
    // Mesa's software renderer draws on the calling thread: its worker threads' waiting would
    // count, and vary with the machine's load, where a real graphics card costs nothing.
    setup.environment = {{"LP_NUM_THREADS", "0"}};
    gameprogram::cGameProgram program(setup);
    bool ready = (players.empty() || program.addPlayers(players, PV_SOURCE_DIR "/assets")) && program.start() &&
                 program.waitForLog("Engine is created.") && (!*kMenuUpLine || program.waitForLog(kMenuUpLine));
    if (!ready) {
        error = program.getError() + "\n" + program.getLog();
        return -1.0;
    }
    std::this_thread::sleep_for(kSettle);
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
        // Empty, game, game, empty: a load on the machine that rises or falls through the run
        // weighs on both alike.
        const bool gameTurn[] = {false, true, true, false};
        double sum[2] = {0.0, 0.0};
        std::string error;
        for (bool game : gameTurn) {
            const double rate =
                game ? idleRate(PV_GAME_PROGRAM, {"Bench"}, error) : idleRate(PV_EMPTY_WINDOW_PROGRAM, {}, error);
            if (rate < 0.0) break;
            sum[game] += rate / 2.0;
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.counters["empty_cpu_per_s"] = sum[0];
        state.counters["game_cpu_per_s"] = sum[1];
        state.counters["ratio"] = sum[0] > 0.0 ? sum[1] / sum[0] : 0.0;
    }
}
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
