#pragma once
// SDL and its video for the benchmarks that open a window, or the reason there are none. Without
// a display, SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "host/HostEvents.h"
#include "host/HostWindow.h"

struct BenchVideo {
    bool ok = false;
    std::string error;
    BenchVideo() {
        const char* display = std::getenv("DISPLAY");
        if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = Host::initEvents(error) && Host::initVideo(error);
    }
    ~BenchVideo() { Host::quitSdl(); }
    BenchVideo(const BenchVideo&) = delete;
    BenchVideo& operator=(const BenchVideo&) = delete;
};

// The window shown on the video; false, the benchmark skipped with the reason, when either
// can't be had.
inline bool openBenchWindow(benchmark::State& state, const BenchVideo& video, Host::Window& window, const char* title,
                            int width, int height) {
    if (!video.ok) {
        state.SkipWithError(("no display: " + video.error).c_str());
        return false;
    }
    std::string error;
    if (!window.create(title, width, height, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return false;
    }
    window.show();
    return true;
}
