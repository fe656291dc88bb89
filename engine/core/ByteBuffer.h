#pragma once
#include <vector>

#include "core/String.h"

// A growable byte array with a read position. The bytes are contiguous and stay where they are
// until the next change.
class ByteBuffer {
public:
    ByteBuffer() : m_readPosition(0) {}

    void append(const void* bytes, u32 count);
    // Copies at most the unread bytes; returns the count copied.
    u32 read(void* destination, u32 count);
    // The UTF-8 byte count as u32 little-endian, then the bytes; returns count + 4.
    u32 writeString(const LMH::String& text);
    // Reads what writeString wrote; returns the bytes consumed. A count beyond the data takes what
    // is left; an empty string leaves the target unchanged.
    u32 readString(LMH::String& target);
    // Empties the buffer and rewinds the read position.
    void clear();

    const u8* getData() const { return m_bytes.data(); }
    u32 getSize() const { return static_cast<u32>(m_bytes.size()); }
    u32 getReadPosition() const { return m_readPosition; }

private:
    std::vector<u8> m_bytes;
    u32 m_readPosition;
};
