#pragma once
#include "core/Types.h"

// Interlocked counters over plain u32 fields (string bodies keep their count this way).
// Each returns the new value.
inline u32 atomicIncrement(u32* value) { return __atomic_add_fetch(value, 1u, __ATOMIC_ACQ_REL); }
inline u32 atomicDecrement(u32* value) { return __atomic_sub_fetch(value, 1u, __ATOMIC_ACQ_REL); }
inline u32 atomicLoad(const u32* value) { return __atomic_load_n(value, __ATOMIC_ACQUIRE); }
