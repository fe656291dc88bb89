#pragma once
// A waiter under the fake location with a kitchen, over small files of his own: he runs 1000 px
// a second (100 px on a 100 ms frame), tires after 2 acts for half a second, talks on the phone
// for a quarter second, and a WAITER level adds 50 px a second. Props stand in for the objects
// whose arrival needs nothing but their task fields.
#include <string>
#include <vector>

#include "KitchenScene.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/level/Pathfind.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Waypoints.h"

namespace waiterscene {

inline std::string waiterIni() {
    std::string text =
        "[COMMON]\nposition = 61,61\nmoving_speed = 1000\neffect_score_offset = 0,-80\n"
        "effect_combo_offset = 0,-100\ntime_speak = 0.25\n"
        "[PICTURE_BODY]\npicture = w/body.png\n"
        "[TIRED]\npicture = w/body.png\nactions_to_activate = 2\nactive_time = 0.5\n";
    for (const char* name : {"STAND", "STAND_1", "STAND_2", "ENTERTAIN", "SPEAK"})
        text += std::string("[") + name +
                "]\npicture = w/body.png\nitem_offset_1 = 10,-30\nitem_deep_1 = 0.5\nitem_offset_2 = -10,-30\n";
    // Running, the first hand is 12 px ahead.
    for (const char* run : {"RUN", "RUN_1", "RUN_2"})
        for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"})
            text += std::string("[") + run + direction + "]\npicture = w/body.png\noffset = 2,-40\nitem_offset_1 = 12,-20\n";
    for (int level = 1; level <= 3; ++level)
        text += "[MOTION_BLUR_EFFECT_" + std::to_string(level) + "]\ndelay = 0.05\nstart_alpha = 200\nspeed_alpha = 900\n";
    return text;
}

const char kWaiterScoreIni[] =
    "[SCORE]\nchair_color_combo = 100\nvip_seat = 500\nwaiter_clean_dirty_plate = 10\nwaiter_get_order = 20\n"
    "waiter_serve_food = 30\nwaiter_serve_snack = 15\nwaiter_pay_base = 50\nwaiter_pay_mood_penalty = 40\n"
    "waiter_pay_combo = 25\n";

// An object that only keeps its task fields.
class cProp : public iGMObject {
public:
    cProp(UI::cControl* parent, eObjectKind kind) : iGMObject(parent), m_kind(kind) {}
    eObjectKind getKind() const override { return m_kind; }

private:
    eObjectKind m_kind;
};

class WaiterTest : public kitchenscene::KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        resources->addTexture("w/body.png", 40, 80);
        resources->addTexture("w/marker.png", 10, 10);
        resources->addIni(cGMWaypoint::kIni, "[COMMON]\npicture = w/marker.png\noffset = 10,-6\n");
        resources->addIni(::kScoreIni, kWaiterScoreIni);
        resources->addIni(kUpgradesIni,
                          "[MOOD]\nupgrade_value = 0.5\n[GAS]\nupgrade_value = 1.5\n[WAITER]\nupgrade_value = 50\n");
        resources->addIni(cWaiter::kIniName, waiterIni());
        waiter = new cWaiter(location);
        waiter->init();
        waiter->show();
        waiter->enable();
        waiter->activate();
        location->waiterQueue = &waiter->getQueue();
    }

    cProp* makeProp(eObjectKind kind, i32 state, i32 table = 0, i32 count = 1) {
        cProp* prop = new cProp(location, kind);
        prop->init();
        prop->show();
        prop->setTaskState(state);
        prop->setTaskTable(table);
        prop->setTaskCount(count);
        return prop;
    }
    void hold(i32 hand, i32 type, i32 table = 0) {
        waiter->getHand(hand).setTaskState(type);
        waiter->getHand(hand).setTaskTable(table);
    }
    void frames(int count, u32 ms = 100) {
        for (int i = 0; i < count; ++i) frame(ms);
    }
    // Without a path finder the waiter takes the target in one frame and arrives in the next.
    void visit(iGMObject& object) {
        waiter->addTarget(object);
        frames(2);
    }

    cWaiter* waiter = nullptr;
};

}  // namespace waiterscene
