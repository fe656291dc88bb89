#include "host/HostXWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace Host {

namespace {

struct XWatch {
    SDL_Window* window = nullptr;
    Display* display = nullptr;
    ::Window xWindow = 0;
    // Gone: every error that names it is expected from here on.
    bool windowGone = false;
    bool connectionLost = false;
    // Being destroyed by SDL: its errors are no loss.
    bool destroying = false;
    bool errorsTaken = false;
    XErrorHandler previousErrors = nullptr;
    bool connectionWatched = false;
    XIOErrorHandler previousConnection = nullptr;
};

XWatch g_watch;
std::atomic<bool> g_lost{false};

int onConnectionLost(Display* display) {
    if (display != g_watch.display) return g_watch.previousConnection ? g_watch.previousConnection(display) : 0;
    std::fprintf(stderr, "The connection to the X server was lost: the game ends.\n");
    g_watch.connectionLost = true;
    g_lost = true;
    return 0;
}

// Xlib's own would exit. Returning leaves the connection marked as lost.
void onConnectionLostExit(Display*, void*) {}

int onError(Display* display, XErrorEvent* error) {
    const bool ours = display == g_watch.display && g_watch.xWindow != 0 && error->resourceid == g_watch.xWindow;
    // An existing window is never a bad one.
    const bool gone = ours && (g_watch.windowGone || error->error_code == BadWindow || error->error_code == BadDrawable);
    if (!gone) return g_watch.previousErrors ? g_watch.previousErrors(display, error) : 0;
    if (!g_watch.windowGone && !g_watch.destroying) {
        std::fprintf(stderr, "The game window was destroyed from outside: the game ends.\n");
        g_lost = true;
    }
    g_watch.windowGone = true;
    return 0;
}

void giveErrorsBack() {
    if (!g_watch.errorsTaken) return;
    g_watch.errorsTaken = false;
    const XErrorHandler current = XSetErrorHandler(g_watch.previousErrors);
    // Someone installed theirs after ours: it stays.
    if (current != &onError) XSetErrorHandler(current);
}

}  // namespace

void watchXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_watch.window = window;
    g_watch.display = info.info.x11.display;
    g_watch.xWindow = info.info.x11.window;
    g_watch.windowGone = false;
    g_watch.connectionLost = false;
    XSetIOErrorExitHandler(g_watch.display, &onConnectionLostExit, nullptr);
    if (!g_watch.connectionWatched) {
        g_watch.previousConnection = XSetIOErrorHandler(&onConnectionLost);
        g_watch.connectionWatched = true;
    }
    if (!g_watch.errorsTaken) {
        g_watch.previousErrors = XSetErrorHandler(&onError);
        g_watch.errorsTaken = true;
    }
}

void destroyWindow(SDL_Window* window) {
    const bool watched = window && window == g_watch.window;
    if (watched) g_watch.destroying = true;
    if (isXWindowLost(window)) {
        // SDL hides the window first and waits for its unmapping, which a lost window may never
        // bring (and a lost connection may seem to need: its window state reads back undefined).
        XEvent unmapped {};
        unmapped.type = UnmapNotify;
        unmapped.xunmap.display = g_watch.display;
        unmapped.xunmap.event = g_watch.xWindow;
        unmapped.xunmap.window = g_watch.xWindow;
        XPutBackEvent(g_watch.display, &unmapped);
    }
    SDL_DestroyWindow(window);
    if (!watched) return;
    XSync(g_watch.display, False);
    giveErrorsBack();
    g_watch.window = nullptr;
    g_watch.xWindow = 0;
    g_watch.windowGone = false;
    g_watch.destroying = false;
}

void releaseXWatch() {
    giveErrorsBack();
    if (g_watch.connectionWatched) {
        const XIOErrorHandler current = XSetIOErrorHandler(g_watch.previousConnection);
        if (current != &onConnectionLost) XSetIOErrorHandler(current);
    }
    g_watch = XWatch();
    g_lost = false;
}

bool takeXWindowLoss() { return g_lost.exchange(false); }

bool isXWindowLost(SDL_Window* window) {
    return window && window == g_watch.window && (g_watch.windowGone || g_watch.connectionLost);
}

}  // namespace Host
