#pragma once
// The game window over SDL, video start-up and the desktop's error box. Main thread only.
#include <cstdint>
#include <string>

struct SDL_Window;

namespace Host {

// Starts SDL video and loads the system's OpenGL library (initEvents first). A fullscreen
// window minimizes when it loses the focus, as an exclusive fullscreen did. False, with the
// reason in error and video stopped again, when there is no display or OpenGL can't be loaded;
// noDisplay (when given) then tells which.
bool initVideo(std::string& error, bool* noDisplay = nullptr);
// Unloads OpenGL and stops video (windows must be destroyed first); quitSdl does it too.
void quitVideo();
// The name of the SDL video driver in use ("x11", "wayland", ...); empty while video is off.
std::string currentVideoDriver();

// One OpenGL-capable top-level window: fixed size, centred on the desktop. Destroyed with the
// object; keep it (hidden) until everything drawn with its OpenGL context is released.
class Window {
public:
    Window() = default;
    ~Window() { destroy(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A hidden window with a client area of width x height and a UTF-8 title; show() it. Start
    // video with initVideo first. False, with the reason in error, when SDL can't make it (no
    // display, no OpenGL visual, a size below 1). An open window is destroyed first.
    bool create(const std::string& titleUtf8, int width, int height, std::string& error);
    void destroy();
    bool isOpen() const { return m_window != nullptr; }
    // Windows made from here on ask for a 16-bit colour buffer (5, 6, 5 bits) where the desktop
    // offers one.
    void preferSixteenBitColor(bool on) { m_sixteenBitColor = on; }

    void show();
    void hide();
    void minimize();
    // Back from minimized (or maximized) to the normal size.
    void restore();
    // Asks the desktop to put the window in front with the focus; window managers may only mark
    // it as wanting attention.
    void raise();
    bool isMinimized() const;
    bool isVisible() const;
    bool hasInputFocus() const;
    // Fullscreen over the desktop at its own resolution, or back to the window; false (with
    // SDL's reason in error) when the switch fails.
    bool setFullscreen(bool on, std::string& error);
    bool isFullscreen() const;

    // Icon from tightly packed 8-bit RGBA rows, top row first.
    bool setIcon(const std::uint8_t* rgba, int width, int height);
    // Icon from a BMP file (24- or 32-bit); false when it can't be read.
    bool setIconFromBmp(const std::string& path);

    // The SDL window for the graphics service; null when not open.
    SDL_Window* native() const { return m_window; }
    // The number SDL's window events carry; 0 when not open.
    std::uint32_t id() const;

private:
    // Open and not lost (HostXWindow.h): a lost window is left alone until destroyed.
    bool isUsable() const;

    SDL_Window* m_window = nullptr;
    bool m_sixteenBitColor = false;
};

// The desktop's error box: caption "Error", error icon, one OK button, no owner window. Works
// before SDL is started; with no desktop to show it on, the text goes to standard error.
void showErrorBox(const std::string& textUtf8);

// Leaves fullscreen and minimizes the newest game window still open, so an error report's
// boxes are seen; nothing when there is none.
void minimizeGameWindowForReport();

}  // namespace Host
