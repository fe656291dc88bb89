#pragma once
// OpenAL's wave-file output for the tests that listen to what was played: the file the device
// writes and a reader of its 16-bit samples. OpenAL reads its configuration once per process, so
// such tests run as CTest entries of their own (PV_WAVE_OUTPUT=1) and are skipped otherwise.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "core/Types.h"

namespace waveoutput {

inline bool isEnabled() { return std::getenv("PV_WAVE_OUTPUT") != nullptr; }

// Every test of the process writes to one wave file outside the tests' temporary roots; each
// device opened rewrites it from the start. 16-bit at 44100 Hz, in stereo, or in mono where a
// test compares levels by distance alone (stereo panning weighs directions differently). The
// process's first call decides.
inline const std::string& waveFile(bool mono = false) {
    static const std::string wav = [mono] {
        char pattern[] = "/tmp/pv_wave_XXXXXX";
        const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
        const std::string file = folder + "/out.wav";
        const std::string conf = folder + "/alsoft.conf";
        std::ofstream(conf) << "[general]\nchannels = " << (mono ? "mono" : "stereo")
                            << "\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = " << file << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        static const std::string remove = folder;
        std::atexit([] {
            std::error_code ignored;
            if (remove != "/tmp") std::filesystem::remove_all(remove, ignored);
        });
        return file;
    }();
    return wav;
}

const u32 kRate = 44100;

inline u64 fileSize(const std::string& name) {
    std::error_code error;
    const auto size = std::filesystem::file_size(name, error);
    return error ? 0 : u64(size);
}

// Blocks until the file holds at least size bytes, woken by each write to it rather than by a
// clock: the device writes in real time whatever the machine's speed. False when the file can't
// be watched. A device that stops writing leaves the test to its time-out.
inline bool waitForSize(const std::string& name, u64 size) {
    const int watcher = inotify_init1(IN_CLOEXEC);
    if (watcher < 0) return false;
    const bool watched = inotify_add_watch(watcher, name.c_str(), IN_MODIFY) >= 0;
    alignas(struct inotify_event) char events[4096];
    while (watched && fileSize(name) < size)
        if (read(watcher, events, sizeof events) <= 0) break;
    close(watcher);
    return fileSize(name) >= size;
}

// What the frames of the "data" chunk that lie within the byte range [from, to) of the file hold.
struct sLevels {
    int peak = 0;          // largest absolute sample
    u32 loudFrames = 0;    // frames with a sample over the threshold
    double meanSquare = 0;  // over every sample
    u32 frames = 0;
};

inline bool scanWav(const std::string& bytes, u32 channels, int threshold, sLevels& levels, size_t from = 0,
                    size_t to = std::string::npos) {
    levels = sLevels();
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        u32 size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            const size_t frame = 2 * channels;
            const size_t end = std::min({bytes.size(), at + 8 + size_t(size), to});
            size_t begin = at + 8;
            if (from > begin) begin += (from - begin + frame - 1) / frame * frame;
            double sum = 0.0;
            for (size_t p = begin; p + frame <= end; p += frame) {
                bool loud = false;
                for (u32 c = 0; c < channels; ++c) {
                    i16 v = 0;
                    std::memcpy(&v, bytes.data() + p + 2 * c, 2);
                    const int a = std::abs(int(v));
                    levels.peak = std::max(levels.peak, a);
                    loud = loud || a > threshold;
                    sum += double(v) * double(v);
                }
                if (loud) ++levels.loudFrames;
                ++levels.frames;
            }
            if (levels.frames) levels.meanSquare = sum / (double(levels.frames) * channels);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace waveoutput
