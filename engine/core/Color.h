#pragma once
#include "core/Types.h"

namespace LMH {
class String;
}

// Four channels, each 0 to 1.
struct sColor {
    f32 r, g, b, a;

    sColor() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    sColor(f32 r_, f32 g_, f32 b_, f32 a_) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xAARRGGBB, each byte divided by 255.
    explicit sColor(u32 argb);
};

// One channel of a packed colour: clamped to 0..1, times 255, truncated; NaN gives 0. Inline:
// the sprite batch packs a colour per quad.
inline u32 packColorChannel(f32 value) {
    if (!(value > 0.0f)) return 0;
    if (value > 1.0f) value = 1.0f;
    return static_cast<u32>(value * 255.0f);
}

inline u32 packARGB(f32 r, f32 g, f32 b, f32 a) {
    return (packColorChannel(a) << 24) | (packColorChannel(r) << 16) | (packColorChannel(g) << 8) |
           packColorChannel(b);
}

// Packs to 0xAARRGGBB: each channel clamped to 0..1, times 255, truncated.
inline u32 colorToARGB(const sColor& color) { return packARGB(color.r, color.g, color.b, color.a); }

namespace LMH {
// "0x" (or "0X") and hexadecimal digits: a packed 0xAARRGGBB. Otherwise red, green, blue and alpha
// with one separator character between them; components that are missing keep the target's values.
// False for an empty text or when a value could not be read.
bool fromString(const String& text, sColor& target);
}  // namespace LMH
