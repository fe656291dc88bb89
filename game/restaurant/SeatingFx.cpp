#include "restaurant/SeatingFx.h"

#include "core/Matrix3.h"
#include "restaurant/LevelContext.h"
#include "ui/Control.h"

// The effect classes are built beside this one; until they are in, the seating starts none.
void spawnFlyScore(const LMH::String&, const sVector2&, const sColor&, f32) {}

void spawnCoins(const sVector2&, bool) {}

sVector2 toLocation(UI::cControl& control, const sVector2& point) {
    iLevelContext* context = getLevelContext();
    UI::cControl* location = context ? context->getLocationControl() : nullptr;
    const sVector2 world = point * control.getWorldMatrix();
    if (!location) return world;
    sMatrix3 inverse;
    location->getWorldMatrix().inverse(inverse);
    return world * inverse;
}
