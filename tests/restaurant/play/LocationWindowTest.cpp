// The shipped world-1 level 2 played in a real window, letterboxed, with the status panel over
// it: the mouse, driven through the X server, seats the first group, takes its order to the
// desk, carries its food from the kitchen and takes its bill, each move chosen from the objects'
// states. Every wait runs frames on a clock the test moves until an object's state shows the move
// took effect; the cash rises by each act's score and the panel shows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MoveDriver.h"
#include "Pointers.h"
#include "ScriptedPlayer.h"
#include "TestSupport.h"
#include "core/Conversions.h"
#include "core/Delegate.h"
#include "platform/Graphics.h"
#include "progress/UserData.h"
#include "restaurant/WindowStage.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "restaurant/panels/StatusPanel.h"
#include "restaurant/play/Location.h"
#include "ui/Text.h"

namespace {

using scriptedplayer::eMoveKind;
using scriptedplayer::sMove;

// Frames a wait may run before the test gives up: many times what a working run takes.
const int kLocationMaxFrames = 3000;
// The game runs 8 times faster: a frame is 0.2 s of the level.
const f32 kLocationGameScale = 8.0f;

// The game loop's side of the status panel, with no window manager and no tutorial.
class cNoWindowsHost : public iStatusPanelHost {
public:
    void pause() override {}
    void quitLevel() override {}
    bool isWindowOpen() const override { return false; }
    void showWindow(cGamePanel*) override {}
    cGamePanel* getUpgradePanel() const override { return nullptr; }
    void askConfirm(const LMH::String&, iDelegate1<void, bool>* answer) override { delete answer; }
    bool hasTutorial() const override { return false; }
    bool isTutorialActive() const override { return false; }
    bool isTutorialFinished() const override { return false; }
    bool isTutorialSkippable() const override { return false; }
    void stopTutorial() override {}
    void closeTutorialHints() override {}
};

class LocationWindow : public restaurantwindow::WindowStageTest {
protected:
    void SetUp() override {
        // A window narrower than the 1024 x 768 screen's shape: bars left and right.
        if (!openStage("960x600", {LMH::String("config"), LMH::String("common"), LMH::String("fonts"),
                                   LMH::String("game")}))
            return;
        gameTimer = time.getTimer(LMH::String("game"));
        gameTimer->setSpeed(kLocationGameScale);
        m_input->addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &LocationWindow::onLeftDown));
        pointer = std::make_unique<scriptedplayer::cXdoPointer>(m_windowId, m_windowDisplay);
        driver = std::make_unique<scriptedplayer::cMoveDriver>(*pointer, *m_input);
    }
    void TearDown() override {
        driver.reset();
        pointer.reset();
        location = nullptr;
        WindowStageTest::TearDown();
    }

    // The game loop hands a press to the location while no window is open.
    void onLeftDown() {
        if (location) location->onMouseClick();
    }

    // The location's play step, as the game loop runs it between the passes.
    void afterUpdate() override {
        if (location) location->updateClosingTime();
    }
    template <class Condition>
    bool stepUntil(Condition condition) {
        for (int i = 0; i < kLocationMaxFrames && !condition(); ++i) step();
        return condition();
    }

    // The move sent through xdotool: frames run until each input has taken effect.
    // The waiter may be done with a near target before the release arrives: a clicked object is
    // watched for its marker in every frame of the move.
    void apply(const sMove& move, const std::function<void()>& everyFrame = [] {}) {
        ASSERT_TRUE(driver->apply(*location, move)) << scriptedplayer::describe(move) << ": no point to click";
        const bool done = stepUntil([&] {
            everyFrame();
            driver->step();
            return !driver->isBusy();
        });
        ASSERT_TRUE(done) << driver->waitingFor();
        ASSERT_EQ(driver->getError(), "");
        ASSERT_EQ(driver->getMissedMoves(), 0) << driver->getLastMiss();
    }

    // onQueued runs in the frame the object's marker is first seen.
    void clickOn(iGMObject& object, const std::function<void()>& onQueued = [] {}) {
        sMove move;
        move.kind = eMoveKind::CLICK;
        move.target = &object;
        bool queued = false;
        const auto watch = [&] {
            if (queued || !location->getWaiter()->getQueue().hasMarkerFor(object)) return;
            queued = true;
            onQueued();
        };
        apply(move, watch);
        if (HasFatalFailure()) return;
        watch();
        ASSERT_TRUE(queued) << "the click never reached the waiter: " << scriptedplayer::describeFloor(*location);
    }

    // Grabs the group in line, carries it over the table and lets go.
    void seat(cPeople& group, cTable& table) {
        sMove move;
        move.kind = eMoveKind::SEAT_GROUP;
        move.group = &group;
        move.target = &table;
        apply(move);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(stepUntil([&] { return group.isSeated() && table.getGroup() == &group; }))
            << "the group was not seated";
    }

    // Frames run until the player has a move; it must be the one named.
    sMove awaitMove(eMoveKind kind, const iGMObject* target) {
        sMove move;
        const bool found = stepUntil([&] {
            move = scriptedplayer::nextMove(*location);
            return move.kind != eMoveKind::WAIT;
        });
        EXPECT_TRUE(found) << "nothing to do";
        EXPECT_EQ(int(move.kind), int(kind));
        if (target) {
            EXPECT_EQ(move.target, target);
        }
        return move;
    }

    // The waiter is done: nothing queued, standing.
    bool waiterDone() const { return location->getWaiter()->getQueue().isEmpty() && !location->getWaiter()->isWalking(); }

    Timer* gameTimer = nullptr;
    cNoWindowsHost host;
    cGMLocation* location = nullptr;
    std::unique_ptr<scriptedplayer::cXdoPointer> pointer;
    std::unique_ptr<scriptedplayer::cMoveDriver> driver;
};

TEST_F(LocationWindow, TheMouseSeatsAGroupServesItAndTheCashShownRisesByTheScore) {
    ASSERT_EQ(graphics->getLetterbox(), 1u) << "the window should be letterboxed";
    userData->mode = eGameMode::CAREER;
    userData->restaurant = 0;
    userData->level = 1;

    cGMStatusPanel* panel = nullptr;
    const std::string setUpError = testsupport::messageOf([&] {
        location = new cGMLocation(m_root);
        location->setTimer(gameTimer);
        location->init();
        panel = new cGMStatusPanel(m_root, host);
        panel->init();
        panel->show(false);
    });
    ASSERT_EQ(setUpError, "(nothing thrown)");
    ASSERT_EQ(location->getLevelChoice().section, LMH::String("Level_02"));
    const UI::cText& cashText = *panel->getControls().getText("TEXT_CASH");
    auto cashShown = [&] { return cashText.getText() == LMH::toString(userData->cash); };

    InputWindowTest::focusWindow([this] { step(); });
    if (HasFatalFailure()) return;

    // The first group steps into line; the rest of the day's groups are held back, so every
    // change of the cash is this serve's.
    const sMove first = awaitMove(eMoveKind::SEAT_GROUP, nullptr);
    ASSERT_NE(first.group, nullptr);
    location->getPeopleList()->setArrivalsHeld(true);
    cPeople& group = *first.group;
    cTable& table = static_cast<cTable&>(*first.target);
    const sScoreValues& score = location->getWaiter()->getScoreValues();
    const i32 startCash = userData->cash;

    seat(group, table);
    if (HasFatalFailure()) return;
    EXPECT_EQ(userData->cash, startCash);

    // The group has chosen: the waiter takes the order and brings it to the desk.
    awaitMove(eMoveKind::CLICK, &table);
    clickOn(table);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return table.getTaskState() == TASK_FOOD_DUE && waiterDone(); }));
    EXPECT_EQ(userData->cash, startCash + score.order);
    awaitMove(eMoveKind::CLICK, location->getOrder());
    clickOn(*location->getOrder());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return waiterDone(); }));
    EXPECT_EQ(scriptedplayer::handHolding(*location->getWaiter(), eItemType::ORDER), -1);

    // The kitchen cooks it; the waiter fetches the plate and serves the table.
    const sMove fetch = awaitMove(eMoveKind::CLICK, nullptr);
    ASSERT_NE(fetch.target, nullptr);
    ASSERT_EQ(fetch.target->getKind(), eObjectKind::PLATE);
    EXPECT_EQ(fetch.target->getTaskTable(), table.getNumber());
    clickOn(*fetch.target);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return waiterDone(); }));
    EXPECT_GE(scriptedplayer::handHolding(*location->getWaiter(), eItemType::FOOD), 0);
    awaitMove(eMoveKind::CLICK, &table);
    clickOn(table);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return table.getTaskState() == TASK_SERVED && waiterDone(); }));
    EXPECT_EQ(userData->cash, startCash + score.order + score.food);

    // The group has eaten and asks to pay. Its mood holds while the table is the waiter's target.
    awaitMove(eMoveKind::CLICK, &table);
    i32 mood = -1;
    clickOn(table, [&] { mood = group.getMood(); });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepUntil([&] { return table.getTaskState() == TASK_CLEAR_TABLE && waiterDone(); }));
    const i32 pay = score.payBase + score.payCombo - (9 - mood) * score.payMoodPenalty;
    const i32 total = score.order + score.food + pay;
    EXPECT_GT(pay, 0);
    EXPECT_EQ(userData->cash, startCash + total);
    ASSERT_TRUE(stepUntil(cashShown));
    EXPECT_EQ(cashText.getText(), LMH::toString(startCash + total));
}

}  // namespace
