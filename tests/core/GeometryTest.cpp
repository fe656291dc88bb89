/*
 * Checks cPolygon's cached bounding box, from its inverted starting box through widening on add
 * and insert, invalidation until updateBounds, and loading from an ini section or a comma list,
 * and the free geometry helpers: side tests against a segment, rectangle hit and overlap,
 * point-in-polygon and distance to an outline. Box state matters to the hit test, which reads the
 * cached box before the outline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/Ini.h"
#include "core/Polygon.h"
#include "core/String.h"

namespace {

// Adds the points in order, so each one widens the box as it comes.
cPolygon makePolygon(std::initializer_list<sVector2> points) {
    cPolygon polygon;
    for (const sVector2& p : points) polygon.addPoint(p);
    return polygon;
}

}  // namespace

TEST(PolygonTest, StartsEmptyWithTheStartBox) {
    cPolygon polygon;
    EXPECT_EQ(polygon.getPointCount(), 0u);
    EXPECT_TRUE(polygon.isBoundsValid());
    // An empty polygon holds an inverted box that is still marked valid, so the first added point
    // becomes both corners.
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(100000.0f, 100000.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(-100000.0f, -100000.0f));
    EXPECT_EQ(polygon.getCenter(), sVector2());
    EXPECT_EQ(polygon.getRadius(), 0.0f);
}

TEST(PolygonTest, AddingPointsWidensAValidBox) {
    cPolygon polygon = makePolygon({{0.0f, 0.0f}, {10.0f, 20.0f}});
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(0.0f, 0.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(10.0f, 20.0f));
    EXPECT_EQ(polygon.getCenter(), sVector2(5.0f, 10.0f));
    // The center is the middle of the box and the radius half its diagonal: (0,0) to (10,20) gives
    // sqrt(100 + 400) / 2.
    EXPECT_FLOAT_EQ(polygon.getRadius(), std::sqrt(500.0f) / 2);

    cPolygon copy = polygon;
    EXPECT_EQ(copy.getPointCount(), 2u);
    EXPECT_EQ(copy.getBoundsMax(), polygon.getBoundsMax());
    EXPECT_EQ(copy.getRadius(), polygon.getRadius());

    polygon.clear();
    EXPECT_EQ(polygon.getPointCount(), 0u);
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(100000.0f, 100000.0f));
    EXPECT_EQ(polygon.getRadius(), 0.0f);
    polygon.addPoint(sVector2(-3.0f, 4.0f));  // the first point is both minimum and maximum
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(-3.0f, 4.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(-3.0f, 4.0f));
}

TEST(PolygonTest, InvalidatedBoxWaitsForUpdate) {
    cPolygon polygon = makePolygon({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}});
    polygon.invalidateBounds();
    polygon.addPoint(sVector2(-10.0f, 30.0f));
    // While the box is invalid, addPoint leaves it as it was.
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(0.0f, 0.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(10.0f, 10.0f));
    // The hit test trusts the cached box, so the new area is not hit yet.
    EXPECT_FALSE(pointInPolygon(sVector2(-2.0f, 20.0f), polygon));

    polygon.updateBounds();
    EXPECT_TRUE(polygon.isBoundsValid());
    // updateBounds rebuilds from all four points: min (-10,0), max (10,30), center (0,15).
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(-10.0f, 0.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(10.0f, 30.0f));
    EXPECT_EQ(polygon.getCenter(), sVector2(0.0f, 15.0f));
    EXPECT_TRUE(pointInPolygon(sVector2(-2.0f, 20.0f), polygon));
}

TEST(PolygonTest, InsertPointKeepsOrder) {
    cPolygon polygon = makePolygon({{0.0f, 0.0f}, {2.0f, 0.0f}});
    // Index 1 places the new point before the old second point.
    polygon.insertPoint(sVector2(1.0f, -5.0f), 1);
    polygon.insertPoint(sVector2(3.0f, 3.0f), 99);  // past the end appends
    ASSERT_EQ(polygon.getPointCount(), 4u);
    EXPECT_EQ(polygon.getPoint(1), sVector2(1.0f, -5.0f));
    EXPECT_EQ(polygon.getPoint(2), sVector2(2.0f, 0.0f));
    EXPECT_EQ(polygon.getPoint(3), sVector2(3.0f, 3.0f));
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(0.0f, -5.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(3.0f, 3.0f));
}

TEST(PolygonTest, LoadReadsPointsUpToTheFirstAbsentOrEmptyKey) {
    const char text[] =
        "[gaps]\nv1 = 0,0\nv2 = 10,20\nv4 = 5,5\n"
        "[empty]\nv1 = -3,4\nv2 =\nv3 = 7,7\n"
        "[none]\nv2 = 1,1\n";
    cIni ini(LMH::String("shape.ini"), false);
    ini.parse(text, sizeof(text) - 1);

    // load replaces any existing points and reads v1, v2 and on in order, stopping at the first
    // missing or empty key: "gaps" lacks v3, "empty" has a blank v2, "none" lacks v1.
    cPolygon polygon = makePolygon({{50.0f, 50.0f}});
    polygon.load(ini, LMH::String("gaps"));
    ASSERT_EQ(polygon.getPointCount(), 2u);  // the earlier point is gone, "v4" is never reached
    EXPECT_EQ(polygon.getPoint(1), sVector2(10.0f, 20.0f));
    EXPECT_TRUE(polygon.isBoundsValid());
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(0.0f, 0.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(10.0f, 20.0f));
    EXPECT_EQ(polygon.getCenter(), sVector2(5.0f, 10.0f));

    polygon.load(ini, LMH::String("empty"));
    ASSERT_EQ(polygon.getPointCount(), 1u);
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(-3.0f, 4.0f));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(-3.0f, 4.0f));

    for (const char* section : {"none", "absent"}) {
        polygon.load(ini, LMH::String(section));
        EXPECT_EQ(polygon.getPointCount(), 0u) << section;
        EXPECT_TRUE(polygon.isBoundsValid()) << section;
    }
}

TEST(GeometryTest, ClassifyAndTurn) {
    // classify places p against the line from a to b (left, right, at either end, between, beyond
    // b, behind a), while turn reduces the collinear cases to kSideOnLine; with a to b along +x,
    // positive y is left.
    const sVector2 a(0.0f, 0.0f), b(10.0f, 0.0f);
    struct Case {
        sVector2 p;
        int classified;
        int turned;
    } cases[] = {
        {{5.0f, 1.0f}, kSideLeft, kSideLeft},
        {{5.0f, -1.0f}, kSideRight, kSideRight},
        {{0.0f, 0.0f}, kSideAtStart, kSideOnLine},
        {{10.0f, 0.0f}, kSideAtEnd, kSideOnLine},
        {{5.0f, 0.0f}, kSideBetween, kSideOnLine},
        {{12.0f, 0.0f}, kSideBeyond, kSideOnLine},
        {{-2.0f, 0.0f}, kSideBehind, kSideOnLine},
        {{5.0f, 0.000001f}, kSideBetween, kSideOnLine},  // within the tolerance
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classify(c.p, a, b), c.classified) << c.p.x << "," << c.p.y;
        EXPECT_EQ(turn(c.p, a, b), c.turned) << c.p.x << "," << c.p.y;
    }
}

TEST(GeometryTest, Rectangles) {
    const sRect r(0.0f, 0.0f, 10.0f, 5.0f);
    // pointInRect includes all four edges.
    EXPECT_TRUE(pointInRect(sVector2(10.0f, 5.0f), r));   // right and bottom edges count
    EXPECT_TRUE(pointInRect(sVector2(0.0f, 0.0f), r));
    EXPECT_FALSE(pointInRect(sVector2(10.01f, 2.0f), r));
    EXPECT_FALSE(pointInRect(sVector2(2.0f, -0.01f), r));

    struct Case {
        sRect b;
        bool overlaps;
    } cases[] = {
        {{5, 2, 15, 8}, true},
        {{10, 0, 20, 5}, false},  // touches a's right edge
        {{0, 5, 10, 9}, false},   // touches a's bottom edge
        {{-5, 0, 0, 5}, true},    // touches a's left edge
        {{2, 1, 3, 2}, true},     // inside
        {{11, 0, 12, 5}, false},
    };
    // rectsOverlap is not symmetric under edge contact: a shared right or bottom edge of r gives
    // false, a shared left edge gives true, so swapping the arguments changes the touching cases.
    for (const Case& c : cases) EXPECT_EQ(rectsOverlap(r, c.b), c.overlaps) << c.b.left << "," << c.b.top;

    sRect grown = r;
    // Each side moves outward: left and right by 1, top and bottom by 2.
    inflateRect(grown, 1.0f, 2.0f);
    EXPECT_EQ(grown.left, -1.0f);
    EXPECT_EQ(grown.top, -2.0f);
    EXPECT_EQ(grown.right, 11.0f);
    EXPECT_EQ(grown.bottom, 7.0f);
}

TEST(GeometryTest, PointInPolygon) {
    // A U shape: a notch from above between x 4 and 6 reaching down to y 5.
    const cPolygon u = makePolygon({{0, 0}, {4, 0}, {4, 5}, {6, 5}, {6, 0}, {10, 0}, {10, 10}, {0, 10}});
    const cPolygon square = makePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const cPolygon reversed = makePolygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    struct Case {
        const char* what;
        sVector2 p;
        bool inSquare;
        bool inU;
    } cases[] = {
        {"inside", {2, 2}, true, true},
        {"outside the box", {11, 5}, false, false},
        {"on an edge", {10, 5}, false, false},
        {"on a vertex", {10, 10}, false, false},
        {"in the notch", {5, 2}, true, false},
        {"below the notch", {5, 7}, true, true},
        {"level with a notch vertex", {2, 5}, true, true},
        {"on the notch floor", {5, 5}, true, false},
    };
    // Edges and vertices count as outside, winding order makes no difference, and (2,5), level
    // with two notch vertices, is still found inside.
    for (const Case& c : cases) {
        EXPECT_EQ(pointInPolygon(c.p, square), c.inSquare) << c.what;
        EXPECT_EQ(pointInPolygon(c.p, reversed), c.inSquare) << c.what << " (reversed)";
        EXPECT_EQ(pointInPolygon(c.p, u), c.inU) << c.what << " (U)";
    }
    // Two points enclose no area, so nothing is inside.
    EXPECT_FALSE(pointInPolygon(sVector2(1, 1), makePolygon({{0, 0}, {10, 10}})));
}

TEST(GeometryTest, DistanceToPolygon) {
    const cPolygon square = makePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The distance is to the nearest point of the outline: (15,5) is 5 from the edge x = 10, and
    // (13,14) lies past the corner, 3 and 4 away from (10,10), so also 5.
    EXPECT_FLOAT_EQ(distanceToPolygon(sVector2(15, 5), square), 5.0f);   // to an edge
    EXPECT_FLOAT_EQ(distanceToPolygon(sVector2(13, 14), square), 5.0f);  // beyond it, to the vertex
    EXPECT_EQ(distanceToPolygon(sVector2(3, 3), square), 0.0f);
    EXPECT_EQ(distanceToPolygon(sVector2(10, 5), square), 0.0f);  // on the outline
    // An empty polygon is infinitely far; a single point is measured to that point.
    EXPECT_EQ(distanceToPolygon(sVector2(0, 0), cPolygon()), std::numeric_limits<f32>::infinity());
    EXPECT_FLOAT_EQ(distanceToPolygon(sVector2(3, 4), makePolygon({{0, 0}})), 5.0f);
}

TEST(GeometryTest, PolygonFromString) {
    cPolygon polygon = makePolygon({{50, 50}});
    // The text is x,y pairs; the earlier point is replaced and the box rebuilt.
    EXPECT_TRUE(LMH::fromString(LMH::String("0,0,10,0,10,10"), polygon));
    ASSERT_EQ(polygon.getPointCount(), 3u);
    EXPECT_EQ(polygon.getPoint(2), sVector2(10, 10));
    EXPECT_TRUE(polygon.isBoundsValid());
    EXPECT_EQ(polygon.getBoundsMin(), sVector2(0, 0));
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(10, 10));

    EXPECT_TRUE(LMH::fromString(LMH::String("1,2,3,4,"), polygon));  // a trailing separator
    EXPECT_EQ(polygon.getPointCount(), 2u);

    // An odd count returns false but keeps the complete pair (1,2).
    EXPECT_FALSE(LMH::fromString(LMH::String("1,2,3"), polygon));  // the broken pair is dropped
    ASSERT_EQ(polygon.getPointCount(), 1u);
    EXPECT_EQ(polygon.getBoundsMax(), sVector2(1, 2));

    // Empty text returns false and leaves the polygon as it was.
    EXPECT_FALSE(LMH::fromString(LMH::String(), polygon));  // empty text: unchanged
    EXPECT_EQ(polygon.getPointCount(), 1u);
}
