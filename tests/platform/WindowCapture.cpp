/*
 * Reads back an SDL window's shown pixels through its X11 display and window; a window SDL can't
 * report as X11 fails with "no X window".
 */
#include "WindowCapture.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool captureShownWindow(SDL_Window* window, const sPoint& logical, gameprogram::cCapture& out, std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        error = "no X window";
        return false;
    }
    return gameprogram::captureWindow(info.info.x11.display, info.info.x11.window, logical, out, error);
}
