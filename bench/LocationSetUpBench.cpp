// Setting up a level: world 1 level 2 (index 1) from the shipped pack and ini files, the whole
// location built, wired and released, with the configuration, curves, fonts and the level's
// resource groups already loaded (textures on the recording device; the look's group too, so the
// set-up and release only count its references); against a plain control tree of the same shape
// in the same run.
//
//   LevelSetUp  cGMLocation's set-up (init) and its release, per iteration
//   PlainTree   a tree of plain controls of the location's shape (taken once after a set-up),
//               a plain picture with the same texture for each picture, built and released
//
// "allocations" is per set-up; "controls" the location's tree; "setup_ms" and "release_ms" split
// LevelSetUp's wall time. The budget: LevelSetUp below 20 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "LocationStage.h"
#include "PlainPictures.h"
#include "core/Exception.h"
#include "ui/Picture.h"

namespace {

// A control's place in the tree: its parent's index (-1: the root) and its texture if it is a
// picture.
struct sNode {
    int parent;
    bool picture;
    iTexture* texture;
};

void recordShape(UI::cControl* control, int parent, std::vector<sNode>& shape) {
    UI::cPicture* picture = dynamic_cast<UI::cPicture*>(control);
    shape.push_back({parent, picture != nullptr, picture ? picture->getTexture() : nullptr});
    const int index = int(shape.size()) - 1;
    for (UI::cControl* child : control->getChildren()) recordShape(child, index, shape);
}

typedef std::chrono::steady_clock Clock;

struct Stage : locationbench::cLocationStage {
    bool ready = false;
    std::string error;

    Stage() {
        try {
            loadConfiguration();
            loadLevelGroups(true);
            ready = true;
        } catch (const Debug::Exception& exception) {
            error = exception.getMessage().toUtf8();
        }
    }
    // One set-up and its release, their times added up; false with the error when the set-up
    // threw.
    bool setUpAndRelease() {
        const Clock::time_point start = Clock::now();
        try {
            setUpLocation();
        } catch (const Debug::Exception& exception) {
            error = exception.getMessage().toUtf8();
            releaseLocation();
            return false;
        }
        const Clock::time_point setUp = Clock::now();
        releaseLocation();
        setUpSeconds += std::chrono::duration<double>(setUp - start).count();
        releaseSeconds += std::chrono::duration<double>(Clock::now() - setUp).count();
        return true;
    }
    double setUpSeconds = 0.0;
    double releaseSeconds = 0.0;
};

void setAllocations(benchmark::State& state, long allocationsBefore) {
    const double allocations = double(g_allocations.load() - allocationsBefore);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

void LevelSetUp(benchmark::State& state) {
    Stage stage;
    if (!stage.ready || !stage.setUpAndRelease()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    stage.setUpLocation();
    const std::size_t controls = plainpictures::countControls(stage.location);
    stage.releaseLocation();
    stage.setUpSeconds = stage.releaseSeconds = 0.0;
    const long before = g_allocations.load();
    for (auto _ : state)
        if (!stage.setUpAndRelease()) {
            state.SkipWithError(stage.error.c_str());
            break;
        }
    setAllocations(state, before);
    state.counters["controls"] = double(controls);
    state.counters["setup_ms"] = benchmark::Counter(stage.setUpSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["release_ms"] =
        benchmark::Counter(stage.releaseSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelSetUp)->Unit(benchmark::kMillisecond);

void PlainTree(benchmark::State& state) {
    Stage stage;
    if (!stage.ready || !stage.setUpAndRelease()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    std::vector<sNode> shape;
    recordShape(stage.setUpLocation(), -1, shape);
    stage.releaseLocation();
    std::vector<UI::cControl*> made(shape.size());
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const sNode& node = shape[i];
            UI::cControl* parent = node.parent < 0 ? stage.root : made[std::size_t(node.parent)];
            if (node.picture) {
                UI::cPicture* picture = static_cast<UI::cPicture*>(UI::createPicture(parent));
                picture->setTexture(node.texture);
                made[i] = picture;
            } else {
                made[i] = new UI::cControl(parent);
            }
            made[i]->show();
            made[i]->enable();
            made[i]->activate();
        }
        UI::releaseControl(made[0]);
        UI::flushPendingReleases();
    }
    setAllocations(state, before);
    state.counters["controls"] = double(shape.size());
}
BENCHMARK(PlainTree)->Unit(benchmark::kMillisecond);

}  // namespace
