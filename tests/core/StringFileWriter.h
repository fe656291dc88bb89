#pragma once
// Builds binary string files (".rsd"): the language code, the entry count and the key/text
// pairs, every string a little-endian u32 byte count followed by its UTF-8 bytes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace stringfile {

inline void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

inline void putString(std::string& out, const std::string& utf8) {
    putU32(out, std::uint32_t(utf8.size()));
    out += utf8;
}

// count overrides the number of entries written in the header (for damaged files).
inline std::string build(const std::string& language, const std::vector<std::pair<std::string, std::string>>& entries,
                         long long count = -1) {
    std::string out;
    putString(out, language);
    putU32(out, count < 0 ? std::uint32_t(entries.size()) : std::uint32_t(count));
    for (const auto& entry : entries) {
        putString(out, entry.first);
        putString(out, entry.second);
    }
    return out;
}

}  // namespace stringfile
