#pragma once
// The effects the seating starts over the floor: flying texts (combo scores, the VIP seat) and
// the coins a paying group leaves. One place, so the objects don't each know where effects live.
// Positions are in the location's coordinates; the effects go under the location.
#include "core/Color.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"

namespace UI {
class cControl;
}

// A text that rises at the position after delay seconds of game time.
void spawnFlyScore(const LMH::String& text, const sVector2& position, const sColor& colour, f32 delay);
// Three coins rising at the position; gold once the level's cash has reached its goal.
void spawnCoins(const sVector2& position, bool gold);
// A point of the control (in its own coordinates) in the location's coordinates; the point as
// given when there is no location control.
sVector2 toLocation(UI::cControl& control, const sVector2& point);
