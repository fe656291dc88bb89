#pragma once
// What a window of ours shows, read back from the X server: the pixels a player sees.
#include <string>

#include "Capture.h"

struct SDL_Window;

// False with the reason when the window is no X11 window or the server gives no image.
bool captureShownWindow(SDL_Window* window, const sPoint& logical, gameprogram::cCapture& out, std::string& error);
