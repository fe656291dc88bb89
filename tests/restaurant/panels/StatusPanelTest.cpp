// The status panel over small panel files of its own, a fake host for the game loop, the window
// manager and the tutorial, and user data set by each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "platform/Texture.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/ShippedAssets.h"
#include "restaurant/panels/StatusPanel.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/CurveController.h"
#include "ui/PanelKit.h"
#include "ui/Picture.h"
#include "ui/PictureVariants.h"
#include "ui/Text.h"
#include "ui/TextFakes.h"

namespace {

using levelfixture::LevelTest;

// Non-finite inputs for the math tables below; each pile and clock count must still come out as a
// plain count inside its range.
const f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
const f32 kInf = std::numeric_limits<f32>::infinity();

// The controls both modes share; the mode's own ones are appended.
const char kSharedControls[] =
    "[COMMON]\nmax_stack_size = 10\n"
    "[TEXT_DAY]\ncontrol = text\n[TEXT_CASH]\ncontrol = text\n"
    "[TEXT_GOAL]\ncontrol = text\nstring = status_goal\n"
    "[TEXT_EXPERT_GOAL]\ncontrol = text\nstring = status_expert_goal\n"
    "[TEXT_CLOSED]\ncontrol = text\nvisible = 0\ncurve = status\nfolder = closed\n"
    "[PICTURE_GOLD]\ncontrol = picture_stack\n[PICTURE_SILVER]\ncontrol = picture_stack\n"
    "[PICTURE_SILVER_FULL]\ncontrol = picture\n"
    "[BUTTON_MENU]\ncontrol = button\nbutton_type = button\nsize = 40, 20\n"
    "[BUTTON_SKIP_TUTORIAL]\ncontrol = button\nbutton_type = button\nsize = 40, 20\n"
    "[BUTTON_SHOW_TUTORIAL]\ncontrol = button\nbutton_type = button\nsize = 40, 20\n"
    "[PANEL_TOP_LEFT]\ncontrol = game_panel\n[PANEL_TOP_RIGHT]\ncontrol = game_panel\n"
    "[PANEL_BOTTOM_LEFT]\ncontrol = game_panel\n[PANEL_BOTTOM_RIGHT]\ncontrol = game_panel\n";
// Only the career file adds the clock fan. Its angle_offset of 10 agrees with the step in the
// clock rows: 150 of 300 left gives the 18 pictures the career case expects.
const char kCareerControls[] = "[PICTURE_TIMER]\ncontrol = picture_stack\nangle_offset = 10\n";
// Only the endless file has the three life stars and the upgrade button. The button's own scale is
// 2, and its curve and folder select the upgrade.scale curve added in SetUp.
const char kEndlessControls[] =
    "[PICTURE_STAR_1]\ncontrol = picture\n[PICTURE_STAR_2]\ncontrol = picture\n[PICTURE_STAR_3]\ncontrol = picture\n"
    "[BUTTON_UPGRADE]\ncontrol = button\nbutton_type = button\nsize = 40, 20\nscale = 2, 2\ncurve = status\n"
    "folder = upgrade\n";

// Stands in for the game loop, window manager and tutorial. Every action is logged by name in
// calls, so cases can compare exact order. Every query reads a public flag that the case sets
// first.
class cFakeHost : public iStatusPanelHost {
public:
    void pause() override { calls.push_back("pause"); }
    void quitLevel() override { calls.push_back("quit level"); }
    bool isWindowOpen() const override { return windowOpen; }
    void showWindow(cGamePanel* panel) override {
        calls.push_back("show window");
        // Shows the given panel the way a window would, so a second click on the upgrade button
        // finds the upgrade panel already open.
        panel->show(false);
    }
    cGamePanel* getUpgradePanel() const override { return upgradePanel; }
    void askConfirm(const LMH::String& question, iDelegate1<void, bool>* listener) override {
        calls.push_back("ask " + question.toUtf8());
        // Keeps the listener so the case can answer later through answer->invoke; a new question
        // frees the previous listener.
        answer.reset(listener);
    }
    bool hasTutorial() const override { return tutorial; }
    bool isTutorialActive() const override { return tutorialActive; }
    bool isTutorialFinished() const override { return tutorialFinished; }
    bool isTutorialSkippable() const override { return skippable; }
    void stopTutorial() override { calls.push_back("stop tutorial"); }
    void closeTutorialHints() override { calls.push_back("close hints"); }

    std::vector<std::string> calls;
    std::unique_ptr<iDelegate1<void, bool>> answer;
    bool windowOpen = false;
    cGamePanel* upgradePanel = nullptr;
    bool tutorial = false, tutorialActive = false, tutorialFinished = false, skippable = false;
};

class StatusPanelTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Unregistering first leaves the registry holding only the builtin and panel-kit controls,
        // whatever an earlier case registered.
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        UI::registerPanelKitControls();
        strings.add("status_goal", "Goal: #GOAL# (#GOAL#)");
        strings.add("status_expert_goal", "Expert: #EXPERT_GOAL#");
        strings.add("game_confirm_skip_tutorial", "Skip?");
        strings.add("game_confirm_show_tutorial", "Replay?");
        // The closed text's scale curve, rising from 50 to 100 over times 0 to 10.
        resources->addCurve("status", "closed.scale", {{0.0f, 50.0f}, {10.0f, 100.0f}});
        // Starts below the button's own size, so that a rewound pulse is told from a resting button.
        resources->addCurve("status", "upgrade.scale", {{0.0f, 90.0f}, {0.5f, 120.0f}, {1.0f, 100.0f}});
        // Each mode reads its own file: the shared controls plus that mode's extras. A case may
        // replace a file with addIni before the panel is made.
        resources->addIni(cGMStatusPanel::kCareerIni, std::string(kSharedControls) + kCareerControls);
        resources->addIni(cGMStatusPanel::kEndlessIni, std::string(kSharedControls) + kEndlessControls);
        // The values every case starts from: goal 1000, expert goal 2000, a full clock of 300 with
        // none used, and three lives, so the shift is open.
        userData->goal = 1000;
        userData->expertGoal = 2000;
        userData->levelTime = 300.0f;
        userData->timeLeft = 300.0f;
        userData->lives = 3;
    }
    void TearDown() override {
        LevelTest::TearDown();
        UI::unregisterPanelKitControls();
        UI::unregisterBuiltinControls();
    }

    // The mode is set before the panel is built and init loads its file. The panel is shown at
    // once so that frame() updates it.
    cGMStatusPanel* makePanel(eGameMode mode) {
        userData->mode = mode;
        cGMStatusPanel* made = new cGMStatusPanel(location, host);
        made->init();
        made->show(false);
        return made;
    }
    UI::cControl* control(const char* name) const { return panel->getControls().find(name); }
    // Reads the control's own visible flag, not its parents'. The closing case relies on this once
    // the panel itself is hidden.
    bool shown(const char* name) const { return control(name)->isVisibleOwn(); }
    u32 count(const char* name) const { return panel->getControls().getPictureStack(name)->getCount(); }
    const std::string text(const char* name) const { return panel->getControls().getText(name)->getText().toUtf8(); }
    UI::iButton* button(const char* name) const { return panel->getControls().getButton(name); }
    // Counts the curve controllers attached to the control that are not yet released; a finished
    // one that released itself drops out of the count.
    u32 curvesOn(const char* name) const {
        u32 curves = 0;
        for (UI::cControl* child : control(name)->getChildren())
            if (dynamic_cast<cCurveController*>(child) && !child->isReleased()) ++curves;
        return curves;
    }

    textfakes::cFakeStrings strings;
    cFakeHost host;
    cGMStatusPanel* panel = nullptr;
};

TEST(StatusPanelMath, PileAndClockCountsStayFiniteAndInRange) {
    // Rows are numerator, denominator and the expected pile of at most 10. Finite rows round to
    // nearest: 450 / 1000 × 10 = 4.5 gives 5, and 449 gives 4.49, so 4. Values past either end
    // clamp to 0 or 10. A zero denominator counts as full unless the numerator is negative.
    const struct {
        f64 numerator, denominator;
        u32 count;
    } piles[] = {
        {0, 1000, 0},    {450, 1000, 5},  {449, 1000, 4},  {2000, 1000, 10}, {-5, 1000, 0},
        {0, 0, 10},      {5, 0, 10},      {-5, 0, 0},      {-5, -10, 0},     {kNaN, 1000, 0},
        {kInf, 1000, 10}, {1, kInf, 0},   {kInf, kInf, 0}, {5, kNaN, 10},
    };
    for (const auto& p : piles) {
        SCOPED_TRACE(std::to_string(p.numerator) + " / " + std::to_string(p.denominator));
        EXPECT_EQ(statuspanel::pileCount(p.numerator, p.denominator, 10), p.count);
    }
    // A full ratio at the largest u32 maximum returns that maximum unchanged, so the conversion
    // back to a count must not overflow.
    EXPECT_EQ(statuspanel::pileCount(1, 1, 0xFFFFFFFFu), 0xFFFFFFFFu);

    // Rows are time left, total time, step and the expected picture count. The finite rows fit
    // floor((1 − left / total) × 360 / |step|): 150 of 300 at 10 gives 180 / 10 = 18, and 0 of 300
    // at 7 gives 51.4, so 51. A negative time left clamps to the full 36 and more left than total
    // to 0. A zero, NaN or infinite step gives 0, and a tiny step stops at 3600.
    const struct {
        f32 timeLeft, total, step;
        u32 count;
    } clocks[] = {
        {300, 300, 10, 0},        {150, 300, 10, 18},  {-0.3f, 300, 10, 36}, {0, 300, 7, 51},
        {150, 300, -10, 18},      {150, 300, 0, 0},    {150, 300, kNaN, 0},  {150, 300, kInf, 0},
        {150, 300, 1e-30f, 3600}, {0, 0, 10, 36},      {5, 0, 10, 0},        {kNaN, 300, 10, 0},
        {150, kInf, 10, 0},       {400, 300, 10, 0},
    };
    for (const auto& c : clocks) {
        SCOPED_TRACE(std::to_string(c.timeLeft) + " of " + std::to_string(c.total) + " at " + std::to_string(c.step));
        EXPECT_EQ(statuspanel::clockCount(c.timeLeft, c.total, c.step), c.count);
    }
}

// Each row is checked after one frame: the texts, which of the goal or expert controls show, and
// the pile that is filled.
TEST_F(StatusPanelTest, TheCareerShowsTheDayTheCashTheGoalsThePilesAndTheClock) {
    panel = makePanel(eGameMode::CAREER);
    EXPECT_FALSE(panel->isEndless());
    EXPECT_EQ(panel->getUpgradeController(), nullptr);
    userData->restaurant = 1;
    userData->level = 4;
    userData->timeLeft = 150.0f;
    // Rows: cash, goal, expert goal, excluded amount, whether the goal counts as reached, and the
    // expected silver and gold piles. Silver fills toward the goal (450 of 1000 gives 5). Gold
    // fills over the range from goal to expert goal (1500 is 500 of 1000, so 5). The excluded
    // amount comes off the cash first (2600 − 600 = 2000, a full gold pile).
    const struct {
        i32 cash, goal, expert, excluded;
        bool reached;
        u32 silver, gold;
    } rows[] = {
        {0, 1000, 2000, 0, false, 0, 0},
        {450, 1000, 2000, 0, false, 5, 0},
        {1000, 1000, 2000, 0, true, 0, 0},
        {1500, 1000, 2000, 0, true, 0, 5},
        {2600, 1000, 2000, 600, true, 0, 10},  // after the expert reward: where it stood
        {1200, 1000, 1000, 0, true, 0, 10},    // no expert range
        {0, 0, 0, 0, true, 0, 10},
        {INT_MAX, INT_MIN, INT_MAX, INT_MIN, true, 0, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.cash) + " of " + std::to_string(r.goal) + "/" + std::to_string(r.expert));
        userData->cash = r.cash;
        userData->goal = r.goal;
        userData->expertGoal = r.expert;
        userData->excludedAmount = r.excluded;
        frame();
        // The day text depends only on the restaurant and level set above, so it is the same on
        // every row.
        EXPECT_EQ(text("TEXT_DAY"), "25");
        EXPECT_EQ(text("TEXT_CASH"), std::to_string(r.cash));
        // Both #GOAL# markers are replaced, not only the first.
        EXPECT_EQ(text("TEXT_GOAL"), "Goal: " + std::to_string(r.goal) + " (" + std::to_string(r.goal) + ")");
        EXPECT_EQ(text("TEXT_EXPERT_GOAL"), "Expert: " + std::to_string(r.expert));
        EXPECT_EQ(shown("TEXT_GOAL"), !r.reached);
        EXPECT_EQ(shown("PICTURE_SILVER"), !r.reached);
        EXPECT_EQ(shown("TEXT_EXPERT_GOAL"), r.reached);
        EXPECT_EQ(shown("PICTURE_GOLD"), r.reached);
        EXPECT_EQ(shown("PICTURE_SILVER_FULL"), r.reached);
        // Only the pile on show is counted; the hidden one's count is left unchecked.
        EXPECT_EQ(count(r.reached ? "PICTURE_GOLD" : "PICTURE_SILVER"), r.reached ? r.gold : r.silver);
        // 150 of 300 left at the file's step of 10: half of 360 is 180, so 18 pictures.
        EXPECT_EQ(count("PICTURE_TIMER"), 18u);
        EXPECT_FALSE(shown("TEXT_CLOSED"));
    }
}

// The closed text starts one curve when time runs out and must not start another on later frames.
TEST_F(StatusPanelTest, ClosingShowsTheClosedTextOnceWithOneCurve) {
    panel = makePanel(eGameMode::CAREER);
    frame();
    EXPECT_FALSE(shown("TEXT_CLOSED"));
    EXPECT_EQ(curvesOn("TEXT_CLOSED"), 0u);

    // A slightly negative time left still counts as closed and fills the clock fan.
    userData->timeLeft = -0.3f;
    for (int i = 0; i < 5; ++i) frame(100);
    EXPECT_TRUE(shown("TEXT_CLOSED"));
    EXPECT_EQ(curvesOn("TEXT_CLOSED"), 1u);
    EXPECT_EQ(count("PICTURE_TIMER"), 36u) << "the full fan";

    // Hidden with the panel (a parent's flag): still the one curve.
    panel->UI::cControl::hide();
    for (int i = 0; i < 5; ++i) frame(100);
    EXPECT_EQ(curvesOn("TEXT_CLOSED"), 1u);
}

// In endless mode the pile runs from the previous goal to the current one, and there is neither an
// expert stage nor a clock.
TEST_F(StatusPanelTest, TheEndlessModeShowsTheStageThePileFromThePreviousGoalAndTheStars) {
    panel = makePanel(eGameMode::ENDLESS);
    EXPECT_TRUE(panel->isEndless());
    EXPECT_EQ(panel->getControls().find("PICTURE_TIMER"), nullptr);
    userData->endlessLevel = 6;
    // Rows: cash, previous goal, goal, lives, expected silver, and whether the closed text shows.
    // 1450 from 1000 toward 2000 is 450 of 1000, so 5. Cash below the previous goal gives 0 and
    // cash past the goal gives 10. A previous goal equal to the goal counts as full. Zero lives
    // close the shift.
    const struct {
        i32 cash, previous, goal, lives;
        u32 silver;
        bool closed;
    } rows[] = {
        {1000, 1000, 2000, 3, 0, false}, {1450, 1000, 2000, 2, 5, false}, {2500, 1000, 2000, 1, 10, false},
        {500, 1000, 2000, 0, 0, true},   {1000, 1000, 1000, 1, 10, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.cash) + " from " + std::to_string(r.previous) + " lives " + std::to_string(r.lives));
        userData->cash = r.cash;
        userData->previousGoal = r.previous;
        userData->goal = r.goal;
        userData->lives = r.lives;
        frame();
        // The stage shown is endlessLevel plus one.
        EXPECT_EQ(text("TEXT_DAY"), "7");
        EXPECT_EQ(text("TEXT_GOAL"), "Goal: " + std::to_string(r.goal) + " (" + std::to_string(r.goal) + ")");
        EXPECT_TRUE(shown("PICTURE_SILVER"));
        EXPECT_FALSE(shown("PICTURE_SILVER_FULL"));
        EXPECT_FALSE(shown("TEXT_EXPERT_GOAL"));
        EXPECT_EQ(count("PICTURE_SILVER"), r.silver);
        EXPECT_EQ(shown("PICTURE_STAR_1"), r.lives >= 1);
        EXPECT_EQ(shown("PICTURE_STAR_2"), r.lives >= 2);
        EXPECT_EQ(shown("PICTURE_STAR_3"), r.lives >= 3);
        EXPECT_EQ(shown("TEXT_CLOSED"), r.closed);
    }
}

// The upgrade panel is a window: while it is open the game loop disables the status panel, and
// the pick made there must still stop the button's curve. Once the lives are gone the shift has
// closed, and the picks left go unused (the next run starts with none). The pulse has no end:
// wherever it is stopped, and before it ever ran, the button rests at its own size (2 from its
// file).
TEST_F(StatusPanelTest, TheUpgradeButtonRunsItsCurveExactlyWhileAnUpgradeCanBePicked) {
    panel = makePanel(eGameMode::ENDLESS);
    cCurveController* curve = panel->getUpgradeController();
    ASSERT_NE(curve, nullptr);
    UI::iButton* upgrade = button("BUTTON_UPGRADE");
    // Each frame(100) moves the curve on by 0.1. The scale is the file's 2 times the curve value
    // over 100: at 0.1 the curve is 90 + 30 × 0.1 / 0.5 = 96, so 1.92; at 0.4 it is 114, so 2.28.
    // A start shows time 0 first, so the first frame gives 1.8.
    const struct {
        i32 pending, lives;
        bool panelEnabled;
        bool buttonEnabled, finished;
        f32 time;   // the curve's time after the frame
        f32 scale;  // the button's after the frame
    } steps[] = {
        {0, 3, true, false, true, 0.0f, 2.0f},   {1, 3, true, true, false, 0.0f, 1.8f},  // rewound once
        {1, 3, true, true, false, 0.1f, 1.92f},  {1, 3, false, true, false, 0.2f, 2.04f},  // a window opens
        {0, 3, false, false, true, 0.3f, 2.0f},  {0, 3, true, false, true, 0.3f, 2.0f},  // picked, window closed
        {1, 3, true, true, false, 0.0f, 1.8f},   {1, 0, true, false, true, 0.1f, 2.0f},  // closed with a pick left
        {1, 0, true, false, true, 0.1f, 2.0f},   {2, 0, true, false, true, 0.1f, 2.0f},
        // Closed at the height of the pulse, then the pick spent.
        {1, 3, true, true, false, 0.0f, 1.8f},   {1, 3, true, true, false, 0.1f, 1.92f},
        {1, 3, true, true, false, 0.2f, 2.04f},  {1, 3, true, true, false, 0.3f, 2.16f},
        {1, 3, true, true, false, 0.4f, 2.28f},  {1, 0, true, false, true, 0.5f, 2.0f},
        {0, 0, true, false, true, 0.5f, 2.0f},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE(i);
        userData->upgradePicks = s.pending;
        userData->lives = s.lives;
        // Disabling the panel stands for an open window; the curve must still advance and still
        // stop while the panel is disabled.
        if (s.panelEnabled)
            panel->enable();
        else
            panel->disable();
        frame(100);
        // The button is enabled and active exactly when a pick waits and lives remain.
        EXPECT_EQ(upgrade->isEnabledOwn(), s.buttonEnabled);
        EXPECT_EQ(upgrade->isActiveOwn(), s.buttonEnabled);
        EXPECT_EQ(curve->isFinished(), s.finished);
        EXPECT_NEAR(curve->getCurrentTime(), s.time, 1e-4f);
        EXPECT_NEAR(upgrade->getScale().x, s.scale, 1e-4f);
        EXPECT_NEAR(upgrade->getScale().y, s.scale, 1e-4f);
    }
}

// The skip button shows only for a running, unfinished, skippable tutorial; the show button only
// for an unfinished, skippable one that is not running.
TEST_F(StatusPanelTest, TheTutorialButtonsFollowTheTutorial) {
    panel = makePanel(eGameMode::CAREER);
    const struct {
        bool has, finished, active, skippable;
        bool skip, show;
    } rows[] = {
        {true, false, true, true, true, false},    {true, false, false, true, false, true},
        {false, false, true, true, false, false},  {true, true, true, true, false, false},
        {true, true, false, true, false, false},   {true, false, true, false, false, false},
        {true, false, false, false, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.has << r.finished << r.active << r.skippable);
        host.tutorial = r.has;
        host.tutorialFinished = r.finished;
        host.tutorialActive = r.active;
        host.skippable = r.skippable;
        frame();
        EXPECT_EQ(shown("BUTTON_SKIP_TUTORIAL"), r.skip);
        EXPECT_EQ(shown("BUTTON_SHOW_TUTORIAL"), r.show);
    }
}

// Each button acts through the host. The menu pauses, the tutorial buttons ask first, and the
// upgrade button opens the upgrade window only under its conditions.
TEST_F(StatusPanelTest, TheButtonsReachTheHost) {
    panel = makePanel(eGameMode::ENDLESS);
    button("BUTTON_MENU")->fireClick();
    EXPECT_EQ(host.calls, std::vector<std::string>({"pause"}));

    // The tutorial questions: a no does nothing, a yes stops the tutorial or replays the level.
    const struct {
        const char* button;
        bool yes;
        std::vector<std::string> calls;
    } questions[] = {
        {"BUTTON_SKIP_TUTORIAL", false, {"ask Skip?"}},
        {"BUTTON_SKIP_TUTORIAL", true, {"ask Skip?", "stop tutorial"}},
        {"BUTTON_SHOW_TUTORIAL", false, {"ask Replay?"}},
        {"BUTTON_SHOW_TUTORIAL", true, {"ask Replay?", "quit level"}},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(std::string(q.button) + (q.yes ? " yes" : " no"));
        host.calls.clear();
        button(q.button)->fireClick();
        // The click must have handed a listener to the host; invoking it runs the yes or no
        // branch.
        ASSERT_TRUE(host.answer);
        host.answer->invoke(q.yes);
        EXPECT_EQ(host.calls, q.calls);
    }

    // The upgrade panel opens only while a pick waits in an open shift, the panel is closed and
    // idle and no window is open; the hints close on every click.
    userData->upgradePicks = 1;
    userData->lives = 3;
    host.calls.clear();
    button("BUTTON_UPGRADE")->fireClick();
    EXPECT_EQ(host.calls, std::vector<std::string>({"close hints"})) << "no upgrade panel";
    // Until now the host returned no upgrade panel, so the click above could only close hints.
    cGamePanel* upgrades = new cGamePanel(location);
    upgrades->init();
    host.upgradePanel = upgrades;
    host.windowOpen = true;
    host.calls.clear();
    button("BUTTON_UPGRADE")->fireClick();
    EXPECT_EQ(host.calls, std::vector<std::string>({"close hints"})) << "a window is open";
    host.windowOpen = false;
    // A click that arrives in the frame the shift closes, before the button is put out.
    userData->lives = 0;
    host.calls.clear();
    button("BUTTON_UPGRADE")->fireClick();
    EXPECT_EQ(host.calls, std::vector<std::string>({"close hints"})) << "the shift has closed";
    userData->lives = 3;
    host.calls.clear();
    // The first click shows the upgrade window. The second finds it already shown by the fake
    // host, so it only closes hints again.
    button("BUTTON_UPGRADE")->fireClick();
    button("BUTTON_UPGRADE")->fireClick();
    EXPECT_EQ(host.calls, std::vector<std::string>({"close hints", "show window", "close hints"}));
}

// Built without makePanel so the corners can be checked before the first show.
TEST_F(StatusPanelTest, TheCornerPanelsOpenAndCloseWithThePanel) {
    userData->mode = eGameMode::CAREER;
    panel = new cGMStatusPanel(location, host);
    panel->init();
    const char* corners[] = {"PANEL_TOP_LEFT", "PANEL_TOP_RIGHT", "PANEL_BOTTOM_LEFT", "PANEL_BOTTOM_RIGHT"};
    for (const char* corner : corners) EXPECT_FALSE(shown(corner)) << corner;
    panel->show(false);
    // isVisible takes the parents into account, so this checks the corners appear inside a visible
    // panel.
    for (const char* corner : corners) EXPECT_TRUE(control(corner)->isVisible()) << corner;
    panel->hide(false);
    EXPECT_FALSE(panel->isVisible());
    for (const char* corner : corners) EXPECT_FALSE(shown(corner)) << corner;
}

// Each row swaps a mode's file for a broken one: the career file without the timer, the endless
// file with the career extras but no stars, and the timer declared as a plain picture instead of a
// picture stack.
TEST_F(StatusPanelTest, AMissingOrMistypedControlThrowsTheLookupMessage) {
    const struct {
        eGameMode mode;
        std::string file, message;
    } rows[] = {
        {eGameMode::CAREER, kSharedControls, "Can't find the control with name 'PICTURE_TIMER'"},
        {eGameMode::ENDLESS, std::string(kSharedControls) + kCareerControls,
         "Can't find the control with name 'PICTURE_STAR_1'"},
        {eGameMode::CAREER, std::string(kSharedControls) + "[PICTURE_TIMER]\ncontrol = picture\n",
         "Can't cast the control 'PICTURE_TIMER' to the desired type"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.message);
        userData->mode = r.mode;
        resources->addIni(r.mode == eGameMode::ENDLESS ? cGMStatusPanel::kEndlessIni : cGMStatusPanel::kCareerIni, r.file);
        cGMStatusPanel* broken = new cGMStatusPanel(location, host);
        // init must throw; only the lookup text naming the control is matched within the message.
        const std::string message = testsupport::messageOf([&] { broken->init(); });
        EXPECT_NE(message.find(r.message), std::string::npos) << message;
    }
}

// The shipped panels over their shipped pictures and curves, with the English texts: both open,
// every picture they draw lies on the design screen, and a closing day stamps its sign to rest.
class StatusPanelShippedTest : public StatusPanelTest {
protected:
    void SetUp() override {
        StatusPanelTest::SetUp();
        for (const char* ini : {cGMStatusPanel::kCareerIni, cGMStatusPanel::kEndlessIni})
            resources->addIni(ini, shippedassets::withoutFonts(shippedassets::readShipped(ini)));
        for (const char* folder : {"game/interface/status", "common"}) shippedassets::addShippedTextures(*resources, folder);
        shippedassets::addSampledCurves(*resources, "config/curves/status.curve");
        // Each table line is a key, a tab, then the text; lines without a tab are skipped.
        std::ifstream table(std::string(PV_SOURCE_DIR) + "/content/strings/strings.tsv");
        for (std::string line; std::getline(table, line);) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) strings.add(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
        }
    }
    // Opens the panel and lets its corners' appear curves run out.
    void open(eGameMode mode) {
        panel = makePanel(mode);
        // Allows up to 60 frames for the corner panels' appear curves to end; the assertion fails
        // the case if they have not.
        for (int i = 0; i < 60 && !cornersIdle(); ++i) frame();
        ASSERT_TRUE(cornersIdle());
    }
    bool cornersIdle() const {
        for (const char* corner : {"PANEL_TOP_LEFT", "PANEL_TOP_RIGHT", "PANEL_BOTTOM_LEFT", "PANEL_BOTTOM_RIGHT"})
            if (!panel->getControls().getPanel(corner)->isIdle()) return false;
        return true;
    }
    // Every sprite of the last frame inside the 1024 x 768 design screen.
    void expectDrawnOnScreen() {
        ASSERT_FALSE(graphics->sprites.empty());
        for (const uifixture::sDrawnSprite& sprite : graphics->sprites) {
            // Half the drawn rect's width and height, so the corners are offsets from the sprite's
            // centre.
            const f32 halfW = (sprite.rect.right - sprite.rect.left) * 0.5f;
            const f32 halfH = (sprite.rect.bottom - sprite.rect.top) * 0.5f;
            for (const sVector2 corner : {sVector2(-halfW, -halfH), sVector2(halfW, halfH)}) {
                const sMatrix3& m = sprite.matrix;
                // The matrix maps an offset as x' = x·m0 + y·m3 + m6 and y' = x·m1 + y·m4 + m7;
                // only the two diagonal corners are mapped.
                const f32 x = corner.x * m.m0 + corner.y * m.m3 + m.m6;
                const f32 y = corner.x * m.m1 + corner.y * m.m4 + m.m7;
                EXPECT_TRUE(x >= 0.0f && x <= 1024.0f && y >= 0.0f && y <= 768.0f)
                    << (sprite.texture ? sprite.texture->getName().toUtf8() : "") << " " << x << ", " << y;
            }
        }
    }
};

// With the shipped texts the goal line reads "Goal: 1000". 450 of 1000 gives 5 silver, and half
// the time gone gives 18 timer pictures, which fits a step of 10.
TEST_F(StatusPanelShippedTest, TheCareerPanelOpensOnScreenAndStampsTheClosedSign) {
    open(eGameMode::CAREER);
    userData->cash = 450;
    userData->timeLeft = 150.0f;
    frame();
    expectDrawnOnScreen();
    EXPECT_EQ(text("TEXT_GOAL"), "Goal: 1000");
    EXPECT_EQ(count("PICTURE_SILVER"), 5u);
    EXPECT_EQ(count("PICTURE_TIMER"), 18u);

    userData->timeLeft = 0.0f;
    // 80 frames let the shipped stamp curve end; the text then rests at scale 1 and alpha 1.
    for (int i = 0; i < 80; ++i) frame();
    EXPECT_TRUE(shown("TEXT_CLOSED"));
    EXPECT_EQ(curvesOn("TEXT_CLOSED"), 0u) << "the stamp has ended and released itself";
    EXPECT_FLOAT_EQ(control("TEXT_CLOSED")->getScale().x, 1.0f);
    EXPECT_FLOAT_EQ(control("TEXT_CLOSED")->getAlpha(), 1.0f);
    EXPECT_EQ(count("PICTURE_TIMER"), 36u);
}

TEST_F(StatusPanelShippedTest, TheEndlessPanelOpensOnScreenAndPulsesItsUpgradeButton) {
    open(eGameMode::ENDLESS);
    userData->lives = 2;
    userData->upgradePicks = 1;
    f32 largest = 0.0f;
    // Largest scale over 30 frames; above 1.05 shows that the shipped pulse ran while a pick
    // waited.
    for (int i = 0; i < 30; ++i) {
        frame();
        largest = std::max(largest, button("BUTTON_UPGRADE")->getScale().x);
    }
    expectDrawnOnScreen();
    EXPECT_GT(largest, 1.05f);
    EXPECT_TRUE(shown("PICTURE_STAR_2"));
    EXPECT_FALSE(shown("PICTURE_STAR_3"));
    // Spending the pick stops the pulse on the next frame.
    userData->upgradePicks = 0;
    frame();
    EXPECT_TRUE(panel->getUpgradeController()->isFinished());
}

}  // namespace
