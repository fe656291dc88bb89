/*
 * Reads the thread's signal mask on construction without changing it, and writes it back on
 * destruction only if that read succeeded.
 */
#include "host/HostSignalMask.h"

#include <pthread.h>

namespace Host {

cScopedSignalMask::cScopedSignalMask() : m_saved() {
    m_saveFailed = pthread_sigmask(SIG_SETMASK, nullptr, &m_saved) != 0;
}

cScopedSignalMask::~cScopedSignalMask() {
    if (!m_saveFailed) pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
}

}  // namespace Host
