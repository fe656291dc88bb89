#pragma once
// MD5 (RFC 1321): the pack mask and the save-data digest.
#include <cstddef>

#include "core/Types.h"

struct sMd5Digest {
    u8 bytes[16];
};

class cMd5 {
public:
    cMd5();
    void update(const void* data, std::size_t size);
    sMd5Digest finish();
    static sMd5Digest digest(const void* data, std::size_t size);

private:
    void transform(const u8 block[64]);
    u32 m_state[4];
    u64 m_length;
    u8 m_buffer[64];
    u32 m_buffered;
};
