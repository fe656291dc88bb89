/*
 * Starts flying scores and coins under the running level's location control and maps control
 * points into its coordinates. Without the effect classes' header, the spawn functions discard
 * their arguments.
 */
#include "restaurant/SeatingFx.h"

#include "core/Matrix3.h"
#include "restaurant/LevelContext.h"
#include "ui/Control.h"

// The effect classes are built beside the seating; until they are in, the seating starts none.
#if __has_include("restaurant/Effects.h")
#include "restaurant/Effects.h"
#define PV_SEATING_EFFECTS 1
#else
#define PV_SEATING_EFFECTS 0
#endif

namespace {

// Null while no level context is registered, so every caller checks it.
UI::cControl* locationControl() {
    iLevelContext* context = getLevelContext();
    return context ? context->getLocationControl() : nullptr;
}

}  // namespace

void spawnFlyScore(const LMH::String& text, const sVector2& position, const sColor& colour, f32 delay) {
#if PV_SEATING_EFFECTS
    if (UI::cControl* location = locationControl()) (new cFXFlyScore(location, text, position, colour, delay))->init();
#else
    (void)text, (void)position, (void)colour, (void)delay;
#endif
}

void spawnCoins(const sVector2& position, bool gold) {
#if PV_SEATING_EFFECTS
    if (UI::cControl* location = locationControl()) cFXCoin::spawn(location, position, gold);
#else
    (void)position, (void)gold;
#endif
}

// E.g. point (10, 10) of a control at world (100, 50) becomes (110, 60), then (70, 60) under a
// location at world (40, 0).
sVector2 toLocation(UI::cControl& control, const sVector2& point) {
    UI::cControl* location = locationControl();
    const sVector2 world = point * control.getWorldMatrix();
    if (!location) return world;
    sMatrix3 inverse;
    location->getWorldMatrix().inverse(inverse);
    return world * inverse;
}
