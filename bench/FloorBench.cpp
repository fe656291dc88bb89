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
    struct sSprite {
        iTexture* texture;
        sRect rect;
        sVector2 position;
        f32 deep;
    };
    std::vector<sSprite> sprites;
    for (std::size_t i = 0; i < UI::getDrawSetSize(); ++i) {
        UI::cPicture* picture = dynamic_cast<UI::cPicture*>(UI::getDrawSetEntry(i));
        if (!picture || !picture->getTexture()) continue;
        picture->updateTransform();
        const sMatrix3& world = picture->getWorldMatrix();
        const cPictureStack* stack = dynamic_cast<const cPictureStack*>(picture);
        const u32 copies = stack ? stack->getCount() : 1u;
        for (u32 c = 0; c < copies; ++c) {
            const sVector2 offset = stack ? stack->getStackOffset() * f32(c) : sVector2();
            sprites.push_back({picture->getTexture(), picture->getTextureRect(),
                               sVector2(world.m6, world.m7) + offset, picture->getAbsoluteDeep()});
        }
    }
    UI::releaseControl(scene.floor->location);
    UI::flushPendingReleases();
    for (const sSprite& sprite : sprites) {
        UI::cPicture* plain = static_cast<UI::cPicture*>(UI::createPicture(scene.root));
        plain->setTexture(sprite.texture);
        plain->setTextureRect(sprite.rect);
        plain->setPosition(sprite.position);
        plain->setDeep(sprite.deep);
        plain->show();
        plain->enable();
        plain->activate();
    }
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
