/*
 * Tests for the kitchen, its cook and its four plates on the KitchenTest fixture. Each addOrder
 * queues a dish whose cooking time drops with the GAS upgrade. An order sends the cook through a
 * fixed cycle of work points, a cooked dish lands on a free plate, and dishes and queued orders
 * for tables or a drive-through car that is gone are dropped. Tests advance time with step() in
 * kStep increments, 20 ms as one of them notes, so 10 s of cooking is 500 steps. The last test
 * checks which plate the mouse picks and what destination it highlights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "restaurant/KitchenScene.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/objects/AnimationSet.h"
#include "restaurant/objects/Table.h"
#include "ui/CurveController.h"

namespace {

using levelfixture::playedSounds;
using seatingscene::groupRecord;
using seatingscene::tableRecord;
using kitchenscene::KitchenTest;
using kitchenscene::kStep;

// These are the points the cook reaches in one cycle, in order. The cycle ends back at IDLE.
const std::vector<eCookAction> kOneCycle = {eCookAction::GET_ORDER, eCookAction::REFRIGERATOR, eCookAction::BOARD,
                                            eCookAction::GAS, eCookAction::IDLE};

TEST_F(KitchenTest, TheCookWalksOneCycleThroughPointsAtTheSameHeightAndPlace) {
    EXPECT_EQ(kitchen->getKind(), eObjectKind::KITCHEN);
    EXPECT_EQ(cook->getKind(), eObjectKind::COOK);
    EXPECT_EQ(cook->getPosition(), sVector2(0.0f, 0.0f));
    // With no order, the cook stays at IDLE.
    step(5);
    EXPECT_EQ(cook->getReachedPoint(), eCookAction::IDLE) << "no order, no walk";

    kitchen->addOrder(3);
    EXPECT_TRUE(cook->isOrderPending());
    int boardFrames = 0, foodFrames = 0;
    bool fridgeRan = false, potRan = false, walkedDown = false;
    std::vector<eCookAction> reached;
    eCookAction last = eCookAction::IDLE;
    // Stepping goes on while nothing has been reached yet, then stops when the cook is back at
    // IDLE. 400 steps is only a guard.
    for (int i = 0; i < 400 && (reached.empty() || last != eCookAction::IDLE); ++i) {
        step();
        fridgeRan = fridgeRan || cook->isRefrigeratorRunning();
        potRan = potRan || cook->isPotRunning();
        // Only frames where he stands still at the board count, so the walk up to it is left out.
        if (cook->getReachedPoint() == eCookAction::BOARD && cook->getVelocity() == sVector2()) ++boardFrames;
        if (cook->getFood()->isVisible()) ++foodFrames;
        if (cook->getAnimation() == eCookAnim::RUN_D) {
            const cAnimationPack* pack = cook->getAnimationSet().getCurrentPack();
            ASSERT_NE(pack, nullptr);
            walkedDown = true;
            EXPECT_EQ(pack->getDirectionMode(), cAnimationPack::DIRECTIONS_EIGHT) << "its own eight-way walk";
        }
        // Each new point is recorded once, at the frame he reaches it, and at that frame he must
        // stand exactly on that point's work spot.
        if (cook->getReachedPoint() != last) {
            last = cook->getReachedPoint();
            reached.push_back(last);
            EXPECT_EQ(cook->getPosition(), cook->getWorkPoint(last));
            if (last == eCookAction::BOARD) {
                EXPECT_EQ(cook->getAnimation(), eCookAnim::COOKING);
            }
            if (last == eCookAction::GAS) {
                EXPECT_EQ(cook->getAnimation(), eCookAnim::STAND);
            }
        }
    }
    EXPECT_EQ(reached, kOneCycle);
    EXPECT_TRUE(fridgeRan);
    EXPECT_TRUE(potRan);
    EXPECT_TRUE(walkedDown);
    // 0.5 s at the board on a 20 ms step, the food in his hands meanwhile.
    EXPECT_NEAR(boardFrames, 25, 1);
    EXPECT_NEAR(foodFrames, 25, 1);
    EXPECT_EQ(cook->getAnimation(), eCookAnim::STAND);
    EXPECT_EQ(cook->getVelocity(), sVector2());
    EXPECT_TRUE(runCycles(50).empty()) << "back at IDLE he stays";
}

TEST_F(KitchenTest, OrdersDuringACycleStartOneMoreCycleOnly) {
    kitchen->addOrder(3);
    // Steps until the cook reaches the board, which is mid-cycle, with 400 steps as a guard.
    for (int i = 0; i < 400 && cook->getReachedPoint() != eCookAction::BOARD; ++i) step();
    ASSERT_EQ(cook->getReachedPoint(), eCookAction::BOARD);
    // Two orders during one cycle must add only a single further cycle.
    kitchen->addOrder(3);
    kitchen->addOrder(3);
    step();
    EXPECT_EQ(cook->getTargetPoint(), eCookAction::GAS) << "the board is not left early nor the cycle restarted";

    std::vector<eCookAction> reached = runCycles();
    std::vector<eCookAction> expected = {eCookAction::GAS, eCookAction::IDLE};
    // The expected list is the rest of the current cycle (GAS, IDLE) followed by exactly one full
    // cycle.
    expected.insert(expected.end(), kOneCycle.begin(), kOneCycle.end());
    EXPECT_EQ(reached, expected);
}

TEST_F(KitchenTest, CookingTimeLosesTheGasBonusPerUpgradeLevel) {
    // Cooking takes 10 s, less 1.5 s for each GAS level. For example, level 2 gives 10 - 3 = 7 s.
    const f64 expected[] = {10.0, 8.5, 7.0, 5.5};
    for (i32 level = 0; level <= 3; ++level) {
        userData->upgradeLevels[i32(eUpgrade::GAS)] = level;
        // Each order gets the time for the current level, and the pot time follows the newest
        // order.
        kitchen->addOrder(99);
        EXPECT_DOUBLE_EQ(kitchen->getOrders().back().remaining, expected[level]) << "GAS level " << level;
        EXPECT_FLOAT_EQ(cook->getPotTime(), f32(expected[level]));
    }
    // Each of the four addOrder calls plays the KITCHEN sound once.
    EXPECT_EQ(std::count(playedSounds().begin(), playedSounds().end(), "KITCHEN"), 4);
    EXPECT_EQ(&kitchen->getGasBlinkTarget(), kitchen);
}

TEST_F(KitchenTest, FiveReadyOrdersFillFourPlatesAndTheFifthTakesTheFirstFreedPlace) {
    // No table 5 and no drive-through in the level: nothing is stale.
    for (int i = 0; i < 5; ++i) kitchen->addOrder(i == 4 ? 99 : 5);
    EXPECT_TRUE(kitchen->hasNoWaitingFood());
    // 499 steps is 9.98 s, just short of the 10 s.
    step(int(10.0f / kStep) - 1);
    EXPECT_EQ(plateStates(), std::vector<i32>(4, kNoItem)) << "not ready yet";
    ASSERT_EQ(kitchen->getOrders().size(), 5u);

    // Two more steps reach 10.02 s. The first four dishes land on the four plates, and the fifth
    // order (table 99) waits in the queue at 0 s left.
    step(2);
    EXPECT_EQ(plateStates(), std::vector<i32>(4, TASK_FOOD_READY)) << "all four in one frame";
    EXPECT_FALSE(kitchen->hasNoWaitingFood());
    for (i32 i = 0; i < 4; ++i) {
        EXPECT_EQ(kitchen->getPlate(i)->getTaskTable(), 5);
        EXPECT_EQ(kitchen->getPlate(i)->getTaskCount(), 1);
    }
    ASSERT_EQ(kitchen->getOrders().size(), 1u);
    EXPECT_EQ(kitchen->getOrders()[0].remaining, 0.0);
    EXPECT_TRUE(cook->isPotRunning()) << "the pot runs on while an order waits";
    EXPECT_LT(cook->getPotTime(), 0.0f);

    cPlate* third = kitchen->getPlate(2);
    // The place frees only when the disappearing ends. Ten more steps later, the waiting dish
    // takes the third plate.
    third->startDisappear();
    step();
    EXPECT_EQ(kitchen->getOrders().size(), 1u) << "a place still disappearing is not free";
    step(10);
    EXPECT_TRUE(kitchen->getOrders().empty());
    EXPECT_EQ(third->getTaskState(), TASK_FOOD_READY);
    EXPECT_EQ(third->getTaskTable(), 99);
    EXPECT_FALSE(cook->isPotRunning()) << "nothing queued and the last time run out";
}

TEST_F(KitchenTest, StaleOrdersAndPlatesForTablesGo) {
    struct Case {
        const char* name;
        bool groupLeaves;  // the table loses its group instead
        ePeopleState state;
        bool stale;
    };
    const Case cases[] = {
        {"waiting group", false, ePeopleState::SIT_WAIT, false},
        {"angry exit", false, ePeopleState::EXIT_ANGRY, true},
        {"deleted", false, ePeopleState::DELETED, true},
        {"no group", true, ePeopleState::SIT_WAIT, true},
    };
    // Each case uses a new table number, so its dishes cannot be confused with an earlier case's.
    i32 number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTable* table = makeTable(tableRecord(2, number, 2), number);
        cPeople* group = seatGroup(table, groupRecord({eColor::RED, eColor::BLUE}));
        // One dish ready, one more in the pot.
        kitchen->addOrder(number);
        // 501 steps finish the first dish onto plate 0, and the second order then stays in the
        // pot.
        step(int(10.0f / kStep) + 1);
        kitchen->addOrder(number);
        cPlate* plate = kitchen->getPlate(0);
        ASSERT_EQ(plate->getTaskTable(), number);
        // The work becomes stale if the group exits angry, is deleted or leaves the table. A group
        // still sitting and waiting keeps it. The queued order and the plate go in the same step.
        if (c.groupLeaves) table->setGroup(nullptr);
        else group->setState(c.state, false);
        step();
        EXPECT_EQ(kitchen->getOrders().empty(), c.stale);
        EXPECT_EQ(plate->isDisappearing(), c.stale);
        // The group gone, its work goes: the counter and the queue are empty for the next case.
        table->setGroup(nullptr);
        step(10);
        ASSERT_TRUE(kitchen->getOrders().empty());
        ASSERT_TRUE(kitchen->hasNoWaitingFood());
        ++number;
    }
}

TEST_F(KitchenTest, ADishWhoseGroupLeavesWhileItAppearsGoesWithAllItsCurves) {
    // As shipped, the dish grows for longer than it takes to fade out.
    resources->addCurve("k", "appear.scale", {{0.0f, 0.0f}, {0.32f, 100.0f}});
    resources->addCurve("k", "disappear.alpha", {{0.0f, 255.0f}, {0.2f, 0.0f}});
    // Counts the curve controllers on the plate that have not been released.
    auto liveCurves = [](const cPlate& plate) {
        int count = 0;
        for (UI::cControl* child : plate.getChildren())
            count += dynamic_cast<cCurveController*>(child) && !child->isReleased();
        return count;
    };
    auto appearSounds = [] {
        return std::count(playedSounds().begin(), playedSounds().end(), "KITCHEN_FOOD_APPEAR");
    };
    cTable* table = makeTable(tableRecord(2, 3, 3), 1);
    cPeople* group = seatGroup(table, groupRecord({eColor::RED, eColor::BLUE}));
    cPlate* plate = kitchen->getPlate(0);
    kitchen->addOrder(1);
    for (int i = 0; i < 1000 && plate->getTaskState() != TASK_FOOD_READY; ++i) step();
    ASSERT_NE(plate->getAppearController(), nullptr);
    // The group leaves 40 ms into the 0.32 s appear.
    step(2);  // 40 ms into the appear
    group->setState(ePeopleState::EXIT_ANGRY, false);
    step();
    ASSERT_TRUE(plate->isDisappearing());
    EXPECT_EQ(plate->getAppearController(), nullptr) << "the appear stops with the dish";
    // 30 steps is 0.6 s, past the end of both curves.
    step(30);  // past the end of both curves
    EXPECT_EQ(plate->getTaskState(), kNoItem);
    EXPECT_EQ(liveCurves(*plate), 0) << "nothing runs on the empty place";
    EXPECT_EQ(plate->getIdleController(), nullptr);
    EXPECT_EQ(appearSounds(), 0) << "the gone dish never arrived";

    // The next dish on that place (no table 5: never stale) grows and bobs with one curve.
    kitchen->addOrder(5);
    for (int i = 0; i < 1000 && plate->getTaskState() != TASK_FOOD_READY; ++i) step();
    step(30);
    // The one live curve on the next dish is the idle bob. The appear has finished, and its sound
    // played once.
    EXPECT_EQ(liveCurves(*plate), 1);
    EXPECT_NE(plate->getIdleController(), nullptr);
    EXPECT_EQ(appearSounds(), 1);
}

TEST_F(KitchenTest, DriveThroughWorkGoesOnlyWhenTheCarLeftTheWindow) {
    struct Case {
        const char* name;
        bool drive;
        i32 carState;
        bool stale;
    };
    const Case cases[] = {
        {"no drive-through", false, 0, false},
        {"car at the window", true, 6, false},
        {"car driving off", true, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The no-drive-through case keeps its work. With a car, state 6 (at the window) keeps the
        // work and state 5 (driving off) drops it.
        location->drive = c.drive ? kitchen->getCook() : nullptr;  // any object stands for it
        // The car waits at the window while the dish cooks, so nothing is dropped before the
        // check.
        location->driveCarState = 6;
        kitchen->addOrder(kDriveTable);
        step(int(10.0f / kStep) + 1);
        kitchen->addOrder(kDriveTable);
        cPlate* plate = kitchen->getPlate(0);
        ASSERT_EQ(plate->getTaskTable(), kDriveTable);
        location->driveCarState = c.carState;
        step();
        EXPECT_EQ(kitchen->getOrders().empty(), c.stale);
        EXPECT_EQ(plate->isDisappearing(), c.stale);
        // Empty the counter and the queue for the next case.
        location->drive = kitchen;
        location->driveCarState = 0;
        step(int(10.0f / kStep) + 10);
        ASSERT_TRUE(kitchen->getOrders().empty());
        ASSERT_TRUE(kitchen->hasNoWaitingFood());
    }
}

TEST_F(KitchenTest, AReadyDishOpensTheGroupsFoodBonusWindowOnce) {
    cTable* table = makeTable(tableRecord(2, 3, 3), 4);
    cPeople* group = seatGroup(table, groupRecord({eColor::RED, eColor::BLUE}));
    group->setState(ePeopleState::SIT_WAIT, false);
    // The window starts at 0 and armed, so the first ready dish must open it.
    group->setBonusWindow(0.0f);
    ASSERT_TRUE(group->isFoodWindowArmed());
    ASSERT_GT(group->getIncMoodFood(), 0.0f);
    kitchen->addOrder(4);
    step(int(10.0f / kStep) + 1);
    ASSERT_FALSE(kitchen->hasNoWaitingFood());
    // The first ready dish sets the window to the group's food mood gain and disarms it.
    EXPECT_EQ(group->getBonusWindow(), group->getIncMoodFood());
    EXPECT_FALSE(group->isFoodWindowArmed());

    // The second dish does not reopen the window: after it, the window is 0, not the 5 set here.
    group->setBonusWindow(5.0f);
    kitchen->addOrder(4);
    step(int(10.0f / kStep) + 1);
    EXPECT_EQ(group->getBonusWindow(), 0.0f) << "the window was used";
}

TEST_F(KitchenTest, ThePlateUnderTheMouseIsTheTopmostAndHighlightsItsDestination) {
    cTable* table = makeTable(tableRecord(2, 3, 3), 2);
    seatGroup(table, groupRecord({eColor::RED, eColor::BLUE}));
    location->drive = kitchen->getCook();
    location->driveCarState = 6;
    // The four dishes alternate between table 2 and the drive-through. Plates 2 and 3 share the
    // place at (20,-50) from the kitchen: plate 2 holds table 2's dish and plate 3 the
    // drive-through's.
    kitchen->addOrder(2);
    kitchen->addOrder(99);
    kitchen->addOrder(2);
    kitchen->addOrder(99);
    step(int(10.0f / kStep) + 1);
    ASSERT_FALSE(kitchen->hasNoWaitingFood());
    const sVector2 sharedPlace = kitchen->getWorldPosition() + sVector2(20.0f, -50.0f);

    input->mouse = sharedPlace;
    // Of the two plates under the mouse, the topmost, plate 3, is picked. It hovers alone and
    // lights the drive-through as destination 99.
    EXPECT_EQ(kitchen->highlightPlateUnderMouse(true), kitchen->getPlate(3));
    EXPECT_TRUE(kitchen->getPlate(3)->isHovered());
    EXPECT_FALSE(kitchen->getPlate(2)->isHovered());
    EXPECT_EQ(kitchen->getHighlightedDestination(), 99);
    EXPECT_TRUE(location->drive->isHighlighted());

    kitchen->getPlate(3)->setTaskState(kNoItem);  // taken: the one below shows through
    // With plate 3 emptied, plate 2 is picked instead. The highlight moves from the drive-through
    // to its table.
    EXPECT_EQ(kitchen->highlightPlateUnderMouse(true), kitchen->getPlate(2));
    EXPECT_FALSE(location->drive->isHighlighted());
    EXPECT_TRUE(table->isHighlighted());

    // Passing false clears the hover and every highlight and returns no plate.
    EXPECT_EQ(kitchen->highlightPlateUnderMouse(false), nullptr);
    EXPECT_FALSE(table->isHighlighted());
    EXPECT_FALSE(kitchen->getPlate(2)->isHovered());
    EXPECT_EQ(kitchen->getHighlightedDestination(), cKitchen::kNoDestination);

    input->mouse = kitchen->getWorldPosition() + sVector2(-200.0f, 0.0f);
    // 200 px to the left of the kitchen, no plate is under the mouse.
    EXPECT_EQ(kitchen->highlightPlateUnderMouse(true), nullptr);
}

}  // namespace
