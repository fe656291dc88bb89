/*
 * Fills an sPlatformServices with the factories and callbacks the platform calls. These cover the
 * OpenGL check, a window wrapping Host::Window, a cGraphics that makes its device over that
 * window's native handle, and the resource manager with "pvr" files as textures. They also cover
 * sound, fonts, input read from the platform's event pump, a keyboard layout fed by
 * config/language.ini, and clock, sleep and thread priority. Graphics and input look up the window
 * given by createWindow when they are made, so that window must exist first, and graphics throws
 * unless it is open. The thread-priority callback holds one cThreadPriority through a shared_ptr,
 * so every copy of the services shares its state.
 */
#include "services/DefaultServices.h"

#include <climits>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostClock.h"
#include "host/HostPriority.h"
#include "host/HostWindow.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "media/SoundManager.h"
#include "host/InputDevices.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/KeyboardLayout.h"
#include "platform/Platform.h"

namespace {

class cHostWindow : public iPlatformWindow {
public:
    bool create(const LMH::String& title, u32 width, u32 height, std::string& error) override {
        // The sizes are passed on as int below, so anything above INT_MAX is refused before the
        // casts.
        if (width > static_cast<u32>(INT_MAX) || height > static_cast<u32>(INT_MAX)) {
            error = "the size is too large";
            return false;
        }
        // 32 stays when fromString leaves colorBits untouched; only a value of exactly 16 asks the
        // window for 16-bit colour.
        u32 colorBits = 32;
        LMH::fromString(getSetting(LMH::String("Graphics"), LMH::String("colorbit")), colorBits);
        m_window.preferSixteenBitColor(colorBits == 16);
        return m_window.create(title.toUtf8(), static_cast<int>(width), static_cast<int>(height), error);
    }
    void setIcon(const LMH::String& bmpPath) override { m_window.setIconFromBmp(bmpPath.toUtf8()); }
    void show() override { m_window.show(); }
    void hide() override { m_window.hide(); }
    void restore() override { m_window.restore(); }
    void raise() override { m_window.raise(); }
    bool isMinimized() override { return m_window.isMinimized(); }
    Host::Window* hostWindow() override { return &m_window; }

private:
    Host::Window m_window;
};

// The main thread's priority. An ordinary user can't take a lowered priority back, so it is
// lowered only where the way back is open; otherwise the sleeps alone give the processor back.
class cThreadPriority {
public:
    // A repeat call while lowered does nothing. A failure to lower is logged only once over the
    // object's life. Going back to normal restores m_previousNice only when this object did the
    // lowering.
    void set(bool belowNormal) {
        if (belowNormal) {
            if (m_lowered) return;
            const Host::PriorityChange change = Host::lowerThreadPriority(m_previousNice);
            if (change == Host::PriorityChange::Lowered) {
                m_lowered = true;
            } else if (!m_reported) {
                m_reported = true;
                Debug::logLine("game", LEVEL_DEBUG,
                               change == Host::PriorityChange::NotRestorable
                                   ? LMH::String("  thread priority stays normal in the background: it could not "
                                                 "be restored afterwards")
                                   : LMH::String("  thread priority stays normal in the background: the system "
                                                 "refused to lower it"));
            }
        } else if (m_lowered) {
            // The flag is cleared before restoring, so a later set(true) tries to lower again.
            m_lowered = false;
            Host::restoreThreadPriority(m_previousNice);
        }
    }

private:
    bool m_lowered = false;
    bool m_reported = false;
    int m_previousNice = 0;
};

// "COMMON"/"input_language" of config/language.ini; empty when the file is missing.
LMH::String readInputLanguage() {
    const LMH::String name("config/language.ini");
    iFileManager* files = iFileManager::getInstance();
    iResourceManager* resources = iResourceManager::getInstance();
    // Without either service or the file, the keyboard layout gets an empty language rather than
    // an error.
    if (!files || !resources || !files->exists(name)) return LMH::String();
    resources->load(name);
    // The guard unloads the ini on every way out, including when getIni or getValue throws. It
    // exists only after load returned, so a failed load unloads nothing. The result string is
    // built before the guard runs, and name, declared first, outlives it.
    struct Release {
        iResourceManager* resources;
        const LMH::String& name;
        ~Release() { resources->unload(name); }
    } release{resources, name};
    return resources->getIni(name)->getValue(LMH::String("COMMON"), LMH::String("input_language"));
}

}  // namespace

sPlatformServices makeDefaultPlatformServices() {
    sPlatformServices services;
    // On success detail is overwritten with the driver name. On failure it keeps what initVideo
    // left in it, and noDisplay chooses between the two failure results.
    services.checkOpenGl = [](std::string& detail) {
        bool noDisplay = false;
        if (Host::initVideo(detail, &noDisplay)) {
            detail = Host::currentVideoDriver();
            return eVideoCheck::Ready;
        }
        return noDisplay ? eVideoCheck::NoDisplay : eVideoCheck::NoOpenGl;
    };
    services.createWindow = []() -> std::unique_ptr<iPlatformWindow> { return std::make_unique<cHostWindow>(); };
    services.createGraphics = [](cPlatform& platform) -> std::unique_ptr<iPlatformGraphics> {
        // The window is looked up now, when graphics is created, not when the services are built.
        Host::Window* window = platform.getWindow() ? platform.getWindow()->hostWindow() : nullptr;
        if (!window || !window->isOpen()) throw Debug::Exception(LMH::String("Can't create OpenGL: there is no game window."));
        // The device factory keeps the raw window pointer, so the window must outlive the graphics
        // object holding it.
        return std::make_unique<cGraphics>([window](std::string& error) {
            return Host::createGlGraphicsDevice(window->native(), error);
        });
    };
    services.createResourceManager = []() -> std::unique_ptr<iPlatformService> {
        std::unique_ptr<cResourceManager> manager(new cResourceManager());
        manager->registerExtension(LMH::String("pvr"), RK_TEXTURE);
        return manager;
    };
    services.createSound = []() -> std::unique_ptr<iPlatformSound> { return std::make_unique<SoundManager>(); };
    services.createFontManager = []() -> std::unique_ptr<iPlatformService> { return std::make_unique<cFontManager>(); };
    services.createInput = [](cPlatform& platform) -> std::unique_ptr<iPlatformInput> {
        Host::Window* window = platform.getWindow() ? platform.getWindow()->hostWindow() : nullptr;
        // Focus is sampled once, when input is created; with no window the devices start
        // unfocused.
        const bool focused = window && window->hasInputFocus();
        Host::EventPump* pump = &platform.getEventPump();
        // The devices read their records through the pump pointer captured here, so the platform's
        // event pump must outlive the input service.
        return std::make_unique<cInput>(platform.deactivateEvent, [pump, focused] {
            return Host::createPumpInputDevices(
                [pump](std::vector<Host::InputRecord>& records) { pump->takeInput(records); }, focused);
        });
    };
    services.createKeyboardLayout = []() -> std::unique_ptr<iPlatformKeyboardLayout> {
        return std::make_unique<cKeyboardLayout>(&readInputLanguage);
    };
    services.clock = []() -> u32 { return hostClockMs(); };
    services.sleep = [](u32 milliseconds) { hostSleepMs(milliseconds); };
    std::shared_ptr<cThreadPriority> priority = std::make_shared<cThreadPriority>();
    services.setThreadPriority = [priority](bool belowNormal) { priority->set(belowNormal); };
    return services;
}
