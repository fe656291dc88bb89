// The location's busiest frame: world 1 level 2 (index 1) set up from the shipped files (its
// resource groups loaded before), every table full with a group eating, the line full, the waiter
// walking from station to station and the podium performing (the level's pack has no podium: one
// is added under the location as its set-up adds a level's podium); against the toolkit's own
// cost for as many controls.
//
//   Location       the scene kept busy (the tables' calls answered at once, the waiter sent on,
//                  the podium's closing and charging skipped), the game loop's frame: the game timer, the
//                  location's play step, the update and draw passes on the recording device
//   PlainControls  the same passes over as many controls: one plain picture per picture the
//                  location draws (taken after warm-up), the rest plain controls that draw nothing
//
// Every repetition starts a fresh scene and times 150 frames of 16 ms, well inside a meal, so
// the scene stays at its busiest; "busiest" is the share of timed frames in which it was.
// "allocations" is per frame, those keepBusy makes left out. The budget: Location below 0.25 ms of CPU a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "LocationStage.h"
#include "PlainPictures.h"
#include "core/Exception.h"
#include "restaurant/FullFloorScene.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "support/player/ScriptedWaiter.h"
#include "ui/UIResources.h"

namespace {

const int kFrames = 150;
const int kRepetitions = 8;
const int kMostWarmUpFrames = 3000;

struct Scene : locationbench::cLocationStage {
    cPodium* podium = nullptr;
    std::string error;
    int targets = 0;
    // Made by keepBusy (the waiter's markers, the podium's restarts), not by the frame.
    long drivingAllocations = 0;

    // False, with the error, when the level can't be set up or never gets busy.
    bool start() {
        try {
            loadConfiguration();
            loadLevelGroups(true);
            setUpLocation();
        } catch (const Debug::Exception& exception) {
            error = exception.getMessage().toUtf8();
            return false;
        }
        podium = new cPodium(location);
        podium->init();
        podium->load(UI::requireIni(location->objectIni("podium.ini")), "COMMON");
        podium->show();
        podium->enable();
        podium->activate();
        podium->setLine(location->getPeopleList());
        int next = 0;
        for (cTable* table : location->getTables())
            fullfloor::seatGroup(location, *table, fullfloor::groupRecord(table->getChairCount(), next++));
        cPeopleList& line = *location->getPeopleList();
        for (u32 slot = 0; slot < line.getCapacity(); ++slot) {
            cPeople* group = new cPeople(&line, fullfloor::groupRecord(2, next++));
            group->init();
            line.scheduleGroup(group, 0.1f);
        }
        for (int i = 0; i < kMostWarmUpFrames && !isBusiest(); ++i) {
            // The line keeps its patience while the meals are ordered and served.
            if (i % 60 == 0) line.changeMood(1, true);
            busyFrame();
        }
        if (!isBusiest()) error = "the location never got to its busiest";
        return isBusiest();
    }
    // The scene kept busy, then the game loop's frame.
    void busyFrame() {
        const long before = g_allocations.load();
        keepBusy();
        drivingAllocations += g_allocations.load() - before;
        frame();
    }
    bool isBusiest() const {
        for (cTable* table : location->getTables())
            if (!table->getGroup() || table->getGroup()->getState() != ePeopleState::SIT_EAT) return false;
        const cPeopleList& line = *location->getPeopleList();
        return line.getGroupCount() == i32(line.getCapacity()) && location->getWaiter()->isWalking() &&
               podium->getState() == cPodium::PERFORMING;
    }

private:
    // Orders taken and food served as soon as asked for; the waiter always has a next station
    // (trash, order desk, in turn) so he never stops; the podium's closing and charging are skipped.
    void keepBusy() {
        for (cTable* table : location->getTables()) {
            const scriptedwaiter::eAct act = scriptedwaiter::cScriptedWaiter::actFor(table->getTaskState());
            if (act == scriptedwaiter::eAct::TAKE_ORDER || act == scriptedwaiter::eAct::SERVE_FOOD)
                scriptedwaiter::cScriptedWaiter::arrive(*table);
        }
        cWaiter& waiter = *location->getWaiter();
        if (waiter.getQueue().getCount() < 2) {
            iGMObject* next = targets++ % 2 == 0 ? static_cast<iGMObject*>(location->getTrash())
                                                 : static_cast<iGMObject*>(location->getOrder());
            waiter.addTarget(*next);
        }
        if (podium->getState() == cPodium::CLOSING || podium->getState() == cPodium::CHARGING) podium->step(1000.0f);
        if (podium->getState() == cPodium::READY) podium->startPerformance();
    }
};

void setCounters(benchmark::State& state, long allocationsBefore, std::size_t controls) {
    // Read before the counters, which allocate.
    const double allocations = double(g_allocations.load() - allocationsBefore);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["controls"] = double(controls);
}

// The scene at its busiest and its control count; false, the benchmark skipped, when it can't be.
bool startScene(benchmark::State& state, Scene& scene, std::size_t& controls) {
    if (!scene.start()) {
        state.SkipWithError(scene.error.c_str());
        return false;
    }
    controls = plainpictures::countControls(scene.location);
    return true;
}

void Location(benchmark::State& state) {
    Scene scene;
    std::size_t controls = 0;
    if (!startScene(state, scene, controls)) return;
    int busiest = 0;
    scene.drivingAllocations = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.busyFrame();
        if (scene.isBusiest()) ++busiest;
        benchmark::ClobberMemory();
    }
    setCounters(state, before + scene.drivingAllocations, controls);
    state.counters["busiest"] = double(busiest) / double(state.iterations());
}
BENCHMARK(Location)->Iterations(kFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

void PlainControls(benchmark::State& state) {
    Scene scene;
    std::size_t controls = 0;
    if (!startScene(state, scene, controls)) return;
    const std::size_t pictures = plainpictures::replaceWithPlainControls(scene.root, scene.location);
    scene.location = nullptr;
    scene.frame();
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.frame();
        benchmark::ClobberMemory();
    }
    setCounters(state, before, controls);
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(PlainControls)->Iterations(kFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);

}  // namespace
