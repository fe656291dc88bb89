// The busiest moment of the busiest shipped level in a real window: world 1 level 5 (index 4:
// four tables, sixteen groups), hosted as the shell hosts it and played by the scripted player
// through OpenGL until every table holds a group, with the graphics set as the game sets them
// (unchanged frames skipped, the frame kept by the device and drawn again only where it changed:
// "kept_frame:1") and, as the baseline in the same run, every frame drawn whole ("kept_frame:0");
// run under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_LevelWindowBench
//
// (Without a display it falls back to SDL's offscreen driver, whose swap shows nothing: its
// figures are no window's, and its memory climbs as the frames go by.)
//
//   Busiest  one iteration: the idle window first (the configuration, fonts and strings loaded,
//            an empty screen drawn), its frames timed; then the level's groups loaded, the level
//            played until every table is taken (untimed), and the next frames timed as the
//            player plays on. A frame is the clock's step, the input step, the update pass, the
//            draw pass and the swap, back to back: nothing paces the frames (the platform's
//            "max_fps" pacing is not run) and the swap does not wait for the retrace.
//
// "p50_ms" and "p95_ms" are the level's timed frames in wall time, "idle_p50_ms" and
// "idle_p95_ms" the idle window's; "busiest" the share of timed frames with every table taken;
// "rss_mb" the process's resident memory (VmRSS) at the end, "peak_rss_mb" its high-water mark
// (VmHWM), "idle_rss_mb" the idle window's, "groups_rss_mb" that once world 1's groups have
// loaded and "setup_rss_mb" once the loop has set the level up, before its first frame. The budgets: p95 below 16.7 ms, rss_mb below 200.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "BenchVideo.h"
#include "GameLoopStage.h"
#include "GlStage.h"
#include "core/Exception.h"
#include "restaurant/objects/Table.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kWidth = 1024;
const int kHeight = 768;
const int kTimedFrames = 600;
// Frames the level may take to fill every table; many times what it takes.
const long kMostFrames = 30000;

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 when missing.
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
        return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0.0;
}

// The frame's wall time in milliseconds.
double timedFrame(gameloopstage::cGameLoopStage& stage, long frame) {
    const Clock::time_point start = Clock::now();
    stage.frame(gameloopstage::frameMilliseconds(frame));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool everyTableTaken(const cGMLocation& location) {
    for (const cTable* table : location.getTables())
        if (!table->getGroup()) return false;
    return !location.getTables().empty();
}

void Busiest(benchmark::State& state) {
    BenchVideo video;
    Host::Window window;
    if (!openBenchWindow(state, video, window, "level window", kWidth, kHeight)) return;
    {
        std::unique_ptr<gameloopstage::cGameLoopStage> stage = makeGlStage<gameloopstage::cGameLoopStage>(state, window);
        if (!stage) return;
        stage->showFrames = true;
        const bool kept = state.range(0) != 0;
        stage->graphics->setSkipUnchangedFrames(kept);
        if (kept && !stage->graphics->isKeepingFrames()) {
            state.SkipWithError("the device keeps no frame");
            return;
        }
        for (auto _ : state) {
            long frame = 0;
            std::vector<double> idle;
            std::vector<double> busy;
            double idleRss = 0.0;
            double groupsRss = 0.0;
            double setUpRss = 0.0;
            int busiest = 0;
            try {
                stage->loadStartUp();
                stage->feed = std::make_unique<scriptedplayer::cInputFeed>();
                for (int i = 0; i < kTimedFrames; ++i) idle.push_back(timedFrame(*stage, frame++));
                idleRss = statusMegabytes("VmRSS");
                stage->loadWorldGroups();
                groupsRss = statusMegabytes("VmRSS");
                stage->startLevel(4);
                setUpRss = statusMegabytes("VmRSS");
                for (; frame < kMostFrames && !everyTableTaken(*stage->loop->getLocation()); ++frame) {
                    stage->move();
                    stage->frame(gameloopstage::frameMilliseconds(frame));
                }
                if (!everyTableTaken(*stage->loop->getLocation())) {
                    state.SkipWithError(("the tables never all filled; the player was waiting for " +
                                         stage->player->waitingFor(*stage->loop->getLocation()))
                                            .c_str());
                    break;
                }
                for (int i = 0; i < kTimedFrames; ++i) {
                    stage->move();
                    busy.push_back(timedFrame(*stage, frame++));
                    if (everyTableTaken(*stage->loop->getLocation())) ++busiest;
                }
            } catch (const Debug::Exception& exception) {
                state.SkipWithError(exception.getMessage().toUtf8().c_str());
                break;
            }
            state.counters["p50_ms"] = gameloopstage::percentile(busy, 0.50);
            state.counters["p95_ms"] = gameloopstage::percentile(busy, 0.95);
            state.counters["idle_p50_ms"] = gameloopstage::percentile(idle, 0.50);
            state.counters["idle_p95_ms"] = gameloopstage::percentile(idle, 0.95);
            state.counters["busiest"] = double(busiest) / double(kTimedFrames);
            state.counters["rss_mb"] = statusMegabytes("VmRSS");
            state.counters["peak_rss_mb"] = statusMegabytes("VmHWM");
            state.counters["idle_rss_mb"] = idleRss;
            state.counters["groups_rss_mb"] = groupsRss;
            state.counters["setup_rss_mb"] = setUpRss;
            state.counters["busy_from_frame"] = double(frame - kTimedFrames);
        }
        state.SetLabel(Host::getGraphicsInfo().renderer);
    }
    window.destroy();
}
// The game's setting first, then the baseline.
BENCHMARK(Busiest)->ArgName("kept_frame")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
