// UTF-8 decoding of outside bytes: the decoder must stay inside the input, and what it
// produces must survive re-encoding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/String.h"

using LMH::String;

namespace {

using fuzzsupport::check;

// What the encoder does with one unit: kept, dropped, or replaced by U+FFFD.
bool encodable(std::int32_t v) { return (v >= 1 && v <= 0x10FFFF); }
bool dropped(std::int32_t v) { return v == 0xFEFF || v == 0xFFFE || v == 0xFFFF; }

// The encoder's output is always well-formed apart from surrogates, which it encodes as
// three bytes like any other unit.
void checkWellFormed(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size(), i = 0;
    while (i < n) {
        unsigned char lead = p[i];
        std::size_t count = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                                                         : 0;
        check(count != 0 && lead != 0);
        check(count <= n - i);
        for (std::size_t k = 1; k < count; ++k) check((p[i + k] & 0xC0) == 0x80);
        i += count;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    // An exact-size copy, so that any read past the input is caught.
    std::vector<char> input(data, data + size);
    const String decoded = String::fromUtf8(input.data(), std::uint32_t(size));
    check(decoded.hasBody());
    // Every step consumes at least one byte and at most four, and yields one unit.
    check(decoded.length() <= size);
    check(decoded.length() * 4 >= size);
    check(decoded.data()[decoded.length()] == 0);

    // The zero-terminated form decodes the bytes before the first zero the same way.
    std::string terminated(input.begin(), input.end());
    const String prefix = String::fromUtf8(terminated.c_str());
    const String counted = String::fromUtf8(terminated.data(), std::uint32_t(std::strlen(terminated.c_str())));
    check(prefix == counted);

    // Encoding keeps every valid unit, drops the three byte-order units and replaces the rest.
    const std::string encoded = decoded.toUtf8();
    checkWellFormed(encoded);
    String expected;
    for (std::uint32_t i = 0; i < decoded.length(); ++i) {
        std::int32_t v = std::int32_t(std::uint32_t(decoded.at(i)));
        if (dropped(v)) continue;
        expected += encodable(v) ? decoded.at(i) : LMH::Unit(0xFFFD);
    }
    const String again = String::fromUtf8(encoded);
    check(again == expected);
    // From the second round on, nothing changes any more.
    check(again.toUtf8() == encoded);

    // Copies share and compare equal; a change to one leaves the other alone.
    String copy = decoded;
    check(copy.sharesBodyWith(decoded) && copy.compare(decoded) == 0 && copy.compare(decoded, true) == 0);
    copy += LMH::Unit('x');
    check(copy.length() == decoded.length() + 1 && copy.substr(0, decoded.length()) == decoded);
    return 0;
}
