// The toolkit's frame: the update pass and the draw pass over a tree of 2,000 controls (20
// panels that move every frame, each with 9 groups of 10 pictures; the pictures of a group share
// a texture, and every third group plays a sprite-sheet animation in each picture), through the
// real sprite batch on the recording device, whose records are cleared every frame.
//
//   UiFrame      updateAll + lock, drawAll, unlock, present
//   BatchOnly    the same 1,800 textured quads handed to drawSprite directly (matrices computed
//                beforehand), lock to present: the batch's own cost per sprite
//
// "per_control" is the frame time divided by the control count (UiFrame) or the sprite count
// (BatchOnly).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "UiBenchStage.h"
#include "ui/Picture.h"

namespace {

const int kPanels = 20;
const int kGroups = 9;
const int kPictures = 10;
const int kControls = kPanels * (1 + kGroups * (1 + kPictures));
const int kTextures = 4;

// A picture that plays its animation on the interface clock.
class cAnimatedPicture : public UI::cPicture {
public:
    explicit cAnimatedPicture(UI::cControl* parent) : UI::cPicture(parent) {}
    void update() override {
        UI::cPicture::update();
        advanceAnimation(getTimeDelta());
    }
};

struct Scene : cUiBenchStage {
    // After the graphics service: its textures go before their device.
    uifixture::cFakeResources resources;
    std::vector<UI::cControl*> panels;

    Scene() {
        for (int t = 0; t < kTextures; ++t)
            resources.addDeviceTexture("t" + std::to_string(t) + ".png", *graphics->getDevice(), 64, 64);
        resources.addDeviceTexture("sheet.png", *graphics->getDevice(), 128, 32);
        iIni* ini = resources.addIni("anim.ini",
                                     "[ANIM]\npicture=sheet.png\nanim_frame_size=32,32\nanim_frame_count=4\n"
                                     "anim_frame_delay=0.1\n");
        for (int p = 0; p < kPanels; ++p) {
            UI::cControl* panel = new UI::cControl(root);
            panel->setDeep(f32(p * 10));
            panel->show();
            panel->activate();
            panels.push_back(panel);
            for (int g = 0; g < kGroups; ++g) {
                UI::cPicture* group = new UI::cPicture(panel);
                group->init();
                group->setPosition(sVector2(f32(g * 100), 50));
                group->show();
                group->activate();
                for (int i = 0; i < kPictures; ++i) {
                    UI::cPicture* picture;
                    if (g % 3 == 0) {
                        picture = new cAnimatedPicture(group);
                        picture->init();
                        picture->load(*ini, "ANIM");
                    } else {
                        picture = new UI::cPicture(group);
                        picture->init();
                        picture->setTextureName(LMH::String::fromUtf8("t" + std::to_string(g % kTextures) + ".png"));
                    }
                    picture->setPosition(sVector2(f32(i * 5), f32(i * 40)));
                    picture->show();
                    picture->activate();
                }
            }
        }
    }
    ~Scene() override { releaseRoot(); }
};

void UiFrame(benchmark::State& state) {
    Scene scene;
    u32 frame = 0;
    for (auto _ : state) {
        ++frame;
        for (UI::cControl* panel : scene.panels) panel->setPosition(sVector2(f32(frame % 50), 0));
        scene.uiFrame();
    }
    state.counters["per_control"] =
        benchmark::Counter(double(kControls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["batches"] = double(scene.graphics->getBatchCount());
}
BENCHMARK(UiFrame)->Unit(benchmark::kMicrosecond);

void BatchOnly(benchmark::State& state) {
    Scene scene;
    // What the draw pass hands over, recorded once.
    cRecordedSprites sprites;
    sprites.record();
    for (auto _ : state) sprites.drawFrame(scene);
    state.counters["per_control"] = benchmark::Counter(double(sprites.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
    state.counters["batches"] = double(scene.graphics->getBatchCount());
}
BENCHMARK(BatchOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
