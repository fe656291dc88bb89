#pragma once
// Image files made in memory with libpng and libjpeg themselves (not with our writers), read
// back with them too, and a file-system fixture with a file manager over the test's assets.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>
#include <jpeglib.h>

#include "TestSupport.h"
#include "core/FileManager.h"
#include "core/Delegate.h"
#include "core/FileSystemFixture.h"
#include "core/Types.h"
#include "platform/ImageHelper.h"
#include "platform/TextureFormat.h"

namespace imagefiles {

// ---- PNG ----

struct PngLayout {
    u32 width = 1;
    u32 height = 1;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int depth = 8;
    bool interlaced = false;
    // Packed rows as the file stores them (16-bit samples big-endian).
    std::vector<u8> rows;
    std::vector<png_color> palette;
    // Palette: one alpha per entry; grey: the one transparent value; RGB: red, green, blue.
    std::vector<u16> transparency;
};

inline void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    std::string* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
inline void noFlush(png_structp) {}

// The file's bytes; empty when libpng refused (the test then fails on the empty file).
inline std::string makePng(const PngLayout& layout) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, &appendBytes, &noFlush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.transparency.empty()) {
        if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
            std::vector<png_byte> alpha(layout.transparency.begin(), layout.transparency.end());
            png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
        } else {
            png_color_16 colour = {};
            colour.gray = layout.transparency[0];
            if (layout.transparency.size() == 3) {
                colour.red = layout.transparency[0];
                colour.green = layout.transparency[1];
                colour.blue = layout.transparency[2];
            }
            png_set_tRNS(png, info, nullptr, 0, &colour);
        }
    }
    png_write_info(png, info);
    const std::size_t rowBytes = layout.rows.size() / layout.height;
    std::vector<png_bytep> rows(layout.height);
    for (u32 y = 0; y < layout.height; ++y) rows[y] = const_cast<u8*>(layout.rows.data()) + y * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG of the given pixels (4 bytes each).
inline std::string makeRgbaPng(u32 width, u32 height, const std::vector<u8>& rgba) {
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.rows = rgba;
    return makePng(layout);
}

// An opaque square PNG of one colour.
inline std::string makeSolidPng(u32 size, u8 r, u8 g, u8 b) {
    std::vector<u8> rgba(std::size_t(size) * size * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return makeRgbaPng(size, size, rgba);
}

// An 8-bit grey PNG.
inline std::string makeGreyPng(u32 width, u32 height, const std::vector<u8>& grey) {
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = PNG_COLOR_TYPE_GRAY;
    layout.rows = grey;
    return makePng(layout);
}

struct Decoded {
    bool ok = false;
    u32 width = 0;
    u32 height = 0;
    std::vector<u8> pixels;  // RGBA for PNG, RGB for JPEG
};

// libpng's own reading of a PNG as 8-bit RGBA.
inline Decoded readPngAsRgba(const std::string& bytes) {
    Decoded result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return result;
    image.format = PNG_FORMAT_RGBA;
    result.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return result;
    }
    result.ok = true;
    result.width = image.width;
    result.height = image.height;
    return result;
}

// ---- JPEG ----

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
inline void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// components 3 (RGB), 1 (grey) or 4 (CMYK); pixels hold that many bytes each.
inline std::string makeJpeg(u32 width, u32 height, int components, const std::vector<u8>& pixels, int quality = 95) {
    jpeg_compress_struct info;
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = &jumpOut;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return std::string();
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<u8*>(pixels.data()) + std::size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A flat RGB JPEG.
inline std::string makeFlatJpeg(u32 width, u32 height, u8 r, u8 g, u8 b) {
    std::vector<u8> pixels;
    for (u32 i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b});
    return makeJpeg(width, height, 3, pixels);
}

// libjpeg's own reading as RGB.
inline Decoded readJpegAsRgb(const std::string& bytes) {
    Decoded result;
    jpeg_decompress_struct info;
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = &jumpOut;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return Decoded();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    result.width = info.output_width;
    result.height = info.output_height;
    result.pixels.resize(std::size_t(result.width) * result.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = result.pixels.data() + std::size_t(info.output_scanline) * result.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    result.ok = true;
    return result;
}

// ---- headers that claim another size ----

inline void putBigEndian(std::string& bytes, std::size_t at, u32 value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = char(value >> (8 * (size - 1 - i)));
}

// A 1 x 1 PNG whose header claims another size, its checksum made good again.
inline std::string pngClaiming(u32 width, u32 height) {
    std::string png = makeRgbaPng(1, 1, {1, 2, 3, 4});
    // The signature, IHDR's length and type, then width and height; the checksum covers the
    // type and the 13 bytes of data.
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, u32(crc32(0, reinterpret_cast<const Bytef*>(png.data()) + 12, 17)), 4);
    return png;
}

// An 8 x 8 JPEG whose frame header claims another size.
inline std::string jpegClaiming(u32 width, u32 height) {
    std::string jpeg = makeFlatJpeg(8, 8, 10, 20, 30);
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos) return std::string();
    // Marker, length and precision, then height and width.
    putBigEndian(jpeg, frame + 5, height, 2);
    putBigEndian(jpeg, frame + 7, width, 2);
    return jpeg;
}

// ---- image sources ----

// What an image source hands to its two callbacks.
class Recorder {
public:
    struct Begin {
        u32 width, height;
        eTextureFormat format;
    };
    struct Rows {
        u32 x, y, width, height;
        std::vector<u8> bytes;
    };

    ImageSizeCallback* sizeCallback() { return makeDelegate(this, &Recorder::begin); }
    ImagePixelCallback* pixelCallback() { return makeDelegate(this, &Recorder::write); }

    void begin(iImageHelper*, u32 width, u32 height, eTextureFormat format) {
        begins.push_back({width, height, format});
    }
    void write(iImageHelper*, u32 x, u32 y, u32 width, u32 height, const u8* pixels) {
        const u32 bytesPerPixel = getBytesPerPixel(begins.back().format);
        rows.push_back({x, y, width, height, std::vector<u8>(pixels, pixels + std::size_t(width) * height * bytesPerPixel)});
        if (onRow) onRow(y);
    }

    // Every row's bytes in order; each block must be one row at x 0 and the next y.
    std::vector<u8> image() const {
        std::vector<u8> all;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].x, 0u);
            EXPECT_EQ(rows[i].y, u32(i));
            EXPECT_EQ(rows[i].height, 1u);
            all.insert(all.end(), rows[i].bytes.begin(), rows[i].bytes.end());
        }
        return all;
    }

    std::vector<Begin> begins;
    std::vector<Rows> rows;
    std::function<void(u32)> onRow;
};

// ---- files ----

// Assets under a temporary root and the real file manager over them, made by start() once the
// test has written its files. Exceptions' log lines are kept, not shown.
class ImageFilesTest : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        fsfixture::FileSystemTest::SetUp();
        testsupport::captureLog();
    }
    void TearDown() override {
        if (HasFailure())
            for (const std::string& line : testsupport::loggedTexts()) std::printf("  logged: %s\n", line.c_str());
        m_files.reset();
        fsfixture::FileSystemTest::TearDown();
    }

    void start() { m_files = makeManager(); }
    void writeAsset(const std::string& name, const std::string& bytes) { writeFile("assets/" + name, bytes); }
    std::string userPath(const std::string& name) const { return userFolder() + name; }
    bool onDisk(const std::string& fullPath) const { return std::filesystem::exists(fullPath); }
    iFileManager& files() { return *m_files; }
    // The bytes of a name as the file manager opens it (mode 0).
    std::string readThroughIndex(const std::string& name) {
        std::unique_ptr<iFile> file = m_files->open(LMH::String(name.c_str()), 0);
        return readAll(*file);
    }

    std::unique_ptr<cFileManager> m_files;
};

// Same length, and no byte further than the tolerance from its counterpart.
inline bool near(const std::vector<u8>& actual, const std::vector<u8>& expected, int tolerance) {
    if (actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) return false;
    return true;
}

}  // namespace imagefiles
