#pragma once
// The X client libraries and Mesa keep some allocations until the process ends. SDL and the
// OpenGL loaders unload them again, after which the leak reports can't name them; loaded for
// good, the system-library leak suppressions (scripts/lsan-system.supp) match them.
#include <dlfcn.h>
#include <stdlib.h>

#include <string>

#include "host/HostEvents.h"
#include "host/HostWindow.h"

// Mesa's software renderer draws on worker threads of its own; LeakSanitizer's end-of-process
// thread stop has been seen to crash on them under load, so the tests draw on the calling thread.
inline void keepGraphicsLibrariesLoaded() {
    setenv("LP_NUM_THREADS", "0", 0);
    static const char* const libraries[] = {
        "libX11.so.6", "libX11-xcb.so.1", "libxcb.so.1", "libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0",
        "libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
    for (const char* name : libraries) dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

// Starts SDL with video for a test that draws; false with the reason (and SDL stopped again)
// when this machine can't show a window. Stop it with Host::quitSdl.
inline bool startTestVideo(std::string& why) {
    keepGraphicsLibrariesLoaded();
    if (!Host::initEvents(why)) return false;
    if (Host::initVideo(why)) return true;
    Host::quitSdl();
    return false;
}
