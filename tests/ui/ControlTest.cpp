// The control tree: flag propagation, transforms, depth, colour, loading and the forwarders.
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Time.h"

namespace {

using uifixture::UiTest;

// Writes every notification it gets into a shared log as "<name> <hook>".
class cLoggingControl : public UI::cControl {
public:
    // Holds a reference to the log, so the vector must outlive the control. All controls in one
    // test share it, and their entries interleave in call order.
    cLoggingControl(UI::cControl* parent, const std::string& name, std::vector<std::string>& log)
        : UI::cControl(parent), m_name(name), m_log(log) {}
    // Only onShow and onHide call the base hook before logging; the other hooks only log.
    void onShow() override {
        UI::cControl::onShow();
        m_log.push_back(m_name + " show");
    }
    void onHide() override {
        UI::cControl::onHide();
        m_log.push_back(m_name + " hide");
    }
    void onEnable() override { m_log.push_back(m_name + " enable"); }
    void onDisable() override { m_log.push_back(m_name + " disable"); }
    void onActivate() override { m_log.push_back(m_name + " activate"); }
    void onDeactivate() override { m_log.push_back(m_name + " deactivate"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// One row per boolean flag: member pointers to its switch-on and switch-off calls, to its
// effective and own getters, and the hook names the logging control writes. The same test body
// then runs for visible, enabled and active.
struct sFlagKind {
    const char* name;
    void (UI::cControl::*on)();
    void (UI::cControl::*off)();
    bool (UI::cControl::*effective)() const;
    bool (UI::cControl::*own)() const;
    const char* onHook;
    const char* offHook;
};

const sFlagKind kFlagKinds[] = {
    {"visible", &UI::cControl::show, &UI::cControl::hide, &UI::cControl::isVisible, &UI::cControl::isVisibleOwn, "show",
     "hide"},
    {"enabled", &UI::cControl::enable, &UI::cControl::disable, &UI::cControl::isEnabled, &UI::cControl::isEnabledOwn,
     "enable", "disable"},
    {"active", &UI::cControl::activate, &UI::cControl::deactivate, &UI::cControl::isActive,
     &UI::cControl::isActiveOwn, "activate", "deactivate"},
};

TEST_F(UiTest, FlagsReachOnlyControlsWhoseEffectiveStateChangesChildrenFirst) {
    for (const sFlagKind& kind : kFlagKinds) {
        SCOPED_TRACE(kind.name);
        std::vector<std::string> log;
        // The parent hangs under root() but its own flag is never set here, so it is the
        // switched-off ancestor for the first checks.
        cLoggingControl* parent = new cLoggingControl(root(), "parent", log);
        cLoggingControl* child = new cLoggingControl(parent, "child", log);
        cLoggingControl* grandchild = new cLoggingControl(child, "grandchild", log);
        // "off" never has its own flag set, so it stays off even while its parent is on.
        cLoggingControl* off = new cLoggingControl(parent, "off", log);

        // Under a switched-off parent only the own flags change, and nobody hears of it.
        (child->*kind.on)();
        (grandchild->*kind.on)();
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE((child->*kind.own)());
        // The own flag is set but the effective one is not: the effective state needs the flag on
        // all the way up the chain.
        EXPECT_FALSE((child->*kind.effective)());

        (parent->*kind.on)();
        // Deepest control first, parent last. "off" is missing because its own flag is off, so its
        // effective state never changed.
        const std::vector<std::string> on = {std::string("grandchild ") + kind.onHook,
                                             std::string("child ") + kind.onHook,
                                             std::string("parent ") + kind.onHook};
        EXPECT_EQ(log, on);
        EXPECT_TRUE((grandchild->*kind.effective)());
        EXPECT_FALSE((off->*kind.effective)());

        log.clear();
        (parent->*kind.off)();
        // Switching off reports in the same children-first order.
        const std::vector<std::string> offLog = {std::string("grandchild ") + kind.offHook,
                                                 std::string("child ") + kind.offHook,
                                                 std::string("parent ") + kind.offHook};
        EXPECT_EQ(log, offLog);
        // Own flags stay, so the subtree comes back with the parent.
        EXPECT_TRUE((child->*kind.own)());
        log.clear();
        (parent->*kind.on)();
        // Turning the parent back on gives the same notifications as the first time, because the
        // child and grandchild kept their own flags.
        EXPECT_EQ(log, on);

        // A second call with the same value tells nobody.
        log.clear();
        (parent->*kind.on)();
        EXPECT_TRUE(log.empty());
        // Releasing the parent takes its subtree along. The pending releases are flushed before
        // the next flag kind builds a new tree.
        UI::releaseControl(parent);
        UI::flushPendingReleases();
    }
}

TEST_F(UiTest, ANewControlTakesItsParentsEffectiveFlagsDepthColourAndTimer) {
    Timer* timer = time->getTimer("game_timer");
    // A parentless control on the stack. Only show() is called, so it is visible but not enabled.
    UI::cControl parent(nullptr);
    parent.show();
    parent.setDeep(10.0f);
    parent.setColor(sColor(0.5f, 1.0f, 1.0f, 0.5f));
    parent.setTimer(timer);

    // At construction the child takes over the parent's effective flags, its depth as parent
    // depth, its colour and alpha in the result colour, and its timer.
    UI::cControl* child = new UI::cControl(&parent);
    EXPECT_TRUE(child->isVisibleInherited());
    EXPECT_FALSE(child->isEnabledInherited());
    EXPECT_FALSE(child->isVisible());  // born hidden
    EXPECT_EQ(child->getParentDeep(), 10.0f);
    EXPECT_EQ(child->getAbsoluteDeep(), 10.0f);
    EXPECT_EQ(child->getResultColor().r, 0.5f);
    EXPECT_EQ(child->getResultAlpha(), 0.5f);
    EXPECT_EQ(child->getTimer(), timer);
    ASSERT_EQ(parent.getChildren().size(), 1u);
    UI::releaseControl(child);
    UI::flushPendingReleases();
    // Once the release is flushed, the child is gone from the parent's child list.
    EXPECT_TRUE(parent.getChildren().empty());
}

// The point is multiplied from the left by the world matrix, so matrices compose in
// local-then-parent order.
sVector2 mapped(UI::cControl& control, sVector2 point) { return point * control.getWorldMatrix(); }

// The 1e-4 tolerance absorbs the sine and cosine rounding at 90 degrees.
void expectNear(const sVector2& actual, const sVector2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

TEST_F(UiTest, TransformsMapPointsAsTheTableSays) {
    struct sCase {
        const char* what;
        sVector2 position, scale, offset, shift;
        f32 angle;
        u32 flags;
        sVector2 point, expected;
    };
    // Worked rows. In scale, (1,1) is scaled by (2,3) to (2,3), then moved by (10,0) to (12,3). In
    // pivot then rotation, (1,0) plus offset (-1,0) is (0,0), the turn leaves it there, and the
    // position gives (5,5). In shift after position, with no flags, (1,0) is scaled to (2,0),
    // moved by (1,1) to (3,1), then shifted by (7,8) to (10,9).
    const sCase cases[] = {
        {"identity", {}, {1, 1}, {}, {}, 0, UI::TRANSFORM_CENTERED, {3, 4}, {3, 4}},
        {"position", {10, 20}, {1, 1}, {}, {}, 0, UI::TRANSFORM_CENTERED, {1, 1}, {11, 21}},
        {"scale", {10, 0}, {2, 3}, {}, {}, 0, UI::TRANSFORM_CENTERED, {1, 1}, {12, 3}},
        // mirror_x turns the vertical scale round, mirror_y the horizontal one.
        {"mirror_x", {}, {1, 1}, {}, {}, 0, UI::TRANSFORM_CENTERED | UI::TRANSFORM_MIRROR_X, {2, 5}, {2, -5}},
        {"mirror_y", {}, {1, 1}, {}, {}, 0, UI::TRANSFORM_CENTERED | UI::TRANSFORM_MIRROR_Y, {2, 5}, {-2, 5}},
        // Positive angles turn x toward y (clockwise on a y-down screen).
        {"rotation", {}, {1, 1}, {}, {}, 90, UI::TRANSFORM_CENTERED, {1, 0}, {0, 1}},
        {"offset before scale", {}, {2, 2}, {1, 0}, {}, 0, UI::TRANSFORM_CENTERED, {0, 0}, {2, 0}},
        {"pivot then rotation", {5, 5}, {1, 1}, {-1, 0}, {}, 90, UI::TRANSFORM_CENTERED, {1, 0}, {5, 5}},
        {"shift ignored while centered", {}, {1, 1}, {}, {7, 8}, 0, UI::TRANSFORM_CENTERED, {0, 0}, {0, 0}},
        {"shift after position", {1, 1}, {2, 2}, {}, {7, 8}, 0, 0, {1, 0}, {10, 9}},
    };
    for (const sCase& c : cases) {
        // A fresh parentless control for each row, so no transform state carries over from the
        // previous case.
        UI::cControl control(nullptr);
        control.setPosition(c.position);
        control.setScale(c.scale);
        control.setTransformOffset(c.offset);
        control.setShift(c.shift);
        control.setAngle(c.angle);
        // Every transform flag is cleared first, so only the row's flags are set. The row with
        // flags 0 therefore runs uncentred.
        control.setTransformFlag(~0u, false);
        control.setTransformFlag(c.flags, true);
        expectNear(mapped(control, c.point), c.expected, c.what);
    }
}

TEST_F(UiTest, WorldIsLocalTimesParentAndFollowsEveryChangeUpTheChain) {
    UI::cControl parent(nullptr);
    parent.setPosition(sVector2(100, 0));
    parent.setAngle(90);
    UI::cControl* child = new UI::cControl(&parent);
    child->setPosition(sVector2(10, 0));
    UI::cControl* grandchild = new UI::cControl(child);
    grandchild->setScale(sVector2(2, 2));

    // (1, 0) scaled to (2, 0), moved to (12, 0), turned to (0, 12), moved to (100, 12).
    expectNear(mapped(*grandchild, sVector2(1, 0)), sVector2(100, 12), "chain");
    // Moving only the root changes the grandchild's mapping, so a world matrix follows changes
    // made above it.
    parent.setPosition(sVector2(0, 0));
    expectNear(mapped(*grandchild, sVector2(1, 0)), sVector2(0, 12), "after the root moved");
    child->setPosition(sVector2(20, 0));
    // (1,0) is scaled to (2,0), moved by the new (20,0) to (22,0), and turned to (0,22).
    expectNear(mapped(*grandchild, sVector2(1, 0)), sVector2(0, 22), "after the middle moved");
    // The world position is the origin mapped: (0,0) becomes (20,0), then (0,20).
    expectNear(grandchild->getWorldPosition(), sVector2(0, 20), "world position");

    // Without inheritance the world matrix is the local one at once, and only the parent moving
    // leaves the grandchild alone.
    child->setInheritTransform(false);
    // With the child not inheriting, the parent's turn no longer applies: (1,0) becomes (2,0),
    // then (22,0).
    expectNear(mapped(*grandchild, sVector2(1, 0)), sVector2(22, 0), "inheritance off");
    parent.setPosition(sVector2(500, 500));
    expectNear(mapped(*grandchild, sVector2(1, 0)), sVector2(22, 0), "parent moved, inheritance off");
    child->setInheritTransform(true);
    // Inheritance on again: (22,0) turns to (0,22), plus the parent's (500,500), gives (500,522).
    expectNear(mapped(*grandchild, sVector2(1, 0)), sVector2(500, 522), "inheritance back on");

    // The parent lives on the stack, so only the heap-made child is released.
    UI::releaseControl(child);
    UI::flushPendingReleases();
}

TEST_F(UiTest, DepthIsPushedDownAndAHiddenControlStaysOutOfTheDrawSet) {
    UI::cControl* parent = new UI::cControl(root());
    UI::cControl* child = new UI::cControl(parent);
    child->setDeep(1.0f);
    parent->setDeep(100.0f);
    // Absolute depth is own plus parent depth, 1 + 100. The stored value matches, so setDeep on
    // the parent pushed the sum down.
    EXPECT_EQ(child->getAbsoluteDeep(), 101.0f);
    EXPECT_EQ(child->getStoredAbsoluteDeep(), 101.0f);
    // Neither control was shown, so none is filed in the draw set below the root.
    EXPECT_EQ(filedBelowRoot(), 0u);

    child->setInheritDeep(false);
    // Without depth inheritance the absolute depth is the own depth alone, while the parent depth
    // is still tracked (5 below).
    EXPECT_EQ(child->getAbsoluteDeep(), 1.0f);
    parent->setDeep(5.0f);
    EXPECT_EQ(child->getParentDeep(), 5.0f);
    EXPECT_EQ(child->getAbsoluteDeep(), 1.0f);

    // Moved to another parent, the child takes that parent's depth and colour.
    UI::cControl* other = new UI::cControl(root());
    other->setDeep(50.0f);
    other->setAlpha(0.25f);
    child->setInheritDeep(true);
    // After the move and an updateAll, the child reports the new parent's depth (50 + 1 = 51) and
    // alpha.
    UI::cControl::moveToParent(child, other);
    UI::updateAll();
    EXPECT_EQ(child->getParent(), other);
    EXPECT_EQ(child->getAbsoluteDeep(), 51.0f);
    EXPECT_EQ(child->getResultAlpha(), 0.25f);
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(UiTest, ColourMultipliesDownTheTreeAndAssignCopiesItAsAValue) {
    UI::cControl* parent = new UI::cControl(root());
    UI::cControl* child = new UI::cControl(parent);
    child->setColor(sColor(0.5f, 0.5f, 1.0f, 1.0f));
    parent->setColor(sColor(1.0f, 0.5f, 0.5f, 1.0f));
    parent->setAlpha(0.5f);
    // The result is the product per channel: r 0.5·1 = 0.5, g 0.5·0.5 = 0.25, b 1·0.5 = 0.5, a
    // 1·1·0.5 from the parent's alpha.
    const sColor result = child->getResultColor();
    EXPECT_FLOAT_EQ(result.r, 0.5f);
    EXPECT_FLOAT_EQ(result.g, 0.25f);
    EXPECT_FLOAT_EQ(result.b, 0.5f);
    EXPECT_FLOAT_EQ(result.a, 0.5f);

    UI::cControl* copy = new UI::cControl(root());
    child->setDeep(3.0f);
    child->setPosition(sVector2(4, 5));
    child->setDrawFlag(DF_ADDITIVE, true);
    // assign copies depth, position, draw flags and the own colour from the child.
    copy->assign(*child);
    EXPECT_EQ(copy->getDeep(), 3.0f);
    EXPECT_EQ(copy->getPosition(), sVector2(4, 5));
    EXPECT_EQ(copy->getDrawFlags(), u32(DF_ADDITIVE));
    EXPECT_FLOAT_EQ(copy->getColor().r, 0.5f);
    // The result colour follows at the next colour change.
    copy->setParentColor(sColor(1, 1, 1, 1));
    // The copy's own r is 0.5 and its parent colour is now white, so the recomputed result r is
    // 0.5.
    EXPECT_FLOAT_EQ(copy->getResultColor().r, 0.5f);
}

TEST_F(UiTest, LoadReadsTheTemplateFirstThenItsOwnKeys) {
    resources->addTexture("pics/a.png", 8, 8);
    resources->addIni("config/templates.ini",
                      "[BASE]\nposition=1,2\nscale=3,3\nadditive=1\nalpha=128\nvisible=0\n");
    // A names the template file and tag and overrides some keys. HIGH checks clamping from above.
    // LOW checks clamping from below and switching every flag off.
    iIni* ini = resources->addIni("config/screen.ini",
                                  "[A]\nini=config/templates.ini\ntag=BASE\nposition=5,6\n"
                                  "picture=pics/a.png\ncentered=0\nmirror_x=1\ndeep=7\n"
                                  "[HIGH]\nalpha=300\ncolor=0x80FF0000\n"
                                  "[LOW]\nalpha=-5\nvisible=0\nenabled=0\nactive=0\n");
    UI::cControl* a = new UI::cControl(root());
    a->load(*ini, "A");
    EXPECT_EQ(a->getPosition(), sVector2(5, 6));  // own key over the template
    EXPECT_EQ(a->getScale(), sVector2(3, 3));     // the template's
    EXPECT_TRUE(a->isDrawFlag(DF_ADDITIVE));
    // Alpha keys use a 0 to 255 scale: 128 becomes 128/255.
    EXPECT_NEAR(a->getAlpha(), 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(a->isTransformFlag(UI::TRANSFORM_CENTERED));
    EXPECT_TRUE(a->isTransformFlag(UI::TRANSFORM_MIRROR_X));
    EXPECT_EQ(a->getDeep(), 7.0f);
    EXPECT_EQ(a->getTexture(), resources->getResource("pics/a.png"));
    // Visibility defaults to on whatever the template said.
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(a->isActive());

    UI::cControl* high = new UI::cControl(root());
    high->load(*ini, "HIGH");
    // An alpha of 300 is clamped to 1.
    EXPECT_EQ(high->getAlpha(), 1.0f);
    EXPECT_EQ(high->getColor().r, 1.0f);
    EXPECT_EQ(high->getColor().g, 0.0f);
    UI::cControl* low = new UI::cControl(root());
    // The position is set before loading, to show that load leaves alone any key the section
    // lacks.
    low->setPosition(sVector2(9, 9));
    low->load(*ini, "LOW");
    // An alpha of -5 is clamped to 0.
    EXPECT_EQ(low->getAlpha(), 0.0f);
    EXPECT_EQ(low->getPosition(), sVector2(9, 9));  // absent keys keep the value
    // Keys equal to 0 in a section without a template switch the own flags off.
    EXPECT_FALSE(low->isVisibleOwn());
    EXPECT_FALSE(low->isEnabledOwn());
    EXPECT_FALSE(low->isActiveOwn());
}

TEST_F(UiTest, TextureNamesResolveFramesFoldersAndMissingNames) {
    resources->addTexture("anim/walk/01.png", 8, 8);
    resources->addTexture("still.png", 8, 8);
    UI::cControl control(nullptr);
    control.setTextureName("still.png");
    EXPECT_NE(control.getTexture(), nullptr);
    // The folder name is stored as given but resolves to no single texture.
    control.setTextureName("anim/walk");  // a folder of frames
    EXPECT_EQ(control.getTexture(), nullptr);
    EXPECT_EQ(control.getTextureName().toUtf8(), "anim/walk");
    // An empty name clears the texture without throwing.
    control.setTextureName("");
    EXPECT_EQ(control.getTexture(), nullptr);
    try {
        // A name that is neither a loaded resource nor a frame folder throws with the message
        // checked below.
        control.setTextureName("missing.png");
        FAIL() << "no exception";
    } catch (const Debug::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "Resource 'missing.png' is not loaded.");
    }
    try {
        // The base class's clone throws instead of copying.
        control.clone(nullptr);
        FAIL() << "no exception";
    } catch (const Debug::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "clone() method not implemented");
    }
}

TEST_F(UiTest, ReloadTextureFetchesTheNamedResourceAgainAndAFrameFolderHasNone) {
    resources->addTexture("anim/walk/01.png", 8, 8);
    resources->addTexture("still.png", 8, 8);
    UI::cControl control(nullptr);
    control.setTextureName("still.png");
    // Adding the same name again replaces the resource. reloadTexture then picks up the new
    // texture instead of keeping the old pointer.
    iTexture* replaced = resources->addTexture("still.png", 16, 16);
    control.reloadTexture();
    EXPECT_EQ(control.getTexture(), replaced);

    // A frame folder is no resource of its own: reloading must neither throw nor invent one.
    control.setTextureName("anim/walk");
    EXPECT_NO_THROW(control.reloadTexture());
    EXPECT_EQ(control.getTexture(), nullptr);
    EXPECT_EQ(control.getTextureName().toUtf8(), "anim/walk");

    control.setTextureName("");
    // With an empty name, a texture set directly is dropped by reloadTexture, since there is no
    // name to fetch again.
    control.setTexture(replaced);
    control.reloadTexture();
    EXPECT_EQ(control.getTexture(), nullptr);
}

TEST_F(UiTest, TimeStepsComeFromTheTimerOrTheTimeService) {
    time->setSpeed(2.0f);
    time->setSecondSpeed(0.5f);
    time->step(40);
    UI::cControl plain(nullptr);
    // The 40 ms step times speed 2 gives 0.08 s of game time; times second speed 0.5 it gives 0.02
    // s.
    EXPECT_FLOAT_EQ(plain.getGameTimeDelta(), 0.08f);
    EXPECT_FLOAT_EQ(plain.getTimeDelta(), 0.02f);

    Timer* timer = time->getTimer("game_timer");
    // A paused timer gives zero game time, while getTimeDelta falls back to the timer's unpaused
    // delta.
    timer->setPaused(true);
    UI::cControl timed(nullptr);
    timed.setTimer(timer);
    EXPECT_EQ(timed.getGameTimeDelta(), 0.0f);
    EXPECT_FLOAT_EQ(timed.getTimeDelta(), timer->getUnpausedDelta());
    EXPECT_GT(timed.getTimeDelta(), 0.0f);
}

class cClickCounter : public UI::cControl {
public:
    explicit cClickCounter(UI::cControl* parent) : UI::cControl(parent) {}
    // The handler is added in onEnable and removed in onDisable, so its registration follows the
    // effective enabled state.
    void onEnable() override { addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cClickCounter::onClick)); }
    void onDisable() override { removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cClickCounter::onClick)); }
    void onClick() { ++clicks; }
    int clicks = 0;
};

TEST_F(UiTest, HandlersFollowTheEffectiveEnabledStateAndAReleaseDropsThem) {
    cClickCounter* counter = new cClickCounter(root());
    input->mouse = sVector2(3, 4);
    EXPECT_EQ(counter->getMousePosition(), sVector2(3, 4));
    counter->enable();
    input->fire(CONTROL_LEFT_DOWN);
    EXPECT_EQ(counter->clicks, 1);
    // Disabling the root switches off the counter's effective enabled state, which runs onDisable
    // and drops the handler.
    root()->disable();
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_DOWN), 0u);
    root()->enable();
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_DOWN), 1u);
    // The release drops the handler at once, without a flush.
    UI::releaseControl(counter);
    EXPECT_EQ(input->handlerCount(CONTROL_LEFT_DOWN), 0u);

    // Without an input service the delegates are simply dropped (LeakSanitizer watches).
    input.reset();
    // A parentless control, used once the input service is gone.
    UI::cControl loose(nullptr);
    loose.addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(counter, &cClickCounter::onClick));
    loose.addCharHandler(nullptr);
    // With no input service the mouse position falls back to the zero vector.
    EXPECT_EQ(loose.getMousePosition(), sVector2());
}

}  // namespace
