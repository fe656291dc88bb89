// contentdiff png|ogg <rebuilt> <shipped>
// Exit 0 when the two files hold the same content, 1 when they differ (with a line saying how),
// 2 on a file that cannot be read. Encoders may change bytes between package updates, so PNG
// is compared by size and decoded RGBA pixels, Ogg Vorbis by format, decoded length and peak.
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A decoded PNG holds its dimensions and its pixels as four bytes per pixel, row after row.
struct Image {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::vector<unsigned char> rgba;
};

// Uses libpng's simplified API. The begin call reads the header, and the format is then forced to
// RGBA so both files decode to one layout whatever colour type they store. The finish call fills
// the buffer sized by PNG_IMAGE_SIZE, with stride 0 meaning tightly packed rows. On failure it
// prints libpng's message and returns false.
bool readPng(const char* path, Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) {
        std::fprintf(stderr, "contentdiff: %s: %s\n", path, png.message);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = png.width;
    image.height = png.height;
    image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "contentdiff: %s: %s\n", path, png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

int comparePng(const char* made, const char* shipped) {
    Image a, b;
    // If either file fails to read, the result is 2 before any comparison. The short-circuit skips
    // the shipped file when the rebuilt one already failed.
    if (!readPng(made, a) || !readPng(shipped, b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("%s: %ux%u, shipped %ux%u\n", shipped, unsigned(a.width), unsigned(a.height), unsigned(b.width),
                    unsigned(b.height));
        return 1;
    }
    // Sizes are equal here, so both buffers have the same length. The loop steps one pixel at a
    // time and reports only the first difference. In a 10-wide image, byte 56 is pixel 14, which
    // prints as (4, 1).
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0) {
            const std::size_t pixel = i / 4;
            std::printf("%s: pixel (%zu, %zu) differs\n", shipped, pixel % a.width, pixel / a.width);
            return 1;
        }
    }
    return 0;
}

// This is a summary of a decoded stream. The peak is the largest absolute 16-bit sample over all
// channels.
struct Sound {
    int channels = 0;
    long rate = 0;
    std::int64_t frames = 0;
    int peak = 0;
};

bool readOgg(const char* path, Sound& sound) {
    OggVorbis_File file;
    if (ov_fopen(path, &file) != 0) {
        std::fprintf(stderr, "contentdiff: %s: not an Ogg Vorbis file\n", path);
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    sound.channels = info ? info->channels : 0;
    sound.rate = info ? info->rate : 0;
    std::vector<char> buffer(1 << 15);
    int section = 0;
    std::int64_t samples = 0;
    for (;;) {
        // The arguments ask for little-endian (0), 16-bit (2), signed (1) samples. The return
        // value is in bytes, so count is samples across all channels. OV_HOLE marks a gap and is
        // skipped, other negative values are errors, and 0 is the end of the stream.
        const long got = ov_read(&file, buffer.data(), int(buffer.size()), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;
        if (got < 0) {
            std::fprintf(stderr, "contentdiff: %s: damaged stream\n", path);
            ov_clear(&file);
            return false;
        }
        if (got == 0) break;
        const std::int16_t* values = reinterpret_cast<const std::int16_t*>(buffer.data());
        const long count = got / 2;
        for (long i = 0; i < count; ++i) {
            const int magnitude = std::abs(int(values[i]));
            if (magnitude > sound.peak) sound.peak = magnitude;
        }
        samples += count;
    }
    // Samples are interleaved, so 88200 samples in stereo make 44100 frames.
    sound.frames = sound.channels > 0 ? samples / sound.channels : 0;
    ov_clear(&file);
    return true;
}

int compareOgg(const char* made, const char* shipped) {
    Sound a, b;
    if (!readOgg(made, a) || !readOgg(shipped, b)) return 2;
    // The checks run in a fixed order: format, then length, then peak. Only the first mismatch is
    // printed.
    if (a.channels != b.channels || a.rate != b.rate) {
        std::printf("%s: %d channel(s) at %ld Hz, shipped %d at %ld Hz\n", shipped, a.channels, a.rate, b.channels,
                    b.rate);
        return 1;
    }
    if (a.frames != b.frames) {
        std::printf("%s: %lld frames, shipped %lld\n", shipped, static_cast<long long>(a.frames),
                    static_cast<long long>(b.frames));
        return 1;
    }
    // Decoders round differently between versions: a peak within 2 % of full scale is the same.
    if (std::abs(a.peak - b.peak) > 655) {
        std::printf("%s: peak %d, shipped %d\n", shipped, a.peak, b.peak);
        return 1;
    }
    return 0;
}

}  // namespace

// A wrong argument count or an unknown kind exits with 2, like an unreadable file. Otherwise main
// returns the comparer's code.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: contentdiff png|ogg <rebuilt> <shipped>\n");
        return 2;
    }
    const std::string kind = argv[1];
    if (kind == "png") return comparePng(argv[2], argv[3]);
    if (kind == "ogg") return compareOgg(argv[2], argv[3]);
    std::fprintf(stderr, "contentdiff: unknown kind '%s'\n", argv[1]);
    return 2;
}
