/*
 * Exercises the shared floor-object base through a minimal subclass built from in-memory ini text
 * by the level fixture. The tests cover loading the keys and the depth, hit and mouse tests
 * against the click polygon, switching animation packs by visual state, loading eight-direction
 * sections, the blink on the game timer, and the debug overlay. Each test builds its object with
 * makeObject and drives time with frame().
 */
#include <gtest/gtest.h>

#include <string>

#include "restaurant/LevelFixture.h"
#include "restaurant/objects/AnimationSet.h"
#include "ui/CurveController.h"
#include "ui/Picture.h"

namespace {

using levelfixture::LevelTest;

// Gives only the kind, so everything the tests check is the base object's own behaviour.
class cTestObject : public iGMObject {
public:
    explicit cTestObject(UI::cControl* parent) : iGMObject(parent) {}
    eObjectKind getKind() const override { return eObjectKind::DRINK_STATION; }
};

// A 40 x 40 square shifted 10 px right, four-frame IDLE and WORK strips (0.1 s a frame).
const char kObjectIni[] =
    "[COMMON]\nposition = 100,50\nheight = 5\nwaypoint_offset = 20,60\ncontrol_point = 3,2\n"
    "click_area = 0,0,40,0,40,40,0,40\nclick_area_offset = 10,0\n"
    "[IDLE]\npicture = obj/idle.png\nanim_frame_size = 32,32\nanim_frame_count = 4\nanim_frame_delay = 0.1\n"
    "anim_looped = 1\n"
    "[WORK]\npicture = obj/work.png\nanim_frame_size = 32,32\nanim_frame_count = 4\nanim_frame_delay = 0.1\n"
    "anim_looped = 1\n";

// The fixture supplies resources, input, graphics, the game timer and frame(), and registers both
// strip textures before any object loads them.
class GameplayObjectTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // At 128 x 32, each texture holds exactly the four 32 x 32 frames that its section
        // declares.
        resources->addTexture("obj/idle.png", 128, 32);
        resources->addTexture("obj/work.png", 128, 32);
    }
    cTestObject* makeTestObject() { return makeObject<cTestObject>("obj.ini", kObjectIni); }
    // Counts only curve controllers that are not released, so a finished controller still listed
    // among the children does not count.
    static std::size_t controllersUnder(const UI::cControl& control) {
        std::size_t count = 0;
        for (UI::cControl* child : control.getChildren())
            if (dynamic_cast<cCurveController*>(child) && !child->isReleased()) ++count;
        return count;
    }
};

TEST_F(GameplayObjectTest, LoadReadsTheKeysAndTheDepthFollowsThePosition) {
    cTestObject* object = makeTestObject();
    // Nothing in the ini sets a task, so all three task values keep their defaults.
    EXPECT_EQ(object->getTaskState(), TASK_NONE);
    EXPECT_EQ(object->getTaskTable(), 0);
    EXPECT_EQ(object->getTaskCount(), 0);
    EXPECT_EQ(object->getControlPoint().x, 3);
    EXPECT_EQ(object->getControlPoint().y, 2);
    EXPECT_FLOAT_EQ(object->getWaypointOffset().y, 60.0f);
    // The eight numbers of click_area make four corners.
    EXPECT_EQ(object->getClickArea().getPointCount(), 4u);
    // The position key went through setPosition, so the depth is already there.
    EXPECT_FLOAT_EQ(object->getDeep(), 50.0f + 0.1f + 5.0f);
    // The depth is y plus x / 1000 plus the height key: 300 + 200 / 1000 + 5 gives 305.2, and 50 +
    // 0.1 + 5 gave the value above.
    object->setPosition(sVector2(200.0f, 300.0f));
    EXPECT_FLOAT_EQ(object->getDeep(), 300.0f + 0.2f + 5.0f);
    // With no state set, load picks the IDLE pack.
    EXPECT_EQ(object->getAnimationSet().getPackName().toUtf8(), "IDLE");
}

TEST_F(GameplayObjectTest, HitTestNeedsAShownEnabledUnlockedObjectAndAPolygon) {
    struct sCase {
        const char* name;
        sVector2 point;
        bool hidden, disabled, locked, twoPoints;
        bool hit;
    };
    // The square spans x 110..150, y 50..90 in the location.
    const sCase cases[] = {
        {"inside", {130, 70}, false, false, false, false, true},
        {"left of the shifted area", {105, 70}, false, false, false, false, false},
        {"below", {130, 95}, false, false, false, false, false},
        {"hidden", {130, 70}, true, false, false, false, false},
        {"disabled", {130, 70}, false, true, false, false, false},
        {"locked", {130, 70}, false, false, true, false, false},
        {"two points", {130, 70}, false, false, false, true, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kObjectIni;
        // Swaps the four-corner click area for one of two points, which gives no polygon and so no
        // hit.
        if (c.twoPoints) text.replace(text.find("click_area = "), 35, "click_area = 0,0,40,40            ");
        // Each case gets a fresh object, released at the end of the loop.
        cTestObject* object = makeObject<cTestObject>("obj.ini", text);
        if (c.hidden) object->hide();
        if (c.disabled) object->disable();
        object->setLocked(c.locked);
        EXPECT_EQ(object->hitTest(c.point), c.hit);

        // The mouse test looks at the polygon alone: the location at (0, 0) makes screen
        // coordinates the location's.
        input->mouse = c.point;
        // Only the polygon decides here. For example, (105, 70) falls left of x 110 and (130, 95)
        // falls below y 90, while hidden, disabled and locked still count as over.
        EXPECT_EQ(object->isMouseOver(), c.point.x > 110 && c.point.y < 90 && !c.twoPoints);
        UI::releaseControl(object);
    }
}

TEST_F(GameplayObjectTest, VisualStateSwitchesThePackOnlyOnAChange) {
    cTestObject* object = makeTestObject();
    object->setVisualState(eVisualState::WORK);
    // The new pack reaches the picture only when animate runs.
    object->animate(0.0f);
    EXPECT_EQ(object->getPicture()->getAnimation().getSource().toUtf8(), "obj/work.png");
    // A quarter second passes two 0.1 s frames, so the time is past 0.2.
    object->animate(0.25f);
    const f32 time = object->getPicture()->getAnimationTime();
    EXPECT_GT(time, 0.2f);

    // Setting the same state again keeps the running time instead of restarting the strip.
    object->setVisualState(eVisualState::WORK);
    object->animate(0.0f);
    EXPECT_FLOAT_EQ(object->getPicture()->getAnimationTime(), time);

    // Another state starts its pack from the beginning.
    object->setVisualState(eVisualState::IDLE);
    object->animate(0.0f);
    EXPECT_EQ(object->getPicture()->getAnimation().getSource().toUtf8(), "obj/idle.png");
    EXPECT_FLOAT_EQ(object->getPicture()->getAnimationTime(), 0.0f);

    // A later load without "IDLE" leaves the current pack; one with it selects it.
    object->setVisualState(eVisualState::WORK);
    // This ini has no IDLE section, so the load below has no pack to select.
    const iIni* plain = resources->addIni("plain.ini", "[COMMON]\nheight = 1\n");
    object->load(*plain, "COMMON");
    EXPECT_EQ(object->getAnimationSet().getPackName().toUtf8(), "WORK");
    const iIni* withIdle = resources->addIni("again.ini", kObjectIni);
    object->load(*withIdle, "COMMON");
    EXPECT_EQ(object->getAnimationSet().getPackName().toUtf8(), "IDLE");
}

TEST_F(GameplayObjectTest, ASectionWithAnUpVariantLoadsEightDirections) {
    std::string text = "[COMMON]\n";
    // These give the up, up-right, right, down-right and down views of IDLE. An up section makes
    // IDLE an eight-direction pack.
    for (const char* suffix : {"_U", "_UR", "_R", "_DR", "_D"})
        text += std::string("[IDLE") + suffix + "]\npicture = obj/idle.png\nanim_frame_size = 32,32\n";
    text += "[WORK_R]\npicture = obj/work.png\n";  // only a side view: no eight directions, no single
    cTestObject* object = makeObject<cTestObject>("eight.ini", text);
    object->animate(0.0f);
    ASSERT_NE(object->getAnimationSet().getCurrentPack(), nullptr);
    EXPECT_EQ(object->getAnimationSet().getCurrentPack()->getDirectionMode(), cAnimationPack::DIRECTIONS_EIGHT);
    cAnimationPack probe;
    // WORK has only its right view, so loading it fails.
    EXPECT_FALSE(probe.loadFromSection(*resources->getIni("eight.ini"), "WORK"));
}

TEST_F(GameplayObjectTest, ABlinkRunsOnceOnTheGameTimerAndIgnoresRequestsWhileRunning) {
    cTestObject* object = makeTestObject();
    object->startBlink();
    object->startNewObjectBlink();  // ignored: one blink at a time
    EXPECT_TRUE(object->isBlinking());
    // One blink means one controller under the object.
    EXPECT_EQ(controllersUnder(*object), 1u);

    // Behind the pause panel the game timer stands and so does the blink.
    gameTimer->setPaused(true);
    // Sixty paused frames would otherwise outlast the blink, which ends within the forty frames
    // below.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(object->isBlinking());
    gameTimer->setPaused(false);

    for (int i = 0; i < 40 && object->isBlinking(); ++i) frame();
    EXPECT_FALSE(object->isBlinking());
    // The controller count is taken one frame after the blink ends.
    frame();
    EXPECT_EQ(controllersUnder(*object), 0u) << "a finished blink leaves nothing behind";
    // The blink leaves the object fully opaque.
    EXPECT_FLOAT_EQ(object->getAlpha(), 1.0f);

    // Once the old blink is over, a new one is accepted.
    object->startNewObjectBlink();
    EXPECT_TRUE(object->isBlinking());
}

TEST_F(GameplayObjectTest, DebugOverlayDrawsTheClosedPolygonAndTheHoverLines) {
    cTestObject* object = makeTestObject();
    setGameplayDebugDraw(true);
    object->setHovered(true);
    frame();
    // The four edges of the square polygon, each in the hover colour.
    ASSERT_EQ(graphics->lines.size(), 4u);
    for (const auto& line : graphics->lines) EXPECT_EQ(line.color, 0xFFFFAA00u);
    // The last edge closes the polygon: from the fourth corner back to the first, in the world.
    EXPECT_FLOAT_EQ(graphics->lines[3].from.x, 110.0f);
    EXPECT_FLOAT_EQ(graphics->lines[3].from.y, 90.0f);
    EXPECT_FLOAT_EQ(graphics->lines[3].to.x, 110.0f);
    EXPECT_FLOAT_EQ(graphics->lines[3].to.y, 50.0f);
}

}  // namespace
