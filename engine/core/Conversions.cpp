#include "core/Conversions.h"

#include <locale>

namespace LMH {

std::istringstream openTextStream(const String& text) {
    std::istringstream stream(text.toAscii());
    stream.imbue(std::locale::classic());
    return stream;
}

}  // namespace LMH
