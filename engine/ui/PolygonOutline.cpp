/*
 * Draws a polygon's outline as debug lines moved by a position, one line per point, all in the
 * same fixed colour.
 */
#include "core/Color.h"
#include "core/Polygon.h"
#include "platform/Graphics.h"
#include "ui/GamePanel.h"

namespace UI {

void drawOutline(const cPolygon& polygon, const sVector2& position) {
    static const u32 kOutlineColor = colorToARGB(sColor(0xFFFF00FFu));
    iGraphics* graphics = iGraphics::getInstance();
    const u32 count = polygon.getPointCount();
    if (!graphics || count == 0) return;
    for (u32 i = 0; i < count; ++i) {
        // The modulo closes the loop: with 4 points the last line runs from point 3 back to 0. A
        // single point gives a line to itself.
        const u32 next = (i + 1) % count;
        graphics->addDebugLine(polygon.getPoint(i) + position, polygon.getPoint(next) + position, kOutlineColor);
    }
}

}  // namespace UI
