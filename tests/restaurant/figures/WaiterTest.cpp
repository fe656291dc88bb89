/*
 * Drives a waiter figure through the WaiterTest fixture and checks what he does with his two
 * hands, his click queue, his walk and the objects he reaches. hold() fills a hand, addTarget()
 * queues a click, visit() runs a whole arrival at an object, and frame()/frames() advance the
 * scene. handsOf turns both hands into type/table pairs, so a whole row of expectations compares
 * in one step. Each act's sounds are compared only after playedSounds() is cleared. Derived
 * fixtures add a seated table with a drink station, or a pathfinder for walking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "restaurant/WaiterScene.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Stations.h"

namespace {

using levelfixture::playedSounds;
using waiterscene::cProp;
using waiterscene::WaiterTest;

// E is the empty-hand value; the item constants are eItemType cast to i32 so they compare directly
// with getTaskState() and with the integers hold() takes.
const i32 E = kNoItem;
const i32 FOOD = i32(eItemType::FOOD);
const i32 DRINK = i32(eItemType::DRINK);
const i32 SNACK = i32(eItemType::SNACK);
const i32 DIRTY = i32(eItemType::DIRTY_PLATE);
const i32 ORDER = i32(eItemType::ORDER);

// One hand as seen by the tests: item type and the table it belongs to. The equality and stream
// operators let gtest compare vectors of hands and print both sides when they differ.
struct sHand {
    i32 type;
    i32 table;
};
bool operator==(const sHand& a, const sHand& b) { return a.type == b.type && a.table == b.table; }
std::ostream& operator<<(std::ostream& os, const sHand& h) { return os << h.type << "/" << h.table; }

// Hand 0 comes first, so every expected vector in the tests lists hand 0 then hand 1.
std::vector<sHand> handsOf(const cWaiter& waiter) {
    return {{waiter.getHand(0).getTaskState(), waiter.getHand(0).getTaskTable()},
            {waiter.getHand(1).getTaskState(), waiter.getHand(1).getTaskTable()}};
}

// Destinations in the kitchen's own order. Orders left by earlier rows stay, so callers take a
// snapshot before an act and compare only what was appended.
std::vector<i32> orderDestinations(const cKitchen& kitchen) {
    std::vector<i32> destinations;
    for (const cKitchen::sOrder& order : kitchen.getOrders()) destinations.push_back(order.destination);
    return destinations;
}

// Counts the waypoint children that are not yet released. A queued click leaves such a marker on
// its object, so 0 after an arrival means the marker went with the queue entry.
u32 liveMarkers(const UI::cControl& object) {
    u32 count = 0;
    for (UI::cControl* child : object.getChildren())
        if (dynamic_cast<cGMWaypoint*>(child) && !child->isReleased()) ++count;
    return count;
}

// Table-driven check of setTaskState: each row sets both hands, runs one code and compares the
// return value, both hands and the sounds of that act.
TEST_F(WaiterTest, PerformActionChangesTheHandsByCode) {
    struct sCase {
        i32 code;
        std::vector<sHand> before;
        bool result;
        std::vector<sHand> after;
        std::vector<std::string> sounds;
    };
    // Read a row as code, hands before, result, hands after, sounds. For code 8 the rows show that
    // every item except an order is removed and a kept order moves into hand 0. For example
    // {FOOD,3},{ORDER,2} becomes {ORDER,2},{E,0}. The call fails when nothing would be removed,
    // whether the hands hold two orders or nothing.
    const std::vector<sCase> cases = {
        {0, {{E, 0}, {E, 0}}, true, {{FOOD, 0}, {E, 0}}, {"WAITER_FOOD_TAKE"}},
        {0, {{DRINK, 0}, {SNACK, 0}}, false, {{DRINK, 0}, {SNACK, 0}}, {}},
        {5, {{FOOD, 2}, {E, 0}}, true, {{FOOD, 2}, {DIRTY, 0}}, {"WAITER_CLEAR"}},
        {8, {{FOOD, 2}, {DIRTY, 0}}, true, {{E, 0}, {E, 0}}, {}},
        {8, {{ORDER, 2}, {FOOD, 3}}, true, {{ORDER, 2}, {E, 0}}, {}},
        {8, {{FOOD, 3}, {ORDER, 2}}, true, {{ORDER, 2}, {E, 0}}, {}},
        {8, {{ORDER, 2}, {ORDER, 3}}, false, {{ORDER, 2}, {ORDER, 3}}, {}},
        {8, {{E, 0}, {E, 0}}, false, {{E, 0}, {E, 0}}, {}},
        {10, {{ORDER, 3}, {DRINK, 0}}, true, {{DRINK, 0}, {E, 0}}, {"WAITER_ORDER_BRING"}},
        {10, {{ORDER, 3}, {ORDER, 4}}, true, {{E, 0}, {E, 0}}, {"WAITER_ORDER_BRING"}},
        {10, {{DRINK, 0}, {E, 0}}, false, {{DRINK, 0}, {E, 0}}, {}},
        // Without a target the object's table number is 0.
        {11, {{DRINK, 0}, {FOOD, 0}}, true, {{DRINK, 0}, {E, 0}}, {}},
        {11, {{FOOD, 5}, {E, 0}}, false, {{FOOD, 5}, {E, 0}}, {}},
        {12, {{FOOD, 0}, {FOOD, 0}}, true, {{FOOD, 0}, {E, 0}}, {}},
        {13, {{FOOD, 1}, {DRINK, 0}}, true, {{FOOD, 1}, {E, 0}}, {}},
        {13, {{FOOD, 1}, {E, 0}}, false, {{FOOD, 1}, {E, 0}}, {}},
        {14, {{SNACK, 0}, {SNACK, 0}}, true, {{SNACK, 0}, {E, 0}}, {"WAITER_SNACK_BRING"}},
        {15, {{FOOD, 1}, {E, 0}}, true, {{FOOD, 1}, {E, 0}}, {}},
        {15, {{FOOD, 1}, {DRINK, 0}}, false, {{FOOD, 1}, {DRINK, 0}}, {}},
        {6, {{DRINK, 0}, {E, 0}}, true, {{DRINK, 0}, {ORDER, 0}}, {"WAITER_ORDER_TAKE"}},
        {3, {{E, 0}, {E, 0}}, true, {{SNACK, 0}, {E, 0}}, {"WAITER_SNACK_TAKE"}},
        {2, {{E, 0}, {E, 0}}, true, {{DRINK, 0}, {E, 0}}, {"WAITER_DRINK_TAKE"}},
        {2, {{ORDER, 1}, {SNACK, 0}}, false, {{ORDER, 1}, {SNACK, 0}}, {}},
        // Codes that name no item never fill a hand.
        {9, {{E, 0}, {E, 0}}, false, {{E, 0}, {E, 0}}, {}},
        {16, {{E, 0}, {E, 0}}, false, {{E, 0}, {E, 0}}, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const sCase& c = cases[i];
        SCOPED_TRACE("row " + std::to_string(i) + ", code " + std::to_string(c.code));
        // Both hands are rewritten at the start of each row, so hands left by the previous row
        // never carry over.
        for (i32 hand = 0; hand < 2; ++hand) hold(hand, c.before[hand].type, c.before[hand].table);
        playedSounds().clear();
        // The return value tells a change from a refused act. Every false row also expects the
        // hands unchanged and no sound.
        EXPECT_EQ(waiter->setTaskState(c.code), c.result);
        EXPECT_EQ(handsOf(*waiter), c.after);
        EXPECT_EQ(playedSounds(), c.sounds);
    }
}

// Each row builds a prop of one kind and task state, lets the waiter arrive at it, and checks the
// hands, the prop's state afterwards, the orders added to the kitchen and the sounds. Example:
// trash in state 8 with hands {FOOD,3},{ORDER,4} sends the food back as a kitchen order for table
// 3 and keeps the order, now in hand 0.
TEST_F(WaiterTest, ArrivalActsByTheObjectsStateAndFinishesTheTarget) {
    struct sCase {
        const char* name;
        eObjectKind kind;
        i32 state;
        i32 table;
        std::vector<sHand> before;
        std::vector<sHand> after;
        i32 stateAfter;
        std::vector<i32> orders;
        std::vector<std::string> sounds;
    };
    const eObjectKind drinks = eObjectKind::DRINK_STATION;
    const std::vector<sCase> cases = {
        {"a ready drink is taken", drinks, 2, 0, {{E, 0}, {E, 0}}, {{DRINK, 0}, {E, 0}}, 7, {}, {"WAITER_DRINK_TAKE"}},
        {"one drink at a time", drinks, 2, 0, {{DRINK, 0}, {E, 0}}, {{DRINK, 0}, {E, 0}}, 2, {}, {}},
        {"a dish is taken with its table", eObjectKind::PLATE, 0, 3, {{E, 0}, {E, 0}}, {{FOOD, 3}, {E, 0}}, 7, {},
         {"WAITER_FOOD_TAKE"}},
        {"a third item never", eObjectKind::PLATE, 0, 3, {{ORDER, 2}, {DRINK, 0}}, {{ORDER, 2}, {DRINK, 0}}, 0, {}, {}},
        {"thrown food is cooked again, orders stay", eObjectKind::TRASH, 8, 0, {{FOOD, 3}, {ORDER, 4}},
         {{ORDER, 4}, {E, 0}}, 7, {3}, {"KITCHEN"}},
        {"the desk takes every order", eObjectKind::ORDER, 10, 0, {{ORDER, 2}, {ORDER, 99}}, {{E, 0}, {E, 0}}, 7,
         {2, 99}, {"KITCHEN", "KITCHEN", "WAITER_ORDER_BRING"}},
        {"nothing wanted", eObjectKind::TRASH, 7, 0, {{FOOD, 3}, {E, 0}}, {{FOOD, 3}, {E, 0}}, 7, {}, {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cProp* prop = makeProp(c.kind, c.state, c.table);
        for (i32 hand = 0; hand < 2; ++hand) hold(hand, c.before[hand].type, c.before[hand].table);
        const std::vector<i32> ordersBefore = orderDestinations(*kitchen);
        waiter->setKitchen(kitchen);
        playedSounds().clear();
        visit(*prop);
        EXPECT_EQ(handsOf(*waiter), c.after);
        EXPECT_EQ(prop->getTaskState(), c.stateAfter);
        std::vector<i32> orders = orderDestinations(*kitchen);
        // Drops the orders that were already there before this row, leaving only the destinations
        // this arrival added.
        orders.erase(orders.begin(), orders.begin() + ordersBefore.size());
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(playedSounds(), c.sounds);
        // Every row, whether it acted or not, must end with an empty queue, no current target and
        // no live marker on the prop.
        EXPECT_TRUE(waiter->getQueue().isEmpty());
        EXPECT_EQ(waiter->getCurrentTarget(), nullptr);
        EXPECT_EQ(liveMarkers(*prop), 0u) << "the marker leaves with the entry";
        UI::releaseControl(prop);
    }
}

// Adds one seated table and a drink station built from an inline config, and hangs the station on
// the location so table visits can use it.
class WaiterTableTest : public WaiterTest {
protected:
    void SetUp() override {
        WaiterTest::SetUp();
        table = makeTable(seatingscene::tableRecord(4, 5, 5, {1, 1, 1, 1}));
        station = makeObject<cDrinkStation>("drink.ini", "[COMMON]\ntime_complete = 1\n[MOOD]\ninc_mood_point = 3\n");
        location->drinkStation = station;
    }
    // Seated as a drop leaves the group; the seating's own combo cash is taken back.
    cPeople* seat(i32 mood) {
        cPeople* group = seatGroup(table, seatingscene::groupRecord({eColor::RED, eColor::RED}), mood);
        // Later tests assert exact cash totals, so they count from zero after seating.
        userData->cash = 0;
        return group;
    }
    // The task table is set to the table's own number, the same number the tests pass to hold()
    // for items meant for this table.
    void ask(i32 state) {
        table->setTaskState(state);
        table->setTaskTable(table->getNumber());
    }
    cTable* table = nullptr;
    cDrinkStation* station = nullptr;
};

// Mood 8 with a drink worth 3 mood points. With both hands full the order cannot be taken, so the
// drink is served instead: the drink leaves hand 1 and the table still wants its order.
TEST_F(WaiterTableTest, AFailedActServesTheCarriedDrinkInstead) {
    cPeople* group = seat(8);
    ask(TASK_TAKE_ORDER);
    hold(0, SNACK);
    hold(1, DRINK);
    visit(*table);
    EXPECT_EQ(handsOf(*waiter), (std::vector<sHand>{{SNACK, 0}, {E, 0}}));
    EXPECT_EQ(group->getMood(), 9) << "8 + 3, kept within 0..9";
    EXPECT_NE(std::find(playedSounds().begin(), playedSounds().end(), "PEOPLE_DRINK"), playedSounds().end())
        << "the group drinks";
    EXPECT_EQ(table->getTaskState(), TASK_TAKE_ORDER) << "the order is still to take";
    EXPECT_EQ(userData->cash, 0);
}

// With no group seated, the drink is not served and both hands keep their items. The visit still
// ends with the queue empty.
TEST_F(WaiterTableTest, WithoutAGroupTheDrinkStaysInHand) {
    ask(TASK_FOOD_DUE);
    hold(0, DRINK);
    hold(1, SNACK);
    visit(*table);
    EXPECT_EQ(handsOf(*waiter), (std::vector<sHand>{{DRINK, 0}, {SNACK, 0}}));
    EXPECT_TRUE(waiter->getQueue().isEmpty());
}

// The food for this table is served out of hand 1, and the drink in hand 0 stays.
TEST_F(WaiterTableTest, ServingFoodResetsTheTableThroughItsOwnCodeAndScores) {
    seat(5);
    ask(TASK_FOOD_DUE);
    hold(0, DRINK);
    hold(1, FOOD, table->getNumber());
    visit(*table);
    EXPECT_EQ(handsOf(*waiter), (std::vector<sHand>{{DRINK, 0}, {E, 0}}));
    // The table's code-7 step runs after the waiter zeroed the integers, so its number stays.
    EXPECT_EQ(table->getTaskState(), TASK_SERVED);
    EXPECT_EQ(table->getTaskTable(), table->getNumber());
    EXPECT_EQ(userData->cash, 30);
    EXPECT_EQ(userData->chainCounters[1], 1);
}

// The same visit is repeated after hold(1, E) empties hand 1. Only then is the bill paid and the
// table moved on to clearing.
TEST_F(WaiterTableTest, TheBillPaysByMoodAndNeedsAFreeHand) {
    seat(8);
    ask(TASK_BILL);
    hold(0, FOOD, 4);
    hold(1, DRINK);
    visit(*table);
    EXPECT_EQ(table->getTaskState(), TASK_BILL) << "two items carried: the bill waits";
    EXPECT_EQ(userData->cash, 0);
    hold(1, E);
    visit(*table);
    EXPECT_EQ(table->getTaskState(), TASK_CLEAR_TABLE);
    EXPECT_EQ(userData->cash, 25 - 40 + 50) << "combo 25, one mood point under 9 at 40, base 50";
}

TEST_F(WaiterTableTest, KeptDirtyPlatesStayOnTheTable) {
    seat(5);
    // The same table is reused for both runs; ask() resets its task state at the top of each run.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        ask(TASK_CLEAR_TABLE);
        // Two plates on the table. When they are taken, hand 0 holds them as one DIRTY entry whose
        // task count is 2.
        table->setTaskCount(2);
        table->setKeepDirtyPlates(keep);
        visit(*table);
        EXPECT_EQ(table->getTaskState(), keep ? TASK_CLEAR_TABLE : TASK_NONE);
        EXPECT_EQ(waiter->getHand(0).getTaskState(), keep ? E : DIRTY);
        EXPECT_EQ(waiter->getHand(0).getTaskCount(), keep ? 0 : 2) << "the stack of plates";
        EXPECT_TRUE(waiter->getQueue().isEmpty());
    }
}

// Both held items belong to the seated table. Only after the group leaves angrily do the hands
// turn stale, and the items are dropped a few frames later. At frames(19) the food is still held,
// and two more frames empty both hands.
TEST_F(WaiterTableTest, ItemsForCustomersWhoLeftAreDroppedTwoSecondsLater) {
    cPeople* group = seat(5);
    hold(0, FOOD, table->getNumber());
    hold(1, ORDER, table->getNumber());
    frames(3);
    EXPECT_FALSE(waiter->isHandStale(0));
    group->setState(ePeopleState::EXIT_ANGRY, false);
    frames(19);
    EXPECT_TRUE(waiter->isHandStale(0));
    EXPECT_TRUE(waiter->isHandStale(1));
    EXPECT_EQ(waiter->getHand(0).getTaskState(), FOOD);
    frames(2);
    EXPECT_EQ(handsOf(*waiter), (std::vector<sHand>{{E, 0}, {E, 0}}));
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::STAND);
}

// Each row sets the two click modes, clicks a list of objects and counts the queue. For example, a
// table clicked twice queues twice, but a plate clicked twice queues once. In single-target mode
// only the first click of {trash, plate} is kept, because the queue was not empty for the second.
TEST_F(WaiterTableTest, ClickRules) {
    cProp* plate = makeProp(eObjectKind::PLATE, 0, 1);
    cProp* otherPlate = makeProp(eObjectKind::PLATE, 0, 2);
    cProp* trash = makeProp(eObjectKind::TRASH, 8);
    cProp* desk = makeProp(eObjectKind::ORDER, TASK_ORDER_TICKET);
    cProp* drinks = makeProp(eObjectKind::DRINK_STATION, TASK_DRINK_READY);
    struct sCase {
        const char* name;
        bool single;
        bool noRepeat;
        std::vector<iGMObject*> clicks;
        u32 queued;
    };
    const std::vector<sCase> cases = {
        {"a table clicked twice is queued twice", false, false, {table, table}, 2},
        {"a plate clicked twice is queued once", false, false, {plate, plate, trash}, 2},
        {"single target: only while the queue is empty", true, false, {trash, plate}, 1},
        {"no repeat: never an object already queued", false, true, {table, trash, table}, 2},
        // A visit that takes from the hands has more to take once a pick-up is queued after it.
        {"no repeat: the trash again after a pick-up queued behind it", false, true, {plate, trash, otherPlate, trash}, 4},
        {"no repeat: the trash again with no pick-up behind it", false, true, {plate, trash, table, trash, trash}, 3},
        {"no repeat: the desk again after a pick-up queued behind it", false, true, {desk, plate, desk}, 3},
        {"no repeat: a pick-up again, whatever is queued behind it", false, true, {drinks, plate, drinks}, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        waiter->setSingleTarget(c.single);
        waiter->setNoRepeatTarget(c.noRepeat);
        for (iGMObject* object : c.clicks) waiter->addTarget(*object);
        EXPECT_EQ(waiter->getQueue().getCount(), c.queued);
        // Empties the queue between rows so one row's targets never affect the next.
        for (cGMWaypoint* marker : waiter->getQueue().getMarkers()) waiter->getQueue().remove(marker);
    }
    waiter->setSingleTarget(false);
    waiter->setNoRepeatTarget(false);
    // Checked with both modes off, so the lock alone is what keeps the trash out of the queue.
    trash->setLocked(true);
    waiter->addTarget(*trash);
    EXPECT_TRUE(waiter->getQueue().isEmpty()) << "a locked object is ignored";
}

// countHandsToHold counts hands that would hold an item of the given type once the queued visits
// are done, capped at two hands. Examples: a held dish plus one queued dish gives 2; three queued
// dishes still give 2; an order in hand leaves room for only 1.
TEST_F(WaiterTableTest, CountsTheHandsThatHoldAnItemOnceTheQueueIsCarriedOut) {
    cProp* dishes[3] = {makeProp(eObjectKind::PLATE, TASK_FOOD_READY, 1), makeProp(eObjectKind::PLATE, TASK_FOOD_READY, 2),
                        makeProp(eObjectKind::PLATE, TASK_FOOD_READY, 3)};
    cProp* taken = makeProp(eObjectKind::PLATE, TASK_NONE, 1);
    struct sCase {
        const char* name;
        i32 hand0, hand1;
        std::vector<iGMObject*> clicks;
        bool keepPlates;
        i32 type;
        i32 expected;
    };
    const std::vector<sCase> cases = {
        {"empty hands, nothing queued", E, E, {}, false, FOOD, 0},
        {"one dish held, one queued", FOOD, E, {dishes[0]}, false, FOOD, 2},
        {"two dishes queued", E, E, {dishes[0], dishes[1]}, false, FOOD, 2},
        {"three dishes queued for two hands", E, E, {dishes[0], dishes[1], dishes[2]}, false, FOOD, 2},
        {"an order keeps a hand", ORDER, E, {dishes[0], dishes[1]}, false, FOOD, 1},
        {"a plate already emptied", E, E, {taken}, false, FOOD, 0},
        {"a table's dishes clicked twice", E, E, {table, table}, false, DIRTY, 1},
        {"a table keeping its dishes", E, E, {table}, true, DIRTY, 0},
        {"dishes wanted, dirty plates held", DIRTY, E, {dishes[0]}, false, DIRTY, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        hold(0, c.hand0);
        hold(1, c.hand1);
        // Puts the table in the clearing state, so clicks on it stand for picking up its dirty
        // plates.
        ask(TASK_CLEAR_TABLE);
        table->setKeepDirtyPlates(c.keepPlates);
        for (iGMObject* object : c.clicks) waiter->addTarget(*object);
        EXPECT_EQ(waiter->countHandsToHold(c.type), c.expected);
        for (cGMWaypoint* marker : waiter->getQueue().getMarkers()) waiter->getQueue().remove(marker);
    }
}

// The first table click comes while the group only waits, so the snack visit stays pending and no
// hand is reserved. After the group asks for a snack, a second click on the table reserves hand 0
// and the pending count falls to 0.
TEST_F(WaiterTableTest, ASnackVisitReservesAHandForATableThatWantsOne) {
    cSnackStation* snacks = makeObject<cSnackStation>("snack.ini", "[COMMON]\n");
    cPeople* group = seat(5);
    group->setState(ePeopleState::SIT_WAIT, false);
    waiter->addTarget(*snacks);
    waiter->addTarget(*table);
    EXPECT_EQ(waiter->getPendingSnackVisits(), 1) << "the group wants no snack";
    EXPECT_FALSE(waiter->isSnackReserved(0));
    group->setState(ePeopleState::SIT_ORDER_SNACK, false);
    waiter->addTarget(*table);
    EXPECT_TRUE(waiter->isSnackReserved(0));
    EXPECT_EQ(waiter->getPendingSnackVisits(), 0);
}

// ---- walking ----

class WaiterWalkTest : public WaiterTest {
protected:
    // Installs a real pathfinder and sets the WAITER upgrade to 0. At that level getSpeed() is
    // 1000, as the speed test checks.
    void SetUp() override {
        WaiterTest::SetUp();
        location->pathfind = &finder;
        userData->upgradeLevels[i32(eUpgrade::WAITER)] = 0;
    }
    // A drink station prop whose control point is the cell.
    cProp* station(const sPoint& cell) {
        // TASK_DRINK_READY means an arrival changes the prop's task state, which shows when the
        // act ran.
        cProp* prop = makeProp(eObjectKind::DRINK_STATION, TASK_DRINK_READY);
        prop->setControlPoint(cell);
        return prop;
    }
    // Distance along the grid axes. The waiter walks cell paths, so this is the length left to
    // walk, not the straight-line gap.
    static f32 manhattan(const sVector2& a, const sVector2& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

    cPathfind finder;
};

// The first frame only starts the walk: after the second frame 105 of the 205 remain. The third
// frame leaves 5 and passes a turn. The fourth frame reaches the goal and the act runs in that
// same frame.
TEST_F(WaiterWalkTest, AFrameSpansPathPointsAndTheArrivalRunsInTheFrameWalkingEnds) {
    cProp* prop = station(sPoint(4, 3));
    const sVector2 goal = cPathfind::getCellCenter(sPoint(4, 3));
    waiter->addTarget(*prop);
    frame(100);
    ASSERT_TRUE(waiter->isWalking());
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::RUN);
    // 205 px of grid walk at 100 px a frame.
    frame(100);
    EXPECT_NEAR(manhattan(waiter->getPosition(), goal), 105.0f, 0.1f);
    frame(100);
    EXPECT_NEAR(manhattan(waiter->getPosition(), goal), 5.0f, 0.1f) << "past a turning point in one frame";
    EXPECT_EQ(prop->getTaskState(), TASK_DRINK_READY);
    frame(100);
    EXPECT_NEAR(waiter->getPosition().x, goal.x, 1e-3f);
    EXPECT_NEAR(waiter->getPosition().y, goal.y, 1e-3f);
    EXPECT_FALSE(waiter->isWalking());
    EXPECT_EQ(prop->getTaskState(), TASK_NONE) << "acted in the frame he got there";
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::STAND_1);
    EXPECT_TRUE(effects<cFXMotionBlur>().empty()) << "no blur at WAITER level 0";
}

// Even with no distance to cover, the first frame does not act. The act comes one frame later and
// the position is unchanged.
TEST_F(WaiterWalkTest, AtTheGoalAlreadyHeArrivesNextFrameWithoutMoving) {
    cProp* prop = station(sPoint(1, 1));
    const sVector2 start = waiter->getPosition();
    waiter->addTarget(*prop);
    frame(100);
    EXPECT_EQ(prop->getTaskState(), TASK_DRINK_READY);
    frame(100);
    EXPECT_EQ(prop->getTaskState(), TASK_NONE);
    EXPECT_EQ(waiter->getPosition(), start);
}

TEST_F(WaiterWalkTest, AnUnreachableTargetIsDroppedWithoutActingAndHeStays) {
    testsupport::captureLog();
    // Walls all four neighbours of cell (4,3), so no path reaches the station's control point.
    for (const sPoint& wall : {sPoint(3, 3), sPoint(5, 3), sPoint(4, 2), sPoint(4, 4)}) finder.setWalkable(wall, false);
    cProp* prop = station(sPoint(4, 3));
    const sVector2 start = waiter->getPosition();
    waiter->addTarget(*prop);
    frames(3);
    EXPECT_EQ(waiter->getPosition(), start);
    EXPECT_FALSE(waiter->isWalking());
    EXPECT_TRUE(waiter->getQueue().isEmpty());
    EXPECT_EQ(prop->getTaskState(), TASK_DRINK_READY);
    EXPECT_EQ(waiter->getHand(0).getTaskState(), E);
    // Exactly one notice is logged for the dropped target.
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_NOTICE).size(), 1u);
}

// Level 2 adds 100 to the speed. After the first frame, which only starts the walk, two moving
// frames of 110 each put x at the start column plus 220.
TEST_F(WaiterWalkTest, AWaiterLevelAddsSpeedAndLeavesBlurCopies) {
    EXPECT_EQ(waiter->getSpeed(), 1000.0f);
    userData->upgradeLevels[i32(eUpgrade::WAITER)] = 2;
    EXPECT_EQ(waiter->getSpeed(), 1100.0f);
    waiter->addTarget(*station(sPoint(9, 1)));
    frames(3);
    EXPECT_FALSE(effects<cFXMotionBlur>().empty());
    EXPECT_NEAR(waiter->getPosition().x, 61.0f + 2.0f * 110.0f, 0.1f);
}

TEST_F(WaiterWalkTest, CarriedItemsFollowTheBodyAndItsFacing) {
    // The first visit leaves a drink in hand 0 and the waiter standing, which gives the resting
    // offset of the hand from the body.
    visit(*station(sPoint(1, 1)));
    ASSERT_EQ(waiter->getHand(0).getTaskState(), DRINK);
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::STAND_1);
    const UI::cPicture& body = *waiter->getBody();
    EXPECT_EQ(waiter->getHand(0).getPosition(), body.getPosition() + sVector2(10.0f, -30.0f));
    // The carried item is drawn half a depth step in front of the body.
    EXPECT_FLOAT_EQ(waiter->getHand(0).getDeep(), body.getDeep() + 0.5f);
    // Running left shows the right-hand entry mirrored: the hand stays ahead of him.
    waiter->setPosition(cPathfind::getCellCenter(sPoint(5, 1)));
    waiter->addTarget(*station(sPoint(1, 1)));
    frames(2);
    ASSERT_EQ(waiter->getAnimation(), eWaiterAnim::RUN_1);
    EXPECT_EQ(body.getPosition(), sVector2(-2.0f, -40.0f));
    EXPECT_EQ(waiter->getHand(0).getPosition(), sVector2(-14.0f, -60.0f));
    EXPECT_EQ(waiter->getHand(0).getAlpha(), 1.0f);
}

// ---- tiredness, podium, phone ----

TEST_F(WaiterTest, TiresOnlyAfterARunOfActsWithoutTheQueueRunningDry) {
    cProp* a = makeProp(eObjectKind::TRASH, TASK_NONE);
    cProp* b = makeProp(eObjectKind::TRASH, TASK_NONE);
    visit(*a);
    frame(100);
    visit(*b);
    frame(100);
    EXPECT_FALSE(waiter->isTired()) << "the queue ran dry between the two";
    waiter->addTarget(*a);
    waiter->addTarget(*b);
    frames(3);
    EXPECT_TRUE(waiter->isTired());
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::TIRED);
    frames(6);
    EXPECT_FALSE(waiter->isTired());
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::STAND);
}

TEST_F(WaiterTest, AClickWakesATiredWaiter) {
    cProp* a = makeProp(eObjectKind::TRASH, TASK_NONE);
    waiter->addTarget(*a);
    waiter->addTarget(*a);
    frames(3);
    ASSERT_TRUE(waiter->isTired());
    // A new click while tired clears the tiredness within one frame.
    waiter->addTarget(*a);
    frame(100);
    EXPECT_FALSE(waiter->isTired());
}

TEST_F(WaiterTest, SingsAtTheReadyPodiumUntilTheSongEnds) {
    struct sCase {
        eGameMode mode;
        i32 podiumLevel;
        const char* song;
    };
    // Two runs check that the song sound follows the game mode and podium level given in each row.
    for (const sCase& c : {sCase{eGameMode::CAREER, 3, "WAITER_SING_1"}, sCase{eGameMode::ENDLESS, 2, "WAITER_SING_2"}}) {
        SCOPED_TRACE(c.song);
        userData->mode = c.mode;
        userData->upgradeLevels[i32(eUpgrade::PODIUM)] = c.podiumLevel;
        cPodium* podium = makeObject<cPodium>(
            "podium.ini", "[COMMON]\nready_time = 0.1\nappear_effect_time = 0\ndisappear_effect_time = 0\n"
                          "generic_time = 0.5\nbear_song = 0.5\n[MOOD]\ninc_mood_point = 1\n");
        // Two frames let the podium, with a 0.1 ready time, reach TASK_PERFORM before the visit.
        frames(2);
        ASSERT_EQ(podium->getTaskState(), TASK_PERFORM);
        playedSounds().clear();
        visit(*podium);
        EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::ENTERTAIN);
        EXPECT_EQ(podium->getState(), cPodium::PERFORMING);
        EXPECT_EQ(playedSounds(), std::vector<std::string>{c.song});
        EXPECT_EQ(waiter->getCurrentTarget(), podium) << "he stays for the song";
        // Runs up to 50 frames until the podium's task ends. One more frame lets the waiter leave
        // ENTERTAIN. The single sound shows the song is not played again.
        for (int i = 0; i < 50 && podium->getTaskState() != TASK_NONE; ++i) frame(100);
        frame(100);
        EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::STAND);
        EXPECT_TRUE(waiter->getQueue().isEmpty());
        EXPECT_EQ(playedSounds().size(), 1u);
        UI::releaseControl(podium);
    }
}

TEST_F(WaiterTest, APhoneCallLastsTheTalkTime) {
    // A ringing phone prop. After pick-up its task table is expected to be 0.
    cProp* phone = makeProp(eObjectKind::PHONE, TASK_PHONE_RINGING, 5, 1);
    hold(0, DRINK);
    visit(*phone);
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::SPEAK);
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"WAITER_SPEAK"});
    EXPECT_EQ(phone->getTaskState(), TASK_PHONE_PICKED_UP);
    EXPECT_EQ(phone->getTaskTable(), 0);
    // The item stays in hand 0 but is hidden for the call. Its alpha returns to 1 one frame after
    // the talk ends.
    EXPECT_EQ(waiter->getHand(0).getAlpha(), 0.0f) << "no dish in hand on the phone";
    frames(3);
    EXPECT_EQ(waiter->getCurrentTarget(), phone) << "0.3 s of talk, 0.25 wanted, checked next frame";
    frame(100);
    EXPECT_EQ(waiter->getCurrentTarget(), nullptr);
    EXPECT_EQ(phone->getTaskState(), TASK_NONE);
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::STAND_1);
    frame(100);
    EXPECT_EQ(waiter->getHand(0).getAlpha(), 1.0f);
}

TEST_F(WaiterTest, ACallThatComesDuringATalkIsAnsweredAfterItAndSoAreLaterCalls) {
    const char phoneIni[] =
        "[COMMON]\nring_time = 2\ndelay_ring = 0.5\n[CLOUD]\nposition = 0,-60\n"
        "[PROGRESS_BAR]\npicture = w/body.png\n[IDLE]\npicture = w/body.png\n[WORK]\npicture = w/body.png\n"
        "[HOVER]\npicture = w/body.png\n[ACTIVE]\npicture = w/body.png\n";
    // Sets the level's game speed so the phone's level-time timers move as frames run.
    location->gameSpeed = 1.0f;  // the phone counts the level's time
    cPeopleList* line = new cPeopleList(location);
    line->init();
    cPhone* phone = makeObject<cPhone>("config/game/objects/world_1/phone.ini", phoneIni);
    phone->setPeopleList(line);
    // One reservation of size 2 for each of tables 1 to 3, so each of the three calls has a
    // booking to take.
    for (i32 table = 1; table <= 3; ++table) line->addReservation(2, table, false);
    // The second call 0.4 s after the first, inside its talk of a quarter second; a third later.
    phone->addCall(0.1);
    phone->addCall(0.5);
    phone->addCall(3.0);

    int talks = 0;
    bool waited = false;
    // Simulates the player: whenever the phone rings and the waiter has nothing queued, it is
    // clicked. A talk is counted in the frame where the phone leaves PHONE_PICKED_UP.
    for (int i = 0; i < 80; ++i) {
        const bool talking = phone->getPhoneState() == PHONE_PICKED_UP;
        frame(100);
        if (talking && phone->getPhoneState() != PHONE_PICKED_UP) ++talks;
        waited = waited || !phone->getWaitingCalls().empty();
        if (phone->getTaskState() == TASK_PHONE_RINGING && waiter->getQueue().isEmpty()) waiter->addTarget(*phone);
    }
    EXPECT_TRUE(waited) << "the second call came during the first talk";
    EXPECT_EQ(talks, 3);
    EXPECT_TRUE(line->getPendingReservations().empty()) << "each call took its booking";
    EXPECT_EQ(userData->lives, 3) << "no call was missed";
    EXPECT_EQ(userData->vipLost, 0);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
    EXPECT_EQ(waiter->getTalkTimer(), 0.0f);
    EXPECT_EQ(waiter->getCurrentTarget(), nullptr);
}

// Table three is highlighted beforehand and must end unhighlighted, so highlightTables also clears
// tables that have no carried or queued plate.
TEST_F(WaiterTest, HighlightsTheTablesOfCarriedFoodAndQueuedPlates) {
    cTable* one = makeTable(seatingscene::tableRecord(2, 3, 3, {1, 1}), 1);
    cTable* two = makeTable(seatingscene::tableRecord(2, 8, 3, {1, 1}), 2);
    cTable* three = makeTable(seatingscene::tableRecord(2, 13, 3, {1, 1}), 3);
    three->setHighlighted(true);
    hold(0, FOOD, 1);
    waiter->addTarget(*makeProp(eObjectKind::PLATE, TASK_FOOD_READY, 2));
    testsupport::captureLog();
    // A plate whose table number matches no table. The log is captured before this click so the
    // warning can be checked.
    waiter->addTarget(*makeProp(eObjectKind::PLATE, TASK_FOOD_READY, 7));
    waiter->highlightTables();
    EXPECT_TRUE(one->isHighlighted());
    EXPECT_TRUE(two->isHighlighted());
    EXPECT_FALSE(three->isHighlighted());
    EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_WARNING, "Plate has incorrect table number"));
}

}  // namespace
