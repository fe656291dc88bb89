/*
 * Decodes PVRTC version 1 in software. The cDecoder constructor reads each block from its twiddled
 * place in the data into row-major order, expanding its two colours and settling its mode bits
 * once. decode then visits every pixel: it blends colours A and B of the four nearest blocks
 * bilinearly and mixes the two results by the pixel's modulation weight into BGRA bytes.
 * readPvrImage checks the header and the size of the first level before allocating anything, then
 * hands the level to decompressPvrtc, which builds a decoder for one call.
 */
#include "platform/Pvrtc.h"

#include <algorithm>

#include "core/Exception.h"
#include "core/LittleEndian.h"
#include "platform/ImageHelper.h"

namespace {

const u32 kHeaderSize = 52;
const u32 kTwoBitType = 24;
const u32 kFourBitType = 25;


// The smallest power of two not below value: 0 and 1 give 1, 5 gives 8.
u32 roundUpToPowerOfTwo(u32 value) {
    u32 result = 1;
    while (result < value) result <<= 1;
    return result;
}

// Red, green, blue in 5 bits, alpha in 4.
struct sColour {
    // Indexed red, green, blue, alpha; every channel is kept at 5 bits and alpha at 4 until decode
    // widens them.
    i32 channel[4];
};

// Bit 0 of the word is the mode bit, so colour A's blue has one bit fewer than colour B's. Narrow
// fields are widened by repeating their top bits: opaque blue 0xF gives (0xF << 1) | 1 = 31, and
// translucent 3-bit blue 7 gives 28 | 3 = 31. A 3-bit alpha of 7 becomes 14, so only opaque
// colours reach alpha 15.
sColour colourA(u32 word) {
    const u32 c = word & 0xFFFF;
    if (c & 0x8000) {
        const u32 blue = (c >> 1) & 0xF;
        return {{i32((c >> 10) & 0x1F), i32((c >> 5) & 0x1F), i32((blue << 1) | (blue >> 3)), 0xF}};
    }
    const u32 red = (c >> 8) & 0xF, green = (c >> 4) & 0xF, blue = (c >> 1) & 0x7;
    return {{i32((red << 1) | (red >> 3)), i32((green << 1) | (green >> 3)), i32((blue << 2) | (blue >> 1)),
             i32(((c >> 12) & 0x7) << 1)}};
}

sColour colourB(u32 word) {
    const u32 c = word >> 16;
    // Opaque colour B keeps all 5 bits of every channel; the translucent form widens its 4-bit
    // channels as colour A does.
    if (c & 0x8000) return {{i32((c >> 10) & 0x1F), i32((c >> 5) & 0x1F), i32(c & 0x1F), 0xF}};
    const u32 red = (c >> 8) & 0xF, green = (c >> 4) & 0xF, blue = c & 0xF;
    return {{i32((red << 1) | (red >> 3)), i32((green << 1) | (green >> 3)), i32((blue << 1) | (blue >> 3)),
             i32(((c >> 12) & 0x7) << 1)}};
}

// Block (x, y) of a grid of sizeX x sizeY blocks (powers of two): the bits of y and x interleaved,
// y lower, up to the smaller size; the larger coordinate's remaining bits above them.
u32 twiddle(u32 x, u32 y, u32 sizeX, u32 sizeY) {
    // Example: on a 4 x 2 grid, block (3, 1) takes one loop step, which gives bits 0 and 1 (value
    // 3); the rest of x, 3 >> 1 = 1, lands at bit 2, so the index is 7.
    const u32 smaller = std::min(sizeX, sizeY);
    // The coordinate along the longer side; on a square grid this is y, and the loop consumes all
    // of its bits.
    u32 rest = sizeY < sizeX ? x : y;
    u32 result = 0, source = 1, target = 1, shift = 0;
    while (source < smaller) {
        if (y & source) result |= target;
        if (x & source) result |= target << 1;
        source <<= 1;
        target <<= 2;
        ++shift;
    }
    rest >>= shift;
    return result | (rest << (2 * shift));
}

// One block as decoded: both colours expanded and the modulation word adjusted for its mode.
struct sBlock {
    sColour a, b;
    u32 modulation;  // at 2 bits per pixel in mode 1: with the centre and first values' low bits fixed
    u8 mode;         // 4 bits: 0 or 1; 2 bits: 0 direct, 1 both axes, 2 horizontal, 3 vertical
};

// Holds one image's blocks in row-major order, with the block grid and its pixel size.
// Initialisers use earlier members, so they depend on the order in which the fields are declared.
class cDecoder {
public:
    // Sides are rounded up to whole blocks: width 10 at 4 bits gives 3 blocks and a grid 12 pixels
    // wide.
    cDecoder(const u8* data, u32 width, u32 height, bool twoBits)
        : m_twoBits(twoBits),
          m_blockWidth(twoBits ? 8 : 4),
          m_blocksX((width + m_blockWidth - 1) / m_blockWidth),
          m_blocksY((height + 3) / 4),
          m_gridWidth(m_blocksX * m_blockWidth),
          m_gridHeight(m_blocksY * 4),
          m_blocks(std::size_t(m_blocksX) * m_blocksY) {
        // Only this many blocks exist in data; twiddled indices at or beyond it aren't read.
        const u32 stored = m_blocksX * m_blocksY;
        const u32 sizeX = roundUpToPowerOfTwo(m_blocksX), sizeY = roundUpToPowerOfTwo(m_blocksY);
        for (u32 by = 0; by < m_blocksY; ++by)
            for (u32 bx = 0; bx < m_blocksX; ++bx) {
                // Sides that are no power of two twiddle past the data; those blocks read as zero.
                const u32 index = twiddle(bx, by, sizeX, sizeY);
                u32 modulation = 0, colours = 0;
                if (index < stored) {
                    // Each block takes 8 bytes: the modulation word, then the colour word.
                    modulation = readLe32(data + std::size_t(index) * 8);
                    colours = readLe32(data + std::size_t(index) * 8 + 4);
                }
                m_blocks[std::size_t(by) * m_blocksX + bx] = makeBlock(modulation, colours);
            }
    }

    // Block colours sit at block centres, so the pixel is shifted back half a block (2 rows,
    // halfWidth columns). Blocks by0 and by0 + 1 then bracket it, and iy (0 to 3) is its distance
    // past by0's centre. Example: py 1 gives fy -1, by0 -1 and iy 3, and the rows wrap to the last
    // row and row 0.
    void decode(u32 width, u32 height, u8* bgra) const {
        const i32 halfWidth = i32(m_blockWidth / 2);
        for (u32 py = 0; py < height; ++py) {
            const i32 fy = i32(py) - 2;
            // Integer division truncates toward zero, so the negative offsets of the first half
            // block are sent to block -1 explicitly.
            const i32 by0 = fy >= 0 ? fy / 4 : -1;
            const i32 iy = fy - by0 * 4;
            const u32 row0 = wrap(by0, m_blocksY), row1 = wrap(by0 + 1, m_blocksY);
            for (u32 px = 0; px < width; ++px, bgra += 4) {
                const i32 fx = i32(px) - halfWidth;
                const i32 bx0 = fx >= 0 ? fx / i32(m_blockWidth) : -1;
                const i32 ix = fx - bx0 * i32(m_blockWidth);
                const u32 column0 = wrap(bx0, m_blocksX), column1 = wrap(bx0 + 1, m_blocksX);
                const sBlock& p = block(column0, row0);
                const sBlock& q = block(column1, row0);
                const sBlock& r = block(column0, row1);
                const sBlock& s = block(column1, row1);
                // The four weights sum to blockWidth x 4 (16 at 4 bits, 32 at 2 bits); p alone
                // counts when ix and iy are both 0.
                const i32 wp = (i32(m_blockWidth) - ix) * (4 - iy), wq = ix * (4 - iy);
                const i32 wr = (i32(m_blockWidth) - ix) * iy, ws = ix * iy;

                bool punchThrough = false;
                const i32 weight = modulation(px, py, punchThrough);
                i32 out[4];
                for (int c = 0; c < 4; ++c) {
                    i32 a = p.a.channel[c] * wp + q.a.channel[c] * wq + r.a.channel[c] * wr + s.a.channel[c] * ws;
                    i32 b = p.b.channel[c] * wp + q.b.channel[c] * wq + r.b.channel[c] * wr + s.b.channel[c] * ws;
                    // To sixteen times the channel whatever the block width.
                    if (m_twoBits) {
                        a >>= 1;
                        b >>= 1;
                    }
                    // Widened to 8 bits: 5-bit colour channels and the 4-bit alpha.
                    if (c < 3) {
                        // Sixteen times a 5-bit channel, 16c, gives c / 4 + 8c, i.e. (c << 3) | (c
                        // >> 2): 31 gives 7 + 248 = 255. For alpha, 16c + c = 17c, so 15 gives
                        // 255.
                        a = (a >> 6) + (a >> 1);
                        b = (b >> 6) + (b >> 1);
                    } else {
                        a = (a >> 4) + a;
                        b = (b >> 4) + b;
                    }
                    // Weight 0 is pure A and 8 pure B, and the division truncates: A 0, B 255 at
                    // weight 3 gives 765 / 8 = 95.
                    out[c] = (a * (8 - weight) + b * weight) / 8;
                }
                bgra[0] = u8(out[2]);
                bgra[1] = u8(out[1]);
                bgra[2] = u8(out[0]);
                // A punch-through pixel keeps the colour of the midway blend but gets alpha 0.
                bgra[3] = punchThrough ? 0 : u8(out[3]);
            }
        }
    }

private:
    // Modulo that is never negative: wrap(-1, 3) = ((-1 % 3) + 3) % 3 = 2. size must be at least
    // 1.
    static u32 wrap(i32 value, u32 size) {
        const i32 n = i32(size);
        return u32(((value % n) + n) % n);
    }

    // The mode is bit 0 of the colour word; only 2-bit blocks in mode 1 change the modulation
    // word.
    sBlock makeBlock(u32 modulation, u32 colours) const {
        sBlock block;
        block.a = colourA(colours);
        block.b = colourB(colours);
        block.mode = u8(colours & 1);
        if (m_twoBits && block.mode) {
            // The first value's low bit chooses between both axes and one axis, the centre value's
            // low bit between horizontal and vertical; both then repeat their high bit.
            if (modulation & 1) {
                // Bit 0 is tested before the lines below overwrite it with bit 1; with bit 0
                // clear, mode 1 (both axes) stays and bit 20 is kept as stored.
                block.mode = (modulation & (1u << 20)) ? 3 : 2;
                if (modulation & (1u << 21))
                    modulation |= 1u << 20;
                else
                    modulation &= ~(1u << 20);
            }
            if (modulation & 2)
                modulation |= 1;
            else
                modulation &= ~1u;
        }
        block.modulation = modulation;
        return block;
    }

    // Row-major lookup; x must be below m_blocksX and y below m_blocksY.
    const sBlock& block(u32 x, u32 y) const { return m_blocks[std::size_t(y) * m_blocksX + x]; }

    // The weight of colour B in eighths for a grid pixel.
    i32 modulation(u32 px, u32 py, bool& punchThrough) const {
        const sBlock& b = block(px / m_blockWidth, py / 4);
        const u32 lx = px % m_blockWidth, ly = py % 4;
        if (!m_twoBits) {
            // 4 bits: two bits per pixel in row-major order within the 4 x 4 block. Mode 0 maps
            // them to 0, 3, 5 and 8 eighths; mode 1 maps them to 0, 4, 4 and 8, and value 2 is
            // punch-through.
            const u32 value = (b.modulation >> (2 * (ly * 4 + lx))) & 3;
            if (b.mode == 0) {
                static const i32 weights[4] = {0, 3, 5, 8};
                return weights[value];
            }
            static const i32 weights[4] = {0, 4, 4, 8};
            punchThrough = value == 2;
            return weights[value];
        }
        // Mode 0 pixels, and the checkerboard squares with even lx ^ ly, read their own weight.
        // The other squares average their stored neighbours, which wrap across the whole grid, may
        // lie in the next block and are read by that block's own mode.
        if (b.mode == 0 || ((lx ^ ly) & 1) == 0) return storedWeight(px, py);
        const u32 left = wrap(i32(px) - 1, m_gridWidth), right = wrap(i32(px) + 1, m_gridWidth);
        const u32 up = wrap(i32(py) - 1, m_gridHeight), down = wrap(i32(py) + 1, m_gridHeight);
        switch (b.mode) {
            case 1:
                // Adding 2 before dividing by 4, or 1 before dividing by 2, rounds halves up: 3,
                // 5, 5 and 8 give (21 + 2) / 4 = 5.
                return (storedWeight(px, up) + storedWeight(px, down) + storedWeight(left, py) +
                        storedWeight(right, py) + 2) /
                       4;
            case 2:
                return (storedWeight(left, py) + storedWeight(right, py) + 1) / 2;
            default:
                return (storedWeight(px, up) + storedWeight(px, down) + 1) / 2;
        }
    }

    // 2 bits per pixel: the weight a pixel stores itself (every pixel in mode 0, every other one
    // in a checkerboard otherwise).
    i32 storedWeight(u32 px, u32 py) const {
        static const i32 weights[4] = {0, 3, 5, 8};
        const sBlock& b = block(px / 8, py / 4);
        const u32 lx = px % 8, ly = py % 4;
        // One bit per pixel for all 32 pixels: full A or full B.
        if (b.mode == 0) return (b.modulation >> (ly * 8 + lx)) & 1 ? 8 : 0;
        // Sixteen 2-bit values, one per pair of pixels. Pixel (0, 0) uses bits 0 to 1 and pixel
        // (4, 2) uses pair 10, bits 20 to 21: the first and centre values whose low bits makeBlock
        // replaced.
        return weights[(b.modulation >> (2 * ((ly * 8 + lx) / 2))) & 3];
    }

    bool m_twoBits;
    u32 m_blockWidth;
    u32 m_blocksX, m_blocksY;
    u32 m_gridWidth, m_gridHeight;
    std::vector<sBlock> m_blocks;
};

[[noreturn]] void badFormat() { throw Debug::Exception(LMH::String("Incorrect PRVTC format.")); }

}  // namespace

// 8 bytes a block, counted in 64 bits so large sides can't overflow: 10 x 6 at 2 bits is 2 x 2
// blocks, 32 bytes.
u64 getPvrtcLevelBytes(u32 width, u32 height, bool twoBitsPerPixel) {
    const u64 blockWidth = twoBitsPerPixel ? 8 : 4;
    const u64 blocksX = (u64(width) + blockWidth - 1) / blockWidth;
    const u64 blocksY = (u64(height) + 3) / 4;
    return blocksX * blocksY * 8;
}

// An image with a zero side writes nothing.
void decompressPvrtc(const u8* data, u32 width, u32 height, bool twoBitsPerPixel, u8* bgra) {
    if (width == 0 || height == 0) return;
    cDecoder(data, width, height, twoBitsPerPixel).decode(width, height, bgra);
}

void readPvrImage(iFile& file, const LMH::String& name, sPvrImage& image) {
    u8 header[kHeaderSize];
    if (file.read(header, kHeaderSize) != kHeaderSize) badFormat();
    // The header words used: height at 4, width at 8, the pixel type in the low byte of the word
    // at 16, and the data size at 20.
    const u32 height = readLe32(header + 4);
    const u32 width = readLe32(header + 8);
    const u32 type = readLe32(header + 16) & 0xFF;
    const u32 dataSize = readLe32(header + 20);
    if (type != kTwoBitType && type != kFourBitType) badFormat();
    if (width < 1 || height < 1) badFormat();
    // checkImageSize refuses sides beyond its limit, with its own message, before any size derived
    // from them is allocated.
    checkImageSize(name, width, height);
    const bool twoBits = type == kTwoBitType;
    // The header's data size and the file's real length must both cover this many bytes.
    const u64 levelBytes = getPvrtcLevelBytes(width, height, twoBits);
    // Neither the header's data size nor its sides are trusted with an allocation.
    if (dataSize < levelBytes || u64(file.getSize()) < kHeaderSize + levelBytes) badFormat();
    // Only the first level is decoded; the levels after it are not read.
    std::vector<u8> data(levelBytes);
    // The data follows the header directly; a short read is refused the same way as a bad header.
    if (file.read(data.data(), u32(levelBytes)) != levelBytes) badFormat();
    image.width = width;
    image.height = height;
    // Zero-filled first; the decoder then writes all width x height pixels.
    image.pixels.assign(std::size_t(width) * height * 4, 0);
    decompressPvrtc(data.data(), width, height, twoBits, image.pixels.data());
}
