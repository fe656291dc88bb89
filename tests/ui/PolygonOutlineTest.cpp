/*
 * Tests UI::drawOutline, which draws each polygon edge as a line moved by the given position,
 * closing the outline from the last point back to the first. The lines are read from the fixture's
 * graphics recorder, and the call must draw nothing for an empty polygon or once the graphics
 * service has been reset.
 */
#include "UiFixture.h"
#include "core/Polygon.h"
#include "ui/GamePanel.h"

namespace {

class PolygonOutlineTest : public uifixture::UiTest {};

TEST_F(PolygonOutlineTest, DrawsTheClosedOutlineOffsetByThePosition) {
    cPolygon square;
    square.addPoint(sVector2(0, 0));
    square.addPoint(sVector2(10, 0));
    square.addPoint(sVector2(10, 5));
    square.addPoint(sVector2(0, 5));
    UI::drawOutline(square, sVector2(100, 200));

    const sVector2 expected[][2] = {
        {sVector2(100, 200), sVector2(110, 200)},
        {sVector2(110, 200), sVector2(110, 205)},
        {sVector2(110, 205), sVector2(100, 205)},
        {sVector2(100, 205), sVector2(100, 200)},  // last back to first
    };
    ASSERT_EQ(graphics->lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(graphics->lines[i].from, expected[i][0]) << i;
        EXPECT_EQ(graphics->lines[i].to, expected[i][1]) << i;
        // Every edge is drawn with the same colour value.
        EXPECT_EQ(graphics->lines[i].color, 0xFFFF00FFu) << i;
    }
}

TEST_F(PolygonOutlineTest, DrawsNothingForAnEmptyPolygonOrWithoutGraphics) {
    UI::drawOutline(cPolygon(), sVector2(1, 1));
    EXPECT_TRUE(graphics->lines.empty());

    cPolygon triangle;
    triangle.addPoint(sVector2(0, 0));
    triangle.addPoint(sVector2(1, 0));
    triangle.addPoint(sVector2(0, 1));
    // With the recorder gone, the call must return without drawing anything.
    graphics.reset();
    UI::drawOutline(triangle, sVector2(1, 1));  // must not reach for a missing service
}

}  // namespace
