#pragma once
// A shipped level's stage in a real window: the graphics service on OpenGL in a window smaller
// than the 1024 x 768 screen and of another shape (letterboxed), the shipped files with the
// resource groups a test asks for, the fonts, the strings, the toolkit's and the panel kit's
// controls, fresh user data and a clock the test moves. A frame runs as the shell runs it.
#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/CommandLine.h"
#include "core/Device.h"
#include "core/Prefs.h"
#include "core/StringManager.h"
#include "host/GlGraphicsDevice.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "progress/UserData.h"
#include "ui/ControlFactory.h"
#include "ui/PanelKit.h"
#include "ui/ShippedFiles.h"
#include "ui/UIPasses.h"
#include "ui/UiFakes.h"
#include "ui/UiWindowFixture.h"

namespace restaurantwindow {

const u32 kFrameMs = 25;

class WindowStageTest : public uifixture::UiWindowTest {
protected:
    // The window's size ("960x600"), then the resource groups. False when the window test was
    // skipped or failed to start.
    bool openStage(const char* windowSize, std::initializer_list<LMH::String> groups) {
        UiWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return false;
        commandLine = std::make_unique<cCommandLine>(LMH::String("-emulate-screen-size=") + windowSize);
        settings.values[{"Graphics", "width"}] = "1024";
        settings.values[{"Graphics", "height"}] = "768";
        settings.values[{"Graphics", "widescreen"}] = "0";
        SDL_Window* native = m_window.native();
        graphics = std::make_unique<cGraphics>(
            [native](std::string& reason) { return Host::createGlGraphicsDevice(native, reason); });
        shipped = std::make_unique<uifixture::cShippedFiles>();
        resources = std::make_unique<cResourceManager>();
        for (const LMH::String& group : groups) resources->load(group);
        fonts = std::make_unique<cFontManager>(*resources->getIni(LMH::String("config/fonts.ini")));
        strings = std::make_unique<cStringManager>();
        UI::clearControlCreators();
        UI::registerBuiltinControls();
        UI::registerPanelKitControls();
        userData = std::make_unique<cUserData>();
        return true;
    }
    // The controls go first, then the services they use.
    void TearDown() override {
        releaseRoot();
        UI::unregisterPanelKitControls();
        UI::unregisterBuiltinControls();
        userData.reset();
        strings.reset();
        fonts.reset();
        resources.reset();
        shipped.reset();
        graphics.reset();
        commandLine.reset();
        UiWindowTest::TearDown();
    }

    // One frame as the shell runs it: the clock (and the named timers), the window's events, the
    // input service, the update pass, afterUpdate, then the draw pass. A frame kept on the back
    // buffer is not shown and can be read back.
    void step(bool keepOnBackBuffer = false) {
        time.step(kFrameMs);
        takeEvents();
        m_input->update();
        UI::updateAll();
        afterUpdate();
        graphics->beginFrame();
        graphics->lockBatch();
        UI::drawAll();
        graphics->unlockBatch();
        if (keepOnBackBuffer) graphics->setSkipPresent();
        graphics->present();
    }
    // What the test's host runs between the passes.
    virtual void afterUpdate() {}
    // The window's events as the main loop takes them: whatever has come, without waiting.
    void takeEvents() {
        Host::Event event;
        while (m_pump.poll(event)) {
            if (event.kind == Host::EventKind::FocusGained) m_focused = true;
            if (event.kind == Host::EventKind::FocusLost) m_focused = false;
        }
    }

    std::unique_ptr<cCommandLine> commandLine;
    graphicsfixture::cTableSettings settings;
    cPrefs prefs{false};
    cDevice device;
    uifixture::cManualTime time;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<uifixture::cShippedFiles> shipped;
    std::unique_ptr<cResourceManager> resources;
    std::unique_ptr<cFontManager> fonts;
    std::unique_ptr<cStringManager> strings;
    std::unique_ptr<cUserData> userData;
};

}  // namespace restaurantwindow
