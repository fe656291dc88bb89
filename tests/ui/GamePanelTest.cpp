// cAlignedPanel and cGamePanel: placement against the logical screen and the design size, again
// after a device reset and on every show; opening and closing along the appear and disappear
// curves with their sounds; hit tests through the bounds; the base state the curves start from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/AlignedPanel.h"
#include "ui/CurveController.h"
#include "ui/GamePanel.h"
#include "ui/UISettings.h"
#include "ui/UIPasses.h"

namespace {

// Points at the running test's vector between SetUp and TearDown and is null otherwise, so the
// hook records nothing outside a test.
std::vector<std::string>* s_sounds = nullptr;

// The sound hook installed by the fixture; it stores each sound name as UTF-8 so tests can compare
// plain strings.
void recordPanelSound(const LMH::String& sound) {
    if (s_sounds) s_sounds->push_back(sound.toUtf8());
}

// A game panel that counts its appear and disappear callbacks and records the panel's state at the
// moment each callback runs.
class cRecordingPanel : public cGamePanel {
public:
    explicit cRecordingPanel(UI::cControl* parent) : cGamePanel(parent) {}
    void onAppeared() override {
        ++appeared;
        // Lets tests check that the panel is already enabled when onAppeared runs.
        enabledWhenAppeared = isEnabled();
    }
    void onDisappeared() override {
        ++disappeared;
        // Lets tests check that the panel's own visibility is already off when onDisappeared runs.
        visibleWhenDisappeared = isVisibleOwn();
    }
    int appeared = 0;
    int disappeared = 0;
    // Both snapshots start at the value opposite to the one the tests expect, so a callback that
    // never ran cannot pass.
    bool enabledWhenAppeared = false;
    bool visibleWhenDisappeared = true;
};

// Closes itself as soon as it has opened.
class cSelfClosingPanel : public cRecordingPanel {
public:
    explicit cSelfClosingPanel(UI::cControl* parent) : cRecordingPanel(parent) {}
    void onAppeared() override {
        cRecordingPanel::onAppeared();
        // Hides with sound from inside the callback, so the disappear curve starts while the
        // appear curve is being finished.
        hide(true);
    }
};

// PLAIN has sounds but no curve set; NO_FOLDER has a set but no folders; NO_SET has folders but no
// set and no sounds; CURVED has all of them plus a 100 x 50 four-point bound; TWO_POINTS has a
// bound of only two points.
const char kPanels[] =
    "[PLAIN]\nvisible = 0\nposition = 100, 200\nappear_sound = snd_in\ndisappear_sound = snd_out\n"
    "[NO_FOLDER]\nvisible = 0\ncurve = fx\nappear_sound = snd_in\n"
    "[NO_SET]\nvisible = 0\nappear_folder = appear\ndisappear_folder = disappear\n"
    "[CURVED]\nvisible = 0\nposition = 100, 200\ncurve = fx\nappear_folder = appear\ndisappear_folder = disappear\n"
    "appear_sound = snd_in\ndisappear_sound = snd_out\nbounds = 0, 0, 100, 0, 100, 50, 0, 50\n"
    "[CENTERED]\nvisible = 0\nalign_hor = CENTER\nalign_ver = CENTER\ncurve = fx\nappear_folder = appear\n"
    "[STATE]\nvisible = 0\nposition = 10, 20\nscale = 2, 3\nangle = 45\nalpha = 51\ncurve = fx\n"
    "appear_folder = grow\n"
    "[TWO_POINTS]\nvisible = 0\nbounds = 0, 0, 100, 100\n";

class GamePanelTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        // The vector is set before the hook is installed, and TearDown removes the hook before
        // clearing the pointer.
        s_sounds = &sounds;
        UI::setSoundHook(&recordPanelSound);
        ini = resources->addIni("panels.ini", kPanels);
        // Appear: down from 300 above its place, fading in; disappear: down by 300.
        resources->addCurve("fx", "appear.pos_y", {{0, -300}, {0.1f, 0}});
        resources->addCurve("fx", "appear.alpha", {{0, 0}, {0.1f, 255}});
        resources->addCurve("fx", "disappear.pos_y", {{0, 0}, {0.1f, 300}});
        // The grow folder scales the base: 50 halves STATE's base scale (2, 3) to (1, 1.5), -45
        // added to its 45 degrees gives 0, and alpha 0..255 multiplies its base alpha of 0.2.
        resources->addCurve("fx", "grow.scale", {{0, 50}, {0.1f, 100}});
        resources->addCurve("fx", "grow.angle", {{0, -45}, {0.1f, 0}});
        resources->addCurve("fx", "grow.alpha", {{0, 0}, {0.1f, 255}});
    }
    void TearDown() override {
        UI::setSoundHook(nullptr);
        s_sounds = nullptr;
        uifixture::UiTest::TearDown();
    }

    // The panel is initialised before it loads; it hangs under root unless a parent is given.
    cRecordingPanel* makePanel(const char* section, UI::cControl* parent = nullptr) {
        cRecordingPanel* panel = new cRecordingPanel(parent ? parent : root());
        panel->init();
        panel->load(*ini, section);
        return panel;
    }
    // Frames of 30 ms until the 0.1 s curves have ended.
    void runCurve() {
        // Four frames make 120 ms, past the 0.1 s end; three frames (90 ms) leave the curve
        // running, which several tests rely on.
        for (int i = 0; i < 4; ++i) frame(30);
    }

    std::vector<std::string> sounds;
    const iIni* ini = nullptr;
};

// ---- alignment ----

TEST_F(GamePanelTest, AlignAnchorsEachAxisToTheScreen) {
    struct sCase {
        const char* name;
        sPoint screen;
        sVector2 parentAt;
        const char* horizontal;
        const char* vertical;
        // Expected local position: the screen anchor plus the 10, 20 offset, minus the parent's
        // position.
        sVector2 expected;  // local position
    };
    // With the fixture's settings the narrow screen gives normalized no shift, so its design size
    // matches 1024 x 768; the wide one is 256 wider and 32 taller.
    const sPoint narrow(1024, 768), wide(1280, 800);
    // Worked values: wide centre is 640 + 10, 400 + 20 = 650, 420; wide normalized adds half the
    // surplus, 10 + 128, 20 + 16 = 138, 36; under a parent at 100, 50 the centre becomes 650 -
    // 100, 420 - 50 = 550, 370.
    const sCase cases[] = {
        {"centre", narrow, {}, "CENTER", "CENTER", {522, 404}},
        {"left top", narrow, {}, "LEFT", "TOP", {10, 20}},
        {"right bottom", narrow, {}, "RIGHT", "BOTTOM", {1034, 788}},
        {"normalized on the design size", narrow, {}, "NORMALIZED", "NORMALIZED", {10, 20}},
        {"none", narrow, {}, nullptr, nullptr, {10, 20}},
        {"names are case-sensitive", wide, {}, "center", "Bottom", {10, 20}},
        {"edges of the other axis are none", wide, {}, "TOP", "LEFT", {10, 20}},
        {"wide centre", wide, {}, "CENTER", "CENTER", {650, 420}},
        {"wide right bottom", wide, {}, "RIGHT", "BOTTOM", {1290, 820}},
        {"wide normalized", wide, {}, "NORMALIZED", "NORMALIZED", {138, 36}},
        {"wide left, none", wide, {}, "LEFT", nullptr, {10, 20}},
        {"under a parent: centre", wide, {100, 50}, "CENTER", "CENTER", {550, 370}},
        {"under a parent: none keeps the local offset", wide, {100, 50}, nullptr, nullptr, {10, 20}},
        {"under a parent: one axis", wide, {100, 50}, "RIGHT", nullptr, {1190, 20}},
        {"under a parent: normalized", wide, {100, 50}, "NORMALIZED", "NORMALIZED", {38, -14}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        graphics->size = c.screen;
        // A new parent per case; each case also gets its own ini name.
        UI::cControl* parent = new UI::cControl(root());
        parent->setPosition(c.parentAt);
        std::string text = "[p]\nvisible = 0\nposition = 10, 20\n";
        if (c.horizontal) text += std::string("align_hor = ") + c.horizontal + "\n";
        if (c.vertical) text += std::string("align_ver = ") + c.vertical + "\n";
        const iIni& panelIni = *resources->addIni(std::string("p") + c.name + ".ini", text);
        cAlignedPanel* panel = new cAlignedPanel(parent);
        panel->init();
        panel->load(panelIni, "p");
        // The position key is kept as the offset while the alignment sets the position.
        EXPECT_EQ(panel->getOffset(), sVector2(10, 20));
        EXPECT_EQ(panel->getPosition(), c.expected);
        EXPECT_EQ(panel->getWorldPosition(), c.expected + c.parentAt);
    }
}

TEST_F(GamePanelTest, NormalizedUsesTheDesignSizeFromTheSettings) {
    settings->values[{"Graphics", "base_width"}] = "800";
    settings->values[{"Graphics", "base_height"}] = "600";
    cAlignedPanel* panel = new cAlignedPanel(root());
    panel->init();
    panel->setOffset(sVector2(10, 20));
    panel->setAlign(PANEL_ALIGN_NORMALIZED, PANEL_ALIGN_NORMALIZED);
    // With an 800 x 600 design size on the 1024 x 768 screen, normalized adds half the surplus: 10
    // + 112, 20 + 84 = 122, 104.
    panel->align();
    EXPECT_EQ(panel->getPosition(), sVector2(122, 104));
}

TEST_F(GamePanelTest, AbsentOrEmptyAlignKeysKeepTheAlignment) {
    // Section a has no align keys and b has them empty; in both the earlier RIGHT, BOTTOM must
    // survive the load, and with no position key the offset is 0, so the panel lands on the corner
    // 1024, 768.
    const iIni& panelIni = *resources->addIni("keep.ini", "[a]\nvisible = 0\n[b]\nvisible = 0\nalign_hor =\nalign_ver =\n");
    for (const char* section : {"a", "b"}) {
        SCOPED_TRACE(section);
        cAlignedPanel* panel = new cAlignedPanel(root());
        panel->init();
        panel->setAlign(PANEL_ALIGN_RIGHT, PANEL_ALIGN_BOTTOM);
        panel->load(panelIni, section);
        EXPECT_EQ(panel->getHorizontalAlign(), u32(PANEL_ALIGN_RIGHT));
        EXPECT_EQ(panel->getVerticalAlign(), u32(PANEL_ALIGN_BOTTOM));
        EXPECT_EQ(panel->getPosition(), sVector2(1024, 768));
    }
}

// The panel places itself again only when the device-restored event fires, and releasing it must
// unsubscribe it from that event.
TEST_F(GamePanelTest, DeviceResetPlacesAgainUntilRelease) {
    cAlignedPanel* panel = new cAlignedPanel(root());
    panel->init();
    panel->setAlign(PANEL_ALIGN_CENTER, PANEL_ALIGN_BOTTOM);
    panel->align();
    EXPECT_EQ(panel->getPosition(), sVector2(512, 768));
    graphics->size = sPoint(1280, 800);
    EXPECT_EQ(panel->getPosition(), sVector2(512, 768));  // nothing until the reset
    graphics->deviceRestoredEvent.fire();
    EXPECT_EQ(panel->getPosition(), sVector2(640, 800));

    UI::releaseControl(panel);
    EXPECT_TRUE(graphics->deviceRestoredEvent.empty());
    graphics->size = sPoint(1024, 768);
    graphics->deviceRestoredEvent.fire();
    EXPECT_EQ(panel->getPosition(), sVector2(640, 800));
    // The frame lets the release take effect, so the last fire shows the deleted panel is no
    // longer called.
    frame();
    graphics->deviceRestoredEvent.fire();  // the deleted panel is not called
}

TEST_F(GamePanelTest, ShowingPlacesAgainstTheCurrentScreen) {
    // A plain show of an aligned panel.
    cAlignedPanel* aligned = new cAlignedPanel(root());
    aligned->init();
    aligned->setAlign(PANEL_ALIGN_RIGHT, PANEL_ALIGN_CENTER);
    aligned->align();
    // The screen changes after align(), so show() itself must place the panel again: RIGHT, CENTER
    // on 1280 x 800 gives 1280, 400.
    graphics->size = sPoint(1280, 800);
    aligned->show();
    EXPECT_EQ(aligned->getPosition(), sVector2(1280, 400));

    // A game panel's appear curve starts from the new place.
    cRecordingPanel* panel = makePanel("CENTERED");
    // At 1600 x 900 the base is the centre, 800, 450, and the appear curve starts 300 above it, at
    // 150.
    graphics->size = sPoint(1600, 900);
    panel->show(false);
    EXPECT_EQ(panel->getPosition(), sVector2(800, 150));
    EXPECT_EQ(panel->getBasePosition(), sVector2(800, 450));
    panel->stopCurve();
    EXPECT_EQ(panel->getPosition(), sVector2(800, 450));
}

// ---- show and hide ----

TEST_F(GamePanelTest, PanelWithoutCurvesOpensWithinShow) {
    struct sCase {
        const char* section;
        std::vector<std::string> sounds;
    };
    // NO_SET has no sound keys, so it plays nothing; without a usable curve each panel opens
    // inside show.
    const sCase cases[] = {{"PLAIN", {"snd_in"}}, {"NO_FOLDER", {"snd_in"}}, {"NO_SET", {}}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.section);
        sounds.clear();
        cRecordingPanel* panel = makePanel(c.section);
        // Finished is set first to show that opening clears it.
        panel->setFinished(true);
        panel->show(true);
        EXPECT_EQ(panel->appeared, 1);
        EXPECT_TRUE(panel->enabledWhenAppeared);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->isEnabled());
        EXPECT_TRUE(panel->isActive());
        EXPECT_TRUE(panel->isIdle());
        EXPECT_FALSE(panel->isFinished());
        EXPECT_EQ(panel->getRunningCurve(), nullptr);
        EXPECT_TRUE(panel->getChildren().empty());
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(GamePanelTest, AppearCurveRunsWithThePanelDisabled) {
    cRecordingPanel* panel = makePanel("CURVED");
    EXPECT_FALSE(panel->isFinished());
    panel->show(true);
    EXPECT_EQ(sounds, std::vector<std::string>{"snd_in"});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->isActive());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(panel->isIdle());
    ASSERT_NE(panel->getRunningCurve(), nullptr);
    EXPECT_EQ(panel->getRunningCurve()->getTarget(), panel);
    EXPECT_EQ(panel->getPosition(), sVector2(100, -100));
    EXPECT_EQ(panel->getAlpha(), 0.0f);
    // Three 30 ms frames (90 ms) leave the 0.1 s curve running and the panel disabled; the fourth
    // ends it.
    for (int i = 0; i < 3; ++i) frame(30);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(panel->appeared, 0);
    frame(30);
    EXPECT_EQ(panel->appeared, 1);
    EXPECT_TRUE(panel->enabledWhenAppeared);
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(panel->isIdle());
    EXPECT_EQ(panel->getRunningCurve(), nullptr);
    EXPECT_TRUE(panel->getChildren().empty());  // the controller released itself
    EXPECT_EQ(panel->getPosition(), sVector2(100, 200));
    EXPECT_EQ(panel->getAlpha(), 1.0f);
    EXPECT_FALSE(panel->isFinished());
}

// Each refused call must neither play a sound nor change the running curve.
TEST_F(GamePanelTest, ShowAndHideAreRefusedWithoutASound) {
    // Show on a visible panel.
    cRecordingPanel* shown = makePanel("PLAIN");
    shown->show(true);
    sounds.clear();
    shown->show(true);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(shown->appeared, 1);

    // Hide on a hidden panel.
    cRecordingPanel* hidden = makePanel("PLAIN");
    hidden->hide(true);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(hidden->disappeared, 0);
    EXPECT_FALSE(hidden->isFinished());

    // Hide while the appear curve runs.
    cRecordingPanel* opening = makePanel("CURVED");
    opening->show(true);
    cCurveController* appear = opening->getRunningCurve();
    sounds.clear();
    opening->hide(true);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(opening->getRunningCurve(), appear);
    EXPECT_EQ(opening->getChildren().size(), 1u);

    // Show on a panel hidden by other code while its curve runs: not idle.
    opening->UI::cControl::hide();
    opening->show(true);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(opening->getRunningCurve(), appear);
    EXPECT_EQ(opening->getChildren().size(), 1u);
    EXPECT_FALSE(opening->isVisible());
}

// Passing false opens and closes through the curves without any sound.
TEST_F(GamePanelTest, NoSoundWhenNotAsked) {
    cRecordingPanel* panel = makePanel("CURVED");
    panel->show(false);
    EXPECT_NE(panel->getRunningCurve(), nullptr);
    runCurve();
    panel->hide(false);
    EXPECT_NE(panel->getRunningCurve(), nullptr);
    runCurve();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(panel->isFinished());
}

TEST_F(GamePanelTest, HideRunsTheDisappearCurveThenFinishes) {
    cRecordingPanel* panel = makePanel("CURVED");
    panel->show(true);
    runCurve();
    panel->hide(true);
    EXPECT_EQ(sounds, (std::vector<std::string>{"snd_in", "snd_out"}));
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isIdle());
    EXPECT_NE(panel->getRunningCurve(), nullptr);
    // Three frames keep the disappear curve running; the panel stays visible until the fourth
    // frame ends it.
    for (int i = 0; i < 3; ++i) frame(30);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isFinished());
    EXPECT_EQ(panel->disappeared, 0);
    frame(30);
    EXPECT_EQ(panel->disappeared, 1);
    EXPECT_FALSE(panel->isVisibleOwn());
    EXPECT_FALSE(panel->isEnabledOwn());
    EXPECT_FALSE(panel->isActiveOwn());
    EXPECT_TRUE(panel->isIdle());
    EXPECT_TRUE(panel->isFinished());
    EXPECT_EQ(panel->getRunningCurve(), nullptr);
    EXPECT_TRUE(panel->getChildren().empty());
    EXPECT_EQ(panel->getPosition(), sVector2(100, 500));

    // Opened again: from its placed position, not where the disappear curve left it.
    panel->show(true);
    EXPECT_FALSE(panel->isFinished());
    EXPECT_EQ(panel->getPosition(), sVector2(100, -100));
    runCurve();
    EXPECT_EQ(panel->getPosition(), sVector2(100, 200));
    EXPECT_EQ(panel->appeared, 2);
}

TEST_F(GamePanelTest, HideWithoutDisappearCurveClosesAtOnce) {
    cRecordingPanel* panel = makePanel("PLAIN");
    panel->show(true);
    // PLAIN has no curve set, so hide plays its sound and closes within the call.
    panel->hide(true);
    EXPECT_EQ(sounds, (std::vector<std::string>{"snd_in", "snd_out"}));
    EXPECT_EQ(panel->disappeared, 1);
    EXPECT_FALSE(panel->visibleWhenDisappeared);
    EXPECT_FALSE(panel->isVisibleOwn());
    EXPECT_FALSE(panel->isEnabledOwn());
    EXPECT_FALSE(panel->isActiveOwn());
    EXPECT_TRUE(panel->isIdle());
    EXPECT_TRUE(panel->isFinished());
}

TEST_F(GamePanelTest, APanelMayCloseFromOnAppeared) {
    cSelfClosingPanel* panel = new cSelfClosingPanel(root());
    panel->init();
    panel->load(*ini, "CURVED");
    panel->show(true);
    // Ending the appear calls onAppeared, which starts the disappear at once; the one child left
    // is the disappear controller.
    runCurve();
    EXPECT_EQ(panel->appeared, 1);
    EXPECT_FALSE(panel->isIdle());
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_NE(panel->getRunningCurve(), nullptr);
    EXPECT_EQ(panel->getChildren().size(), 1u);  // the appear controller has gone
    EXPECT_EQ(sounds, (std::vector<std::string>{"snd_in", "snd_out"}));
    runCurve();
    EXPECT_EQ(panel->disappeared, 1);
    EXPECT_TRUE(panel->isFinished());
    EXPECT_FALSE(panel->isVisibleOwn());
    EXPECT_TRUE(panel->getChildren().empty());
}

TEST_F(GamePanelTest, StopCurveJumpsToTheEnd) {
    cRecordingPanel* panel = makePanel("CURVED");
    // With no curve running, stopCurve changes nothing and the panel stays hidden.
    panel->stopCurve();  // nothing runs: nothing happens
    EXPECT_FALSE(panel->isVisible());

    panel->show(true);
    frame(30);
    // Stopping mid-curve applies the curve's end state and runs the same callback as a natural
    // end.
    panel->stopCurve();
    EXPECT_EQ(panel->getPosition(), sVector2(100, 200));
    EXPECT_EQ(panel->getAlpha(), 1.0f);
    EXPECT_EQ(panel->appeared, 1);
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(panel->isIdle());
    EXPECT_EQ(panel->getRunningCurve(), nullptr);
    // After one more frame the stopped controller has gone from the children, and onAppeared has
    // not run a second time.
    frame(30);
    EXPECT_TRUE(panel->getChildren().empty());
    EXPECT_EQ(panel->appeared, 1);

    panel->hide(true);
    // Stopping the disappear curve finishes the close at once, with the panel left at 500.
    panel->stopCurve();
    EXPECT_EQ(panel->disappeared, 1);
    EXPECT_TRUE(panel->isFinished());
    EXPECT_FALSE(panel->isVisibleOwn());
    EXPECT_EQ(panel->getPosition(), sVector2(100, 500));
}

// The bounds are 0..100 by 0..50 from the panel's world position (105, 205), with the parent at 5,
// 5, so the inside runs from 105 to 205 in x and from 205 to 255 in y.
TEST_F(GamePanelTest, ContainsPointTestsTheBoundsAtTheWorldPosition) {
    UI::cControl* parent = new UI::cControl(root());
    parent->setPosition(sVector2(5, 5));
    parent->show();
    cRecordingPanel* panel = makePanel("CURVED", parent);
    EXPECT_EQ(panel->getBounds().getPointCount(), 4u);
    EXPECT_FALSE(panel->containsPoint(sVector2(150, 225)));  // hidden
    panel->show(false);
    panel->stopCurve();
    struct sCase {
        sVector2 point;
        bool inside;
    };
    // Points just inside each edge (106, 204; 206, 254) are in, points just outside (104, 206;
    // 203, 256) are out.
    const sCase cases[] = {
        {{155, 230}, true}, {{106, 206}, true}, {{204, 254}, true},
        {{104, 230}, false}, {{206, 230}, false}, {{155, 203}, false}, {{155, 256}, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(panel->containsPoint(c.point), c.inside);
    }
    parent->hide();  // hidden through the parent
    EXPECT_FALSE(panel->containsPoint(sVector2(155, 230)));

    // A bound of two points encloses nothing, and a panel with no bounds key contains no point
    // either.
    cRecordingPanel* line = makePanel("TWO_POINTS");
    line->show(false);
    EXPECT_EQ(line->getBounds().getPointCount(), 2u);
    for (const sVector2& point : {sVector2(0, 0), sVector2(50, 50), sVector2(100, 100), sVector2(10, 60)})
        EXPECT_FALSE(line->containsPoint(point));
    cRecordingPanel* none = makePanel("PLAIN");
    none->show(false);
    EXPECT_FALSE(none->containsPoint(sVector2(100, 200)));
}

TEST_F(GamePanelTest, BaseStateComesFromTheKeysAndIsWhereTheAppearCurveEnds) {
    cRecordingPanel* plain = makePanel("PLAIN");
    EXPECT_EQ(plain->getBasePosition(), sVector2(100, 200));
    EXPECT_EQ(plain->getBaseScale(), sVector2(1, 1));
    EXPECT_EQ(plain->getBaseAngle(), 0.0f);
    EXPECT_EQ(plain->getBaseAlpha(), 1.0f);
    EXPECT_EQ(plain->getCurveSetName().toUtf8(), "");
    EXPECT_EQ(plain->getAppearSound().toUtf8(), "snd_in");
    EXPECT_EQ(plain->getDisappearSound().toUtf8(), "snd_out");

    cRecordingPanel* panel = makePanel("STATE");
    EXPECT_EQ(panel->getBasePosition(), sVector2(10, 20));
    EXPECT_EQ(panel->getBaseScale(), sVector2(2, 3));
    EXPECT_EQ(panel->getBaseAngle(), 45.0f);
    // An alpha key of 51 becomes 51 / 255 = 0.2.
    EXPECT_NEAR(panel->getBaseAlpha(), 0.2f, 1e-6f);
    EXPECT_EQ(panel->getCurveSetName().toUtf8(), "fx");
    EXPECT_EQ(panel->getAppearFolder().toUtf8(), "grow");

    // The appear curve starts from the grow folder's values applied to the base state, and
    // runCurve brings the panel back to the base exactly.
    panel->show(false);
    EXPECT_EQ(panel->getScale(), sVector2(1, 1.5f));
    EXPECT_EQ(panel->getAngle(), 0.0f);
    EXPECT_EQ(panel->getAlpha(), 0.0f);
    runCurve();
    EXPECT_EQ(panel->getPosition(), sVector2(10, 20));
    EXPECT_EQ(panel->getScale(), sVector2(2, 3));
    EXPECT_EQ(panel->getAngle(), 45.0f);
    EXPECT_NEAR(panel->getAlpha(), 0.2f, 1e-6f);
}

TEST_F(GamePanelTest, LoadKeepsWhatAnAbsentKeyDoesNotName) {
    cRecordingPanel* panel = makePanel("CURVED");
    // Loading a second section changes only the keys it names with a value: the empty curve key
    // keeps fx, and the absent folder and sound keys keep CURVED's values.
    const iIni& more = *resources->addIni("more.ini", "[MORE]\nvisible = 0\nappear_folder = grow\ncurve =\n");
    panel->load(more, "MORE");
    EXPECT_EQ(panel->getCurveSetName().toUtf8(), "fx");
    EXPECT_EQ(panel->getAppearFolder().toUtf8(), "grow");
    EXPECT_EQ(panel->getDisappearFolder().toUtf8(), "disappear");
    EXPECT_EQ(panel->getAppearSound().toUtf8(), "snd_in");
}

}  // namespace
