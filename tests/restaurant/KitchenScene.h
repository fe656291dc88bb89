#pragma once
// A kitchen under the fake location with small files of its own: orders cook in 10 s, plates
// appear and go in 0.1 s, and the cook's work points include two at the same height and two at
// the same place. Customer groups keep their states (the game speed is 0); the kitchen counts
// the plain game time.
#include <vector>

#include "SeatingScene.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/Plate.h"
#include "ui/Picture.h"

namespace kitchenscene {

const char kItemsIni[] = "[COMMON]\n[PICTURE_NUMBER]\npicture_template = k/tag.png\n[FOOD]\npicture = k/food.png\n";

// Plates 3 and 4 share one place, so the topmost (4) is the one under the cursor.
const char kKitchenIni[] =
    "[COMMON]\nposition = 600,200\ncooking_time = 10\n"
    "click_area = -100,-80,100,-80,100,0,-100,0\n"
    "[IDLE]\npicture = k/kitchen.png\n"
    "[PLATE_COMMON]\nclick_area = -10,-10,10,-10,10,10,-10,10\n"
    "[PLATE_1]\nposition = -60,-50\n[PLATE_2]\nposition = -20,-50\n"
    "[PLATE_3]\nposition = 20,-50\n[PLATE_4]\nposition = 20,-50\n"
    "[PLATE]\nappear_curve = k\nappear_folder = appear\nidle_curve = k\nidle_folder = idle\n"
    "disappear_curve = k\ndisappear_folder = disappear\n"
    "[BAR_STAND]\npicture = k/bar.png\n";

// GET_ORDER at IDLE's height, BOARD on the refrigerator's spot: walks that only a test of the
// whole remaining way ends. 100 px/s on a 20 ms step moves 2 px a frame.
const char kCookIni[] =
    "[COMMON]\nspeed = 100\ntime_cooking = 0.5\n"
    "[BODY_BASE]\n"
    "[POINT_IDLE]\nposition = 0,0\n[POINT_GET_ORDER]\nposition = 41,0\n"
    "[POINT_REFRIGERATOR]\nposition = 41,-31\n[POINT_BOARD]\nposition = 41,-31\n"
    "[POINT_GAS]\nposition = -7,25\n"
    "[STAND]\npicture = k/cook.png\n[COOKING]\npicture = k/cook.png\n[RUN_U]\npicture = k/cook.png\n"
    "[RUN_D_U]\npicture = k/cook.png\n[RUN_D_UR]\npicture = k/cook.png\n[RUN_D_R]\npicture = k/cook.png\n"
    "[RUN_D_DR]\npicture = k/cook.png\n[RUN_D_D]\npicture = k/cook.png\n"
    "[PICTURE_POT_1]\npicture = k/pot.png\nanim_frame_size = 10,10\nanim_frame_count = 2\nanim_length = 1\n"
    "anim_looped = 1\n"
    "[PICTURE_REFRIGERATOR_1]\npicture = k/fridge.png\nanim_frame_size = 10,10\nanim_frame_count = 2\n"
    "anim_length = 0.1\n"
    "[PICTURE_FOOD]\npicture = k/food.png\n";

const f32 kStep = 0.02f;

class KitchenTest : public seatingscene::SeatingTest {
protected:
    void SetUp() override {
        SeatingTest::SetUp();
        for (const char* name : {"k/tag.png", "k/food.png", "k/kitchen.png", "k/bar.png", "k/cook.png", "k/pot.png",
                                 "k/fridge.png"})
            resources->addTexture(name, 20, 20);
        resources->addIni(cGMItem::kItemsIni, kItemsIni);
        resources->addIni(cGMCook::kIniName, kCookIni);
        resources->addIni(kUpgradesIni, "[MOOD]\nupgrade_value = 0.5\n[GAS]\nupgrade_value = 1.5\n");
        // Dishes appear and go in 0.1 s.
        resources->addCurve("k", "appear.scale", {{0.0f, 0.0f}, {0.1f, 100.0f}});
        resources->addCurve("k", "idle.pos_y", {{0.0f, 0.0f}, {0.5f, -4.0f}, {1.0f, 0.0f}});
        resources->addCurve("k", "disappear.alpha", {{0.0f, 255.0f}, {0.1f, 0.0f}});
        cGMItem::loadItemPictures();
        // The kitchen counts the plain game time: frozen customers keep the tables' states.
        location->gameSpeed = 0.0f;
        kitchen = makeObject<cKitchen>("config/game/objects/world_1/kitchen.ini", kKitchenIni);
        cook = kitchen->getCook();
    }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) frame(u32(kStep * 1000.0f));
    }
    // Frames until the cook stands at IDLE with nothing pending; the points he reached, in order.
    std::vector<eCookAction> runCycles(int limit = 400) {
        std::vector<eCookAction> reached;
        eCookAction last = cook->getReachedPoint();
        for (int i = 0; i < limit; ++i) {
            step();
            if (cook->getReachedPoint() != last) {
                last = cook->getReachedPoint();
                reached.push_back(last);
                EXPECT_EQ(cook->getPosition(), cook->getWorkPoint(last)) << "set onto the point";
            }
            if (last == eCookAction::IDLE && cook->getTargetPoint() == eCookAction::IDLE && !cook->isOrderPending())
                break;
        }
        return reached;
    }
    std::vector<i32> plateStates() const {
        std::vector<i32> states;
        for (i32 i = 0; i < cKitchen::kPlateCount; ++i) states.push_back(kitchen->getPlate(i)->getTaskState());
        return states;
    }

    cKitchen* kitchen = nullptr;
    cGMCook* cook = nullptr;
};

}  // namespace kitchenscene
