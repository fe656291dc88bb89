#pragma once
// What a drawing test of the toolkit stands on: an 800 x 600 window with the graphics service on
// OpenGL, settings from a table (set them before open), preferences in memory and the device
// information; drawFrame runs the draw pass into it and reads the frame back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Device.h"
#include "core/Prefs.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostWindow.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "ui/UIPasses.h"

namespace uifixture {

struct sRgb {
    int r, g, b;
};

inline sRgb pixelAt(const sFrameCapture& capture, int x, int y) {
    const u8* p = &capture.pixels[(std::size_t(y) * capture.width + std::size_t(x)) * 4];
    return sRgb{p[0], p[1], p[2]};
}

// Within 2 per channel.
inline void expectColour(const sFrameCapture& capture, int x, int y, sRgb want, const char* what) {
    const sRgb got = pixelAt(capture, x, y);
    EXPECT_LE(std::abs(got.r - want.r), 2) << what << " at " << x << ", " << y;
    EXPECT_LE(std::abs(got.g - want.g), 2) << what << " at " << x << ", " << y;
    EXPECT_LE(std::abs(got.b - want.b), 2) << what << " at " << x << ", " << y;
}

class cUiGlStage {
public:
    cUiGlStage() {
        settings.values[{"Graphics", "width"}] = "800";
        settings.values[{"Graphics", "height"}] = "600";
    }
    ~cUiGlStage() {
        graphics.reset();
        window.destroy();
    }

    // False, with the reason, when the window can't be made.
    bool open(const char* title, std::string& error) {
        if (!window.create(title, 800, 600, error)) return false;
        window.show();
        SDL_Window* native = window.native();
        graphics = std::make_unique<cGraphics>(
            [native](std::string& reason) { return Host::createGlGraphicsDevice(native, reason); });
        return true;
    }

    // One frame of the draw pass, drawn but not shown, and read back.
    const sFrameCapture& drawFrame() {
        graphics->beginFrame();
        graphics->lockBatch();
        UI::drawAll();
        graphics->unlockBatch();
        graphics->setSkipPresent();
        graphics->present();
        return graphics->saveTexture();
    }

    graphicsfixture::cTableSettings settings;
    cPrefs prefs{false};
    cDevice device;
    Host::Window window;
    std::unique_ptr<cGraphics> graphics;
};

// A shown, active and enabled root control set as the toolkit's root; released and flushed when
// the scope ends.
class cScopedRoot {
public:
    cScopedRoot() : control(new UI::cControl(nullptr)) {
        control->show();
        control->enable();
        control->activate();
        UI::setRootControl(control);
    }
    ~cScopedRoot() {
        UI::setRootControl(nullptr);
        UI::releaseControl(control);
        UI::flushPendingReleases();
    }
    cScopedRoot(const cScopedRoot&) = delete;
    cScopedRoot& operator=(const cScopedRoot&) = delete;

    UI::cControl* const control;
};

}  // namespace uifixture
