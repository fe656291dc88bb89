#pragma once
// The tint of a customer colour, shared by the figures, the chairs that show it and the cars.
#include "core/Color.h"
#include "progress/EnumNames.h"

// The customers' file: their tints, appear and disappear effects.
constexpr char kPeopleIni[] = "config/game/people.ini";

// "color_" + the colour's lower-case name in section COLORS of kPeopleIni; white when the key is
// absent or unreadable.
sColor customerTint(eColor color);
