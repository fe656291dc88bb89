// Loading a resource group of 200 small PNG textures through the resource manager, decoded into
// textures on the recording device, against plain libpng decodes of the same 200 files (read
// from disk, the reader's transforms, rows into one buffer) in the same run. The pair is named
// Engine/Plain; their time per iteration gives the ratio.
#include <benchmark/benchmark.h>

#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <csetjmp>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FileManager.h"
#include "core/LogHook.h"
#include "core/Settings.h"
#include "core/StartupConfig.h"
#include "host/RecordingGraphicsDevice.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"

namespace fs = std::filesystem;

namespace {

// The group check in BM_Group200_Engine and both benches' items-processed counts rest on this
// count, so all three move together when it changes.
const int kTextures = 200;
// Each image is kSide x kSide RGBA: 64 x 64 x 4 = 16384 bytes of pixels before compression.
const u32 kSide = 64;

void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// libpng's write callback: every encoded chunk is appended to the std::string that makePng hands
// over as the io pointer.
void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void noFlush(png_structp) {}

// An RGBA image with soft gradients and a varying alpha, so the files compress like artwork.
std::string makePng(int seed) {
    // Row-major, four bytes a pixel: pixel (x, y) starts at (y * 64 + x) * 4, so x = 1, y = 2
    // starts at byte 516.
    std::vector<png_byte> pixels(kSide * kSide * 4);
    for (u32 y = 0; y < kSide; ++y)
        for (u32 x = 0; x < kSide; ++x) {
            png_byte* p = &pixels[(y * kSide + x) * 4];
            // png_byte wraps modulo 256: with x = 63 and seed = 10, 63 * 4 + 10 = 262 stores 6.
            p[0] = png_byte(x * 4 + seed);
            p[1] = png_byte(y * 4 + seed * 3);
            p[2] = png_byte((x + y) * 2 + seed * 7);
            // Opaque where bit 3 of x ^ y is set, elsewhere 128 + x, which stays within 128..191
            // because x < 64.
            p[3] = png_byte(((x ^ y) & 8) ? 255 : 128 + x);
        }
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Any libpng write error ends the bench rather than leaving a partial file among the textures.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &out, &appendBytes, &noFlush);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (u32 y = 0; y < kSide; ++y) png_write_row(png, &pixels[y * kSide * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Lookups go by "section/key" in m_values; a key not there yields an empty string.
class BenchSettings : public iSettings {
public:
    LMH::String get(const LMH::String& section, const LMH::String& key) override {
        auto found = m_values.find(section.toUtf8() + "/" + key.toUtf8());
        return found == m_values.end() ? LMH::String() : LMH::String(found->second);
    }
    std::map<std::string, std::string> m_values = {{"Graphics/width", "800"}, {"Graphics/height", "600"}};
};

// Log lines are dropped so that writing them adds nothing to either bench's time.
void dropLine(const char*, eLogLevel, const LMH::String&) {}

// The asset folder with the 200 files, and the services that load them.
struct sWorld {
    std::string root;
    std::vector<std::string> paths;  // the files on disk
    BenchSettings settings;
    std::unique_ptr<cFileManager> files;
    Host::RecordingGraphicsDevice* device = nullptr;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<cResourceManager> resources;

    sWorld() {
        // The steps after this run in order: the scratch folder, the XDG folders inside it, the
        // asset files and the asset-folder setting all exist before the file manager is
        // constructed.
        Debug::setLogHook(&dropLine);
        char pattern[] = "/tmp/pv_rgbench_XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so pattern then holds the made folder's path.
        if (!mkdtemp(pattern)) std::abort();
        root = pattern;
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        writeFile(root + "/assets/config/app.path", "Plattervale");
        writeFile(root + "/assets/config/config.ini", "[Game]\nlanguage = en\n");
        for (int i = 0; i < kTextures; ++i) {
            // Ten sibling folders share the files: i = 23 goes to set3/tex23.png.
            paths.push_back(root + "/assets/textures/set" + std::to_string(i % 10) + "/tex" + std::to_string(i) + ".png");
            writeFile(paths.back(), makePng(i));
        }
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String("assets");
        files = std::make_unique<cFileManager>(LMH::String("fqk"), LMH::String(root.c_str()));
        // The device is owned by whatever cGraphics keeps; the raw pointer is saved so the engine
        // bench can clear its records.
        graphics = std::make_unique<cGraphics>([this](std::string&) -> std::unique_ptr<Host::GraphicsDevice> {
            auto made = std::make_unique<Host::RecordingGraphicsDevice>();
            made->describeDesktop(1920, 1080);
            device = made.get();
            return made;
        });
        resources = std::make_unique<cResourceManager>();
    }
    ~sWorld() {
        // Torn down in reverse of construction, then the scratch folder is removed, with removal
        // errors ignored.
        resources.reset();
        graphics.reset();
        files.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Built on the first call by whichever bench runs first, then shared by both benches, so both read
// the very same 200 files.
sWorld& world() {
    static sWorld instance;
    return instance;
}

void BM_Group200_Engine(benchmark::State& state) {
    sWorld& w = world();
    const LMH::String group("textures");
    std::vector<LMH::String> members;
    w.resources->getGroupFiles(group, members);
    if (members.size() != size_t(kTextures)) {
        state.SkipWithError("the group does not hold the 200 textures");
        return;
    }
    for (auto _ : state) {
        // A full load and unload each iteration, so every iteration decodes all 200 files;
        // clearing the records keeps the recording device from growing over the iterations.
        w.resources->load(group);
        benchmark::DoNotOptimize(w.resources->getResource(members.back()));
        w.resources->unload(group);
        w.device->clearRecords();
    }
    state.SetItemsProcessed(state.iterations() * kTextures);
}
BENCHMARK(BM_Group200_Engine)->Unit(benchmark::kMillisecond);

// Holds the jump target that failPng returns to when libpng reports an error.
struct sPngFailure {
    std::jmp_buf jump;
};
void failPng(png_structp png, png_const_charp) {
    std::longjmp(static_cast<sPngFailure*>(png_get_error_ptr(png))->jump, 1);
}
void warnPng(png_structp, png_const_charp) {}

struct sMemoryInput {
    const std::string* bytes;
    std::size_t position;
};
void readBytes(png_structp png, png_bytep data, std::size_t length) {
    sMemoryInput* input = static_cast<sMemoryInput*>(png_get_io_ptr(png));
    // The subtraction cannot wrap because position never passes size; a read past the end raises
    // png_error, which lands in failPng.
    if (input->bytes->size() - input->position < length) png_error(png, "short");
    std::memcpy(data, input->bytes->data() + input->position, length);
    input->position += length;
}

// Returns an empty string when the file cannot be opened or is not read whole; decodePlain then
// fails on its first read.
std::string readWhole(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return bytes;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    bytes.resize(size_t(size));
    if (::read(fd, &bytes[0], bytes.size()) != ssize_t(bytes.size())) bytes.clear();
    ::close(fd);
    return bytes;
}

// The reader's transforms: palette and low-depth grey expanded, 16 bits scaled, grey to RGB,
// transparency to alpha, the gamma pair, an opaque filler; then the rows into one RGBA buffer.
bool decodePlain(const std::string& bytes, std::vector<png_byte>& pixels) {
    sPngFailure failure;
    sMemoryInput input{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, &failPng, &warnPng);
    png_infop info = png_create_info_struct(png);
    // Set before any read call, so a libpng error frees both structs and returns false instead of
    // unwinding further.
    if (setjmp(failure.jump)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, &readBytes);
    png_read_info(png, info);
    const u32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Used as the file's gamma when it has no gAMA chunk, since png_get_gAMA leaves the value
    // untouched then.
    double gamma = 0.45455;
    png_get_gAMA(png, info, &gamma);
    png_set_gamma(png, 2.2, gamma);
    // The filler only adds alpha to images without it; these RGBA files keep their own.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // pixels is reused across calls, and since all 200 files are the same size, only the first
    // decode grows it.
    pixels.resize(size_t(width) * height * 4);
    for (u32 y = 0; y < height; ++y) png_read_row(png, &pixels[size_t(y) * width * 4], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void BM_Group200_Plain(benchmark::State& state) {
    sWorld& w = world();
    std::vector<png_byte> pixels;
    for (auto _ : state) {
        for (const std::string& path : w.paths) {
            // The disk read is timed with the decode, as the engine's load also reads each file.
            if (!decodePlain(readWhole(path), pixels)) {
                state.SkipWithError("libpng refused a file");
                return;
            }
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kTextures);
}
BENCHMARK(BM_Group200_Plain)->Unit(benchmark::kMillisecond);

}  // namespace
