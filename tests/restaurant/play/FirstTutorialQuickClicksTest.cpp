// The first level's tutorial through the game loop, its lesson for two tables played as a quick
// player plays it: two clicks a moment apart, each pair carried out in order. The scripted
// player plays up to the two dishes; the test clicks from there. When the last dishes are
// carried after closing time the lesson ends without its last note, and the day ends.
#include <gtest/gtest.h>

#include <string>

#include "MoveDriver.h"
#include "ScriptedPlayer.h"
#include "core/Random.h"
#include "restaurant/GameLoopScene.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/SeatedGroup.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "restaurant/play/GameLoop.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "ui/Text.h"
#include "ui/WindowManager.h"

namespace {

using scriptedplayer::cAutoPlayer;
using scriptedplayer::cMoveDriver;

typedef eTutorialStep S;

// Waiting is played fast; the clicks at the game's own pace, on 20 ms frames.
const f32 kFastScale = 8.0f;
const u32 kFastFrameMs = 16;
const u32 kClickFrameMs = 20;
const int kFrameLimit = 20000;

struct sQuickCase {
    const char* name;
    f32 gap;          // seconds between one click's release and the next click's press
    i32 firstTable;   // the table number clicked first of each pair
    bool closedFirst; // the clock runs out before the last dishes are carried
};

class FirstTutorialQuickClicks : public gameloopscene::GameLoopFeedScene,
                                 public ::testing::WithParamInterface<sQuickCase> {
protected:
    void SetUp() override {
        GameLoopFeedScene::SetUp();
        randomSeed(1);
        userData->restaurant = 0;
        userData->level = 0;
    }

    i32 step() const { return loop->getTutorialManager()->getStep(); }
    cGMLocation& location() const { return *loop->getLocation(); }
    cWaiter& waiter() const { return *location().getWaiter(); }
    bool handsHold(eItemType type) const {
        return waiter().getHand(0).getTaskState() == i32(type) && waiter().getHand(1).getTaskState() == i32(type);
    }
    cTable& table(i32 number) const { return *location().findTableByNumber(number); }
    ePeopleState groupState(i32 number) const {
        const iSeatedGroup* group = table(number).getGroup();
        return group ? group->getState() : ePeopleState::DELETED;
    }
    i32 readyPlates() const {
        i32 count = 0;
        for (i32 i = 0; i < cKitchen::kPlateCount; ++i)
            count += location().getKitchen()->getPlate(i)->getTaskState() == i32(eItemType::FOOD);
        return count;
    }
    cPlate* readyPlate(i32 nth) const {
        for (i32 i = 0; i < cKitchen::kPlateCount; ++i) {
            cPlate* plate = location().getKitchen()->getPlate(i);
            if (plate->getTaskState() == i32(eItemType::FOOD) && nth-- == 0) return plate;
        }
        return nullptr;
    }
    // The last-step note of the lesson is, or was, on screen.
    void noteHints() {
        for (cGMTutorialHint* hint : cGMTutorialHint::getLiveHints())
            if (hint->getText()->getSourceText().toUtf8() == "tutorial_l1_well_done") wellDoneShown = true;
    }

    void fastFrame() {
        loop->getTimer()->setSpeed(kFastScale);
        frame(kFastFrameMs);
        noteHints();
    }
    // Fast frames with the player at the controls until done holds.
    template <class Done>
    bool playUntil(cAutoPlayer& player, Done done, const char* what) {
        for (int i = 0; i < kFrameLimit; ++i) {
            if (done()) return true;
            player.step(location(), shell.windows->getTopWindow());
            fastFrame();
        }
        ADD_FAILURE() << what << ": not reached; tutorial step " << step() << "; "
                      << scriptedplayer::describeFloor(location());
        return false;
    }
    // Fast frames, nobody at the controls.
    template <class Done>
    bool waitUntil(Done done, const char* what) {
        for (int i = 0; i < kFrameLimit; ++i) {
            if (done()) return true;
            fastFrame();
        }
        ADD_FAILURE() << what << ": not reached; tutorial step " << step() << "; "
                      << scriptedplayer::describeFloor(location());
        return false;
    }
    // Until the waiter has done all he was sent to do, and the tutorial has seen it.
    bool waitForWaiter(const char* what) {
        if (!waitUntil([&] { return waiter().getQueue().isEmpty(); }, what)) return false;
        fastFrame();
        fastFrame();
        return true;
    }
    // One click, at the game's pace, then the gap before whatever comes next.
    void click(cMoveDriver& hand, iGMObject& object, f32 gapAfter, const std::string& what) {
        sVector2 at;
        ASSERT_TRUE(scriptedplayer::clickPoint(location(), object, at)) << what;
        loop->getTimer()->setSpeed(1.0f);
        hand.click(at, what);
        for (int i = 0; i < cMoveDriver::kStepFrames && hand.isBusy(); ++i) {
            hand.step();
            frame(kClickFrameMs);
        }
        ASSERT_FALSE(hand.isBusy()) << what << " waits for " << hand.waitingFor();
        ASSERT_EQ(hand.getMissedMoves(), 0) << hand.getLastMiss();
        for (f32 waited = 0.0f; waited < gapAfter; waited += f32(kClickFrameMs) / 1000.0f) frame(kClickFrameMs);
    }
    // Both tables, one right after the other.
    void clickBothTables(cMoveDriver& hand, const char* what) {
        const sQuickCase& c = GetParam();
        click(hand, table(c.firstTable), c.gap, std::string(what) + " at the first table");
        click(hand, table(3 - c.firstTable), 0.0f, std::string(what) + " at the second table");
    }

    bool inResult() const { return loop->getState() == eGameLoopState::RESULT; }

    bool wellDoneShown = false;
};

TEST_P(FirstTutorialQuickClicks, EachPairOfClicksIsCarriedOutInOrder) {
    const sQuickCase& c = GetParam();
    makeLoop();
    ASSERT_TRUE(startPlaying());
    ASSERT_TRUE(loop->getTutorialManager()->isActive());
    cAutoPlayer player(feed, feed.getInput());
    ASSERT_TRUE(playUntil(player, [&] { return step() == i32(S::L1_TAKE_BOTH_FOOD) && !player.getDriver().isBusy(); },
                          "the lesson's two dishes"));
    ASSERT_TRUE(waitUntil([&] { return readyPlates() == 2; }, "both dishes on the counter"));
    ASSERT_TRUE(waiter().getQueue().isEmpty());

    cMoveDriver hand(feed, feed.getInput());
    click(hand, *readyPlate(0), c.gap, "the first dish");
    click(hand, *readyPlate(1), 0.0f, "the second dish");
    ASSERT_TRUE(waitForWaiter("both dishes fetched"));
    ASSERT_EQ(step(), i32(S::L1_SERVE_BOTH_FOOD)) << "both dishes are carried";
    EXPECT_TRUE(handsHold(eItemType::FOOD));

    clickBothTables(hand, "a dish served");
    ASSERT_TRUE(waitForWaiter("both dishes served"));
    EXPECT_EQ(groupState(1), ePeopleState::SIT_EAT);
    EXPECT_EQ(groupState(2), ePeopleState::SIT_EAT);
    EXPECT_EQ(step(), i32(S::L1_BONUS_POINTS_FOR_ACTION));

    ASSERT_TRUE(waitUntil([&] { return step() == i32(S::L1_COLLECT_BOTH_MONEY); }, "both groups asking for the bill"));
    if (c.closedFirst) userData->timeLeft = 0.0f;
    clickBothTables(hand, "a bill taken");
    ASSERT_TRUE(waitForWaiter("both bills taken"));
    ASSERT_TRUE(waitUntil([&] { return step() != i32(S::L1_COLLECT_BOTH_MONEY); }, "both groups paid"));
    ASSERT_EQ(step(), i32(S::L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES));

    ASSERT_TRUE(waitUntil(
        [&] {
            return table(1).getTaskState() == TASK_CLEAR_TABLE && table(2).getTaskState() == TASK_CLEAR_TABLE &&
                   !table(1).isLocked() && !table(2).isLocked();
        },
        "both tables' dishes left"));
    clickBothTables(hand, "the dishes taken");
    ASSERT_TRUE(waitForWaiter("both tables cleared"));
    EXPECT_TRUE(handsHold(eItemType::DIRTY_PLATE));
    const cTutorialManager& tutorial = *loop->getTutorialManager();
    if (c.closedFirst) {
        EXPECT_TRUE(tutorial.isFinished()) << "the lesson ends with its last dishes after closing";
    } else {
        EXPECT_EQ(step(), i32(S::L1_WELL_DONE));
    }

    ASSERT_TRUE(playUntil(player, [&] { return inResult(); }, "the day's end"));
    EXPECT_TRUE(tutorial.isFinished());
    EXPECT_EQ(wellDoneShown, !c.closedFirst) << "\"keep serving\" only while the restaurant is open";
}

INSTANTIATE_TEST_SUITE_P(
    Level1, FirstTutorialQuickClicks,
    ::testing::Values(sQuickCase{"TenthOfASecondTableOneFirst", 0.1f, 1, false},
                      sQuickCase{"HalfASecondTableTwoFirstAfterClosing", 0.5f, 2, true}),
    [](const ::testing::TestParamInfo<sQuickCase>& info) { return std::string(info.param.name); });

}  // namespace
