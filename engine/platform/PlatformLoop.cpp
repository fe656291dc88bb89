// The game window, its messages, the main loop and the pacing of frames.
#include <string>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Prefs.h"
#include "core/Settings.h"
#include "core/StringManager.h"
#include "core/Time.h"
#include "host/HostFiles.h"
#include "platform/InstanceGuard.h"
#include "platform/Platform.h"

namespace {

// Looked up in each asset folder in order; the first folder that has the file supplies the icon.
const char kIconFile[] = "icon.bmp";

// width x scale cut toward zero; sizes out of range become 0 and are refused by the window.
u32 scaleSize(u32 size, f32 scale) {
    const f32 scaled = static_cast<f32>(size) * scale;
    // NaN and negative results fail the first test. For example, 800 × 1.5 gives 1200, while 800 ×
    // 0.333 = 266.4 is cut to 266.
    if (!(scaled >= 0.0f) || scaled >= 4294967296.0f) return 0;
    return static_cast<u32>(scaled);
}

}  // namespace

// ---- the window ----

void cPlatform::getWindowSize(u32& width, u32& height) {
    // Beyond any desktop: such a side is a typo.
    const u32 largestSide = 32767;
    // A missing or out-of-range value falls back within 1 to largestSide, with a default of 800 ×
    // 600.
    width = getNumberSetting("Graphics", "width", 800, 1, largestSide);
    height = getNumberSetting("Graphics", "height", 600, 1, largestSide);
    const LMH::String scaleOption("-forced_scale");
    if (hasOption(scaleOption)) {
        f32 scale = 1.0f;
        LMH::fromString(getOption(scaleOption), scale);
        width = scaleSize(width, scale);
        height = scaleSize(height, scale);
    }
}

void cPlatform::createWindow() {
    LMH::String titleId = getSetting(LMH::String("Game"), LMH::String("window_title_id"));
    // Without a configured id, "window_title" is looked up. Without a string manager, the id
    // itself becomes the title.
    if (titleId.isEmpty()) titleId = "window_title";
    const iStringManager* strings = iStringManager::getInstance();
    const LMH::String title = strings ? strings->getString(titleId) : titleId;

    u32 width = 0;
    u32 height = 0;
    getWindowSize(width, height);

    // With no factory, or a factory that returns null, there is no window. quit then falls back to
    // the quit flag.
    if (!m_services.createWindow) return;
    std::unique_ptr<iPlatformWindow> window = m_services.createWindow();
    if (!window) return;
    std::string error;
    if (!window->create(title, width, height, error)) {
        throw Debug::Exception("The game window (" + LMH::toString(width) + " x " + LMH::toString(height) +
                               ") could not be created: " + LMH::String::fromUtf8(error));
    }
    if (m_fileManager) {
        for (const LMH::String& folder : m_fileManager->getAssetFolders()) {
            const LMH::String path = folder + kIconFile;
            if (Host::pathExists(path.toUtf8())) {
                window->setIcon(path);
                break;
            }
        }
    }
    // Ownership passes to m_window only after create and show succeed. A throw before that lets
    // the unique_ptr delete the window.
    window->show();
    m_window = window.release();
}

void cPlatform::windowProc(const Host::Event& event) {
    switch (event.kind) {
    case Host::EventKind::Quit:
        // pumpMessages checks this flag after each message and stops draining the queue.
        m_quitMessage = true;
        break;
    case Host::EventKind::Close:
        if (m_hooks.onWindowClose) m_hooks.onWindowClose();
        // Closing ends the program. The window is only hidden: its OpenGL context has to outlive
        // the graphics service, which is released at shut-down.
        if (m_window) m_window->hide();
        m_quitMessage = true;
        break;
    case Host::EventKind::Minimized:
        m_minimized = 1;
        break;
    case Host::EventKind::Restored:
    case Host::EventKind::Maximized:
        m_minimized = 0;
        // Restoring the window forces the next frame to be drawn in full.
        if (m_graphics) m_graphics->invalidateFrame();
        break;
    case Host::EventKind::FocusGained:
        m_active = 1;
        // A full screen left inactive drew nothing meanwhile.
        if (m_graphics) m_graphics->invalidateFrame();
        activateEvent.fire();
        break;
    case Host::EventKind::FocusLost:
        m_active = 0;
        deactivateEvent.fire();
        break;
    case Host::EventKind::DisplayChanged:
        // A display change triggers a graphics reset rather than a resize.
        if (m_graphics) m_graphics->requestReset();
        break;
    case Host::EventKind::Resized:
        if (m_graphics) m_graphics->windowResized();
        break;
    case Host::EventKind::Char:
        if (m_input) m_input->queueChar(event.code);
        break;
    case Host::EventKind::ToggleFullscreen:
        toggleFullscreen();
        break;
    case Host::EventKind::MouseMove:
        if (m_cursor) m_cursor->onMouseMove();
        break;
    case Host::EventKind::Exposed:
        if (m_graphics) m_graphics->invalidateFrame();
        break;
    }
}

void cPlatform::toggleFullscreen() {
    if (!m_graphics || !m_graphics->canWindowFitDesktop()) return;
    // Starts from the "fullscreen" setting, with true used when that setting cannot be read. A
    // stored preference overrides it. For example, a setting of 0 and no preference stores "true".
    bool current = true;
    LMH::fromString(getSetting(LMH::String("Graphics"), LMH::String("fullscreen")), current);
    const LMH::String key("Graphics::fullscreen");
    if (iPrefs* prefs = iPrefs::getInstance()) {
        current = readFlag(*prefs, key, -1, current);
        prefs->setString(key, LMH::toString(!current), -1);
    }
    // The reset is requested even when there is no preferences service, in which case nothing is
    // stored.
    m_graphics->requestReset();
}

void cPlatform::bringToFront() {
    if (!m_window) return;
    if (m_window->isMinimized())
        m_window->restore();
    else
        m_window->raise();
}

// ---- the loop ----

void cPlatform::runMessageLoop() {
    // A quit flagged during start-up or in the game's init hook ends the loop before any frame
    // runs.
    if (isQuitFlagSet()) return;
    for (;;) {
        // Read before the pass, so the sleep subtracts the time the frame itself took.
        const u32 start = m_services.clock();
        if (!stepFrame()) {
            setThrottled(false);
            return;
        }

        const sPacing pacing = choosePacing();
        // A hurry request is ignored while throttled and is cleared on every pass, so it must be
        // made again each frame.
        const bool hurry = m_hurry != 0 && !pacing.throttled;
        m_hurry = 0;
        // With a period of 16 ms and a pass that took 5 ms, the loop sleeps for 11 ms.
        const u32 rest = hurry ? 0 : sleepTime(start, m_services.clock(), pacing.period);
        if (rest > 0) m_services.sleep(rest);
        // Thread priority changes after the sleep and only when the throttle state flips.
        setThrottled(pacing.throttled);

        if (isQuitFlagSet()) {
            setThrottled(false);
            return;
        }
    }
}

bool cPlatform::stepFrame() {
    if (pumpMessages()) return false;
    processFrame();
    return true;
}

bool cPlatform::pumpMessages() {
    // A "raise" request from another copy of the game is handled once per pass, before the queue
    // is drained.
    if (m_guard && m_guard->pollRaise()) bringToFront();
    m_pump.checkDesktop(m_services.clock());
    Host::Event event;
    while (m_pump.poll(event)) {
        // Typed text for a focused text field comes in the layout the game loaded.
        if (event.kind == Host::EventKind::Char && m_input && m_keyboardLayout && m_input->hasCharHandlers())
            m_keyboardLayout->reactivate();
        windowProc(event);
        if (m_quitMessage) {
            // Cleared so the next call starts fresh. Messages after the quit message stay in the
            // queue.
            m_quitMessage = false;
            return true;
        }
    }
    return false;
}

void cPlatform::processFrame() {
    if (m_timer) m_timer->update();
    // Steps posted before this point join frameEvent in time to run in this same frame.
    takePostedSteps();
    frameEvent.fire();
    if (m_input) m_input->update();
    if (m_sound) m_sound->update();
    if (m_hooks.gameUpdate) m_hooks.gameUpdate();
    if (m_debugText) m_debugText->updateText();
    // Updates still run while the window is minimized, or while it is fullscreen and inactive, but
    // nothing is drawn.
    if (m_graphics && !m_minimized && !(m_graphics->isFullscreen() && !m_active)) {
        m_graphics->beginFrame();
        m_graphics->lockBatch();
        if (m_hooks.gameDraw) m_hooks.gameDraw();
        m_graphics->unlockBatch();
        m_graphics->present();
    }
}

cPlatform::sPacing cPlatform::choosePacing() const {
    // Without graphics, the device counts as ready.
    const bool deviceReady = m_graphics ? m_graphics->isDeviceReady() : true;
    return choosePacing(m_minimized != 0, m_active != 0, m_backgroundThrottling != 0, m_graphics != nullptr,
                        deviceReady, m_periods);
}

cPlatform::sPacing cPlatform::choosePacing(bool minimized, bool active, bool backgroundThrottling,
                                           bool hasGraphics, bool deviceReady, const u32 periods[PERIOD_COUNT]) {
    sPacing pacing;
    pacing.throttled = true;
    // Checks are made in order: minimized, then inactive, then lost device. With throttling
    // switched off, an inactive window with a ready device gets the normal period and is not
    // throttled.
    if (minimized && backgroundThrottling) {
        pacing.period = periods[PERIOD_MINIMIZED];
    } else if (!active && backgroundThrottling) {
        pacing.period = periods[PERIOD_INACTIVE];
    } else if (hasGraphics && !deviceReady) {
        // A lost device slows the loop whatever the switch says.
        pacing.period = periods[PERIOD_LOST_DEVICE];
    } else {
        pacing.period = periods[PERIOD_NORMAL];
        pacing.throttled = false;
    }
    return pacing;
}

u32 cPlatform::sleepTime(u32 start, u32 now, u32 period) {
    // The clock wraps; the unsigned difference stays right across it.
    const u32 elapsed = now - start;
    // A period of 0 never sleeps. A pass longer than the period also returns 0.
    return elapsed < period ? period - elapsed : 0;
}

void cPlatform::setThrottled(bool throttled) {
    // The host's priority call is made only on a change of state.
    if (throttled == (m_throttled != 0)) return;
    m_throttled = throttled ? 1 : 0;
    if (m_services.setThreadPriority) m_services.setThreadPriority(throttled);
}
