#include "core/Format.h"

#include <cstdarg>
#include <cstdio>

namespace LMH {

String String::format(const char* printfFormat, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, printfFormat);
    int written = std::vsnprintf(buffer, sizeof(buffer), printfFormat, args);
    va_end(args);
    if (written <= 0) return String();
    u32 length = u32(written) < sizeof(buffer) ? u32(written) : u32(sizeof(buffer) - 1);
    return String(buffer, length);
}

}  // namespace LMH
