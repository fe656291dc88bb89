#pragma once
// How the toolkit plugs into the platform, which never links it: the factories of
// sPlatformServices that the toolkit provides. The game's entry calls this after
// makeDefaultPlatformServices().
#include "platform/PlatformServices.h"

namespace UI {

// Fills flushPendingReleases (at shut-down it flushes until no release is left queued, since the
// deletions themselves may release more controls), createCursor (the cursor, a child of the
// root control) and createDebugText (the debug overlay).
void installPlatformServices(sPlatformServices& services);

}  // namespace UI
