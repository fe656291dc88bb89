/*
 * Guards against a second running copy by deriving an instance name from the program's file name
 * and asking the host locks about it. The name lives in one process-wide slot behind a mutex, so
 * buildInstanceName has to run before createGlobal or checkLocal, which read it through
 * getInstanceName and put their own prefix in front. acquire asks the machine-wide lock first,
 * when told to, and then the per-user one.
 */
#include "platform/InstanceGuard.h"

#include <mutex>

#include "host/HostFolders.h"
#include "host/HostWindow.h"

namespace {

const char kOtherUserMessage[] = "Sorry, but the game is already running under another user account";

std::mutex& instanceNameLock() {
    static std::mutex lock;
    return lock;
}
LMH::String& instanceNameSlot() {
    static LMH::String name;
    return name;
}

void showDesktopErrorBox(const LMH::String& text) { Host::showErrorBox(text.toUtf8()); }

}  // namespace

cInstanceGuard::cInstanceGuard()
    : cInstanceGuard(LMH::String::fromUtf8(Host::executablePath()), &Host::readPeerUid, &showDesktopErrorBox) {}

cInstanceGuard::cInstanceGuard(const LMH::String& executablePath, Host::PeerUidReader peerUid, ErrorBox errorBox)
    : m_executablePath(executablePath), m_errorBox(errorBox), m_locks(peerUid) {}

cInstanceGuard::~cInstanceGuard() { release(); }

bool cInstanceGuard::makeInstanceName(const LMH::String& executablePath, LMH::String& name) {
    const u32 slash = executablePath.findLast('/');
    // Fails when there is no slash at all, or when the slash is the last character: for
    // "/opt/game/" the slash sits at length - 1, so slash + 1 equals the length and no file name
    // is left.
    if (slash == LMH::String::npos || slash + 1 >= executablePath.length()) return false;
    // For "/opt/game/Run.BIN" the name is the fixed prefix followed by "run.bin".
    name = "Fennimark-" + executablePath.substr(slash + 1).toLower();
    return true;
}

bool cInstanceGuard::buildInstanceName() {
    LMH::String name;
    if (!makeInstanceName(m_executablePath, name)) return false;
    // Every guard shares the slot, and the static getInstanceName reads it, so writes and reads go
    // through the same mutex.
    std::lock_guard<std::mutex> guard(instanceNameLock());
    instanceNameSlot() = name;
    return true;
}

LMH::String cInstanceGuard::getInstanceName() {
    std::lock_guard<std::mutex> guard(instanceNameLock());
    return instanceNameSlot();
}

bool cInstanceGuard::createGlobal() {
    const LMH::String name = "Global\\" + getInstanceName();
    // A lock that can't be made or asked stops nobody: the per-user lock still catches a second
    // start of the same user.
    return m_locks.lockGlobal(name.toUtf8()) != Host::GlobalLockResult::HeldByOtherUser;
}

bool cInstanceGuard::checkLocal() {
    const LMH::String name = "lc_" + getInstanceName();
    return m_locks.checkLocal(name.toUtf8());
}

bool cInstanceGuard::acquire(bool checkGlobal) {
    buildInstanceName();
    if (checkGlobal && !createGlobal()) {
        // A null error box refuses without any message.
        if (m_errorBox) m_errorBox(LMH::String(kOtherUserMessage));
        return false;
    }
    // A name that can't be built, or no other copy of this user, lets the process run. Only a copy
    // found by checkLocal refuses the start, and it does so without a message.
    if (!buildInstanceName() || !checkLocal()) return true;
    return false;
}

void cInstanceGuard::release() { m_locks.release(); }

bool cInstanceGuard::pollRaise() { return m_locks.pollRaise(); }
