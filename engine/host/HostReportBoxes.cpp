/*
 * Builds an SDL message box from a list of buttons, falling back to standard error when SDL can't
 * show it. Also reports the video driver, each display and its modes as text.
 */
#include "host/HostReportBoxes.h"

#include <SDL.h>

#include <cstdio>

namespace Host {

int showButtonsBox(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                   int defaultIndex, int escapeIndex, bool warningIcon) {
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        data[i].flags = 0;
        // A default or escape index outside the list matches no button, so that key is left
        // unbound.
        if (static_cast<int>(i) == defaultIndex) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (static_cast<int>(i) == escapeIndex) data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data[i].buttonid = static_cast<int>(i);
        // These pointers refer into buttons, which lives through the blocking SDL_ShowMessageBox
        // call below.
        data[i].text = buttons[i].c_str();
    }
    SDL_MessageBoxData box{};
    box.flags = warningIcon ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = title.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    // pressed stays -1 when the box closes without a button press, which maps to escapeIndex.
    // Because buttonid equals the index, a pressed button's index is returned directly.
    if (SDL_ShowMessageBox(&box, &pressed) == 0) return pressed < 0 ? escapeIndex : pressed;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    std::fflush(stderr);
    return -1;
}

std::string describeVideoForReport() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::string();
    std::string out;
    const char* driver = SDL_GetCurrentVideoDriver();
    out += "Video driver: ";
    out += driver ? driver : "<none>";
    out += "\n";
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        const char* name = SDL_GetDisplayName(d);
        out += "Display " + std::to_string(d) + ": " + (name ? name : "") + "\n";
        SDL_DisplayMode current;
        if (SDL_GetCurrentDisplayMode(d, &current) == 0)
            out += "  Current mode: " + std::to_string(current.w) + " x " + std::to_string(current.h) + " @ " +
                   std::to_string(current.refresh_rate) + " Hz\n";
        const int modes = SDL_GetNumDisplayModes(d);
        for (int m = 0; m < modes; ++m) {
            SDL_DisplayMode mode;
            // A mode SDL fails to report is skipped rather than ending the list.
            if (SDL_GetDisplayMode(d, m, &mode) != 0) continue;
            out += "  Mode: " + std::to_string(mode.w) + " x " + std::to_string(mode.h) + " @ " +
                   std::to_string(mode.refresh_rate) + " Hz\n";
        }
    }
    return out;
}

}  // namespace Host
