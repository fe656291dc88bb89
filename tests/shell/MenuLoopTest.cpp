// The menu loop over the shipped layouts: the first screen with and without a player, the fades
// that hold input back, the general loop's modal windows, what leaving the menu saves, and the
// ways out into a level.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "shell/MenuStage.h"

namespace {

using menufixture::MenuTest;

class MenuLoopTest : public MenuTest {
protected:
    void TearDown() override {
        cMenuLoop::setScreenCreators(sMenuScreenCreators());
        MenuTest::TearDown();
    }

    cMenuLoop* make() { return makeMenuLoop(); }
    // Frames of 100 ms until the loop takes input; -1 when it never does.
    int framesUntilEnabled(cMenuLoop& loop, int& fadingFrames) {
        fadingFrames = 0;
        for (int i = 1; i <= 60; ++i) {
            frame(100);
            if (fade->isFading()) ++fadingFrames;
            if (loop.isEnabled()) return i;
        }
        return -1;
    }
};

TEST_F(MenuLoopTest, OpensOnTheStartScreenOnlyWithoutAPlayer) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "a player" : "no player");
        if (player) addPlayer("Ann");
        cMenuLoop* loop = make();
        frame(100);
        cGamePanel* top = loop->getWindowManager().getTopWindow();
        EXPECT_EQ(loop->getWindowManager().getStack().size(), 1u);
        if (player) {
            EXPECT_EQ(top, loop->getMainScreen());
            EXPECT_EQ(loop->getStartScreen(), nullptr);
        } else {
            ASSERT_NE(loop->getStartScreen(), nullptr);
            EXPECT_EQ(top, loop->getStartScreen());
            EXPECT_FALSE(loop->getMainScreen()->isVisible());
        }
        EXPECT_TRUE(loop->getStage()->isVisible());
        EXPECT_EQ(loop->getStage()->isActive(), player) << "the stage stands still behind the start screen";
        if (!player) {
            // The start screen has gone with a name: the main screen alone, over a moving stage.
            loop->showMainScreen();
            EXPECT_EQ(loop->getWindowManager().getStack().size(), 1u);
            EXPECT_EQ(loop->getWindowManager().getTopWindow(), loop->getMainScreen());
            EXPECT_TRUE(loop->getStage()->isActive());
        }
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
}

// Nothing reacts while the scene fades in, nor on the frame the fade ends; a time of 0 leaves the
// fade its own "fade_time" (0.5 s as shipped) instead of being instant.
TEST_F(MenuLoopTest, InputWaitsForTheFadeInAndOneFrameMore) {
    const struct {
        const char* appear;
        int fadingFrames;
    } cases[] = {{"1", 10}, {"0", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appear);
        layout("config/menu/common_mainmenu.ini",
               shippedWith("config/menu/common_mainmenu.ini", "fade_appear_time = 1",
                           std::string("fade_appear_time = ") + c.appear));
        addPlayer("Ann");
        cMenuLoop* loop = make();
        const cMainScreen* screen = loop->getMainScreen();
        int fading = 0;
        const int enabledAt = framesUntilEnabled(*loop, fading);
        EXPECT_NEAR(fading, c.fadingFrames, 1);
        EXPECT_EQ(enabledAt, fading + 2) << "enabled on the second frame after the fade";
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_TRUE(loop->isIdle());
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
}

TEST_F(MenuLoopTest, AClickDuringTheFadeInIsIgnored) {
    addPlayer("Ann");
    cMenuLoop* loop = make();
    frame(100);
    click(loop->getMainScreen()->getPlayerButton());
    EXPECT_EQ(loop->getWindowManager().getStack().size(), 1u);
    int fading = 0;
    ASSERT_GT(framesUntilEnabled(*loop, fading), 0);
    click(loop->getMainScreen()->getPlayerButton());
    EXPECT_EQ(loop->getWindowManager().getTopWindow(), loop->getPlayerScreen());
}

TEST_F(MenuLoopTest, TheShellsModalWindowsHoldTheMainScreenAndStage) {
    addPlayer("Ann");
    cMenuLoop* loop = make();
    frame(100);
    ConfirmPanel& dialog = shell->getConfirmPanel();
    shell->windows->showWindow(&dialog);
    frame(100);
    EXPECT_FALSE(loop->getMainScreen()->isActive());
    EXPECT_FALSE(loop->getStage()->isActive());
    // Its close ends in one frame, and the stack lets it go in the next.
    dialog.hide(false);
    frame(100);
    frame(100);
    EXPECT_TRUE(shell->windows->isEmpty());
    EXPECT_TRUE(loop->getMainScreen()->isActive());
    EXPECT_TRUE(loop->getStage()->isActive());
}

// A message the general loop has to tell first (an unreadable save) shows alone: the first-run
// screen comes once the shell's stack is empty again.
TEST_F(MenuLoopTest, TheStartScreenWaitsForTheShellsMessage) {
    shell->messageDue = true;
    cMenuLoop* loop = make();
    frame(100);
    ASSERT_NE(loop->getStartScreen(), nullptr);
    EXPECT_TRUE(loop->getWindowManager().isEmpty());
    EXPECT_FALSE(loop->getStartScreen()->isVisible());

    ConfirmPanel& message = shell->getConfirmPanel();
    shell->windows->showWindow(&message);
    frame(100);
    EXPECT_FALSE(loop->getStartScreen()->isVisible()) << "two panels at once";
    message.hide(false);
    frame(100);
    frame(100);
    ASSERT_TRUE(shell->windows->isEmpty());
    EXPECT_EQ(loop->getWindowManager().getTopWindow(), loop->getStartScreen());
    frame(100);
    EXPECT_TRUE(loop->getStartScreen()->isVisible());
    EXPECT_FALSE(loop->getMainScreen()->isVisible());
}

// Leaving the menu keeps the player's progress whether or not a level follows; rebuilding the
// menu needs no fade.
TEST_F(MenuLoopTest, LeavingSavesTheUserDataAndThePreferences) {
    for (bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuilt" : "released");
        addPlayer("Ann");
        cMenuLoop* loop = make();
        int fading = 0;
        ASSERT_GT(framesUntilEnabled(*loop, fading), 0);
        shell->windows->showWindow(&shell->getConfirmPanel());
        if (rebuild) {
            loop->reloadConfiguration();
            EXPECT_EQ(loop->getResult(), 2);
            EXPECT_TRUE(loop->isFinished());
            EXPECT_FALSE(loop->isEnabled());
            EXPECT_TRUE(loop->isIdle());
            EXPECT_FALSE(fade->isFading());
        }
        userData->highestUnlockedLevel = 17;
        const int saves = prefs->saves;
        UI::releaseControl(loop);
        UI::flushPendingReleases();
        EXPECT_EQ(prefs->saves, saves + 1);
        EXPECT_TRUE(shell->windows->isEmpty());
        userData->highestUnlockedLevel = 0;
        userData->load();
        EXPECT_EQ(userData->highestUnlockedLevel, 17);
    }
}

// With no level select yet the career button plays the current level, the way the level
// select's play button will.
TEST_F(MenuLoopTest, CareerWithoutLevelSelectStartsTheCurrentLevel) {
    addPlayer("Ann");
    userData->mode = eGameMode::ENDLESS;
    userData->restaurant = 1;
    userData->level = 3;
    cMenuLoop* loop = make();
    int fading = 0;
    ASSERT_GT(framesUntilEnabled(*loop, fading), 0);
    loop->setResult(7);
    click(loop->getMainScreen()->getCareerButton());
    EXPECT_TRUE(loop->isFinished());
    EXPECT_EQ(loop->getResult(), 0);
    EXPECT_EQ(userData->mode, eGameMode::CAREER);
    EXPECT_EQ(userData->restaurant, 1);
    EXPECT_EQ(userData->level, 3);
    EXPECT_EQ(fade->getStep(), u32(Fade::STEP_DARKEN));
    EXPECT_FALSE(loop->isIdle()) << "busy until the scene is dark";
    int frames = 0;
    while (!loop->isIdle() && frames < 60) {
        frame(100);
        ++frames;
        EXPECT_FALSE(loop->isEnabled());
    }
    EXPECT_TRUE(loop->isIdle());
    EXPECT_EQ(fade->getBrightness(), 0.0f);
    EXPECT_FALSE(loop->isEnabled()) << "the menu never takes input again";
}

// The level select and the trophy room plug into their slots; without the trophy room its
// button stays away.
TEST_F(MenuLoopTest, LaterScreensPlugIntoTheirSlots) {
    addPlayer("Ann");
    {
        cMenuLoop* loop = make();
        UI::iButton* trophies = loop->getMainScreen()->getTrophiesButton();
        EXPECT_FALSE(trophies->isVisibleOwn());
        EXPECT_FALSE(trophies->isEnabledOwn());
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
    sMenuScreenCreators creators;
    creators.levelSelect = creators.trophyRoom = [](cMenuLoop& loop) -> cGamePanel* {
        cGamePanel* screen = new cGamePanel(&loop);
        screen->init();
        return screen;
    };
    cMenuLoop::setScreenCreators(creators);
    cMenuLoop* loop = make();
    int fading = 0;
    ASSERT_GT(framesUntilEnabled(*loop, fading), 0);
    cMainScreen* screen = loop->getMainScreen();
    EXPECT_TRUE(screen->getTrophiesButton()->isVisible());
    screen->getCareerButton()->fireClick();
    EXPECT_EQ(loop->getWindowManager().getTopWindow(), loop->getLevelScreen());
    EXPECT_FALSE(loop->isFinished());
    loop->getWindowManager().clear();
    screen->getTrophiesButton()->fireClick();
    EXPECT_EQ(loop->getWindowManager().getTopWindow(), loop->getTrophyScreen());
}

TEST_F(MenuLoopTest, ThereIsOneMenuLoopAtATime) {
    addPlayer("Ann");
    make();
    try {
        new cMenuLoop(root(), *shell);
        FAIL() << "a second loop was made";
    } catch (const Debug::Exception& error) {
        EXPECT_EQ(error.getMessage().toUtf8(), "Object already exists.");
    }
    EXPECT_EQ(cMenuLoop::getResourceGroups(), (std::vector<LMH::String>{LMH::String("menu"), LMH::String("trophy")}));
}

}  // namespace
