/*
 * Tests the rectangle and polygon hit tests of a control against the mouse position held by the
 * input fixture. Local shapes are mapped through the control's position, scale and angle unless
 * HIT_SCREEN_SPACE is given. Edges count only with a tolerance flag or in screen space. On a touch
 * device, registerBuiltinControls turns the screen DPI, the "UI" "cursor_hit_tolerance" setting in
 * centimetres and the graphics scale into a tolerance in units, so each test sets those services
 * before it registers. The tolerance is recomputed only when the device-restored event fires.
 * SetUp and TearDown both unregister, so no test inherits another's registration.
 */
#include <string>

#include "UiFixture.h"
#include "core/Polygon.h"
#include "core/Rect.h"
#include "ui/ControlFactory.h"

namespace {

class HitTestTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Starting unregistered means each test's own registerBuiltinControls call, made after it
        // has set the device, settings and graphics, is the one that decides the tolerance.
        UI::unregisterBuiltinControls();
        // The control whose matrix maps the local shapes; the tests move, scale and rotate it, and
        // it starts with a matrix that leaves local points where they are.
        shape = new UI::cControl(root());
    }
    void TearDown() override {
        // Unregistering before the fixture tears down its services drops the device-restored
        // subscription that a touch registration makes, as the end of the touch test checks.
        UI::unregisterBuiltinControls();
        UiTest::TearDown();
    }

    // A tablet of the given screen and "UI" "cursor_hit_tolerance", registered as at start-up.
    void emulateTablet(f32 dpi, const char* centimetres, f32 scale) {
        device->effectiveTouch = 1;
        device->screenDpi = dpi;
        settings->values[{"UI", "cursor_hit_tolerance"}] = centimetres;
        graphics->scale = scale;
        // Registration comes last because it reads the three values above; changing them
        // afterwards has no effect until the device-restored event fires.
        UI::registerBuiltinControls();
    }

    bool hitsRect(const sRect& rect, u32 flags, const sVector2& mouse) {
        input->mouse = mouse;
        // The hit test reads the mouse from the input service, so the position must be set before
        // the call.
        return shape->hitTestRect(rect, flags);
    }

    UI::cControl* shape = nullptr;
};

struct sHitCase {
    const char* label;
    u32 flags;
    sVector2 mouse;
    bool expected;
};

TEST_F(HitTestTest, RectOnDesktopIsExactLocallyAndIncludesEdgesOnScreen) {
    UI::registerBuiltinControls();
    shape->setPosition(sVector2(100.0f, 50.0f));
    // The first four cases show that the rectangle hits only after mapping, and that its right
    // edge x = 110 counts only with a tolerance flag. HIT_TOLERANT includes the edge even with a
    // tolerance of 0, but 110.5 still misses. HIT_TOLERANT_ON_TOUCH does nothing on a desktop. In
    // screen space, edges and corners count without any flag.
    const sRect rect(0.0f, 0.0f, 10.0f, 10.0f);  // (100, 50) to (110, 60) on screen

    const sHitCase cases[] = {
        {"inside", 0, {105.0f, 55.0f}, true},
        {"outside", 0, {111.0f, 55.0f}, false},
        {"the local rectangle is not on screen unmapped", 0, {5.0f, 5.0f}, false},
        {"on the edge, exact", 0, {110.0f, 55.0f}, false},
        {"on the edge, tolerant with tolerance 0", UI::HIT_TOLERANT, {110.0f, 55.0f}, true},
        {"on a corner, tolerant", UI::HIT_TOLERANT, {100.0f, 50.0f}, true},
        {"beside the edge, tolerant with tolerance 0", UI::HIT_TOLERANT, {110.5f, 55.0f}, false},
        {"on the edge, tolerant on touch only", UI::HIT_TOLERANT_ON_TOUCH, {110.0f, 55.0f}, false},
        {"screen space ignores the control's matrix", UI::HIT_SCREEN_SPACE, {5.0f, 5.0f}, true},
        {"screen space includes the edge", UI::HIT_SCREEN_SPACE, {10.0f, 5.0f}, true},
        {"screen space includes the corner", UI::HIT_SCREEN_SPACE, {10.0f, 10.0f}, true},
        {"screen space, outside", UI::HIT_SCREEN_SPACE, {10.5f, 5.0f}, false},
    };
    for (const sHitCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(hitsRect(rect, c.flags, c.mouse), c.expected);
    }
}

TEST_F(HitTestTest, ReversedRectNeverHitsWhateverTheFlags) {
    emulateTablet(254.0f, "0.5", 2.0f);  // a tolerance of 25 units
    const u32 flagSets[] = {0,
                            UI::HIT_TOLERANT,
                            UI::HIT_TOLERANT_ON_TOUCH,
                            UI::HIT_SCREEN_SPACE,
                            UI::HIT_SCREEN_SPACE | UI::HIT_TOLERANT,
                            UI::HIT_SCREEN_SPACE | UI::HIT_TOLERANT_ON_TOUCH};
    for (u32 flags : flagSets) {
        SCOPED_TRACE(flags);
        // (5, 5) lies between each pair of reversed bounds and well within 25 units of them, so
        // only the reversed-bounds rule can reject it; the next line shows the same point hits the
        // ordered rectangle.
        EXPECT_FALSE(hitsRect(sRect(10.0f, 0.0f, 0.0f, 10.0f), flags, sVector2(5.0f, 5.0f)));  // right < left
        EXPECT_FALSE(hitsRect(sRect(0.0f, 10.0f, 10.0f, 0.0f), flags, sVector2(5.0f, 5.0f)));  // bottom < top
        EXPECT_TRUE(hitsRect(sRect(0.0f, 0.0f, 10.0f, 10.0f), flags, sVector2(5.0f, 5.0f)));
    }
}

TEST_F(HitTestTest, RotatedAndScaledControlHitsItsMappedRectangle) {
    UI::registerBuiltinControls();
    shape->setPosition(sVector2(100.0f, 100.0f));
    shape->setScale(sVector2(2.0f, 1.0f));
    shape->setAngle(90.0f);
    // (x, y) goes to (100 - y, 100 + 2x): the rectangle covers (95..100, 100..120) on screen.
    const sRect rect(0.0f, 0.0f, 10.0f, 5.0f);

    // Inverting the mapping gives local x = (Y - 100) / 2 and y = 100 - X. (96, 119) comes from
    // (9.5, 4), which is inside. (110, 102) comes from (1, -10), which is outside, although it
    // would hit with scale and position alone.
    const sHitCase cases[] = {
        {"centre", 0, {97.5f, 110.0f}, true},
        {"near the far end of the stretched side", 0, {96.0f, 119.0f}, true},
        {"near the pivot", 0, {99.0f, 101.0f}, true},
        {"where it would be unrotated", 0, {110.0f, 102.0f}, false},
        {"past the stretched side", 0, {97.5f, 121.0f}, false},
        {"left of it", 0, {94.0f, 110.0f}, false},
        {"right of it", 0, {101.0f, 110.0f}, false},
    };
    for (const sHitCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(hitsRect(rect, c.flags, c.mouse), c.expected);
    }
}

TEST_F(HitTestTest, PolygonHitsThroughTheMatrixAndNeedsThreePoints) {
    UI::registerBuiltinControls();
    shape->setPosition(sVector2(50.0f, 50.0f));
    cPolygon triangle;
    triangle.addPoint(sVector2(0.0f, 0.0f));
    triangle.addPoint(sVector2(20.0f, 0.0f));
    triangle.addPoint(sVector2(0.0f, 20.0f));
    cPolygon segment;
    segment.addPoint(sVector2(0.0f, 0.0f));
    segment.addPoint(sVector2(20.0f, 0.0f));

    struct sCase {
        const char* label;
        const cPolygon* polygon;
        u32 flags;
        sVector2 mouse;
        bool expected;
    };
    // The triangle is shifted by (50, 50): (65, 65) maps to local (15, 15), where x + y = 30
    // exceeds 20. With two points the shape never hits, even tolerant and on its own segment.
    const sCase cases[] = {
        {"inside", &triangle, 0, {55.0f, 55.0f}, true},
        {"beyond the slanted side", &triangle, 0, {65.0f, 65.0f}, false},
        {"the local shape is not on screen unmapped", &triangle, 0, {5.0f, 5.0f}, false},
        {"on the edge, exact", &triangle, 0, {60.0f, 50.0f}, false},
        {"on the edge, tolerant", &triangle, UI::HIT_TOLERANT, {60.0f, 50.0f}, true},
        {"screen space", &triangle, UI::HIT_SCREEN_SPACE, {5.0f, 5.0f}, true},
        {"screen space, beyond the slanted side", &triangle, UI::HIT_SCREEN_SPACE, {15.0f, 15.0f}, false},
        {"two points, on the segment, tolerant", &segment, UI::HIT_TOLERANT, {60.0f, 50.0f}, false},
        {"two points, screen space, tolerant", &segment, UI::HIT_SCREEN_SPACE | UI::HIT_TOLERANT, {10.0f, 0.0f},
         false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.label);
        input->mouse = c.mouse;
        EXPECT_EQ(shape->hitTestPolygon(*c.polygon, c.flags), c.expected);
    }
}

TEST_F(HitTestTest, TouchToleranceComesFromDpiCentimetresAndScaleAndFollowsResets) {
    emulateTablet(254.0f, "0.5", 2.0f);  // 254 / 2.54 * 0.5 / 2 = 25 units
    EXPECT_TRUE(UI::isTouchDevice());
    const sRect rect(0.0f, 0.0f, 100.0f, 100.0f);

    // Tolerance is a distance from the rectangle, not a square band. (117, 117) is 17 * sqrt(2),
    // about 24.0, from the corner (100, 100) and hits. (118.5, 118.5) is about 26.2 away and
    // misses.
    const sHitCase at25[] = {
        {"24 beyond the right edge", UI::HIT_TOLERANT_ON_TOUCH, {124.0f, 50.0f}, true},
        {"26 beyond the right edge", UI::HIT_TOLERANT_ON_TOUCH, {126.0f, 50.0f}, false},
        {"24 above the top edge", UI::HIT_TOLERANT_ON_TOUCH, {50.0f, -24.0f}, true},
        {"24 off the corner, diagonally", UI::HIT_TOLERANT_ON_TOUCH, {117.0f, 117.0f}, true},
        {"26 off the corner, diagonally", UI::HIT_TOLERANT_ON_TOUCH, {118.5f, 118.5f}, false},
        {"always tolerant", UI::HIT_TOLERANT, {124.0f, 50.0f}, true},
        {"without a tolerance flag", 0, {101.0f, 50.0f}, false},
        {"screen space, 24 beyond", UI::HIT_SCREEN_SPACE | UI::HIT_TOLERANT_ON_TOUCH, {124.0f, 50.0f}, true},
        {"screen space, 26 beyond", UI::HIT_SCREEN_SPACE | UI::HIT_TOLERANT_ON_TOUCH, {126.0f, 50.0f}, false},
    };
    for (const sHitCase& c : at25) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(hitsRect(rect, c.flags, c.mouse), c.expected);
    }

    // The scale halves: a centimetre is twice the units, once the device has been reset.
    graphics->scale = 1.0f;
    // The scale change alone leaves the tolerance at 25, so a point 26 beyond the edge still
    // misses.
    EXPECT_FALSE(hitsRect(rect, UI::HIT_TOLERANT_ON_TOUCH, sVector2(126.0f, 50.0f)));
    graphics->deviceRestoredEvent.fire();
    // After the event the tolerance is recomputed with scale 1: 254 / 2.54 * 0.5 / 1 = 50, so 49
    // beyond hits and 51 misses.
    EXPECT_TRUE(hitsRect(rect, UI::HIT_TOLERANT_ON_TOUCH, sVector2(149.0f, 50.0f)));
    EXPECT_FALSE(hitsRect(rect, UI::HIT_TOLERANT_ON_TOUCH, sVector2(151.0f, 50.0f)));

    // Undone, nothing is left subscribed to a service that may go away.
    UI::unregisterBuiltinControls();
    EXPECT_TRUE(graphics->deviceRestoredEvent.empty());
    // With nothing registered the tolerance is gone, and even 1 unit past the edge misses.
    EXPECT_FALSE(hitsRect(rect, UI::HIT_TOLERANT_ON_TOUCH, sVector2(101.0f, 50.0f)));
}

TEST_F(HitTestTest, DesktopIgnoresTheToleranceSetting) {
    device->effectiveTouch = 0;
    device->screenDpi = 254.0f;
    settings->values[{"UI", "cursor_hit_tolerance"}] = "0.5";
    UI::registerBuiltinControls();
    const sRect rect(0.0f, 0.0f, 100.0f, 100.0f);

    EXPECT_FALSE(UI::isTouchDevice());
    // On a desktop, registration subscribes to nothing and gives a tolerance of 0. HIT_TOLERANT
    // then adds only the edge itself, so x = 100 hits and x = 101 misses.
    EXPECT_TRUE(graphics->deviceRestoredEvent.empty());
    EXPECT_FALSE(hitsRect(rect, UI::HIT_TOLERANT_ON_TOUCH, sVector2(101.0f, 50.0f)));
    EXPECT_FALSE(hitsRect(rect, UI::HIT_TOLERANT, sVector2(101.0f, 50.0f)));
    EXPECT_TRUE(hitsRect(rect, UI::HIT_TOLERANT, sVector2(100.0f, 50.0f)));
}

}  // namespace
