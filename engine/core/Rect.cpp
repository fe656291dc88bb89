/*
 * Parses a rectangle's text form into its four fields through a text stream and the shared
 * separated-value reader.
 */
#include "core/Rect.h"

#include "core/Conversions.h"
#include "core/ValueParsing.h"

namespace LMH {

bool fromString(const String& text, sRect& target) {
    if (text.isEmpty()) return false;
    std::istringstream in = openTextStream(text);
    f32* fields[] = {&target.left, &target.top, &target.right, &target.bottom};
    return detail::readSeparated(in, fields, 4);
}

}  // namespace LMH
