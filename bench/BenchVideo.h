#pragma once
// SDL and its video for the benchmarks that open a window, or the reason there are none. Without
// a display, SDL's offscreen driver.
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
