// The font metrics reader on any bytes, through the file manager: either one of its two
// messages, or tables that agree with the bytes read plainly; reloading reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Exception.h"
#include "media/FontMetrics.h"

namespace {

using fuzzsupport::check;

// Assembles a little-endian value from the first `bytes` bytes; for example, 0x34 0x12 with bytes
// 2 gives 0x1234.
u32 readU(const std::uint8_t* at, int bytes) {
    u32 value = 0;
    for (int i = 0; i < bytes; ++i) value |= u32(at[i]) << (8 * i);
    return value;
}

// The bit pattern, so NaNs compare too.
u32 bitsOf(f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Each symbol's vector holds seven values in the order checkTables compares them: rect left, top,
// right, bottom, then advance, offsetX, offsetY.
struct sPlain {
    std::map<i32, std::vector<u32>> symbols;  // rect, advance, offset as bits
    std::map<std::pair<i32, i32>, std::pair<u32, u32>> kernings;
};

// The format read straight off the bytes; the message it fails with, or "".
std::string readPlainly(const std::uint8_t* data, std::size_t size, sPlain& plain) {
    // The header is a 4-byte magic followed by a 2-byte symbol count, so anything shorter than 6
    // bytes fails here.
    if (size < 6 || readU(data, 4) != cFontMetrics::kMagic) return "Invalid font format.";
    const u32 count = readU(data + 4, 2);
    std::size_t at = 6;
    // Each symbol record is 22 bytes: a 2-byte code and five 4-byte values. A repeated code reuses
    // its entry, and assign zeroes its offsets again.
    for (u32 i = 0; i < count; ++i, at += 22) {
        if (size - at < 22) return "Error reading symbol.";
        std::vector<u32>& symbol = plain.symbols[i32(readU(data + at, 2))];
        symbol.assign(7, 0);
        for (int k = 0; k < 5; ++k) symbol[k] = readU(data + at + 2 + 4 * k, 4);
    }
    // Fewer than 8 bytes after the symbols still reads: offsets stay zero and there are no
    // kernings. Otherwise those 8 bytes are skipped.
    if (size - at < 8) return "";
    at += 8;
    // Offset records are 10 bytes: a code, then offsetX and offsetY. An unseen code gets a new
    // entry whose rect and advance stay zero, while resize keeps an existing entry's values.
    for (u32 i = 0; i < count; ++i, at += 10) {
        if (size - at < 10) return "Invalid font format.";
        std::vector<u32>& symbol = plain.symbols[i32(readU(data + at, 2))];
        symbol.resize(7, 0);
        symbol[5] = readU(data + at + 2, 4);
        symbol[6] = readU(data + at + 6, 4);
    }
    // The remaining bytes are 12-byte kerning records, and a tail shorter than 12 is ignored.
    // emplace keeps the first value of a repeated pair.
    for (; size - at >= 12; at += 12)
        plain.kernings.emplace(std::make_pair(i32(readU(data + at, 2)), i32(readU(data + at + 2, 2))),
                               std::make_pair(readU(data + at + 4, 4), readU(data + at + 8, 4)));
    return "";
}

void checkTables(cFontMetrics& font, const sPlain& plain) {
    check(font.getSymbols().size() == plain.symbols.size());
    for (const auto& entry : plain.symbols) {
        check(font.hasSymbol(entry.first));
        const sFontSymbol& symbol = font.getSymbol(entry.first);
        const f32 values[7] = {symbol.rect.left, symbol.rect.top, symbol.rect.right,  symbol.rect.bottom,
                               symbol.advance,   symbol.offsetX,  symbol.offsetY};
        for (int k = 0; k < 7; ++k) check(bitsOf(values[k]) == entry.second[k]);
    }
    check(font.getKernings().size() == plain.kernings.size());
    for (const auto& entry : plain.kernings) {
        // Each pair carries two 4-byte values, matched against getKerning and getKerningSecond.
        check(bitsOf(font.getKerning(entry.first.first, entry.first.second)) == entry.second.first);
        check(bitsOf(font.getKerningSecond(entry.first.first, entry.first.second)) == entry.second.second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    fuzzsupport::cMemoryFileManager& files = fuzzsupport::cMemoryFileManager::get();
    const LMH::String name("input.lnf");
    files.files[name] = std::vector<u8>(data, data + size);

    sPlain plain;
    // The plain reading is taken before construction, so the expected message (or "") is known
    // whatever the reader does.
    const std::string expected = readPlainly(data, size, plain);
    try {
        cFontMetrics font(name);
        check(expected.empty());
        checkTables(font, plain);
        // reload reads the same in-memory bytes again, so the tables must match the plain reading
        // a second time.
        font.reload();
        checkTables(font, plain);
        // A code no file can hold: a new record of zeros.
        check(!font.hasSymbol(-1) && font.getSymbol(-1).advance == 0.0f && font.hasSymbol(-1));
    } catch (const Debug::Exception& exception) {
        // A refused file must fail with exactly the message the plain reading predicted.
        check(exception.getMessage().toUtf8() == expected);
    }
    return 0;
}
