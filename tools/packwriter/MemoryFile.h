#pragma once
// An iFile over bytes in memory, so that packs can be opened without touching the disk (tests,
// fuzz targets). It behaves like a file on disk: seeks past the end are allowed, reads there
// return 0, writes there fill the gap with zeros; it takes no lock.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/File.h"
#include "core/Types.h"

class cMemoryFile : public iFile {
public:
    explicit cMemoryFile(std::vector<u8> bytes = {}) : m_bytes(std::move(bytes)) {}

    const std::vector<u8>& bytes() const { return m_bytes; }

    u32 getSize() override { return u32(m_bytes.size()); }
    u32 seek(i32 offset, int origin) override {
        i64 base = 0;
        if (origin == 1) base = i64(m_position);
        else if (origin == 2) base = i64(m_bytes.size());
        else if (origin != 0) return u32(m_position);
        const i64 target = base + offset;
        // A target before the start fails and leaves the position alone, as on disk.
        if (target >= 0) m_position = u64(target);
        return u32(m_position);
    }
    u32 tell() override { return u32(m_position); }
    bool isEof() override { return m_position == m_bytes.size(); }
    u32 readString(LMH::String& text) override {
        text.clear();
        u8 length[4];
        if (read(length, 4) < 4) return 0;
        u32 count = u32(length[0]) | (u32(length[1]) << 8) | (u32(length[2]) << 16) | (u32(length[3]) << 24);
        const u64 remaining = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        if (count > remaining) count = u32(remaining);
        std::string data(count, '\0');
        const u32 n = read(&data[0], count);
        text = LMH::String::fromUtf8(data.data(), n);
        return 4 + n;
    }
    u32 read(void* buffer, u32 count) override {
        if (m_position >= m_bytes.size() || count == 0) return 0;
        const u64 remaining = m_bytes.size() - m_position;
        const u32 n = count < remaining ? count : u32(remaining);
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    u32 writeString(const LMH::String& text) override {
        const std::string data = text.toUtf8();
        const u32 count = u32(data.size());
        const u8 length[4] = {u8(count), u8(count >> 8), u8(count >> 16), u8(count >> 24)};
        write(length, 4);
        return 4 + write(data.data(), count);
    }
    u32 write(const void* buffer, u32 count) override {
        if (count == 0) return 0;
        if (m_position + count > m_bytes.size()) m_bytes.resize(m_position + count);
        std::memcpy(m_bytes.data() + m_position, buffer, count);
        m_position += count;
        return count;
    }
    void flush() override {}
    void truncate() override { m_bytes.resize(m_position); }
    u32 getChecksum() override {
        u32 sum = 0;
        for (std::size_t i = 0; i < m_bytes.size(); ++i) sum ^= u32(m_bytes[i]) << (8 * (i % 4));
        return sum;
    }

private:
    std::vector<u8> m_bytes;
    u64 m_position = 0;
};
