/*
 * Derives a per-application machine id, either through systemd or by hand from a machine-id file.
 * The file path parses 32 hex digits into 16 bytes. It keys an HMAC-SHA256 with those bytes over
 * the 16-byte application id. It keeps the first half of the digest and sets the UUID version and
 * variant bits. Sha256 buffers input in 64-byte blocks and compresses each full block into its
 * eight-word state; hmacSha256 runs it twice, resetting between the inner and outer hash.
 */
#include "host/HostMachineId.h"

#include <systemd/sd-id128.h>

#include <cstdint>
#include <cstring>

#include "host/HostFiles.h"

namespace Host {

namespace {

// SHA-256 (FIPS 180-4), just enough for one HMAC over short inputs.
class Sha256 {
public:
    Sha256() { reset(); }

    // Loads the initial state and empties the buffer. It is needed before reusing an object, since
    // finish leaves the state holding the last digest.
    void reset() {
        static const std::uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
        std::memcpy(m_state, initial, sizeof(m_state));
        m_length = 0;
        m_used = 0;
    }

    // Copies input into m_block in pieces no larger than the room left, compressing each time the
    // block fills. Example: with m_used 60 and count 10, 4 bytes complete the block and are
    // compressed, and the other 6 start a new one.
    void update(const unsigned char* data, std::size_t count) {
        m_length += count;
        while (count > 0) {
            const std::size_t take = count < 64 - m_used ? count : 64 - m_used;
            std::memcpy(m_block + m_used, data, take);
            m_used += take;
            data += take;
            count -= take;
            if (m_used == 64) {
                compress();
                m_used = 0;
            }
        }
    }

    void finish(unsigned char digest[32]) {
        // The bit length is taken before padding because the padding's own update calls add to
        // m_length too.
        const std::uint64_t bits = m_length * 8;
        const unsigned char pad = 0x80;
        update(&pad, 1);
        // Zeros are added until 56 bytes are buffered, leaving room for the 8-byte length.
        // Example: a 59-byte tail plus 0x80 is 60, so zeros fill to 64, that block is compressed,
        // and 56 more zeros start the final block.
        const unsigned char zero = 0;
        while (m_used != 56) update(&zero, 1);
        unsigned char lengthBytes[8];
        for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        update(lengthBytes, 8);
        for (int i = 0; i < 8; ++i)
            for (int k = 0; k < 4; ++k) digest[4 * i + k] = static_cast<unsigned char>(m_state[i] >> (24 - 8 * k));
    }

private:
    static std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void compress() {
        static const std::uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t(m_block[4 * i]) << 24) | (std::uint32_t(m_block[4 * i + 1]) << 16) |
                   (std::uint32_t(m_block[4 * i + 2]) << 8) | std::uint32_t(m_block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
        std::uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The round results are added into the state rather than replacing it, which chains this
        // block onto the ones before.
        m_state[0] += a;
        m_state[1] += b;
        m_state[2] += c;
        m_state[3] += d;
        m_state[4] += e;
        m_state[5] += f;
        m_state[6] += g;
        m_state[7] += h;
    }

    std::uint32_t m_state[8];
    // Bytes passed through update in total, padding included.
    std::uint64_t m_length;
    unsigned char m_block[64];
    // Bytes waiting in m_block, 0 to 63 between calls.
    std::size_t m_used;
};

// HMAC-SHA256 with a key of at most one block.
void hmacSha256(const unsigned char* key, std::size_t keyLength, const unsigned char* message,
                std::size_t messageLength, unsigned char digest[32]) {
    unsigned char inner[64] = {};
    unsigned char outer[64] = {};
    // The key is zero-padded to one block, then XORed with HMAC's inner and outer pad bytes.
    std::memcpy(inner, key, keyLength);
    std::memcpy(outer, key, keyLength);
    for (int i = 0; i < 64; ++i) {
        inner[i] ^= 0x36;
        outer[i] ^= 0x5c;
    }
    unsigned char innerDigest[32];
    Sha256 hash;
    hash.update(inner, 64);
    hash.update(message, messageLength);
    hash.finish(innerDigest);
    // The reset is required here, because finish leaves the inner hash's state behind.
    hash.reset();
    hash.update(outer, 64);
    hash.update(innerDigest, 32);
    hash.finish(digest);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool appSpecificMachineId(const unsigned char appId[16], unsigned char out[16]) {
    sd_id128_t app;
    std::memcpy(app.bytes, appId, 16);
    sd_id128_t result;
    // A negative return gives false and leaves out untouched.
    if (sd_id128_get_machine_app_specific(app, &result) < 0) return false;
    std::memcpy(out, result.bytes, 16);
    return true;
}

bool appSpecificMachineIdFromFile(const std::string& path, const unsigned char appId[16], unsigned char out[16]) {
    const int fd = openFile(path, kOpenRead, false);
    if (fd < 0) return false;
    // There is room for 34 bytes so that an overlong file shows up: a read of 34 fails the length
    // check below.
    char text[34];
    const std::size_t count = readFile(fd, text, sizeof(text));
    closeFile(fd);
    // Accepts exactly 32 digits, or 32 digits plus a newline; a short read or any other tail gives
    // false.
    if (count != 32 && !(count == 33 && text[32] == '\n')) return false;
    unsigned char machine[16];
    bool allZero = true;
    for (int i = 0; i < 16; ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        machine[i] = static_cast<unsigned char>(high * 16 + low);
        if (machine[i] != 0) allZero = false;
    }
    if (allZero) return false;
    unsigned char digest[32];
    // The key is the 16-byte machine id; the message is the 16-byte application id.
    hmacSha256(machine, sizeof(machine), appId, 16, digest);
    std::memcpy(out, digest, 16);
    // Sets version 4 and variant bits 10. For example, out[6] 0xA7 becomes 0x47, and out[8] 0xF3
    // becomes 0xB3.
    out[6] = static_cast<unsigned char>((out[6] & 0x0F) | 0x40);
    out[8] = static_cast<unsigned char>((out[8] & 0x3F) | 0x80);
    return true;
}

}  // namespace Host
