/*
 * Looks up an upgrade's strength under the key upgrade_value, with the upgrade's enum name as the
 * section of the upgrades document, and answers 0 for whatever can't be read.
 */
#include "restaurant/level/Upgrades.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "ui/UIResources.h"

const char* const kUpgradesIni = "config/game/upgrades.ini";

f32 getUpgradeValue(eUpgrade upgrade) {
    const iIni& ini = UI::requireIni(LMH::String(kUpgradesIni));
    const LMH::String& section = enumNames<eUpgrade>().getName(upgrade);
    f32 value = 0.0f;
    if (section.isEmpty() || !LMH::fromString(ini.getValue(section, LMH::String("upgrade_value")), value)) return 0.0f;
    return value;
}
