// The window stack over game panels that open and close along made-up curves, and the fade.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Delegate.h"
#include "ui/Fade.h"
#include "ui/GamePanel.h"
#include "ui/UISettings.h"
#include "ui/WindowManager.h"

namespace {

using testsupport::messageOf;

// A function-local static, so the plain function used as the sound hook can reach it; it persists
// across tests, which is why SetUp clears it.
std::vector<std::string>& sounds() {
    static std::vector<std::string> played;
    return played;
}

// The installed sound hook: appends each sound name as UTF-8, in play order.
void recordWindowSound(const LMH::String& sound) { sounds().push_back(sound.toUtf8()); }

// Counts the manager's events; each member function is subscribed through a delegate to the
// fixture's instance.
struct sEventCounts {
    int first = 0;
    int emptied = 0;
    int changed = 0;
    void onFirst() { ++first; }
    void onEmptied() { ++emptied; }
    void onChanged() { ++changed; }
};

// Panels open along "appear" and close along "disappear", each 0.1 s.
class WindowManagerTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sounds().clear();
        UI::setSoundHook(&recordWindowSound);
        // Curve names are the folder followed by ".alpha", inside the set the panel ini names;
        // alpha runs 0 to 255 on appear and back on disappear.
        resources->addCurve("panels.curve", "appear.alpha", {{0.0f, 0.0f}, {0.1f, 255.0f}});
        resources->addCurve("panels.curve", "disappear.alpha", {{0.0f, 255.0f}, {0.1f, 0.0f}});
        // Section P starts invisible and names that curve set, its appear and disappear folders,
        // and the sounds "open" and "close".
        ini = resources->addIni("panel.ini",
                                "[P]\nvisible = 0\ncurve = panels.curve\nappear_folder = appear\n"
                                "disappear_folder = disappear\nappear_sound = open\ndisappear_sound = close\n");
        // Made under the root, so the tree releases it at TearDown; init runs before the events
        // are subscribed.
        manager = new cWindowManager(root());
        manager->init();
        manager->firstWindowEvent.subscribe(makeDelegate(&counts, &sEventCounts::onFirst));
        manager->emptiedEvent.subscribe(makeDelegate(&counts, &sEventCounts::onEmptied));
        manager->stackChangedEvent.subscribe(makeDelegate(&counts, &sEventCounts::onChanged));
    }
    void TearDown() override {
        // The hook is removed before the base TearDown releases the tree, so no late sound is
        // recorded into a finished test.
        UI::setSoundHook(nullptr);
        UiTest::TearDown();
    }

    // A closed panel under the root with its own depth settings.
    cGamePanel* makePanel(f32 deep) {
        cGamePanel* panel = new cGamePanel(root());
        panel->init();
        // load comes before setDeep, so the given depth replaces any depth the ini could set.
        panel->load(*ini, "P");
        panel->setDeep(deep);
        return panel;
    }
    // Frames until the condition holds; false when it never does within a second.
    template <class Condition>
    bool runUntil(Condition condition) {
        // At most 60 frames of 16 ms (0.96 s); the final check counts a condition that the last
        // frame made true.
        for (int i = 0; i < 60 && !condition(); ++i) frame(16);
        return condition();
    }
    bool opened(cGamePanel* panel) {
        // Open means the appear curve has ended (idle) and the panel is visible.
        return runUntil([&] { return panel->isIdle() && panel->isVisible(); });
    }

    iIni* ini = nullptr;
    cWindowManager* manager = nullptr;
    sEventCounts counts;
};

TEST_F(WindowManagerTest, TheTopWindowAloneIsEnabledOnceItHasAppearedAndTheCoveredOneIsHidden) {
    cGamePanel* lower = makePanel(3.0f);
    cGamePanel* upper = makePanel(4.0f);
    manager->showWindow(lower);
    EXPECT_EQ(counts.first, 1);
    EXPECT_EQ(counts.changed, 1);
    EXPECT_TRUE(lower->isVisible());
    EXPECT_FALSE(lower->isEnabled()) << "disabled while its appear curve runs";
    ASSERT_TRUE(opened(lower));
    EXPECT_TRUE(lower->isEnabled());

    sounds().clear();
    manager->showWindow(upper);
    EXPECT_EQ(counts.first, 1) << "only a push onto an empty stack";
    EXPECT_EQ(counts.changed, 2);
    EXPECT_EQ(manager->getTopWindow(), upper);
    // With the manager's defaults, the bottom window gets depth 8500 and each window above it 100
    // more, here 8600, whatever depths the panels had.
    EXPECT_EQ(lower->getDeep(), 8500.0f);
    EXPECT_EQ(upper->getDeep(), 8600.0f);
    EXPECT_FALSE(lower->isInheritDeep());
    EXPECT_FALSE(upper->isInheritDeep());
    EXPECT_FALSE(lower->isEnabled());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"open", "close"})) << "the upper opens, the lower is put away";

    // Every frame: the upper is enabled exactly when its appear curve has ended.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(upper->isEnabled(), upper->isIdle()) << "frame " << i;
        EXPECT_FALSE(lower->isEnabled()) << "frame " << i;
        frame(16);
    }
    EXPECT_TRUE(upper->isIdle());
    EXPECT_TRUE(upper->isEnabled());
    EXPECT_FALSE(lower->isVisible());
    EXPECT_EQ(manager->getStack().size(), 2u) << "a covered window that has gone is still on the stack";
}

TEST_F(WindowManagerTest, ClosingTheUpperReopensTheLowerAndTheLastCloseEmptiesTheStackAndRestoresDepths) {
    cGamePanel* lower = makePanel(3.0f);
    cGamePanel* upper = makePanel(4.0f);
    // The parent depth is set before the push so the test can check it comes back unchanged once
    // the stack empties.
    lower->setParentDeep(11.0f);
    manager->showWindow(lower);
    ASSERT_TRUE(opened(lower));
    manager->showWindow(upper);
    ASSERT_TRUE(opened(upper));
    ASSERT_FALSE(lower->isVisible());

    sounds().clear();
    upper->hide(true);
    ASSERT_TRUE(runUntil([&] { return manager->getTopWindow() == lower; }));
    EXPECT_EQ(counts.changed, 3);
    EXPECT_EQ(counts.emptied, 0);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"close", "open"})) << "the lower opens again with its sound";
    // Once popped, a window regains its own depth and inherits again.
    EXPECT_EQ(upper->getDeep(), 4.0f);
    EXPECT_TRUE(upper->isInheritDeep());
    EXPECT_TRUE(lower->isVisible());
    EXPECT_EQ(lower->getDeep(), 8500.0f);
    EXPECT_FALSE(lower->isEnabled()) << "not before its appear curve has run";
    ASSERT_TRUE(opened(lower));
    EXPECT_TRUE(lower->isEnabled());

    lower->hide(true);
    ASSERT_TRUE(runUntil([&] { return manager->isEmpty(); }));
    // Extra frames make sure that no late emptied or changed event follows the pop.
    for (int i = 0; i < 5; ++i) frame(16);
    EXPECT_EQ(counts.emptied, 1);
    EXPECT_EQ(counts.changed, 3) << "a pop that leaves nothing is not a change of the top";
    EXPECT_EQ(manager->getTopWindow(), nullptr);
    EXPECT_EQ(lower->getDeep(), 3.0f);
    EXPECT_EQ(lower->getParentDeep(), 11.0f);
    EXPECT_TRUE(lower->isInheritDeep());
    EXPECT_FALSE(lower->isVisible());
}

TEST_F(WindowManagerTest, AWindowCoveredWhileStillOpeningIsPutAwayAndOpensAgainLater) {
    cGamePanel* lower = makePanel(0.0f);
    cGamePanel* upper = makePanel(0.0f);
    manager->showWindow(lower);
    // One 16 ms frame is under the 0.1 s appear curve, so lower is still opening when it is
    // covered.
    frame(16);
    ASSERT_FALSE(lower->isIdle());
    manager->showWindow(upper);
    ASSERT_TRUE(opened(upper));
    ASSERT_TRUE(runUntil([&] { return !lower->isVisible(); })) << "not left on screen under the top";
    EXPECT_FALSE(lower->isEnabled());
    EXPECT_EQ(manager->getStack().size(), 2u);

    upper->hide(false);
    ASSERT_TRUE(runUntil([&] { return manager->getTopWindow() == lower; }));
    ASSERT_TRUE(opened(lower));
    EXPECT_TRUE(lower->isEnabled());
    EXPECT_FALSE(lower->isFinished());
}

TEST_F(WindowManagerTest, ALowerWindowStillClosingWhenUncoveredOpensAgain) {
    // The lower one's put-away curve outlasts the upper one's whole life.
    resources->addCurve("panels.curve", "slow.alpha", {{0.0f, 255.0f}, {5.0f, 0.0f}});
    cGamePanel* lower = makePanel(0.0f);
    lower->setCurves("panels.curve", "appear", "slow");
    cGamePanel* upper = makePanel(0.0f);
    // Empty folder names give upper no appear or disappear curves.
    upper->setCurves("panels.curve", "", "");
    manager->showWindow(lower);
    ASSERT_TRUE(opened(lower));
    manager->showWindow(upper);
    ASSERT_FALSE(lower->isIdle());
    upper->hide(false);
    frame(16);
    EXPECT_EQ(manager->getTopWindow(), lower);
    EXPECT_TRUE(lower->isVisible());
    EXPECT_FALSE(lower->isFinished());
    ASSERT_TRUE(opened(lower));
    for (int i = 0; i < 5; ++i) frame(16);
    EXPECT_EQ(manager->getTopWindow(), lower) << "still open, not popped as a finished window";
}

TEST_F(WindowManagerTest, ClearHidesEveryWindowRestoresItsDepthsAndFiresEmptiedOnlyWhenThereWereWindows) {
    // Clearing an empty stack must not fire emptied.
    manager->clear();
    EXPECT_EQ(counts.emptied, 0);

    cGamePanel* lower = makePanel(3.0f);
    cGamePanel* upper = makePanel(4.0f);
    manager->showWindow(lower);
    manager->showWindow(upper);
    ASSERT_TRUE(opened(upper));
    manager->clear();
    EXPECT_EQ(counts.emptied, 1);
    EXPECT_TRUE(manager->isEmpty());
    EXPECT_EQ(lower->getDeep(), 3.0f);
    EXPECT_EQ(upper->getDeep(), 4.0f);
    EXPECT_TRUE(lower->isInheritDeep());
    EXPECT_TRUE(upper->isInheritDeep());
    EXPECT_FALSE(upper->isEnabled()) << "its hide has started";
    ASSERT_TRUE(runUntil([&] { return !upper->isVisible() && upper->isIdle(); }));
    EXPECT_FALSE(lower->isVisible());
    // A second clear after the stack is empty again fires nothing.
    manager->clear();
    EXPECT_EQ(counts.emptied, 1);

    // Cleared while its appear curve still runs: it closes all the same.
    manager->showWindow(upper);
    ASSERT_FALSE(upper->isIdle());
    manager->clear();
    EXPECT_EQ(counts.emptied, 2);
    ASSERT_TRUE(runUntil([&] { return !upper->isVisible() && upper->isIdle(); }));
    EXPECT_TRUE(upper->isFinished());
}

TEST_F(WindowManagerTest, LoadReadsTheDepthsAndKeepsTheDefaultsForAbsentKeys) {
    // Section B has no deep_step, so the manager keeps its default of 100.
    resources->addIni("wm.ini", "[A]\nstart_deep = 100\ndeep_step = 5\n[B]\nstart_deep = 200\n");
    manager->load(*resources->getIni("wm.ini"), "A");
    EXPECT_EQ(manager->getStartDeep(), 100.0f);
    EXPECT_EQ(manager->getDeepStep(), 5.0f);
    // Made under the root so that the tree releases it at TearDown.
    cWindowManager* other = new cWindowManager(root());
    other->init();
    other->load(*resources->getIni("wm.ini"), "B");
    EXPECT_EQ(other->getStartDeep(), 200.0f);
    EXPECT_EQ(other->getDeepStep(), 100.0f);
}

// ---- fade ----

class FadeTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The rate override is shared by every fade, so it is reset before and after each test so
        // that none leaks into the next.
        Fade::setRateOverride(0.0f);
    }
    void TearDown() override {
        Fade::setRateOverride(0.0f);
        UiTest::TearDown();
    }
    // One frame whose interface step is the given seconds (the clock's own step stops at 0.1 s).
    void interfaceFrame(f32 seconds) {
        // The clock's step is capped at 0.1 s, so a 100 ms frame is scaled by the speed: 0.5 s
        // gives speed 5.
        time->setSecondSpeed(seconds / 0.1f);
        frame(100);
        time->setSecondSpeed(1.0f);
    }
    Fade* makeFade(const std::string& keys) {
        // Always this path, which init loads (see the load and unload test); visible = 1 precedes
        // the test's keys.
        resources->addIni("config/common/fade.ini", "[COMMON]\nvisible = 1\n" + keys);
        Fade* fade = new Fade(root());
        fade->init();
        return fade;
    }
};

TEST_F(FadeTest, InitReadsFadeTimeStartsFullyBrightAndASecondFadeIsRefused) {
    Fade* fade = makeFade("fade_time = 2\nposition = 7, 9\n");
    EXPECT_EQ(Fade::getInstance(), fade);
    // 255 per fade_time of 2 seconds.
    EXPECT_EQ(fade->getRate(), 127.5f);
    EXPECT_EQ(fade->getBrightness(), 255.0f);
    EXPECT_FALSE(fade->isFading());
    EXPECT_EQ(fade->getPosition(), sVector2(7.0f, 9.0f));

    const std::size_t children = root()->getChildren().size();
    // The second construction must throw; messageOf catches it and returns its message.
    EXPECT_EQ(messageOf([&] { new Fade(root()); }), "Object already exists.");
    EXPECT_EQ(root()->getChildren().size(), children) << "nothing half-made is left in the tree";
    EXPECT_EQ(Fade::getInstance(), fade);
}

TEST_F(FadeTest, ItsIniDocumentIsLoadedByInitAndUnloadedByRelease) {
    Fade* fade = makeFade("");
    EXPECT_EQ(resources->loads, std::vector<std::string>{"config/common/fade.ini"});
    EXPECT_EQ(resources->counts["config/common/fade.ini"], 1);
    UI::releaseControl(fade);
    UI::flushPendingReleases();
    EXPECT_EQ(resources->unloads, std::vector<std::string>{"config/common/fade.ini"});
    EXPECT_EQ(resources->counts.count("config/common/fade.ini"), 0u);
}

TEST_F(FadeTest, WithoutFadeTimeTheRateIsOneSecondFromBlackToFull) {
    EXPECT_EQ(makeFade("")->getRate(), 255.0f);
}

TEST_F(FadeTest, BrightnessMapsToAlphaWithinRange) {
    Fade* fade = makeFade("");
    const struct {
        f32 brightness, alpha;
    } cases[] = {{255.0f, 0.0f}, {0.0f, 1.0f}, {51.0f, 0.8f}, {300.0f, 0.0f}, {-10.0f, 1.0f}};
    for (const auto& c : cases) {
        fade->setBrightness(c.brightness);
        EXPECT_FLOAT_EQ(fade->getAlpha(), c.alpha) << c.brightness;
    }
}

TEST_F(FadeTest, AStepRunsAtTheDurationsRateOrAtFadeTimesForADurationOfZero) {
    Fade* fade = makeFade("fade_time = 2\n");
    // The rate is 255 / duration, or the fade_time rate of 127.5 when the duration is 0: darken 0
    // gives 255 - 63.75 = 191.25, 1 gives 127.5, 4 gives 255 - 31.875 = 223.125; brighten 0 gives
    // 63.75, and 0.5 (rate 510) reaches 255 and stops there.
    const struct {
        bool darken;
        f32 duration;
        f32 from;
        f32 afterHalfASecond;
    } cases[] = {
        {true, 0.0f, 255.0f, 191.25f},   // 255 / fade_time
        {true, 1.0f, 255.0f, 127.5f},
        {true, 4.0f, 255.0f, 223.125f},
        {false, 0.0f, 0.0f, 63.75f},
        {false, 0.5f, 0.0f, 255.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.darken ? "darken " : "brighten ") << c.duration);
        fade->setBrightness(c.from);
        if (c.darken) {
            fade->startDarken(c.duration);
        } else {
            fade->startBrighten(c.duration);
        }
        EXPECT_TRUE(fade->isFading());
        interfaceFrame(0.5f);
        EXPECT_NEAR(fade->getBrightness(), c.afterHalfASecond, 0.01f);
    }
}

TEST_F(FadeTest, AStepEndsAtItsLimitInTheFrameThatReachesIt) {
    Fade* fade = makeFade("");
    // At rate 255, half a second would take away 127.5 from 100, so the step clamps at 0 and ends
    // in that frame.
    fade->setBrightness(100.0f);
    fade->startDarken(1.0f);
    interfaceFrame(0.5f);
    EXPECT_EQ(fade->getBrightness(), 0.0f);
    EXPECT_FALSE(fade->isFading());
    EXPECT_EQ(fade->getStep(), u32(Fade::STEP_NONE));

    fade->setBrightness(200.0f);
    fade->startBrighten(1.0f);
    // An ordinary 100 ms frame adds 25.5, giving 225.5, so the step is still running.
    frame(100);
    EXPECT_TRUE(fade->isFading());
    interfaceFrame(0.5f);
    EXPECT_EQ(fade->getBrightness(), 255.0f);
    EXPECT_FALSE(fade->isFading());
    interfaceFrame(0.5f);
    EXPECT_EQ(fade->getBrightness(), 255.0f) << "an ended step changes nothing";
}

TEST_F(FadeTest, TheRateOverrideIsSharedByEveryFadeStartedSince) {
    Fade* fade = makeFade("fade_time = 2\n");
    fade->startDarken(0.5f);
    // Starting a step sets the shared override to 255 / duration: 0.5 s gives 510, and a duration
    // of 0 sets 0.
    EXPECT_EQ(Fade::getRateOverride(), 510.0f);
    fade->startDarken(0.0f);
    EXPECT_EQ(Fade::getRateOverride(), 0.0f);
    // A rate set from elsewhere drives the step already running.
    Fade::setRateOverride(51.0f);
    // Speed 10 over a 100 ms frame makes one second at 51 per second, so 255 falls to 204.
    interfaceFrame(1.0f);
    EXPECT_NEAR(fade->getBrightness(), 204.0f, 0.01f);
}

}  // namespace
