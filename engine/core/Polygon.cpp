/*
 * Keeps a closed point list with a cached bounding box, a centre at the box's midpoint and a
 * radius of half its diagonal. addPoint and insertPoint widen the box at once while it is valid.
 * load and fromString invalidate it, add every point and then rebuild it once with updateBounds.
 * Free functions give cross-product side tests, rectangle helpers, a crossing-parity inside test
 * and the distance to the outline.
 */
#include "core/Polygon.h"

#include <cmath>
#include <limits>

#include "core/Conversions.h"
#include "core/Ini.h"

namespace {
const f32 kTolerance = 0.00001f;
const f32 kBoundsStart = 100000.0f;  // makes the first point both minimum and maximum
const u32 kReservedPoints = 32;
}  // namespace

cPolygon::cPolygon() : m_boundsValid(true), m_radius(0.0f) {
    m_points.reserve(kReservedPoints);
    resetBounds();
}

void cPolygon::resetBounds() {
    m_boundsMin = sVector2(kBoundsStart, kBoundsStart);
    m_boundsMax = sVector2(-kBoundsStart, -kBoundsStart);
    m_center = sVector2(0.0f, 0.0f);
    m_radius = 0.0f;
}

void cPolygon::clear() {
    m_points.clear();
    resetBounds();
}

void cPolygon::growBox(const sVector2& p) {
    if (p.x < m_boundsMin.x) m_boundsMin.x = p.x;
    if (p.y < m_boundsMin.y) m_boundsMin.y = p.y;
    if (p.x > m_boundsMax.x) m_boundsMax.x = p.x;
    if (p.y > m_boundsMax.y) m_boundsMax.y = p.y;
}

// A box from (0,0) to (6,8) gives centre (3,4), a diagonal of 10 and radius 5.
void cPolygon::updateCenterAndRadius() {
    m_center = (m_boundsMin + m_boundsMax) * 0.5f;
    sVector2 diagonal = m_boundsMax - m_boundsMin;
    m_radius = std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y) * 0.5f;
}

void cPolygon::widenBounds(const sVector2& p) {
    growBox(p);
    updateCenterAndRadius();
}

void cPolygon::addPoint(const sVector2& p) {
    m_points.push_back(p);
    if (m_boundsValid) widenBounds(p);
}

// Only widens the box: points already there keep it at least as large.
void cPolygon::insertPoint(const sVector2& p, u32 index) {
    if (index >= m_points.size())
        m_points.push_back(p);
    else
        m_points.insert(m_points.begin() + index, p);
    if (m_boundsValid) widenBounds(p);
}

// Rebuilds from scratch and marks the box valid, so it also shrinks after points are cleared or
// moved.
void cPolygon::updateBounds() {
    m_boundsValid = true;
    resetBounds();
    for (const sVector2& p : m_points) growBox(p);
    updateCenterAndRadius();
}

void cPolygon::load(const iIni& ini, const LMH::String& section) {
    clear();
    // Invalid while loading, so each addPoint skips recomputing the box; updateBounds runs once at
    // the end.
    m_boundsValid = false;
    for (u32 i = 1;; ++i) {
        const LMH::String& text = ini.getValue(section, LMH::String::format("v%u", i));
        if (text.isEmpty()) break;
        sVector2 point;
        LMH::fromString(text, point);
        addPoint(point);
    }
    updateBounds();
}

// Sign of the cross product. For a=(0,0), b=(1,0) and p=(0,1), c=1, which gives kSideLeft.
int turn(const sVector2& p, const sVector2& a, const sVector2& b) {
    f32 c = (p.y - a.y) * (b.x - a.x) - (p.x - a.x) * (b.y - a.y);
    if (c > kTolerance) return kSideLeft;
    if (c < -kTolerance) return kSideRight;
    return kSideOnLine;
}

int classify(const sVector2& p, const sVector2& a, const sVector2& b) {
    // One side test for the polygons and the curve baking alike.
    const int side = turn(p, a, b);
    if (side != kSideOnLine) return side;
    sVector2 d = b - a;
    sVector2 e = p - a;
    // For a=(0,0) and b=(2,0): p=(-1,0) is behind, p=(3,0) beyond, (0,0) at start, (2,0) at end
    // and (1,0) between.
    if (d.x * e.x < -kTolerance || d.y * e.y < -kTolerance) return kSideBehind;
    if (e.x * e.x + e.y * e.y > d.x * d.x + d.y * d.y) return kSideBeyond;
    if (std::fabs(e.x) <= kTolerance && std::fabs(e.y) <= kTolerance) return kSideAtStart;
    sVector2 f = p - b;
    if (std::fabs(f.x) <= kTolerance && std::fabs(f.y) <= kTolerance) return kSideAtEnd;
    return kSideBetween;
}

bool pointInRect(const sVector2& p, const sRect& r) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

bool rectsOverlap(const sRect& a, const sRect& b) {
    // With a spanning 0..10, b starting at 10 does not overlap, but b ending at 0 does.
    return b.right >= a.left && b.left < a.right && b.bottom >= a.top && b.top < a.bottom;
}

// Negative amounts shrink the rectangle.
void inflateRect(sRect& r, f32 dx, f32 dy) {
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
}

bool pointInPolygon(const sVector2& p, const cPolygon& polygon) {
    u32 count = polygon.getPointCount();
    if (count < 3) return false;
    // The cached box first: this runs per click and per hover over every shape.
    const sVector2& lo = polygon.getBoundsMin();
    const sVector2& hi = polygon.getBoundsMax();
    // Relies on the cached box: after invalidateBounds without updateBounds it may be stale.
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;

    const std::vector<sVector2>& points = polygon.getPoints();
    bool inside = false;
    for (u32 i = 0; i < count; ++i) {
        const sVector2& a = points[i];
        const sVector2& b = points[i + 1 == count ? 0 : i + 1];
        switch (classify(p, a, b)) {
            case kSideLeft:
                // The half-open y range counts a vertex shared by two edges only once. Collinear
                // points beyond or behind an edge never toggle.
                if (a.y < p.y && p.y <= b.y) inside = !inside;
                break;
            case kSideRight:
                if (b.y < p.y && p.y <= a.y) inside = !inside;
                break;
            case kSideBetween:
            case kSideAtStart:
            case kSideAtEnd:
                return false;  // on the outline
            default:
                break;
        }
    }
    return inside;
}

// The projection is clamped to the segment. For a=(0,0), b=(4,0) and p=(6,3), t=1.5 clamps to 1,
// giving 13. A zero-length segment measures from a.
static f32 squaredDistanceToSegment(const sVector2& p, const sVector2& a, const sVector2& b) {
    sVector2 d = b - a;
    sVector2 e = p - a;
    f32 length2 = d.x * d.x + d.y * d.y;
    f32 t = length2 > 0.0f ? (e.x * d.x + e.y * d.y) / length2 : 0.0f;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    sVector2 r = e - d * t;
    return r.x * r.x + r.y * r.y;
}

f32 distanceToPolygon(const sVector2& p, const cPolygon& polygon) {
    u32 count = polygon.getPointCount();
    // With one or two points pointInPolygon is false, so the loop measures to the point or to the
    // segment.
    if (count == 0) return std::numeric_limits<f32>::infinity();
    if (pointInPolygon(p, polygon)) return 0.0f;
    const std::vector<sVector2>& points = polygon.getPoints();
    f32 best = std::numeric_limits<f32>::infinity();
    for (u32 i = 0; i < count; ++i) {
        f32 d2 = squaredDistanceToSegment(p, points[i], points[i + 1 == count ? 0 : i + 1]);
        if (d2 < best) best = d2;
    }
    return std::sqrt(best);
}

namespace LMH {

bool fromString(const String& text, cPolygon& target) {
    if (text.isEmpty()) return false;
    std::istringstream in = openTextStream(text);
    target.clear();
    // A broken pair keeps the points read before it. "1,2,3" adds (1,2), then fails at the missing
    // y and returns false.
    target.invalidateBounds();
    bool complete = true;
    while (in.peek() != std::char_traits<char>::eof()) {
        f32 x, y;
        char separator;
        if (!(in >> x) || !in.get(separator) || !(in >> y)) {
            complete = false;
            break;
        }
        target.addPoint(sVector2(x, y));
        // The separator after y is optional: "1,2" ends here and still counts as complete.
        if (!in.get(separator)) break;
    }
    target.updateBounds();
    return complete;
}

}  // namespace LMH
