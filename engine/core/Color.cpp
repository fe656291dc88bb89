/*
 * Builds colours from a packed 0xAARRGGBB word, or from text that is either a hexadecimal packed
 * word or four channel values read with the classic-locale text stream.
 */
#include "core/Color.h"

#include <ios>

#include "core/Conversions.h"
#include "core/ValueParsing.h"

// For example, 0x80FF0000 gives r 1, g 0, b 0 and a 128/255, about 0.502.
sColor::sColor(u32 argb)
    : r(static_cast<f32>((argb >> 16) & 0xFF) / 255.0f),
      g(static_cast<f32>((argb >> 8) & 0xFF) / 255.0f),
      b(static_cast<f32>(argb & 0xFF) / 255.0f),
      a(static_cast<f32>(argb >> 24) / 255.0f) {}

namespace LMH {

bool fromString(const String& text, sColor& target) {
    if (text.isEmpty()) return false;
    std::istringstream in = openTextStream(text);
    if (text.length() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        u32 argb;
        // Hexadecimal extraction takes the "0x" prefix itself.
        if (!(in >> std::hex >> argb)) return false;
        target = sColor(argb);
        return true;
    }
    // The channels are filled in red, green, blue, alpha order, so text with three values leaves
    // alpha as it was.
    f32* fields[] = {&target.r, &target.g, &target.b, &target.a};
    return detail::readSeparated(in, fields, 4);
}

}  // namespace LMH
