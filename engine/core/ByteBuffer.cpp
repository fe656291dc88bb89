/*
 * Appends raw bytes and length-prefixed UTF-8 strings to a vector and reads them back from a
 * separate read position. Appending never moves that position; clear empties the bytes and rewinds
 * it.
 */
#include "core/ByteBuffer.h"

#include <cstring>

void ByteBuffer::append(const void* bytes, u32 count) {
    if (count == 0) return;
    const u8* p = static_cast<const u8*>(bytes);
    m_bytes.insert(m_bytes.end(), p, p + count);
}

u32 ByteBuffer::read(void* destination, u32 count) {
    u32 available = getSize() - m_readPosition;
    // Clamping here means asking for more than is left copies the rest instead of failing.
    if (count > available) count = available;
    if (count == 0) return 0;
    std::memcpy(destination, m_bytes.data() + m_readPosition, count);
    m_readPosition += count;
    return count;
}

u32 ByteBuffer::writeString(const LMH::String& text) {
    std::string utf8 = text.toUtf8();
    u32 count = static_cast<u32>(utf8.size());
    // Little-endian whatever the host order, so 300 bytes of text give the prefix 2C 01 00 00.
    u8 prefix[4] = {u8(count), u8(count >> 8), u8(count >> 16), u8(count >> 24)};
    append(prefix, 4);
    append(utf8.data(), count);
    return count + 4;
}

u32 ByteBuffer::readString(LMH::String& target) {
    u32 available = getSize() - m_readPosition;
    // With fewer than four bytes left, nothing is consumed and 0 is returned.
    if (available < 4) return 0;
    const u8* p = m_bytes.data() + m_readPosition;
    u32 count = u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
    m_readPosition += 4;
    available -= 4;
    // A prefix of 10 with only 6 bytes left takes those 6, yet the return is still 10 + 4, taken
    // from the clamped count.
    if (count > available) count = available;
    if (count > 0) {
        target = LMH::String::fromUtf8(reinterpret_cast<const char*>(p + 4), count);
        m_readPosition += count;
    }
    return count + 4;
}

void ByteBuffer::clear() {
    m_bytes.clear();
    m_readPosition = 0;
}
