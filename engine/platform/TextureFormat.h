#pragma once
// The engine's pixel formats and the in-place row converters between them.
#include "core/Types.h"

enum eTextureFormat : u32 {
    TF_BGRA_8 = 0,    // bytes B, G, R, A
    TF_RGBA_8 = 1,    // bytes R, G, B, A
    TF_RGB_8 = 2,     // bytes R, G, B
    TF_BGR_8 = 3,     // bytes B, G, R
    TF_BGRA_4 = 4,    // 16-bit word: A 12-15, R 8-11, G 4-7, B 0-3
    TF_RGBA_4 = 5,    // 16-bit word: R 12-15, G 8-11, B 4-7, A 0-3
    TF_RGB_565 = 6,   // 16-bit word: R 11-15, G 5-10, B 0-4
    TF_SINGLE_8 = 7,  // one byte
};

// 4, 4, 3, 3, 2, 2, 2, 1; 0 for a value past the table.
u32 getBytesPerPixel(eTextureFormat format);

// Converts count pixels at the start of pixels, in place, from one format to another; the result
// is in the target layout at the start of the same buffer.
typedef void (*PixelConverter)(u8* pixels, u32 count);

// TF_RGB_8 to TF_RGBA_8 adds alpha 255 (PNG files are written as RGBA).
// TF_SINGLE_8 to TF_BGRA_8 or TF_RGBA_8 repeats the byte with alpha 255. Otherwise null when
// either format is TF_SINGLE_8 or beyond; a pair without a conversion gives a converter
// that throws "Texture format conversion is not implemented".
PixelConverter findPixelConverter(eTextureFormat source, eTextureFormat target);
