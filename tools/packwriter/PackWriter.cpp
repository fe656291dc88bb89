/*
 * Turns the added entries into one pack image in memory and can write it to disk. add checks each
 * name and stores it as 16-bit units beside its bytes; build lays out the header, every name, a
 * 12-byte record per entry, then the data. The one 16-byte mask made from the key covers the names
 * and the first bytes of each entry.
 */
#include "packwriter/PackWriter.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/Md5.h"

namespace {

const u32 kPackMagic = 0x4651;
const std::size_t kMaxNameBytes = 8192;
const std::size_t kMaskedBytes = 20;

void putLe32(std::vector<u8>& out, u32 value) {
    out.push_back(u8(value));
    out.push_back(u8(value >> 8));
    out.push_back(u8(value >> 16));
    out.push_back(u8(value >> 24));
}

}  // namespace

cPackWriter::cPackWriter(const std::string& key) {
    const sMd5Digest digest = cMd5::digest(key.data(), key.size());
    // The mask is set once here and reused by every build.
    std::memcpy(m_mask, digest.bytes, sizeof(m_mask));
}

void cPackWriter::add(const LMH::String& name, std::vector<u8> bytes) {
    std::u16string units;
    units.reserve(name.length());
    for (u32 i = 0; i < name.length(); ++i) {
        if (name[i] > 0xFFFF) throw std::invalid_argument("pack entry name has a character outside 16 bits");
        units.push_back(char16_t(name[i]));
    }
    // Measured in stored bytes, so 4096 units is the longest name accepted.
    if (units.size() * 2 > kMaxNameBytes) throw std::invalid_argument("pack entry name is longer than 8192 bytes");
    m_entries.push_back(sEntry{std::move(units), std::move(bytes)});
}

std::vector<u8> cPackWriter::build() const {
    // 12 header bytes, then per entry a 4-byte length, the name bytes and a 12-byte record. One
    // entry named "ab" with 5 bytes gives 32, so its data starts at 32 and the pack is 37 bytes.
    u64 indexSize = 12;
    u64 dataSize = 0;
    for (const sEntry& entry : m_entries) {
        indexSize += 4 + entry.name.size() * 2 + 12;
        dataSize += entry.bytes.size();
    }
    if (indexSize + dataSize > 0xFFFFFFFFull) throw std::length_error("pack would be larger than 4 GiB");

    std::vector<u8> out;
    out.reserve(std::size_t(indexSize + dataSize));
    putLe32(out, kPackMagic);
    putLe32(out, u32(m_entries.size()));
    putLe32(out, 0);
    for (const sEntry& entry : m_entries) {
        putLe32(out, u32(entry.name.size() * 2));
        for (std::size_t i = 0; i < entry.name.size(); ++i) {
            // Low byte first; the mask index wraps at 16, so it repeats every 8 units.
            out.push_back(u8(entry.name[i]) ^ m_mask[(2 * i) % 16]);
            out.push_back(u8(entry.name[i] >> 8) ^ m_mask[(2 * i + 1) % 16]);
        }
    }
    // Offsets count from the pack's start, so data begins right after the whole index.
    u64 offset = indexSize;
    for (const sEntry& entry : m_entries) {
        putLe32(out, 0);
        putLe32(out, u32(offset));
        putLe32(out, u32(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    for (const sEntry& entry : m_entries) {
        const std::size_t start = out.size();
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
        // Entries shorter than 20 bytes are masked only up to their length.
        for (std::size_t p = 0; p < kMaskedBytes && p < entry.bytes.size(); ++p) out[start + p] ^= m_mask[p % 16];
    }
    return out;
}

bool cPackWriter::writeFile(const std::string& path) const {
    // Building first lets std::length_error escape before any file is created.
    const std::vector<u8> bytes = build();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failed close also counts as failure.
    return std::fclose(file) == 0 && written;
}
