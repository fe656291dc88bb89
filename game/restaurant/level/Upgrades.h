#pragma once
// The strength of each restaurant upgrade, read from the upgrades' configuration by the objects
// the upgrades improve (podium, drink station, kitchen, waiter, customer groups).
#include "core/Types.h"
#include "progress/EnumNames.h"

// The document with one section per upgrade; it lies under the "config" group loaded at start-up.
extern const char* const kUpgradesIni;

// "upgrade_value" of the upgrade's section; 0.0 when the key is absent, empty or not a number,
// or the value names no upgrade (its section is the upgrade's name). Throws the resource manager's message when the document is not
// loaded.
f32 getUpgradeValue(eUpgrade upgrade);
