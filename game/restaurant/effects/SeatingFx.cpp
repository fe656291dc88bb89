/*
 * Starts the floor's flying scores and coins under the running level's location control and maps
 * control points into its coordinates; with no level context, spawns do nothing.
 */
#include "restaurant/effects/SeatingFx.h"

#include "core/Matrix3.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/level/LevelContext.h"
#include "ui/Control.h"

namespace {

UI::cControl* locationControl() {
    iLevelContext* context = getLevelContext();
    return context ? context->getLocationControl() : nullptr;
}

}  // namespace

void spawnFlyScore(const LMH::String& text, const sVector2& position, const sColor& colour, f32 delay) {
    if (UI::cControl* location = locationControl()) (new cFXFlyScore(location, text, position, colour, delay))->init();
}

void spawnCoins(const sVector2& position, bool gold) {
    if (UI::cControl* location = locationControl()) cFXCoin::spawn(location, position, gold);
}

// With no location the point comes back in world space; otherwise the inverse of the location's
// world matrix is applied to it.
sVector2 toLocation(UI::cControl& control, const sVector2& point) {
    UI::cControl* location = locationControl();
    const sVector2 world = point * control.getWorldMatrix();
    if (!location) return world;
    sMatrix3 inverse;
    location->getWorldMatrix().inverse(inverse);
    return world * inverse;
}
