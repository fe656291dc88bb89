// One group's whole visit through the real seating objects loaded from the shipped world-1
// files: it arrives, is dragged onto a table, orders, eats, pays and leaves, against a scripted
// waiter. Pictures stand in at their shipped sizes, curves are sampled from the shipped sets,
// and texts go without their fonts (no font is loaded in these tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/LevelFixture.h"
#include "restaurant/ShippedAssets.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "restaurant/objects/Waypoints.h"

namespace {

using levelfixture::playedSounds;
using shippedassets::readShipped;
using shippedassets::withoutFonts;

class SeatingShippedTest : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        for (const char* ini :
             {"config/game/people.ini", "config/game/score.ini", "config/game/objects/people_list.ini",
              "config/game/upgrades.ini", "config/game/clouds.ini", "config/game/waypoint.ini",
              "config/game/objects/world_1/table.ini", "config/game/objects/world_1/chair.ini",
              "config/game/characters/girl_1.ini", "config/game/characters/man_1.ini",
              "config/game/effects/fx_coin.ini", "config/game/effects/fx_fly_score.ini"})
            resources->addIni(ini, withoutFonts(readShipped(ini)));
        for (const char* folder : {"game/seating", "game/characters", "game/effects", "game/clouds"})
            shippedassets::addShippedTextures(*resources, folder);
        for (const char* set : {"config/curves/seating.curve", "config/curves/objects.curve", "config/curves/effects.curve"})
            shippedassets::addSampledCurves(*resources, set);
        userData->timeLeft = 600.0f;
        userData->lives = 3;
        userData->level = 4;
        userData->goal = 10;
    }
};

TEST_F(SeatingShippedTest, AGroupArrivesSitsOrdersEatsPaysAndLeaves) {
    // Half a second of game time a frame.
    gameTimer->setSpeed(5.0f);
    sTableRecord tableRecord;
    tableRecord.placement = 1;
    tableRecord.seats = 4;
    tableRecord.seatValues[0] = u32(eColor::RED);
    tableRecord.controlX = 15;
    tableRecord.controlY = 14;
    cTable* table = createTable(location, tableRecord, 1);
    ASSERT_TRUE(table);
    table->show();
    table->enable();
    table->activate();
    location->tables.push_back(table);
    cGMWaypointQueue waiterQueue;
    location->waiterQueue = &waiterQueue;

    cPeopleList* line = new cPeopleList(location);
    line->init();
    line->setStartMood(7);
    sGroupRecord record;
    record.memberCount = 2;
    record.looks[0] = u32(eHumanLook::GIRL_1);
    record.looks[1] = u32(eHumanLook::MAN_1);
    record.colors[0] = u32(eColor::RED);
    record.colors[1] = u32(eColor::BLUE);
    cPeople* group = new cPeople(location, record);
    group->init();
    line->scheduleGroup(group, 1.0f);

    // It arrives and stands in the head slot once it has appeared.
    int frames = 0;
    while ((line->getSlot(0) != group || group->getMember(0)->getState() == ePeopleState::SHOWING) && ++frames < 40)
        frame(100);
    ASSERT_EQ(line->getSlot(0), group);
    EXPECT_EQ(group->getMood(), 7);

    // The player drags it by its first customer onto the table; the location finds the table.
    input->mouse = group->getMember(0)->getWorldPosition() + sVector2(0.0f, -50.0f);
    input->fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(group->isDragged());
    input->mouse = table->getWorldPosition();
    location->hoveredTable = table;
    frame(100);
    EXPECT_EQ(group->getState(), ePeopleState::SIT_WAIT) << "shown on the chairs";
    input->fire(CONTROL_LEFT_UP);
    location->hoveredTable = nullptr;
    ASSERT_TRUE(group->isSeated());
    EXPECT_EQ(table->getGroup(), group);
    EXPECT_EQ(userData->colorComboCount, 1);

    // The waiter comes whenever the table calls, a second after; the kitchen is instant.
    std::vector<i32> states{table->getTaskState()};
    int waiting = 0;
    for (frames = 0; frames < 400 && (table->getGroup() || table->getTaskState() != TASK_NONE); ++frames) {
        frame(100);
        const i32 state = table->getTaskState();
        if (state != states.back()) states.push_back(state);
        const bool calls = state == TASK_TAKE_ORDER || state == TASK_FOOD_DUE || state == TASK_BILL ||
                           (state == TASK_CLEAR_TABLE && !table->getGroup());
        waiting = calls ? waiting + 1 : 0;
        if (waiting == 2) {
            waiterArrives(*table);
            states.push_back(table->getTaskState());
            waiting = 0;
        }
    }
    EXPECT_EQ(states, (std::vector<i32>{TASK_SERVED, TASK_TAKE_ORDER, TASK_FOOD_DUE, TASK_SERVED, TASK_BILL,
                                        TASK_CLEAR_TABLE, TASK_NONE}));
    EXPECT_EQ(table->getGroup(), nullptr) << "released once it walked out";
    EXPECT_EQ(userData->customersServed, 1);
    EXPECT_EQ(userData->customersLost, 0);
    EXPECT_EQ(userData->lives, 3);
    bool menu = false, paid = false;
    for (const std::string& sound : playedSounds()) {
        menu = menu || sound == "PEOPLE_MENU_DOWN";
        paid = paid || sound == "PEOPLE_EXIT_HAPPY_F";
    }
    EXPECT_TRUE(menu);
    EXPECT_TRUE(paid);
}

}  // namespace
