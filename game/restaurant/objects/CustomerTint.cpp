/*
 * Looks up a customer colour's tint in the people file on every call, keyed by the colour's
 * lower-case enum name.
 */
#include "restaurant/objects/CustomerTint.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "ui/UIResources.h"

sColor customerTint(eColor color) {
    const iIni& people = UI::requireIni(LMH::String(kPeopleIni));
    const LMH::String key = LMH::String("color_") + enumNames<eColor>().getName(color).toLower();
    sColor tint;
    if (!LMH::fromString(people.getValue("COLORS", key), tint)) return sColor(1.0f, 1.0f, 1.0f, 1.0f);
    return tint;
}
