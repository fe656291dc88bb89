#pragma once
#include <memory>
#include <mutex>

// The engine's one lock type. Recursive for the owning thread: the sound manager
// re-enters its own locks.
class cMutex {
public:
    cMutex();
    ~cMutex();
    cMutex(const cMutex&) = delete;
    cMutex& operator=(const cMutex&) = delete;

    bool lock();
    bool unlock();

private:
    std::unique_ptr<std::recursive_mutex> m_section;
};

class cScopedLock {
public:
    explicit cScopedLock(cMutex& mutex) : m_mutex(&mutex) { m_mutex->lock(); }
    explicit cScopedLock(cMutex* mutex) : m_mutex(mutex) { m_mutex->lock(); }
    ~cScopedLock() { m_mutex->unlock(); }
    cScopedLock(const cScopedLock&) = delete;
    cScopedLock& operator=(const cScopedLock&) = delete;

private:
    cMutex* m_mutex;
};
