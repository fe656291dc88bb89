#pragma once
// The two named locks that keep the game to one running copy, as Unix sockets.
//
// Global lock: a listening socket in the abstract namespace, which every user of the machine
// shares and which disappears with its process, so a killed holder leaves nothing behind and no
// file in a shared folder can be played with. Whoever finds the name taken connects and reads
// the holder's user id from the connection.
//
// Local lock: a listening socket private to the user, "lc_" + name in $XDG_RUNTIME_DIR (an
// abstract name with the user id in it when that variable is unset). A second copy connects,
// sends "raise" and ends; the running copy reads it once per frame and comes to the front.
#include <string>
#include <vector>

#include <sys/types.h>

namespace Host {

// SIGINT, SIGTERM and SIGHUP that come before SDL and initEvents take them over: until then they
// end the process through a handler that first closes every InstanceLocks socket and removes the
// local socket file (only async-signal-safe calls), then _exits with 128 + the signal. A signal
// that is ignored stays ignored. Called before the locks are taken.
void catchEarlyStopSignals();
// Puts the default action back where the early handler is in place. SDL installs its own
// handlers only over the default ones, so this comes right before SDL starts (and at the end of
// a run that never got there).
void restoreDefaultStopSignals();

// Reads the user id of the process at the other end of a connected Unix socket.
typedef bool (*PeerUidReader)(int socketFd, uid_t& uid);
// SO_PEERCRED.
bool readPeerUid(int socketFd, uid_t& uid);

enum class GlobalLockResult {
    Held,               // this object holds the name now
    HeldBySameUser,     // another process of this user holds it
    HeldByOtherUser,    // a process of another user holds it
    Failed,             // no socket, a name too long for an address, or a holder that can't be asked
};

class InstanceLocks {
public:
    explicit InstanceLocks(PeerUidReader peerUid = &readPeerUid) : m_peerUid(peerUid) {}
    ~InstanceLocks() { release(); }
    InstanceLocks(const InstanceLocks&) = delete;
    InstanceLocks& operator=(const InstanceLocks&) = delete;

    // Takes the machine-wide name (used as it is, e.g. "Global\" + instance name).
    GlobalLockResult lockGlobal(const std::string& name);

    // Takes the per-user name (e.g. "lc_" + instance name). True when another copy of this user
    // already listens on it: it has been sent "raise" and this object holds nothing. False
    // otherwise: this object listens now, or the lock could not be made (the run goes on).
    bool checkLocal(const std::string& name);

    // Never blocks: accepts waiting connections on both names and reads them; true when one sent
    // "raise" since the last call.
    bool pollRaise();

    // Closes both sockets and removes the local socket's file.
    void release();

    bool holdsGlobal() const { return m_globalFd >= 0; }
    bool holdsLocal() const { return m_localFd >= 0; }
    // The local socket's file, empty for an abstract name or when nothing is held.
    const std::string& localPath() const { return m_localPath; }

private:
    PeerUidReader m_peerUid;
    int m_stopSlot = -1;  // where the early stop handler finds this object's sockets
    int m_globalFd = -1;
    int m_localFd = -1;
    std::string m_localPath;
    std::vector<int> m_clients;  // accepted on the local socket, not yet read
};

}  // namespace Host
