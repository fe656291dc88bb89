#pragma once
// 1,000 targets under one control, each animated along 3 to 7 channels of baked curves (every
// mix of first channel and count in turn): what the curve controllers' benchmark and allocation
// test run. Curves come from the set "scene", folders "r<first>k<count>".
#include <memory>
#include <string>
#include <vector>

#include "core/Xml.h"
#include "media/Curve.h"
#include "ui/Control.h"
#include "ui/CurveController.h"
#include "UiFakes.h"

namespace curvescene {

const int kTargets = 1000;
const char* const kChannels[cCurveController::CHANNEL_COUNT] = {"pos_x",   "pos_y", "scale", "scale_x",
                                                                 "scale_y", "angle", "alpha"};
// Start, middle and end value of each channel over one second; nothing passes through 0.
const f32 kValues[cCurveController::CHANNEL_COUNT][3] = {{0, 150, 20},   {0, -80, 10},  {100, 130, 90}, {100, 90, 105},
                                                          {100, 110, 95}, {0, 20, -5},   {255, 128, 200}};

inline std::string folderOf(int target) {
    return "r" + std::to_string(target % 7) + "k" + std::to_string(3 + target % 5);
}
// The channel numbers of a target's folder.
inline std::vector<u32> channelsOf(int target) {
    std::vector<u32> channels;
    for (int j = 0; j < 3 + target % 5; ++j) channels.push_back(u32((target % 7 + j) % 7));
    return channels;
}

// A curve through the channel's three values, smoothed by its anchors, baked as the game's are.
inline std::unique_ptr<iCurve> makeCurve(u32 channel) {
    const f32* v = kValues[channel];
    const std::string text = "<Set><Curve name=\"c\" point_count=\"3\">"
                             "<Point1 position=\"0," + std::to_string(v[0]) + "\" left_anchor=\"0,0\" right_anchor=\"0.2,0\"/>"
                             "<Point2 position=\"0.5," + std::to_string(v[1]) + "\" left_anchor=\"-0.1,0\" right_anchor=\"0.1,0\"/>"
                             "<Point3 position=\"1," + std::to_string(v[2]) + "\" left_anchor=\"-0.2,0\" right_anchor=\"0,0\"/>"
                             "</Curve></Set>";
    cXml document;
    document.parse(text.data(), text.size());
    std::unique_ptr<cCurve> curve(new cCurve());
    curve->load(*document.getChild(LMH::String("Curve")));
    curve->bake();
    return std::unique_ptr<iCurve>(curve.release());
}

// Every folder's curves, straight into the resources' table ("set|folder.channel", lower case).
inline void addCurves(uifixture::cFakeResources& resources) {
    for (int first = 0; first < 7; ++first) {
        for (int count = 3; count <= 7; ++count) {
            const std::string folder = "r" + std::to_string(first) + "k" + std::to_string(count);
            for (int j = 0; j < count; ++j) {
                const u32 channel = u32((first + j) % 7);
                resources.curves["scene|" + folder + "." + kChannels[channel]] = makeCurve(channel);
            }
        }
    }
}

// kTargets active controls under the parent.
inline std::vector<UI::cControl*> makeTargets(UI::cControl* parent) {
    std::vector<UI::cControl*> targets;
    for (int i = 0; i < kTargets; ++i) {
        UI::cControl* target = new UI::cControl(parent);
        target->activate();
        targets.push_back(target);
    }
    return targets;
}

// A running controller with the flags on each target, along its folder.
inline std::vector<cCurveController*> makeControllers(const std::vector<UI::cControl*>& targets, u32 flags) {
    std::vector<cCurveController*> controllers;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        cCurveController* controller = createCurveController(targets[i], flags);
        controller->setCurve(LMH::String("scene"), LMH::String::fromUtf8(folderOf(int(i))));
        controllers.push_back(controller);
    }
    return controllers;
}

}  // namespace curvescene
