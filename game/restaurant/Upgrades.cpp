/*
 * Maps upgrade numbers to their configuration sections and reads each section's upgrade value as a
 * float.
 */
#include "restaurant/Upgrades.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "ui/UIResources.h"

const char* const kUpgradesIni = "config/game/upgrades.ini";

const LMH::String& getUpgradeSection(i32 upgrade) {
    // Built on first use: the objects read their values while a level loads, long after start-up.
    static const LMH::String sections[kUpgradeCount] = {
        LMH::String("TABLE"), LMH::String("PODIUM"), LMH::String("DRINK_STATION"),
        LMH::String("GAS"),   LMH::String("WAITER"), LMH::String("MOOD"),
    };
    static const LMH::String none;
    // Out-of-range numbers get the static empty string, so the returned reference stays valid.
    return upgrade >= 0 && upgrade < kUpgradeCount ? sections[upgrade] : none;
}

f32 getUpgradeValue(i32 upgrade) {
    const iIni& ini = UI::requireIni(LMH::String(kUpgradesIni));
    const LMH::String& section = getUpgradeSection(upgrade);
    f32 value = 0.0f;
    // An empty section or a failed parse both give 0.0, never a partly written value.
    if (section.isEmpty() || !LMH::fromString(ini.getValue(section, LMH::String("upgrade_value")), value)) return 0.0f;
    return value;
}
