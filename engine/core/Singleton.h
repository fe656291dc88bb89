#pragma once
#include "core/Exception.h"

// Base of every service and manager: one process-wide slot per class T holding its one live
// instance. T derives from Singleton<T>. Not locked: services are created and destroyed on
// the main thread.
template <class T>
class Singleton {
public:
    // The live instance, null before creation and after destruction.
    static T* getInstance() { return s_slot ? static_cast<T*>(s_slot) : nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() {
        if (s_slot) throw Debug::Exception(LMH::String("Object already exists."));
        s_slot = this;
    }
    ~Singleton() {
        if (s_slot == this) s_slot = nullptr;
    }

private:
    // Kept as the base pointer: T is not yet constructed while the base registers itself.
    static inline Singleton* s_slot = nullptr;
};
