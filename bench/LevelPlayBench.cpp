// A whole level played: world 1 level 2 (index 1) and the busiest shipped world 1 level, level 5
// (index 4: four tables, sixteen groups), played by the scripted player through the game loop as
// the shell hosts it, on the recording device, 60 frames a second on the injected clock.
//
//   Level  one iteration is the whole level, from the loop's opening fade through its start panel,
//          the play and the result panel until the loop has finished; each frame (the clock, the
//          input step, the update and draw passes) is timed in the thread's CPU time, the player's
//          choice of move before it is not
//   Empty  the baseline: the same frames over the same stage with no level, for what the passes,
//          the input step and the device cost on their own
//
// "p50_us", "p95_us" and "max_us" are the frames' CPU time, "max_frame" the slowest one's number
// (from 0), "frames" their count; "cash" and "goal" the level's result as the result panel
// shows it, "moves" the player's moves. The budget: Level p95 below 1 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameLoopStage.h"
#include "core/Exception.h"

namespace {

// Frames the whole level may take: several times its time, the wind-down and the panels.
const long kMostFrames = 120000;

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

void setFrameCounters(benchmark::State& state, const std::vector<double>& frames) {
    if (frames.empty()) return;
    const auto slowest = std::max_element(frames.begin(), frames.end());
    state.counters["p50_us"] = gameloopstage::percentile(frames, 0.50);
    state.counters["p95_us"] = gameloopstage::percentile(frames, 0.95);
    state.counters["max_us"] = *slowest;
    state.counters["max_frame"] = double(slowest - frames.begin());
    state.counters["frames"] = double(frames.size());
}

void Level(benchmark::State& state) {
    std::vector<double> frames;
    frames.reserve(std::size_t(kMostFrames));
    for (auto _ : state) {
        gameloopstage::cGameLoopStage stage;
        std::string error;
        try {
            stage.loadGame();
            stage.startLevel(i32(state.range(0)));
        } catch (const Debug::Exception& exception) {
            error = exception.getMessage().toUtf8();
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The result as the result panel shows it: the loop clears the level's record as it leaves.
        double cash = 0.0;
        double goal = 0.0;
        for (long frame = 0; frame < kMostFrames && !stage.loop->isFinished(); ++frame) {
            stage.move();
            const double start = threadCpuMicroseconds();
            stage.frame(gameloopstage::frameMilliseconds(frame));
            frames.push_back(threadCpuMicroseconds() - start);
            if (stage.loop->getState() == eGameLoopState::PLAYING) {
                cash = double(stage.userData->cash);
                goal = double(stage.userData->goal);
            }
        }
        if (!stage.loop->isFinished()) {
            state.SkipWithError(("the level never finished; the player was waiting for " +
                                 stage.player->waitingFor(*stage.loop->getLocation()))
                                    .c_str());
            return;
        }
        state.counters["cash"] = cash;
        state.counters["goal"] = goal;
        state.counters["moves"] = double(stage.player->getMovesDone());
    }
    setFrameCounters(state, frames);
}
BENCHMARK(Level)->ArgName("level")->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

void Empty(benchmark::State& state) {
    std::vector<double> frames;
    frames.reserve(std::size_t(kMostFrames));
    gameloopstage::cGameLoopStage stage;
    stage.loadGame();
    stage.feed = std::make_unique<scriptedplayer::cInputFeed>();
    long frame = 0;
    for (auto _ : state) {
        for (long i = 0; i < 18000; ++i, ++frame) {
            const double start = threadCpuMicroseconds();
            stage.frame(gameloopstage::frameMilliseconds(frame));
            frames.push_back(threadCpuMicroseconds() - start);
        }
    }
    setFrameCounters(state, frames);
}
BENCHMARK(Empty)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
