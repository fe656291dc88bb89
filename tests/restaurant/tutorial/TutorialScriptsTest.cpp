// The tutorial levels' scripts, played over a level of plain fields: each row changes the level,
// lets a few frames pass and reads the step, the hint shown and what the script holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "ui/Text.h"

namespace {

using tutorialfixture::cFakeWorld;

// A change a row makes to the plain level before its frames; a null Act leaves the level as it is,
// so the row only lets time pass.
typedef std::function<void(cFakeWorld&)> Act;

// One expected moment of a script: what labels the failures, step is the step after the row's
// frames (-1 while the script has not begun), and holds is the string cFakeWorld::holds builds, in
// its fixed order of tables, plates, colours, objects and flags.
struct sRow {
    const char* what;
    Act act;
    i32 step;
    const char* holds;
};

// Stands for the player reading a hint: every open hint closes; the world goes unused, so that the
// function fits an Act.
void closeHint(cFakeWorld&) { cGMTutorialHint::closeAll(); }

// Table and state are captured by value, so the returned Act stays valid after the call; the table
// is named by its number, as cFakeWorld::seat takes it.
Act seat(i32 table, ePeopleState state) {
    return [=](cFakeWorld& w) { w.seat(table, state); };
}
// Sets both hands in one step; kNoItem leaves a hand empty.
Act hands(i32 first, i32 second) {
    return [=](cFakeWorld& w) {
        w.hands[0] = first;
        w.hands[1] = second;
    };
}
// The fake reports a drag target only while dragged is set, so drag(false, n) reads as target 0
// whatever n is.
Act drag(bool dragged, i32 over) {
    return [=](cFakeWorld& w) {
        w.dragged = dragged;
        w.dragOver = over;
    };
}

// Item ids as the fake's hands hold them, in the same i32 form that getHandItem returns.
const i32 kOrder = i32(eItemType::ORDER), kFood = i32(eItemType::FOOD), kDirty = i32(eItemType::DIRTY_PLATE);
// kHello serves for both wanting to order and wanting to pay; which one a row means follows from
// the step it runs under.
const ePeopleState kWait = ePeopleState::SIT_WAIT, kOrdering = ePeopleState::SIT_ORDER_FOOD,
                   kEat = ePeopleState::SIT_EAT, kHello = ePeopleState::SIT_HELLO,
                   kPaid = ePeopleState::EXIT_HAPPY;

class TutorialScriptsTest : public tutorialfixture::TutorialTest {
protected:
    // Every step gets a plain section, so any step can open a hint whose text key is checked; the
    // mode and restaurant are set here, and the level is left for startLevel.
    void SetUp() override {
        TutorialTest::SetUp();
        useIni(tutorialfixture::everyStep());
        userData->mode = eGameMode::CAREER;
        userData->restaurant = 0;
    }
    // The level goes into the user data before start, which runs the level the user data names;
    // the ASSERT ends only this helper on failure, not the calling test.
    void startLevel(i32 level) {
        userData->level = level;
        manager->start();
        ASSERT_TRUE(manager->isActive());
    }
    // Each row: the change, four frames (a hint closes, is swept, the step moves on, the next is
    // shown), then the step, its hint (none past the last shown step) and the holds.
    void playRows(const std::vector<sRow>& rows, i32 lastShown) {
        // Rows run in order over the one world, so each row's expectations include every change
        // made before it.
        for (const sRow& row : rows) {
            // A row without an Act only lets frames pass.
            if (row.act) row.act(*world);
            // Four frames give a hint time to close, be swept and be replaced by the next step's
            // hint.
            for (i32 i = 0; i < 4; ++i) play();
            // The step is read before sweeping, as the manager last left it.
            EXPECT_EQ(manager->getStep(), row.step) << row.what;
            // What the next frame finds alive.
            cGMTutorialHint::sweepClosed();
            // Past lastShown, or when a step has no name, no hint is expected: in the first
            // level's rows L1_WELL_DONE is 28, so the closing row's step 29 expects "".
            const std::string name =
                row.step <= lastShown ? enumNames<eTutorialStep>().getName(eTutorialStep(row.step)).toUtf8() : "";
            // everyStep gives each section "text = tutorial_<name>", so the one hint alive shows
            // that key.
            EXPECT_EQ(shownHint(), name.empty() ? "" : tutorialfixture::textKey(name)) << row.what;
            // The freeze lives on the host, not on the world, so it is passed in to join the
            // world's holds.
            EXPECT_EQ(world->holds(host.frozen), row.holds) << row.what;
        }
    }
};

// Career level 0 from the first group to the last plates thrown away.
TEST_F(TutorialScriptsTest, FirstLevelTeachesEveryActWithTheClockHeldUntilTheDishesAreGone) {
    // Two tables and four objects are the whole level; the script's holds can only name these.
    world->addTables(2);
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::ORDER, eTutorialObject::KITCHEN});
    startLevel(0);
    // Both tables, line, trash and order are locked at the start while the kitchen stays open; the
    // clock is frozen, arrivals are held and the waiter takes single targets.
    const char* const start = "T1 T2 line trash order frozen held single";
    playRows(
        {
            {"the line is still empty", nullptr, -1, ""},
            {"the first group arrives", [](cFakeWorld& w) { w.lineGroups = 1; }, 0, start},
            {"welcome read", closeHint, 1, start},
            {"tables read", closeHint, 2, "T1 trash order frozen held single"},
            {"a group is dragged", drag(true, 0), 3, "T1 trash order frozen held single"},
            {"dropped back in the line", drag(false, 0), 2, "T1 trash order frozen held single"},
            {"dragged again", drag(true, 0), 3, "T1 trash order frozen held single"},
            {"seated at table 2",
             [](cFakeWorld& w) {
                 // The group leaves the line as it sits, so the line count falls back to 0.
                 w.dragged = false;
                 w.lineGroups = 0;
                 w.seat(2, kWait);
             },
             4, "T1 T2 trash order frozen held single"},
            {"they want to order", seat(2, kHello), 5, "T1 trash order frozen held single"},
            {"order taken", hands(kOrder, kNoItem), 6, "T1 trash frozen held single"},
            {"order handed in", hands(kNoItem, kNoItem), 7, "T1 trash frozen held single"},
            {"food ready", [](cFakeWorld& w) { w.kitchenFood = true; }, 8, "T1 trash frozen held single"},
            {"food taken",
             [](cFakeWorld& w) {
                 // The food moves from the kitchen into the first hand.
                 w.hands[0] = kFood;
                 w.kitchenFood = false;
             },
             9, "T1 trash frozen held single"},
            {"food served",
             [](cFakeWorld& w) {
                 // The hand empties as the group starts to eat, as serving would do.
                 w.hands[0] = kNoItem;
                 w.seat(2, kEat);
             },
             10, "T1 T2 trash frozen held single"},
            {"they want to pay", seat(2, kHello), 11, "K1 K2 trash frozen held single"},
            {"they paid", seat(2, kPaid), 12, "T1 T2 K1 K2 trash frozen held single"},
            {"they left, the tip hint still open", [](cFakeWorld& w) { w.leave(2); }, 12,
             "T1 T2 K1 K2 trash frozen held single"},
            {"tip read", closeHint, 13, "T1 trash frozen held single"},
            {"plates taken", hands(kDirty, kNoItem), 14, "T1 T2 frozen held single"},
            {"plates thrown away", hands(kNoItem, kNoItem), 15, "single"},
            {"two groups arrive", [](cFakeWorld& w) { w.lineGroups = 2; }, 15, "single"},
            {"one is taken", drag(true, 0), 16, "order single"},
            {"one seated",
             [](cFakeWorld& w) {
                 // Dropped at table 1 while the second group still waits in the line.
                 w.dragged = false;
                 w.seat(1, kWait);
             },
             16, "T1 order single"},
            {"both seated", seat(2, kWait), 17, "T1 T2 order single"},
            {"one wants to order", seat(1, kHello), 17, "T1 T2 order single"},
            {"both want to order", seat(2, kHello), 18, "T1 order single"},
            {"first order", hands(kOrder, kNoItem), 19, "order single"},
            {"second order", hands(kOrder, kOrder), 20, "order kitchen single"},
            {"combo read", closeHint, 21, "T1 T2 kitchen single"},
            {"orders handed in", hands(kNoItem, kNoItem), 22, "T1 T2 kitchen single"},
            // From the two dishes on, the waiter queues clicks as in the rest of the game.
            {"food ready", [](cFakeWorld& w) { w.kitchenFood = true; }, 23, "T1 T2 trash"},
            {"both dishes taken", hands(kFood, kFood), 24, "trash"},
            {"one served", [](cFakeWorld& w) {
                 // The second hand empties, so one dish is still carried.
                 w.seat(1, kEat);
                 w.hands[1] = kNoItem;
             }, 24, "T1 trash"},
            {"both served", [](cFakeWorld& w) {
                 // The last dish leaves the first hand.
                 w.seat(2, kEat);
                 w.hands[0] = kNoItem;
             }, 25, "T1 T2 trash"},
            {"one wants to pay", seat(1, kHello), 25, "T1 T2 trash"},
            {"both want to pay", seat(2, kHello), 26, "K1 K2 trash"},
            {"one paid", seat(1, kPaid), 26, "T1 K1 K2 trash"},
            {"both paid", seat(2, kPaid), 27, "trash"},
            {"both plates taken", hands(kDirty, kDirty), 28, ""},
            {"well done read", closeHint, 29, ""},
        },
        i32(eTutorialStep::L1_WELL_DONE));
    // Reading the last hint ends the lesson.
    EXPECT_TRUE(manager->isFinished());
    // At 100 s left the line stays inactive; one frame at 3.5 s left must activate it.
    EXPECT_FALSE(world->lineActivated);
    world->timeLeft = 3.5f;
    play();
    EXPECT_TRUE(world->lineActivated) << "the line runs again in the level's last seconds";
}

// Whether the last hint appears depends on the time left when both plates are in hand.
TEST_F(TutorialScriptsTest, FirstLevelsLastDishesAfterClosingTimeEndTheLessonWithoutItsLastHint) {
    world->addTables(2);
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::ORDER, eTutorialObject::KITCHEN});
    // timeLeft is set before the lesson starts; step and hint are what must follow; an empty hint
    // marks the cases expected to end with no hint.
    struct sCase {
        f32 timeLeft;
        i32 step;
        const char* hint;
    };
    // With 5 s left L1_WELL_DONE shows; at 0 s or below the script goes one step past it with no
    // hint and is finished.
    const sCase cases[] = {
        {5.0f, i32(eTutorialStep::L1_WELL_DONE), "L1_WELL_DONE"},
        {0.0f, i32(eTutorialStep::L1_WELL_DONE) + 1, ""},
        {-0.5f, i32(eTutorialStep::L1_WELL_DONE) + 1, ""},
    };
    // The world is shared by the cases, so hands, line and time are reset before each start.
    for (const sCase& c : cases) {
        world->timeLeft = c.timeLeft;
        world->hands[0] = world->hands[1] = kNoItem;
        // A group in the line lets the script begin, as the first level's rows show it waiting
        // while the line is empty.
        world->lineGroups = 1;
        startLevel(0);
        play();
        // The start sets single targets, so the later check that they are off shows the script
        // lifted them.
        ASSERT_TRUE(world->singleTarget);
        // Jumps straight to the dirty-dishes step, with the trash locked as that step has it in
        // the full run.
        manager->setStep(i32(eTutorialStep::L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES));
        world->setLocked(eTutorialObject::TRASH, true);
        // Frames for the step to settle and show its hint before the plates are picked up.
        for (i32 i = 0; i < 4; ++i) play();
        world->hands[0] = world->hands[1] = kDirty;
        for (i32 i = 0; i < 4; ++i) play();
        cGMTutorialHint::sweepClosed();
        EXPECT_EQ(manager->getStep(), c.step) << c.timeLeft;
        EXPECT_EQ(shownHint(), *c.hint ? tutorialfixture::textKey(c.hint) : "") << c.timeLeft;
        EXPECT_EQ(manager->isFinished(), !*c.hint) << c.timeLeft;
        if (!*c.hint) {
            EXPECT_FALSE(world->singleTarget) << c.timeLeft;
        }
        // In every case the bin ends unlocked.
        EXPECT_FALSE(world->objects[eTutorialObject::TRASH]) << c.timeLeft;
        // Closes the hint and lets it go, so the next case starts with no hint alive.
        closeHints();
    }
}

// The "both" steps open the next object once the waiter's hands and queued pick-ups will hold
// both items, so that a click right after them is taken; they still go on by the hands.
TEST_F(TutorialScriptsTest, FirstLevelOpensTheTablesAndTheBinForPickUpsAlreadyQueued) {
    // Hands and queued pick-ups are set row by row; getHandsToHold adds them for the queued item,
    // capped at 2.
    world->addTables(2);
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::ORDER, eTutorialObject::KITCHEN});
    // queued is the number of pick-ups of the lesson's item the waiter has queued.
    struct sRowCase {
        const char* what;
        i32 hand0, hand1;
        i32 queued;
        i32 step;
        bool tablesLocked, trashLocked;
    };
    // from is the step the lesson jumps to; item is the item its pick-ups are queued for.
    struct sLesson {
        eTutorialStep from;
        i32 item;
        std::vector<sRowCase> rows;
    };
    // The next object opens once hands plus queue reach 2: e.g. empty hands with 2 dishes queued
    // unlock the tables while the step stays 23, and only both dishes in hand move it to 24.
    const sLesson lessons[] = {
        {eTutorialStep::L1_TAKE_BOTH_FOOD,
         kFood,
         {
             {"one dish clicked", kNoItem, kNoItem, 1, 23, true, true},
             {"both dishes clicked", kNoItem, kNoItem, 2, 23, false, true},
             {"one dish in hand", kFood, kNoItem, 1, 23, false, true},
             {"both dishes in hand", kFood, kFood, 0, 24, false, true},
         }},
        {eTutorialStep::L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES,
         kDirty,
         {
             {"one table's dishes clicked", kNoItem, kNoItem, 1, 27, false, true},
             {"both tables' dishes clicked", kNoItem, kNoItem, 2, 27, false, false},
             {"one table's dishes in hand", kDirty, kNoItem, 1, 27, false, false},
             {"both tables' dishes in hand", kDirty, kDirty, 0, 28, false, false},
         }},
    };
    for (const sLesson& lesson : lessons) {
        world->hands[0] = world->hands[1] = kNoItem;
        // Sets which item the queue counts; queued pick-ups of any other item count as none.
        world->queuedItem = lesson.item;
        world->queuedPickups = 0;
        world->lineGroups = 1;
        startLevel(0);
        play();
        manager->setStep(i32(lesson.from));
        // The tables start locked only in the food lesson, as step 23 holds them in the full run;
        // at step 27 they are already open.
        world->table(1).locked = world->table(2).locked = lesson.item == kFood;
        world->setLocked(eTutorialObject::TRASH, true);
        for (const sRowCase& row : lesson.rows) {
            world->hands[0] = row.hand0;
            world->hands[1] = row.hand1;
            world->queuedPickups = row.queued;
            // Four frames per row, the same as playRows uses.
            for (i32 i = 0; i < 4; ++i) play();
            EXPECT_EQ(manager->getStep(), row.step) << row.what;
            EXPECT_EQ(world->table(1).locked, row.tablesLocked) << row.what;
            EXPECT_EQ(world->table(2).locked, row.tablesLocked) << row.what;
            EXPECT_EQ(world->objects[eTutorialObject::TRASH], row.trashLocked) << row.what;
        }
        // Between lessons no hint may stay alive.
        closeHints();
    }
}

// A group grabbed and dropped within one frame is never seen dragged: the seating steps go on
// by the table it sits at, the one the step names.
TEST_F(TutorialScriptsTest, SeatingStepsGoOnByTheGroupSeatedWithoutADragSeen) {
    // Only the line and three stations exist; the tables are rebuilt in each case.
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::ORDER, eTutorialObject::KITCHEN});
    struct sCase {
        i32 level;
        eTutorialStep from;
        i32 table;
        eTutorialStep to;
    };
    // The table each case seats at is the one the step names, except the fourth case, where table
    // 2 on a step meant for table 1 leaves the step unchanged.
    const sCase cases[] = {
        {0, eTutorialStep::L1_CUSTOMERS_DRAG, 2, eTutorialStep::L1_CUSTOMERS_WAIT_FOR_MENU},
        {0, eTutorialStep::L1_NEXT_CUSTOMERS, 1, eTutorialStep::L1_CUSTOMERS_SIT_2},
        {2, eTutorialStep::L3_DRAG_BLUE_CUSTOMERS_1, 1, eTutorialStep::L3_COLOR_COMBO_1},
        {2, eTutorialStep::L3_DRAG_BLUE_CUSTOMERS_1, 2, eTutorialStep::L3_DRAG_BLUE_CUSTOMERS_1},
        {2, eTutorialStep::L3_DRAG_BLUE_CUSTOMERS_2, 2, eTutorialStep::L3_COLOR_COMBO_2},
    };
    for (const sCase& c : cases) {
        const std::string what = enumNames<eTutorialStep>().getName(c.from).toUtf8() + " at table " +
                                 std::to_string(c.table);
        // Clearing the tables drops the group seated in the case before.
        world->tables.clear();
        world->addTables(2);
        world->lineGroups = 1;
        startLevel(c.level);
        // A group in the line and one frame let the script begin before the jump.
        play();
        manager->setStep(i32(c.from));
        // The step settles first, so the seating comes after its hint is up.
        for (i32 i = 0; i < 4; ++i) play();
        // Seated directly: dragged is never set, so no drag is ever seen.
        world->seat(c.table, kWait);
        for (i32 i = 0; i < 4; ++i) play();
        cGMTutorialHint::sweepClosed();
        EXPECT_EQ(manager->getStep(), i32(c.to)) << what;
        // The hint shown is the new step's, or in the unchanged case the step's own.
        EXPECT_EQ(shownHint(), tutorialfixture::textKey(enumNames<eTutorialStep>().getName(c.to).toUtf8())) << what;
        // Only the first level is checked for holding the table the group sits at.
        if (c.level == 0) {
            EXPECT_TRUE(world->table(c.table).locked) << what << ": the seated group's table is held";
        }
        closeHints();
    }
}

// "A table of its own" has an arrow on each table: each points at its table while it is free and
// goes once a group sits there, the other staying until its own table is taken.
TEST_F(TutorialScriptsTest, FirstLevelsArrowsLeaveEachTableAsItIsTaken) {
    // The arrow keys go right after the step's header, so they belong to that section alone; the
    // header must already be in the sections.
    std::string sections = tutorialfixture::everyStep();
    const std::string section = "[L1_CUSTOMERS_SIT_2]\n";
    sections.insert(sections.find(section) + section.size(),
                    "arrow_1_follows = FREE_TABLE_1\narrow_1_position = 0, 40\n"
                    "arrow_2_follows = FREE_TABLE_2\narrow_2_position = 0, 70\n");
    // The edited sections replace the plain ones SetUp loaded.
    useIni(sections);
    world->addTables(2);
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::ORDER, eTutorialObject::KITCHEN});
    // Two groups wait, so each table can still be taken.
    world->lineGroups = 2;
    startLevel(0);
    play();
    manager->setStep(i32(eTutorialStep::L1_CUSTOMERS_SIT_2));
    // The arrow that follows the given table and is not marked to be let go when idle; null when
    // there is none.
    const auto arrowOn = [](i32 table) -> cGMTutorialArrow* {
        const LMH::String target("FREE_TABLE_" + std::to_string(table));
        for (cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows())
            if (arrow->getFollowedTarget() == target && !arrow->isReleasedWhenIdle()) return arrow;
        return nullptr;
    };
    struct sCase {
        const char* what;
        Act act;
        bool onTable[2];
    };
    // Carrying a group over table 1 keeps both arrows; seating it hides table 1's arrow, which
    // stays alive but not visible.
    const sCase cases[] = {
        {"both tables free", nullptr, {true, true}},
        {"a group carried over table 1", drag(true, 1), {true, true}},
        {"table 1 taken", [](cFakeWorld& w) {
             w.dragged = false;
             w.seat(1, kWait);
         }, {false, true}},
    };
    for (const sCase& c : cases) {
        if (c.act) c.act(*world);
        for (i32 i = 0; i < 4; ++i) play();
        ASSERT_EQ(manager->getStep(), i32(eTutorialStep::L1_CUSTOMERS_SIT_2)) << c.what;
        for (i32 number = 1; number <= 2; ++number) {
            const cGMTutorialArrow* arrow = arrowOn(number);
            ASSERT_NE(arrow, nullptr) << c.what << ": table " << number << "'s arrow";
            EXPECT_EQ(arrow->isVisible(), c.onTable[number - 1]) << c.what << ": table " << number << "'s arrow";
            if (!c.onTable[number - 1]) continue;
            // addTables puts table n at (300n, 200), so the tips are expected at (300, 240) and
            // (600, 270).
            const sVector2 tip = world->table(number).place + sVector2(0.0f, number == 1 ? 40.0f : 70.0f);
            EXPECT_FLOAT_EQ(arrow->getPosition().x, tip.x) << c.what << ": table " << number << "'s arrow";
            EXPECT_FLOAT_EQ(arrow->getPosition().y, tip.y) << c.what << ": table " << number << "'s arrow";
        }
    }
    // With both tables taken the step moves on and neither table's arrow is found.
    world->seat(2, kWait);
    for (i32 i = 0; i < 4; ++i) play();
    EXPECT_EQ(manager->getStep(), i32(eTutorialStep::L1_WAIT_FOR_CUSTOMERS_ORDER));
    EXPECT_EQ(arrowOn(1), nullptr);
    EXPECT_EQ(arrowOn(2), nullptr);
}

// The step is set directly, with the groups already seated and their timers given.
TEST_F(TutorialScriptsTest, TheSecondGroupsOrderWithoutWaitingForOneStillReading) {
    world->addTables(2);
    world->addObjects({eTutorialObject::LINE});
    struct sCase {
        ePeopleState first;
        f32 firstTimer;
        ePeopleState second;
        f32 secondTimer;
        f32 firstAfter, secondAfter;
    };
    // When only the first orders, its timer becomes 0 and the waiting one keeps 3; when both order
    // they end level: 0.4 and 0.7 give 0.4 each, 5 and 2 give 1 each.
    const sCase cases[] = {
        {kOrdering, 5.0f, kWait, 3.0f, 0.0f, 3.0f},
        {kOrdering, 0.4f, kOrdering, 0.7f, 0.4f, 0.4f},
        {kOrdering, 5.0f, kOrdering, 2.0f, 1.0f, 1.0f},
    };
    for (const sCase& c : cases) {
        world->seat(1, c.first);
        world->table(1).timer = c.firstTimer;
        world->seat(2, c.second);
        world->table(2).timer = c.secondTimer;
        // Each case restarts the level over the timers it has just set.
        startLevel(0);
        manager->setStep(i32(eTutorialStep::L1_CUSTOMERS_SIT_2));
        for (i32 i = 0; i < 4; ++i) play();
        EXPECT_EQ(manager->getStep(), i32(eTutorialStep::L1_WAIT_FOR_CUSTOMERS_ORDER));
        EXPECT_FLOAT_EQ(world->table(1).timer, c.firstAfter) << c.firstTimer << " / " << c.secondTimer;
        EXPECT_FLOAT_EQ(world->table(2).timer, c.secondAfter) << c.firstTimer << " / " << c.secondTimer;
    }
}

// Career level 2 seats two groups while the game speed is held at 0.
TEST_F(TutorialScriptsTest, ThirdLevelSeatsTheBlueGroupsAtTheirTablesWithTheCustomersStill) {
    world->addTables(2);
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::ORDER, eTutorialObject::KITCHEN});
    startLevel(2);
    // Only table 2 is locked at the start, with the line, trash, order and kitchen, the freeze and
    // the speed factor not at 1.
    const char* const held = "T2 line trash order kitchen frozen speed0";
    playRows(
        {
            {"first frame", nullptr, 29, held},
            {"read", closeHint, 30, "T2 trash order kitchen frozen speed0"},
            {"over table 2", drag(true, 2), 30, "T2 trash order kitchen frozen speed0"},
            {"over table 1", drag(true, 1), 31, "T2 trash order kitchen frozen speed0"},
            {"dropped elsewhere", drag(false, 0), 30, "T2 trash order kitchen frozen speed0"},
            {"over table 1 again", drag(true, 1), 31, "T2 trash order kitchen frozen speed0"},
            {"seated at table 1",
             [](cFakeWorld& w) {
                 // The drop over table 1 ends as a group seated there.
                 w.dragged = false;
                 w.seat(1, kWait);
             },
             32, "T2 trash order kitchen frozen speed0"},
            {"read", closeHint, 33, "trash order kitchen frozen speed0"},
            {"over table 2", drag(true, 2), 34, "trash order kitchen frozen speed0"},
            {"seated at table 2",
             [](cFakeWorld& w) {
                 // The second group sits at table 2, the table now expected.
                 w.dragged = false;
                 w.seat(2, kWait);
             },
             35, "trash order kitchen frozen speed0"},
            {"read", closeHint, 36, "trash order kitchen frozen speed0"},
            {"read", closeHint, 37, ""},
        },
        i32(eTutorialStep::L3_NOW_TRY_ON_YOUR_OWN));
    // The script called two groups into the line on its own.
    EXPECT_EQ(world->calledGroups, 2);
    EXPECT_TRUE(manager->isFinished());
}

// Career level 4 waits for four groups in the line before it holds anything.
TEST_F(TutorialScriptsTest, FifthLevelWaitsForFourGroupsThenServesThemAllAtOnce) {
    world->addTables(2);
    // No order object here, so the holds never show "order".
    world->addObjects({eTutorialObject::LINE, eTutorialObject::TRASH, eTutorialObject::KITCHEN});
    startLevel(4);
    playRows(
        {
            {"three groups", [](cFakeWorld& w) { w.lineGroups = 3; }, -1, "line"},
            {"four groups", [](cFakeWorld& w) { w.lineGroups = 4; }, 37, "frozen"},
            {"one seated", seat(1, kWait), 37, "T1 frozen"},
            {"all seated", seat(2, kWait), 38, "kitchen frozen"},
            {"one wants to order, the other still reads", seat(1, kHello), 39, "T2 kitchen frozen"},
            {"one ordered, the other wants to", [](cFakeWorld& w) {
                 // Table 1 has ordered and waits while table 2 now wants to order.
                 w.seat(1, kWait);
                 w.seat(2, kHello);
             }, 39, "T1 T2 kitchen frozen"},
            {"all ordered", seat(2, kWait), 40, "trash frozen"},
            {"food ready", [](cFakeWorld& w) { w.kitchenFood = true; }, 41, "trash frozen"},
            {"one eats", seat(1, kEat), 41, "T1 trash frozen"},
            {"all eat", seat(2, kEat), 42, "T1 T2 line frozen"},
            {"one wants to pay", seat(1, kHello), 43, "line frozen norepeat"},
            {"one paid", seat(1, kPaid), 43, "T1 line frozen norepeat"},
            {"all paid", seat(2, kPaid), 44, "line frozen norepeat"},
            {"tables cleared",
             [](cFakeWorld& w) {
                 // Both groups leave, which frees both tables.
                 w.leave(1);
                 w.leave(2);
             },
             45, "line"},
            {"read", closeHint, 46, ""},
        },
        i32(eTutorialStep::L5_NOW_REPEAT));
    // The last hint read ends the lesson.
    EXPECT_TRUE(manager->isFinished());
}

// Levels 10 and 13 start their scripts only on a level that has their object.
TEST_F(TutorialScriptsTest, DriveThroughAndPodiumLevelsWaitForTheirObjectAndEndWithIt) {
    struct sCase {
        i32 level;
        eTutorialObject object;
        std::vector<sRow> rows;
        i32 lastShown;
    };
    // The drive rows move on from the raw car and task values shown; the second drive case leaves
    // with a different car value instead of a taken order.
    const std::vector<sCase> cases = {
        {10, eTutorialObject::DRIVE,
         {{"no car", nullptr, -1, ""},
          {"a car at the window", [](cFakeWorld& w) { w.carState = 6; }, 46, ""},
          {"its order taken", [](cFakeWorld& w) { w.driveTask = 12; }, 47, ""}},
         46},
        {10, eTutorialObject::DRIVE,
         {{"a car at the window", [](cFakeWorld& w) { w.carState = 6; }, 46, ""},
          {"it leaves angry", [](cFakeWorld& w) { w.carState = 3; }, 47, ""}},
         46},
        {13, eTutorialObject::PODIUM,
         {{"ready, nobody waiting", [](cFakeWorld& w) { w.podiumState = 1; }, -1, ""},
          {"a group waits", [](cFakeWorld& w) { w.lineGroups = 1; }, 51, ""},
          {"the waiter sings", [](cFakeWorld& w) { w.entertaining = true; }, 52, ""}},
         51},
    };
    for (const sCase& c : cases) {
        // Failures name the level of the case.
        SCOPED_TRACE(c.level);
        // Without the object the script never begins.
        world.reset(new cFakeWorld(level));
        // The manager takes the new world before any frame, so it never reads the one reset has
        // just destroyed.
        manager->setWorld(world.get());
        startLevel(c.level);
        // Every condition the rows use is met, so only the missing object can keep the step at -1.
        world->carState = 6;
        world->podiumState = 1;
        world->lineGroups = 1;
        for (i32 i = 0; i < 4; ++i) play();
        EXPECT_EQ(manager->getStep(), -1);

        // A fresh world again, now with the level's one object, runs the rows.
        world.reset(new cFakeWorld(level));
        manager->setWorld(world.get());
        world->addObjects({c.object});
        startLevel(c.level);
        playRows(c.rows, c.lastShown);
        EXPECT_TRUE(manager->isFinished());
    }
}

// Career level 12: a phoned-in booking, then a seating step chosen by the line.
TEST_F(TutorialScriptsTest, ThirteenthLevelSeatsThePhonedInGroupByWhetherTheLineIsEmpty) {
    struct sCase {
        i32 waiting;
        i32 seatStep;
    };
    // An empty line leads to step 48; two waiting groups lead to 49.
    const sCase cases[] = {{0, 48}, {2, 49}};
    for (const sCase& c : cases) {
        world.reset(new cFakeWorld(level));
        manager->setWorld(world.get());
        world->addTables(2);
        world->addObjects({eTutorialObject::LINE, eTutorialObject::PHONE});
        // Table 2 is the reserved one, where the VIP group sits.
        world->table(2).reserved = true;
        startLevel(12);
        playRows({{"quiet", nullptr, -1, ""},
                  {"it rings", [](cFakeWorld& w) { w.phoneState = 1; }, 47, "line ringing"},
                  {"answered", [](cFakeWorld& w) { w.phoneState = 2; }, 47, "line ringing"},
                  {"call over",
                   [&](cFakeWorld& w) {
                       // The call ends with the case's number of groups waiting, which picks the
                       // seating step.
                       w.phoneState = 0;
                       w.lineGroups = c.waiting;
                   },
                   c.seatStep, ""},
                  {"the VIPs sit at table 2", seat(2, kWait), 50, ""}},
                 i32(eTutorialStep::L13_DONE));
        // The script is finished while step 50's note is still open.
        EXPECT_TRUE(manager->isFinished());
        // The note waits for the player, however long that takes.
        for (i32 i = 0; i < 200; ++i) play(50);
        // Only closing the note moves the step to 51.
        playRows({{"ten seconds on", nullptr, 50, ""}, {"the note closed", closeHint, 51, ""}},
                 i32(eTutorialStep::L13_DONE));
    }
}

// The endless mode's tutorial, remembered in the preferences once done.
TEST_F(TutorialScriptsTest, EndlessTutorialShowsTheUpgradeAfterTheFirstLevelUpAndIsThenDoneForGood) {
    // A current user is needed before the completion key can be stored; saves are counted, not
    // written.
    tutorialfixture::cCountingPrefs prefs;
    prefs.addUser(LMH::String("player"));
    prefs.setCurrentUser(0);
    // Overrides the career mode SetUp chose; endless needs no level.
    userData->mode = eGameMode::ENDLESS;
    // Only the line exists, so the holds can name only the line and the flags.
    world->addObjects({eTutorialObject::LINE});
    manager->start();
    ASSERT_TRUE(manager->isActive());
    const LMH::String key("ENDLESS_TUTORIAL_COMPLETE");
    playRows({{"first frame", nullptr, 52, "line frozen held"},
              {"welcome read", closeHint, 53, "line frozen held"},
              {"stars read", closeHint, 54, ""},
              {"playing", nullptr, 54, ""}},
             i32(eTutorialStep::ENDLESS_UPGRADE));
    // Nothing is stored before the first level-up.
    EXPECT_FALSE(prefs.hasKey(key, -2));
    // One upgrade pick stands for the first level-up and moves the script to step 55.
    playRows({{"first level-up", [](cFakeWorld& w) { w.upgradePicks = 1; }, 55, ""}},
             i32(eTutorialStep::ENDLESS_UPGRADE));
    EXPECT_FALSE(prefs.hasKey(key, -2)) << "stored only once the upgrade hint is read";
    playRows({{"upgrade read", closeHint, 56, ""}}, i32(eTutorialStep::ENDLESS_UPGRADE));
    EXPECT_TRUE(manager->isFinished());
    // Reading the upgrade hint stores "1" under the key, saves once and leaves no tutorial to run.
    EXPECT_EQ(prefs.getString(key, -2).toUtf8(), "1");
    EXPECT_EQ(prefs.saves, 1);
    EXPECT_FALSE(manager->hasTutorial());
}

}  // namespace
