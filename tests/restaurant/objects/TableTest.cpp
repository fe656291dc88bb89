#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TestSupport.h"
#include "core/Matrix3.h"
#include "restaurant/SeatingScene.h"
#include "restaurant/objects/Stations.h"
#include "ui/CurveController.h"
#include "ui/Picture.h"

namespace {

using seatingscene::groupRecord;
using seatingscene::SeatingTest;
using seatingscene::tableRecord;

class TableTest : public SeatingTest {
protected:
    static void expectNear(const sVector2& actual, const sVector2& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
};

TEST_F(TableTest, ChairsAndSeatedMembersLandWhereTheSumsSayOnScreen) {
    location->setPosition(sVector2(7.0f, 11.0f));
    cTable* table = makeTable(tableRecord(4, 10, 8));
    ASSERT_TRUE(table);
    // Cell (10, 8): (10 x 41 + 20, 8 x 41 + 20) + offset_table (5, -3), under a location at (7, 11).
    const sVector2 tableOnScreen(7.0f + 435.0f, 11.0f + 345.0f);
    expectNear(table->getWorldPosition(), tableOnScreen);
    EXPECT_EQ(table->getControlPoint().x, 10);
    EXPECT_EQ(table->getControlPoint().y, 8);

    cPeople* group = seatGroup(table, groupRecord({eColor::RED, eColor::BLUE, eColor::GREEN, eColor::RED}));
    frame();
    // Chairs 0 and 1 face right (the first side, left of the table), 2 and 3 mirror them; a
    // member stands 4 px outward and 10 px above its chair.
    const sVector2 chairOffsets[] = {{-30.0f, -20.0f}, {-30.0f, 20.0f}, {30.0f, 20.0f}, {30.0f, -20.0f}};
    const sVector2 seatOffsets[] = {{-4.0f, -10.0f}, {-4.0f, -10.0f}, {4.0f, -10.0f}, {4.0f, -10.0f}};
    for (i32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectNear(table->getChair(i)->getPosition(), chairOffsets[i]);
        expectNear(table->getChair(i)->getWorldPosition(), tableOnScreen + chairOffsets[i]);
        expectNear(group->getMember(i)->getWorldPosition(), tableOnScreen + chairOffsets[i] + seatOffsets[i]);
        EXPECT_EQ(group->getMember(i)->getFacing(), i < 2 ? 0 : 1);
    }
}

TEST_F(TableTest, EachSizeStandsOverItsCellByItsOwnOffsetElseTheCommonOne) {
    // Cell (10, 8) is centred at (430, 348); the six-seat table has an offset_table of its own.
    const struct {
        u32 seats;
        sVector2 offset;
    } cases[] = {{2, {5.0f, -3.0f}}, {4, {5.0f, -3.0f}}, {6, {5.0f, -43.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seats);
        cTable* table = makeTable(tableRecord(c.seats, 10, 8));
        ASSERT_TRUE(table);
        expectNear(table->getPosition(), sVector2(430.0f, 348.0f) + c.offset);
        // The waiter still serves it from its own cell.
        EXPECT_EQ(table->getControlPoint().x, 10);
        EXPECT_EQ(table->getControlPoint().y, 8);
    }
}

TEST_F(TableTest, WaiterArrivalMovesTheGroupOnByTheTaskState) {
    struct sCase {
        const char* name;
        i32 state;
        ePeopleState groupState;
        ePeopleState memberState;
        i32 newState;
        i32 count;  // -1: the member count
        size_t food;
        size_t coins;
    };
    const sCase cases[] = {
        // Queued states wait for the members' current ones; the drink plays on the members while
        // the group keeps its state.
        {"order", TASK_TAKE_ORDER, ePeopleState::SIT_WAIT, ePeopleState::SIT_ORDER_FOOD, TASK_FOOD_DUE, 1, 0, 0},
        {"food", TASK_FOOD_DUE, ePeopleState::SIT_EAT, ePeopleState::SIT_EAT, TASK_SERVED, 1, 3, 0},
        {"drink", TASK_SERVED, ePeopleState::SIT_ORDER_FOOD, ePeopleState::SIT_DRINK, TASK_SERVED, -1, 0, 0},
        // Inside the snack's bonus window: happy first, then back to choosing.
        {"snack", TASK_SNACK_WANTED, ePeopleState::SIT_ORDER_FOOD, ePeopleState::SIT_HAPPY, TASK_SERVED, -1, 0, 0},
        {"bill", TASK_BILL, ePeopleState::EXIT_HAPPY, ePeopleState::EXIT_HAPPY, TASK_CLEAR_TABLE, -1, 0, 3},
        {"plates", TASK_CLEAR_TABLE, ePeopleState::SIT_ORDER_FOOD, ePeopleState::SIT_ORDER_FOOD, TASK_NONE, 1, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTable* table = makeTable(tableRecord(4, 3, 3), 2);
        sGroupRecord record = groupRecord({eColor::RED, eColor::RED, eColor::BLUE});
        // The snack case: a snack is wanted 1 s into the choosing, which resumes after it.
        record.hasSnackOrderDelay = c.state == TASK_SNACK_WANTED ? 1 : 0;
        record.snackOrderDelay = 1;
        cPeople* group = seatGroup(table, record);
        if (c.state == TASK_SNACK_WANTED) {
            for (int i = 0; i < 11; ++i) frame(100);
            ASSERT_EQ(group->getState(), ePeopleState::SIT_ORDER_SNACK);
        }
        table->iGMObject::setTaskState(c.state);
        // The waiter's reset: both integers 0, then code 7 last.
        waiterArrives(*table);
        EXPECT_EQ(table->getTaskState(), c.newState);
        EXPECT_EQ(table->getTaskTable(), 2);
        EXPECT_EQ(table->getTaskCount(), c.count < 0 ? 3 : c.count);
        EXPECT_EQ(group->getState(), c.groupState);
        EXPECT_EQ(group->getMember(0)->getState(), c.memberState);
        EXPECT_EQ(table->getFoodPictures().size(), c.food);
        EXPECT_EQ(effects<cFXCoin>().size(), c.coins);
        if (c.state == TASK_CLEAR_TABLE) {
            EXPECT_FALSE(table->isChairOccupied(0)) << "chairs cleared";
        }
        for (cFXCoin* coin : effects<cFXCoin>()) UI::releaseControl(coin);
        table->setGroup(nullptr);
        UI::releaseControl(group);
        UI::releaseControl(table);
        location->tables.clear();
    }
}

TEST_F(TableTest, GroupLeavingAngrilyFreesTheTableUnlessTheBillWasDue) {
    struct sCase {
        i32 state;
        i32 after;
        bool plates;
    };
    const sCase cases[] = {{TASK_TAKE_ORDER, TASK_NONE, false},  {TASK_FOOD_DUE, TASK_NONE, false},
                           {TASK_SERVED, TASK_NONE, false},      {TASK_SNACK_WANTED, TASK_NONE, false},
                           {TASK_BILL, TASK_CLEAR_TABLE, true}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.state);
        cTable* table = makeTable(tableRecord(2, 3, 3));
        cPeople* group = seatGroup(table, groupRecord({eColor::RED, eColor::BLUE}));
        table->iGMObject::setTaskState(TASK_FOOD_DUE);
        waiterArrives(*table);  // food on the table
        table->iGMObject::setTaskState(c.state);
        group->setMood(0);
        frame();
        frame();
        EXPECT_EQ(group->getState(), ePeopleState::EXIT_ANGRY);
        EXPECT_EQ(table->getTaskState(), c.after);
        EXPECT_EQ(table->getTaskTable(), 0);
        EXPECT_EQ(table->getTaskCount(), c.plates ? 2 : 0);
        // The group walks out and is released by the table; only a due bill keeps the plates.
        for (int i = 0; i < 5; ++i) frame(100);
        EXPECT_EQ(table->getGroup(), nullptr);
        EXPECT_EQ(table->getTaskState(), c.after);
        EXPECT_EQ(table->getFoodPictures().size(), c.plates ? 2u : 0u);
        UI::releaseControl(table);
        location->tables.clear();
    }
}

// The group's mood runs out in the frame the waiter reaches its table, before the table has seen
// it leave: the visit must not seat the group again. It still goes once, counted once, and its
// table ends free, or waiting for its plates when the bill was due.
TEST_F(TableTest, WaiterArrivingAsTheGroupLeavesAngrilyStillFreesTheTable) {
    struct sCase {
        const char* name;
        i32 state;
        i32 after;
    };
    const sCase cases[] = {{"order", TASK_TAKE_ORDER, TASK_NONE},      {"food", TASK_FOOD_DUE, TASK_NONE},
                           {"drink", TASK_SERVED, TASK_NONE},          {"snack", TASK_SNACK_WANTED, TASK_NONE},
                           {"bill", TASK_BILL, TASK_CLEAR_TABLE}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        userData->lives = 3;
        userData->customersLost = 0;
        userData->customersServed = 0;
        cTable* table = makeTable(tableRecord(2, 3, 3), 2);
        sGroupRecord record = groupRecord({eColor::RED, eColor::BLUE});
        // The snack case: a snack is wanted 1 s into the choosing.
        record.hasSnackOrderDelay = c.state == TASK_SNACK_WANTED ? 1 : 0;
        record.snackOrderDelay = 1;
        cPeople* group = seatGroup(table, record);
        // Through its life, the waiter taking the order and serving the food at once, up to the
        // state the case wants.
        for (int i = 0; i < 600 && table->getTaskState() != c.state; ++i) {
            if (table->getTaskState() == TASK_TAKE_ORDER || table->getTaskState() == TASK_FOOD_DUE)
                waiterArrives(*table);
            else
                frame(100);
        }
        ASSERT_EQ(table->getTaskState(), c.state);

        group->setMood(0);
        group->setState(ePeopleState::EXIT_ANGRY, true);
        ASSERT_EQ(table->getTaskState(), c.state) << "the table has not seen it leave yet";
        waiterArrives(*table);
        EXPECT_EQ(group->getState(), ePeopleState::EXIT_ANGRY);

        for (int i = 0; i < 50 && table->getGroup(); ++i) frame(100);
        EXPECT_EQ(table->getGroup(), nullptr) << "the group has gone";
        EXPECT_EQ(table->getTaskState(), c.after);
        EXPECT_EQ(userData->customersLost, 1);
        EXPECT_EQ(userData->customersServed, 0);
        EXPECT_EQ(userData->lives, 2);
        for (cFXCoin* coin : effects<cFXCoin>()) UI::releaseControl(coin);
        if (table->getGroup()) UI::releaseControl(group);
        table->setGroup(nullptr);
        UI::releaseControl(table);
        location->tables.clear();
    }
}

TEST_F(TableTest, HoveredChairByRowAndSide) {
    struct sCase {
        u32 seats;
        sVector2 mouse;  // relative to the table
        i32 members;
        i32 chair;
    };
    // Rows are 40 px high from the rectangle's top; a border belongs to the upper row; the middle
    // column goes left (the second side, n - r - 1).
    const sCase cases[] = {
        {2, {-10.0f, 0.0f}, 2, 1},   {2, {10.0f, 0.0f}, 2, 0},     {2, {10.0f, 0.0f}, 3, -1},
        {4, {10.0f, -40.0f}, 2, 0},  {4, {10.0f, 0.0f}, 2, 0},     {4, {10.0f, 0.5f}, 2, 1},
        {4, {0.0f, 10.0f}, 2, 2},    {4, {-10.0f, -30.0f}, 4, 3},  {4, {41.0f, 0.0f}, 2, -1},
        {6, {10.0f, -20.0f}, 2, 0},  {6, {10.0f, -19.5f}, 2, 1},   {6, {-10.0f, 59.0f}, 6, 3},
        {6, {-10.0f, 30.0f}, 6, 3},  {6, {-10.0f, -25.0f}, 2, 5},
    };
    // One table per size and one group per member count, made once: figures are costly to load.
    std::map<u32, cTable*> tables;
    std::map<i32, cPeople*> groups;
    for (u32 seats : {2u, 4u, 6u}) tables[seats] = makeTable(tableRecord(seats, 4 * i32(seats), 4));
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats at " << c.mouse.x << "," << c.mouse.y);
        cTable* table = tables[c.seats];
        if (!groups[c.members]) {
            groups[c.members] = makeGroup(groupRecord(std::vector<eColor>(c.members, eColor::RED)));
            groups[c.members]->setState(ePeopleState::STAND_WAIT, false);
        }
        location->draggedGroup = groups[c.members];
        table->updateHoveredChair(table->getPosition() + c.mouse);
        EXPECT_EQ(table->getHoveredChair(), c.chair);
    }
    location->draggedGroup = nullptr;
}

// The chairs light only where a release seats the group: never on a table it may not sit at.
TEST_F(TableTest, NoChairLightsOnATableTheGroupCannotSitAt) {
    struct sCase {
        const char* name;
        bool locked;
        i32 taskState;
        bool otherGroup;
        bool vip;
        i32 chair;
    };
    const sCase cases[] = {
        {"free", false, TASK_NONE, false, false, 0},
        {"locked", true, TASK_NONE, false, false, -1},
        {"plates to clear", false, TASK_CLEAR_TABLE, false, false, -1},
        {"taken", false, TASK_NONE, true, false, -1},
        {"a VIP's table elsewhere", false, TASK_NONE, false, true, -1},
    };
    cTable* table = makeTable(tableRecord(4, 8, 4));
    cPeople* group = makeGroup(groupRecord({eColor::RED, eColor::RED}));
    cPeople* vip = makeGroup(groupRecord({eColor::VIP, eColor::RED}));
    cPeople* other = makeGroup(groupRecord({eColor::BLUE}));
    for (cPeople* standing : {group, vip}) standing->setState(ePeopleState::STAND_WAIT, false);
    other->setState(ePeopleState::SIT_ORDER_FOOD, false);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        table->setLocked(c.locked);
        table->iGMObject::setTaskState(c.taskState);
        table->setGroup(c.otherGroup ? other : nullptr);
        location->draggedGroup = c.vip ? vip : group;
        table->updateHoveredChair(table->getPosition() + sVector2(10.0f, -20.0f));
        EXPECT_EQ(table->getHoveredChair(), c.chair);
        frame();
        EXPECT_EQ(table->getChair(0)->isHovered(), c.chair != -1) << "the chairs light";
    }
    table->setGroup(nullptr);
    location->draggedGroup = nullptr;
}

TEST_F(TableTest, FoodRunsFromFullToEmptyOverTheMeal) {
    cTable* table = makeTable(tableRecord(2, 3, 3));
    cPeople* group = seatGroup(table, groupRecord({eColor::RED, eColor::BLUE}));
    table->iGMObject::setTaskState(TASK_FOOD_DUE);
    waiterArrives(*table);
    ASSERT_EQ(table->getFoodPictures().size(), 2u);
    frame();
    EXPECT_NEAR(table->getFoodPictures()[0]->getAnimationTime(), 0.0f, 0.01f) << "a full plate";
    group->setTimerLeft(group->getTimerLength() * 0.25f);
    frame();
    for (UI::cPicture* food : table->getFoodPictures()) EXPECT_NEAR(food->getAnimationTime(), 0.75f, 0.01f);
}

TEST_F(TableTest, BadRecordValuesAreRefusedOrReplacedWithAWarning) {
    EXPECT_EQ(makeTable(tableRecord(3, 1, 1)), nullptr);
    EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_WARNING, "Table 1 has 3 seats; only 2, 4 or 6 are built."));

    cTable* table = makeTable(tableRecord(2, 1, 1, {7, 2}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getChair(0)->getChairColor(), eColor::NO_COLOR);
    EXPECT_EQ(table->getChair(1)->getChairColor(), eColor::GREEN);
    EXPECT_TRUE(
        testsupport::wasLogged("game", LEVEL_WARNING, "Table 1, chair 0: colour 7 is unknown; the chair has none."));
    // The file's control point gives way to the record's cell.
    EXPECT_EQ(table->getControlPoint().x, 1);
    EXPECT_EQ(table->getControlPoint().y, 1);
    EXPECT_FALSE(table->isColorMatchRequired());
    EXPECT_FALSE(table->keepDirtyPlates());
}

TEST_F(TableTest, HitTestFailsWhileLocked) {
    cTable* table = makeTable(tableRecord(2, 1, 1));
    const sVector2 inside = table->getPosition() + sVector2(40.0f, 20.0f);  // the rectangle's corner
    EXPECT_TRUE(table->hitTest(inside));
    EXPECT_FALSE(table->hitTest(inside + sVector2(0.5f, 0.0f)));
    table->setLocked(true);
    EXPECT_FALSE(table->hitTest(inside));
}

TEST_F(TableTest, ServeDrinkAddsTheStationsBonusWithinTheMoodRange) {
    cTable* table = makeTable(tableRecord(2, 1, 1));
    table->serveDrink();  // no group: nothing
    cDrinkStation* station = makeObject<cDrinkStation>("drink.ini", "[COMMON]\n[MOOD]\ninc_mood_point = 3\n");
    location->drinkStation = station;
    for (auto moods : {std::pair<i32, i32>{4, 7}, {8, 9}}) {
        cPeople* group = seatGroup(table, groupRecord({eColor::RED}), moods.first);
        group->setState(ePeopleState::SIT_EAT, false);
        table->serveDrink();
        EXPECT_EQ(group->getMood(), moods.second);
        EXPECT_EQ(group->getMember(0)->getState(), ePeopleState::SIT_DRINK);
        table->setGroup(nullptr);
        UI::releaseControl(group);
    }
}

TEST_F(TableTest, CloudFollowsTheStateAndMirrorsWhileTheSecondSideIsEmpty) {
    cTable* table = makeTable(tableRecord(4, 2, 2));
    seatGroup(table, groupRecord({eColor::RED, eColor::RED}));
    const std::pair<i32, i32> thoughts[] = {{TASK_TAKE_ORDER, i32(eThought::THINK_ORDER)},
                                            {TASK_SNACK_WANTED, i32(eThought::THINK_SNACK)},
                                            {TASK_BILL, i32(eThought::THINK_PAY)},
                                            {TASK_FOOD_DUE, cGMCloud::kNoThought},
                                            {TASK_SERVED, cGMCloud::kNoThought}};
    for (const auto& t : thoughts) {
        table->iGMObject::setTaskState(t.first);
        frame();
        EXPECT_EQ(table->getCloud()->getThought(), t.second) << t.first;
    }
    EXPECT_TRUE(table->getCloud()->isTransformFlag(UI::TRANSFORM_MIRROR_Y)) << "chairs 0 and 1 only";
    table->occupyChair(3, eColor::RED);
    frame();
    EXPECT_FALSE(table->getCloud()->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
}

// A group on the first side sees its cloud mirrored over the table: a click on the bubble as it
// is drawn reaches the table, a click on the empty side of the tail does not.
TEST_F(TableTest, ClickOnTheCloudAsDrawnReachesTheTableOnEitherSide) {
    resources->addIni(cGMCloud::kIni,
                      "[COMMON]\nclick_area = -14,-80,64,-80,64,12,-14,12\n"
                      "[CLOUD]\npicture = tb/cloud.png\nposition = 25,-49\ncentered = 1\n[BASE]\n"
                      "[THINK_ORDER]\npicture = tb/order.png\n[THINK_SNACK]\npicture = tb/snack.png\n"
                      "[THINK_PAY]\npicture = tb/pay.png\n[THINK_PHONE]\npicture = tb/phone.png\n");
    location->setPosition(sVector2(7.0f, 11.0f));
    cTable* table = makeTable(tableRecord(4, 10, 8));
    ASSERT_TRUE(table);
    seatGroup(table, groupRecord({eColor::RED, eColor::RED}));
    table->iGMObject::setTaskState(TASK_TAKE_ORDER);
    for (const bool secondSide : {false, true}) {
        SCOPED_TRACE(secondSide ? "both sides taken" : "first side only");
        if (secondSide) table->occupyChair(3, eColor::RED);
        frame();
        cGMCloud* cloud = table->getCloud();
        ASSERT_TRUE(cloud->isVisible());
        EXPECT_EQ(cloud->isTransformFlag(UI::TRANSFORM_MIRROR_Y), !secondSide);
        // The bubble's centre as drawn, in the location's coordinates, where the location's clicks are.
        sMatrix3 toLocation;
        location->getWorldMatrix().inverse(toLocation);
        const sVector2 centre = cloud->getCloudPicture()->getWorldPosition() * toLocation;
        const sVector2 tail = cloud->getPosition() + table->getPosition();
        EXPECT_NEAR(centre.x - tail.x, secondSide ? 25.0f : -25.0f, 0.01f);
        EXPECT_TRUE(table->hitTest(centre)) << "the bubble's centre";
        const sVector2 across(2.0f * tail.x - centre.x, centre.y);
        EXPECT_FALSE(table->hitTest(across)) << "the empty side of the tail";
    }
}

}  // namespace
