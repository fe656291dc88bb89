/*
 * Computes MD5 digests incrementally. update packs input into 64-byte blocks, compresses each full
 * block with transform and keeps the rest in m_buffer. finish pads, appends the bit length and
 * emits the state little-endian. It then resets the object, so the object can hash a new message.
 * digest wraps a single update and finish.
 */
#include "core/Md5.h"

#include <cstring>

namespace {

// n always comes from kShift (4 to 23), so neither shift reaches 32.
inline u32 rotateLeft(u32 x, u32 n) { return (x << n) | (x >> (32 - n)); }

// Assembles the word little-endian whatever the host's byte order.
inline u32 loadLe32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }

inline void storeLe32(u8* p, u32 v) {
    p[0] = u8(v);
    p[1] = u8(v >> 8);
    p[2] = u8(v >> 16);
    p[3] = u8(v >> 24);
}

// Per-step shift amounts and the sine-derived constants of RFC 1321.
const u32 kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const u32 kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

}  // namespace

// The RFC 1321 starting state, with no bytes counted or buffered.
cMd5::cMd5() : m_state{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_length(0), m_buffer{}, m_buffered(0) {}

void cMd5::transform(const u8 block[64]) {
    u32 x[16];
    for (int i = 0; i < 16; ++i) x[i] = loadLe32(block + 4 * i);
    u32 a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (u32 i = 0; i < 64; ++i) {
        u32 f, g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            // The message-word order for the round; for example, i = 17 gives (85 + 1) & 15 = 6,
            // and i = 33 gives 104 & 15 = 8.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        const u32 next = b + rotateLeft(a + f + kSine[i] + x[g], kShift[i]);
        // The registers rotate by one place each step: the new b comes in and a drops out.
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void cMd5::update(const void* data, std::size_t size) {
    if (size == 0) return;
    const u8* in = static_cast<const u8*>(data);
    // Counts bytes; finish turns the count into bits.
    m_length += u64(size);
    if (m_buffered > 0) {
        // With 50 bytes buffered and 100 new ones, 14 complete the buffer, one 64-byte block goes
        // straight from the input and 22 stay buffered.
        const std::size_t take = size < 64 - m_buffered ? size : 64 - m_buffered;
        std::memcpy(m_buffer + m_buffered, in, take);
        m_buffered += u32(take);
        in += take;
        size -= take;
        if (m_buffered < 64) return;
        transform(m_buffer);
        m_buffered = 0;
    }
    // Full blocks are compressed straight from the caller's memory, without a copy.
    for (; size >= 64; in += 64, size -= 64) transform(in);
    if (size > 0) {
        std::memcpy(m_buffer, in, size);
        m_buffered = u32(size);
    }
}

sMd5Digest cMd5::finish() {
    // Taken before padding, because the update calls below add the padding and length bytes to
    // m_length.
    const u64 bits = m_length * 8;
    static const u8 kPadding[64] = {0x80};
    // Pad to 56 bytes mod 64, then the message length in bits, little-endian.
    const u32 padding = m_buffered < 56 ? 56 - m_buffered : 120 - m_buffered;
    update(kPadding, padding);
    u8 lengthBytes[8];
    storeLe32(lengthBytes, u32(bits));
    storeLe32(lengthBytes + 4, u32(bits >> 32));
    update(lengthBytes, 8);

    sMd5Digest digest;
    for (int i = 0; i < 4; ++i) storeLe32(digest.bytes + 4 * i, m_state[i]);
    *this = cMd5();
    return digest;
}

sMd5Digest cMd5::digest(const void* data, std::size_t size) {
    cMd5 md5;
    md5.update(data, size);
    return md5.finish();
}
