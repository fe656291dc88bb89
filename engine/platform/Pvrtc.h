#pragma once
// PVRTC version 1 (2 and 4 bits per pixel) decoded in software, and the PVR file that holds it.
//
// A block is 64 bits: a word of modulation data, then a word of two colours. The colour's low
// 16 bits hold colour A (bit 0 is the block's modulation mode; RGB 5:5:4 when bit 15 is set,
// else ARGB 3:4:4:3), the high 16 bits colour B (RGB 5:5:5 or ARGB 3:4:4:4). A pixel blends A
// (weight 0) towards B (weight 8), both interpolated bilinearly from the four nearest blocks,
// the image repeating at its edges. Blocks cover 4 x 4 pixels (4 bits) or 8 x 4 (2 bits), as
// many as the sides need (an image of one block blends it with itself), stored in twiddled
// order (y in the lower bit of each pair).
#include <vector>

#include "core/File.h"
#include "core/String.h"
#include "core/Types.h"

// Bytes of the first level of a width x height image.
u64 getPvrtcLevelBytes(u32 width, u32 height, bool twoBitsPerPixel);

// Decodes width x height pixels, 4 bytes each (B, G, R, A), rows top to bottom, into bgra.
// data holds getPvrtcLevelBytes bytes; width and height are at least 1.
void decompressPvrtc(const u8* data, u32 width, u32 height, bool twoBitsPerPixel, u8* bgra);

struct sPvrImage {
    u32 width = 0;
    u32 height = 0;
    std::vector<u8> pixels;  // width x height x 4 bytes, B, G, R, A
};

// Reads the 52-byte header and the first level of the file called name and decodes it. Throws
// "Incorrect PRVTC format." unless the header is whole, the pixel type is 24 (2 bits) or 25
// (4 bits), width and height are at least 1 and the data holds the whole first level; sides
// beyond checkImageSize's limit are refused with its message.
void readPvrImage(iFile& file, const LMH::String& name, sPvrImage& image);
