#include "host/HostWindow.h"

#include <SDL.h>

#include <cstdio>

#include "host/HostXWindow.h"

namespace Host {

namespace {
// SDL counts loads of the OpenGL library; ours is given back once.
bool g_glLoaded = false;
// The game window for an error report; outlives a platform object that failed half-way.
SDL_Window* g_reportWindow = nullptr;
}  // namespace

void minimizeGameWindowForReport() {
    if (!g_reportWindow || isXWindowLost(g_reportWindow)) return;
    // A message box would sit behind a fullscreen window.
    SDL_SetWindowFullscreen(g_reportWindow, 0);
    SDL_MinimizeWindow(g_reportWindow);
}

bool initVideo(std::string& error, bool* noDisplay) {
    if (noDisplay) *noDisplay = false;
    auto fail = [&](bool displayMissing, const std::string& reason) {
        if (noDisplay) *noDisplay = displayMissing;
        error = reason;
        return false;
    };
    // An exclusive fullscreen gave the desktop back when the game lost the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    // Video fails to start only when no driver finds a display to talk to.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(true, SDL_GetError());
    // Without a display SDL falls back to a driver that draws nowhere; a player would get an
    // invisible game. Those drivers are used only when asked for by name (tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!requested || !*requested) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(true, "no display is available");
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(false, reason);
    }
    g_glLoaded = true;
    return true;
}

std::string currentVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

void quitVideo() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (g_glLoaded) SDL_GL_UnloadLibrary();
    g_glLoaded = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    releaseXWatch();
}

bool Window::create(const std::string& titleUtf8, int width, int height, std::string& error) {
    destroy();
    if (width <= 0 || height <= 0) {
        error = "the window size " + std::to_string(width) + " x " + std::to_string(height) + " is not valid";
        return false;
    }
    // The graphics device makes an OpenGL 3.3 core context for this window; a 2D picture needs
    // no depth, stencil or multisampling. A 16-bit colour buffer is asked for, not relied on:
    // without such a visual the window gets the usual one.
    for (int attempt = m_sixteenBitColor ? 0 : 1; attempt < 2 && !m_window; ++attempt) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        if (attempt == 0) {
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
        }
        m_window = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    g_reportWindow = m_window;
    watchXWindow(m_window);
    // Typed text arrives as text events; SDL starts them by default on desktops, but not on all.
    SDL_StartTextInput();
    return true;
}

void Window::destroy() {
    if (m_window && g_reportWindow == m_window) g_reportWindow = nullptr;
    if (m_window) destroyWindow(m_window);
    m_window = nullptr;
}

void Window::show() {
    if (isUsable()) SDL_ShowWindow(m_window);
}

void Window::hide() {
    if (isUsable()) SDL_HideWindow(m_window);
}

void Window::minimize() {
    if (isUsable()) SDL_MinimizeWindow(m_window);
}

void Window::restore() {
    if (isUsable()) SDL_RestoreWindow(m_window);
}

void Window::raise() {
    if (isUsable()) SDL_RaiseWindow(m_window);
}

bool Window::isMinimized() const { return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED); }

bool Window::hasInputFocus() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS);
}

bool Window::isVisible() const { return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN); }

bool Window::setFullscreen(bool on, std::string& error) {
    if (!isUsable()) {
        error = m_window ? "the window was lost" : "no window";
        return false;
    }
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool Window::isFullscreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::setIcon(const std::uint8_t* rgba, int width, int height) {
    if (!m_window || !rgba || width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool Window::setIconFromBmp(const std::string& path) {
    if (!m_window) return false;
    SDL_Surface* surface = SDL_LoadBMP(path.c_str());
    if (!surface) return false;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool Window::isUsable() const { return m_window && !isXWindowLost(m_window); }

std::uint32_t Window::id() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

void showErrorBox(const std::string& textUtf8) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", textUtf8.c_str(), nullptr) == 0) return;
    std::fprintf(stderr, "Error: %s\n", textUtf8.c_str());
    std::fflush(stderr);
}

}  // namespace Host
