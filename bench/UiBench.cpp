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

#include "core/Prefs.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"
#include "ui/UiFakes.h"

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

struct Scene {
    graphicsfixture::cTableSettings settings;
    std::unique_ptr<cPrefs> prefs;
    Host::RecordingGraphicsDevice* device = nullptr;
    std::unique_ptr<cGraphics> graphics;
    uifixture::cManualTime time;
    // After the graphics service: its textures go before their device.
    uifixture::cFakeResources resources;
    UI::cControl* root = nullptr;
    std::vector<UI::cControl*> panels;

    Scene() {
        settings.values[{"Graphics", "width"}] = "1024";
        settings.values[{"Graphics", "height"}] = "768";
        settings.values[{"Graphics", "reserve_sprite_count"}] = "4000";
        prefs = std::make_unique<cPrefs>(false);
        graphics = graphicsfixture::makeRecordingGraphics(&device);
        for (int t = 0; t < kTextures; ++t) addTexture("t" + std::to_string(t) + ".png", 64, 64);
        addTexture("sheet.png", 128, 32);
        iIni* ini = resources.addIni("anim.ini",
                                     "[ANIM]\npicture=sheet.png\nanim_frame_size=32,32\nanim_frame_count=4\n"
                                     "anim_frame_delay=0.1\n");

        root = new UI::cControl(nullptr);
        root->show();
        root->activate();
        UI::setRootControl(root);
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
    ~Scene() {
        UI::setRootControl(nullptr);
        UI::releaseControl(root);
        UI::flushPendingReleases();
    }
    void addTexture(const std::string& name, int width, int height) {
        resources.addDeviceTexture(name, *graphics->getDevice(), width, height);
    }
    void present() {
        graphics->setSkipPresent();
        graphics->present();
        device->clearRecords();
    }
};

void UiFrame(benchmark::State& state) {
    Scene scene;
    u32 frame = 0;
    for (auto _ : state) {
        scene.time.step(16);
        ++frame;
        for (UI::cControl* panel : scene.panels) panel->setPosition(sVector2(f32(frame % 50), 0));
        UI::updateAll();
        scene.graphics->beginFrame();
        scene.graphics->lockBatch();
        UI::drawAll();
        scene.graphics->unlockBatch();
        scene.present();
    }
    state.counters["per_control"] =
        benchmark::Counter(double(kControls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["batches"] = double(scene.graphics->getBatchCount());
}
BENCHMARK(UiFrame)->Unit(benchmark::kMicrosecond);

void BatchOnly(benchmark::State& state) {
    Scene scene;
    // What the draw pass hands over, captured once: the sprites in depth order.
    std::vector<sSpriteSource> sources;
    std::vector<sSpriteGeometry> quads;
    std::vector<sMatrix3> matrices;
    const std::size_t count = UI::getDrawSetSize();
    matrices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        UI::cControl* control = UI::getDrawSetEntry(i);
        UI::cPicture* picture = dynamic_cast<UI::cPicture*>(control);
        if (!picture || !picture->getTexture()) continue;
        control->updateTransform();
        sSpriteSource source;
        source.texture = static_cast<const cTexture*>(picture->getTexture());
        source.addressU = source.addressV = 1;
        sources.push_back(source);
        matrices.push_back(control->getWorldMatrix());
        const sRect rect = picture->getTextureRect();
        sSpriteGeometry quad;
        quad.x0 = rect.left;
        quad.y0 = rect.top;
        quad.x1 = rect.right;
        quad.y1 = rect.bottom;
        quads.push_back(quad);
    }
    for (std::size_t i = 0; i < quads.size(); ++i) quads[i].transform = &matrices[i];
    iGraphics& graphics = *scene.graphics;
    for (auto _ : state) {
        scene.time.step(16);
        graphics.beginFrame();
        graphics.lockBatch();
        for (std::size_t i = 0; i < quads.size(); ++i) graphics.drawSprite(sources[i], quads[i]);
        graphics.unlockBatch();
        scene.present();
    }
    state.counters["per_control"] = benchmark::Counter(double(quads.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
    state.counters["batches"] = double(scene.graphics->getBatchCount());
}
BENCHMARK(BatchOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
