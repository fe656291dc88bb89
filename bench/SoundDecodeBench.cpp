// Decoding a 3-minute stereo 44100 Hz Ogg Vorbis track held in memory, 4096 bytes per read:
// through the engine's decoder and data reader, and through plain ov_read over vorbisfile's
// callbacks on the same bytes (the baseline). One iteration is one whole track.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <string>

#include "SoundFiles.h"
#include "media/DataSource.h"
#include "media/SoundDecoder.h"

namespace {

// Bytes asked for per read call on both paths, and the size of the stack buffer each benchmark
// decodes into.
const u32 kReadSize = 4096;

const std::string& track() {
    // A function-local static, so the track is generated once on the first call, before either
    // timing loop starts, and both benchmarks decode the same bytes.
    static const std::string bytes = soundfiles::makeToneOgg(2, 44100, 180.0f);
    return bytes;
}

void BM_SoundDecodeEngine(benchmark::State& state) {
    const std::string& bytes = track();
    DataSourceMemory source(bytes.data(), u32(bytes.size()));
    char buffer[kReadSize];
    u64 total = 0;
    for (auto _ : state) {
        // A fresh decoder each iteration restarts the track at its first byte, so every iteration
        // includes opening it as well as decoding it.
        OggVorbisDecoder decoder(new sDataReader(&source, false));
        decoder.open();
        // Reset per iteration, so the counter reports the PCM bytes of one whole track rather than
        // a sum over iterations; the loop below ends when read returns 0.
        total = 0;
        while (u32 got = decoder.read(buffer, kReadSize)) total += got;
        benchmark::DoNotOptimize(buffer);
    }
    // Holds the last iteration's total, which is the same for every iteration of the same track.
    state.counters["pcm_bytes"] = double(total);
}

struct sMemory {
    const char* data;
    size_t size;
    size_t position;
};

size_t memoryRead(void* ptr, size_t size, size_t count, void* source) {
    sMemory& m = *static_cast<sMemory*>(source);
    size_t n = size * count;
    // Clamp to the bytes left: at the end n becomes 0, the copy is empty, and 0 is returned, which
    // vorbisfile reads as end of file.
    if (n > m.size - m.position) n = m.size - m.position;
    std::memcpy(ptr, m.data + m.position, n);
    m.position += n;
    // Whole elements copied; a size of 0 returns 0 instead of dividing by zero.
    return size ? n / size : 0;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    sMemory& m = *static_cast<sMemory*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m.position) : ogg_int64_t(m.size);
    ogg_int64_t target = base + offset;
    // A target outside 0..size leaves the position unchanged and returns -1 to report a failed
    // seek.
    if (target < 0 || target > ogg_int64_t(m.size)) return -1;
    m.position = size_t(target);
    return 0;
}

long memoryTell(void* source) { return long(static_cast<sMemory*>(source)->position); }

void BM_SoundDecodePlainVorbisfile(benchmark::State& state) {
    const std::string& bytes = track();
    char buffer[kReadSize];
    u64 total = 0;
    for (auto _ : state) {
        sMemory memory{bytes.data(), bytes.size(), 0};
        OggVorbis_File file;
        // No close callback, since the bytes belong to the static track; giving seek and tell lets
        // vorbisfile treat the stream as seekable.
        const ov_callbacks callbacks = {memoryRead, memorySeek, nullptr, memoryTell};
        if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
            state.SkipWithError("ov_open_callbacks failed");
            break;
        }
        total = 0;
        int stream = 0;
        for (;;) {
            // Arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, at most kReadSize
            // bytes per call.
            const long got = ov_read(&file, buffer, int(kReadSize), 0, 2, 1, &stream);
            // 0 means end of stream and a negative value an error; both end this iteration's
            // decode.
            if (got < 1) break;
            total += u64(got);
        }
        benchmark::DoNotOptimize(buffer);
        // Frees the decoder state each iteration; with no close callback the memory struct and
        // track bytes are left alone.
        ov_clear(&file);
    }
    state.counters["pcm_bytes"] = double(total);
}

}  // namespace

BENCHMARK(BM_SoundDecodeEngine)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_SoundDecodePlainVorbisfile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
