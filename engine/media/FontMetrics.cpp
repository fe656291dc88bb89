/*
 * Reads a font's metrics file into per-code symbol records and per-pair kernings; writeFontMetrics
 * produces the same layout. The data is little-endian: a header with magic and symbol count, the
 * symbol records, an eight-byte block, offset records for the same count, then kerning records to
 * the end. Files that stop after the symbols load without offsets or kernings. reload() clears
 * both maps before reading again.
 */
#include "media/FontMetrics.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/LittleEndian.h"

namespace {

const u32 kReadChunk = 64 * 1024;

[[noreturn]] void throwInvalidFormat() { throw Debug::Exception(LMH::String("Invalid font format.")); }


void putU16(std::vector<u8>& out, u32 value) {
    out.push_back(u8(value));
    out.push_back(u8(value >> 8));
}
// Low half first, matching the little-endian reader.
void putU32(std::vector<u8>& out, u32 value) {
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}
void putF32(std::vector<u8>& out, f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, bits);
}
// Codes must fit the 16-bit field the reader takes them from.
void putCode(std::vector<u8>& out, i32 code) {
    if (code < 0 || code > 0xffff) throwInvalidFormat();
    putU16(out, u32(code));
}

}  // namespace

cFontMetrics::cFontMetrics(const LMH::String& fileName) : m_fileName(fileName) { load(); }

cFontMetrics::~cFontMetrics() {}

void cFontMetrics::reload() {
    m_symbols.clear();
    m_kernings.clear();
    load();
}

void cFontMetrics::load() {
    Debug::namingFile(m_fileName, [&] {
        // The file closes on every path, also when a read throws.
        std::unique_ptr<iFile> file = iFileManager::getInstance()->open(m_fileName, 0);
        read(*file);
    });
}

void cFontMetrics::read(iFile& file) {
    // The whole file in one go: the records are a few bytes each, and every read of a loose
    // file is a system call.
    std::vector<u8> bytes;
    // Grows by a chunk per read until a read returns nothing, shrinking back to the bytes actually
    // got each time.
    for (;;) {
        const std::size_t done = bytes.size();
        bytes.resize(done + kReadChunk);
        const u32 got = file.read(bytes.data() + done, kReadChunk);
        bytes.resize(done + got);
        if (got == 0) break;
    }
    std::size_t at = 0;
    // The next count bytes, or null when fewer are left.
    auto take = [&bytes, &at](std::size_t count) -> const u8* {
        // Subtracting keeps at plus count from overflowing; at never passes the size.
        if (bytes.size() - at < count) return nullptr;
        const u8* record = bytes.data() + at;
        at += count;
        return record;
    };

    const u8* header = take(6);
    if (!header || readLe32(header) != kMagic) throwInvalidFormat();
    // Four bytes of magic, then a 16-bit symbol count.
    const u32 count = readLe16(header + 4);

    for (u32 i = 0; i < count; ++i) {
        // 22 bytes: 16-bit code, then rect left, top, right, bottom and advance as f32. A repeated
        // code overwrites the earlier record.
        const u8* record = take(22);
        if (!record) throw Debug::Exception(LMH::String("Error reading symbol."));
        sFontSymbol& symbol = m_symbols[readLe16(record)];
        symbol.rect = sRect(readLeF32(record + 2), readLeF32(record + 6), readLeF32(record + 10), readLeF32(record + 14));
        symbol.advance = readLeF32(record + 18);
        symbol.offsetX = 0.0f;
        symbol.offsetY = 0.0f;
    }

    // Older files end after the symbols: no offsets and no kernings.
    if (!take(8)) return;

    for (u32 i = 0; i < count; ++i) {
        // 10 bytes: code, x offset, y offset. A code with no symbol record gets a new entry
        // through operator[].
        const u8* record = take(10);
        if (!record) throwInvalidFormat();
        sFontSymbol& symbol = m_symbols[readLe16(record)];
        symbol.offsetX = readLeF32(record + 2);
        symbol.offsetY = readLeF32(record + 6);
    }

    // 12 bytes: first and second codes, then two f32. Stops when fewer than 12 bytes remain;
    // emplace keeps the first of a repeated pair.
    while (const u8* record = take(12)) {
        sFontKerning kerning;
        kerning.kerning = readLeF32(record + 4);
        kerning.second = readLeF32(record + 8);
        m_kernings.emplace(std::make_pair(i32(readLe16(record)), i32(readLe16(record + 2))), kerning);
    }
}

// operator[] inserts a value-initialised record for an unknown code, hence not const; hasSymbol
// tests without inserting.
const sFontSymbol& cFontMetrics::getSymbol(i32 code) { return m_symbols[code]; }

bool cFontMetrics::hasSymbol(i32 code) const { return m_symbols.count(code) != 0; }

f32 cFontMetrics::getKerning(i32 first, i32 second) const {
    Kernings::const_iterator found = m_kernings.find(std::make_pair(first, second));
    return found == m_kernings.end() ? 0.0f : found->second.kerning;
}

f32 cFontMetrics::getKerningSecond(i32 first, i32 second) const {
    Kernings::const_iterator found = m_kernings.find(std::make_pair(first, second));
    return found == m_kernings.end() ? 0.0f : found->second.second;
}

std::vector<u8> writeFontMetrics(const cFontMetrics::Symbols& symbols, const cFontMetrics::Kernings& kernings) {
    // The count field is 16 bits wide.
    if (symbols.size() > 0xffff) throwInvalidFormat();
    std::vector<u8> out;
    putU32(out, cFontMetrics::kMagic);
    putU16(out, u32(symbols.size()));
    for (const auto& entry : symbols) {
        putCode(out, entry.first);
        const sFontSymbol& symbol = entry.second;
        for (f32 value : {symbol.rect.left, symbol.rect.top, symbol.rect.right, symbol.rect.bottom, symbol.advance})
            putF32(out, value);
    }
    // The block the reader skips; zeros keep the files reproducible.
    out.insert(out.end(), 8, u8(0));
    for (const auto& entry : symbols) {
        putCode(out, entry.first);
        putF32(out, entry.second.offsetX);
        putF32(out, entry.second.offsetY);
    }
    // No kerning count is written, since the reader takes kernings until the data ends.
    for (const auto& entry : kernings) {
        putCode(out, entry.first.first);
        putCode(out, entry.first.second);
        putF32(out, entry.second.kerning);
        putF32(out, entry.second.second);
    }
    return out;
}
