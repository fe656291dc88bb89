/*
 * Implements the cursor calls on SDL. SdlCursor wraps one SDL cursor, and SdlCursorBackend makes
 * cursors, shows or hides the pointer, reports the window's sizes and confines the pointer with
 * SDL_SetWindowMouseRect. The free functions route to the installed back end, falling back to the
 * static SDL one, and nativeCursor recovers the SDL cursor behind an SdlCursor. Each back-end call
 * first checks that SDL video is running, so without video the calls fail or do nothing. The SDL
 * back end keeps one piece of state: the id of the window it has clipped.
 */
#include "host/HostCursor.h"

#include <SDL.h>

namespace Host {

namespace {

// Owns its SDL cursor; it is freed only while video is still initialised.
struct SdlCursor : Cursor {
    explicit SdlCursor(SDL_Cursor* cursor) : sdl(cursor) {}
    ~SdlCursor() override {
        // SDL has freed its cursors itself when video stopped.
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_FreeCursor(sdl);
    }
    SDL_Cursor* sdl;
};

bool haveVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The window the pointer is kept to: the one with the keyboard focus, which is the game window
// whenever the game is active, else the one under the pointer.
SDL_Window* gameWindow() {
    if (!haveVideo()) return nullptr;
    if (SDL_Window* focused = SDL_GetKeyboardFocus()) return focused;
    return SDL_GetMouseFocus();
}

class SdlCursorBackend : public CursorBackend {
public:
    Cursor* createSystemArrow() override {
        if (!haveVideo()) return nullptr;
        SDL_Cursor* cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        return cursor ? new SdlCursor(cursor) : nullptr;
    }

    Cursor* createColorCursor(const std::uint8_t* bgra, int width, int height, int hotX, int hotY) override {
        // Without a video driver SDL would hand out a cursor nobody can show.
        if (!bgra || width <= 0 || height <= 0 || !haveVideo()) return nullptr;
        // SDL only reads the pixels: the cursor keeps a copy of its own.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bgra), width, height,
                                                                  32, width * 4, SDL_PIXELFORMAT_BGRA32);
        if (!surface) return nullptr;
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
        SDL_FreeSurface(surface);
        return cursor ? new SdlCursor(cursor) : nullptr;
    }

    void setCursor(Cursor* cursor) override {
        if (!haveVideo()) return;
        SDL_Cursor* native = nativeCursor(cursor);
        // A null cursor, or one from another back end, falls back to SDL's default. Showing it
        // also undoes an earlier hideCursor.
        SDL_SetCursor(native ? native : SDL_GetDefaultCursor());
        SDL_ShowCursor(SDL_ENABLE);
    }

    void hideCursor() override {
        if (haveVideo()) SDL_ShowCursor(SDL_DISABLE);
    }

    bool getWindowSizes(int& width, int& height, int& drawableWidth, int& drawableHeight) override {
        SDL_Window* window = gameWindow();
        if (!window) return false;
        SDL_GetWindowSize(window, &width, &height);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        return true;
    }

    bool clipCursor(const PointerRect& rect) override {
        SDL_Window* window = gameWindow();
        if (!window) return false;
        // Any earlier clip is lifted first, so a refused rectangle leaves the pointer free rather
        // than held by the old clip.
        unclipCursor();
        // Right and bottom are exclusive, so {10, 20, 110, 70} gives a 100 x 50 area at (10, 20).
        const SDL_Rect area = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        if (area.w <= 0 || area.h <= 0 || SDL_SetWindowMouseRect(window, &area) != 0) return false;
        // The window's id is kept, not its pointer, so unclipCursor can tell whether the window
        // still exists.
        m_clippedWindow = SDL_GetWindowID(window);
        return true;
    }

    void unclipCursor() override {
        if (!m_clippedWindow || !haveVideo()) {
            m_clippedWindow = 0;
            return;
        }
        // The window may have gone since.
        if (SDL_Window* window = SDL_GetWindowFromID(m_clippedWindow)) SDL_SetWindowMouseRect(window, nullptr);
        m_clippedWindow = 0;
    }

private:
    Uint32 m_clippedWindow = 0;
};

SdlCursorBackend g_sdlBackend;
// When this is null, getCursorBackend returns g_sdlBackend.
CursorBackend* g_backend = nullptr;

// For example, scaled(5, 1280, 2560) = (6400 + 1280) / 2560 = 3, so 2.5 rounds up. scaled(-5,
// 1280, 2560) gives -3.
int scaled(int value, int to, int from) {
    // Rounded to the nearest unit, halves away from zero.
    const long long product = static_cast<long long>(value) * to;
    const long long half = from / 2;
    return static_cast<int>(product >= 0 ? (product + half) / from : (product - half) / from);
}

}  // namespace

CursorBackend& getCursorBackend() { return g_backend ? *g_backend : g_sdlBackend; }

void setCursorBackend(CursorBackend* backend) { g_backend = backend; }

PointerRect backBufferToWindow(const PointerRect& rect, int width, int height, int drawableWidth, int drawableHeight) {
    PointerRect result = rect;
    // Each axis is scaled on its own, and only when both of its sizes are positive. A drawable of
    // 2560 over a window 1280 wide halves the x coordinates.
    if (width > 0 && drawableWidth > 0) {
        result.left = scaled(rect.left, width, drawableWidth);
        result.right = scaled(rect.right, width, drawableWidth);
    }
    if (height > 0 && drawableHeight > 0) {
        result.top = scaled(rect.top, height, drawableHeight);
        result.bottom = scaled(rect.bottom, height, drawableHeight);
    }
    return result;
}

Cursor* createColorCursor(const std::uint8_t* bgra, int width, int height, int hotX, int hotY) {
    return getCursorBackend().createColorCursor(bgra, width, height, hotX, hotY);
}

void destroyCursor(Cursor* cursor) { delete cursor; }

SDL_Cursor* nativeCursor(const Cursor* cursor) {
    // Gives null for a null cursor and for cursors made by any other back end.
    const SdlCursor* sdl = dynamic_cast<const SdlCursor*>(cursor);
    return sdl ? sdl->sdl : nullptr;
}

}  // namespace Host
