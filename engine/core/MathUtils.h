#pragma once
// Float helpers. In their own namespace: <cmath> also declares ::roundf and friends, and the
// engine's roundf rounds halves up (floor(x + 0.5)) rather than away from zero.
#include <cmath>

#include "core/Types.h"

namespace Math {

// 1 for a positive value, -1 for a negative one, 0 for 0 and for NaN.
inline f32 sign(f32 x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
inline f32 sqr(f32 x) { return x * x; }
inline f32 absf(f32 x) { return std::fabs(x); }
inline f32 floorf(f32 x) { return std::floor(x); }
inline f32 ceilf(f32 x) { return std::ceil(x); }
inline f32 roundf(f32 x) { return std::floor(x + 0.5f); }
inline f32 fmodf(f32 x, f32 y) { return std::fmod(x, y); }
inline f32 powf(f32 x, f32 y) { return std::pow(x, y); }
inline f32 sqrtf(f32 x) { return std::sqrt(x); }
inline f32 cosf(f32 x) { return std::cos(x); }
inline f32 sinf(f32 x) { return std::sin(x); }

// The smallest power of two not below v: 1 for 1, 8 for 5; 0 for 0 and, wrapping, for values
// above 0x80000000.
inline u32 nextPowerOfTwo(u32 v) {
    --v;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

}  // namespace Math
