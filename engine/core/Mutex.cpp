/*
 * Wraps a heap-held recursive mutex; lock and unlock both return true.
 */
#include "core/Mutex.h"

cMutex::cMutex() : m_section(new std::recursive_mutex) {}

cMutex::~cMutex() = default;

bool cMutex::lock() {
    m_section->lock();
    return true;
}

bool cMutex::unlock() {
    m_section->unlock();
    return true;
}
