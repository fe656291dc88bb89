#pragma once
// The calling thread's signal mask kept across calls into a library that changes it.
#include <signal.h>

namespace Host {

// Saves the calling thread's signal mask and puts it back when it goes. A blocked signal stays
// blocked in every program the thread starts (exec keeps the mask), so a library's change would
// reach the browser the game opens. OpenAL Soft probes its back ends when a device is first listed
// or opened, and JACK's client library blocks SIGPIPE in the probing thread.
class cScopedSignalMask {
public:
    cScopedSignalMask();
    ~cScopedSignalMask();
    cScopedSignalMask(const cScopedSignalMask&) = delete;
    cScopedSignalMask& operator=(const cScopedSignalMask&) = delete;

private:
    sigset_t m_saved;
    bool m_saveFailed;
};

}  // namespace Host
