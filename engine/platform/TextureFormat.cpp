#include "platform/TextureFormat.h"

#include <cstring>

#include "core/Exception.h"

u32 getBytesPerPixel(eTextureFormat format) {
    static const u32 sizes[] = {4, 4, 3, 3, 2, 2, 2, 1};
    return format < sizeof sizes / sizeof sizes[0] ? sizes[format] : 0;
}

namespace {

// The 16-bit words are stored in the machine's byte order, as the device reads them.
inline void putWord(u8* at, u16 word) { std::memcpy(at, &word, sizeof word); }

void keep(u8*, u32) {}

void notImplemented(u8*, u32) {
    throw Debug::Exception(LMH::String("Texture format conversion is not implemented"));
}

// BGRA <-> RGBA: the first and third bytes trade places.
void swapRedBlue(u8* p, u32 count) {
    for (u32 i = 0; i < count; ++i, p += 4) {
        u8 first = p[0];
        p[0] = p[2];
        p[2] = first;
    }
}

// BGRA to RGB. Output pixel i ends before input pixel i + 1 starts, so reading each pixel
// whole first is enough.
void bgra8ToRgb8(u8* p, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const u8* in = p + i * 4;
        u8 b = in[0], g = in[1], r = in[2];
        u8* out = p + i * 3;
        out[0] = r;
        out[1] = g;
        out[2] = b;
    }
}

// Drops the fourth byte; the first pixel is already where it belongs.
void dropFourthByte(u8* p, u32 count) {
    for (u32 i = 1; i < count; ++i) {
        const u8* in = p + i * 4;
        u8* out = p + i * 3;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}

// Byte positions of red, green, blue and alpha in the 4-byte source.
template <int R, int G, int B, int A>
void toBgra4(u8* p, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const u8* in = p + i * 4;
        u16 word = u16((in[A] >> 4) << 12 | (in[R] >> 4) << 8 | (in[G] >> 4) << 4 | (in[B] >> 4));
        putWord(p + i * 2, word);
    }
}

template <int R, int G, int B, int A>
void toRgba4(u8* p, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const u8* in = p + i * 4;
        u16 word = u16((in[R] >> 4) << 12 | (in[G] >> 4) << 8 | (in[B] >> 4) << 4 | (in[A] >> 4));
        putWord(p + i * 2, word);
    }
}

// RGB to BGRA grows the row, so it runs from the last pixel back to the first.
void rgb8ToBgra8(u8* p, u32 count) {
    for (u32 i = count; i-- > 0;) {
        const u8* in = p + i * 3;
        u8 r = in[0], g = in[1], b = in[2];
        u8* out = p + i * 4;
        out[0] = b;
        out[1] = g;
        out[2] = r;
        out[3] = 255;
    }
}

// Grey to four bytes (the same for BGRA and RGBA) grows the row: last pixel first.
void greyToFour(u8* p, u32 count) {
    for (u32 i = count; i-- > 0;) {
        const u8 grey = p[i];
        u8* out = p + i * 4;
        out[0] = grey;
        out[1] = grey;
        out[2] = grey;
        out[3] = 255;
    }
}

// RGB to RGBA grows the row too.
void rgb8ToRgba8(u8* p, u32 count) {
    for (u32 i = count; i-- > 0;) {
        const u8* in = p + i * 3;
        u8 r = in[0], g = in[1], b = in[2];
        u8* out = p + i * 4;
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out[3] = 255;
    }
}

void rgb8ToRgb565(u8* p, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const u8* in = p + i * 3;
        u16 word = u16((in[0] >> 3) << 11 | (in[1] >> 2) << 5 | (in[2] >> 3));
        putWord(p + i * 2, word);
    }
}

}  // namespace

PixelConverter findPixelConverter(eTextureFormat source, eTextureFormat target) {
    // Grey images become textures and cache files through these two.
    if (source == TF_SINGLE_8 && (target == TF_BGRA_8 || target == TF_RGBA_8)) return &greyToFour;
    if (source >= TF_SINGLE_8 || target >= TF_SINGLE_8) return nullptr;
    if (source == target) return &keep;
    switch (source * 8 + target) {
        case TF_BGRA_8 * 8 + TF_RGBA_8:
        case TF_RGBA_8 * 8 + TF_BGRA_8:
            return &swapRedBlue;
        case TF_BGRA_8 * 8 + TF_RGB_8:
            return &bgra8ToRgb8;
        case TF_BGRA_8 * 8 + TF_BGR_8:
        case TF_RGBA_8 * 8 + TF_RGB_8:
            return &dropFourthByte;
        case TF_BGRA_8 * 8 + TF_BGRA_4:
            return &toBgra4<2, 1, 0, 3>;
        case TF_RGBA_8 * 8 + TF_BGRA_4:
            return &toBgra4<0, 1, 2, 3>;
        case TF_BGRA_8 * 8 + TF_RGBA_4:
            return &toRgba4<2, 1, 0, 3>;
        case TF_RGBA_8 * 8 + TF_RGBA_4:
            return &toRgba4<0, 1, 2, 3>;
        case TF_RGB_8 * 8 + TF_BGRA_8:
            return &rgb8ToBgra8;
        case TF_RGB_8 * 8 + TF_RGBA_8:
            return &rgb8ToRgba8;
        case TF_RGB_8 * 8 + TF_RGB_565:
            return &rgb8ToRgb565;
        default:
            return &notImplemented;
    }
}
