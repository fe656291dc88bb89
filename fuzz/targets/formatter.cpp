// Positional formatter over arbitrary patterns: the first line is the pattern, the next lines
// give a string, an int and a double argument. Every spec that reaches printf must be a rebuilt,
// safe one, and the output of one placeholder never exceeds the printf buffer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/Format.h"

namespace {

std::vector<std::string> splitLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n' && lines.size() < 4) lines.emplace_back();
        else lines.back().push_back(char(data[i]));
    }
    lines.resize(4);
    return lines;
}

bool isSafeSpec(const char* spec) {
    if (spec[0] == 0) return true;
    if (spec[0] != '%' || std::strlen(spec) > 31) return false;
    const char* p = spec + 1;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') ++p;
    }
    return *p && std::strchr("diouxXeEfgGsc", *p) && p[1] == 0;
}

double pickDouble(const LMH::String& text) {
    if (text.length() == 1) {
        switch (text[0]) {
            case 'n': return std::numeric_limits<double>::quiet_NaN();
            case 'i': return std::numeric_limits<double>::infinity();
            case 'I': return -std::numeric_limits<double>::infinity();
            case 'M': return std::numeric_limits<double>::max();
            case 'm': return -std::numeric_limits<double>::max();
            default: break;
        }
    }
    double value = 0.0;
    LMH::fromString(text, value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::vector<std::string> lines = splitLines(data, size);
    const LMH::String pattern = LMH::String::fromUtf8(lines[0]);
    const LMH::String text = LMH::String::fromUtf8(lines[1]);
    int number = int(lines[2].size()) - 3;
    LMH::fromString(LMH::String(lines[2]), number);
    const double real = pickDouble(LMH::String(lines[3]));

    cFormatter walk(pattern);
    u32 placeholders = 0;
    while (walk.nextPlaceholder()) {
        if (!isSafeSpec(walk.getSpec())) {
            std::fprintf(stderr, "unsafe spec '%s'\n", walk.getSpec());
            std::abort();
        }
        ++placeholders;
    }

    const LMH::String outputs[] = {
        LMH::format(pattern, number, real, text),
        LMH::format(pattern, text, number, real),
        LMH::format(pattern, real, text, unsigned(number), i64(number) * 1048576),
        formatMessage1(pattern, text),
    };
    const std::size_t limit = pattern.length() + std::size_t(placeholders) * 4095;
    for (const LMH::String& output : outputs) {
        if (output.length() > limit) std::abort();
    }

    // The format of formatWithString is checked before printf sees it.
    LMH::formatWithString(lines[0].c_str(), text);
    return 0;
}
