#pragma once
// Building control trees from ini documents. Each section with a "control" key (a registered
// class id) becomes a control under the section named by its "parent" key, or under the default
// parent when it has none. Creators are registered by class id: the toolkit's widgets at start-up
// (registerBuiltinControls), the game's own classes after. Main thread only.
#include "core/String.h"
#include "core/Types.h"
#include "ui/ControlMap.h"

class iIni;

namespace UI {

class cControl;

// Makes a control of one class under the parent (may be null) and calls its init.
typedef cControl* (*ControlCreator)(cControl* parent);

// Throws Debug::Exception for an empty id, a null creator or an id already taken (ids are
// case-sensitive).
void registerControlCreator(const LMH::String& classId, ControlCreator creator);
// Takes the id out of the registry; an id not registered is ignored.
void unregisterControlCreator(const LMH::String& classId);
// Null when the id is not registered.
ControlCreator findControlCreator(const LMH::String& classId);
// Empties the registry; for tests.
void clearControlCreators();

// Reads the "UI" settings, registers the toolkit's widgets and sets up the touch hit tolerance,
// which follows every graphics device reset from then on. Once, at start-up.
void registerBuiltinControls();
// Undoes registerBuiltinControls: the widgets' ids leave the registry, the tolerance goes back to
// none and stops following the graphics service. For tests and shutdown.
void unregisterBuiltinControls();

// Builds every control section of the document (a parent may stand anywhere in it) and returns
// them by section name. Throws Debug::Exception for an unknown parent, an unknown class id or
// parents that refer to each other; the controls built until then stay in the tree.
cControlMap loadControls(cControl* defaultParent, const iIni& ini);

// True when registerBuiltinControls found a touch device.
bool isTouchDevice();
// How far outside a shape a touch still hits it, in logical screen units; 0 unless touch.
f32 getHitTolerance();

}  // namespace UI
