#pragma once
#include <vector>

#include "core/Rect.h"
#include "core/Vector.h"

class iIni;

// A closed point list (the last point joins the first) with a cached bounding box, centre and
// radius; used as a hit shape.
class cPolygon {
public:
    cPolygon();

    // Removes every point and resets the box; the reserved room stays.
    void clear();
    // Appends p; a valid box grows to take it.
    void addPoint(const sVector2& p);
    // Inserts p before the point at index (appends when index is past the end).
    void insertPoint(const sVector2& p, u32 index);
    // For callers that change many points: the box stays as it is until updateBounds.
    void invalidateBounds() { m_boundsValid = false; }
    void updateBounds();
    // The points "v1", "v2", ... of an ini section ("x,y" each) up to the first absent or empty
    // key, then the box.
    void load(const iIni& ini, const LMH::String& section);

    u32 getPointCount() const { return static_cast<u32>(m_points.size()); }
    const sVector2& getPoint(u32 index) const { return m_points[index]; }
    const std::vector<sVector2>& getPoints() const { return m_points; }
    bool isBoundsValid() const { return m_boundsValid; }
    const sVector2& getBoundsMin() const { return m_boundsMin; }
    const sVector2& getBoundsMax() const { return m_boundsMax; }
    const sVector2& getCenter() const { return m_center; }
    f32 getRadius() const { return m_radius; }

private:
    void resetBounds();
    void growBox(const sVector2& p);
    void updateCenterAndRadius();
    void widenBounds(const sVector2& p);

    std::vector<sVector2> m_points;
    bool m_boundsValid;
    sVector2 m_boundsMin;
    sVector2 m_boundsMax;
    sVector2 m_center;
    f32 m_radius;
};

// Results of turn and classify: where p lies against the line or segment from a to b.
enum {
    kSideLeft = 0,
    kSideRight = 1,
    kSideOnLine = 2,  // turn only
    kSideBeyond = 3,
    kSideBehind = 4,
    kSideBetween = 5,
    kSideAtStart = 6,
    kSideAtEnd = 7,
};

// kSideLeft, kSideRight, or kSideOnLine when p lies on the line through a and b (tolerance 1e-5).
int turn(const sVector2& p, const sVector2& a, const sVector2& b);
// kSideLeft or kSideRight off the line; on it kSideBehind a, kSideBeyond b, kSideAtStart (p is a),
// kSideAtEnd (p is b) or kSideBetween.
int classify(const sVector2& p, const sVector2& a, const sVector2& b);
// Edges included.
bool pointInRect(const sVector2& p, const sRect& r);
// A rectangle b that only touches a's right or bottom edge does not overlap.
bool rectsOverlap(const sRect& a, const sRect& b);
void inflateRect(sRect& r, f32 dx, f32 dy);

// False for fewer than three points or outside the cached box; a point on an edge or at a vertex
// is outside.
bool pointInPolygon(const sVector2& p, const cPolygon& polygon);
// +infinity for an empty polygon, 0 inside, else the distance to the nearest edge.
f32 distanceToPolygon(const sVector2& p, const cPolygon& polygon);

namespace LMH {
// Clears the polygon, then adds each pair "x,y," until the text ends and recomputes the box.
// An empty text leaves the polygon unchanged. False for an empty text or a broken pair.
bool fromString(const String& text, cPolygon& target);
}  // namespace LMH
