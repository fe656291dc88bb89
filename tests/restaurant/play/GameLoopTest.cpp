// The game loop: its fades and end of play, the resource groups of a level, and a shipped level
// hosted as the shell will host it: the state sequence on the test's clock, Escape and the pause
// panel with the sounds, the windows that hold the floor, and a level won to the next one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "restaurant/GameLoopScene.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Waypoints.h"
#include "restaurant/panels/EndlessStartPanel.h"
#include "restaurant/play/GameLoop.h"

namespace {

using gameloop::sEndState;

TEST(GameLoopFade, BrightensAt300AndDarkensAt800PerSecondWithinBounds) {
    EXPECT_EQ(gameloop::fadeIn(0.0f, 0.5f), 150.0f);
    EXPECT_EQ(gameloop::fadeIn(200.0f, 0.5f), 255.0f);
    EXPECT_EQ(gameloop::fadeOut(255.0f, 0.25f), 55.0f);
    EXPECT_EQ(gameloop::fadeOut(55.0f, 0.25f), 0.0f);
}

TEST(GameLoopEnd, EveryConditionMustHoldBeforeTheDelayRuns) {
    struct sCase {
        const char* name;
        sEndState state;
    };
    const sCase cases[] = {
        {"still open", {false, true, false, false}},
        {"a group still eats", {true, false, false, false}},
        {"a hint is alive", {true, true, true, false}},
        {"an effect is alive", {true, true, false, true}},
    };
    for (const sCase& c : cases) {
        f32 delay = gameloop::kEndDelay;
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(gameloop::isPlayDone(c.state, delay, 0.25f)) << c.name;
        EXPECT_EQ(delay, gameloop::kEndDelay) << c.name;
    }
}

TEST(GameLoopEnd, EndsOneSecondOfGameTimeAfterTheConditionsHold) {
    const sEndState ready{true, true, false, false};
    f32 delay = gameloop::kEndDelay;
    int frames = 0;
    while (!gameloop::isPlayDone(ready, delay, 0.25f)) ++frames;
    EXPECT_EQ(frames, 4);
    // A paused game time holds the delay.
    delay = gameloop::kEndDelay;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(gameloop::isPlayDone(ready, delay, 0.0f));
}

std::vector<std::string> groupRows(const LMH::String& world) {
    std::vector<std::string> rows;
    for (const sResourceGroup& group : cGameLoop::getResourceGroups(world))
        rows.push_back(group.name.toUtf8() + (group.folder ? " folder" : " file") + (group.second ? " second" : ""));
    return rows;
}

TEST(GameLoopResources, ALevelLoadsItsOwnWorldOnlyOnce) {
    const std::vector<std::string> common = {
        "common folder",        "game/characters folder", "game/clouds folder",    "game/effects folder",
        "game/interface folder", "game/items folder",     "game/level_dialogs folder"};
    for (const char* world : {"1", "2"}) {
        std::vector<std::string> expected = common;
        for (const char* row : {"game/objects/world_%s folder", "game/seating/world_%s folder"}) {
            char text[64];
            std::snprintf(text, sizeof text, row, world);
            expected.push_back(text);
        }
        expected.insert(expected.end(), {"game/waypoint folder", "trophies folder", "game/seating/mood.png file"});
        EXPECT_EQ(groupRows(LMH::String(world)), expected) << "world " << world;
    }
}

TEST(GameLoopSingleton, ASecondLoopIsRefused) {
    gameloopscene::cSceneShell shell;
    cGameLoop first(nullptr, shell);
    EXPECT_EQ(testsupport::messageOf([&] { cGameLoop second(nullptr, shell); }), "Object already exists.");
}

// ---- a shipped level hosted ----

class GameLoopHosted : public gameloopscene::GameLoopScene {};

TEST_F(GameLoopHosted, RunsFromTheOpeningFadeToAFailedLevelPlayedAgain) {
    makeLoop();
    Timer* timer = loop->getTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(loop->getState(), eGameLoopState::OPENING);
    EXPECT_EQ(fade->getBrightness(), 0.0f);
    EXPECT_TRUE(timer->isPaused());

    // 255 / 300 s: seventeen frames of 50 ms; the game timer stays paused behind the fade.
    for (int i = 0; i < 16; ++i) frame(50);
    EXPECT_EQ(loop->getState(), eGameLoopState::OPENING);
    EXPECT_NEAR(fade->getBrightness(), 240.0f, 0.01f);
    frame(50);
    EXPECT_EQ(loop->getState(), eGameLoopState::INTRO);
    EXPECT_TRUE(timer->isPaused());
    EXPECT_EQ(shell.windows->getTopWindow(), loop->getStartPanel());

    ASSERT_TRUE(frameUntil([&] { return loop->getStartPanel()->isIdle(); }));
    loop->getStartPanel()->getControls().getButton(LMH::String("BUTTON"))->fireClick();
    ASSERT_TRUE(runToState(eGameLoopState::PLAYING));
    EXPECT_FALSE(timer->isPaused());
    EXPECT_TRUE(loop->getStatusPanel()->isVisibleOwn());

    // The day ends; the waiting customers lose patience and leave, then one second of game time
    // later comes the result.
    userData->timeLeft = 0.0f;
    timer->setSpeed(20.0f);
    ASSERT_TRUE(frameUntil([&] { return loop->getLocation()->isIdle(); }, 3000));
    timer->setSpeed(1.0f);
    // Fifty frames run the delay down; the frame after ends the play (fifty steps of 0.02 s in
    // floats leave a hair of the delay for one more).
    for (int i = 0; i < 50; ++i) frame(20);
    EXPECT_EQ(loop->getState(), eGameLoopState::PLAYING);
    EXPECT_TRUE(runToState(eGameLoopState::RESULT, 2));
    EXPECT_TRUE(played("LEVEL_BAD"));
    EXPECT_EQ(shell.windows->getTopWindow(), loop->getFailPanel());

    ASSERT_TRUE(frameUntil([&] { return loop->getFailPanel()->isIdle(); }));
    loop->getFailPanel()->getControls().getButton(LMH::String("BUTTON"))->fireClick();
    ASSERT_TRUE(runToState(eGameLoopState::LEAVING));
    // 255 / 800 s of unpaused time: sixteen frames of 20 ms.
    const f32 start = fade->getBrightness();
    EXPECT_EQ(start, 255.0f);
    for (int i = 0; i < 15; ++i) frame(20);
    EXPECT_FALSE(loop->isFinished());
    frame(20);
    EXPECT_TRUE(loop->isFinished());
    EXPECT_EQ(loop->getResult(), gameloop::kResultPlayLevel);
    EXPECT_EQ(userData->level, 1);
    EXPECT_EQ(userData->lives, 0);
    EXPECT_TRUE(shell.windows->isEmpty());
}

// Targets clicked as the day ends are still pending when the result comes: their markers go
// with the day, not stay on the floor behind the result panel.
TEST_F(GameLoopHosted, TheDaysEndTakesThePendingMarkersOffTheFloor) {
    makeLoop();
    ASSERT_TRUE(runToState(eGameLoopState::INTRO));
    ASSERT_TRUE(frameUntil([&] { return loop->getStartPanel()->isIdle(); }));
    loop->getStartPanel()->getControls().getButton(LMH::String("BUTTON"))->fireClick();
    ASSERT_TRUE(runToState(eGameLoopState::PLAYING));
    cGMLocation& location = *loop->getLocation();
    cWaiter& waiter = *location.getWaiter();
    cTrash& trash = *location.getTrash();
    const auto markersOnTrash = [&trash] {
        int count = 0;
        for (UI::cControl* child : trash.getChildren())
            if (dynamic_cast<cGMWaypoint*>(child) && !child->isReleased()) ++count;
        return count;
    };

    userData->timeLeft = 0.0f;
    Timer* timer = loop->getTimer();
    timer->setSpeed(20.0f);
    ASSERT_TRUE(frameUntil([&] { return location.isIdle(); }, 3000));
    timer->setSpeed(1.0f);
    for (int i = 0; i < 49; ++i) frame(20);
    ASSERT_EQ(loop->getState(), eGameLoopState::PLAYING);
    waiter.addTarget(trash);
    waiter.addTarget(trash);
    ASSERT_EQ(markersOnTrash(), 2);

    ASSERT_TRUE(runToState(eGameLoopState::RESULT, 3));
    EXPECT_TRUE(waiter.getQueue().isEmpty());
    EXPECT_EQ(waiter.getCurrentTarget(), nullptr);
    EXPECT_FALSE(waiter.isWalking());
    EXPECT_EQ(markersOnTrash(), 0);
}

TEST_F(GameLoopHosted, SoundsPausedByEscapeResumeHoweverThePausePanelCloses) {
    // Before play Escape and the menu button do nothing.
    makeLoop();
    ASSERT_TRUE(runToState(eGameLoopState::INTRO));
    input.fire(CONTROL_KEY_DOWN + 1);
    loop->pause();
    frame();
    EXPECT_FALSE(loop->getEscPanel()->isVisibleOwn());
    EXPECT_FALSE(loop->areSoundsPaused());
    releaseLoop();

    struct sCase {
        const char* name;
        bool openByEscape;
        bool closeByEscape;
    };
    const sCase cases[] = {
        {"Escape, Escape", true, true},
        {"Escape, resume button", true, false},
        {"menu button, Escape", false, true},
        {"menu button, resume button", false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeLoop();
        ASSERT_TRUE(startPlaying());
        cGMEscPanel* esc = loop->getEscPanel();
        if (c.openByEscape) {
            input.fire(CONTROL_KEY_DOWN + 1);
            // Escape again while the panel still opens neither closes it nor pauses twice.
            ASSERT_FALSE(esc->isIdle());
            input.fire(CONTROL_KEY_DOWN + 1);
        } else {
            loop->pause();
        }
        EXPECT_EQ(loop->areSoundsPaused(), c.openByEscape);
        EXPECT_EQ(shell.windows->getTopWindow(), esc);
        ASSERT_TRUE(frameUntil([&] { return esc->isIdle() && esc->isEnabled(); }));
        EXPECT_TRUE(loop->getTimer()->isPaused());
        if (c.closeByEscape) {
            input.fire(CONTROL_KEY_DOWN + 1);
        } else {
            esc->getResumeButton()->fireClick();
        }
        ASSERT_TRUE(frameUntil([&] { return shell.windows->isEmpty(); }));
        EXPECT_FALSE(loop->areSoundsPaused());
        EXPECT_FALSE(loop->getTimer()->isPaused());
        releaseLoop();
    }
}

TEST_F(GameLoopHosted, AnOpenWindowHoldsTheFloorAndTheCursorUntilTheLastCloses) {
    makeLoop();
    ASSERT_TRUE(startPlaying());
    EXPECT_TRUE(loop->getLocation()->isEnabled());
    cursor.set = 2;
    loop->pause();
    EXPECT_EQ(cursor.set, 0);
    EXPECT_FALSE(loop->getLocation()->isEnabled());
    EXPECT_FALSE(loop->getLocation()->isActive());
    EXPECT_FALSE(loop->getStatusPanel()->isEnabledOwn());
    // A click on the floor doesn't reach the waiter while the window is open.
    input.fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(frameUntil([&] { return loop->getEscPanel()->isIdle(); }));
    loop->getEscPanel()->getResumeButton()->fireClick();
    ASSERT_TRUE(frameUntil([&] { return shell.windows->isEmpty(); }));
    EXPECT_EQ(cursor.set, 2);
    EXPECT_TRUE(loop->getLocation()->isEnabled());
    EXPECT_TRUE(loop->getLocation()->isActive());
    EXPECT_TRUE(loop->getStatusPanel()->isEnabledOwn());
}


// Behind a question or the upgrade offer the player can't act: the level's time waits as behind
// the pause panel (the day's clock, a car at the drive-through, the endless speed-up) and runs on
// once the last window has closed.
TEST_F(GameLoopHosted, TimeWaitsBehindAQuestionAndTheUpgradeOffer) {
    struct sCase {
        const char* name;
        eGameMode mode;
        bool upgradeOffer;  // else the question the tutorial button asks
    };
    const sCase cases[] = {
        {"career, question", eGameMode::CAREER, false},
        {"endless, question", eGameMode::ENDLESS, false},
        {"endless, upgrade offer", eGameMode::ENDLESS, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        userData->mode = c.mode;
        userData->endlessRestaurant = 1;
        makeLoop();
        if (c.mode == eGameMode::CAREER) {
            ASSERT_TRUE(startPlaying());
        } else {
            ASSERT_TRUE(runToState(eGameLoopState::INTRO));
            cGMStartEndlessPanel* start = loop->getStartEndlessPanel();
            ASSERT_TRUE(frameUntil([&] { return start->isIdle() && start->isVisible(); }));
            start->getButton()->fireClick();
            ASSERT_TRUE(runToState(eGameLoopState::PLAYING));
        }
        Timer* timer = loop->getTimer();
        // A second of the level a frame.
        timer->setSpeed(20.0f);
        cDrive* drive = loop->getLocation()->getDriveObject();
        drive->setInUse(true);
        drive->addCarTime(0.0);
        ASSERT_TRUE(frameUntil([&] { return drive->getCarState() == cDrive::CAR_AT_WINDOW; }, 100, 50));

        cGamePanel* window = c.upgradeOffer ? static_cast<cGamePanel*>(loop->getUpgradePanel())
                                            : &loop->getConfirmPanel();
        if (c.upgradeOffer) {
            loop->showWindow(window);
        } else {
            loop->askConfirm(LMH::String("Skip the tutorial?"), nullptr);
        }
        ASSERT_EQ(shell.windows->getTopWindow(), window);
        const f32 timeLeft = userData->timeLeft;
        const f32 elapsed = userData->elapsed;
        const f32 speed = userData->speed;
        const i32 mood = drive->getMood();
        const f32 wait = drive->getWaitTimer();
        // Well past a car's patience and the endless speed-up's delay.
        for (int i = 0; i < 100; ++i) frame(50);
        EXPECT_TRUE(timer->isPaused());
        EXPECT_EQ(userData->timeLeft, timeLeft);
        EXPECT_EQ(userData->elapsed, elapsed);
        EXPECT_EQ(userData->speed, speed);
        EXPECT_EQ(drive->getCarState(), cDrive::CAR_AT_WINDOW);
        EXPECT_EQ(drive->getMood(), mood);
        EXPECT_EQ(drive->getWaitTimer(), wait);

        ASSERT_TRUE(frameUntil([&] { return window->isIdle(); }));
        window->hide(true);
        ASSERT_TRUE(frameUntil([&] { return shell.windows->isEmpty(); }));
        EXPECT_FALSE(timer->isPaused());
        for (int i = 0; i < 10; ++i) frame(50);
        EXPECT_LT(drive->getMood(), mood) << "the car waits again";
        if (c.mode == eGameMode::CAREER) {
            EXPECT_LT(userData->timeLeft, timeLeft);
        }
        releaseLoop();
    }
}

// World 1 level 2 won through the debug command: the continue panel, the next level stored with
// the score of this one, and the loop finished to play it.
TEST_F(GameLoopHosted, AWonLevelMovesOnToTheNextAndKeepsItsScore) {
    makeLoop();
    ASSERT_TRUE(startPlaying());
    loop->winCheat();
    EXPECT_EQ(loop->getState(), eGameLoopState::RESULT);
    EXPECT_EQ(shell.windows->getTopWindow(), loop->getContinuePanel());
    const i32 goal = userData->goal;
    ASSERT_GT(goal, 0);
    ASSERT_TRUE(frameUntil([&] { return loop->getContinuePanel()->isIdle(); }));
    loop->getContinuePanel()->getControls().getButton(LMH::String("BUTTON"))->fireClick();
    ASSERT_TRUE(runToState(eGameLoopState::LEAVING));
    ASSERT_TRUE(frameUntil([&] { return loop->isFinished(); }));
    EXPECT_EQ(loop->getResult(), gameloop::kResultPlayLevel);
    EXPECT_EQ(userData->level, 2);
    EXPECT_EQ(userData->highestUnlockedLevel, 2);
    EXPECT_EQ(userData->levelScores[0][1], u32(goal));
}

TEST_F(GameLoopHosted, QuittingOrLeavingForTheMenuEndsThroughTheClosingFade) {
    struct sCase {
        const char* name;
        void (cGameLoop::*leave)();
        i32 result;
    };
    const sCase cases[] = {
        {"quit", &cGameLoop::quitLevel, gameloop::kResultPlayLevel},
        {"menu", &cGameLoop::leaveToMenu, gameloop::kResultMenu},
    };
    for (const sCase& c : cases) {
        makeLoop();
        ASSERT_TRUE(startPlaying()) << c.name;
        userData->cash = 70;
        (loop->*c.leave)();
        EXPECT_EQ(loop->getState(), eGameLoopState::LEAVING) << c.name;
        ASSERT_TRUE(frameUntil([&] { return loop->isFinished(); })) << c.name;
        EXPECT_EQ(loop->getResult(), c.result) << c.name;
        EXPECT_EQ(userData->cash, 0) << c.name;
        EXPECT_EQ(userData->level, 1) << c.name;
        releaseLoop();
    }
}

// Online services that ask for the rate panel after every won level.
class cRatingServices : public online::iOnlineServices {
public:
    void recordLevelStatistics(const LMH::String& result) override { results.push_back(result.toUtf8()); }
    online::iRatePanel* tryShowRatePanel(i32 kind) override {
        kinds.push_back(kind);
        return &panel;
    }
    bool isPanelLevel(i32 level) const override {
        asked.push_back(level);
        return true;
    }

    online::iRatePanel panel;
    std::vector<std::string> results;
    std::vector<i32> kinds;
    mutable std::vector<i32> asked;
};

TEST_F(GameLoopHosted, AWonLevelAsksForTheRatingAndLeavesOnceThePanelHides) {
    cRatingServices services;
    const gameloopscene::sScopedServices scoped(services);
    makeLoop();
    ASSERT_TRUE(startPlaying());
    loop->winCheat();
    ASSERT_TRUE(frameUntil([&] { return loop->getContinuePanel()->isIdle(); }));
    loop->getContinuePanel()->getControls().getButton(LMH::String("BUTTON"))->fireClick();
    ASSERT_TRUE(runToState(eGameLoopState::RATING));
    // The number of the level just won, read after the next one is stored.
    EXPECT_EQ(services.asked, std::vector<i32>{2});
    EXPECT_EQ(services.kinds, std::vector<i32>{1});
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(loop->getState(), eGameLoopState::RATING);
    services.panel.hiddenEvent.fire();
    EXPECT_EQ(loop->getState(), eGameLoopState::LEAVING);
    ASSERT_TRUE(frameUntil([&] { return loop->isFinished(); }));
    EXPECT_EQ(services.results, std::vector<std::string>{"win_cheat"});
    EXPECT_TRUE(services.panel.hiddenEvent.empty());
}

}  // namespace
