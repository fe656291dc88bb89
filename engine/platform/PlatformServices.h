#pragma once
// What the platform object needs of the services it creates but that live elsewhere in the
// engine, and of the machine it paces the main loop on. Each such service comes from one factory
// of sPlatformServices; a factory left empty creates nothing, and the service's start-up and
// release steps are still logged.
#include <functional>
#include <memory>
#include <string>

#include "core/String.h"
#include "core/Types.h"

namespace Host {
class Window;
}
class cPlatform;

// Base of every service the platform owns through a factory: deleted at shut-down.
class iPlatformService {
public:
    virtual ~iPlatformService() {}
};

// The graphics service as the window procedure and the frame use it.
class iPlatformGraphics : public iPlatformService {
public:
    virtual bool isFullscreen() = 0;
    virtual bool canWindowFitDesktop() = 0;
    // The new display mode is applied at the next frame begin.
    virtual void requestReset() = 0;
    // The window's client area changed size (the desktop's doing); the back buffer follows at
    // the next frame begin.
    virtual void windowResized() = 0;
    // False while the device is lost.
    virtual bool isDeviceReady() = 0;
    virtual void beginFrame() = 0;
    virtual void lockBatch() = 0;
    virtual void unlockBatch() = 0;
    virtual void present() = 0;
    // The window lost its picture (uncovered, restored, refocused): the next frame is shown.
    virtual void invalidateFrame() {}
};

// The input service; it reads the raw records of the frame from cPlatform::getEventPump.
class iPlatformInput : public iPlatformService {
public:
    virtual void update() = 0;
    // True while a text field has the keyboard focus.
    virtual bool hasCharHandlers() = 0;
    // One UTF-16 code unit of typed text.
    virtual void queueChar(u32 unit) = 0;
};

class iPlatformSound : public iPlatformService {
public:
    virtual void update() = 0;
};

class iPlatformKeyboardLayout : public iPlatformService {
public:
    // Called right before the service is deleted.
    virtual void unload() = 0;
    // Before typed text reaches a focused text field: puts the loaded layout back in force.
    virtual void reactivate() = 0;
};

class iPlatformDebugText : public iPlatformService {
public:
    // Once per frame, after the game's update hook.
    virtual void updateText() = 0;
    // What the graphics service drew in the frame it presents: triangles (index count / 3) and
    // batches.
    virtual void setFrameCounts(u32 triangles, u32 batches) {
        (void)triangles;
        (void)batches;
    }
};

// The mouse cursor. It belongs to the control tree: the platform never deletes it.
class iPlatformCursor {
public:
    virtual void onMouseMove() = 0;

protected:
    virtual ~iPlatformCursor() {}
};

// The game window.
class iPlatformWindow {
public:
    virtual ~iPlatformWindow() {}
    // A hidden, fixed-size window centred on the desktop with a client area of width x height.
    // False, with the reason in error, when it can't be made.
    virtual bool create(const LMH::String& title, u32 width, u32 height, std::string& error) = 0;
    // Best effort: a missing or unreadable file leaves the default icon.
    virtual void setIcon(const LMH::String& bmpPath) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void restore() = 0;
    virtual void raise() = 0;
    virtual bool isMinimized() = 0;
    // The host window behind it, for the graphics service; null for windows made up by tests.
    virtual Host::Window* hostWindow() { return nullptr; }
};

enum class eVideoCheck { Ready, NoDisplay, NoOpenGl };

struct sPlatformServices {
    // Start-up steps, called in this order when their switches are on.
    std::function<std::unique_ptr<iPlatformService>()> createFontManager;
    // Makes sure there is a display and OpenGL can be loaded (starts video). The detail: the SDL
    // video driver in use when it can, the reason when not.
    std::function<eVideoCheck(std::string& detail)> checkOpenGl;
    std::function<std::unique_ptr<iPlatformWindow>()> createWindow;
    std::function<std::unique_ptr<iPlatformGraphics>(cPlatform& platform)> createGraphics;
    std::function<std::unique_ptr<iPlatformSound>()> createSound;
    // Creates the resource manager and registers its extensions.
    std::function<std::unique_ptr<iPlatformService>()> createResourceManager;
    std::function<std::unique_ptr<iPlatformInput>(cPlatform& platform)> createInput;
    std::function<std::unique_ptr<iPlatformKeyboardLayout>()> createKeyboardLayout;
    std::function<std::unique_ptr<iPlatformDebugText>()> createDebugText;
    std::function<std::unique_ptr<iPlatformService>()> createHttpSession;
    // Asked for by the game once; null when there is no cursor.
    std::function<iPlatformCursor*()> createCursor;
    // Deletes the controls queued for release; the platform run calls it after the game's
    // shut-down hook.
    std::function<void()> flushPendingReleases;

    // The main loop's milliseconds (wrapping at 32 bits), its sleep, and the thread priority
    // (true: below normal, false: back to normal).
    std::function<u32()> clock;
    std::function<void(u32 milliseconds)> sleep;
    std::function<void(bool belowNormal)> setThreadPriority;

    // Hands an address that passed the platform's check to the browser; empty in the game (the
    // desktop's opener), tests record the addresses instead.
    std::function<void(const std::string& url)> openUrl;

    // Called by the platform run right after the single-instance guard is taken; empty in the
    // game (tests stop a run there).
    std::function<void()> instanceLocked;
    // Runs in place of the platform's paced loop, between the game's init and shut-down hooks;
    // empty in the game (a test steps the frames with cPlatform::stepFrame and looks between them).
    std::function<void(cPlatform& platform)> mainLoop;
};
