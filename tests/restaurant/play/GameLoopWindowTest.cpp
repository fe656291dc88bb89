// The shipped world-1 level 2 played through the game loop in a real, letterboxed window: each
// frame runs as the shell runs it (the window's events, the input service, the update pass, the
// draw pass), and the scripted player's mouse goes through the X server. It presses the start
// panel's button, plays the level to its end and the won level's panel is read back on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MoveDriver.h"
#include "Pointers.h"
#include "TestSupport.h"
#include "core/Conversions.h"
#include "core/Random.h"
#include "platform/ImageReader.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/WindowStage.h"
#include "restaurant/panels/LevelPanels.h"
#include "restaurant/play/GameLoop.h"
#include "ui/Fade.h"
#include "ui/Text.h"
#include "ui/UiGlStage.h"
#include "ui/WindowManager.h"

namespace {

// A frame is 0.4 s of the level: the clock moves 25 ms at 16 times the speed.
const f32 kWindowGameScale = 16.0f;
// Frames the level may take from the opening fade to its result: several times a working run.
const int kWindowMaxFrames = 3000;

class cWindowShell : public iGameLoopShell {
public:
    cWindowManager& getWindowManager() override { return *windows; }
    void showOptions() override {}

    cWindowManager* windows = nullptr;
};

// A picture file's pixels, RGBA rows top to bottom.
struct sImage {
    sPoint size;
    std::vector<u8> pixels;
    uifixture::sRgb at(int x, int y) const {
        const u8* p = &pixels[(std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 4];
        return uifixture::sRgb{p[0], p[1], p[2]};
    }
};

sImage readRgba(const char* name) {
    PngReader reader{LMH::String(name)};
    sImage image;
    EXPECT_TRUE(reader.setOutputFormat(TF_RGBA_8)) << name;
    image.size = reader.getSize();
    image.pixels.resize(std::size_t(image.size.x) * std::size_t(image.size.y) * 4);
    for (int row = 0; row < image.size.y; ++row) reader.readRow(&image.pixels[std::size_t(row) * image.size.x * 4]);
    return image;
}

class GameLoopWindow : public restaurantwindow::WindowStageTest {
protected:
    void SetUp() override {
        // Small: the whole level is drawn, frame by frame, by the software renderer.
        if (!openStage("480x300", {LMH::String("config"), LMH::String("fonts")})) return;
        for (const sResourceGroup& group : cGameLoop::getResourceGroups(LMH::String("1"))) resources->load(group.name);
        time.getTimer(LMH::String(cGameLoop::kTimerName))->setSpeed(kWindowGameScale);
        // The same deal of groups and looks whatever ran before in this process.
        randomSeed(1);
        userData->mode = eGameMode::CAREER;
        userData->restaurant = 0;
        userData->level = 1;
        trophies = std::make_unique<cTrophyManager>();
        shell.windows = new cWindowManager(m_root);
        shell.windows->init();
        shell.windows->show();
        shell.windows->enable();
        // The loop fades the screen in and out through it.
        Fade* fade = new Fade(m_root);
        fade->init();
        fade->show();
        pointer = std::make_unique<scriptedplayer::cXdoPointer>(m_windowId, m_windowDisplay);
    }
    void TearDown() override {
        pointer.reset();
        // The loop saves the user data and leaves the trophies as it goes.
        if (loop) {
            UI::releaseControl(loop);
            UI::flushPendingReleases();
            loop = nullptr;
        }
        trophies.reset();
        WindowStageTest::TearDown();
    }

    std::unique_ptr<cTrophyManager> trophies;
    cWindowShell shell;
    cGameLoop* loop = nullptr;
    std::unique_ptr<scriptedplayer::cXdoPointer> pointer;
};

TEST_F(GameLoopWindow, TheMousePlaysALevelToItsWonPanelDrawnWithTheLevelCash) {
    ASSERT_EQ(graphics->getLetterbox(), 1u) << "the window should be letterboxed";
    const std::string setUpError = testsupport::messageOf([&] {
        loop = new cGameLoop(m_root, shell);
        loop->init();
    });
    ASSERT_EQ(setUpError, "(nothing thrown)");
    cGMLocation& location = *loop->getLocation();
    ASSERT_EQ(location.getLevelChoice().section, LMH::String("Level_02"));
    InputWindowTest::focusWindow([this] { step(); });
    if (HasFatalFailure()) return;

    // The player presses the start panel's button (the only way into play) and plays until the
    // result; the result panel is left open to be read.
    scriptedplayer::cAutoPlayer player(*pointer, *m_input);
    int frames = 0;
    for (; frames < kWindowMaxFrames && loop->getState() != eGameLoopState::RESULT; ++frames) {
        player.step(location, shell.windows->getTopWindow());
        step();
    }
    ASSERT_EQ(loop->getState(), eGameLoopState::RESULT)
        << "after " << frames << " frames in state " << int(loop->getState()) << ", " << userData->timeLeft
        << " s left, the player was waiting for " << player.waitingFor(location);
    EXPECT_EQ(player.getDriver().getError(), "");
    EXPECT_GT(userData->goal, 0);
    EXPECT_GE(userData->cash, userData->goal) << player.getMovesDone() << " moves, " << userData->customersServed
                                              << " served, " << userData->customersLost << " lost";

    cGMContinuePanel& panel = *loop->getContinuePanel();
    ASSERT_EQ(shell.windows->getTopWindow(), &panel) << "the won level's panel should be open";
    int settle = 0;
    for (; settle < 200 && !(panel.isIdle() && panel.isVisible()); ++settle) step();
    ASSERT_TRUE(panel.isIdle() && panel.isVisible()) << "the panel never finished appearing";
    EXPECT_EQ(panel.getControls().getText(LMH::String("TEXT_LEVEL_CASH"))->getText(), LMH::toString(userData->cash));

    // The panel's picture is on screen where the panel stands: its frame and its plain inside,
    // away from the texts and the button, in the picture file's own colours.
    step(true);
    const sFrameCapture& capture = graphics->saveTexture();
    const sImage back = readRgba("common/dialog_back.png");
    ASSERT_EQ(back.size, sPoint(480, 300));
    const sVector2 centre = panel.getWorldPosition();
    for (const sPoint& at : {sPoint(6, 150), sPoint(470, 150), sPoint(30, 40), sPoint(450, 40), sPoint(30, 265),
                             sPoint(450, 265)}) {
        const sPoint pixel = scriptedplayer::windowPixel(
            centre + sVector2(f32(at.x) - f32(back.size.x) * 0.5f, f32(at.y) - f32(back.size.y) * 0.5f));
        ASSERT_TRUE(pixel.x >= 0 && pixel.y >= 0 && u32(pixel.x) < capture.width && u32(pixel.y) < capture.height)
            << "the panel is off the window at " << pixel.x << ", " << pixel.y;
        const uifixture::sRgb want = back.at(at.x, at.y);
        const uifixture::sRgb got = uifixture::pixelAt(capture, pixel.x, pixel.y);
        EXPECT_TRUE(std::abs(got.r - want.r) <= 6 && std::abs(got.g - want.g) <= 6 && std::abs(got.b - want.b) <= 6)
            << "picture point " << at.x << ", " << at.y << " at window pixel " << pixel.x << ", " << pixel.y << ": "
            << got.r << "," << got.g << "," << got.b << " on screen, " << want.r << "," << want.g << "," << want.b
            << " in the picture";
    }
}

}  // namespace
