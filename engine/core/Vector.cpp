/*
 * Parses sPoint and sVector2 from text through a text stream and readSeparated.
 */
#include "core/Vector.h"

#include "core/Conversions.h"
#include "core/ValueParsing.h"

namespace LMH {

bool fromString(const String& text, sPoint& target) {
    // An empty text fails here without touching either field.
    if (text.isEmpty()) return false;
    std::istringstream in = openTextStream(text);
    i32* fields[] = {&target.x, &target.y};
    return detail::readSeparated(in, fields, 2);
}

bool fromString(const String& text, sVector2& target) {
    if (text.isEmpty()) return false;
    std::istringstream in = openTextStream(text);
    f32* fields[] = {&target.x, &target.y};
    return detail::readSeparated(in, fields, 2);
}

}  // namespace LMH
