#include "ui/UIPlatformServices.h"

#include "ui/Cursor.h"
#include "ui/DebugText.h"
#include "ui/UIPasses.h"

namespace UI {
namespace {

// A destructor that releases a control on every deletion would otherwise never let the
// shut-down end.
const int kMaxShutdownFlushes = 64;

void flushAtShutdown() {
    for (int round = 0; round < kMaxShutdownFlushes; ++round) {
        flushPendingReleases();
        if (getPendingReleaseCount() == 0) return;
    }
}

}  // namespace

void installPlatformServices(sPlatformServices& services) {
    services.flushPendingReleases = &flushAtShutdown;
    services.createCursor = &createPlatformCursor;
    services.createDebugText = &createPlatformDebugText;
}

}  // namespace UI
