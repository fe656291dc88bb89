#pragma once
// Little-endian numbers in byte buffers, for the binary formats the engine and the game read and
// write (pack files, fonts, sounds, textures, level packs, the player's record). IEEE 754 floats
// travel as their bits.
#include <cstring>

#include "core/Types.h"

inline u16 readLe16(const u8* at) { return u16(at[0] | (at[1] << 8)); }

inline u32 readLe32(const u8* at) {
    return u32(at[0]) | (u32(at[1]) << 8) | (u32(at[2]) << 16) | (u32(at[3]) << 24);
}

inline void writeLe32(u8* at, u32 value) {
    for (int i = 0; i < 4; ++i) at[i] = u8(value >> (8 * i));
}

inline f32 readLeF32(const u8* at) {
    const u32 bits = readLe32(at);
    f32 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline f64 readLeF64(const u8* at) {
    const u64 bits = u64(readLe32(at)) | (u64(readLe32(at + 4)) << 32);
    f64 value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void writeLeF64(u8* at, f64 value) {
    u64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLe32(at, u32(bits));
    writeLe32(at + 4, u32(bits >> 32));
}
