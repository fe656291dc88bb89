// The figures' animation frame: 40 figures (tests/restaurant/FigureScene.h), half walking with an
// eight-direction pack and a step callback, half standing in bursts between pauses.
//
//   Sets/straight  for each figure: pack name and direction set, apply, update
//   Sets/turning   the same while every walker turns 6 degrees a frame (a new entry every few
//                  frames, and apply puts the entry on the picture again every frame)
//   Pictures       for each figure: its picture's animation advanced, as a figure without a set
//
// "per_figure" is the frame time divided by 40; the budget is 2 us for the 40 figures of
// Sets/straight. "allocations" (per frame) must stay 0 for the sets.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "UiBenchStage.h"
#include "core/Random.h"
#include "restaurant/FigureScene.h"

namespace {

struct Scene : cUiBenchStage {
    uifixture::cFakeResources resources;
    figurescene::sStepCounter counter;
    std::vector<figurescene::sFigure> figures;

    Scene() {
        randomSeed(7);
        figurescene::addResources(resources);
        figures = figurescene::makeFigures(root, *resources.getIni(figurescene::kIni), counter);
        // Every entry shown once, as after the first seconds of a level.
        for (int i = 0; i < 64; ++i) figurescene::frame(figures, 0.1f);
    }
    ~Scene() override {
        figures.clear();
        releaseRoot();
    }
};

void setCounters(benchmark::State& state, long allocationsBefore) {
    // Read before the counters, which allocate.
    const double allocations = double(g_allocations.load() - allocationsBefore);
    state.counters["per_figure"] = benchmark::Counter(
        double(figurescene::kFigures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

// turn: radians a frame for every walker.
void Sets(benchmark::State& state, f32 turn) {
    Scene scene;
    const long before = g_allocations.load();
    for (auto _ : state) {
        figurescene::frame(scene.figures, turn);
        benchmark::ClobberMemory();
    }
    setCounters(state, before);
}
BENCHMARK_CAPTURE(Sets, straight, 0.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Sets, turning, 0.1047f)->Unit(benchmark::kMicrosecond);

void Pictures(benchmark::State& state) {
    Scene scene;
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (figurescene::sFigure& figure : scene.figures) figure.body->advanceAnimation(0.016f);
        benchmark::ClobberMemory();
    }
    setCounters(state, before);
}
BENCHMARK(Pictures)->Unit(benchmark::kMicrosecond);

}  // namespace
