#pragma once
// The root of the running program: the platform object creates every engine service in one fixed
// order and releases them in the reverse order, owns the game window and the paced main loop,
// and offers the rest of the program its events, quit, URLs, command-line queries, background
// throttling and the language.
#include <vector>

#include "core/Delegate.h"
#include "core/Event.h"
#include "core/LogHook.h"
#include "core/Mutex.h"
#include "core/Singleton.h"
#include "core/StartupConfig.h"
#include "core/String.h"
#include "core/Types.h"
#include "host/HostEvents.h"
#include "platform/PlatformServices.h"

class cCommandLine;
class cDevice;
class cEnvTags;
class cFileManager;
class cInstanceGuard;
class cLogManager;
class cPrefs;
class cSettings;
class cStringManager;
class iTime;

// The game's side of the platform run. Any hook may be null (it is then skipped).
struct sGameHooks {
    void (*gameInit)() = nullptr;
    void (*gameShutdown)() = nullptr;
    void (*gameUpdate)() = nullptr;
    void (*gameDraw)() = nullptr;
    // The window's close button (also Ctrl+C and the session's end).
    void (*onWindowClose)() = nullptr;
    // Fills the start-up record before the file manager exists.
    void (*getAssetFolders)(sStartupConfig& config) = nullptr;
};

class iPlatform : public Singleton<iPlatform> {
public:
    // Fired when the window becomes active and is not minimized.
    cEvent activateEvent;
    // Fired when the window becomes inactive.
    cEvent deactivateEvent;
    // Fired once per frame on the main thread, right after the timer update. Other threads
    // hand their steps to it through postToFrameEvent.
    cEvent frameEvent;

    virtual ~iPlatform();

    // Ends the main loop: through the window's message queue when the window exists, else by
    // the quit flag. Safe from any thread once the window exists.
    virtual void quit() = 0;
    virtual bool isActive() = 0;
    // Opens an http or https address in the user's browser; anything else is refused with a
    // warning in the log.
    virtual void openUrl(const LMH::String& url) = 0;
    // Creates the mouse cursor once, when the input and graphics switches are on; null when
    // there is none.
    virtual iPlatformCursor* createCursor() = 0;
    virtual bool hasOption(const LMH::String& name) = 0;
    virtual LMH::String getOption(const LMH::String& name) = 0;
    virtual void enableBackgroundThrottle() = 0;
    virtual void disableBackgroundThrottle() = 0;
    // The next frame starts without waiting out the rest of this one's period, for a frame whose
    // screen doesn't change; a throttled loop still waits. Asked anew each frame.
    virtual void hurryNextFrame() {}
    // Keeps the first entry of a comma-separated list.
    virtual void setLanguage(const LMH::String& list) = 0;
    virtual LMH::String getLanguage();
    LMH::String getLocale() { return getLanguage(); }
    // The store's rating address: none on this platform.
    virtual LMH::String getRateLink();
    // No leaderboard service on this platform.
    virtual void submitLeaderboardScore(const LMH::String& leaderboardId, i64 score);

    // The start-up record: the game's asset-folder hook fills it during start-up.
    sStartupConfig& getStartupConfig();

    // Any thread: the step (a newly created delegate, owned from here on) is subscribed to
    // frameEvent at the start of the next frame. Steps run once only if they remove themselves.
    void postToFrameEvent(iDelegate0<void>* step);
    // Any thread: deletes every posted step equal to the key that has not reached frameEvent yet
    // (the key is always deleted). Steps already subscribed are removed from frameEvent as usual.
    void cancelPostedSteps(iDelegate0<void>* key);

protected:
    // Registers the singleton; the language becomes empty and the start-up record its defaults.
    iPlatform();
    // Main thread: subscribes the posted steps to frameEvent, in posting order.
    void takePostedSteps();

private:
    cMutex m_inboxLock;
    std::vector<iDelegate0<void>*> m_inbox;
};

class cPlatform : public iPlatform {
public:
    // Frame periods in milliseconds.
    enum ePeriod { PERIOD_NORMAL = 0, PERIOD_MINIMIZED, PERIOD_INACTIVE, PERIOD_LOST_DEVICE, PERIOD_COUNT };

    // The period of one pass of the main loop and whether the thread runs below normal priority.
    struct sPacing {
        u32 period = 0;
        bool throttled = false;
    };

    // Start-up: creates every service in order, logging each step on the "game" log. A failure
    // leaves the services created so far alive (the error report uses them) and clears the
    // process-wide platform pointer.
    cPlatform(const LMH::String& commandLine, u16 iconId, const sGameHooks& hooks, const sPlatformServices& services);
    // Shut-down: releases the services in the reverse order, logging each step.
    ~cPlatform() override;

    void quit() override;
    bool isActive() override { return m_active != 0; }
    void openUrl(const LMH::String& url) override;
    iPlatformCursor* createCursor() override;
    bool hasOption(const LMH::String& name) override;
    LMH::String getOption(const LMH::String& name) override;
    void enableBackgroundThrottle() override { m_backgroundThrottling = 1; }
    void disableBackgroundThrottle() override { m_backgroundThrottling = 0; }
    void hurryNextFrame() override { m_hurry = 1; }
    void setLanguage(const LMH::String& list) override;

    // Runs frames until the program quits.
    void runMessageLoop();
    // One pass of the loop without its pacing: the window's messages, then the frame. False,
    // with no frame run, when the quit message came.
    bool stepFrame();
    // One frame: timer, frame event, input, sound, the game's update, debug text, drawing.
    void processFrame();
    // Answers one message of the window's queue.
    void windowProc(const Host::Event& event);
    // Alt+Enter: flips the preference "Graphics::fullscreen" and asks graphics for a reset.
    void toggleFullscreen();

    // The pacing of the next sleep from the current flags.
    sPacing choosePacing() const;
    static sPacing choosePacing(bool minimized, bool active, bool backgroundThrottling, bool hasGraphics,
                                bool deviceReady, const u32 periods[PERIOD_COUNT]);
    // How long to sleep after a pass that started at start when the clock now says now.
    static u32 sleepTime(u32 start, u32 now, u32 period);
    // A frame rate of the "Sleep" section as a period: 1000 / rate, 0 for 0.
    static u32 periodFromRate(u32 rate);
    // The client size from "Graphics" width and height and the "-forced_scale" option.
    void getWindowSize(u32& width, u32& height);

    // The running instance's guard, polled once per frame for a "raise" request.
    void setInstanceGuard(cInstanceGuard* guard) { m_guard = guard; }

    bool isMinimized() const { return m_minimized != 0; }
    bool isThrottled() const { return m_throttled != 0; }
    bool isBackgroundThrottling() const { return m_backgroundThrottling != 0; }
    u32 getPeriod(ePeriod which) const { return m_periods[which]; }
    iPlatformWindow* getWindow() const { return m_window; }
    iPlatformGraphics* getGraphics() const { return m_graphics; }
    // Null when the debug text is switched off or not made yet.
    iPlatformDebugText* getDebugText() const { return m_debugText; }
    // The translated window messages and the raw input records of the frame.
    Host::EventPump& getEventPump() { return m_pump; }
    const sGameHooks& getGameHooks() const { return m_hooks; }

    // The object under construction or running; null before, after, and after a failed start-up.
    static cPlatform* getPlatformObject();
    // Set by quit while there is no window.
    static bool isQuitFlagSet();

private:
    void startUp(const LMH::String& commandLine);
    void createServices();
    void readFramePeriods();
    void createWindow();
    void checkOpenGl();
    // Drains the queue; true when the quit message came.
    bool pumpMessages();
    void bringToFront();
    void setThrottled(bool throttled);
    void logLine(const LMH::String& text, eLogLevel level = LEVEL_NOTICE);

    sGameHooks m_hooks;
    sPlatformServices m_services;

    iPlatformGraphics* m_graphics = nullptr;
    iPlatformInput* m_input = nullptr;
    iPlatformKeyboardLayout* m_keyboardLayout = nullptr;
    iPlatformSound* m_sound = nullptr;
    cLogManager* m_logManager = nullptr;
    cFileManager* m_fileManager = nullptr;
    cSettings* m_settings = nullptr;
    cEnvTags* m_envTags = nullptr;
    cCommandLine* m_commandLine = nullptr;  // null when the command line was there before us
    iPlatformService* m_resourceManager = nullptr;
    iPlatformService* m_fontManager = nullptr;
    cStringManager* m_stringManager = nullptr;
    iTime* m_timer = nullptr;
    cPrefs* m_prefs = nullptr;
    iPlatformCursor* m_cursor = nullptr;  // not owned
    cDevice* m_device = nullptr;
    iPlatformDebugText* m_debugText = nullptr;
    iPlatformService* m_httpSession = nullptr;

    u8 m_minimized = 0;
    u8 m_active = 1;
    u8 m_throttled = 0;
    u8 m_backgroundThrottling = 1;
    u8 m_hurry = 0;
    u32 m_periods[PERIOD_COUNT] = {150, 0, 0, 0};
    iPlatformWindow* m_window = nullptr;

    Host::EventPump m_pump;
    bool m_sdlStarted = false;
    bool m_quitMessage = false;  // the quit message is waiting in the queue
    cInstanceGuard* m_guard = nullptr;
};

// The value of a key of the settings; empty without the settings service.
LMH::String getSetting(const LMH::String& section, const LMH::String& key);

// The whole run: takes the single-instance guard (a default guard for the running program when
// none is given), hands the pack key to the pack reader, builds the platform, runs the game's
// init hook, the main loop and the game's shut-down hook, flushes the pending releases and
// deletes the platform. The guard is released on every way out, exceptions included, which
// pass on to the caller. Returns at once when another copy runs.
void runPlatform(const LMH::String& commandLine, u16 iconId, const sGameHooks& hooks,
                 const sPlatformServices& services, cInstanceGuard* guard = nullptr);
