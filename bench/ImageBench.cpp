// Decoding a 2048 x 2048 image into a texture.
//
//   Png/Texture   the PNG through the file manager, SimpleHelper and cTextureCreator into a
//                 texture of the recording device (rows converted to BGRA and copied in)
//   Png/Plain     libpng alone on the same file (stdio), the same transformations, into an
//                 image buffer of its own
//   Jpeg/Texture  the same for a JPEG
//   Jpeg/Plain    libjpeg alone on the same file, RGB rows into an image buffer
//
// The files are made at start-up in a temporary folder: an RGBA PNG (smooth shapes with some
// grain, so that the inflater has work to do) and an RGB JPEG of quality 90 of the same
// picture. The texture path is expected to stay within 1.3 times the plain decode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <png.h>
#include <jpeglib.h>

#include "core/FileManager.h"
#include "core/StartupConfig.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/ImageHelpers.h"
#include "platform/TextureCreator.h"

namespace {

// Side of the square picture in pixels; every benchmark counts kSide * kSide = 4,194,304 items per
// iteration.
const unsigned kSide = 2048;

// The picture: RGBA, a few soft gradients and circles with a little noise.
std::vector<unsigned char> picture() {
    std::vector<unsigned char> rgba(std::size_t(kSide) * kSide * 4);
    unsigned seed = 1;
    for (unsigned y = 0; y < kSide; ++y)
        for (unsigned x = 0; x < kSide; ++x) {
            // A linear congruential step; bits 24 to 26 give 0 to 7, so grain runs from -4 to 3
            // and adds a little noise to every channel.
            seed = seed * 1103515245u + 12345u;
            const int grain = int((seed >> 24) & 7) - 4;
            // The circles repeat in 512-pixel tiles: dx and dy run from -256 to 255 around each
            // tile's centre, and inside holds within radius 200. For example, x = 300 gives dx =
            // 44.
            const int dx = int(x % 512) - 256, dy = int(y % 512) - 256;
            const bool inside = dx * dx + dy * dy < 200 * 200;
            unsigned char* p = &rgba[(std::size_t(y) * kSide + x) * 4];
            // Red and green ramp with x / 8 and y / 8, clamped to 0..255. At x = 2047, x / 8 is
            // 255, so the clamp only matters once grain is added.
            p[0] = (unsigned char)std::max(0, std::min(255, int(x / 8) + grain));
            p[1] = (unsigned char)std::max(0, std::min(255, int(y / 8) + grain));
            p[2] = (unsigned char)std::max(0, std::min(255, (inside ? 220 : 40) + grain));
            // Outside a circle, alpha is x + y cut to a byte, so the PNG carries varying
            // transparency. The JPEG drops this channel.
            p[3] = inside ? 255 : (unsigned char)(x + y);
        }
    return rgba;
}

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this point; the write struct and the file are
    // released and false is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are RGBA at 4 bytes per pixel, so row y starts at byte y * kSide * 4.
    for (unsigned y = 0; y < kSide; ++y) png_write_row(png, &rgba[std::size_t(y) * kSide * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return true;
}

bool writeJpeg(const std::string& path, const std::vector<unsigned char>& rgba) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard error manager exits the process on a fatal error instead of returning, so this
    // function returns false only when the file can't be opened.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(kSide * 3);
    // next_scanline advances by one per jpeg_write_scanlines call. Each RGBA row is packed to RGB
    // by dropping the alpha byte, because input_components is 3.
    while (info.next_scanline < kSide) {
        const unsigned char* in = &rgba[std::size_t(info.next_scanline) * kSide * 4];
        for (unsigned x = 0; x < kSide; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = in[x * 4 + c];
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return true;
}

// Installed by cWorld as the image source factory, so each image name the texture creator asks for
// becomes a SimpleHelper with the given size and pixel callbacks.
iImageHelper* makeSource(const LMH::String& name, ImageSizeCallback* size, ImagePixelCallback* pixels) {
    return new SimpleHelper(name, LMH::String(), 0, 1, size, pixels);
}

// The temporary asset folder with both files, the file manager over it and a texture creator
// on the recording device; made once, removed at exit.
class cWorld {
public:
    cWorld() {
        // mkdtemp replaces the Xs in place, so pattern ends up holding the created folder's path.
        // Without a folder nothing can be written, so the run aborts.
        char pattern[] = "/tmp/pv_imagebench_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        m_root = pattern;
        // The home and XDG variables all point into the temporary folder, so paths built from them
        // fall inside the folder the destructor removes.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
            setenv(name, (m_root + "/home").c_str(), 1);
        std::filesystem::create_directories(m_root + "/assets/config");
        std::filesystem::create_directories(m_root + "/assets/img");
        std::ofstream(m_root + "/assets/config/app.path") << "ImageBench";
        std::ofstream(m_root + "/assets/config/config.ini") << "[Game]\r\nlanguage = en\r\n";
        const std::vector<unsigned char> rgba = picture();
        if (!writePng(pngPath(), rgba) || !writeJpeg(jpegPath(), rgba)) std::abort();

        cPlatformConfig::resetStartupConfig();
        m_files = std::make_unique<cFileManager>(LMH::String("fqk"), LMH::String(m_root.c_str()));
        Host::DeviceCaps caps;
        // The recording device's caps allow 4096 pixels per side, more than the 2048-pixel
        // picture.
        caps.maxTextureWidth = caps.maxTextureHeight = 4096;
        m_device.setCaps(caps);
        m_creator = std::make_unique<cTextureCreator>(&m_device, false);
        // Installed last, once the creator exists; the destructor clears it first.
        setImageSourceFactory(&makeSource);
    }
    // Teardown runs in reverse order of construction: factory, then creator, then file manager,
    // then the folder. remove_all takes an error_code so a failure is ignored instead of thrown.
    ~cWorld() {
        setImageSourceFactory(nullptr);
        m_creator.reset();
        m_files.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string pngPath() const { return m_root + "/assets/img/picture.png"; }
    std::string jpegPath() const { return m_root + "/assets/img/picture.jpg"; }
    cTextureCreator& creator() { return *m_creator; }

private:
    std::string m_root;
    std::unique_ptr<cFileManager> m_files;
    Host::RecordingGraphicsDevice m_device;
    std::unique_ptr<cTextureCreator> m_creator;
};

// A function-local static: the first benchmark to call it builds the files, and they are destroyed
// at program exit.
cWorld& world() {
    static cWorld instance;
    return instance;
}

void decodeToTexture(benchmark::State& state, const char* name) {
    cWorld& w = world();
    for (auto _ : state) {
        sPoint image, texture;
        // image receives the decoded picture's size; an iteration counts as failed unless a
        // texture came back and its width equals kSide.
        std::unique_ptr<Host::DeviceTexture> made = w.creator().createTexture(LMH::String(name), image, texture);
        if (!made || image.x != int(kSide)) {
            state.SkipWithError("no texture");
            // After SkipWithError the loop has to be left; the library expects no further
            // iterations.
            break;
        }
        // made is destroyed at the end of each iteration, so freeing the texture is timed along
        // with the decode.
        benchmark::DoNotOptimize(made.get());
    }
    // Items are pixels, so the items-per-second figure reads as pixels per second.
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// libpng's decode with the reader's transformations, from stdio into one image buffer.
bool plainPng(const std::string& path, std::vector<unsigned char>& pixels) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    // Read before any transformation is set, since it decides between tRNS-to-alpha and the filler
    // below.
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // These steps bring every colour type to 8-bit RGBA. For the RGBA, 8-bit file written above,
    // only the gamma step and a possible sBIT shift apply.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA || (colorType == PNG_COLOR_TYPE_GRAY && transparency))
        png_set_gray_to_rgb(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    // png_get_gAMA leaves this default unchanged when the file has no gAMA chunk.
    double fileGamma = 0.45455;
    png_get_gAMA(png, info, &fileGamma);
    png_set_gamma(png, 2.2, fileGamma);
    png_color_8p significant = nullptr;
    if (png_get_sBIT(png, info, &significant) && significant) png_set_shift(png, significant);
    if ((colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_PALETTE) && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Applies the transformations, so rowbytes gives the output row: 2048 * 4 = 8192 bytes for
    // this picture.
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    pixels.assign(rowBytes * height, 0);
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, &pixels[y * rowBytes], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return true;
}

bool plainJpeg(const std::string& path, std::vector<unsigned char>& pixels) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // Output keeps the file's three RGB components, so a row is 2048 * 3 = 6144 bytes.
    const std::size_t rowBytes = std::size_t(info.output_width) * 3;
    pixels.assign(rowBytes * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        // Each call reads the row at output_scanline and then advances it.
        JSAMPROW row = &pixels[info.output_scanline * rowBytes];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(in);
    return true;
}

// The name is relative to the assets folder, where the file sits under img.
void BM_PngTexture(benchmark::State& state) { decodeToTexture(state, "img/picture.png"); }

void BM_PngPlain(benchmark::State& state) {
    const std::string path = world().pngPath();
    for (auto _ : state) {
        // The buffer is made anew each iteration, so allocation is timed on the plain path as it
        // is on the texture path.
        std::vector<unsigned char> pixels;
        if (!plainPng(path, pixels)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_JpegTexture(benchmark::State& state) { decodeToTexture(state, "img/picture.jpg"); }

void BM_JpegPlain(benchmark::State& state) {
    const std::string path = world().jpegPath();
    for (auto _ : state) {
        std::vector<unsigned char> pixels;
        if (!plainJpeg(path, pixels)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

}  // namespace

// Name gives the cases the reported names Png/Texture, Png/Plain, Jpeg/Texture and Jpeg/Plain.
BENCHMARK(BM_PngTexture)->Name("Png/Texture")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngPlain)->Name("Png/Plain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegTexture)->Name("Jpeg/Texture")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegPlain)->Name("Jpeg/Plain")->Unit(benchmark::kMillisecond);
