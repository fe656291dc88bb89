#include <memory>

#include "PackKey.h"
#include "core/PackFile.h"
#include "host/HostInstance.h"
#include "host/HostProcess.h"
#include "platform/InstanceGuard.h"
#include "platform/Platform.h"

namespace {

// Lets go of the guard on every way out of the run, and of the early stop handler when SDL never
// took the stop signals over.
class cGuardRelease {
public:
    explicit cGuardRelease(cInstanceGuard& guard) : m_guard(guard) {}
    ~cGuardRelease() {
        m_guard.release();
        Host::restoreDefaultStopSignals();
    }
    cGuardRelease(const cGuardRelease&) = delete;
    cGuardRelease& operator=(const cGuardRelease&) = delete;

private:
    cInstanceGuard& m_guard;
};

}  // namespace

void runPlatform(const LMH::String& commandLine, u16 iconId, const sGameHooks& hooks,
                 const sPlatformServices& services, cInstanceGuard* guard) {
    Host::ignoreBrokenPipes();
    // Ctrl+C or SIGTERM before SDL runs must still remove the lock's socket file.
    Host::catchEarlyStopSignals();
    std::unique_ptr<cInstanceGuard> ownGuard;
    if (!guard) {
        ownGuard.reset(new cInstanceGuard());
        guard = ownGuard.get();
    }
    cGuardRelease release(*guard);
    if (!guard->acquire(true)) return;
    if (services.instanceLocked) services.instanceLocked();

    setPackKey(LMH::String(kPackKey));

    // Not deleted when an exception passes: the error report is written through its services.
    cPlatform* platform = new cPlatform(commandLine, iconId, hooks, services);
    platform->setInstanceGuard(guard);
    if (hooks.gameInit) hooks.gameInit();
    if (services.mainLoop)
        services.mainLoop(*platform);
    else
        platform->runMessageLoop();
    if (hooks.gameShutdown) hooks.gameShutdown();
    if (services.flushPendingReleases) services.flushPendingReleases();
    platform->setInstanceGuard(nullptr);
    delete platform;
}
