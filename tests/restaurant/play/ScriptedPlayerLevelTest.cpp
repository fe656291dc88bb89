// The shipped world-1 level 2 played to its end by the scripted player, in this process: its
// moves go through the input service's devices as the window's events would, and the test runs
// the clock, the input step, the update pass, the location's play step and the career clock as
// the game loop does. Careful play passes the goal; careless play ends below it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HumanPace.h"
#include "MoveDriver.h"
#include "Pointers.h"
#include "core/Delegate.h"
#include "core/Random.h"
#include "platform/Input.h"
#include "restaurant/LocationScene.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"

namespace {

using scriptedplayer::eStyle;

// A frame is 0.128 s of the level: the clock moves 16 ms at 8 times the speed.
const u32 kLevelFrameMs = 16;
const f32 kLevelGameScale = 8.0f;
// Frames the whole level may take: several times what its time and wind-down need.
const int kLevelMaxFrames = 20000;

// The game loop's side of the location and the tutorial: the freeze, and whether a tutorial runs.
class cLevelHost : public iLocationHost, public iTutorialHost {
public:
    bool isTutorialRunning() const override { return tutorial && tutorial->isActive(); }
    bool isTimeFrozen() const override { return frozen; }
    void setTimeFrozen(bool on) override { frozen = on; }

    cTutorialManager* tutorial = nullptr;
    bool frozen = false;
};

class ScriptedPlayerLevelTest : public locationscene::LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        if (HasFatalFailure()) return;
        resources->addIni("config/game/locations/world_1.ini",
                          shippedassets::readShipped("config/game/locations/world_1.ini"));
        const std::string pack = shippedassets::readShipped("packs/1/0.pvk");
        ASSERT_FALSE(pack.empty());
        files->files[LMH::String("packs/1/0.pvk")] = std::vector<u8>(pack.begin(), pack.end());
        // The input service proper, in place of the fixture's fake.
        input.reset();
        feed = std::make_unique<scriptedplayer::cInputFeed>();
        feed->getInput().addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &ScriptedPlayerLevelTest::onLeftDown));
        gameTimer->setSpeed(kLevelGameScale);
        // The same deal of groups and looks whatever ran before in this process.
        randomSeed(1);
        userData->mode = eGameMode::CAREER;
        userData->restaurant = 0;
        userData->level = 1;
    }
    void TearDown() override {
        location = nullptr;
        LocationTest::TearDown();
        tutorial.reset();
        feed.reset();
    }

    // The game loop hands a press to the location while no window is open.
    void onLeftDown() {
        if (location) location->onMouseClick();
    }

    // One frame as the game loop runs it, the player's input sent first.
    void playFrame(scriptedplayer::cAutoPlayer& player) {
        const i32 before = player.getMovesDone();
        const bool waiterFree = scriptedplayer::isWaiterFree(*location->getWaiter());
        player.step(*location, nullptr, levelSeconds);
        if (player.getMovesDone() != before) {
            moveTimes.push_back(levelSeconds);
            movesWhileWaiterBusy += !waiterFree;
        }
        levelSeconds += f64(kLevelFrameMs) * f64(kLevelGameScale) / 1000.0;
        time->step(kLevelFrameMs);
        gameTimer->update();
        feed->getInput().update();
        UI::updateAll();
        location->updateClosingTime();
        if (tutorial) tutorial->update();
        if (!host.frozen)
            userData->timeLeft -=
                location->getPeopleList()->getTimeFactor() * gameTimer->getDelta() * userData->speedMultiplier;
        UI::flushPendingReleases();
    }

    // Plays the level until the clock has run out and the floor is idle; false when the frames
    // ran out first.
    bool playToTheEnd(eStyle style, f64 gap = 0.0, f64 reaction = 0.0) {
        scriptedplayer::sPace pace;
        pace.gap = gap;
        pace.reaction = reaction;
        return playToTheEnd(style, pace);
    }
    bool playToTheEnd(eStyle style, const scriptedplayer::sPace& pace) {
        const std::string setUpError = testsupport::messageOf([&] {
            location = new cGMLocation(root(), &host);
            location->setTimer(gameTimer.get());
            location->init();
        });
        EXPECT_EQ(setUpError, "(nothing thrown)");
        if (!location) return false;
        if (tutorial) tutorial->start();
        scriptedplayer::cAutoPlayer player(*feed, feed->getInput(), style);
        player.setPace(pace, 1);
        for (int i = 0; i < kLevelMaxFrames; ++i) {
            // The player skips (and confirms) once the step's hint is up.
            if (tutorial && tutorial->isActive() && tutorial->getStep() == skipAtStep && !tutorial->isStepChanged()) {
                tutorial->stop();
                skipped = true;
            }
            if (userData->timeLeft <= 0.0f && location->isIdle() && getLiveTutorialHints().empty()) {
                EXPECT_EQ(player.getDriver().getError(), "");
                moves = player.getMovesDone();
                return true;
            }
            playFrame(player);
        }
        ADD_FAILURE() << "after " << kLevelMaxFrames << " frames, " << userData->timeLeft
                      << " s left" << (tutorial ? ", tutorial step " + std::to_string(tutorial->getStep()) : "")
                      << ", the player was waiting for " << player.waitingFor(*location);
        return false;
    }

    std::unique_ptr<scriptedplayer::cInputFeed> feed;
    cLevelHost host;
    std::unique_ptr<cTutorialManager> tutorial;
    cGMLocation* location = nullptr;
    // The tutorial step at which the player skips the tutorial; none by default.
    i32 skipAtStep = -2;
    bool skipped = false;
    i32 moves = 0;
    f64 levelSeconds = 0.0;
    std::vector<f64> moveTimes;  // when each move began, in level seconds
    i32 movesWhileWaiterBusy = 0;
};

TEST_F(ScriptedPlayerLevelTest, CarefulPlayEndsTheLevelAtOrAboveItsGoal) {
    ASSERT_TRUE(playToTheEnd(eStyle::CAREFUL));
    EXPECT_EQ(location->getLevelChoice().section, LMH::String("Level_02"));
    EXPECT_GT(userData->goal, 0);
    EXPECT_GE(userData->cash, userData->goal) << moves << " moves, " << userData->customersServed << " served, "
                                              << userData->customersLost << " lost";
    EXPECT_GT(userData->customersServed, 0);
}

TEST_F(ScriptedPlayerLevelTest, CarelessPlayEndsTheLevelBelowItsGoal) {
    ASSERT_TRUE(playToTheEnd(eStyle::CARELESS));
    EXPECT_LT(userData->cash, userData->goal);
    EXPECT_GT(userData->customersLost, 0) << "groups were seated and left unserved";
}

// At a person's pace a move begins no sooner than the gap after the last and the reaction time
// after the level starts; the level is still played to its end.
TEST_F(ScriptedPlayerLevelTest, PacedPlayKeepsItsGapAndReactionTime) {
    ASSERT_TRUE(playToTheEnd(eStyle::CAREFUL, 0.4, 0.3));
    ASSERT_GT(moveTimes.size(), 10u);
    EXPECT_GE(moveTimes.front(), 0.3 - 1e-9);
    for (std::size_t i = 1; i < moveTimes.size(); ++i)
        EXPECT_GE(moveTimes[i] - moveTimes[i - 1], 0.4 - 1e-9) << "move " << i;
    EXPECT_GT(userData->customersServed, 0);
}

// The casual profile keeps its slower pace, starts nothing while the waiter still has a job, and
// still plays the level to its end; the expert seats groups while the waiter walks.
TEST_F(ScriptedPlayerLevelTest, CasualPlayWaitsForTheWaitersJobAndKeepsItsPace) {
    ASSERT_TRUE(playToTheEnd(eStyle::CAREFUL, humanpace::casualPace()));
    ASSERT_GT(moveTimes.size(), 10u);
    EXPECT_EQ(movesWhileWaiterBusy, 0);
    EXPECT_GE(moveTimes.front(), 0.6 - 1e-9);
    for (std::size_t i = 1; i < moveTimes.size(); ++i)
        EXPECT_GE(moveTimes[i] - moveTimes[i - 1], 0.8 - 1e-9) << "move " << i;
    EXPECT_GT(userData->customersServed, 0);
}

TEST_F(ScriptedPlayerLevelTest, ExpertPlaySeatsGroupsWhileTheWaiterWalks) {
    ASSERT_TRUE(playToTheEnd(eStyle::CAREFUL, humanpace::expertPace()));
    EXPECT_GT(movesWhileWaiterBusy, 0);
}

// Each tutorial level of world 1 by its index.
class ScriptedPlayerTutorialTest : public ScriptedPlayerLevelTest, public ::testing::WithParamInterface<i32> {};

TEST_P(ScriptedPlayerTutorialTest, TheScriptRunsToItsEndAndTheGoalIsPassed) {
    userData->level = GetParam();
    tutorial = std::make_unique<cTutorialManager>(host);
    host.tutorial = tutorial.get();
    ASSERT_TRUE(playToTheEnd(eStyle::CAREFUL));
    EXPECT_TRUE(tutorial->isFinished()) << "stopped at step " << tutorial->getStep();
    EXPECT_GE(userData->cash, userData->goal)
        << moves << " moves, " << userData->customersServed << " served, " << userData->customersLost << " lost, "
        << userData->colorComboTotal << " colour combos in " << userData->colorComboCount << " seatings";
}

INSTANTIATE_TEST_SUITE_P(World1, ScriptedPlayerTutorialTest, ::testing::Values(0, 2, 4, 10, 12, 13));

// The first level's tutorial skipped at a step: while the script keeps the tables' dirty plates
// (from step 10 to 12 and from 25 to 26), and where it keeps none.
class ScriptedPlayerTutorialSkipTest : public ScriptedPlayerLevelTest, public ::testing::WithParamInterface<i32> {};

TEST_P(ScriptedPlayerTutorialSkipTest, TheFirstLevelStillEndsAfterTheSkip) {
    userData->level = 0;
    skipAtStep = GetParam();
    tutorial = std::make_unique<cTutorialManager>(host);
    host.tutorial = tutorial.get();
    ASSERT_TRUE(playToTheEnd(eStyle::CAREFUL));
    EXPECT_TRUE(skipped) << "the tutorial never reached step " << skipAtStep;
    EXPECT_FALSE(tutorial->isActive());
    EXPECT_GT(userData->customersServed, 0);
    for (const cTable* table : location->getTables())
        EXPECT_FALSE(table->keepDirtyPlates() || table->isLocked()) << "table " << table->getNumber();
}

// Every step of the first level's tutorial, from the welcome to the last "well done".
INSTANTIATE_TEST_SUITE_P(World1, ScriptedPlayerTutorialSkipTest,
                         ::testing::Range(i32(eTutorialStep::L1_WELCOME), i32(eTutorialStep::L1_WELL_DONE) + 1));

}  // namespace
