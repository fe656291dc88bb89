// A restaurant floor's frame: 60 objects under one location (tests/restaurant/FloorScene.h), the
// waiter acting every few frames, against the same sprites as plain pictures.
//
//   Floor          the waiter's act due, then the update and draw passes over the floor
//                  (cUiBenchStage::uiFrame): stations brewing and playing WORK and IDLE, plates
//                  bobbing, item stacks refreshed, clouds' thoughts moving, markers
//   PlainPictures  the same passes over plain pictures, one per sprite the floor draws (a stack
//                  counted as its copies), with the floor's textures, frames, world positions
//                  and depths, taken from its draw set after warm-up
//
// "per_object" is the frame time divided by 60; "allocations" is per frame. The budget: Floor at
// most 1.5 x PlainPictures, and 0 allocations per frame for Floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "PlainPictures.h"
#include "UiBenchStage.h"
#include "restaurant/FloorScene.h"
#include "ui/PictureVariants.h"

namespace {

const int kWarmUpFrames = 200;

struct Scene : cUiBenchStage {
    uifixture::cFakeResources resources;
    std::unique_ptr<floorscene::cFloor> floor;
    int frameIndex = 0;

    Scene() {
        floorscene::addResources(resources);
        floor.reset(new floorscene::cFloor(root, time));
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
    }
    ~Scene() override {
        releaseRoot();
        floor.reset();
    }
    void frame() {
        floor->change(frameIndex++);
        uiFrame();
    }
};

// One plain picture per sprite of the floor's draw set, then the floor leaves the tree.
std::size_t replaceWithPlainPictures(Scene& scene) {
    const std::vector<plainpictures::sSprite> sprites = plainpictures::recordDrawnPictures(true);
    UI::releaseControl(scene.floor->location);
    UI::flushPendingReleases();
    plainpictures::addPlainPictures(scene.root, sprites);
    return sprites.size();
}

void setCounters(benchmark::State& state, long allocationsBefore) {
    // Read before the counters, which allocate.
    const double allocations = double(g_allocations.load() - allocationsBefore);
    state.counters["per_object"] = benchmark::Counter(
        double(floorscene::kObjects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

void Floor(benchmark::State& state) {
    Scene scene;
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.frame();
        benchmark::ClobberMemory();
    }
    setCounters(state, before);
    state.counters["drawset"] = double(UI::getDrawSetSize());
}
BENCHMARK(Floor)->Unit(benchmark::kMicrosecond);

void PlainPictures(benchmark::State& state) {
    Scene scene;
    const std::size_t sprites = replaceWithPlainPictures(scene);
    scene.uiFrame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.uiFrame();
        benchmark::ClobberMemory();
    }
    setCounters(state, before);
    state.counters["sprites"] = double(sprites);
}
BENCHMARK(PlainPictures)->Unit(benchmark::kMicrosecond);

}  // namespace
