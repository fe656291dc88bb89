// The restaurant's services at work (tests/restaurant/ServicesScene.h): the kitchen with the cook
// on his walk, the drive-through with a car at the window and both passing cars on the road, the
// phone ringing and the podium performing with its eleven lights; against the toolkit's own cost
// for as many controls.
//
//   Services       the waiter's and orders' part, then the update and draw passes over the
//                  services (cUiBenchStage::uiFrame), the drive stepped by its location
//   PlainControls  the same passes over as many controls: one plain picture per picture the
//                  services draw (taken after warm-up), the rest plain controls that draw nothing
//
// "allocations" is per frame. The budget: Services below 15 us a frame, with 0 allocations per
// frame once running.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "PlainPictures.h"
#include "UiBenchStage.h"
#include "restaurant/ServicesScene.h"

namespace {

const int kWarmUpFrames = 600;

struct Scene : cUiBenchStage {
    uifixture::cFakeResources resources;
    std::unique_ptr<servicesscene::cServices> services;
    std::size_t controls = 0;

    Scene() {
        servicesscene::addResources(resources);
        services.reset(new servicesscene::cServices(root, time, resources));
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        controls = plainpictures::countControls(services->location);
    }
    ~Scene() override {
        releaseRoot();
        services.reset();
    }
    void frame() {
        services->keepBusy();
        uiFrame();
    }
};

void setCounters(benchmark::State& state, const Scene& scene, long allocationsBefore) {
    // Read before the counters, which allocate.
    const double allocations = double(g_allocations.load() - allocationsBefore);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["controls"] = double(scene.controls);
}

void Services(benchmark::State& state) {
    Scene scene;
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.frame();
        benchmark::ClobberMemory();
    }
    setCounters(state, scene, before);
    state.counters["steady"] = scene.services->isSteady() ? 1.0 : 0.0;
}
BENCHMARK(Services)->Unit(benchmark::kMicrosecond);

void PlainControls(benchmark::State& state) {
    Scene scene;
    const std::size_t pictures = plainpictures::replaceWithPlainControls(scene.root, scene.services->location);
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
