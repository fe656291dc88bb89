// Whole shipped levels played by the scripted player through the game loop, in this process: its
// moves and the panels' buttons go through the input service as the window's events would, the
// loop runs its states, tutorial, results and progression. Careful play wins a career level (the
// first with its tutorial), careless play fails one; the endless mode runs its tutorial, levels up
// once and ends at game over.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "HumanPace.h"
#include "MoveDriver.h"
#include "ScriptedPlayer.h"
#include "core/Random.h"
#include "restaurant/GameLoopScene.h"
#include "restaurant/play/GameLoop.h"
#include "restaurant/tutorial/Tutorial.h"
#include "ui/Button.h"
#include "ui/WindowManager.h"

namespace {

using scriptedplayer::cAutoPlayer;
using scriptedplayer::eStyle;

// A frame is 0.128 s of the level: the clock moves 16 ms and the game timer runs 8 times as fast.
const u32 kPlayFrameMs = humanpace::kFrameMs;
const f32 kPlayGameScale = 8.0f;
// Frames a level may take: several times what its time, panels and wind-down need.
const int kLevelFrames = 20000;

class GameLoopPlayTest : public gameloopscene::GameLoopFeedScene {
protected:
    void SetUp() override {
        GameLoopFeedScene::SetUp();
        // The same deal of groups and looks whatever ran before in this process.
        randomSeed(1);
    }

    void startLoop(f32 scale = kPlayGameScale) {
        makeLoop();
        loop->getTimer()->setSpeed(scale);
        m_scale = scale;
    }

    // The endless status panel's only.
    UI::iButton* upgradeButton() const {
        return loop->getStatusPanel()->getControls().getButton(LMH::String("BUTTON_UPGRADE"));
    }

    // The player's moves, the panel buttons and (when asked) the status panel's upgrade button,
    // one frame at a time until done holds; false with where it stood after the frame limit.
    template <class Done>
    bool playUntil(cAutoPlayer& player, Done done, const char* what, bool pickUpgrades = false) {
        scriptedplayer::cMoveDriver hand(feed, feed.getInput());
        const int frames = int(f32(kLevelFrames) * kPlayGameScale / m_scale);
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                EXPECT_EQ(player.getDriver().getError(), "") << what;
                return true;
            }
            if (hand.isBusy()) {
                hand.step();
            } else if (pickUpgrades && !player.getDriver().isBusy() && shell.windows->isEmpty() &&
                       getLiveTutorialHints().empty() && userData->upgradePicks > 0 &&
                       scriptedplayer::isClickable(*upgradeButton())) {
                hand.click(scriptedplayer::buttonPoint(*upgradeButton()), "press the upgrade button");
                hand.step();
            } else {
                player.step(*loop->getLocation(), shell.windows->getTopWindow(), m_seconds);
            }
            frame(kPlayFrameMs);
            m_seconds += f64(kPlayFrameMs) * f64(m_scale) / 1000.0;
        }
        const cTutorialManager* tutorial = loop->getTutorialManager();
        ADD_FAILURE() << what << ": not reached after " << frames << " frames; loop state "
                      << i32(loop->getState()) << ", " << userData->timeLeft << " s left, cash " << userData->cash
                      << " of " << userData->goal << ", lives " << userData->lives << ", tutorial step "
                      << tutorial->getStep()
                      << (hand.isBusy() ? ", the upgrade press waiting for " + hand.waitingFor() : "")
                      << "; the player was waiting for " << player.waitingFor(*loop->getLocation());
        return false;
    }

    bool inState(eGameLoopState state) const { return loop->getState() == state; }

private:
    f32 m_scale = kPlayGameScale;
    f64 m_seconds = 0.0;  // of the level's game time, the paced player's clock
};

struct sCareerCase {
    const char* name;
    i32 level;
    eStyle style;
    bool wins;
    i32 restaurant = 0;
    // Balanced levels are played as the balance tool plays them: at a person's pace, on a finer
    // step than the tutorials need.
    bool paced = false;
};

void PrintTo(const sCareerCase& c, std::ostream* out) { *out << c.name; }

class GameLoopCareerPlay : public GameLoopPlayTest, public ::testing::WithParamInterface<sCareerCase> {};

TEST_P(GameLoopCareerPlay, PlaysTheLevelToItsResultAndLeaves) {
    const sCareerCase& c = GetParam();
    userData->restaurant = c.restaurant;
    userData->level = c.level;
    startLoop(c.paced ? humanpace::kGameScale : kPlayGameScale);
    cAutoPlayer player(feed, feed.getInput(), c.style);
    if (c.paced) player.setPace(humanpace::kMoveGap, humanpace::kReaction);

    ASSERT_TRUE(playUntil(player, [&] { return !inState(eGameLoopState::OPENING) && !inState(eGameLoopState::INTRO); },
                          "the start panel pressed"));
    const cTutorialManager* tutorial = loop->getTutorialManager();
    const bool scripted = tutorial->hasTutorial();
    ASSERT_TRUE(playUntil(player, [&] { return inState(eGameLoopState::RESULT); }, "the result"));
    if (scripted) {
        EXPECT_TRUE(tutorial->isFinished()) << "stopped at step " << tutorial->getStep();
    }
    const i32 cash = userData->cash;
    const i32 goal = userData->goal;
    ASSERT_GT(goal, 0);
    if (c.wins) {
        EXPECT_GE(cash, goal) << userData->customersServed << " served, " << userData->customersLost << " lost";
        EXPECT_EQ(shell.windows->getTopWindow(), loop->getContinuePanel());
    } else {
        EXPECT_LT(cash, goal);
        EXPECT_EQ(shell.windows->getTopWindow(), loop->getFailPanel());
    }

    ASSERT_TRUE(playUntil(player, [&] { return loop->isFinished(); }, "the loop finished"));
    // A world's last level won leads to the next world, or the game's end after the third.
    const bool lastOfWorld = c.wins && c.level == cUserData::kLevelsPerRestaurant - 1;
    const i32 result = !lastOfWorld                                           ? gameloop::kResultPlayLevel
                       : c.restaurant == cUserData::kRestaurants - 1 ? gameloop::kResultGameComplete
                                                                       : gameloop::kResultNewWorld;
    EXPECT_EQ(loop->getResult(), result);
    if (!lastOfWorld) {
        EXPECT_EQ(userData->level, c.wins ? c.level + 1 : c.level);
    }
    EXPECT_EQ(userData->levelScores[c.restaurant][c.level], c.wins ? u32(cash) : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    World1, GameLoopCareerPlay,
    ::testing::Values(sCareerCase{"Level1Tutorial", 0, eStyle::CAREFUL, true},
                      sCareerCase{"Level2Careful", 1, eStyle::CAREFUL, true},
                      sCareerCase{"Level2Careless", 1, eStyle::CARELESS, false},
                      sCareerCase{"Level20", 19, eStyle::CAREFUL, true, 0, true}),
    [](const ::testing::TestParamInfo<sCareerCase>& info) { return std::string(info.param.name); });

// Each later world's first and last level is won by careful play.
INSTANTIATE_TEST_SUITE_P(
    Worlds2And3, GameLoopCareerPlay,
    ::testing::Values(sCareerCase{"World2Level1", 0, eStyle::CAREFUL, true, 1, true},
                      sCareerCase{"World2Level20", 19, eStyle::CAREFUL, true, 1, true},
                      sCareerCase{"World3Level1", 0, eStyle::CAREFUL, true, 2, true},
                      sCareerCase{"World3Level20", 19, eStyle::CAREFUL, true, 2, true}),
    [](const ::testing::TestParamInfo<sCareerCase>& info) { return std::string(info.param.name); });

TEST_F(GameLoopPlayTest, EndlessRunsItsTutorialLevelsUpAndEndsAtGameOver) {
    // As the main screen's endless button leaves it.
    userData->mode = eGameMode::ENDLESS;
    userData->endlessRestaurant = 1;
    startLoop();
    const cTutorialManager* tutorial = loop->getTutorialManager();
    ASSERT_TRUE(tutorial->hasTutorial());

    cAutoPlayer careful(feed, feed.getInput(), eStyle::CAREFUL);
    ASSERT_TRUE(
        playUntil(careful, [&] { return inState(eGameLoopState::PLAYING); }, "the endless start panel pressed"));
    EXPECT_EQ(userData->lives, 3);
    // The first level-up offers an upgrade; once one is picked the tutorial has ended.
    ASSERT_TRUE(playUntil(
        careful,
        [&] { return userData->endlessLevel >= 1 && tutorial->isFinished() && !careful.getDriver().isBusy(); },
        "the first level-up", true));
    ASSERT_TRUE(playUntil(
        careful,
        [&] {
            i32 bought = 0;
            for (i32 level : userData->upgradeLevels) bought += level;
            return bought == 1 && shell.windows->isEmpty() && !careful.getDriver().isBusy();
        },
        "an upgrade bought", true));
    EXPECT_EQ(userData->upgradePicks, 0);
    EXPECT_TRUE(played("UPGRADE"));

    cAutoPlayer careless(feed, feed.getInput(), eStyle::CARELESS);
    ASSERT_TRUE(playUntil(careless, [&] { return inState(eGameLoopState::GAME_OVER); }, "the game over"));
    // Groups still waiting when the last chance went may take more with them.
    EXPECT_LE(userData->lives, 0);
    EXPECT_EQ(shell.windows->getTopWindow(), loop->getGameOverPanel());
    const i32 cash = userData->cash;

    careless.setPanelChoice(scriptedplayer::ePanelChoice::QUIT);
    ASSERT_TRUE(playUntil(careless, [&] { return loop->isFinished(); }, "the loop finished"));
    EXPECT_EQ(loop->getResult(), gameloop::kResultMenu);
    EXPECT_EQ(userData->bestEndlessScore, cash);
}

}  // namespace
