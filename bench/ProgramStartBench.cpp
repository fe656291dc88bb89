// How soon a player sees the game's window: from the program's start (the spawn) to its window
// mapped on the X server, for the game program and, as the yardstick in the same run, the empty
// window of the same platform run (bench/ShellEmptyWindow.cpp); run under Xvfb, pinned:
//
//   taskset -c 3 xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_ProgramStartBench
//
//   Window  one iteration: kRounds rounds, each the empty window, the game, the game again and the
//           empty window again (a load that rises or falls through the run weighs on both alike),
//           each started with scratch user folders, timed up to its window shown, then ended.
//
// "game_median_ms", "game_min_ms", "game_max_ms" are over the game's starts (the budget: a median
// of 300 ms), "empty_*" the same over the empty window's. PV_BENCH_GAME_PROGRAM names another
// build of the game to time instead (beside its assets folder, as the build puts it), for a
// before-and-after in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameProgram.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kRounds = 4;

// Milliseconds from the spawn to the shown window; negative with the reason in error.
double windowShownMs(const char* file, std::string& error) {
    gameprogram::sProgramSetup setup;
    setup.program = file;
    gameprogram::cGameProgram program(setup);
    const Clock::time_point start = Clock::now();
    if (!program.start() || !program.waitForWindow()) {
        error = std::string(file) + ": " + program.getError() + "\n" + program.getLog();
        return -1.0;
    }
    const double shown = std::chrono::duration<double, std::milli>(program.getWindowShownAt() - start).count();
    program.terminate();
    program.waitForExit();
    return shown;
}

void putFigures(benchmark::State& state, const char* prefix, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    state.counters[std::string(prefix) + "_median_ms"] = times[times.size() / 2];
    state.counters[std::string(prefix) + "_min_ms"] = times.front();
    state.counters[std::string(prefix) + "_max_ms"] = times.back();
}

void Window(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    const char* other = std::getenv("PV_BENCH_GAME_PROGRAM");
    const char* gameProgram = other && *other ? other : PV_GAME_PROGRAM;
    for (auto _ : state) {
        std::vector<double> times[2];
        std::string error;
        for (int round = 0; round < kRounds && error.empty(); ++round) {
            for (bool game : {false, true, true, false}) {
                const double ms = windowShownMs(game ? gameProgram : PV_EMPTY_WINDOW_PROGRAM, error);
                if (ms < 0.0) break;
                times[game].push_back(ms);
            }
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        putFigures(state, "empty", times[0]);
        putFigures(state, "game", times[1]);
    }
}
BENCHMARK(Window)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
