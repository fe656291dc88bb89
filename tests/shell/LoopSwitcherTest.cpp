// The loop switcher paced by a loader whose state the test sets, the groups it hands over and
// unloads, and the flow from a finished loop to the next request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GeneralLoopFakes.h"
#include "TestSupport.h"
#include "core/Prefs.h"
#include "progress/UserData.h"
#include "shell/GeneralLoop.h"
#include "ui/ResourceLoader.h"
#include "ui/UIPasses.h"
#include "ui/UiFakes.h"
#include "ui/UiFixture.h"

namespace {

using generalloopfakes::texts;

TEST(FlowDecider, EveryRowOfTheTable) {
    const eGameMode career = eGameMode::CAREER, endless = eGameMode::ENDLESS;
    struct sCase {
        const char* what;
        eLoopKind kind;
        i32 result;
        bool testCutscene;
        i32 cutscene;
        eGameMode mode;
        i32 restaurant, level;
        eLoopKind next;
        bool quit;
        i32 newCutscene;
    };
    const sCase cases[] = {
        {"logo", LOOP_LOGO, 7, false, 1, career, 0, 0, LOOP_MENU, false, 0},
        {"test cut-scene again", LOOP_CUTSCENE, 0, true, 4, career, 0, 0, LOOP_CUTSCENE, false, 0},
        {"last cut-scene", LOOP_CUTSCENE, 0, false, 4, career, 0, 0, LOOP_MENU, false, 0},
        {"restaurant cut-scene", LOOP_CUTSCENE, 3, false, 2, career, 1, 0, LOOP_GAME, false, 0},
        {"first level of a restaurant", LOOP_MENU, 0, false, 1, career, 1, 0, LOOP_CUTSCENE, false, 2},
        {"later level", LOOP_MENU, 0, false, 1, career, 1, 3, LOOP_GAME, false, 0},
        {"endless", LOOP_MENU, 0, false, 1, endless, 1, 0, LOOP_GAME, false, 0},
        {"menu quits", LOOP_MENU, 1, false, 1, career, 0, 0, LOOP_NONE, true, 0},
        {"menu again", LOOP_MENU, 2, false, 1, career, 0, 0, LOOP_MENU, false, 0},
        {"menu other", LOOP_MENU, 3, false, 1, career, 0, 0, LOOP_NONE, false, 0},
        {"game 1", LOOP_GAME, 1, false, 1, career, 0, 4, LOOP_MENU, false, 0},
        {"game 2", LOOP_GAME, 2, false, 1, career, 0, 4, LOOP_MENU, false, 0},
        {"game 3", LOOP_GAME, 3, false, 1, career, 0, 4, LOOP_MENU, false, 0},
        {"new world", LOOP_GAME, 4, false, 1, career, 2, 0, LOOP_CUTSCENE, false, 3},
        {"game complete", LOOP_GAME, 5, false, 1, career, 2, 19, LOOP_CUTSCENE, false, 4},
        {"play on", LOOP_GAME, 0, false, 1, career, 0, 4, LOOP_GAME, false, 0},
        {"above 5", LOOP_GAME, 6, false, 1, career, 0, 4, LOOP_GAME, false, 0},
        {"no loop", LOOP_NONE, 0, false, 1, career, 0, 0, LOOP_NONE, false, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        sFlowState state;
        state.kind = c.kind;
        state.result = c.result;
        state.testCutscene = c.testCutscene;
        state.cutsceneNumber = c.cutscene;
        state.mode = c.mode;
        state.restaurant = c.restaurant;
        state.level = c.level;
        const sFlowDecision decision = decideFlow(state);
        EXPECT_EQ(decision.next, c.next);
        EXPECT_EQ(decision.quit, c.quit);
        EXPECT_EQ(decision.cutsceneNumber, c.newCutscene);
    }
}

using LoopSwitcherTest = generalloopfakes::BareGeneralLoopTest;

TEST_F(LoopSwitcherTest, WalksItsStatesOnTheLoadersAndTakesALateRequestAtTheEnd) {
    loop->requestLoop(LOOP_LOGO);
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_FALSE(loop->isRequestPending());
    // Queued while the loader is idle: the logo's group, in 20 ms steps.
    EXPECT_EQ(stepAt(0), 2);
    EXPECT_EQ(texts(std::vector<LMH::String>(loader->getQueue().begin(), loader->getQueue().end())),
              std::vector<std::string>{"branding"});
    EXPECT_EQ(loader->getPacingMode(), u32(cResourceLoader::PACING_TIME));
    EXPECT_EQ(loader->getBudgetPerStep(), 20000);
    EXPECT_TRUE(loader->isRequested());
    EXPECT_TRUE(loader->isVisibleOwn() && loader->isActiveOwn());
    // The loading screen coming up: nothing yet.
    EXPECT_EQ(stepAt(1), 2);
    EXPECT_EQ(platform.throttleOffs, 0);
    // Shown: the switcher starts the load.
    EXPECT_EQ(stepAt(2), 3);
    EXPECT_EQ(loader->getState(), u32(cResourceLoader::STATE_LOADING));
    EXPECT_FALSE(loader->isRequested());
    EXPECT_EQ(platform.throttleOffs, 1);
    EXPECT_EQ(madeKinds.size(), 0u);
    // Loaded: the loop is made, hidden and idle.
    EXPECT_EQ(stepAt(3), 3);
    EXPECT_EQ(stepAt(4), 4);
    EXPECT_EQ(loop->getCurrentKind(), LOOP_LOGO);
    ASSERT_EQ(madeKinds, std::vector<i32>{LOOP_LOGO});
    EXPECT_FALSE(made->isVisibleOwn() || made->isEnabledOwn() || made->isActiveOwn());
    // The loading screen going away: then the loop shows and takes input.
    EXPECT_EQ(stepAt(4), 4);
    EXPECT_EQ(stepAt(0), 5);
    EXPECT_TRUE(made->isVisibleOwn() && made->isEnabledOwn() && made->isActiveOwn());
    EXPECT_FALSE(loader->isVisibleOwn() || loader->isActiveOwn());
    // Running, not finished: the switcher waits in state 5.
    EXPECT_EQ(stepAt(0), 5);

    // A request made while loading is taken once the switcher is back in state 5.
    made->setFinished(true);
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_EQ(loop->getRequestedKind(), LOOP_MENU);
    stepAt(0);
    for (u32 state : {2u, 4u}) stepAt(state);
    loop->requestLoop(LOOP_GAME);
    EXPECT_EQ(stepAt(4), 4);
    EXPECT_EQ(stepAt(0), 5);
    EXPECT_TRUE(loop->isRequestPending());
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_EQ(loop->getRequestedKind(), LOOP_GAME);
    EXPECT_FALSE(loop->isRequestPending());
}

TEST_F(LoopSwitcherTest, AFrameRunsTheSwitcherOnUntilItWaitsAndASwitchShowingNothingIsHurried) {
    // Whole frames with the real loader, switched on as start leaves it: the switcher's state
    // after each, and whether the frame asked the platform not to wait for the next.
    loop->show();
    loop->enable();
    loop->activate();
    std::vector<bool> hurried;
    auto frames = [&](int count) {
        std::vector<i32> states;
        for (int i = 0; i < count; ++i) {
            const int before = platform.hurries;
            loop->update();
            states.push_back(loop->getSwitchState());
            hurried.push_back(platform.hurries != before);
        }
        return states;
    };
    loop->requestLoop(LOOP_LOGO);
    // The request is taken and the groups queued in the first frame; the loader sets the pace.
    EXPECT_EQ(frames(6), (std::vector<i32>{2, 2, 3, 3, 4, 5}));
    ASSERT_EQ(madeKinds, std::vector<i32>{LOOP_LOGO});
    EXPECT_TRUE(made->isVisibleOwn() && made->isEnabledOwn() && made->isActiveOwn());
    EXPECT_EQ(resources.loads, std::vector<std::string>{"branding"});
    EXPECT_EQ(frames(1), std::vector<i32>{5});
    // No screen up: every frame of the switch is hurried, none once the loop runs.
    EXPECT_EQ(hurried, (std::vector<bool>{true, true, true, true, true, false, false}));

    // Finished: the decision, the next request and its groups in one frame; with a loading
    // screen up nothing is hurried.
    struct cScreen : iLoadVisualizer {
        void setProgress(u32, u32) override {}
        void show() override {}
        void hide() override {}
        bool isShown() override { return true; }
        bool isHidden() override { return true; }
    } screen;
    loader->setVisualizer(&screen);
    made->setFinished(true);
    hurried.clear();
    EXPECT_EQ(frames(2), (std::vector<i32>{2, 2}));
    EXPECT_EQ(loop->getRequestedKind(), LOOP_MENU);
    EXPECT_EQ(loader->getTotal(), 3u);
    EXPECT_EQ(hurried, (std::vector<bool>{false, false}));
}

TEST_F(LoopSwitcherTest, AFinishedLoopThatIsNotIdleIsLeftRunning) {
    switchTo(LOOP_GAME);
    ASSERT_NE(made, nullptr);
    made->setFinished(true);
    made->setResult(2);
    made->idle = false;
    EXPECT_EQ(stepAt(0), 5);
    EXPECT_NE(loop->getLoopControl(), nullptr);
    made->idle = true;
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_EQ(loop->getRequestedKind(), LOOP_MENU);
    EXPECT_EQ(loop->getLoopControl(), nullptr);
}

TEST_F(LoopSwitcherTest, SharedGroupsStayLoadedAndAReloadLoadsEverythingAgain) {
    switchTo(LOOP_MENU);
    EXPECT_EQ(texts(loop->getLoadedGroups()), (std::vector<std::string>{"menu", "shared", "trophy"}));
    resources.unloads.clear();

    // Menu to level: only the menu's own group goes, only the level's own group comes.
    loop->requestLoop(LOOP_GAME);
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_EQ(stepAt(0), 2);
    EXPECT_EQ(resources.unloads, std::vector<std::string>{"menu"});
    EXPECT_EQ(texts(loop->getLoadedGroups()), (std::vector<std::string>{"game", "shared", "trophy"}));
    for (u32 state : {2u, 4u, 0u}) stepAt(state);
    EXPECT_EQ(emptyQueue(), std::vector<std::string>{"game"});
    resources.unloads.clear();

    // The HD switch: the running level's next decision rebuilds it with every group again.
    loop->requestReload();
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_EQ(loop->getRequestedKind(), LOOP_GAME);
    EXPECT_EQ(loop->getLoopControl(), nullptr);
    EXPECT_EQ(stepAt(0), 2);
    EXPECT_FALSE(loop->isReloadSet());
    EXPECT_EQ(resources.unloads, (std::vector<std::string>{"game", "shared", "trophy"}));
    EXPECT_EQ(emptyQueue(), (std::vector<std::string>{"shared", "game", "trophy"}));
}

TEST_F(LoopSwitcherTest, AKindWithoutALoopFinishesAtOnceWithResultZeroAndWarnsOnce) {
    prefs->addUser(LMH::String("P"));
    prefs->setCurrentUser(0);
    cUserData user;
    user.cutsceneNumber = 2;
    loop->setLoopKind(LOOP_CUTSCENE, cGeneralLoop::sLoopKindEntry());
    const std::string warning = "No loop of kind 2 yet: it counts as finished with result 0.";
    for (int round = 0; round < 2; ++round) {
        switchTo(LOOP_CUTSCENE);
        EXPECT_EQ(loop->getLoopControl(), nullptr);
        EXPECT_EQ(stepAt(0), 1);
        EXPECT_EQ(loop->getRequestedKind(), LOOP_GAME);
    }
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING), std::vector<std::string>{warning});

    // The test cut-scene repeats; the cut-scene number moves on for a restaurant's first level.
    prefs->setString(LMH::String("test_cutscene"), LMH::String("3"), -2);
    switchTo(LOOP_CUTSCENE);
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_EQ(loop->getRequestedKind(), LOOP_CUTSCENE);
    prefs->removeKey(LMH::String("test_cutscene"), -2);
    user.mode = eGameMode::CAREER;
    user.restaurant = 2;
    user.level = 0;
    switchTo(LOOP_MENU);
    made->setFinished(true);
    EXPECT_EQ(stepAt(0), 1);
    EXPECT_EQ(loop->getRequestedKind(), LOOP_CUTSCENE);
    EXPECT_EQ(user.cutsceneNumber, 3);
}

}  // namespace
