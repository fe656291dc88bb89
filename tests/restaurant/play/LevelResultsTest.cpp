// How a level ends: the level navigation, the endless goals and upgrades, the expert reward, the
// endless ini's goal deltas, and on hosted shipped levels the goal messages, the trophy effects,
// a won career level, the debug wins, an endless run to its game over, and the best endless score
// and the career's total as the player's saved record keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "progress/UserData.h"
#include "restaurant/GameLoopScene.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/panels/EndlessStartPanel.h"
#include "restaurant/panels/LevelPanels.h"
#include "restaurant/panels/UpgradePanel.h"
#include "restaurant/play/GameLoop.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "ui/Text.h"

namespace {

TEST(LevelNavigation, NextAndPreviousLevel) {
    struct sCase {
        bool next;
        i32 world, level, highest;
        i32 world2, level2, highest2, result;
    };
    const sCase cases[] = {
        {true, 0, 4, 3, 0, 5, 5, gameloop::kResultPlayLevel},
        {true, 0, 4, 30, 0, 5, 30, gameloop::kResultPlayLevel},
        {true, 0, 19, 19, 1, 0, 20, gameloop::kResultNewWorld},
        {true, 2, 19, 59, 2, 19, 59, gameloop::kResultGameComplete},
        {false, 0, 0, 0, 0, 0, 0, 0},
        {false, 1, 0, 20, 0, 19, 20, 0},
        {false, 1, 7, 27, 1, 6, 27, 0},
    };
    for (const sCase& c : cases) {
        cUserData user;
        user.restaurant = c.world;
        user.level = c.level;
        user.highestUnlockedLevel = c.highest;
        i32 result = 0;
        if (c.next) {
            result = gameloop::nextLevel(user);
        } else {
            gameloop::previousLevel(user);
        }
        const std::string row = (c.next ? "next from " : "previous from ") + std::to_string(c.world) + "," +
                                std::to_string(c.level);
        EXPECT_EQ(user.restaurant, c.world2) << row;
        EXPECT_EQ(user.level, c.level2) << row;
        EXPECT_EQ(user.highestUnlockedLevel, c.highest2) << row;
        EXPECT_EQ(result, c.result) << row;
    }
}

TEST(EndlessGoals, OneGoalPerCallWithTheLastDeltaRepeating) {
    cUserData user;
    user.goal = 500;
    user.cash = 5000;
    std::vector<i32> goals;
    while (goals.size() < 4 && gameloop::takeEndlessGoal(user, {100, 200})) goals.push_back(user.goal);
    EXPECT_EQ(goals, (std::vector<i32>{600, 800, 1000, 1200}));
    EXPECT_EQ(user.previousGoal, 1000);
    EXPECT_EQ(user.endlessLevel, 4);
    user.cash = 1199;
    EXPECT_FALSE(gameloop::takeEndlessGoal(user, {100, 200}));
    EXPECT_EQ(user.goal, 1200);
}

TEST(EndlessGoals, UpgradePicksStopAtWhatCanStillBeBought) {
    struct sCase {
        i32 levels[cUserData::kUpgrades];
        i32 picks;
        i32 expected;
    };
    const sCase cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0, 1},
        {{3, 3, 3, 3, 3, 3}, 0, 0},
        {{3, 3, 3, 3, 3, 2}, 0, 1},
        {{3, 3, 3, 3, 3, 2}, 1, 1},
        {{3, 3, 3, 3, 2, 2}, 1, 2},
    };
    for (const sCase& c : cases) {
        cUserData user;
        std::copy(std::begin(c.levels), std::end(c.levels), user.upgradeLevels);
        user.upgradePicks = c.picks;
        user.cash = user.goal = 100;
        EXPECT_TRUE(gameloop::takeEndlessGoal(user, {50}));
        EXPECT_EQ(user.upgradePicks, c.expected) << "picks " << c.picks;
    }
}

TEST(CareerResult, TheExpertRewardIsAddedOnceAndNeverLeavesTheCashNegative) {
    struct sCase {
        i32 cash, reward;
        i32 expectedCash, expectedGiven;
    };
    // Expert goal 1000 in every row.
    const sCase cases[] = {
        {999, 300, 999, 0},
        {1000, 300, 1300, 300},
        {1000, -400, 600, -400},
        {1000, -1500, 0, -1500},
    };
    for (const sCase& c : cases) {
        cUserData user;
        user.expertGoal = 1000;
        user.cash = c.cash;
        gameloop::applyExpertReward(user, c.reward);
        EXPECT_EQ(user.cash, c.expectedCash) << c.cash << " " << c.reward;
        EXPECT_EQ(user.excludedAmount, c.expectedGiven) << c.cash << " " << c.reward;
    }
}

TEST(EndlessIni, GoalDeltasAreReadUntilOneIsMissingAndMustRise) {
    struct sCase {
        const char* text;
        std::vector<i32> deltas;
        const char* error;
    };
    const sCase cases[] = {
        {"[GOAL_DELTA]\ngoal_0 = 100\ngoal_1 = 200\ngoal_3 = 5\n", {100, 200}, nullptr},
        {"[GOAL_DELTA]\ngoal_1 = 200\n", {}, "config/game/endless_2.ini: GOAL_DELTA has no \"goal_0\""},
        {"[OTHER]\ngoal_0 = 200\n", {}, "config/game/endless_2.ini: GOAL_DELTA has no \"goal_0\""},
        {"[GOAL_DELTA]\ngoal_0 = 100\ngoal_1 = 0\n", {},
         "config/game/endless_2.ini: \"goal_1\" of GOAL_DELTA must be above 0"},
        {"[GOAL_DELTA]\ngoal_0 = -5\n", {}, "config/game/endless_2.ini: \"goal_0\" of GOAL_DELTA must be above 0"},
    };
    for (const sCase& c : cases) {
        cIni ini(LMH::String("config/game/endless_2.ini"), false);
        ini.parse(c.text, std::strlen(c.text));
        std::vector<i32> deltas;
        const std::string message = testsupport::messageOf([&] { deltas = gameloop::readGoalDeltas(ini); });
        EXPECT_EQ(message, c.error ? c.error : "(nothing thrown)") << c.text;
        EXPECT_EQ(deltas, c.deltas) << c.text;
    }
}

// ---- on a hosted level ----

class LevelResultsHosted : public gameloopscene::GameLoopScene {
protected:
    // World 2's endless run, played past its start panel with the lessons skipped.
    bool startEndlessRun() {
        userData->mode = eGameMode::ENDLESS;
        userData->endlessRestaurant = 1;
        userData->resetLevelRecord();
        makeLoop();
        if (loop->getGoalDeltas().empty() || !runToState(eGameLoopState::INTRO)) return false;
        cGMStartEndlessPanel* start = loop->getStartEndlessPanel();
        if (shell.windows->getTopWindow() != start || !frameUntil([&] { return start->isIdle(); })) return false;
        start->getButton()->fireClick();
        if (!runToState(eGameLoopState::PLAYING)) return false;
        // The endless lessons are the tutorial's; these runs skip them.
        loop->stopTutorial();
        loop->closeTutorialHints();
        return true;
    }
    // The lives gone: the run ends on the game-over panel, ready for an answer.
    bool endEndlessRun() {
        userData->lives = 0;
        // The waiting customers leave sooner.
        loop->getTimer()->setSpeed(20.0f);
        if (!runToState(eGameLoopState::GAME_OVER, 3000)) return false;
        cGMGameOverPanel* gameOver = loop->getGameOverPanel();
        return shell.windows->getTopWindow() == gameOver && frameUntil([&] { return gameOver->isIdle(); });
    }
};

// The player's record in the preferences: the loop saves it as it goes, and it is read back as
// the next start of the game does.
class LevelResultsSaved : public LevelResultsHosted {
protected:
    void SetUp() override {
        LevelResultsHosted::SetUp();
        prefs.setCurrentUser(prefs.addUser(LMH::String("player")));
    }
    void readUserDataBack() {
        userData.reset();
        userData = std::make_unique<cUserData>();
        userData->load();
    }

    cPrefs prefs{false};
};

TEST_F(LevelResultsHosted, CashPastBothGoalsShowsGoalAtOnceAndExpertOnceItHasGone) {
    makeLoop();
    ASSERT_TRUE(startPlaying());
    userData->cash = userData->expertGoal + 10;
    frame();
    EXPECT_TRUE(played("GOAL"));
    EXPECT_FALSE(played("EXPERT"));
    ASSERT_TRUE(isMessageEffectAlive());
    ASSERT_TRUE(frameUntil([] { return !isMessageEffectAlive(); }));
    frame();
    EXPECT_TRUE(played("EXPERT"));
    // Each once per level.
    ASSERT_TRUE(frameUntil([] { return !isMessageEffectAlive(); }));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(std::count(gameloopscene::sounds().begin(), gameloopscene::sounds().end(), "GOAL"), 1);
    EXPECT_EQ(std::count(gameloopscene::sounds().begin(), gameloopscene::sounds().end(), "EXPERT"), 1);
}

TEST_F(LevelResultsHosted, TrophyEffectsPlayOneAfterAnotherInPlayOnly) {
    makeLoop();
    ASSERT_TRUE(startPlaying());
    trophies->earn(eTrophy::SWEET_SUCCESS, true);
    trophies->earn(eTrophy::GARCON, true);
    trophies->earn(eTrophy::WAITER, true);
    ASSERT_EQ(loop->getTrophyFxQueue().size(), 2u);
    frame();
    ASSERT_TRUE(loop->getCurrentTrophyFx());
    EXPECT_EQ(loop->getCurrentTrophyFx()->getTrophy(), eTrophy::GARCON);
    EXPECT_EQ(loop->getTrophyFxQueue().size(), 1u);
    ASSERT_TRUE(frameUntil([&] { return loop->getCurrentTrophyFx() == nullptr; }));
    frame();
    ASSERT_TRUE(loop->getCurrentTrophyFx());
    EXPECT_EQ(loop->getCurrentTrophyFx()->getTrophy(), eTrophy::WAITER);
    ASSERT_TRUE(frameUntil([&] { return loop->getCurrentTrophyFx() == nullptr; }));

    // After play the queue waits.
    loop->failCheat();
    trophies->earn(eTrophy::RESTAURATEUR, true);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(loop->getCurrentTrophyFx());
    EXPECT_EQ(loop->getTrophyFxQueue().size(), 1u);
}

TEST_F(LevelResultsHosted, AWonLevelAddsTheExpertRewardAndItsCashToTheScore) {
    makeLoop();
    ASSERT_TRUE(startPlaying());
    userData->cash = userData->expertGoal;
    userData->totalScore = 50;
    userData->timeLeft = 0.0f;
    // The waiting customers leave sooner.
    loop->getTimer()->setSpeed(20.0f);
    ASSERT_TRUE(runToState(eGameLoopState::RESULT, 3000));
    const i32 reward = loop->getExpertReward();
    EXPECT_EQ(userData->cash, std::max(0, userData->expertGoal + reward));
    EXPECT_EQ(userData->excludedAmount, reward);
    EXPECT_EQ(userData->totalScore, 50 + userData->cash);
    EXPECT_TRUE(played("LEVEL_GOOD"));
    EXPECT_EQ(shell.windows->getTopWindow(), loop->getContinuePanel());
    EXPECT_TRUE(userData->expertLevels[0][1]);
}

// A day won through a debug command counts as a real win does: its cash, with the expert reward
// where the expert goal is reached, is added to the total that the continue panel shows.
TEST_F(LevelResultsHosted, ACheatedWinAddsTheDaysCashToTheTotalOnThePanel) {
    for (const bool expert : {false, true}) {
        SCOPED_TRACE(expert ? "expert win" : "win");
        makeLoop();
        ASSERT_TRUE(startPlaying());
        userData->totalScore = 50;
        if (expert)
            loop->winExpertCheat();
        else
            loop->winCheat();
        const i32 cash =
            expert ? std::max(0, userData->expertGoal + loop->getExpertReward()) : userData->goal;
        EXPECT_GT(cash, 0);
        EXPECT_EQ(userData->cash, cash);
        EXPECT_EQ(userData->totalScore, 50 + cash);
        cGMContinuePanel* panel = loop->getContinuePanel();
        EXPECT_EQ(shell.windows->getTopWindow(), panel);
        EXPECT_EQ(panel->getControls().getText(LMH::String("TEXT_TOTAL_CASH"))->getText().toUtf8(),
                  std::to_string(50 + cash));
        releaseLoop();
    }
}

// A trophy earned about when an endless goal is reached waits while the upgrade panel is open:
// the one on screen is put away with its title and goes on once the panel has closed, and one
// earned behind the panel begins only then.
TEST_F(LevelResultsHosted, ATrophyWaitsBehindTheUpgradePanelWithItsTitle) {
    ASSERT_TRUE(startEndlessRun());
    cGMUpgradePanel* upgrades = static_cast<cGMUpgradePanel*>(loop->getUpgradePanel());
    const auto openUpgrades = [&] {
        userData->cash = userData->goal;
        frame();
        ASSERT_GT(userData->upgradePicks, 0);
        shell.windows->showWindow(upgrades);
        ASSERT_TRUE(frameUntil([&] { return upgrades->isIdle(); }));
    };
    const auto closeUpgrades = [&] {
        upgrades->getCloseButton()->fireClick();
        ASSERT_TRUE(frameUntil([&] { return shell.windows->isEmpty(); }));
    };

    trophies->earn(eTrophy::GARCON, true);
    frame();
    cFXTrophy* shown = loop->getCurrentTrophyFx();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->isVisible() && shown->getTitle()->isVisible());
    openUpgrades();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 300; ++i) frame();  // longer than a trophy stays
    ASSERT_EQ(loop->getCurrentTrophyFx(), shown) << "it waits for the panel";
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(shown->getTitle()->isVisible());
    closeUpgrades();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(shown->getTitle()->isVisible());
    ASSERT_TRUE(frameUntil([&] { return loop->getCurrentTrophyFx() == nullptr; }));

    openUpgrades();
    if (HasFatalFailure()) return;
    trophies->earn(eTrophy::WAITER, true);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(loop->getCurrentTrophyFx()) << "none begins behind the panel";
    // The goal's cash may have earned one of the run's own trophies first.
    ASSERT_FALSE(loop->getTrophyFxQueue().empty());
    EXPECT_EQ(loop->getTrophyFxQueue().back(), eTrophy::WAITER);
    const eTrophy next = loop->getTrophyFxQueue().front();
    closeUpgrades();
    if (HasFatalFailure()) return;
    // After the level-up the goal announced, if it is still on screen.
    ASSERT_TRUE(frameUntil([&] { return loop->getCurrentTrophyFx() != nullptr; }));
    EXPECT_EQ(loop->getCurrentTrophyFx()->getTrophy(), next);
    EXPECT_TRUE(loop->getCurrentTrophyFx()->getTitle()->isVisible());
    EXPECT_FALSE(isMessageEffectAlive());
}

// The live message of that name under the control, if any: "Level up!" stands on the location,
// "GOAL" and "EXPERT" on the loop.
cFXMessage* liveMessage(const UI::cControl& parent, const char* name) {
    for (UI::cControl* child : parent.getChildren())
        if (cFXMessage* message = dynamic_cast<cFXMessage*>(child))
            if (message->getName() == name && !message->isReleased()) return message;
    return nullptr;
}

cFXMessage* levelUpMessage(const UI::cControl& location) { return liveMessage(location, "LEVEL_UP"); }

long soundCount(const char* name) {
    return std::count(gameloopscene::sounds().begin(), gameloopscene::sounds().end(), name);
}

// "Level up!" waits behind the upgrade panel as a trophy does, put away whole, and a trophy and
// the message never play at once: each waits for the other to go, whichever came first. The
// goal's sound is not held back.
TEST_F(LevelResultsHosted, TheLevelUpMessageWaitsBehindWindowsAndNeverPlaysOverATrophy) {
    ASSERT_TRUE(startEndlessRun());
    const UI::cControl& location = *loop->getLocation();
    cGMUpgradePanel* upgrades = static_cast<cGMUpgradePanel*>(loop->getUpgradePanel());
    const auto upgradeSounds = [] { return soundCount("UPGRADE"); };

    userData->cash = userData->goal;
    frame();
    cFXMessage* message = levelUpMessage(location);
    ASSERT_TRUE(message);
    EXPECT_EQ(upgradeSounds(), 1);
    EXPECT_TRUE(message->isVisible());
    trophies->earn(eTrophy::GARCON, true);
    shell.windows->showWindow(upgrades);
    ASSERT_TRUE(frameUntil([&] { return upgrades->isIdle(); }));
    for (int i = 0; i < 300; ++i) frame();  // longer than a message stays
    ASSERT_EQ(levelUpMessage(location), message) << "it waits for the panel";
    EXPECT_FALSE(message->isVisible());
    EXPECT_FALSE(loop->getCurrentTrophyFx());
    upgrades->getCloseButton()->fireClick();
    ASSERT_TRUE(frameUntil([&] { return shell.windows->isEmpty(); }));
    EXPECT_TRUE(message->isVisible());
    // The trophy earned beside it begins once the message has gone.
    while (levelUpMessage(location)) {
        ASSERT_FALSE(loop->getCurrentTrophyFx()) << "a trophy over the message";
        frame();
    }
    ASSERT_TRUE(frameUntil([&] { return loop->getCurrentTrophyFx() != nullptr; }));

    // A goal reached while a trophy shows: its sound at once, its message after the trophy.
    userData->cash = userData->goal;
    frame();
    EXPECT_EQ(userData->endlessLevel, 2);
    EXPECT_EQ(upgradeSounds(), 2);
    while (loop->getCurrentTrophyFx()) {
        ASSERT_FALSE(levelUpMessage(location)) << "the message over a trophy";
        frame();
    }
    ASSERT_TRUE(frameUntil([&] { return levelUpMessage(location) != nullptr; }));
    EXPECT_EQ(upgradeSounds(), 2);
}

// The shift closing with trophies earned just before: the result or game-over panel waits for the
// trophy on screen to play to its end, and a goal reached then is seen and heard once before the
// panel, going before the trophies waiting.
TEST_F(LevelResultsHosted, PlayEndsOnlyOnceTheTrophyOnScreenAndAGoalReachedHaveBeenShown) {
    struct sCase {
        bool endless;
        bool goalReached;
        const char* message;
        const char* sound;
        eGameLoopState end;
    };
    const sCase cases[] = {
        {false, true, "GOAL", "GOAL", eGameLoopState::RESULT},
        {true, true, "LEVEL_UP", "UPGRADE", eGameLoopState::GAME_OVER},
        {false, false, "GOAL", "GOAL", eGameLoopState::RESULT},
        {true, false, "LEVEL_UP", "UPGRADE", eGameLoopState::GAME_OVER},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.endless ? "endless" : "career") + (c.goalReached ? ", goal reached" : ""));
        if (c.endless) {
            ASSERT_TRUE(startEndlessRun());
        } else {
            userData->mode = eGameMode::CAREER;
            makeLoop();
            ASSERT_TRUE(startPlaying());
        }
        const UI::cControl& parent =
            c.endless ? static_cast<const UI::cControl&>(*loop->getLocation()) : *loop;
        for (eTrophy trophy : {eTrophy::GARCON, eTrophy::WAITER, eTrophy::RESTAURATEUR}) trophies->earn(trophy, true);
        frame();
        ASSERT_TRUE(loop->getCurrentTrophyFx());
        const long soundsBefore = soundCount(c.sound);

        if (c.goalReached) userData->cash = userData->goal;
        if (c.endless)
            userData->lives = 0;
        else
            userData->timeLeft = 0.0f;
        // The waiting customers leave sooner; the trophies and messages keep their own pace.
        loop->getTimer()->setSpeed(20.0f);
        bool messageSeen = false;
        for (int i = 0; i < 3000 && loop->getState() == eGameLoopState::PLAYING; ++i) {
            frame();
            if (liveMessage(parent, c.message)) {
                messageSeen = true;
                EXPECT_FALSE(loop->getCurrentTrophyFx()) << "a trophy over the message";
            }
        }
        ASSERT_EQ(loop->getState(), c.end);
        EXPECT_FALSE(loop->getCurrentTrophyFx()) << "a trophy cut off by the panel";
        EXPECT_FALSE(liveMessage(parent, c.message)) << "a message cut off by the panel";
        EXPECT_EQ(messageSeen, c.goalReached);
        EXPECT_EQ(soundCount(c.sound) - soundsBefore, c.goalReached ? 1 : 0);
        releaseLoop();
    }
}

// A goal's message waits behind the pause panel as "Level up!" does: reached behind it, it
// begins only once the panel has closed; on screen as the panel opens, it is put away and stands
// still until the panel has gone.
TEST_F(LevelResultsHosted, AGoalsMessageWaitsBehindThePausePanel) {
    makeLoop();
    ASSERT_TRUE(startPlaying());
    cGMEscPanel* pause = loop->getEscPanel();
    const auto openPause = [&] {
        loop->onEscape();
        ASSERT_EQ(shell.windows->getTopWindow(), pause);
        ASSERT_TRUE(frameUntil([&] { return pause->isIdle(); }));
    };
    const auto closePause = [&] {
        loop->onEscape();
        ASSERT_TRUE(frameUntil([&] { return shell.windows->isEmpty(); }));
    };

    openPause();
    if (HasFatalFailure()) return;
    userData->cash = userData->goal;
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_FALSE(liveMessage(*loop, "GOAL")) << "it began behind the panel";
    EXPECT_EQ(soundCount("GOAL"), 0);
    closePause();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frameUntil([&] { return liveMessage(*loop, "GOAL") != nullptr; }, 5));
    cFXMessage* message = liveMessage(*loop, "GOAL");
    EXPECT_EQ(soundCount("GOAL"), 1);

    openPause();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 300; ++i) frame();  // longer than a message stays
    ASSERT_EQ(liveMessage(*loop, "GOAL"), message) << "it ran out behind the panel";
    EXPECT_FALSE(message->isVisible());
    closePause();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(message->isVisible());
    ASSERT_TRUE(frameUntil([&] { return liveMessage(*loop, "GOAL") == nullptr; }));
    EXPECT_EQ(soundCount("GOAL"), 1);
}

// The endless run of world 2's files: a goal reached levels up, the lives gone end the run in the
// game-over panel, and trying again starts a new run.
TEST_F(LevelResultsHosted, AnEndlessRunLevelsUpAtItsGoalAndEndsWhenTheLivesAreGone) {
    // What the career has won so far.
    userData->totalScore = 1010;
    ASSERT_TRUE(startEndlessRun());
    const std::vector<i32> deltas = loop->getGoalDeltas();
    ASSERT_FALSE(deltas.empty());

    cPeopleList* line = loop->getLocation()->getPeopleList();
    ASSERT_TRUE(line);
    const i32 colour = line->getHighestColor();
    const i32 goal = userData->goal;
    userData->cash = goal;
    frame();
    EXPECT_EQ(userData->goal, goal + deltas[0]);
    EXPECT_EQ(userData->previousGoal, goal);
    EXPECT_EQ(userData->endlessLevel, 1);
    EXPECT_EQ(userData->upgradePicks, 1);
    EXPECT_EQ(userData->totalScore, 1010) << "the run's score is its cash; the total stays the career's";
    EXPECT_EQ(line->getHighestColor(), std::min(colour + 1, 5));
    EXPECT_TRUE(played("UPGRADE"));
    EXPECT_TRUE(isMessageEffectAlive());

    ASSERT_TRUE(endEndlessRun());
    EXPECT_TRUE(played("GAME_OVER"));
    loop->getGameOverPanel()->getControls().getButton(LMH::String("BUTTON_TRY_AGAIN"))->fireClick();
    ASSERT_TRUE(frameUntil([&] { return loop->isFinished(); }));
    EXPECT_EQ(loop->getResult(), gameloop::kResultPlayLevel);
    EXPECT_EQ(userData->lives, 3);
    EXPECT_EQ(userData->endlessLevel, 0);
}

// Online services that note the best endless score each report is sent with.
class cBestAtReports : public online::iOnlineServices {
public:
    void recordLevelStatistics(const LMH::String&) override { statistics.push_back(best()); }
    void reportLeaderboardScore(const online::sLeaderboardIds&) override { leaderboard.push_back(best()); }

    std::vector<i32> statistics, leaderboard;

private:
    static i32 best() { return cUserData::getInstance()->bestEndlessScore; }
};

// The run's score is kept as the best as soon as the run is over, whichever answer ends the
// game-over panel or when the game is closed over it, and it is saved with the rest of the
// player's record; the game-over reports carry it. A lower score leaves the best alone.
TEST_F(LevelResultsSaved, AnEndlessRunsScoreBecomesTheBestHoweverTheGameGoesOn) {
    cBestAtReports services;
    const gameloopscene::sScopedServices scoped(services);
    struct sCase {
        const char* button;  // none: the game closed over the panel
        i32 result;
        i32 bestBefore;
    };
    const sCase cases[] = {
        {"BUTTON_TRY_AGAIN", gameloop::kResultPlayLevel, 100},
        {"BUTTON_QUIT", gameloop::kResultMenu, 100},
        {nullptr, 0, 100},
        {"BUTTON_QUIT", gameloop::kResultMenu, 9000},
        {nullptr, 0, 9000},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(c.button ? c.button : "closed") + " over a best of " + std::to_string(c.bestBefore));
        userData->bestEndlessScore = c.bestBefore;
        ASSERT_TRUE(startEndlessRun());
        userData->cash = 4200;
        services.statistics.clear();
        services.leaderboard.clear();
        ASSERT_TRUE(endEndlessRun());
        const i32 score = std::max(userData->cash, c.bestBefore);
        EXPECT_EQ(userData->bestEndlessScore, score) << "as the game-over panel opens";
        EXPECT_EQ(services.statistics, std::vector<i32>{score});
        EXPECT_EQ(services.leaderboard, std::vector<i32>{score});
        if (c.button) {
            loop->getGameOverPanel()->getControls().getButton(LMH::String(c.button))->fireClick();
            ASSERT_TRUE(frameUntil([&] { return loop->isFinished(); }));
            EXPECT_EQ(loop->getResult(), c.result);
        }
        // Without an answer the loop is released where it stands, as the shell does on quitting.
        releaseLoop();
        readUserDataBack();
        EXPECT_EQ(userData->bestEndlessScore, score);
    }
}

// Day 2 after a won day 1 (Total cash 1010) and an endless shift that reached a goal: the total
// is still the career's, after the record is saved and read back, and day 2's cash adds to it.
TEST_F(LevelResultsSaved, TheCareersTotalOutlastsAnEndlessShiftAndGrowsByTheNextWonDay) {
    userData->totalScore = 1010;
    ASSERT_TRUE(startEndlessRun());
    userData->cash = userData->goal;
    frame();
    ASSERT_EQ(userData->endlessLevel, 1);
    ASSERT_TRUE(endEndlessRun());
    loop->getGameOverPanel()->getControls().getButton(LMH::String("BUTTON_QUIT"))->fireClick();
    ASSERT_TRUE(frameUntil([&] { return loop->isFinished(); }));
    releaseLoop();
    readUserDataBack();
    EXPECT_EQ(userData->totalScore, 1010);

    userData->restaurant = 0;
    userData->level = 1;
    makeLoop();
    ASSERT_TRUE(startPlaying());
    userData->cash = userData->goal;
    userData->timeLeft = 0.0f;
    loop->getTimer()->setSpeed(20.0f);
    ASSERT_TRUE(runToState(eGameLoopState::RESULT, 3000));
    const i32 total = 1010 + userData->cash;
    EXPECT_EQ(userData->totalScore, total);
    EXPECT_EQ(loop->getContinuePanel()->getControls().getText(LMH::String("TEXT_TOTAL_CASH"))->getText().toUtf8(),
              std::to_string(total));
}

// Online services that keep the level statistics they are sent.
class cRecordedStatistics : public online::iOnlineServices {
public:
    void recordLevelStatistics(const LMH::String& result) override { results.push_back(result.toUtf8()); }

    std::vector<std::string> results;
};

// The debug wins end a day once, as a played win does: the expert reward, the total, the level's
// score and medal, the trophies and the statistics; a press while the result shows does nothing,
// and a lesson's hints and arrows go with the day.
TEST_F(LevelResultsHosted, ACheatedWinCountsOnceAsAPlayedWinDoes) {
    cRecordedStatistics services;
    const gameloopscene::sScopedServices scoped(services);
    struct sCase {
        const char* name;
        i32 level;         // of world 1; days 1 and 3 are lessons
        const char* keys;  // W win, X expert win
        bool expert;       // the first key
    };
    const sCase cases[] = {
        {"W twice", 1, "WW", false},
        {"X twice", 1, "XX", true},
        {"W then X", 1, "WX", false},
        {"W during a lesson", 0, "W", false},
        {"X twice during a lesson", 2, "XX", true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        services.results.clear();
        gameloopscene::sounds().clear();
        trophies.reset();
        trophies = std::make_unique<cTrophyManager>();
        userData->resetAll();
        userData->level = c.level;
        userData->totalScore = 50;
        makeLoop();
        ASSERT_TRUE(startPlaying());
        if (loop->hasTutorial()) {
            ASSERT_TRUE(frameUntil([] {
                for (const cGMTutorialHint* hint : getLiveTutorialHints())
                    if (hint->isVisible()) return true;
                return false;
            }));
        }
        for (const char* key = c.keys; *key; ++key) {
            if (*key == 'X') {
                loop->winExpertCheat();
            } else {
                loop->winCheat();
            }
            ASSERT_TRUE(frameUntil([&] { return loop->getContinuePanel()->isIdle(); }));
        }

        const i32 cash =
            c.expert ? std::max(0, userData->expertGoal + loop->getExpertReward()) : userData->goal;
        EXPECT_EQ(loop->getState(), eGameLoopState::RESULT);
        EXPECT_EQ(userData->cash, cash);
        EXPECT_EQ(userData->totalScore, 50 + cash);
        EXPECT_EQ(userData->excludedAmount, c.expert ? loop->getExpertReward() : 0);
        EXPECT_EQ(userData->levelScores[0][c.level], u32(cash));
        EXPECT_EQ(userData->expertLevels[0][c.level], c.expert);
        EXPECT_EQ(trophies->entries[u32(eTrophy::FIRST_RESTAURANT)].done, 1u);
        EXPECT_EQ(trophies->entries[u32(eTrophy::FIRST_RESTAURANT_EXPERT)].done, c.expert ? 1u : 0u);
        EXPECT_EQ(trophies->entries[u32(eTrophy::SWEET_SUCCESS)].earned, c.level == 0);
        EXPECT_EQ(std::count(gameloopscene::sounds().begin(), gameloopscene::sounds().end(), "LEVEL_GOOD"), 1);
        EXPECT_EQ(services.results, std::vector<std::string>{"win_cheat"});
        EXPECT_EQ(shell.windows->getTopWindow(), loop->getContinuePanel());
        EXPECT_EQ(shell.windows->getStack().size(), 1u);
        for (const cGMTutorialHint* hint : getLiveTutorialHints()) EXPECT_FALSE(hint->isVisible());
        for (const cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows()) EXPECT_FALSE(arrow->isVisible());
        EXPECT_FALSE(loop->isTutorialRunning());
        releaseLoop();
    }
}

}  // namespace
