#pragma once
// The desktop's mouse pointer: cursors made from pixels, the look shown over the game window,
// and confining the pointer to part of the window. The calls go to one back end, SDL's unless a
// test installs another. Main thread only.
#include <cstdint>

struct SDL_Cursor;

namespace Host {

// A pointer look made by a cursor back end; deleting it frees it.
struct Cursor {
    virtual ~Cursor() {}
};

// Left, top, right, bottom; right and bottom lie just outside.
struct PointerRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CursorBackend {
public:
    virtual ~CursorBackend() {}
    // The desktop's standard arrow, owned by the caller; null when there is none.
    virtual Cursor* createSystemArrow() = 0;
    // A colour cursor from width x height pixels of bytes B, G, R, A, rows top to bottom, packed;
    // null when refused.
    virtual Cursor* createColorCursor(const std::uint8_t* bgra, int width, int height, int hotX, int hotY) = 0;
    // Shows the pointer with this look over the game window; null shows the desktop's default.
    virtual void setCursor(Cursor* cursor) = 0;
    // Hides the pointer over the game window (a picture drawn by the game stands in for it).
    virtual void hideCursor() = 0;
    // The game window's size in window units and its drawable size in pixels; false when there
    // is no game window.
    virtual bool getWindowSizes(int& width, int& height, int& drawableWidth, int& drawableHeight) = 0;
    // Keeps the pointer inside the rectangle (window units) of the game window; false when the
    // desktop refuses.
    virtual bool clipCursor(const PointerRect& rect) = 0;
    virtual void unclipCursor() = 0;
};

// The installed back end, or SDL's.
CursorBackend& getCursorBackend();
// Not owned; null puts SDL's back.
void setCursorBackend(CursorBackend* backend);

// A back-buffer rectangle in window units, for a window of width x height whose drawable has
// drawableWidth x drawableHeight pixels (they differ on high-density displays). Sizes of 0
// leave the rectangle as it is.
PointerRect backBufferToWindow(const PointerRect& rect, int width, int height, int drawableWidth, int drawableHeight);

// getCursorBackend().createColorCursor. SDL's gives null while SDL video is not running.
Cursor* createColorCursor(const std::uint8_t* bgra, int width, int height, int hotX, int hotY);
// Null is ignored. Call before video stops.
void destroyCursor(Cursor* cursor);
// The SDL cursor behind a cursor made by SDL's back end; null for any other.
SDL_Cursor* nativeCursor(const Cursor* cursor);

}  // namespace Host
