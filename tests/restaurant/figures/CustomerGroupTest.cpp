/*
 * Tests a customer group's own rules on the seating scene. The cases cover what each patience
 * timer does when it runs out, when snack calls come during a full visit, how the order bonus
 * window raises the mood, mood clamping and the single count of an angry exit, the colour match
 * used to pick a start chair, the combo preview while dragging, tutorial patience, faster eating
 * after closing, and what pauses the mood timer. Tests that build a table per case detach the
 * group, release both objects and clear location->tables before the next case; the others reuse
 * one table across their cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/SeatingScene.h"
#include "restaurant/objects/Waypoints.h"
#include "support/player/ScriptedWaiter.h"

namespace {

using levelfixture::playedSounds;
using seatingscene::groupRecord;
using seatingscene::SeatingTest;
using seatingscene::tableRecord;

class CustomerGroupTest : public SeatingTest {
protected:
    // Does a linear search of every sound played since the list was last cleared.
    bool played(const std::string& name) const {
        for (const std::string& sound : playedSounds())
            if (sound == name) return true;
        return false;
    }
    // A group standing in line (not seated, not dragged).
    cPeople* standingGroup(i32 mood) {
        cPeople* group = makeGroup(groupRecord({eColor::RED, eColor::BLUE}), mood);
        group->setState(ePeopleState::STAND_WAIT, false);
        return group;
    }
};

TEST_F(CustomerGroupTest, TimerExpiryByKind) {
    struct sCase {
        const char* name;
        ePeopleState start;
        bool seated;
        bool snackOrdered;  // the waiter took the snack order (kind 4 only)
        ePeopleState after;
        i32 mood;           // from 7
        i32 taskState;      // the table's, -1: not checked
        i32 taskTable;      // -1: not set by the group
        i32 taskCount;
        const char* sound;  // "": none expected
    };
    // Each expiry either lowers the mood by 1 and changes the figures, or keeps the mood and puts
    // a call on the table. For example, choosing calls for the order (count 1, menu sound), and
    // eating calls for the bill (count 7).
    const sCase cases[] = {
        {"stand", ePeopleState::STAND_WAIT, false, false, ePeopleState::STAND_ANGRY_1, 6, -1, -1, 0, ""},
        {"sit", ePeopleState::SIT_WAIT, true, false, ePeopleState::SIT_WAIT, 6, TASK_SERVED, -1, 0, ""},
        {"choose", ePeopleState::SIT_ORDER_FOOD, true, false, ePeopleState::SIT_HELLO, 7, TASK_TAKE_ORDER, 3, 1,
         "PEOPLE_MENU_DOWN"},
        {"eat", ePeopleState::SIT_EAT, true, false, ePeopleState::SIT_HELLO, 7, TASK_BILL, 3, 7, ""},
        // The snack call gives the mood as its count and leaves the table's number as it was.
        {"snack ordered", ePeopleState::SIT_ORDER_SNACK, true, true, ePeopleState::SIT_ORDER_SNACK, 6,
         TASK_SNACK_WANTED, -1, 6, ""},
        {"snack never ordered", ePeopleState::SIT_ORDER_SNACK, true, false, ePeopleState::SIT_ORDER_FOOD, 6,
         TASK_SERVED, -1, 0, ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 3 given here is the table number that the choosing and eating cases expect to find
        // in taskTable.
        cTable* table = makeTable(tableRecord(2, 2, 2), 3);
        // The table starts served, so any task the expiry sets shows up as a change.
        table->iGMObject::setTaskState(TASK_SERVED);
        cPeople* group = nullptr;
        if (!c.seated) {
            group = standingGroup(7);
        } else {
            sGroupRecord record = groupRecord({eColor::RED, eColor::BLUE});
            // The snack delay is enabled only for the snack cases.
            record.hasSnackOrderDelay = c.start == ePeopleState::SIT_ORDER_SNACK ? 1 : 0;
            record.snackOrderDelay = 1;
            group = seatGroup(table, record, 7);
            if (c.start == ePeopleState::SIT_ORDER_SNACK) {
                // Eleven 100 ms frames let the delay of 1 run out, and the assertion confirms the
                // group has reached its snack call.
                for (int i = 0; i < 11; ++i) frame(100);
                ASSERT_EQ(group->getState(), ePeopleState::SIT_ORDER_SNACK);
                table->markSnackOrder();
                if (!c.snackOrdered) group->setSnackOrder(false);
                // Mood and window are reset so the expiry starts from mood 7, as in the other
                // cases, with no bonus window open.
                group->setMood(7);
                group->setBonusWindow(0.0f);
            } else if (c.start != ePeopleState::SIT_ORDER_FOOD) {
                // A choosing group keeps the state that seatGroup left it in.
                group->setState(c.start, false);
            }
        }
        // The list is cleared so that any sound found afterwards comes from the expiry frame.
        playedSounds().clear();
        // 0.05 s is less than the 0.1 s a 100 ms frame takes off the timer here, so one frame runs
        // it out.
        group->setTimerLeft(0.05f);
        frame(100);
        EXPECT_EQ(group->getState(), c.after);
        EXPECT_EQ(group->getMood(), c.mood);
        if (c.taskState >= 0) {
            EXPECT_EQ(table->getTaskState(), c.taskState);
            if (c.taskTable >= 0) {
                EXPECT_EQ(table->getTaskTable(), c.taskTable);
            }
            // The count of a table still at TASK_SERVED is not checked.
            if (c.taskState != TASK_SERVED) {
                EXPECT_EQ(table->getTaskCount(), c.taskCount);
            }
        }
        if (c.start == ePeopleState::SIT_WAIT) {
            EXPECT_EQ(group->getMember(0)->getState(), ePeopleState::SIT_ANGRY) << "angry at once, then back";
        }
        if (*c.sound) {
            EXPECT_TRUE(played(c.sound));
        }
        // Every kind of expiry restarts its timer, so after this frame the timer is well above 0.
        EXPECT_GT(group->getTimerLeft(), 1.0f) << "the timer starts again";
        table->setGroup(nullptr);
        UI::releaseControl(group);
        UI::releaseControl(table);
        // Clearing the list keeps the next case's table as the only one the location knows.
        location->tables.clear();
    }
}

// One group from its seat to its leaving with a snack delay, the waiter answering every call at
// once. A delay runs only while the group chooses or eats: one that outlasts that stage asks for
// nothing later, so the table ends free and nothing is ordered twice.
TEST_F(CustomerGroupTest, ASnackComesOnlyWhileChoosingOrEating) {
    using scriptedwaiter::eAct;
    struct sCase {
        const char* name;
        bool whileEating;  // the record's snack: while eating, else while choosing
        u32 delay;         // GIRL_1 chooses for 12 s and eats for 13 s
        std::vector<eAct> acts;
    };
    const std::vector<eAct> plain = {eAct::TAKE_ORDER, eAct::SERVE_FOOD, eAct::TAKE_PAY, eAct::CLEAR};
    // A delay of 4 s falls inside the 12 s choice or the 13 s meal and puts SERVE_SNACK in the
    // acts; delays of 16 s and 14 s outlast their stage and leave the plain sequence.
    const sCase cases[] = {
        {"while choosing", false, 4,
         {eAct::SERVE_SNACK, eAct::TAKE_ORDER, eAct::SERVE_FOOD, eAct::TAKE_PAY, eAct::CLEAR}},
        {"while eating", true, 4,
         {eAct::TAKE_ORDER, eAct::SERVE_FOOD, eAct::SERVE_SNACK, eAct::TAKE_PAY, eAct::CLEAR}},
        {"choosing delay past the choice", false, 16, plain},
        {"eating delay past the meal", true, 14, plain},
    };
    // The group takes 3 s to walk out after paying, as on the floor.
    resources->addCurve("seat", "disappear.alpha", {{0.0f, 255.0f}, {3.0f, 255.0f}});
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTable* table = makeTable(tableRecord(2, 2, 2), 1);
        sGroupRecord record = groupRecord({eColor::RED, eColor::BLUE});
        // Exactly one of the two delays is enabled for each case, matching whileEating.
        record.hasSnackOrderDelay = c.whileEating ? 0 : 1;
        record.snackOrderDelay = c.delay;
        record.hasSnackEatDelay = c.whileEating ? 1 : 0;
        record.snackEatDelay = c.delay;
        cPeople* group = seatGroup(table, record, 7);
        const i32 served = userData->customersServed;
        scriptedwaiter::cScriptedWaiter waiter;
        // At most 300 frames of 200 ms are run; the loop stops once the group has gone and the
        // table is free again.
        for (int i = 0; i < 300 && (table->getGroup() || !table->isFree()); ++i) {
            frame(200);
            waiter.visit(location->tables);
        }
        EXPECT_EQ(waiter.acts, c.acts);
        EXPECT_EQ(table->getGroup(), nullptr) << "the group left";
        EXPECT_TRUE(table->isFree()) << "task state " << table->getTaskState();
        EXPECT_EQ(userData->customersServed, served + 1);
        // The cleanup runs only when the group failed to leave, so a failing case does not leak it
        // into the next.
        if (table->getGroup()) {
            table->setGroup(nullptr);
            UI::releaseControl(group);
        }
        UI::releaseControl(table);
        location->tables.clear();
    }
}

TEST_F(CustomerGroupTest, BonusWindowRaisesTheMoodByThreeWhateverItsLength) {
    struct sCase {
        f32 window;
        i32 mood;
        i32 after;
    };
    // Any window above 0, however short or long, raises mood 4 to 7; a window of 0 raises nothing;
    // from mood 8, the raise of 3 stops at the cap of 9.
    const sCase cases[] = {{0.01f, 4, 7}, {500.0f, 4, 7}, {0.0f, 4, 4}, {2.0f, 8, 9}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window << " s from mood " << c.mood);
        cTable* table = makeTable(tableRecord(2, 2, 2));
        cPeople* group = seatGroup(table, groupRecord({eColor::RED}), c.mood);
        group->setState(ePeopleState::SIT_HELLO, false);  // from choosing: the order window opens
        EXPECT_FLOAT_EQ(group->getBonusWindow(), 2.0f);
        group->setBonusWindow(c.window);
        table->iGMObject::setTaskState(TASK_TAKE_ORDER);
        // The order is taken inside the window, which triggers the raise and sends the group to
        // wait for its food.
        waiterArrives(*table);
        EXPECT_EQ(group->getState(), ePeopleState::SIT_WAIT);
        EXPECT_EQ(group->getMood(), c.after);
        table->setGroup(nullptr);
        UI::releaseControl(group);
        UI::releaseControl(table);
        location->tables.clear();
    }
}

TEST_F(CustomerGroupTest, MoodStaysWithinRangeAndAnAngryExitCountsOnce) {
    cPeople* group = standingGroup(5);
    // setMood clamps to the range 0 to 9, and raiseMood stops at 9.
    group->setMood(-4);
    EXPECT_EQ(group->getMood(), 0);
    group->setMood(14);
    EXPECT_EQ(group->getMood(), 9);
    group->raiseMood(5);
    EXPECT_EQ(group->getMood(), 9);

    userData->cash = 30;
    // 30 - 50 would be negative, so the penalty leaves the cash at 0.
    userData->lostCustomerCashChange = -50;
    group->setMood(0);
    // Two frames at mood 0 come before the explicit EXIT_ANGRY. The checks below require one lost
    // customer and one angry sound in all, so the exit may be counted only once.
    frame();
    frame();
    group->setState(ePeopleState::EXIT_ANGRY, true);
    EXPECT_EQ(group->getState(), ePeopleState::EXIT_ANGRY);
    EXPECT_EQ(userData->lives, 2);
    EXPECT_EQ(userData->customersLost, 1);
    EXPECT_EQ(userData->cash, 0) << "the penalty never takes the cash below 0";
    i32 angry = 0;
    // Occurrences are counted rather than just checked for presence, so a second exit sound would
    // fail the test.
    for (const std::string& sound : playedSounds()) angry += sound == "PEOPLE_EXIT_ANGRY_F";
    EXPECT_EQ(angry, 1);

    cTable* table = makeTable(tableRecord(2, 2, 2), 2);
    table->setVipReserved(true);
    // A VIP's angry exit adds to vipLost rather than customersLost, and it frees the table the VIP
    // had reserved.
    cPeople* vip = makeGroup(groupRecord({eColor::VIP, eColor::VIP}), 0);
    vip->setReservedTable(table);
    vip->setState(ePeopleState::EXIT_ANGRY, true);
    EXPECT_EQ(userData->vipLost, 1);
    EXPECT_EQ(userData->customersLost, 1);
    EXPECT_FALSE(table->isVipReserved());
}

TEST_F(CustomerGroupTest, BestStartChairForTheColours) {
    using C = eColor;
    struct sCase {
        std::vector<C> members;
        std::vector<C> chairs;
        i32 start, matches, mismatches;
    };
    // The start wraps around the chairs. In the third case, start 0 gives red on red and green on
    // blue (1 match, 1 mismatch), while start 2 gives red on red and green on an uncoloured chair
    // (1 match, 0 mismatches), so start 2 wins.
    const sCase cases[] = {
        {{C::RED, C::BLUE}, {C::BLUE, C::RED}, 1, 2, 0},
        {{C::RED, C::BLUE}, {C::RED, C::BLUE, C::NO_COLOR, C::NO_COLOR}, 0, 2, 0},
        // Equal matches: fewer mismatches win, then the lowest start.
        {{C::RED, C::GREEN}, {C::RED, C::BLUE, C::RED, C::NO_COLOR}, 2, 1, 0},
        {{C::RED, C::RED}, {C::NO_COLOR, C::NO_COLOR}, 0, 0, 0},
        {{C::NO_COLOR, C::VIP}, {C::NO_COLOR, C::NO_COLOR}, 0, 0, 0},
        {{C::BLUE}, {C::RED, C::GREEN}, 0, 0, 1},
    };
    for (const sCase& c : cases) {
        const cPeople::sSeating best =
            cPeople::bestSeating(c.members.data(), i32(c.members.size()), c.chairs.data(), i32(c.chairs.size()));
        EXPECT_EQ(best.start, c.start);
        EXPECT_EQ(best.matches, c.matches);
        EXPECT_EQ(best.mismatches, c.mismatches);
    }
}

TEST_F(CustomerGroupTest, PreviewOverATableSetsTheComboCountOnlyOnAMatch) {
    // Chairs red, red, blue, none.
    cTable* table = makeTable(tableRecord(4, 2, 2, {1, 1, 3, 0}));
    struct sCase {
        std::vector<eColor> members;
        i32 count;
    };
    // The count is 100 per matched chair: blue on the blue chair gives 100, and red, red, blue
    // from the first chair gives 300. Green matches nothing, so the count stays at the 300 left by
    // the case before.
    const sCase cases[] = {
        {{eColor::BLUE, eColor::GREEN}, 100},
        {{eColor::RED, eColor::RED, eColor::BLUE}, 300},
        {{eColor::GREEN}, 300},  // no match: the count stays
    };
    for (const sCase& c : cases) {
        cPeople* group = makeGroup(groupRecord(c.members));
        group->setState(ePeopleState::STAND_WAIT, false);
        group->setDragged(true);
        location->draggedGroup = group;
        // Hovering the dragged group over the table makes it a preview: the group is shown seated
        // and recorded as the dropped group.
        hoverTable(table);
        frame();
        EXPECT_EQ(group->getState(), ePeopleState::SIT_WAIT) << "shown seated";
        EXPECT_EQ(location->droppedGroup, group);
        EXPECT_EQ(table->getComboCount(), c.count);
        location->draggedGroup = nullptr;
        UI::releaseControl(group);
    }
}

TEST_F(CustomerGroupTest, TutorialOnTheFirstLevelHoldsThePatienceOfTheFourLooks) {
    location->tutorialRunning = true;
    userData->level = 0;
    cPeople* plain = makeGroup(groupRecord({eColor::RED}, eHumanLook::MAN_2));
    EXPECT_FLOAT_EQ(plain->getTimerSetting(cPeople::TIMER_STAND), 999999.0f);
    EXPECT_FLOAT_EQ(plain->getTimerSetting(cPeople::TIMER_SIT), 999999.0f);
    EXPECT_FLOAT_EQ(plain->getTimerSetting(cPeople::TIMER_CHOOSE), 42.0f);
    EXPECT_FLOAT_EQ(plain->getIncMoodFood(), 0.0f);
    cPeople* vip = makeGroup(groupRecord({eColor::VIP}));
    EXPECT_FLOAT_EQ(vip->getTimerSetting(cPeople::TIMER_STAND), 50.0f);
    EXPECT_FLOAT_EQ(vip->getIncMoodFood(), 2.0f);

    // From level 1, the tutorial values no longer apply, and the same look's stand timer is 40 s.
    userData->level = 1;
    cPeople* later = makeGroup(groupRecord({eColor::RED}, eHumanLook::MAN_2));
    EXPECT_FLOAT_EQ(later->getTimerSetting(cPeople::TIMER_STAND), 40.0f);
}

TEST_F(CustomerGroupTest, AfterClosingWithAnEmptyLineEatingRunsFaster) {
    cTable* table = makeTable(tableRecord(2, 2, 2));
    // A timeLeft of 5 is a running day and -1 is after closing; the table is reused for both
    // passes.
    for (f32 timeLeft : {5.0f, -1.0f}) {
        userData->timeLeft = timeLeft;
        cPeople* group = seatGroup(table, groupRecord({eColor::RED}));
        group->setState(ePeopleState::SIT_EAT, false);
        const f32 before = group->getTimerLeft();
        frame(100);
        // closed_speed_factor 3
        EXPECT_NEAR(before - group->getTimerLeft(), timeLeft < 0.0f ? 0.3f : 0.1f, 1e-4f) << timeLeft;
        table->setGroup(nullptr);
        UI::releaseControl(group);
    }
}

TEST_F(CustomerGroupTest, MoodTimerPausesWhileTheWaiterIsComingOrAway) {
    resources->addTexture("marker.png", 10, 10);
    resources->addIni(cGMWaypoint::kIni, "[COMMON]\npicture = marker.png\noffset = 10, 0\n");
    cGMWaypointQueue queue;
    struct sCase {
        const char* name;
        bool marker, dragged, returning, entertaining, tutorial, frozen;
        bool paused;
    };
    // Only the tutorial together with held time pauses the timer; each alone lets it run.
    const sCase cases[] = {
        {"running", false, false, false, false, false, false, false},
        {"marker for the table", true, false, false, false, false, false, true},
        {"dragged", false, true, false, false, false, false, true},
        {"returning", false, false, true, false, false, false, true},
        {"waiter entertains", false, false, false, true, false, false, true},
        {"tutorial holds the time", false, false, false, false, true, true, true},
        {"tutorial without a hold", false, false, false, false, true, false, false},
        {"time held without the tutorial", false, false, false, false, false, true, false},
    };
    cTable* table = makeTable(tableRecord(2, 2, 2));
    userData->level = 3;  // no tutorial patience
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cPeople* group = seatGroup(table, groupRecord({eColor::RED}));
        group->setState(ePeopleState::SIT_WAIT, false);
        // The waypoint is queued for this table, and the group must pause while a marker for its
        // table is waiting.
        cGMWaypoint* marker = c.marker ? queue.push(*table) : nullptr;
        location->waiterQueue = &queue;
        group->setDragged(c.dragged);
        group->setReturning(c.returning);
        location->waiterEntertaining = c.entertaining;
        location->tutorialRunning = c.tutorial;
        location->timeFrozen = c.frozen;
        const f32 before = group->getTimerLeft();
        frame(100);
        EXPECT_NEAR(before - group->getTimerLeft(), c.paused ? 0.0f : 0.1f, 1e-4f);
        // Every pause condition is undone after its case, so the next case starts with the timer
        // running.
        if (marker) queue.remove(marker);
        group->setDragged(false);
        group->setReturning(false);
        table->setGroup(nullptr);
        UI::releaseControl(group);
    }
}

}  // namespace
