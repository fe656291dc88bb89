#pragma once
// The shell's screens told apart by a few areas of their art on the logical 1024 x 768 screen.
#include "Capture.h"

namespace flowscreens {

using gameprogram::cCapture;
using gameprogram::sRgb;

inline bool near(const cCapture& shot, const sRect& where, sRgb colour, int tolerance = 30) {
    return gameprogram::isNear(shot.meanColour(where), colour, tolerance);
}

// An area by its corner and size.
inline sRect area(f32 x, f32 y, f32 width, f32 height) { return sRect(x, y, x + width, y + height); }

const sRect kCareer = area(20, 215, 150, 40), kNamePlate = area(380, 705, 260, 25);
const sRgb kGreen{80, 155, 92}, kDimmedGreen{36, 68, 41};

inline bool isMainScreen(const cCapture& c) {
    return near(c, kCareer, kGreen) && near(c, kNamePlate, sRgb{235, 221, 197});
}

}  // namespace flowscreens
