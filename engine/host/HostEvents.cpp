#include "host/HostEvents.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <cmath>

#include "host/HostWindow.h"
#include "host/HostXWindow.h"

namespace Host {

namespace {

// SDL_RegisterEvents hands out numbers that stay valid for the whole process, also across
// SDL_Quit, so the quit event is registered once.
std::atomic<std::uint32_t> g_quitEventType{0};

// SDL leaves SIGHUP alone: its handler only marks it, and the next poll turns it into a close.
volatile sig_atomic_t g_hangUp = 0;

void onHangUp(int) { g_hangUp = 1; }

void catchHangUp() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = &onHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

void releaseHangUp() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != &onHangUp) return;
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGHUP, &defaults, nullptr);
}

// Next code point of UTF-8 text; malformed or overlong sequences and surrogates give -1 and
// advance one byte.
long nextCodePoint(const unsigned char*& p) {
    const unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int extra;
    long cp;
    long minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return -1;
    }
    const unsigned char* q = p;
    for (int i = 0; i < extra; ++i, ++q) {
        if ((*q & 0xC0) != 0x80) return -1;  // also stops at the terminator
        cp = (cp << 6) | (*q & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    p = q;
    return cp;
}

// The window of a window event; null without video or for events made up by tests.
SDL_Window* windowFromId(std::uint32_t id) {
    return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(id) : nullptr;
}

bool isEnterKey(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

// The control character the character queue takes for a key press that SDL's text input leaves
// out (Backspace, Tab, Enter, Escape, Ctrl+letter); 0 for none.
std::uint32_t controlCharFor(const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: break;
    }
    if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z)
        return static_cast<std::uint32_t>(key.sym - SDLK_a + 1);
    return 0;
}

}  // namespace

bool initEvents(std::string& error) {
    // The window's close button comes as a window event; without this SDL would add a quit
    // event of its own after it, and the close hook would run twice.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (g_quitEventType.load() == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) {
            error = "no SDL event number is left for the quit message";
            SDL_Quit();
            return false;
        }
        g_quitEventType.store(type);
    }
    g_hangUp = 0;
    catchHangUp();
    return true;
}

void quitSdl() {
    quitVideo();
    SDL_Quit();
    releaseHangUp();
}

bool postQuit() {
    const std::uint32_t type = g_quitEventType.load();
    if (type == 0 || !SDL_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    return SDL_PushEvent(&event) == 1;
}

std::vector<DesktopMode> readDesktopModes() {
    std::vector<DesktopMode> modes;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return modes;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        DesktopMode m;
        if (SDL_GetDesktopDisplayMode(i, &mode) == 0) {
            m.width = mode.w;
            m.height = mode.h;
            m.refreshRate = mode.refresh_rate;
            m.format = mode.format;
        }
        modes.push_back(m);
    }
    return modes;
}

EventPump::EventPump(DesktopModeReader readModes) : m_readModes(readModes) {}

bool EventPump::poll(Event& out) {
    const bool windowLost = takeXWindowLoss();
    if (g_hangUp || windowLost) {
        g_hangUp = 0;
        queue(EventKind::Close);
    }
    while (m_pending.empty()) {
        SDL_Event event;
        if (SDL_PollEvent(&event) != 1) return false;
        translate(event);
    }
    out = m_pending.front();
    m_pending.pop_front();
    return true;
}

bool EventPump::checkDesktop(std::uint32_t nowMs) {
    if (m_haveModes && nowMs - m_lastDesktopCheck < kDesktopCheckIntervalMs) return false;
    m_lastDesktopCheck = nowMs;
    if (!desktopChanged()) return false;
    queue(EventKind::DisplayChanged);
    return true;
}

void EventPump::takeInput(std::vector<InputRecord>& records) {
    records.clear();
    records.swap(m_input);
}

void EventPump::translate(const SDL_Event& event) {
    const std::uint32_t quitType = g_quitEventType.load();
    if (quitType != 0 && event.type == quitType) {
        queue(EventKind::Quit);
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        // SIGINT, SIGTERM and the session's end take the close button's road.
        queue(EventKind::Close);
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event);
        break;
    case SDL_DISPLAYEVENT:
        queue(EventKind::DisplayChanged);
        // Already reported: the next comparison starts from the new modes.
        m_haveModes = false;
        desktopChanged();
        break;
    case SDL_TEXTINPUT:
        // Typed with the left Alt held, a letter is a system key (no character, as for the key
        // itself). Right Alt stays out of this: it is AltGr on many layouts.
        if (!m_leftAltHeld) queueText(event.text.text);
        break;
    case SDL_KEYDOWN:
        m_leftAltHeld = (event.key.keysym.mod & KMOD_LALT) != 0;
        if (!event.key.repeat) record(InputKind::Key, event.key.keysym.scancode, 1, event.key.timestamp);
        translateKeyDown(event);
        break;
    case SDL_KEYUP:
        m_leftAltHeld = (event.key.keysym.mod & KMOD_LALT) != 0;
        record(InputKind::Key, event.key.keysym.scancode, 0, event.key.timestamp);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        record(InputKind::Button, event.button.button, event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0,
               event.button.timestamp);
        if (!m_input.empty() && m_input.back().kind == InputKind::Button) {
            m_input.back().x = event.button.x;
            m_input.back().y = event.button.y;
            m_input.back().positioned = true;
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Smooth-scrolling devices report fractions of a notch in preciseY only.
        const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                              : event.wheel.preciseY;
        const float units = notches * static_cast<float>(kWheelUnitsPerNotch);
        if (std::isfinite(units) && std::fabs(units) < 1e9f) {
            const std::int32_t rounded = static_cast<std::int32_t>(std::lround(units));
            if (rounded != 0) record(InputKind::Wheel, 0, rounded, event.wheel.timestamp);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        recordMotion(event);
        queue(EventKind::MouseMove, 0, event.motion.x, event.motion.y);
        break;
    default:
        break;
    }
}

void EventPump::translateWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimized = true;
        queue(EventKind::Minimized);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: {
        m_minimized = false;
        queue(event.window.event == SDL_WINDOWEVENT_RESTORED ? EventKind::Restored : EventKind::Maximized);
        // Restoring activates the window; a gain that came while it was still minimized was
        // held back, and the window would otherwise stay inactive.
        if (m_gainWhileMinimized) {
            m_gainWhileMinimized = false;
            SDL_Window* window = windowFromId(event.window.windowID);
            if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) {
                queueFocus(true, event.window.timestamp);
                if (desktopChanged()) queue(EventKind::DisplayChanged);
            }
        }
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The release of a key held when the focus moved is not seen.
        m_leftAltHeld = false;
        if (isMinimized(event.window.windowID)) {
            m_gainWhileMinimized = true;
            break;
        }
        m_gainWhileMinimized = false;
        queueFocus(true, event.window.timestamp);
        if (desktopChanged()) queue(EventKind::DisplayChanged);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_gainWhileMinimized = false;
        m_leftAltHeld = false;
        queueFocus(false, event.window.timestamp);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        queue(EventKind::Close);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A window manager carries out a fullscreen switch (or resizes the window) when it likes;
        // the picture is drawn again at the new size.
        queue(EventKind::Resized, 0, event.window.data1, event.window.data2);
        queue(EventKind::Exposed);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        queue(EventKind::Exposed);
        break;
    default:
        break;
    }
}

void EventPump::translateKeyDown(const SDL_Event& event) {
    const SDL_Keysym& key = event.key.keysym;
    if (key.mod & KMOD_ALT) {
        // Alt combinations are system keys: no characters, only the fullscreen switch.
        if (isEnterKey(key.sym) && !event.key.repeat) queue(EventKind::ToggleFullscreen);
        return;
    }
    const std::uint32_t c = controlCharFor(key);
    if (c != 0) queue(EventKind::Char, c);
}

void EventPump::queueText(const char* utf8) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        const long cp = nextCodePoint(p);
        if (cp < 0) continue;
        if (cp < 0x10000) {
            queue(EventKind::Char, static_cast<std::uint32_t>(cp));
        } else {
            const long v = cp - 0x10000;
            queue(EventKind::Char, static_cast<std::uint32_t>(0xD800 + (v >> 10)));
            queue(EventKind::Char, static_cast<std::uint32_t>(0xDC00 + (v & 0x3FF)));
        }
    }
}

void EventPump::queue(EventKind kind, std::uint32_t code, int x, int y) {
    Event e;
    e.kind = kind;
    e.code = code;
    e.x = x;
    e.y = y;
    m_pending.push_back(e);
}

void EventPump::record(InputKind kind, std::uint32_t code, std::int32_t value, std::uint32_t timestamp) {
    if (m_input.size() >= kMaxInputRecords) return;
    InputRecord r;
    r.kind = kind;
    r.code = code;
    r.value = value;
    r.timestamp = timestamp;
    m_input.push_back(r);
}

void EventPump::recordMotion(const SDL_Event& event) {
    if (m_input.size() >= kMaxInputRecords) return;
    InputRecord r;
    r.kind = InputKind::Motion;
    r.x = event.motion.x;
    r.y = event.motion.y;
    r.dx = event.motion.xrel;
    r.dy = event.motion.yrel;
    r.timestamp = event.motion.timestamp;
    m_input.push_back(r);
}

void EventPump::queueFocus(bool gained, std::uint32_t timestamp) {
    queue(gained ? EventKind::FocusGained : EventKind::FocusLost);
    // Kept beyond the cap for device records: without it the devices would take input from the
    // background for their own. Still bounded for a run that never takes the records.
    if (m_input.size() >= 2 * kMaxInputRecords) return;
    InputRecord r;
    r.kind = InputKind::Focus;
    r.value = gained ? 1 : 0;
    r.timestamp = timestamp;
    m_input.push_back(r);
}

bool EventPump::isMinimized(std::uint32_t windowId) const {
    if (SDL_Window* window = windowFromId(windowId))
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
    return m_minimized;
}

bool EventPump::desktopChanged() {
    std::vector<DesktopMode> modes = m_readModes();
    // Without video there is nothing to compare; the modes seen once it runs become the base.
    if (modes.empty()) return false;
    if (!m_haveModes) {
        m_modes.swap(modes);
        m_haveModes = true;
        return false;
    }
    if (modes == m_modes) return false;
    m_modes.swap(modes);
    return true;
}

}  // namespace Host
