#pragma once
// 40 figures under one control, as a level has them: what the animation set's benchmark and
// allocation test run. Half walk with an eight-direction "WALK" pack from a sprite sheet (a step
// callback on its fourth frame), each in its own direction; half stand with a single "IDLE" pack
// from a folder of frames that plays in bursts between pauses.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Ini.h"
#include "restaurant/objects/AnimationSet.h"
#include "ui/Picture.h"
#include "ui/UiFakes.h"

namespace figurescene {

const int kFigures = 40;
const char kIni[] = "figure.ini";

inline std::string iniText() {
    std::string text;
    const char* suffixes[] = {"_U", "_UR", "_R", "_DR", "_D"};
    for (int i = 0; i < 5; ++i) {
        text += std::string("[WALK") + suffixes[i] + "]\npicture = figure/walk.png\nanim_frame_size = 64,64\n" +
                "anim_sequence = " + std::to_string(1 + 8 * (i % 2)) + "-" + std::to_string(8 + 8 * (i % 2)) +
                "\nanim_frame_delay = 0.08\noffset = 0,-20\nitem_offset_1 = 18,-30\nitem_deep_1 = 0.1\n"
                "item_offset_2 = -18,-30\nitem_deep_2 = -0.1\n";
    }
    text += "[IDLE]\npicture = figure/idle\nanim_frame_size = 64,64\nanim_frame_count = 6\nanim_frame_delay = 0.1\n"
            "anim_delay = 0.5,1.5\ncount_cycles = 1,3\n";
    return text;
}

inline void addResources(uifixture::cFakeResources& resources) {
    resources.addTexture("figure/walk.png", 512, 128);
    for (int k = 1; k <= 6; ++k) resources.addTexture("figure/idle/0" + std::to_string(k) + ".png", 64, 64);
    resources.addIni(kIni, iniText());
}

// Counts the steps the walkers' callbacks report.
struct sStepCounter {
    void onStep(const LMH::String&) { ++steps; }
    int steps = 0;
};

struct sFigure {
    UI::cPicture* body = nullptr;
    std::unique_ptr<cAnimationSet> set;
    LMH::String pack;
    sVector2 direction;
};

// Walkers face 18 degrees apart, through every sector.
inline std::vector<sFigure> makeFigures(UI::cControl* parent, const iIni& ini, sStepCounter& counter) {
    const LMH::String walk("WALK"), idle("IDLE");
    std::vector<sFigure> figures(kFigures);
    for (int i = 0; i < kFigures; ++i) {
        sFigure& figure = figures[i];
        figure.body = static_cast<UI::cPicture*>(UI::createPicture(parent));
        figure.body->show();
        figure.set.reset(new cAnimationSet(*figure.body));
        cAnimationPack walking;
        walking.loadEightDirections(ini, walk);
        walking.setEventFrame(4);
        walking.setFrameCallback(makeDelegate(&counter, &sStepCounter::onStep));
        figure.set->findOrAddPack(walk) = std::move(walking);
        cAnimationPack& standing = figure.set->findOrAddPack(idle);
        standing.setDirectionMode(cAnimationPack::DIRECTIONS_SINGLE);
        standing.getEntry(0).load(ini, idle);
        figure.set->setPosition(sVector2(f32(40 + 20 * i), 300));
        figure.pack = i % 2 == 0 ? walk : idle;
        const f32 angle = f32(i) * 0.15708f;  // 9 degrees a figure: 18 degrees between walkers
        figure.direction = sVector2(std::sin(angle), -std::cos(angle));
    }
    return figures;
}

// A figure's frame as its update runs it.
inline void step(sFigure& figure, f32 dt) {
    figure.set->setPackName(figure.pack);
    figure.set->setDirection(figure.direction);
    figure.set->apply();
    figure.set->update(dt);
}

// Every figure's frame of 16 ms, each turned by the angle (radians) first.
inline void frame(std::vector<sFigure>& figures, f32 turn) {
    for (sFigure& figure : figures) {
        if (turn != 0.0f) figure.direction.rotate(turn);
        step(figure, 0.016f);
    }
}

}  // namespace figurescene
