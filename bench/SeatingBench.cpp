// A full restaurant floor's frame (tests/restaurant/FullFloorScene.h): six tables of four with a
// group eating at each, six groups of two in line, 15 flying scores and 15 coins, 250 glowing
// trophy copies; against the toolkit's own cost for as many controls.
//
//   Seating        the waiter's visits due, then the update and draw passes over the floor
//                  (cUiBenchStage::uiFrame)
//   PlainControls  the same passes over as many controls as the floor has: one plain picture per
//                  picture the floor draws (its texture or none, frame, world position, depth and
//                  draw flags, taken after warm-up), the rest plain controls that draw nothing
//
// "per_control" is the frame time divided by the scene's control count; "allocations" is per
// frame. The budget: Seating's per_control at most 1.5 x PlainControls', so a frame costs at
// most 1.5 x the plain per-control cost times the scene's control count; and 0 allocations per
// frame in steady play.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "PlainPictures.h"
#include "UiBenchStage.h"
#include "restaurant/FullFloorScene.h"

namespace {

const int kWarmUpFrames = 200;

struct Scene : cUiBenchStage {
    uifixture::cFakeResources resources;
    std::unique_ptr<fullfloor::cFullFloor> floor;
    std::size_t controls = 0;

    Scene() {
        fullfloor::addResources(resources);
        floor.reset(new fullfloor::cFullFloor(root, time));
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        controls = fullfloor::countControls(floor->location);
    }
    ~Scene() override {
        releaseRoot();
        floor.reset();
    }
    void frame() {
        floor->serveCalls();
        uiFrame();
    }
};

void setCounters(benchmark::State& state, const Scene& scene, long allocationsBefore) {
    // Read before the counters, which allocate.
    const double allocations = double(g_allocations.load() - allocationsBefore);
    state.counters["per_control"] = benchmark::Counter(
        double(scene.controls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["controls"] = double(scene.controls);
}

void Seating(benchmark::State& state) {
    Scene scene;
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.frame();
        benchmark::ClobberMemory();
    }
    setCounters(state, scene, before);
    state.counters["steady"] = scene.floor->isSteady() ? 1.0 : 0.0;
}
BENCHMARK(Seating)->Unit(benchmark::kMicrosecond);

void PlainControls(benchmark::State& state) {
    Scene scene;
    const std::size_t pictures = plainpictures::replaceWithPlainControls(scene.root, scene.floor->location);
    scene.uiFrame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.uiFrame();
        benchmark::ClobberMemory();
    }
    setCounters(state, scene, before);
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(PlainControls)->Unit(benchmark::kMicrosecond);

}  // namespace
