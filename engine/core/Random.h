#pragma once
#include "core/Types.h"

// The engine's own generator: 15-bit values 0 to 32767 on every platform.

// Seeds from the current time; called first during start-up.
void randomize();
// Seeds with a fixed value, for runs that must repeat.
void randomSeed(u32 seed);
// The next raw value, 0 to 32767.
i32 randomNext();
// 0 to 1 inclusive.
f32 randomUnit();
f32 randomFraction();
f32 randomFloat(f32 max);
f32 randomFloat(f32 min, f32 max);
// 0 to max inclusive.
i32 randomInt(i32 max);
// min to max inclusive; an empty range (max below min) gives min.
i32 randomInt(i32 min, i32 max);
