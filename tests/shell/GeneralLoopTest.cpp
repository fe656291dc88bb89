// The general loop: its command-line test options and the cheats' time keys on a loop that is
// never started; then, over the shipped assets, the logged start-up, the modal panels over each
// kind of loop and a level losing the window's focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeneralLoopFakes.h"
#include "TestSupport.h"
#include "core/Prefs.h"
#include "core/Time.h"
#include "platform/Input.h"
#include "progress/UserData.h"
#include "media/SoundPlayer.h"
#include "restaurant/GameLoopScene.h"
#include "shell/CreditsPanel.h"
#include "shell/GeneralLoop.h"
#include "shell/OptionsPanel.h"
#include "shell/QuitConfirm.h"
#include "ui/Button.h"
#include "ui/Fade.h"
#include "ui/Text.h"
#include "ui/GamePanel.h"
#include "ui/UIPasses.h"
#include "ui/UISettings.h"

namespace {

using generalloopfakes::cFakeLoop;
using generalloopfakes::cFakePlatform;
using GeneralLoopOptionsTest = generalloopfakes::BareGeneralLoopTest;

TEST_F(GeneralLoopOptionsTest, CommandLineTestOptions) {
    struct sCase {
        const char* what;
        std::map<std::string, std::string> options;
        bool withPlayer;  // a player "P" with stale test keys
        const char* thrown;
        bool cheats;
        const char* player;  // the current player's name afterwards
        const char* scene;   // "test_cutscene" afterwards, null: absent
        const char* stage;   // "test_cutscene_stage" afterwards, null: absent
    };
    // Only the exact lowercase "true" turns the cheats on. A cutscene loop with no scene throws.
    // With a scene, an "Anonymous" player is added when there is none. A stale stage stays when
    // only a scene is given, but any other options, even "Cutscene", clear both stale keys.
    const sCase cases[] = {
        {"cheats", {{"-use_cheats", "true"}}, false, nullptr, true, "", nullptr, nullptr},
        {"cheats upper case", {{"-use_cheats", "TRUE"}}, false, nullptr, false, "", nullptr, nullptr},
        {"cheats 1", {{"-use_cheats", "1"}}, false, nullptr, false, "", nullptr, nullptr},
        {"no scene", {{"-loop", "cutscene"}}, false, "Bad params for cut scene test", false, "", nullptr, nullptr},
        {"scene, no player", {{"-loop", "cutscene"}, {"scene", "3"}}, false, nullptr, false, "Anonymous", "3", nullptr},
        {"scene and stage", {{"-loop", "cutscene"}, {"scene", "2"}, {"stage", "5"}}, false, nullptr, false,
         "Anonymous", "2", "5"},
        {"stale keys", {}, true, nullptr, false, "P", nullptr, nullptr},
        {"stale stage, new scene", {{"-loop", "cutscene"}, {"scene", "4"}}, true, nullptr, false, "P", "4", "9"},
        {"other loop", {{"-loop", "Cutscene"}, {"scene", "4"}}, true, nullptr, false, "P", nullptr, nullptr},
    };
    const LMH::String sceneKey("test_cutscene"), stageKey("test_cutscene_stage");
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The old store is destroyed before the new one is made, so two never exist at once.
        prefs.reset();
        prefs = std::make_unique<cPrefs>(false);
        cPrefs& fresh = *prefs;
        if (c.withPlayer) {
            fresh.setCurrentUser(fresh.addUser(LMH::String("P")));
            // Both stale keys are written with -2, the same user argument the checks below read
            // them with.
            fresh.setString(sceneKey, LMH::String("8"), -2);
            fresh.setString(stageKey, LMH::String("9"), -2);
        }
        platform.options = c.options;
        loop->setCheatsEnabled(false);
        // The previous case's request taken.
        loop->setSwitchState(0);
        loop->switchLoop();
        // Set to 0 again after that step, so this case's request starts the switch from the
        // beginning.
        loop->setSwitchState(0);
        // messageOf yields "(nothing thrown)" when the call returns normally. A throwing case
        // skips the remaining checks.
        const std::string thrown = testsupport::messageOf([&] { loop->readTestOptions(); });
        EXPECT_EQ(thrown, c.thrown ? c.thrown : "(nothing thrown)");
        EXPECT_EQ(loop->areCheatsEnabled(), c.cheats);
        if (c.thrown) continue;
        EXPECT_EQ(fresh.getUserName(-2).toUtf8(), c.player);
        // One user whenever a name is expected, either the pre-made "P" or the added "Anonymous";
        // none otherwise.
        EXPECT_EQ(fresh.getUserCount(), *c.player ? 1u : 0u);
        EXPECT_EQ(fresh.hasKey(sceneKey, -2) ? fresh.getString(sceneKey, -2).toUtf8() : "absent",
                  c.scene ? c.scene : "absent");
        EXPECT_EQ(fresh.hasKey(stageKey, -2) ? fresh.getString(stageKey, -2).toUtf8() : "absent",
                  c.stage ? c.stage : "absent");
        // A cutscene request is left pending exactly when a scene value was stored.
        EXPECT_EQ(loop->isRequestPending() && loop->getRequestedKind() == LOOP_CUTSCENE, c.scene != nullptr);
    }
}

TEST_F(GeneralLoopOptionsTest, TimeKeysAnswerOnlyWhileTheCheatsAreOn) {
    loop->show();
    loop->enable();
    loop->activate();
    const u32 keys[] = {KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_INSERT, KEY_DELETE};
    // With the cheats off, no handler is bound for any of the four keys.
    for (u32 key : keys) EXPECT_TRUE(input.buttons[key].empty()) << key;

    loop->setCheatsEnabled(true);
    struct sCase {
        u32 key;
        f32 game, interface;
    };
    // Each key toggles one speed: PAGE_UP sets the game speed to 0.05 and PAGE_DOWN sets it to 20,
    // INSERT sets the interface speed to 0.05 and DELETE sets it to 20. A second press of the same
    // key sets that speed back to 1.
    const sCase presses[] = {
        {KEY_PAGE_UP, 0.05f, 1.0f}, {KEY_PAGE_UP, 1.0f, 1.0f},  {KEY_PAGE_DOWN, 20.0f, 1.0f},
        {KEY_PAGE_DOWN, 1.0f, 1.0f}, {KEY_INSERT, 1.0f, 0.05f}, {KEY_INSERT, 1.0f, 1.0f},
        {KEY_DELETE, 1.0f, 20.0f},   {KEY_DELETE, 1.0f, 1.0f},
    };
    for (const sCase& c : presses) {
        input.fire(CONTROL_KEY_DOWN + c.key);
        EXPECT_FLOAT_EQ(time.getSpeed(), c.game) << c.key;
        EXPECT_FLOAT_EQ(time.getSecondSpeed(), c.interface) << c.key;
    }

    // Disabled, then the cheats off: no key answers.
    loop->disable();
    for (u32 key : keys) EXPECT_TRUE(input.buttons[key].empty()) << key;
    loop->enable();
    EXPECT_EQ(input.buttons[KEY_PAGE_UP].size(), 1u);
    loop->setCheatsEnabled(false);
    for (u32 key : keys) EXPECT_TRUE(input.buttons[key].empty()) << key;
}

// ---- over the shipped assets ----

class GeneralLoopStage : public ::testing::Test {
protected:
    // The shipped assets are loaded once and shared by every test in the suite.
    static void SetUpTestSuite() { stage = new gameloopscene::sShippedStage(); }
    static void TearDownTestSuite() {
        delete stage;
        stage = nullptr;
    }

    void SetUp() override {
        testsupport::captureLog();
        // Saved so TearDown can restore it, so a hook set while the loop runs never outlives the
        // test.
        previousSoundHook = UI::getSoundHook();
        prefs = std::make_unique<cPrefs>(false);
    }
    void TearDown() override {
        // Only a started loop is released. The root is cleared afterwards in any case.
        if (loop) {
            UI::releaseControl(loop);
            UI::flushPendingReleases();
        }
        UI::setRootControl(nullptr);
        UI::setSoundHook(previousSoundHook);
        prefs.reset();
        Debug::setLogHook(nullptr);
    }

    // Started with fake loops for the logo and the menu; the level is the real one.
    void start() {
        loop = new cGeneralLoop();
        // The logo, menu and cutscene kinds make fake loops, and made always points at the newest
        // one. The level keeps its real entry.
        for (eLoopKind kind : {LOOP_LOGO, LOOP_MENU, LOOP_CUTSCENE}) {
            cGeneralLoop::sLoopKindEntry entry;
            entry.create = [this](cGeneralLoop& owner) {
                made = new cFakeLoop(&owner);
                return cGeneralLoop::sMadeLoop{made, made};
            };
            loop->setLoopKind(kind, entry);
        }
        loop->start();
    }
    void frame() {
        time.step(20);
        UI::updateAll();
    }
    // Frames until the dialogs have finished opening or closing.
    void settle() {
        // Capped at 500 frames of 20 ms, so a panel that never settles ends the wait instead of
        // hanging the test.
        for (int i = 0; i < 500 && !(loop->getOptionsPanel()->isIdle() && loop->getQuitConfirm()->isIdle()); ++i)
            frame();
    }
    // Frames until the kind runs; false when it doesn't after the limit.
    bool runTo(eLoopKind kind, int limit = 500) {
        for (int i = 0; i < limit; ++i) {
            // Checked before each frame, so it returns at once when the kind already runs. A kind
            // counts as running only in switch state 5 with nothing requested.
            if (loop->getSwitchState() == 5 && loop->getCurrentKind() == kind && !loop->isRequestPending()) return true;
            frame();
        }
        return false;
    }

    static inline gameloopscene::sShippedStage* stage = nullptr;
    cFakePlatform platform;
    uifixture::cManualTime time;
    uifixture::cFakeInput input;
    gameloopscene::cFakeCursor cursor;
    std::unique_ptr<cPrefs> prefs;
    cGeneralLoop* loop = nullptr;
    cFakeLoop* made = nullptr;
    UI::SoundHook previousSoundHook = nullptr;
};

TEST_F(GeneralLoopStage, StartsInTheLoggedOrderAndAsksForTheLogo) {
    start();
    // Each step once.
    const std::vector<std::string> expected = {
        "Load preferences",          "Load common resources",          "Load cursor modes",
        "Create the necessary loop", "Load levels",                    "Create marketing manager",
        "Create sound player",       "Create music player",            "Create ambient player",
        "Load sounds & music",       "Create cheat manager",           "Create common dialogs",
        "Create fade",               "Assign platform event handlers", "Activate general loop"};
    // Each start-up step is logged at notice level, exactly once and in this order.
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_NOTICE), expected);
    EXPECT_EQ(UI::getRootControl(), loop);
    EXPECT_TRUE(loop->isVisible() && loop->isEnabled() && loop->isActive());
    EXPECT_EQ(cursor.set, 0);
    EXPECT_NE(cUserData::getInstance(), nullptr);
    EXPECT_NE(cSoundPlayer::getInstance(), nullptr);
    EXPECT_NE(Fade::getInstance(), nullptr);
    EXPECT_TRUE(loop->isRequestPending());
    EXPECT_EQ(loop->getRequestedKind(), LOOP_LOGO);
    // Building a second general loop while one exists throws.
    EXPECT_EQ(testsupport::messageOf([] { cGeneralLoop second; }), "Object already exists.");

    // The logo, then the menu as the logo finishes.
    ASSERT_TRUE(runTo(LOOP_LOGO));
    // A finished logo makes the general loop request the menu by itself.
    made->setFinished(true);
    EXPECT_TRUE(runTo(LOOP_MENU));
}

TEST_F(GeneralLoopStage, ModalPanelsHoldTheLoopsBelowAndGiveTheCursorBack) {
    start();
    ASSERT_TRUE(runTo(LOOP_LOGO));
    cOptionsPanel* options = loop->getOptionsPanel();
    cQuitConfirm* quit = loop->getQuitConfirm();
    cGamePanel& credits = *new cGamePanel(loop);
    credits.enable();
    loop->setCreditsPanel(&credits);

    enum eStep { OPTIONS, QUIT, NO, OPTIONS_CLOSED };
    struct sCase {
        const char* what;
        eLoopKind kind;
        bool creditsShown;
        std::vector<eStep> steps;
        // After the last step: the loop's own flags, the panels' and the cursor records.
        bool loopActive, loopEnabled, optionsEnabled, creditsEnabled;
        std::size_t depth;
    };
    // Options hold the logo inactive and disabled, hold the menu inactive but enabled, and leave a
    // level running. Quit holds whatever lies below it, either the options or a shown credits
    // panel. A second options call leaves the depth at 1.
    const sCase cases[] = {
        {"options over the logo", LOOP_LOGO, false, {OPTIONS}, false, false, true, true, 1},
        {"options twice", LOOP_LOGO, false, {OPTIONS, OPTIONS}, false, false, true, true, 1},
        {"options over the menu", LOOP_MENU, false, {OPTIONS}, false, true, true, true, 1},
        {"options over a level", LOOP_GAME, false, {OPTIONS}, true, true, true, true, 1},
        {"quit over a level", LOOP_GAME, false, {QUIT}, false, false, true, true, 1},
        {"quit over the options", LOOP_MENU, false, {OPTIONS, QUIT}, false, true, false, true, 2},
        {"quit over the credits", LOOP_MENU, true, {OPTIONS, QUIT}, false, true, false, false, 2},
        {"no: back to the options", LOOP_MENU, false, {OPTIONS, QUIT, NO}, false, true, true, true, 1},
        {"no: back to the credits", LOOP_MENU, true, {OPTIONS, QUIT, NO}, false, true, false, true, 1},
        {"no: back to the level", LOOP_GAME, false, {QUIT, NO}, true, true, true, true, 0},
        {"options closed", LOOP_LOGO, false, {OPTIONS, OPTIONS_CLOSED}, true, true, true, true, 0},
        {"nothing to close", LOOP_MENU, false, {OPTIONS_CLOSED}, true, true, true, true, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is a fake one here: only its control is held or not.
        cGeneralLoop::sLoopKindEntry entry;
        // Replaced every case so LOOP_GAME makes a fresh fake loop, and made then points at the
        // running level.
        entry.create = [this](cGeneralLoop& owner) {
            made = new cFakeLoop(&owner);
            return cGeneralLoop::sMadeLoop{made, made};
        };
        loop->setLoopKind(LOOP_GAME, entry);
        loop->requestLoop(c.kind);
        ASSERT_TRUE(runTo(c.kind));
        // Marked before the steps, so it can be seen whether the cursor's values come back once
        // the last modal panel closes.
        cursor.set = 3;
        cursor.visible = false;
        if (c.creditsShown) credits.show();
        for (eStep step : c.steps) {
            switch (step) {
                case OPTIONS:
                    loop->showOptions();
                    break;
                case QUIT:
                    loop->showQuitConfirm();
                    break;
                case NO:
                    loop->closeModal();
                    break;
                case OPTIONS_CLOSED:
                    loop->onOptionsClosed();
                    break;
            }
            settle();
        }
        EXPECT_EQ(made->isActiveOwn(), c.loopActive);
        EXPECT_EQ(made->isEnabledOwn(), c.loopEnabled);
        EXPECT_EQ(options->isEnabledOwn(), c.optionsEnabled);
        EXPECT_EQ(credits.isEnabledOwn(), c.creditsEnabled);
        EXPECT_EQ(loop->getCursorDepth(), c.depth);
        // While any modal panel is open the cursor is reset to 0 and shown. At depth 0 the 3 and
        // the hidden state set above come back.
        EXPECT_EQ(cursor.set, c.depth ? 0 : 3);
        EXPECT_EQ(cursor.visible, c.depth != 0);

        // Put away for the next case.
        loop->getWindowManager().clear();
        quit->hide(false);
        settle();
        credits.hide();
        credits.enable();
        options->enable();
        while (loop->getCursorDepth()) loop->onOptionsClosed();
    }
    loop->setCreditsPanel(nullptr);
}

// The options panel's credits button opens the shipped credits over the disabled options; OK
// gives the options back.
TEST_F(GeneralLoopStage, TheCreditsOpenOverTheOptionsAndOkReturnsToThem) {
    start();
    ASSERT_TRUE(runTo(LOOP_LOGO));
    cOptionsPanel* options = loop->getOptionsPanel();
    auto* credits = dynamic_cast<cCreditsPanel*>(loop->getCreditsPanel());
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->isVisible());
    // At least two pages are needed so that next can move to index 1.
    ASSERT_GE(credits->getPages().size(), 2u);
    auto idle = [&] {
        for (int i = 0; i < 500 && !(options->isIdle() && credits->isIdle()); ++i) frame();
    };
    loop->showOptions();
    idle();
    options->getCreditsButton()->fireClick();
    idle();
    EXPECT_TRUE(credits->isVisible() && credits->isEnabled());
    EXPECT_TRUE(options->isVisible());
    // Its own enabled flag is off while the credits sit above it, even though the options stay
    // visible.
    EXPECT_FALSE(options->isEnabledOwn());
    EXPECT_EQ(credits->getCurrentPage(), 0u);
    EXPECT_FALSE(credits->getNameText()->getText().isEmpty());
    credits->getNextButton()->fireClick();
    EXPECT_EQ(credits->getCurrentPage(), 1u);

    credits->getOkButton()->fireClick();
    idle();
    EXPECT_FALSE(credits->isVisible());
    EXPECT_TRUE(options->isVisible() && options->isEnabledOwn());
    // Opened again, from the first page.
    options->getCreditsButton()->fireClick();
    idle();
    EXPECT_EQ(credits->getCurrentPage(), 0u);
}

TEST_F(GeneralLoopStage, LosingTheFocusPausesARunningLevelOnly) {
    prefs->setCurrentUser(prefs->addUser(LMH::String("P")));
    start();
    ASSERT_TRUE(runTo(LOOP_LOGO));
    // In the menu: nothing happens.
    loop->requestLoop(LOOP_MENU);
    ASSERT_TRUE(runTo(LOOP_MENU));
    platform.deactivateEvent.fire();
    EXPECT_TRUE(made->isActiveOwn() && made->isEnabledOwn());

    loop->requestLoop(LOOP_GAME);
    ASSERT_TRUE(runTo(LOOP_GAME, 2000));
    cGameLoop* level = loop->getGameLoop();
    ASSERT_NE(level, nullptr);
    // The real level is driven to play: first its intro state, then its start panel settled and
    // visible, then that panel's BUTTON clicked, then playing. Each wait is capped at 2000 frames.
    for (int i = 0; i < 2000 && level->getState() != eGameLoopState::INTRO; ++i) frame();
    for (int i = 0; i < 2000 && !(level->getStartPanel()->isIdle() && level->getStartPanel()->isVisible()); ++i)
        frame();
    level->getStartPanel()->getControls().getButton(LMH::String("BUTTON"))->fireClick();
    for (int i = 0; i < 2000 && level->getState() != eGameLoopState::PLAYING; ++i) frame();
    ASSERT_EQ(level->getState(), eGameLoopState::PLAYING);

    // Finished: the level is left alone.
    level->setFinished(true);
    // A finished level gets no escape panel on losing the focus. Once it is unfinished again, a
    // new loss of focus after regaining it shows the panel.
    platform.deactivateEvent.fire();
    EXPECT_FALSE(level->getEscPanel()->isVisible());
    level->setFinished(false);
    platform.activateEvent.fire();
    EXPECT_FALSE(level->getEscPanel()->isVisible());
    platform.deactivateEvent.fire();
    EXPECT_TRUE(level->getEscPanel()->isVisible());
}

}  // namespace
