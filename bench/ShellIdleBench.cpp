// What the game costs while nobody plays: the game program idling after its start-up, beside an
// empty window of the same platform run (bench/ShellEmptyWindow.cpp), both started side by side
// and measured over the same wall time; run under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_ShellIdleBench
//
//   Idle  one iteration: both programs started with scratch user folders (the game's holding one
//         player, so it opens on the main menu rather than the start screen), left to settle,
//         then their CPU time (user + system, every thread) read before and after kMeasured.
//
// "empty_cpu_per_s" and "game_cpu_per_s" are CPU seconds per wall second; "ratio" the game's over
// the empty window's (the budget: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "GameProgram.h"

namespace {

typedef std::chrono::steady_clock Clock;

// The line the game logs once its main menu is up; while empty, the settling time after the
// engine's start-up stands in for it.
const char kMenuUpLine[] = "";
const std::chrono::seconds kSettle(3);
const std::chrono::seconds kMeasured(5);

gameprogram::sProgramSetup setupOf(const char* program) {
    gameprogram::sProgramSetup setup;
    setup.program = program;
    return setup;
}

void Idle(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    for (auto _ : state) {
        gameprogram::cGameProgram empty(setupOf(PV_EMPTY_WINDOW_PROGRAM));
        gameprogram::cGameProgram game(setupOf(PV_GAME_PROGRAM));
        if (!game.addPlayers({"Bench"}, PV_SOURCE_DIR "/assets")) {
            state.SkipWithError(game.getError().c_str());
            break;
        }
        bool ready = empty.start() && game.start() && empty.waitForLog("Engine is created.") &&
                     game.waitForLog("Engine is created.");
        if (ready && *kMenuUpLine) ready = game.waitForLog(kMenuUpLine);
        if (!ready) {
            state.SkipWithError((empty.getError() + " / " + game.getError() + "\n" + game.getLog()).c_str());
            break;
        }
        std::this_thread::sleep_for(kSettle);

        const double emptyBefore = empty.getCpuSeconds();
        const double gameBefore = game.getCpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(kMeasured);
        const double emptyAfter = empty.getCpuSeconds();
        const double gameAfter = game.getCpuSeconds();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (emptyBefore < 0.0 || gameBefore < 0.0 || emptyAfter < 0.0 || gameAfter < 0.0) {
            state.SkipWithError("a program ended while it was measured");
            break;
        }
        const double emptyRate = (emptyAfter - emptyBefore) / wall;
        const double gameRate = (gameAfter - gameBefore) / wall;
        state.counters["empty_cpu_per_s"] = emptyRate;
        state.counters["game_cpu_per_s"] = gameRate;
        state.counters["ratio"] = emptyRate > 0.0 ? gameRate / emptyRate : 0.0;

        empty.terminate();
        game.terminate();
        const gameprogram::sExit emptyEnd = empty.waitForExit();
        const gameprogram::sExit gameEnd = game.waitForExit();
        if (!emptyEnd.isClean() || !gameEnd.isClean()) {
            state.SkipWithError(("empty window: " + emptyEnd.describe() + ", game: " + gameEnd.describe()).c_str());
            break;
        }
    }
}
BENCHMARK(Idle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
