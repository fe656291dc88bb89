#pragma once
#include "core/Types.h"

namespace LMH {
class String;
}

// Four values in the order of the text form: left, top, right, bottom.
struct sRect {
    f32 left, top, right, bottom;

    sRect() : left(0.0f), top(0.0f), right(0.0f), bottom(0.0f) {}
    sRect(f32 l, f32 t, f32 r, f32 b) : left(l), top(t), right(r), bottom(b) {}
};

namespace LMH {
// Four numbers with a separator character after each of the first three; a failure keeps the
// remaining fields. False for an empty text or when a value could not be read.
bool fromString(const String& text, sRect& target);
}  // namespace LMH
