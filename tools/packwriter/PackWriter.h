#pragma once
// Builds pack files (".fqk") for cPackArchive: header, masked name table, entry table, then the
// entries' bytes in the order they were added, each with its first 20 bytes masked. The mask is
// the MD5 digest of the key's bytes; a pack reads back only under the same key.
#include <string>
#include <vector>

#include "core/String.h"
#include "core/Types.h"

class cPackWriter {
public:
    explicit cPackWriter(const std::string& key);

    // name: relative to the pack's folder, '\' or '/' separators, any case; stored as UTF-16LE.
    // Throws std::invalid_argument when a unit lies outside 16 bits or the stored name would be
    // longer than the reader accepts (8192 bytes).
    void add(const LMH::String& name, std::vector<u8> bytes);
    std::size_t getCount() const { return m_entries.size(); }

    // The whole pack; throws std::length_error when it would not fit in 32-bit offsets.
    std::vector<u8> build() const;
    // Writes the pack to a file; false when it can't be written (it may then be incomplete).
    bool writeFile(const std::string& path) const;

private:
    struct sEntry {
        std::u16string name;
        std::vector<u8> bytes;
    };
    u8 m_mask[16];
    std::vector<sEntry> m_entries;
};
