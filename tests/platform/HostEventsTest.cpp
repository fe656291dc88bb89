/*
 * Checks how Host::EventPump turns SDL events into the game's window events and input records.
 * Each check pushes hand-made SDL_Events onto SDL's queue, drains the pump and compares the
 * result, written as a space-separated list, with the expected text. Input records are read
 * separately through takeInput. Desktop-mode checks give the pump a counting mode reader and
 * explicit millisecond clock values. Signal checks run in forked children, so a SIGHUP left at its
 * default action ends only the child.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/HostEvents.h"

namespace {

using Host::EventKind;

// SDL with events only: no display is needed to push and translate made-up events.
class EventQueue : public ::testing::Test {
protected:
    // ASSERT_TRUE stops the test when the event subsystem cannot start, and prints the error text
    // that initEvents filled in.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Host::initEvents(error)) << error;
    }
    // Shuts SDL down after every test, so the next SetUp starts it again.
    void TearDown() override { Host::quitSdl(); }
};

// SDL_zero clears the whole union, so fields a helper does not set, such as data1 and data2 here,
// read as 0.
SDL_Event windowEvent(Uint8 which) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.windowID = 77;  // no such window: the pump follows the events alone
    return e;
}

// The translator reports data1 and data2 as the Resized event's x and y.
SDL_Event sizeChanged(int width, int height) {
    SDL_Event e = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    e.window.data1 = width;
    e.window.data2 = height;
    return e;
}

// The pressed or released state follows from the type: only SDL_KEYDOWN gives SDL_PRESSED. A
// nonzero repeat marks a key-repeat event.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

// Asks SDL for the scancode that matches the keycode. Callers that need an exact scancode use
// keyEvent instead.
SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    return keyEvent(SDL_KEYDOWN, sym, SDL_GetScancodeFromKey(sym), mod, repeat);
}

// At most size-1 bytes are copied, and the zeroed event keeps the final byte 0, so the text always
// ends in a terminator.
SDL_Event textEvent(const char* utf8) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event typeOnly(Uint32 type) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    return e;
}

SDL_Event motion(int x, int y, int dx, int dy) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Each event is copied because SDL_PushEvent takes a non-const pointer. It returns 1 once the
// event is queued.
void push(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Polls until the pump has nothing left, so every event it produced from the queued SDL events
// comes back in order.
std::vector<Host::Event> drain(Host::EventPump& pump) {
    std::vector<Host::Event> out;
    Host::Event e;
    while (pump.poll(e)) out.push_back(e);
    return out;
}

const char* kindName(EventKind k) {
    switch (k) {
    case EventKind::Quit: return "Quit";
    case EventKind::Close: return "Close";
    case EventKind::Minimized: return "Minimized";
    case EventKind::Restored: return "Restored";
    case EventKind::Maximized: return "Maximized";
    case EventKind::FocusGained: return "FocusGained";
    case EventKind::FocusLost: return "FocusLost";
    case EventKind::DisplayChanged: return "DisplayChanged";
    case EventKind::Resized: return "Resized";
    case EventKind::Char: return "Char";
    case EventKind::ToggleFullscreen: return "ToggleFullscreen";
    case EventKind::MouseMove: return "MouseMove";
    case EventKind::Exposed: return "Exposed";
    }
    // Any value not listed in the switch prints as "?".
    return "?";
}

// "Kind" or "Char:code" per event, so a mismatch reads as a list.
std::string describe(const std::vector<Host::Event>& events) {
    std::string s;
    for (const Host::Event& e : events) {
        if (!s.empty()) s += ' ';
        s += kindName(e.kind);
        // Char adds its code, and MouseMove and Resized add x,y. For example, a Resized event with
        // x 1280 and y 1024 prints "Resized:1280,1024".
        if (e.kind == EventKind::Char) s += ":" + std::to_string(e.code);
        if (e.kind == EventKind::MouseMove || e.kind == EventKind::Resized)
            s += ":" + std::to_string(e.x) + "," + std::to_string(e.y);
    }
    return s;
}

// An empty expected string means the input must produce no events at all.
struct TranslationCase {
    const char* name;
    std::vector<SDL_Event> input;
    const char* expected;
};

// Cases to note: a focus gain while minimized is held back until the restore, or dropped if focus
// is lost first. SDL_QUIT arrives as Close. Text typed with left Alt held is dropped, but text
// typed with right Alt passes. UTF-8 becomes UTF-16 code units, so a code point above U+FFFF
// yields a surrogate pair, 55357 (0xD83D) and 56832 (0xDE00). Ctrl+a gives 1 and Ctrl+z gives 26.
TEST_F(EventQueue, TranslatesSdlEventsIntoWindowMessages) {
    const TranslationCase cases[] = {
        {"minimize and restore", {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "Minimized Restored"},
        {"maximize", {windowEvent(SDL_WINDOWEVENT_MAXIMIZED)}, "Maximized"},
        {"focus gained and lost",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
         "FocusGained FocusLost"},
        {"a gain while minimized waits for the restore",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "Minimized Restored FocusGained"},
        {"a gain while minimized that was lost again stays away",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         "Minimized FocusLost Restored"},
        {"close button", {windowEvent(SDL_WINDOWEVENT_CLOSE)}, "Close"},
        {"SIGINT or SIGTERM", {typeOnly(SDL_QUIT)}, "Close"},
        {"display added or turned", {typeOnly(SDL_DISPLAYEVENT)}, "DisplayChanged"},
        {"unused window events", {windowEvent(SDL_WINDOWEVENT_MOVED), windowEvent(SDL_WINDOWEVENT_ENTER)}, ""},
        {"a size change carries the new size and wants the picture again", {sizeChanged(1280, 1024)},
         "Resized:1280,1024 Exposed"},
        {"the picture is wanted again", {windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_EXPOSED)},
         "Exposed Exposed"},
        {"Alt+Enter", {keyDown(SDLK_RETURN, KMOD_LALT)}, "ToggleFullscreen"},
        {"Alt+keypad Enter", {keyDown(SDLK_KP_ENTER, KMOD_RALT)}, "ToggleFullscreen"},
        {"Alt+Enter held down toggles once", {keyDown(SDLK_RETURN, KMOD_LALT, 1)}, ""},
        {"Alt+letter and Alt+Backspace give no characters",
         {keyDown(SDLK_a, KMOD_LALT), keyDown(SDLK_BACKSPACE, KMOD_LALT)},
         ""},
        {"text typed with the left Alt held gives no characters",
         {keyDown(SDLK_a, KMOD_LALT), textEvent("a"), keyEvent(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT),
          textEvent("b")},
         "Char:98"},
        {"text typed with AltGr (right Alt) comes through", {keyDown(SDLK_q, KMOD_RALT), textEvent("@")}, "Char:64"},
        {"Alt held while the focus left does not block text afterwards",
         {keyDown(SDLK_TAB, KMOD_LALT), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), textEvent("c")},
         "FocusLost FocusGained Char:99"},
        {"text", {textEvent("\xC3\xA9")}, "Char:233"},
        {"text beyond 16 bits becomes a surrogate pair", {textEvent("a\xF0\x9F\x98\x80")},
         "Char:97 Char:55357 Char:56832"},
        {"malformed text bytes are skipped", {textEvent("\xC3(\xED\xA0\x80\xC0\xAF")}, "Char:40"},
        {"control keys, repeats included",
         {keyDown(SDLK_BACKSPACE), keyDown(SDLK_BACKSPACE, KMOD_NONE, 1), keyDown(SDLK_TAB), keyDown(SDLK_RETURN),
          keyDown(SDLK_KP_ENTER), keyDown(SDLK_ESCAPE)},
         "Char:8 Char:8 Char:9 Char:13 Char:13 Char:27"},
        {"Ctrl+letter", {keyDown(SDLK_a, KMOD_LCTRL), keyDown(SDLK_z, KMOD_RCTRL, 1)}, "Char:1 Char:26"},
        {"Ctrl+Alt+letter (AltGr) and plain letters give no control characters",
         {keyDown(SDLK_a, KMOD_LCTRL | KMOD_RALT), keyDown(SDLK_a), keyDown(SDLK_1, KMOD_LCTRL)},
         ""},
        {"mouse movement", {motion(10, 20, 1, 2)}, "MouseMove:10,20"},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pump for each case, so no state held in a pump carries over from the case before.
        Host::EventPump pump;
        push(c.input);
        EXPECT_EQ(describe(drain(pump)), c.expected);
    }
}

// Host::postQuit comes out as Quit, unlike SDL_QUIT, which the table above expects as Close.
TEST_F(EventQueue, QuitPostedFromAnotherThreadArrivesAsQuit) {
    Host::EventPump pump;
    bool posted = false;
    std::thread poster([&posted] { posted = Host::postQuit(); });
    // Joining before the drain makes sure the posted event is already in the queue.
    poster.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(describe(drain(pump)), "Quit");
}

// The terminal going away (SIGHUP) asks to close, as SIGTERM does; under nohup it stays ignored.
// Once the queue stops SIGHUP has its default action again. In a child: without the handler the
// signal ends the process that gets it.
TEST(EventQueueHangUp, ClosesLikeTerminateUnlessIgnored) {
    // The exit code tells the outcome: 10 means a Close was seen and 11 means none was. 3 means
    // initEvents failed, and 4 means the SIGHUP disposition was not put back after quitSdl.
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "default action");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set before initEvents, so the queue finds the disposition already in place and must
            // respect an ignore.
            signal(SIGHUP, ignored ? SIG_IGN : SIG_DFL);
            std::string error;
            if (!Host::initEvents(error)) _exit(3);
            Host::EventPump pump;
            // raise delivers the signal to this single-threaded child before it returns, so the
            // event is already there when polling starts.
            raise(SIGHUP);
            bool closed = false;
            Host::Event event;
            while (pump.poll(event)) closed = closed || event.kind == EventKind::Close;
            Host::quitSdl();
            // After quitSdl, the SIGHUP disposition must be back to exactly what the child set
            // before initEvents.
            struct sigaction after {};
            sigaction(SIGHUP, nullptr, &after);
            if (after.sa_handler != (ignored ? SIG_IGN : SIG_DFL)) _exit(4);
            // _exit skips atexit handlers and stdio flushing, so the child does not run gtest's
            // shutdown.
            _exit(closed ? 10 : 11);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // If the child was killed instead, the handler was missing and SIGHUP's default action
        // ended it.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), ignored ? 11 : 10);
    }
}

// A plain TEST, not the fixture, so nothing calls quitSdl a second time.
TEST(EventQueueStopped, QuitCannotBePostedWithoutTheQueue) {
    std::string error;
    ASSERT_TRUE(Host::initEvents(error)) << error;
    Host::quitSdl();
    // Once quitSdl has run, postQuit returns false.
    EXPECT_FALSE(Host::postQuit());
}

// Records follow these rules. A key repeat adds nothing. Buttons keep the pointer position and are
// the only records marked positioned. The wheel gives 120 per notch: y 2 gives 240, flipped gives
// -240, and preciseY -0.5 gives -60. A preciseY of 0.001 would be 0.12 and gives no record. Text
// adds no record. A focus loss has value 0 and a gain has value 1.
TEST_F(EventQueue, InputEventsAreKeptForTheInputService) {
    Host::EventPump pump;
    SDL_Event wheelUp = typeOnly(SDL_MOUSEWHEEL);
    wheelUp.wheel.y = 2;
    wheelUp.wheel.preciseY = 2.0f;
    SDL_Event wheelFlipped = wheelUp;
    wheelFlipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event wheelHalf = typeOnly(SDL_MOUSEWHEEL);
    wheelHalf.wheel.preciseY = -0.5f;  // a smooth-scrolling device: y stays 0
    SDL_Event wheelTiny = typeOnly(SDL_MOUSEWHEEL);
    wheelTiny.wheel.preciseY = 0.001f;  // under 1/120 of a notch: nothing
    SDL_Event buttonDown = typeOnly(SDL_MOUSEBUTTONDOWN);
    buttonDown.button.button = SDL_BUTTON_RIGHT;
    buttonDown.button.x = 300;
    buttonDown.button.y = 200;
    SDL_Event buttonUp = typeOnly(SDL_MOUSEBUTTONUP);
    buttonUp.button.button = SDL_BUTTON_RIGHT;
    buttonUp.button.x = 310;
    buttonUp.button.y = 205;
    push({keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0, 1),
          keyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A), buttonDown, buttonUp, wheelUp, wheelFlipped, wheelHalf,
          wheelTiny, motion(5, 5, 3, 0), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), motion(6, 4, -1, -2),
          textEvent("x"), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    // The window events are thrown away; draining is what runs every SDL event through the pump,
    // which keeps the input records.
    drain(pump);

    std::vector<Host::InputRecord> records;
    pump.takeInput(records);
    struct Expected {
        Host::InputKind kind;
        std::uint32_t code;
        std::int32_t value, x, y, dx, dy;
    };
    const Expected expected[] = {
        {Host::InputKind::Key, SDL_SCANCODE_A, 1, 0, 0, 0, 0},  // the repeat is not a change of state
        {Host::InputKind::Key, SDL_SCANCODE_A, 0, 0, 0, 0, 0},
        {Host::InputKind::Button, SDL_BUTTON_RIGHT, 1, 300, 200, 0, 0},  // where the pointer was
        {Host::InputKind::Button, SDL_BUTTON_RIGHT, 0, 310, 205, 0, 0},
        {Host::InputKind::Wheel, 0, 240, 0, 0, 0, 0},
        {Host::InputKind::Wheel, 0, -240, 0, 0, 0, 0},
        {Host::InputKind::Wheel, 0, -60, 0, 0, 0, 0},
        {Host::InputKind::Motion, 0, 0, 5, 5, 3, 0},
        {Host::InputKind::Focus, 0, 0, 0, 0, 0, 0},
        {Host::InputKind::Motion, 0, 0, 6, 4, -1, -2},
        {Host::InputKind::Focus, 0, 1, 0, 0, 0, 0},
    };
    // ASSERT, not EXPECT, so the indexing below stays inside expected.
    ASSERT_EQ(records.size(), sizeof expected / sizeof expected[0]);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].code, expected[i].code);
        EXPECT_EQ(records[i].value, expected[i].value);
        EXPECT_EQ(records[i].x, expected[i].x);
        EXPECT_EQ(records[i].y, expected[i].y);
        EXPECT_EQ(records[i].dx, expected[i].dx);
        EXPECT_EQ(records[i].dy, expected[i].dy);
        EXPECT_EQ(records[i].positioned, expected[i].kind == Host::InputKind::Button);
    }

    // A second takeInput with nothing new in between returns an empty vector.
    pump.takeInput(records);
    EXPECT_TRUE(records.empty()) << "taking the records clears the buffer";
}

// kMaxInputRecords + 5 key presses fill the buffer and 5 are dropped, yet the focus loss that
// follows still goes in, giving kMaxInputRecords + 1 records.
TEST_F(EventQueue, FocusChangesAreKeptWhenTheInputBufferIsFull) {
    Host::EventPump pump;
    std::vector<SDL_Event> burst;
    for (std::size_t i = 0; i < Host::EventPump::kMaxInputRecords + 5; ++i) {
        burst.push_back(keyEvent(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B));
        // Pushing and draining every 500 events keeps at most 500 events in SDL's queue at a time.
        if (burst.size() == 500) {
            push(burst);
            drain(pump);
            burst.clear();
        }
    }
    // The last, partial batch is pushed together with the focus loss.
    burst.push_back(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(burst);
    drain(pump);

    std::vector<Host::InputRecord> records;
    pump.takeInput(records);
    ASSERT_EQ(records.size(), Host::EventPump::kMaxInputRecords + 1);
    EXPECT_EQ(records.back().kind, Host::InputKind::Focus);
    EXPECT_EQ(records.back().value, 0);
}

// Desktop modes as a test sets them; counts the reads.
std::vector<Host::DesktopMode> g_modes;
// readTestModes counts each call and returns a copy of g_modes, so a test can change the modes
// between checks.
int g_modeReads = 0;
std::vector<Host::DesktopMode> readTestModes() {
    ++g_modeReads;
    return g_modes;
}
Host::DesktopMode mode(int w, int h) {
    Host::DesktopMode m;
    m.width = w;
    m.height = h;
    m.refreshRate = 60;
    return m;
}

// checkDesktop takes a 32-bit millisecond time that wraps. The first call, at 0xFFFFFF00, only
// records the modes. 0x100 is 256 + 256 = 512 ms later, and the mode reader is not called. 0x2E8
// is 256 + 744 = 1000 ms later, so it reads the modes, sees the change and queues DisplayChanged.
TEST_F(EventQueue, DesktopModeChangesAreNoticedAtMostOnceASecond) {
    g_modes = {mode(1920, 1080)};
    g_modeReads = 0;
    Host::EventPump pump(&readTestModes);

    EXPECT_FALSE(pump.checkDesktop(0xFFFFFF00u)) << "the first check only takes the modes";
    g_modes = {mode(1280, 720)};
    const int reads = g_modeReads;
    EXPECT_FALSE(pump.checkDesktop(0x00000100u)) << "512 ms later, across the clock's wrap";
    EXPECT_EQ(g_modeReads, reads);
    EXPECT_TRUE(pump.checkDesktop(0x000002E8u));
    EXPECT_EQ(describe(drain(pump)), "DisplayChanged");
    // 0x800 is more than a second after 0x2E8, so the modes are read again, found equal and
    // nothing is queued.
    EXPECT_FALSE(pump.checkDesktop(0x00000800u)) << "an unchanged desktop";

    // Focus gain compares at once; a display event takes the new modes as seen.
    g_modes = {mode(1280, 720), mode(1024, 768)};
    // A focus gain compares the modes at once and adds DisplayChanged right after FocusGained.
    push({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(describe(drain(pump)), "FocusGained DisplayChanged");
    g_modes = {mode(800, 600)};
    // A display event always gives DisplayChanged and keeps the modes it finds, so the later check
    // at 0x10000 finds nothing new and queues nothing.
    push({typeOnly(SDL_DISPLAYEVENT)});
    EXPECT_EQ(describe(drain(pump)), "DisplayChanged");
    EXPECT_FALSE(pump.checkDesktop(0x00010000u));
    EXPECT_TRUE(drain(pump).empty());
}

// A pump built without a mode reader returns false at any time and adds nothing on focus gain.
TEST_F(EventQueue, NoVideoMeansNoDesktopToCompare) {
    Host::EventPump pump;
    EXPECT_FALSE(pump.checkDesktop(0));
    EXPECT_FALSE(pump.checkDesktop(5000));
    push({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(describe(drain(pump)), "FocusGained");
}

}  // namespace
