// A tagged text of 2,000 characters (bold and colour tags, line breaks, an inline picture) that
// stays the same, drawn every frame through the real sprite batch on the recording device:
//
//   TextFrame    updateAll + lock, drawAll, unlock, present: what a screen with that text costs
//   PlainGlyphs  the same glyph quads handed to drawSprite directly (matrices computed
//                beforehand), lock to present
//
// "per_glyph" is the frame time divided by the number of quads. An unchanged text is neither
// parsed, laid out nor rebuilt in the frame: "rebuilds" counts any that happened while timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "UiBenchStage.h"
#include "ui/Text.h"
#include "ui/TextFakes.h"

namespace {

// 2,000 characters outside the tags (a line break tag counts as one).
std::string taggedText() {
    const std::string paragraph =
        "The <b>kitchen</b> opens at nine; <color 1,0.6,0.2>orders</color> come in fast, and the "
        "waiter carries <b>two plates</b> at once.<br>";
    std::string text = "<img src=icon.png valign=center> ";
    std::size_t characters = 1;
    while (characters < 2000) {
        for (std::size_t i = 0; i < paragraph.size() && characters < 2000; ++i) {
            if (paragraph[i] == '<') {
                const std::size_t close = paragraph.find('>', i);
                text += paragraph.substr(i, close + 1 - i);
                if (paragraph.compare(i, 4, "<br>") == 0) ++characters;
                i = close;
                continue;
            }
            text += paragraph[i];
            ++characters;
        }
    }
    return text;
}

struct Scene : cUiBenchStage {
    // After the graphics service: its textures go before their device.
    textfakes::cFontResources resources;
    textfakes::cFakeFontManager fonts;
    textfakes::cFakeFontMetrics regular{"regular.lnf"};
    textfakes::cFakeFontMetrics bold{"bold.lnf"};
    UI::cText* text = nullptr;

    Scene() {
        resources.addDeviceTexture("regular.png", *graphics->getDevice(), 256, 256);
        resources.addDeviceTexture("bold.png", *graphics->getDevice(), 256, 256);
        resources.addDeviceTexture("icon.png", *graphics->getDevice(), 24, 24);
        regular.fillGrid(0.1f, 0.1f, 0.03f);
        bold.fillGrid(0.1f, 0.1f, 0.035f);
        resources.metrics["regular.lnf"] = &regular;
        resources.metrics["bold.lnf"] = &bold;
        fonts.add("body", "regular.lnf", "regular.png", 18, "bold.lnf", "bold.png", 18);

        text = static_cast<UI::cText*>(UI::createText(root));
        text->show();
        text->enable();
        text->activate();
        text->setPosition(sVector2(20.0f, 20.0f));
        text->setTextWidth(980.0f);
        text->setFont("body");
        text->setText(LMH::String::fromUtf8(taggedText()));
    }
    ~Scene() override { releaseRoot(); }
    u32 work() const { return text->getParseCount() + text->getLayoutCount() + text->getRebuildCount(); }
};

void TextFrame(benchmark::State& state) {
    Scene scene;
    UI::updateAll();
    const u32 before = scene.work();
    for (auto _ : state) scene.uiFrame();
    state.counters["per_glyph"] = benchmark::Counter(double(scene.text->getPicturesInUse()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.counters["quads"] = double(scene.text->getPicturesInUse());
    state.counters["characters"] = double(scene.text->getItems().size());
    state.counters["rebuilds"] = double(scene.work() - before);
    state.counters["batches"] = double(scene.graphics->getBatchCount());
}
BENCHMARK(TextFrame)->Unit(benchmark::kMicrosecond);

void PlainGlyphs(benchmark::State& state) {
    Scene scene;
    UI::updateAll();
    // What the draw pass hands over, recorded once: the text's quads in draw order.
    cRecordedSprites sprites;
    sprites.record();
    for (auto _ : state) sprites.drawFrame(scene);
    state.counters["per_glyph"] = benchmark::Counter(double(sprites.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                                benchmark::Counter::kInvert);
    state.counters["quads"] = double(sprites.size());
    state.counters["batches"] = double(scene.graphics->getBatchCount());
}
BENCHMARK(PlainGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
