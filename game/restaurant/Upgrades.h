#pragma once
// The strength of each restaurant upgrade, read from the upgrades' configuration by the objects
// the upgrades improve (podium, drink station, kitchen, waiter, customer groups).
#include "core/String.h"
#include "core/Types.h"

// The document with one section per upgrade; it lies under the "config" group loaded at start-up.
extern const char* const kUpgradesIni;

// The six upgrades, in the order of their levels in the user data.
const i32 kUpgradeCount = 6;

// The section of an upgrade number (0..5): "TABLE", "PODIUM", "DRINK_STATION", "GAS", "WAITER",
// "MOOD"; the shared empty string for any other number.
const LMH::String& getUpgradeSection(i32 upgrade);

// "upgrade_value" of the upgrade's section; 0.0 when the key is absent, empty or not a number,
// or the number names no upgrade. Throws the resource manager's message when the document is not
// loaded.
f32 getUpgradeValue(i32 upgrade);
