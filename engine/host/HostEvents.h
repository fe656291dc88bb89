#pragma once
// SDL's event queue seen as the few window messages the platform answers, plus the raw input
// records that the input service reads once per frame. Everything here runs on the main thread
// except postQuit.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

union SDL_Event;

namespace Host {

// Starts SDL with its event queue and timers only, so a run without graphics needs no display,
// and registers the quit event (once per process). From here on SDL turns SIGINT and SIGTERM
// into a close request, and so does SIGHUP here (the terminal went away), each where its action
// is the default one. False, with SDL's reason in error, when SDL can't start.
bool initEvents(std::string& error);
// Stops every part of SDL that was started (events, timers, video) and drops queued events;
// SIGHUP gets its default action back.
void quitSdl();
// Queues the quit message (EventKind::Quit). Safe from any thread; false when the event queue
// is not running.
bool postQuit();

enum class EventKind {
    Quit,              // postQuit: the loop ends
    Close,             // the window's close button, SIGINT/SIGTERM/SIGHUP, the session ending, or the
                       // window taken away from outside (HostXWindow.h)
    Minimized,
    Restored,
    Maximized,
    FocusGained,       // never reported while the window is minimized
    FocusLost,
    DisplayChanged,    // displays added, removed or turned, or a desktop mode changed
    Resized,           // x, y: the window's client area as SDL reports it (not always the real size)
    Char,              // code: one UTF-16 code unit of typed text or a control character
    ToggleFullscreen,  // Alt+Enter
    MouseMove,         // x, y: the pointer in the window's client area
    Exposed,           // the window's picture has to be shown again (uncovered, shown, resized)
};

struct Event {
    EventKind kind = EventKind::Quit;
    std::uint32_t code = 0;
    int x = 0;
    int y = 0;
};

enum class InputKind {
    Key,     // code: SDL scancode; value 1 down, 0 up (key repeats are not recorded)
    Button,  // code: SDL button (1 left, 2 middle, 3 right, 4, 5); value 1 down, 0 up
    Wheel,   // value: 1/120 of a notch (so fractions of a notch survive), positive away from the user
    Motion,  // x, y: the pointer in the window's client area; dx, dy: relative movement in pixels
    Focus,   // value 1 the window gained the keyboard focus, 0 it lost it
};

struct InputRecord {
    InputKind kind = InputKind::Key;
    std::uint32_t code = 0;
    std::int32_t value = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint32_t timestamp = 0;  // milliseconds of SDL's clock
    // A button's x and y are where the pointer was when it changed.
    bool positioned = false;
};

// Units of InputKind::Wheel per notch.
constexpr std::int32_t kWheelUnitsPerNotch = 120;

// One display's desktop mode, compared to notice resolution changes that SDL reports no event for.
struct DesktopMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    std::uint32_t format = 0;
    bool operator==(const DesktopMode& o) const {
        return width == o.width && height == o.height && refreshRate == o.refreshRate && format == o.format;
    }
};
typedef std::vector<DesktopMode> (*DesktopModeReader)();
// Every display's desktop mode; empty while video is not running.
std::vector<DesktopMode> readDesktopModes();

// Drains SDL's queue and hands out translated events one by one. Key, button, wheel and motion
// events are also appended to the input buffer, which holds at most kMaxInputRecords of them
// (later ones are dropped until the buffer is taken); focus changes are always appended, in
// order with the others, so the input devices know which records came before a focus loss.
class EventPump {
public:
    static constexpr std::size_t kMaxInputRecords = 4096;
    // At most one desktop comparison per this many milliseconds from checkDesktop.
    static constexpr std::uint32_t kDesktopCheckIntervalMs = 1000;

    explicit EventPump(DesktopModeReader readModes = &readDesktopModes);

    // The next event, without blocking; false when the queue is empty. SDL events that mean
    // nothing to the platform are dropped on the way.
    bool poll(Event& out);

    // Call once per frame, before draining: at most once every kDesktopCheckIntervalMs compares
    // the desktop modes with the last ones seen and queues DisplayChanged when they differ.
    // The first call only takes the modes. True when it queued the event.
    bool checkDesktop(std::uint32_t nowMs);

    // Moves the input records gathered since the last call into records (replacing its content).
    void takeInput(std::vector<InputRecord>& records);

private:
    void translate(const SDL_Event& event);
    void translateWindowEvent(const SDL_Event& event);
    void translateKeyDown(const SDL_Event& event);
    void queueText(const char* utf8);
    void queue(EventKind kind, std::uint32_t code = 0, int x = 0, int y = 0);
    void record(InputKind kind, std::uint32_t code, std::int32_t value, std::uint32_t timestamp);
    void recordMotion(const SDL_Event& event);
    void queueFocus(bool gained, std::uint32_t timestamp);
    bool isMinimized(std::uint32_t windowId) const;
    bool desktopChanged();

    std::deque<Event> m_pending;
    std::vector<InputRecord> m_input;
    DesktopModeReader m_readModes;
    std::vector<DesktopMode> m_modes;
    bool m_haveModes = false;
    std::uint32_t m_lastDesktopCheck = 0;
    bool m_minimized = false;         // as the window events said; used when SDL has no such window
    bool m_gainWhileMinimized = false;  // a focus gain arrived while minimized and no loss since
    bool m_leftAltHeld = false;         // as the last key event said
};

}  // namespace Host
