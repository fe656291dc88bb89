// fontbake: rasterises a TrueType font at one pixel size into a texture of white glyphs (alpha =
// coverage) and the ".lnf" metrics the engine reads.
//
//   fontbake <font.ttf> <pixel size> <out.png> <out.lnf> [row width]
//
// Glyphs are packed in code order into rows of a fixed width, so the same font and size give the
// same files. Metrics are in texture-size units: the rectangle is (u0, v0, width, height), the
// advance is in texture widths, and the offset places the glyph box from the pen at the line top.
// Prints "height <line height in pixels>" on success.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "media/FontMetrics.h"

namespace {

// Printable ASCII, Latin-1, Latin Extended-A and the common typographic marks.
const std::pair<u32, u32> kRanges[] = {
    {0x20, 0x7e},     {0xa0, 0x17f},    {0x2013, 0x2014}, {0x2018, 0x2019}, {0x201c, 0x201d},
    {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20ac, 0x20ac}, {0x2122, 0x2122},
};
// These are the pixels of gap left between glyphs and along the texture's top and left edges.
const int kPadding = 2;
// This is the largest texture side allowed. main checks the row width against it and run checks
// the final height.
const int kMaxSide = 2048;

// One rendered glyph: its code point and font index, bitmap size, bearing (left, top), place in
// the texture (x, y), advance in pixels, and its own copy of the coverage, because the next
// FT_Load_Glyph overwrites the face's slot.
struct sGlyph {
    u32 code = 0;
    FT_UInt index = 0;
    int width = 0, height = 0, left = 0, top = 0, x = 0, y = 0;
    f32 advance = 0.0f;
    std::vector<u8> coverage;
};

// The exception carries the message up to main, which prints it and exits with 1.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// libpng reports errors by longjmp back to the setjmp here, where the structures are freed, the
// file is closed and an exception is thrown. Rows are written as 8-bit RGBA at maximum
// compression. The result of fclose is checked because buffered writes can fail there.
void writePng(const std::string& path, int width, int height, const std::vector<u8>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        fail("PNG error writing " + path);
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + size_t(row) * size_t(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) fail("cannot write " + path);
}

// Both a short write and a failed close count as failure.
void writeFile(const std::string& path, const std::vector<u8>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) fail("cannot write " + path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !ok) fail("cannot write " + path);
}

int run(const std::string& fontPath, int pixelSize, const std::string& pngPath, const std::string& lnfPath,
        int rowWidth) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) fail("cannot start FreeType");
    FT_Face face;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face)) fail("cannot open " + fontPath);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize))) fail("cannot set the pixel size");

    // FreeType size metrics are 26.6 fixed point, so dividing by 64 gives pixels. The ascender is
    // used later to measure glyph tops from the line top.
    const f32 ascender = f32(face->size->metrics.ascender) / 64.0f;
    const int lineHeight = int(std::lround(f32(face->size->metrics.height) / 64.0f));

    std::vector<sGlyph> glyphs;
    for (const auto& range : kRanges) {
        for (u32 code = range.first; code <= range.second; ++code) {
            sGlyph glyph;
            glyph.code = code;
            glyph.index = FT_Get_Char_Index(face, code);
            if (glyph.index == 0) continue;  // the font lacks it
            // FT_LOAD_RENDER leaves an anti-aliased bitmap in face->glyph. A glyph with no ink,
            // such as the space, has zero rows, so the mode check lets it through.
            if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER)) fail("cannot render U+" + std::to_string(code));
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows != 0) fail("not a grey bitmap");
            glyph.width = int(bitmap.width);
            glyph.height = int(bitmap.rows);
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.advance = f32(slot->advance.x) / 64.0f;
            glyph.coverage.resize(size_t(glyph.width) * size_t(glyph.height));
            // pitch is the source row stride in bytes and can differ from width, so each row is
            // copied into a tightly packed buffer.
            for (int y = 0; y < glyph.height; ++y)
                for (int x = 0; x < glyph.width; ++x)
                    glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)] = bitmap.buffer[y * bitmap.pitch + x];
            glyphs.push_back(std::move(glyph));
        }
    }

    // Rows left to right in code order; a row is as tall as its tallest glyph.
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    // With row width 512 and padding 2, a glyph 10 wide at penX 505 would end at 517, which is
    // more than 512. It therefore starts a new row at x 2, with y moved down by the previous row's
    // tallest glyph plus 2.
    for (sGlyph& glyph : glyphs) {
        // A glyph that cannot fit even alone in a row could never be placed, so run stops here.
        if (glyph.width + 2 * kPadding > rowWidth) fail("a glyph is wider than the row");
        if (penX + glyph.width + kPadding > rowWidth) {
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        glyph.x = penX;
        glyph.y = penY;
        penX += glyph.width + kPadding;
        if (glyph.height > rowHeight) rowHeight = glyph.height;
    }
    // used covers the last row plus the bottom padding. For example, 300 pixels used gives a
    // texture 512 high.
    const int used = penY + rowHeight + kPadding;
    // A power-of-two height keeps the texture the same size where the device pads textures.
    int height = 1;
    while (height < used) height *= 2;
    if (height > kMaxSide) fail("the glyphs need more than " + std::to_string(kMaxSide) + " rows; use a wider row");

    std::vector<u8> rgba(size_t(rowWidth) * size_t(height) * 4, 0);
    // Every pixel starts white with alpha 0, and glyphs write only the alpha byte.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    const f32 texW = f32(rowWidth), texH = f32(height);
    cFontMetrics::Symbols symbols;
    for (const sGlyph& glyph : glyphs) {
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                rgba[(size_t(glyph.y + y) * size_t(rowWidth) + size_t(glyph.x + x)) * 4 + 3] =
                    glyph.coverage[size_t(y) * size_t(glyph.width) + size_t(x)];
        // Positions are in texture units. A glyph at (100, 40), 8x12, in a 512x256 texture gets
        // the rect (0.195, 0.156, 0.0156, 0.0469). offsetY is the gap from the line top to the
        // bitmap's top row, divided by the texture height.
        sFontSymbol& symbol = symbols[i32(glyph.code)];
        symbol.rect = sRect(f32(glyph.x) / texW, f32(glyph.y) / texH, f32(glyph.width) / texW, f32(glyph.height) / texH);
        symbol.advance = glyph.advance / texW;
        symbol.offsetX = f32(glyph.left) / texW;
        symbol.offsetY = (ascender - f32(glyph.top)) / texH;
    }

    cFontMetrics::Kernings kernings;
    // FT_KERNING_UNSCALED gives font units, which are scaled to pixels and then to texture widths.
    // With pixel size 32, 2048 units per em and a delta of -100, the result is -1.5625 px, or
    // about -0.00305 of a 512-wide texture. Every ordered pair of baked glyphs is tried, and pairs
    // whose lookup fails or is zero are left out.
    if (FT_HAS_KERNING(face)) {
        const f32 pixelsPerUnit = f32(pixelSize) / f32(face->units_per_EM);
        for (const sGlyph& first : glyphs) {
            for (const sGlyph& second : glyphs) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, first.index, second.index, FT_KERNING_UNSCALED, &delta)) continue;
                if (delta.x == 0) continue;
                sFontKerning& kerning = kernings[std::make_pair(i32(first.code), i32(second.code))];
                kerning.kerning = f32(delta.x) * pixelsPerUnit / texW;
                kerning.second = 0.0f;
            }
        }
    }

    writePng(pngPath, rowWidth, height, rgba);
    writeFile(lnfPath, writeFontMetrics(symbols, kernings));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Only the line height goes to stdout, for the caller to read. The summary goes to stderr.
    std::printf("height %d\n", lineHeight);
    std::fprintf(stderr, "fontbake: %s at %d px: %zu glyphs, %zu kerning pairs, %dx%d\n", fontPath.c_str(), pixelSize,
                 glyphs.size(), kernings.size(), rowWidth, height);
    return 0;
}

}  // namespace

// The row width defaults to 512. atoi gives 0 for text that is not a number, which the range check
// then rejects. Bad arguments exit with 2, and anything thrown inside run exits with 1.
int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: fontbake <font.ttf> <pixel size> <out.png> <out.lnf> [row width]\n");
        return 2;
    }
    const int pixelSize = std::atoi(argv[2]);
    const int rowWidth = argc == 6 ? std::atoi(argv[5]) : 512;
    if (pixelSize <= 0 || pixelSize > 256 || rowWidth <= 0 || rowWidth > kMaxSide) {
        std::fprintf(stderr, "fontbake: bad pixel size or row width\n");
        return 2;
    }
    try {
        return run(argv[1], pixelSize, argv[3], argv[4], rowWidth);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fontbake: %s\n", error.what());
        return 1;
    }
}
