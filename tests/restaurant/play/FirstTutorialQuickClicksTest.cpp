// The first lessons' tutorials through the game loop, played as a quick player plays them. The
// lesson for two tables: two clicks a moment apart, each pair carried out in order, and clicks
// queued ahead of what the waiter holds (both dishes, then both tables; both tables, then the
// bin). The scripted player plays up to the two dishes; the test clicks from there. When the last
// dishes are carried after closing time the lesson ends without its last note, and the day ends.
// The seating lessons: a group grabbed, carried and dropped with no frame in between. The rush
// lesson: every table cleared in one run of clicks, the bin clicked again behind more dishes; and
// with every order queued before a dish is taken, its arrows point only at a dish still on the
// counter and at tables that have not paid yet. The first lesson's first bill and its "both"
// steps, one click at a time: its arrows leave each dish once taken and each table once served,
// paid or cleared; its second groups are pointed at while they stand at the head of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MoveDriver.h"
#include "ScriptedPlayer.h"
#include "core/Matrix3.h"
#include "core/Polygon.h"
#include "core/Random.h"
#include "restaurant/GameLoopScene.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/SeatedGroup.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "restaurant/play/GameLoop.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "restaurant/tutorial/TutorialScripts.h"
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

// A tutorial level in the game loop, with the scripted player and a hand of the test's own.
class QuickTutorialPlay : public gameloopscene::GameLoopFeedScene {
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
    bool handsHold(i32 item) const {
        return waiter().getHand(0).getTaskState() == item && waiter().getHand(1).getTaskState() == item;
    }
    bool handsHold(eItemType type) const { return handsHold(i32(type)); }
    cTable& table(i32 number) const { return *location().findTableByNumber(number); }
    ePeopleState groupState(i32 number) const {
        const iSeatedGroup* group = table(number).getGroup();
        return group ? group->getState() : ePeopleState::DELETED;
    }
    // The last-step note of the first lesson is, or was, on screen.
    void noteHints() {
        for (cGMTutorialHint* hint : cGMTutorialHint::getLiveHints())
            if (hint->getText()->getSourceText().toUtf8() == "tutorial_l1_well_done") wellDoneShown = true;
    }

    // One frame, then what a test checks after every frame.
    void playFrame(u32 milliseconds) {
        frame(milliseconds);
        afterFrame();
    }
    virtual void afterFrame() {}

    // Waiting is played fast, unless a test watches it at the game's own pace.
    void waitFrame() {
        loop->getTimer()->setSpeed(gamePace ? 1.0f : kFastScale);
        playFrame(gamePace ? kClickFrameMs : kFastFrameMs);
        noteHints();
    }
    // Fast frames with the player at the controls until done holds.
    template <class Done>
    bool playUntil(cAutoPlayer& player, Done done, const char* what) {
        for (int i = 0; i < kFrameLimit; ++i) {
            if (done()) return true;
            player.step(location(), shell.windows->getTopWindow());
            waitFrame();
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
            waitFrame();
        }
        ADD_FAILURE() << what << ": not reached; tutorial step " << step() << "; "
                      << scriptedplayer::describeFloor(location());
        return false;
    }
    // Until the waiter has done all he was sent to do, and the tutorial has seen it.
    bool waitForWaiter(const char* what) {
        if (!waitUntil([&] { return waiter().getQueue().isEmpty(); }, what)) return false;
        waitFrame();
        waitFrame();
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
            playFrame(kClickFrameMs);
        }
        ASSERT_FALSE(hand.isBusy()) << what << " waits for " << hand.waitingFor();
        ASSERT_EQ(hand.getMissedMoves(), 0) << hand.getLastMiss();
        for (f32 waited = 0.0f; waited < gapAfter; waited += f32(kClickFrameMs) / 1000.0f) playFrame(kClickFrameMs);
    }

    // Tables first and first + 1, each click gap seconds after the last; what names the job.
    void clickTablePair(cMoveDriver& hand, i32 first, f32 gap, const std::string& what) {
        for (i32 number = first; number <= first + 1; ++number)
            click(hand, table(number), gap, "table " + std::to_string(number) + "'s " + what);
    }

    bool inResult() const { return loop->getState() == eGameLoopState::RESULT; }

    // The lesson of that level index started: its loop made and playing, its tutorial running.
    void startLesson(i32 level) {
        userData->level = level;
        makeLoop();
        ASSERT_TRUE(startPlaying());
        ASSERT_TRUE(loop->getTutorialManager()->isActive());
    }

    // The lesson of that level index played by the scripted player until the step, and the
    // waiter done with its clicks.
    void playLessonTo(i32 level, S reached) {
        ASSERT_NO_FATAL_FAILURE(startLesson(level));
        ASSERT_NO_FATAL_FAILURE(playOnTo(reached));
    }
    // The same from where the lesson stands.
    void playOnTo(S reached) {
        cAutoPlayer player(feed, feed.getInput());
        const std::string at = enumNames<eTutorialStep>().getName(reached).toUtf8();
        ASSERT_TRUE(playUntil(player, [&] { return step() == i32(reached) && !player.getDriver().isBusy(); }, at.c_str()));
        ASSERT_TRUE(waitForWaiter("the player's last clicks"));
    }

    // The rush lesson's bills, each taken as its table asks for it, until the step moves on; paid
    // runs after each one while more are still to come.
    template <class Paid>
    void takeEachBill(cMoveDriver& hand, Paid paid) {
        while (step() == i32(S::L5_COLLECT_ALL_MONEY)) {
            cTable* asking = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    for (i32 number = 1; number <= 4 && !asking; ++number)
                        if (!table(number).isLocked() && groupState(number) == ePeopleState::SIT_HELLO)
                            asking = &table(number);
                    return asking || step() != i32(S::L5_COLLECT_ALL_MONEY);
                },
                "a group asking for its bill"));
            if (!asking) return;
            const std::string what = "table " + std::to_string(asking->getNumber()) + "'s bill";
            click(hand, *asking, 0.0f, what);
            ASSERT_TRUE(waitForWaiter(what.c_str()));
            if (step() == i32(S::L5_COLLECT_ALL_MONEY)) paid(*asking, what);
        }
    }

    bool wellDoneShown = false;
    bool gamePace = false;
};

struct sQuickCase {
    const char* name;
    f32 gap;          // seconds between one click's release and the next click's press
    i32 firstTable;   // the table number clicked first of each pair
    bool closedFirst; // the clock runs out before the last dishes are carried
};

class FirstTutorialQuickClicks : public QuickTutorialPlay, public ::testing::WithParamInterface<sQuickCase> {
protected:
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
    // The first table of the pair, then the other; gapAfter follows the second.
    void clickBothTables(cMoveDriver& hand, const char* what, f32 gapAfter = 0.0f) {
        const sQuickCase& c = GetParam();
        click(hand, table(c.firstTable), c.gap, std::string(what) + " at the first table");
        click(hand, table(3 - c.firstTable), gapAfter, std::string(what) + " at the second table");
    }
    // Both dishes clicked, the second gapAfter before whatever comes next.
    void clickBothDishes(cMoveDriver& hand, f32 gapAfter) {
        cPlate* first = readyPlate(0);
        cPlate* second = readyPlate(1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        click(hand, *first, GetParam().gap, "the first dish");
        click(hand, *second, gapAfter, "the second dish");
    }

    // The level started and played up to the lesson's two dishes, both on the counter.
    void playToBothDishes(cAutoPlayer& player) {
        makeLoop();
        ASSERT_TRUE(startPlaying());
        ASSERT_TRUE(loop->getTutorialManager()->isActive());
        ASSERT_TRUE(playUntil(player, [&] { return step() == i32(S::L1_TAKE_BOTH_FOOD) && !player.getDriver().isBusy(); },
                              "the lesson's two dishes"));
        ASSERT_TRUE(waitUntil([&] { return readyPlates() == 2; }, "both dishes on the counter"));
        ASSERT_TRUE(waiter().getQueue().isEmpty());
    }
    // Both groups fed: their bills taken, then both tables' dishes left for the waiter.
    void collectBothBills(cMoveDriver& hand) {
        ASSERT_TRUE(waitUntil([&] { return step() == i32(S::L1_COLLECT_BOTH_MONEY); }, "both groups asking for the bill"));
        if (GetParam().closedFirst) userData->timeLeft = 0.0f;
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
    }
    // Past the dirty dishes: the last note while open, the lesson's end after closing; then the
    // day plays out.
    void finishTheDay(cAutoPlayer& player) {
        const cTutorialManager& tutorial = *loop->getTutorialManager();
        if (GetParam().closedFirst) {
            EXPECT_TRUE(tutorial.isFinished()) << "the lesson ends with its last dishes after closing";
        } else {
            EXPECT_EQ(step(), i32(S::L1_WELL_DONE));
        }
        ASSERT_TRUE(playUntil(player, [&] { return inResult(); }, "the day's end"));
        EXPECT_TRUE(tutorial.isFinished());
        EXPECT_EQ(wellDoneShown, !GetParam().closedFirst) << "\"keep serving\" only while the restaurant is open";
    }
};

TEST_P(FirstTutorialQuickClicks, EachPairOfClicksIsCarriedOutInOrder) {
    cAutoPlayer player(feed, feed.getInput());
    ASSERT_NO_FATAL_FAILURE(playToBothDishes(player));

    cMoveDriver hand(feed, feed.getInput());
    ASSERT_NO_FATAL_FAILURE(clickBothDishes(hand, 0.0f));
    ASSERT_TRUE(waitForWaiter("both dishes fetched"));
    ASSERT_EQ(step(), i32(S::L1_SERVE_BOTH_FOOD)) << "both dishes are carried";
    EXPECT_TRUE(handsHold(eItemType::FOOD));

    clickBothTables(hand, "a dish served");
    ASSERT_TRUE(waitForWaiter("both dishes served"));
    EXPECT_EQ(groupState(1), ePeopleState::SIT_EAT);
    EXPECT_EQ(groupState(2), ePeopleState::SIT_EAT);
    EXPECT_EQ(step(), i32(S::L1_BONUS_POINTS_FOR_ACTION));

    ASSERT_NO_FATAL_FAILURE(collectBothBills(hand));
    clickBothTables(hand, "the dishes taken");
    ASSERT_TRUE(waitForWaiter("both tables cleared"));
    EXPECT_TRUE(handsHold(eItemType::DIRTY_PLATE));
    finishTheDay(player);
}

// The clicks of a "both" step come before the hands are full: the second dish's click already
// opens the tables, and the second table's the bin.
TEST_P(FirstTutorialQuickClicks, ClicksQueuedAheadOfTheHandsAreCarriedOut) {
    cAutoPlayer player(feed, feed.getInput());
    ASSERT_NO_FATAL_FAILURE(playToBothDishes(player));

    cMoveDriver hand(feed, feed.getInput());
    ASSERT_NO_FATAL_FAILURE(clickBothDishes(hand, GetParam().gap));
    clickBothTables(hand, "a dish served");
    ASSERT_TRUE(waitForWaiter("both dishes fetched and served"));
    EXPECT_EQ(groupState(1), ePeopleState::SIT_EAT);
    EXPECT_EQ(groupState(2), ePeopleState::SIT_EAT);
    EXPECT_TRUE(handsHold(kNoItem));
    EXPECT_EQ(step(), i32(S::L1_BONUS_POINTS_FOR_ACTION));

    ASSERT_NO_FATAL_FAILURE(collectBothBills(hand));
    clickBothTables(hand, "the dishes taken", GetParam().gap);
    click(hand, *location().getTrash(), 0.0f, "the dishes thrown away");
    ASSERT_TRUE(waitForWaiter("both tables cleared and the dishes thrown away"));
    EXPECT_TRUE(handsHold(kNoItem));
    finishTheDay(player);
}

INSTANTIATE_TEST_SUITE_P(
    Level1, FirstTutorialQuickClicks,
    ::testing::Values(sQuickCase{"TenthOfASecondTableOneFirst", 0.1f, 1, false},
                      sQuickCase{"TenthOfASecondTableTwoFirstAfterClosing", 0.1f, 2, true},
                      sQuickCase{"QuarterOfASecondTableOneFirstAfterClosing", 0.25f, 1, true},
                      sQuickCase{"QuarterOfASecondTableTwoFirst", 0.25f, 2, false},
                      sQuickCase{"HalfASecondTableTwoFirstAfterClosing", 0.5f, 2, true}),
    [](const ::testing::TestParamInfo<sQuickCase>& info) { return std::string(info.param.name); });

// The rush lesson's last step, four tables' dishes to clear with two hands: two tables, the bin,
// the other two, the bin again, each click a quarter of a second after the last. The bin is still
// queued for the first pair when it is clicked again, and that click is what takes the second pair.
TEST_F(QuickTutorialPlay, TheRushLessonsTablesAreClearedInOneRunOfClicks) {
    ASSERT_NO_FATAL_FAILURE(playLessonTo(4, S::L5_COLLECT_ALL_MONEY));
    // Each bill taken as its group asks for it, so no dishes are cleared before the step.
    cMoveDriver hand(feed, feed.getInput());
    ASSERT_NO_FATAL_FAILURE(takeEachBill(hand, [](cTable&, const std::string&) {}));
    ASSERT_EQ(step(), i32(S::L5_CLEAR_ALL_TABLES));
    ASSERT_TRUE(waitUntil(
        [&] {
            for (i32 number = 1; number <= 4; ++number)
                if (table(number).getTaskState() != TASK_CLEAR_TABLE || table(number).isLocked()) return false;
            return true;
        },
        "every table's dishes waiting"));
    ASSERT_TRUE(handsHold(kNoItem));

    const f32 gap = 0.25f;
    clickTablePair(hand, 1, gap, "dishes");
    click(hand, *location().getTrash(), gap, "the first dishes thrown away");
    clickTablePair(hand, 3, gap, "dishes");
    ASSERT_TRUE(waiter().getQueue().hasMarkerFor(*location().getTrash())) << "the bin still queued for the first pair";
    click(hand, *location().getTrash(), 0.0f, "the other dishes thrown away");
    ASSERT_TRUE(waitForWaiter("every table cleared and the dishes thrown away"));
    EXPECT_TRUE(handsHold(kNoItem)) << "both plates binned";
    for (i32 number = 1; number <= 4; ++number) EXPECT_EQ(table(number).getTaskState(), TASK_NONE) << "table " << number;
    EXPECT_EQ(step(), i32(S::L5_NOW_REPEAT));
}

// The rush lesson played quickly: all four orders are taken and dropped at the desk before a
// dish is taken, and the dishes are taken two by two once all four stand on the counter. The
// food arrow is on a dish still on the counter (the third or fourth once the first two are
// taken) and goes while none is there; each money arrow leaves its table once the group has paid.
// Every frame of these lessons is watched: a money arrow starts to go within a frame of seeing
// its group pay (or leave) and, once gone from a table, is not seen there again in that step; an
// arrow at the head of the line stands on the group there, and goes with it.
class RushLessonArrows : public QuickTutorialPlay {
protected:
    // The frame it sees a change, and the next one in which the arrow's update acts on it.
    static constexpr i32 kArrowLag = 2;

    void afterFrame() override {
        std::set<i32> seen, steady;
        bool head = false, headSteady = false;
        for (const cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows()) {
            if (!arrow->isVisible() || arrow->isReleasedWhenIdle()) continue;
            const std::string target = arrow->getFollowedTarget().toUtf8();
            if (target == kTutorialHeadGroupTarget) {
                head = true;
                headSteady = headSteady || arrow->isIdle();
                if (cPeople* group = groupAtHead()) {
                    if (!onMember(arrow->getPosition(), *group->getMember(0))) fault("the arrow at the head of the line is off its group");
                }
            } else if (target.compare(0, std::strlen(kTutorialUnpaidTableTarget), kTutorialUnpaidTableTarget) == 0) {
                for (i32 number : tablesAt(arrow->getPosition())) {
                    seen.insert(number);
                    if (arrow->isIdle()) steady.insert(number);
                }
            }
        }
        headAbsent = groupAtHead() ? 0 : headAbsent + 1;
        if (head && step() == i32(S::L1_NEXT_CUSTOMERS)) ++nextCustomersArrowFrames;
        if (headSteady && headAbsent >= kArrowLag) fault("an arrow points at the head of an empty line");
        for (cTable* t : location().getTables()) {
            const i32 number = t->getNumber();
            const ePeopleState state = groupState(number);
            const bool owes = state != ePeopleState::DELETED && state != ePeopleState::EXIT_HAPPY &&
                              state != ePeopleState::EXIT_ANGRY;
            i32& settled = settledFrames[number];
            settled = owes ? 0 : settled + 1;
            const std::pair<i32, i32> key(step(), number);
            if (seen.count(number)) {
                if (moneyArrowLeft.count(key)) fault("a money arrow came back to table " + std::to_string(number));
                moneyArrowSeen.insert(key);
            } else if (moneyArrowSeen.count(key)) {
                moneyArrowLeft.insert(key);
            }
            if (steady.count(number) && settled >= kArrowLag)
                fault("a money arrow stays on table " + std::to_string(number) + ", whose group has paid or left");
        }
    }
    // Each fault once, at the frame it is first seen.
    void fault(const std::string& what) {
        if (faults.insert(what).second) ADD_FAILURE() << what << "; tutorial step " << step();
    }
    // The group at the head of the line while it stands there: not taken, not seated, not leaving.
    cPeople* groupAtHead() const {
        cPeople* group = location().getPeopleList()->getSlot(0);
        return group && !group->isDragged() && !group->isSeated() && cPeople::isStandingState(group->getState())
                   ? group
                   : nullptr;
    }
    // The point, in the location's units, lies on the figure.
    bool onMember(const sVector2& point, cHuman& member) const {
        sMatrix3 toMember;
        member.getWorldMatrix().inverse(toMember);
        const sVector2 at = point * location().getWorldMatrix() * toMember;
        const sRect& rect = member.getCollisionRect();
        return at.x >= rect.left && at.x <= rect.right && at.y >= rect.top && at.y <= rect.bottom;
    }
    // The numbers of the tables whose click area holds the point.
    std::vector<i32> tablesAt(const sVector2& point) const {
        std::vector<i32> numbers;
        for (cTable* t : location().getTables())
            if (pointInPolygon(point - t->getPosition() - t->getClickAreaOffset(), t->getClickArea()))
                numbers.push_back(t->getNumber());
        return numbers;
    }

    // The arrows on screen, not on their way out, by their tips in the location's units.
    std::vector<sVector2> shownTips() const {
        std::vector<sVector2> tips;
        for (const cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows())
            if (arrow->isVisible() && !arrow->isReleasedWhenIdle()) tips.push_back(arrow->getPosition());
        return tips;
    }
    // The kitchen plates whose resting click area holds the point: the dish bobs over its plate.
    std::vector<cPlate*> platesAt(const sVector2& point) const {
        std::vector<cPlate*> found;
        const cKitchen& kitchen = *location().getKitchen();
        for (i32 i = 0; i < cKitchen::kPlateCount; ++i) {
            cPlate* plate = kitchen.getPlate(i);
            const sVector2 rest = kitchen.getPosition() + plate->getLoadedPosition();
            if (pointInPolygon(point - rest - plate->getClickAreaOffset(), plate->getClickArea())) found.push_back(plate);
        }
        return found;
    }
    // Every shown arrow is on a plate that holds a dish, and one is shown.
    bool onWaitingDishes() const {
        const std::vector<sVector2> tips = shownTips();
        for (const sVector2& tip : tips) {
            const std::vector<cPlate*> plates = platesAt(tip);
            if (plates.size() != 1 || plates[0]->getTaskState() != i32(eItemType::FOOD)) return false;
        }
        return !tips.empty();
    }
    // The numbers of the tables under the shown arrows' tips, and of those whose group has not paid.
    std::vector<i32> pointedTables() const {
        std::vector<i32> numbers;
        for (const sVector2& tip : shownTips())
            for (i32 number : tablesAt(tip)) numbers.push_back(number);
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    // The numbers of the tables for which waits holds.
    template <class Waits>
    std::vector<i32> tablesWhere(Waits waits) const {
        std::vector<i32> numbers;
        for (cTable* t : location().getTables())
            if (waits(*t)) numbers.push_back(t->getNumber());
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    std::vector<i32> unpaidTables() const {
        return tablesWhere([&](cTable& t) {
            const ePeopleState state = groupState(t.getNumber());
            return state != ePeopleState::DELETED && state != ePeopleState::EXIT_HAPPY;
        });
    }

    std::string describeArrows() const {
        std::string text;
        for (const sVector2& tip : shownTips()) text += " (" + std::to_string(tip.x) + "," + std::to_string(tip.y) + ")";
        return text.empty() ? " none" : text;
    }
    cPlate& plate(i32 index) const { return *location().getKitchen()->getPlate(index); }

    // What the frames have shown.
    std::map<i32, i32> settledFrames;
    std::set<std::pair<i32, i32>> moneyArrowSeen, moneyArrowLeft;
    i32 headAbsent = 0;
    int nextCustomersArrowFrames = 0;
    std::set<std::string> faults;
};

TEST_F(RushLessonArrows, PointOnlyAtADishOnTheCounterAndAtTablesNotYetPaid) {
    ASSERT_NO_FATAL_FAILURE(startLesson(4));
    cAutoPlayer player(feed, feed.getInput());
    ASSERT_TRUE(playUntil(player,
                          [&] { return step() >= i32(S::L5_WAIT_FOR_ORDERS) && !player.getDriver().isBusy(); },
                          "every group seated"));
    ASSERT_TRUE(waitForWaiter("the player's last clicks"));
    ASSERT_EQ(location().getTables().size(), 4u);
    ASSERT_TRUE(waitUntil(
        [&] {
            for (i32 number = 1; number <= 4; ++number)
                if (groupState(number) != ePeopleState::SIT_HELLO) return false;
            return true;
        },
        "every table asking to order"));

    // Two orders, the desk, two more, the desk: every order in before a dish is taken.
    cMoveDriver hand(feed, feed.getInput());
    const f32 gap = 0.25f;
    clickTablePair(hand, 1, gap, "order");
    click(hand, *location().getOrder(), gap, "the first two orders dropped");
    clickTablePair(hand, 3, gap, "order");
    click(hand, *location().getOrder(), 0.0f, "the other two orders dropped");
    ASSERT_TRUE(waitForWaiter("every order dropped at the desk"));

    ASSERT_TRUE(waitUntil(
        [&] {
            for (i32 i = 0; i < cKitchen::kPlateCount; ++i)
                if (plate(i).getTaskState() != i32(eItemType::FOOD)) return false;
            return true;
        },
        "every dish on the counter"));
    ASSERT_EQ(step(), i32(S::L5_SERVE_ALL_FOOD));
    EXPECT_TRUE(waitUntil([&] { return onWaitingDishes(); }, "the food arrow on a dish")) << describeArrows();

    const i32 firstTables[] = {plate(0).getTaskTable(), plate(1).getTaskTable()};
    click(hand, plate(0), gap, "the first dish");
    click(hand, plate(1), 0.0f, "the second dish");
    ASSERT_TRUE(waitForWaiter("the first two dishes taken"));
    ASSERT_TRUE(handsHold(eItemType::FOOD));
    EXPECT_TRUE(waitUntil([&] { return onWaitingDishes(); }, "the food arrow on the third or fourth dish"))
        << describeArrows();

    click(hand, table(firstTables[0]), gap, "the first dish served");
    click(hand, table(firstTables[1]), gap, "the second dish served");
    const i32 lastTables[] = {plate(2).getTaskTable(), plate(3).getTaskTable()};
    click(hand, plate(2), gap, "the third dish");
    click(hand, plate(3), 0.0f, "the fourth dish");
    ASSERT_TRUE(waitForWaiter("the last two dishes taken"));
    ASSERT_TRUE(handsHold(eItemType::FOOD));
    ASSERT_TRUE(location().getKitchen()->hasNoWaitingFood());
    ASSERT_EQ(step(), i32(S::L5_SERVE_ALL_FOOD));
    EXPECT_TRUE(waitUntil([&] { return shownTips().empty(); }, "no food arrow with no dish on the counter"))
        << describeArrows();

    click(hand, table(lastTables[0]), gap, "the third dish served");
    click(hand, table(lastTables[1]), 0.0f, "the fourth dish served");
    ASSERT_TRUE(waitForWaiter("every dish served"));

    // The bills, each taken as its table asks; each paid table's arrow goes, the rest stay. At the
    // game's pace, where a paid group takes longer to fade out than its arrow.
    gamePace = true;
    ASSERT_TRUE(waitUntil([&] { return step() == i32(S::L5_COLLECT_ALL_MONEY); }, "the first bill asked for"));
    EXPECT_TRUE(waitUntil([&] { return pointedTables() == unpaidTables(); }, "an arrow on every table"))
        << describeArrows();
    ASSERT_NO_FATAL_FAILURE(takeEachBill(hand, [&](cTable& paid, const std::string& what) {
        const std::vector<i32> unpaid = unpaidTables();
        EXPECT_EQ(std::count(unpaid.begin(), unpaid.end(), paid.getNumber()), 0) << what << " paid";
        EXPECT_TRUE(waitUntil([&] { return pointedTables() == unpaidTables(); }, what.c_str()))
            << "the arrows stand at" << describeArrows();
    }));
    EXPECT_EQ(step(), i32(S::L5_CLEAR_ALL_TABLES));
}

using FirstLessonArrows = RushLessonArrows;

// The first lesson played one click at a time, its first bill, then from its two dishes: after
// each click is carried out, the arrows stand only on what still waits (the bin's arrow aside).
TEST_F(FirstLessonArrows, LeaveEachDishAndTableOnceItIsDone) {
    // A step's tables, clicked one at a time; the arrows follow the tables still waiting.
    struct sTableStep {
        S step;
        const char* job;
        std::function<bool(cTable&)> waits;
        std::vector<i32> tables;
    };
    cMoveDriver hand(feed, feed.getInput());
    const auto playTableStep = [&](const sTableStep& s) {
        const std::string at = enumNames<eTutorialStep>().getName(s.step).toUtf8();
        ASSERT_TRUE(waitUntil(
            [&] {
                if (step() != i32(s.step)) return false;
                for (i32 number : s.tables)
                    if (table(number).isLocked() || !s.waits(table(number))) return false;
                return true;
            },
            at.c_str()));
        // The bin's arrow of the last step stands on no table.
        const auto onWaitingTables = [&] { return pointedTables() == tablesWhere(s.waits); };
        EXPECT_TRUE(waitUntil(onWaitingTables, at.c_str())) << "the arrows stand at" << describeArrows();
        for (std::size_t i = 0; i < s.tables.size() && step() == i32(s.step); ++i) {
            const i32 number = s.tables[i];
            const std::string what = "table " + std::to_string(number) + "'s " + s.job;
            click(hand, table(number), 0.0f, what);
            ASSERT_TRUE(waitForWaiter(what.c_str()));
            EXPECT_FALSE(s.waits(table(number))) << what;
            if (step() == i32(s.step)) {
                EXPECT_TRUE(waitUntil(onWaitingTables, what.c_str())) << "the arrows stand at" << describeArrows();
            }
        }
    };
    const auto unpaid = [&](cTable& t) {
        const ePeopleState state = groupState(t.getNumber());
        return state != ePeopleState::DELETED && state != ePeopleState::EXIT_HAPPY;
    };

    // The first bill, at table 2 alone. The tables' steps at the game's pace, where a paid group
    // takes longer to fade out than its arrow.
    ASSERT_NO_FATAL_FAILURE(playLessonTo(0, S::L1_COLLECT_MONEY));
    gamePace = true;
    ASSERT_NO_FATAL_FAILURE(playTableStep({S::L1_COLLECT_MONEY, "bill taken", unpaid, {2}}));
    gamePace = false;

    ASSERT_NO_FATAL_FAILURE(playOnTo(S::L1_TAKE_BOTH_FOOD));
    const auto dishesOnCounter = [&] {
        i32 count = 0;
        for (i32 i = 0; i < cKitchen::kPlateCount; ++i) count += plate(i).getTaskState() == i32(eItemType::FOOD);
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return dishesOnCounter() == 2; }, "both dishes on the counter"));
    EXPECT_TRUE(waitUntil([&] { return onWaitingDishes() && shownTips().size() == 2; }, "an arrow on each dish"))
        << describeArrows();
    for (i32 i = 0; i < cKitchen::kPlateCount && step() == i32(S::L1_TAKE_BOTH_FOOD); ++i) {
        if (plate(i).getTaskState() != i32(eItemType::FOOD)) continue;
        const std::string what = "the dish on plate " + std::to_string(i + 1);
        click(hand, plate(i), 0.0f, what);
        ASSERT_TRUE(waitForWaiter(what.c_str()));
        if (step() == i32(S::L1_TAKE_BOTH_FOOD)) {
            EXPECT_TRUE(waitUntil([&] { return onWaitingDishes() && shownTips().size() == 1; }, what.c_str()))
                << "the arrows stand at" << describeArrows();
        }
    }
    ASSERT_EQ(step(), i32(S::L1_SERVE_BOTH_FOOD));

    const sTableStep steps[] = {
        {S::L1_SERVE_BOTH_FOOD, "dish served",
         [&](cTable& t) { return groupState(t.getNumber()) == ePeopleState::SIT_WAIT; }, {1, 2}},
        {S::L1_COLLECT_BOTH_MONEY, "bill taken", unpaid, {1, 2}},
        {S::L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES, "dishes taken",
         [&](cTable& t) { return t.getTaskState() == TASK_CLEAR_TABLE; }, {1, 2}},
    };
    gamePace = true;
    for (const sTableStep& s : steps) ASSERT_NO_FATAL_FAILURE(playTableStep(s));
}

// The day's second groups: "here come more customers" points at the group once it stands at the
// head of the line, never at the empty line before it, and stays on it until the player takes it.
TEST_F(FirstLessonArrows, PointAtTheNextCustomersWhileTheyStandAtTheHeadOfTheLine) {
    ASSERT_NO_FATAL_FAILURE(playLessonTo(0, S::L1_NEXT_CUSTOMERS));
    ASSERT_TRUE(waitUntil([&] { return nextCustomersArrowFrames > 0; }, "the arrow on the coming group"));
    // Nobody takes the group: the step and its arrow wait with it.
    const int shown = nextCustomersArrowFrames;
    const int waited = 30;
    for (int i = 0; i < waited; ++i) waitFrame();
    EXPECT_EQ(step(), i32(S::L1_NEXT_CUSTOMERS));
    EXPECT_EQ(nextCustomersArrowFrames, shown + waited);
    cAutoPlayer player(feed, feed.getInput());
    ASSERT_TRUE(playUntil(player, [&] { return step() == i32(S::L1_CUSTOMERS_SIT_2); }, "the group taken"));
    EXPECT_TRUE(waitUntil([&] { return shownTips().empty() || step() != i32(S::L1_CUSTOMERS_SIT_2); },
                          "the group's arrow gone"));
}

// A drag step of a seating lesson: the table the group is dropped on, and the step the lesson
// goes on to once it sits there.
struct sDragStep {
    S drag;
    i32 table;
    S next;
};

struct sDragCase {
    const char* name;
    i32 level;
    std::vector<sDragStep> steps;
    // The lesson has gone on once this step is reached.
    S reached;
};

class TutorialDragInOneFrame : public QuickTutorialPlay, public ::testing::WithParamInterface<sDragCase> {
protected:
    cPeople* groupInLine() const {
        const cPeopleList& line = *location().getPeopleList();
        for (u32 i = 0; cPeople* group = line.getSlot(i); ++i)
            if (scriptedplayer::isWaitingInLine(*group)) return group;
        return nullptr;
    }
    // Press, move and release reach the game before a single update pass: the press's handlers
    // run first (so the grab and its drop point are known), then the move's and the release's;
    // only then does the frame's update run.
    void dragInOneFrame(cPeople& group, cTable& target) {
        loop->getTimer()->setSpeed(1.0f);
        feed.moveTo(scriptedplayer::grabPoint(group));
        frame(kClickFrameMs);
        feed.press();
        feed.getInput().update();
        ASSERT_TRUE(group.isDragged()) << "the press grabs the group";
        sVector2 drop;
        ASSERT_TRUE(scriptedplayer::dropPoint(target, drop));
        feed.moveTo(drop);
        feed.release();
        frame(kClickFrameMs);
        ASSERT_EQ(target.getGroup(), &group) << "the group sits at table " << target.getNumber();
    }
};

TEST_P(TutorialDragInOneFrame, TheSeatedGroupTakesTheLessonOn) {
    const sDragCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startLesson(c.level));
    const cTutorialManager& tutorial = *loop->getTutorialManager();
    cAutoPlayer player(feed, feed.getInput());
    for (const sDragStep& s : c.steps) {
        const std::string at = enumNames<eTutorialStep>().getName(s.drag).toUtf8();
        ASSERT_TRUE(playUntil(player,
                              [&] {
                                  return step() == i32(s.drag) && !tutorial.isStepChanged() &&
                                         !player.getDriver().isBusy() && groupInLine();
                              },
                              at.c_str()));
        ASSERT_NO_FATAL_FAILURE(dragInOneFrame(*groupInLine(), table(s.table))) << at;
        ASSERT_TRUE(waitUntil([&] { return step() != i32(s.drag); }, at.c_str()));
        EXPECT_EQ(step(), i32(s.next)) << at;
    }
    ASSERT_TRUE(playUntil(player, [&] { return step() >= i32(c.reached) || tutorial.isFinished(); },
                          "the lesson going on"));
}

INSTANTIATE_TEST_SUITE_P(
    Seating, TutorialDragInOneFrame,
    ::testing::Values(
        // The first group sits before "drag them to this table" was needed: the wait for the
        // menu; the first of the day's second groups before "here they come" had it taken: the
        // arrows on the tables still free.
        sDragCase{"FirstLevel",
                  0,
                  {{S::L1_CUSTOMERS_DRAG, 2, S::L1_CUSTOMERS_WAIT_FOR_MENU},
                   {S::L1_NEXT_CUSTOMERS, 1, S::L1_CUSTOMERS_SIT_2}},
                  S::L1_WAIT_FOR_CUSTOMERS_ORDER},
        // Each blue group sits before "let go here" was needed: its combo note.
        sDragCase{"ThirdLevel",
                  2,
                  {{S::L3_DRAG_BLUE_CUSTOMERS_1, 1, S::L3_COLOR_COMBO_1}, {S::L3_DRAG_BLUE_CUSTOMERS_2, 2, S::L3_COLOR_COMBO_2}},
                  S::L3_NOW_TRY_ON_YOUR_OWN}),
    [](const ::testing::TestParamInfo<sDragCase>& info) { return std::string(info.param.name); });

}  // namespace
