// The hit tests of UI::cControl: is the mouse over a rectangle or polygon of the control.
#include "core/Matrix3.h"
#include "core/Polygon.h"
#include "core/Rect.h"
#include "ui/Control.h"
#include "ui/ControlFactory.h"

namespace UI {
namespace {

bool isTolerant(u32 flags) {
    return (flags & HIT_TOLERANT) != 0 || ((flags & HIT_TOLERANT_ON_TOUCH) != 0 && isTouchDevice());
}

// Tolerant: within the tolerance of the outline (the edge itself counts); else strictly inside.
bool pointHitsPolygon(const sVector2& point, const cPolygon& polygon, bool tolerant) {
    if (!tolerant) return pointInPolygon(point, polygon);
    const f32 tolerance = getHitTolerance();
    // The box grown by the tolerance turns most misses away before the edges are measured.
    sRect box(polygon.getBoundsMin().x, polygon.getBoundsMin().y, polygon.getBoundsMax().x,
              polygon.getBoundsMax().y);
    inflateRect(box, tolerance, tolerance);
    if (!pointInRect(point, box)) return false;
    return distanceToPolygon(point, polygon) <= tolerance;
}

// The mapped shape of one test; kept to reuse its room (buttons test every frame; main thread only).
cPolygon& scratchShape() {
    static cPolygon shape;
    shape.clear();
    return shape;
}

}  // namespace

bool cControl::hitTestRect(const sRect& rect, u32 flags) {
    if (rect.right < rect.left || rect.bottom < rect.top) return false;
    const bool tolerant = isTolerant(flags);
    const sVector2 mouse = getMousePosition();

    if (flags & HIT_SCREEN_SPACE) {
        sRect area = rect;
        if (tolerant) inflateRect(area, getHitTolerance(), getHitTolerance());
        return pointInRect(mouse, area);
    }

    const sMatrix3& world = getWorldMatrix();
    cPolygon& shape = scratchShape();
    shape.addPoint(sVector2(rect.left, rect.top) * world);
    shape.addPoint(sVector2(rect.right, rect.top) * world);
    shape.addPoint(sVector2(rect.right, rect.bottom) * world);
    shape.addPoint(sVector2(rect.left, rect.bottom) * world);
    return pointHitsPolygon(mouse, shape, tolerant);
}

bool cControl::hitTestPolygon(const cPolygon& polygon, u32 flags) {
    if (polygon.getPointCount() < 3) return false;
    const bool tolerant = isTolerant(flags);
    const sVector2 mouse = getMousePosition();

    cPolygon& shape = scratchShape();
    if (flags & HIT_SCREEN_SPACE) {
        if (polygon.isBoundsValid()) return pointHitsPolygon(mouse, polygon, tolerant);
        for (const sVector2& point : polygon.getPoints()) shape.addPoint(point);  // its box went stale
    } else {
        const sMatrix3& world = getWorldMatrix();
        for (const sVector2& point : polygon.getPoints()) shape.addPoint(point * world);
    }
    return pointHitsPolygon(mouse, shape, tolerant);
}

}  // namespace UI
