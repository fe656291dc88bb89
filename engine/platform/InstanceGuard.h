#pragma once
// Keeps the game to one running copy per machine. The machine-wide lock refuses a start while
// another user runs the game (with a message); the per-user lock refuses a second start of the
// same user silently and tells the running copy to come to the front.
#include "core/String.h"
#include "host/HostInstance.h"

class cInstanceGuard {
public:
    // Shows a refusal to the user (the desktop's error box, caption "Error").
    typedef void (*ErrorBox)(const LMH::String& text);

    cInstanceGuard();
    // The program path the instance name is built from, how the holder's user id is read and
    // how a refusal is shown; the default constructor takes the running program, SO_PEERCRED
    // and the desktop's error box.
    cInstanceGuard(const LMH::String& executablePath, Host::PeerUidReader peerUid, ErrorBox errorBox);
    ~cInstanceGuard();
    cInstanceGuard(const cInstanceGuard&) = delete;
    cInstanceGuard& operator=(const cInstanceGuard&) = delete;

    // True when this process may run. Refused for another user's running copy (with the error
    // box) and for one of this user (silently: that copy is asked to come to the front).
    bool acquire(bool checkGlobal);
    // Lets go of both locks; call it on every path out of the run, also after a refusal.
    void release();

    // Builds the process-wide instance name from the program path; false when the path has no
    // folder part or no file name.
    bool buildInstanceName();
    // True when another copy of this user runs; it has been asked to come to the front.
    bool checkLocal();
    // False when another user's copy holds the machine-wide lock.
    bool createGlobal();

    // Once per frame on the main thread, never blocking: true when a later start asked this copy
    // to come to the front (restore it when minimized, else raise it).
    bool pollRaise();

    // "Fennimark-" + the program's file name in lower case; empty until built.
    static LMH::String getInstanceName();
    // The instance name for a program path; false (name untouched) when the path has no folder
    // part or no file name.
    static bool makeInstanceName(const LMH::String& executablePath, LMH::String& name);

private:
    LMH::String m_executablePath;
    ErrorBox m_errorBox;
    Host::InstanceLocks m_locks;
};
