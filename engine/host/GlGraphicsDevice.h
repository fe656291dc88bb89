#pragma once
// The graphics device over OpenGL 3.3 core and SDL: the only code that calls OpenGL.
#include <memory>
#include <string>

#include "host/GraphicsDevice.h"

struct SDL_Window;

namespace Host {

// Makes an OpenGL 3.3 core context for the window (made with Host::Window, which asks for an
// OpenGL visual) and reads what the adapter reports. Null, with the reason in error, when no such
// context can be made. The device must be destroyed before the window.
std::unique_ptr<GraphicsDevice> createGlGraphicsDevice(SDL_Window* window, std::string& error);

// What the driver said at the last device creation; any thread may read it, without OpenGL.
struct GraphicsInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    std::string shadingLanguageVersion;
    std::string videoDriver;
};
// Empty fields before any device was created.
GraphicsInfo getGraphicsInfo();

}  // namespace Host
