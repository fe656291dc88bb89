// The curve controllers' frame: 1,000 targets in the tree, each animated by a looped controller
// along 3 to 7 baked curves (tests/ui/CurveControllerScene.h).
//
//   Controllers  the clock's step + the update pass over the targets and their controllers
//   Direct       the clock's step + for each target: its time moved on and wrapped, its curves
//                evaluated and position, scale, angle and alpha set as the controller sets them
//
// "per_controller" is the frame time divided by 1,000; the budget is Controllers <= 1.5 x Direct.
#include <benchmark/benchmark.h>

#include <vector>

#include "UiBenchStage.h"
#include "ui/CurveControllerScene.h"
#include "ui/CurveController.h"

namespace {

struct Scene : cUiBenchStage {
    uifixture::cFakeResources resources;
    std::vector<UI::cControl*> targets;

    Scene() {
        curvescene::addCurves(resources);
        targets = curvescene::makeTargets(root);
    }
    ~Scene() override { releaseRoot(); }
};

void setCounters(benchmark::State& state) {
    state.counters["per_controller"] = benchmark::Counter(
        double(curvescene::kTargets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Controllers(benchmark::State& state) {
    Scene scene;
    curvescene::makeControllers(scene.targets, CURVE_LOOPED);
    for (auto _ : state) {
        scene.time.step(16);
        UI::updateAll();
    }
    setCounters(state);
}
BENCHMARK(Controllers)->Unit(benchmark::kMicrosecond);

// One target's channels and time, its base taken as the controller takes it.
struct sDirect {
    UI::cControl* target;
    iCurve* channels[cCurveController::CHANNEL_COUNT];
    f32 time;
    f32 end;
    sVector2 basePosition;
    sVector2 baseScale;
    f32 baseAngle;
    f32 baseAlpha;
};

void applyDirect(sDirect& d) {
    iCurve* const* c = d.channels;
    const f32 t = d.time;
    if (c[cCurveController::CHANNEL_POS_X] || c[cCurveController::CHANNEL_POS_Y]) {
        sVector2 position = d.basePosition;
        if (c[cCurveController::CHANNEL_POS_X]) position.x += c[cCurveController::CHANNEL_POS_X]->evaluate(t);
        if (c[cCurveController::CHANNEL_POS_Y]) position.y += c[cCurveController::CHANNEL_POS_Y]->evaluate(t);
        d.target->setPosition(position);
    }
    if (c[cCurveController::CHANNEL_SCALE]) {
        d.target->setScale(d.baseScale * (c[cCurveController::CHANNEL_SCALE]->evaluate(t) / 100.0f));
    } else if (c[cCurveController::CHANNEL_SCALE_X] || c[cCurveController::CHANNEL_SCALE_Y]) {
        sVector2 scale = d.baseScale;
        if (c[cCurveController::CHANNEL_SCALE_X]) scale.x *= c[cCurveController::CHANNEL_SCALE_X]->evaluate(t) / 100.0f;
        if (c[cCurveController::CHANNEL_SCALE_Y]) scale.y *= c[cCurveController::CHANNEL_SCALE_Y]->evaluate(t) / 100.0f;
        d.target->setScale(scale);
    }
    if (c[cCurveController::CHANNEL_ANGLE]) d.target->setAngle(d.baseAngle + c[cCurveController::CHANNEL_ANGLE]->evaluate(t));
    if (c[cCurveController::CHANNEL_ALPHA]) {
        f32 alpha = d.baseAlpha * c[cCurveController::CHANNEL_ALPHA]->evaluate(t) / 255.0f;
        alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
        d.target->setAlpha(alpha);
    }
}

void Direct(benchmark::State& state) {
    Scene scene;
    std::vector<sDirect> direct;
    for (std::size_t i = 0; i < scene.targets.size(); ++i) {
        UI::cControl* target = scene.targets[i];
        sDirect d = {target, {}, 0.0f, 0.0f, target->getPosition(), target->getScale(), target->getAngle(),
                     target->getAlpha()};
        d.end = -1000000.0f;
        const std::string folder = curvescene::folderOf(int(i));
        for (u32 channel : curvescene::channelsOf(int(i))) {
            d.channels[channel] = scene.resources.getCurveSet(
                LMH::String("scene"), LMH::String::fromUtf8(folder + "." + curvescene::kChannels[channel]));
            if (d.channels[channel]->getEnd() > d.end) d.end = d.channels[channel]->getEnd();
        }
        applyDirect(d);
        direct.push_back(d);
    }
    for (auto _ : state) {
        scene.time.step(16);
        const f32 step = scene.time.getSecondDelta();
        for (sDirect& d : direct) {
            d.time += step;
            if (d.time >= d.end) d.time -= d.end;
            applyDirect(d);
        }
        benchmark::ClobberMemory();
    }
    setCounters(state);
}
BENCHMARK(Direct)->Unit(benchmark::kMicrosecond);

}  // namespace
