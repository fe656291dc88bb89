/*
 * Tests for cInput. The key tables come first, then a fixture builds the service over pump input
 * devices whose records come from a vector the test fills. The fixture subscribes a probe to every
 * control code and a listener to the key, axis and gesture events, and each of them writes a short
 * string into one Journal. A test pushes records, then calls frame(), which runs one update() and
 * returns what fired in that update. The Journal and probes outlive the service, because m_input
 * is declared last and so is destroyed first.
 */
#include <gtest/gtest.h>

#include <SDL_mouse.h>
#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/HostWindow.h"
#include "host/InputDevices.h"
#include "platform/Input.h"

namespace {

// What the input service fired, in order: "d:0x200" for a button event, "k:0x10f" for the key
// event, "a:2,-1" for an axis, "c:65"/"p:65" for focused and plain characters, "g:2" for a
// gesture.
class Journal {
public:
    // Every handler appends here in the order it fired, so a test can compare the order of events
    // and not only that they came.
    std::vector<std::string> entries;
    // Gesture payloads are kept in full, in step with the "g:" entries, so their coordinates and
    // scale can be checked.
    std::vector<sGesture> gestures;

    void add(const std::string& s) { entries.push_back(s); }
    // Entries joined with single spaces, with no leading space; no entries give the empty string
    // that the tests expect for quiet frames.
    std::string joined() const {
        std::string s;
        for (const std::string& e : entries) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    void clear() {
        entries.clear();
        gestures.clear();
    }
};

// Lower-case hex with a prefix, e.g. 271 gives "0x10f", matching how the button codes are written
// in the expectations.
std::string hexCode(u32 code) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", code);
    return buffer;
}

// One per control code: the handler for code n writes "d:" and n, so the journal shows which code
// fired.
struct ButtonProbe {
    Journal* journal;
    u32 code;
    void fired() { journal->add("d:" + hexCode(code)); }
};

struct Listener {
    Journal* journal;
    void onKey(eControl code) { journal->add("k:" + hexCode(code)); }
    void onAxis(eMouseAxis axis, int value) { journal->add("a:" + std::to_string(axis) + "," + std::to_string(value)); }
    void onFocusedChar(int c) { journal->add("c:" + std::to_string(c)); }
    void onChar(int c) { journal->add("p:" + std::to_string(c)); }
    // The kind goes into the text and the payload into the gesture list, one of each per event.
    void onGesture(u32 kind, sGesture g) {
        journal->add("g:" + std::to_string(kind));
        journal->gestures.push_back(g);
    }
};

// A character handler that counts its own deletion.
class CountedCharHandler : public iDelegate1<void, int> {
public:
    // The counter belongs to the test; the destructor raises it, so the test can see when the
    // service deletes a handler it was given.
    explicit CountedCharHandler(int* deleted) : m_deleted(deleted) {}
    ~CountedCharHandler() override { ++*m_deleted; }
    void invoke(int) override {}
    // Equal only to itself, so a freshly made handler used as a removal key matches none.
    bool equals(const iDelegate1<void, int>& other) const override { return &other == this; }

private:
    int* m_deleted;
};

// The input service on the pump's devices, fed with records the test writes; every event is
// subscribed to the journal.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { create(true); }

    // Any earlier service is destroyed before the new one is built, since a second cInput
    // alongside a live one throws (see the lifecycle test).
    void create(bool focused) {
        m_input.reset();
        m_input.reset(new cInput(m_deactivate, [this, focused] {
            return Host::createPumpInputDevices(
                [this](std::vector<Host::InputRecord>& records) {
                    // Clear then swap: the device gets exactly what the test queued, and m_pending
                    // is left empty for the next frame's records.
                    records.clear();
                    records.swap(m_pending);
                },
                focused);
        }));
        // Sized once before any handler is added: the handlers keep pointers into this vector, and
        // resizing it later would leave them dangling.
        m_probes.assign(CONTROL_COUNT, ButtonProbe{&m_journal, 0});
        for (u32 code = 0; code < CONTROL_COUNT; ++code) {
            m_probes[code].code = code;
            m_input->addButtonHandler(code, new MethodDelegate0<ButtonProbe, void>(&m_probes[code], &ButtonProbe::fired));
        }
        m_input->addKeyHandler(new MethodDelegate1<Listener, void, eControl>(&m_listener, &Listener::onKey));
        m_input->addAxisHandler(new MethodDelegate2<Listener, void, eMouseAxis, int>(&m_listener, &Listener::onAxis));
        m_input->addGestureHandler(new MethodDelegate2<Listener, void, u32, sGesture>(&m_listener, &Listener::onGesture));
        m_input->update();  // the first read of each device acquires it
        // The acquiring update may fire events of its own, which must not show up in a test's
        // first frame.
        m_journal.clear();
    }

    // Only the kind, code and value are set; position and movement stay at their defaults, which
    // unpositioned key, button, wheel and focus records use.
    void record(Host::InputKind kind, u32 code, i32 value) {
        Host::InputRecord r;
        r.kind = kind;
        r.code = code;
        r.value = value;
        m_pending.push_back(r);
    }
    void key(SDL_Scancode scancode, bool down) { record(Host::InputKind::Key, scancode, down ? 1 : 0); }
    void button(u32 sdlButton, bool down) { record(Host::InputKind::Button, sdlButton, down ? 1 : 0); }
    // Wheel units as the service takes them: by the wheel test's table, 120 make one axis step.
    void wheel(i32 units) { record(Host::InputKind::Wheel, 0, units); }
    void focus(bool gained) { record(Host::InputKind::Focus, 0, gained ? 1 : 0); }
    void motion(i32 x, i32 y, i32 dx, i32 dy) {
        Host::InputRecord r;
        r.kind = Host::InputKind::Motion;
        r.x = x;
        r.y = y;
        r.dx = dx;
        r.dy = dy;
        m_pending.push_back(r);
    }

    // One frame; what it fired.
    std::string frame() {
        // Cleared first, so the string holds this update alone; the entries stay readable until
        // the next frame for tests that count them.
        m_journal.clear();
        m_input->update();
        return m_journal.joined();
    }

    // Declared first, so log lines are dropped for the whole life of the service, its destruction
    // included.
    testsupport::ScopedLogHook m_quiet{&testsupport::dropLine};
    cEvent m_deactivate;
    std::vector<Host::InputRecord> m_pending;
    Journal m_journal;
    // Built after m_journal, which it points at, because members are constructed in declaration
    // order.
    Listener m_listener{&m_journal};
    std::vector<ButtonProbe> m_probes;
    std::unique_ptr<cInput> m_input;
};

TEST(InputKeys, KeyboardNumbersGiveTheEngineKeyCodesAndNames) {
    struct Case {
        u32 number;
        u32 keyCode;
    };
    // Several keys are reached from two numbers, e.g. 0x1D and 0x9D both give KEY_CTRL and 0x34
    // and 0x53 both give KEY_PERIOD; numbers with no key, zero among them, give KEY_NONE.
    const Case cases[] = {
        {0x1D, KEY_CTRL},  {0x9D, KEY_CTRL},  {0x38, KEY_ALT},    {0xB8, KEY_ALT},   {0x2A, KEY_SHIFT},
        {0x36, KEY_SHIFT}, {0x1C, KEY_ENTER}, {0x9C, KEY_ENTER},  {0x35, KEY_SLASH}, {0xB5, KEY_SLASH},
        {0x33, KEY_COMMA}, {0xB3, KEY_COMMA}, {0x34, KEY_PERIOD}, {0x53, KEY_PERIOD}, {0x0B, KEY_0},
        {0x02, KEY_0 + 1}, {0x57, KEY_F1 + 10}, {0x58, KEY_F1 + 11}, {0x4E, KEY_ADD}, {0x37, KEY_MULTIPLY},
        {0x4A, KEY_NONE},  {0x29, KEY_NONE},  {0x47, KEY_NONE},   {0xDB, KEY_NONE},  {0x00, KEY_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hexCode(c.number));
        EXPECT_EQ(cInput::translateKey(c.number), c.keyCode);
    }
}

// Each SDL scancode is turned into a key number by the host layer and then into an engine key, so
// both tables are checked together.
TEST(InputKeys, ScancodesReachTheKeyOfTheSamePosition) {
    const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 26; ++i) {
        SCOPED_TRACE(letters[i]);
        EXPECT_EQ(cInput::translateKey(Host::keyNumberFromScancode(SDL_SCANCODE_A + i)), u32(KEY_A + i));
    }
    // SDL places the 1 to 9 scancodes before 0, so 1 to 9 are checked in a loop and 0 on its own
    // against KEY_0.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cInput::translateKey(Host::keyNumberFromScancode(SDL_SCANCODE_1 + i)), u32(KEY_0 + 1 + i));
    EXPECT_EQ(cInput::translateKey(Host::keyNumberFromScancode(SDL_SCANCODE_0)), u32(KEY_0));
    for (int i = 0; i < 12; ++i) {
        const SDL_Scancode f = SDL_Scancode(SDL_SCANCODE_F1 + i);
        EXPECT_EQ(cInput::translateKey(Host::keyNumberFromScancode(f)), u32(KEY_F1 + i)) << "F" << i + 1;
    }
    struct Case {
        SDL_Scancode scancode;
        u32 keyCode;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},   {SDL_SCANCODE_RETURN, KEY_ENTER},   {SDL_SCANCODE_KP_ENTER, KEY_ENTER},
        {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE}, {SDL_SCANCODE_DELETE, KEY_DELETE}, {SDL_SCANCODE_TAB, KEY_TAB},
        {SDL_SCANCODE_UP, KEY_UP},           {SDL_SCANCODE_DOWN, KEY_DOWN},      {SDL_SCANCODE_LEFT, KEY_LEFT},
        {SDL_SCANCODE_RIGHT, KEY_RIGHT},     {SDL_SCANCODE_PAGEUP, KEY_PAGE_UP}, {SDL_SCANCODE_PAGEDOWN, KEY_PAGE_DOWN},
        {SDL_SCANCODE_HOME, KEY_HOME},       {SDL_SCANCODE_END, KEY_END},        {SDL_SCANCODE_INSERT, KEY_INSERT},
        {SDL_SCANCODE_LCTRL, KEY_CTRL},      {SDL_SCANCODE_RCTRL, KEY_CTRL},     {SDL_SCANCODE_LALT, KEY_ALT},
        {SDL_SCANCODE_RALT, KEY_ALT},        {SDL_SCANCODE_LSHIFT, KEY_SHIFT},   {SDL_SCANCODE_RSHIFT, KEY_SHIFT},
        {SDL_SCANCODE_KP_PLUS, KEY_ADD},     {SDL_SCANCODE_MINUS, KEY_MINUS},    {SDL_SCANCODE_KP_MULTIPLY, KEY_MULTIPLY},
        {SDL_SCANCODE_EQUALS, KEY_EQUALS},   {SDL_SCANCODE_LEFTBRACKET, KEY_LEFT_BRACKET},
        {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHT_BRACKET}, {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
        {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE}, {SDL_SCANCODE_SLASH, KEY_SLASH}, {SDL_SCANCODE_KP_DIVIDE, KEY_SLASH},
        {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH}, {SDL_SCANCODE_COMMA, KEY_COMMA}, {SDL_SCANCODE_KP_COMMA, KEY_COMMA},
        {SDL_SCANCODE_PERIOD, KEY_PERIOD},   {SDL_SCANCODE_KP_PERIOD, KEY_PERIOD}, {SDL_SCANCODE_SPACE, KEY_SPACE},
        {SDL_SCANCODE_KP_1, KEY_NONE},       {SDL_SCANCODE_KP_MINUS, KEY_NONE},  {SDL_SCANCODE_GRAVE, KEY_NONE},
        {SDL_SCANCODE_LGUI, KEY_NONE},       {SDL_SCANCODE_NONUSBACKSLASH, KEY_NONE}, {SDL_SCANCODE_UNKNOWN, KEY_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(cInput::translateKey(Host::keyNumberFromScancode(c.scancode)), c.keyCode);
    }
    // A scancode past SDL's range gives key number 0, which the first table shows translates to
    // KEY_NONE.
    EXPECT_EQ(Host::keyNumberFromScancode(SDL_NUM_SCANCODES + 5), 0u) << "out of range";
}

TEST_F(InputTest, KeyNamesAreTheDisplayNames) {
    EXPECT_EQ(m_input->getKeyName(KEY_SPACE).toUtf8(), " ");
    EXPECT_EQ(m_input->getKeyName(KEY_NONE).toUtf8(), "");
    EXPECT_EQ(m_input->getKeyName(KEY_BACKSLASH).toUtf8(), "\\");
    EXPECT_EQ(m_input->getKeyName(KEY_A + 25).toUtf8(), "Z");
    EXPECT_EQ(m_input->getKeyName(KEY_PAGE_DOWN).toUtf8(), "PgDown");
    EXPECT_EQ(m_input->getKeyName(KEY_F1 + 11).toUtf8(), "F12");
    // Codes past the named keys give an empty name rather than failing.
    EXPECT_EQ(m_input->getKeyName(200).toUtf8(), "");
    EXPECT_EQ(m_input->getKeyName(999).toUtf8(), "");
}

// Each key record fires the button handler of its code, then the key event. A release fires its
// code offset by CONTROL_KEY_UP, e.g. 0xf rises as 0x10f. A record with no key code still fires as
// code 0.
TEST_F(InputTest, EveryKeyRecordFiresItsCodeThenTheKeyEvent) {
    key(SDL_SCANCODE_RCTRL, true);
    key(SDL_SCANCODE_KP_1, true);  // no key code of its own
    EXPECT_EQ(frame(), "d:0xf k:0xf d:0x0 k:0x0");
    EXPECT_TRUE(m_input->isKeyDown(KEY_CTRL));
    EXPECT_TRUE(m_input->isButtonDown(CONTROL_KEY_UP + KEY_CTRL));
    EXPECT_EQ(m_input->getKeyFlag(KEY_CTRL), 1);
    EXPECT_EQ(m_input->getKeyFlag(CONTROL_KEY_UP + KEY_CTRL), 1);

    // A second down without an up still fires: records are not compared with the held state.
    key(SDL_SCANCODE_LCTRL, true);
    key(SDL_SCANCODE_RCTRL, false);
    key(SDL_SCANCODE_KP_1, false);
    EXPECT_EQ(frame(), "d:0xf k:0xf d:0x10f k:0x10f d:0x100 k:0x100");
    // Held state is kept per engine key, not per scancode: LCTRL down and then RCTRL up leaves
    // KEY_CTRL up, because the last record wins.
    EXPECT_FALSE(m_input->isKeyDown(KEY_CTRL));
    EXPECT_EQ(m_input->getKeyFlag(KEY_CTRL), 0);
    EXPECT_EQ(frame(), "");
}

// Down and up of the left button in one frame both fire, in record order. A repeated down with no
// change fires nothing, and a button with no code is dropped.
TEST_F(InputTest, MouseButtonsFireOnChangesOnly) {
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_LEFT, false);
    button(SDL_BUTTON_MIDDLE, true);
    button(SDL_BUTTON_RIGHT, true);
    button(SDL_BUTTON_RIGHT, true);  // no change: nothing
    button(SDL_BUTTON_X1, true);     // no code of its own
    EXPECT_EQ(frame(), "d:0x200 d:0x203 d:0x202 d:0x201");
    EXPECT_TRUE(m_input->isButtonDown(CONTROL_RIGHT_DOWN));
    EXPECT_TRUE(m_input->isButtonDown(CONTROL_MIDDLE_DOWN));
    EXPECT_FALSE(m_input->isButtonDown(CONTROL_LEFT_DOWN));

    button(SDL_BUTTON_MIDDLE, false);
    button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(frame(), "d:0x205 d:0x204");
}

// The deactivation is acted on at the next update and fires the cancel code once. The held key
// stays down, and the later left release fires nothing because the press was already cancelled.
TEST_F(InputTest, DeactivationCancelsHeldButtonsButNotKeys) {
    button(SDL_BUTTON_LEFT, true);
    key(SDL_SCANCODE_A, true);
    frame();
    m_deactivate.fire();
    EXPECT_EQ(frame(), "d:0x206");
    EXPECT_FALSE(m_input->isButtonDown(CONTROL_LEFT_DOWN));
    EXPECT_TRUE(m_input->isKeyDown(KEY_A));
    EXPECT_EQ(frame(), "") << "cancelled once";

    button(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(frame(), "") << "no up code follows a cancelled press";
}

// Records before the focus-loss record are delivered, then the cancel from deactivation follows.
// The key and motion records after the loss are dropped, and the pointer keeps its last position.
TEST_F(InputTest, FocusLossDeliversWhatCameBeforeAndTakesNothingAfter) {
    key(SDL_SCANCODE_LCTRL, true);
    button(SDL_BUTTON_LEFT, true);
    motion(100, 50, 1, 1);
    frame();

    // The desktop lets go of the held keys as the focus leaves.
    key(SDL_SCANCODE_LCTRL, false);
    focus(false);
    m_deactivate.fire();
    key(SDL_SCANCODE_B, true);  // typed elsewhere
    motion(300, 300, 5, 5);
    // The Ctrl release comes first because it was queued before the focus loss; the cancel code
    // follows it.
    EXPECT_EQ(frame(), "d:0x10f k:0x10f d:0x206");
    EXPECT_FALSE(m_input->isKeyDown(KEY_CTRL)) << "a Ctrl left held would turn the wheel into zooming";

    button(SDL_BUTTON_LEFT, false);
    wheel(120);
    // The button release and wheel turn sent while unfocused never arrive, in this frame or the
    // next.
    EXPECT_EQ(frame(), "") << "the devices report the loss and can't be acquired in the background";
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(m_input->getMousePosition().x, 100.0f) << "the position stays while in the background";

    focus(true);
    key(SDL_SCANCODE_C, true);  // lost: the devices take input again once acquired
    EXPECT_EQ(frame(), "");
    key(SDL_SCANCODE_D, true);
    motion(120, 60, 2, 0);
    // The D press arrives, and the motion's dx of 2 becomes the axis-0 event; the C press of the
    // frame before is lost.
    EXPECT_EQ(frame(), "d:0x2b k:0x2b a:0,2");
    EXPECT_EQ(m_input->getMousePosition().x, 120.0f);
}

// Without resumeDevices, the frame after regaining focus would drop its records as in the
// focus-loss test. Here the E press arrives in the very next frame.
TEST_F(InputTest, ResumeDevicesTakesTheDevicesBackAtOnce) {
    focus(false);
    frame();
    frame();
    focus(true);
    m_input->resumeDevices();
    key(SDL_SCANCODE_E, true);
    EXPECT_EQ(frame(), "d:0x2c k:0x2c");
}

// Made unfocused, the devices take nothing until a focus-gained record. After the frame that sees
// it, A arrives as usual.
TEST_F(InputTest, DevicesOfAnUnfocusedWindowWaitForTheFocus) {
    create(false);
    key(SDL_SCANCODE_A, true);
    EXPECT_EQ(frame(), "");
    focus(true);
    frame();
    key(SDL_SCANCODE_A, true);
    EXPECT_EQ(frame(), "d:0x28 k:0x28");
}

// A press that arrives in the frame of the move onto a button (a quick flick and click, a tap on
// a touch screen) is hit-tested where it happened; the frame then ends where the pointer is.
TEST_F(InputTest, AButtonChangeSeesThePointerWhereItHappened) {
    // Starting at (10, 10), so the later motion is a real move and the earlier position is
    // distinct.
    motion(10, 10, 10, 10);
    frame();
    std::vector<sVector2> seen;
    struct Where {
        cInput* input;
        std::vector<sVector2>* seen;
        void fired() { seen->push_back(input->getMousePosition()); }
    } where{m_input.get(), &seen};
    // Added next to the fixture's probes; the handler reads the pointer at the moment each button
    // code fires.
    m_input->addButtonHandler(CONTROL_LEFT_DOWN, new MethodDelegate0<Where, void>(&where, &Where::fired));
    m_input->addButtonHandler(CONTROL_LEFT_UP, new MethodDelegate0<Where, void>(&where, &Where::fired));
    motion(500, 400, 490, 390);
    Host::InputRecord press;
    press.kind = Host::InputKind::Button;
    press.code = SDL_BUTTON_LEFT;
    press.value = 1;
    press.x = 500;
    press.y = 400;
    // Positioned records carry their own x and y, and the service uses them as the pointer's
    // position while it fires that change.
    press.positioned = true;
    m_pending.push_back(press);
    Host::InputRecord release = press;
    release.value = 0;
    release.x = 502;
    m_pending.push_back(release);
    motion(520, 410, 18, 10);
    frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].x, 500.0f);
    EXPECT_EQ(seen[0].y, 400.0f);
    EXPECT_EQ(seen[1].x, 502.0f);
    // After all records are processed, the position is the last motion's, not the press's or the
    // release's.
    EXPECT_EQ(m_input->getMousePosition().x, 520.0f) << "the frame ends where the pointer is";
    EXPECT_EQ(m_input->getMousePosition().y, 410.0f);
    // The removals use fresh delegates on the same object and method. The local `where` dies at
    // the end of this body, while m_input lives on until the fixture is destroyed.
    m_input->removeButtonHandler(CONTROL_LEFT_DOWN, new MethodDelegate0<Where, void>(&where, &Where::fired));
    m_input->removeButtonHandler(CONTROL_LEFT_UP, new MethodDelegate0<Where, void>(&where, &Where::fired));
}

// Two motions in one frame are summed per axis: dx 3 + 2 gives "a:0,5", and dy 0 + -5 gives
// "a:1,-5". The position is the last record's (12, 15).
TEST_F(InputTest, MovementFiresAxesAndMovesThePointer) {
    motion(10, 20, 3, 0);
    motion(12, 15, 2, -5);
    EXPECT_EQ(frame(), "a:0,5 a:1,-5");
    EXPECT_EQ(m_input->getMousePosition().x, 12.0f);
    EXPECT_EQ(m_input->getMousePosition().y, 15.0f);
    EXPECT_EQ(frame(), "") << "movement is counted once";
}

TEST_F(InputTest, WheelTurnsIntoAxisStepsOrWithCtrlIntoAZoomGesture) {
    struct Case {
        i32 units;
        bool ctrl;
        const char* fired;
        f32 scale;  // of the change step when zooming
    };
    // Units are summed over the frame, then 120 make one step, with the rest truncated: 300 gives
    // 2 and 60 gives 0. With Ctrl held, the scale is 1.1 per notch, so 240 gives 1.1 × 1.1 = 1.21
    // and -120 gives 1 / 1.1.
    const Case cases[] = {
        {120, false, "a:2,1", 0},
        {-120, false, "a:2,-1", 0},
        {60, false, "a:2,0", 0},  // under a notch: still fired, with no step
        {300, false, "a:2,2", 0},
        {-300, false, "a:2,-2", 0},
        {120, true, "g:0 g:2 g:3", 1.1f},
        {240, true, "g:0 g:2 g:3", 1.21f},
        {-120, true, "g:0 g:2 g:3", 1.0f / 1.1f},
    };
    // Puts the pointer at (40, 30), where the zoom gesture is expected to be centred.
    motion(40, 30, 0, 0);
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + (c.ctrl ? " with Ctrl" : ""));
        // The Ctrl press gets a frame of its own, so its "d"/"k" entries stay out of the wheel
        // frame's string.
        if (c.ctrl) key(SDL_SCANCODE_LCTRL, true);
        frame();
        wheel(c.units / 2);
        wheel(c.units - c.units / 2);  // two halves of one turn are summed
        EXPECT_EQ(frame(), c.fired);
        if (c.ctrl) {
            ASSERT_EQ(m_journal.gestures.size(), 3u);
            // Begin carries the pointer as both its first and second points, with no scale.
            const sGesture& begin = m_journal.gestures[0];
            EXPECT_EQ(begin.firstX, 40.0f);
            EXPECT_EQ(begin.firstY, 30.0f);
            EXPECT_EQ(begin.secondX, 40.0f);
            EXPECT_EQ(begin.secondY, 30.0f);
            EXPECT_EQ(begin.scale, 0.0f);
            // Change carries the pointer as its third point and the per-frame scale; its first
            // point is left at zero.
            const sGesture& change = m_journal.gestures[1];
            EXPECT_EQ(change.thirdX, 40.0f);
            EXPECT_EQ(change.thirdY, 30.0f);
            EXPECT_EQ(change.firstX, 0.0f);
            EXPECT_NEAR(change.scale, c.scale, 1e-5f);
            const sGesture& end = m_journal.gestures[2];
            EXPECT_EQ(end.thirdX, 0.0f);
            EXPECT_EQ(end.scale, 0.0f);
            // The release is delivered by the next case's Ctrl-less frame before its wheel records
            // are queued.
            key(SDL_SCANCODE_LCTRL, false);
        }
    }
}

TEST_F(InputTest, CharactersGoToTheFocusedHandlerThenThePlainOnes) {
    // With no character handler, queued characters are dropped at the update.
    m_input->queueChar('x');
    EXPECT_EQ(frame(), "") << "nobody listens: the queue is emptied unread";

    m_input->addCharHandler(new MethodDelegate1<Listener, void, int>(&m_listener, &Listener::onChar), false);
    m_input->addCharHandler(new MethodDelegate1<Listener, void, int>(&m_listener, &Listener::onFocusedChar), true);
    EXPECT_TRUE(m_input->hasCharHandlers());
    m_input->queueChar('a');
    m_input->queueChar(8);
    m_input->queueChar(0xD83D);  // half of a pair arrives as it is
    // For each character the focused handler fires before the plain one, and values such as 8 or a
    // lone surrogate half are passed on unchanged.
    EXPECT_EQ(frame(), "c:97 p:97 c:8 p:8 c:55357 p:55357");

    for (int i = 0; i < 1030; ++i) m_input->queueChar('z');
    frame();
    // Of 1030 queued characters only kCharQueueSize arrive, each making two entries, one per
    // handler.
    EXPECT_EQ(m_journal.entries.size(), 2u * cInput::kCharQueueSize) << "the queue holds 1024";
}

TEST_F(InputTest, OneFocusedCharacterHandlerAtATime) {
    int deleted = 0;
    // Owned by the service once added; only the counter shows what the service deleted.
    CountedCharHandler* first = new CountedCharHandler(&deleted);
    m_input->addCharHandler(first, true);
    m_input->addCharHandler(new CountedCharHandler(&deleted), true);
    EXPECT_EQ(deleted, 1) << "the second focused handler replaces the first";
    EXPECT_TRUE(m_input->hasCharHandlers());

    // Removing with a key that matches none still leaves no focused handler.
    m_input->removeCharHandler(new CountedCharHandler(&deleted), true);
    // The removal deletes the key it was given and the current focused handler: one key plus the
    // replacement make 3 with the first.
    EXPECT_EQ(deleted, 3);
    EXPECT_FALSE(m_input->hasCharHandlers());
}

TEST_F(InputTest, DisabledInputDropsEverythingAndHidesThePointer) {
    m_input->addCharHandler(new MethodDelegate1<Listener, void, int>(&m_listener, &Listener::onChar), false);
    motion(5, 6, 0, 0);
    frame();
    // Disabling also turns the mouse off, and the pointer reads as kDisabledPosition until input
    // is enabled again.
    m_input->disable();
    EXPECT_FALSE(m_input->isMouseEnabled());
    key(SDL_SCANCODE_A, true);
    button(SDL_BUTTON_LEFT, true);
    m_input->queueChar('q');
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(m_input->getMousePosition().x, cInput::kDisabledPosition);
    EXPECT_EQ(m_input->getMousePosition().y, cInput::kDisabledPosition);

    m_input->enable();
    // Enabling brings back the last real position, (5, 6), but none of the key, button or
    // character input sent meanwhile.
    EXPECT_EQ(frame(), "") << "what came while disabled is gone";
    EXPECT_EQ(m_input->getMousePosition().x, 5.0f);

    m_input->disableMouse();
    button(SDL_BUTTON_LEFT, true);
    key(SDL_SCANCODE_A, true);
    // With only the mouse disabled, the button record is held back while the key record in the
    // same frame is delivered.
    EXPECT_EQ(frame(), "d:0x28 k:0x28") << "keys still arrive without the mouse";
    m_input->enableMouse();
    // The held-back left press fires once the mouse is back on.
    EXPECT_EQ(frame(), "d:0x200") << "buttons wait in the device meanwhile";
}

TEST_F(InputTest, FlushDropsQueuedInputButKeepsHeldStates) {
    key(SDL_SCANCODE_A, true);
    frame();
    m_input->addCharHandler(new MethodDelegate1<Listener, void, int>(&m_listener, &Listener::onChar), false);
    m_input->queueChar('w');
    key(SDL_SCANCODE_A, false);
    button(SDL_BUTTON_LEFT, true);
    // Flush drops the queued character and the pending A release and left press before any update
    // sees them.
    m_input->flush();
    EXPECT_EQ(frame(), "");
    // Held states are not reset by a flush, so A still reads as down, its release having been
    // dropped.
    EXPECT_TRUE(m_input->isKeyDown(KEY_A));
}

TEST_F(InputTest, AFrameKeepsTheFirstRecordsWhenTooManyCome) {
    // Alternating B down (even i) and A up (odd i), kDeviceBufferSize + 6 records in all, so one
    // frame gets more than a device buffer holds.
    for (u32 i = 0; i < Host::kDeviceBufferSize + 6; ++i) key(i % 2 ? SDL_SCANCODE_A : SDL_SCANCODE_B, i % 2 == 0);
    frame();
    // Only the first kDeviceBufferSize records are delivered, each firing two entries.
    EXPECT_EQ(m_journal.entries.size(), 2u * Host::kDeviceBufferSize);
    EXPECT_EQ(m_journal.entries[0], "d:0x29");  // B down first
    EXPECT_EQ(frame(), "") << "the lost ones do not come later";
}

TEST_F(InputTest, ButtonHandlersOutsideTheCodesAreRefused) {
    int deleted = 0;
    // Counts its deletion, to show that refused handlers are deleted rather than kept or leaked.
    struct Counted : iDelegate0<void> {
        int* deleted;
        explicit Counted(int* d) : deleted(d) {}
        ~Counted() override { ++*deleted; }
        void invoke() override {}
        bool equals(const iDelegate0<void>& other) const override { return &other == this; }
    };
    // CONTROL_COUNT is one past the last valid code. Adding there and removing at 0x1000 both
    // refuse, and each deletes the delegate it was given.
    m_input->addButtonHandler(CONTROL_COUNT, new Counted(&deleted));
    m_input->removeButtonHandler(0x1000, new Counted(&deleted));
    EXPECT_EQ(deleted, 2);
    // The state of a code is still tracked after its handlers are cleared; only the firing stops.
    m_input->clearButtonHandlers(CONTROL_LEFT_DOWN);
    button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(frame(), "");
    EXPECT_TRUE(m_input->isButtonDown(CONTROL_LEFT_DOWN));
}

// Exactly one service at a time: getInstance names it while it lives and is null after. A second
// construction throws and leaves the first registered.
TEST(InputLifecycle, StepsAreLoggedAndASecondServiceIsRefused) {
    testsupport::ScopedLogHook capture(&testsupport::captureLine);
    testsupport::loggedLines().clear();
    cEvent deactivate;
    {
        // A null pump callback is passed, so the devices are built but get no records.
        cInput input(deactivate, [] { return Host::createPumpInputDevices(nullptr, true); });
        EXPECT_EQ(iInput::getInstance(), &input);
        EXPECT_THROW(cInput(deactivate, nullptr), Debug::Exception);
        EXPECT_EQ(iInput::getInstance(), &input);
    }
    EXPECT_EQ(iInput::getInstance(), nullptr);
    // The input's source is named: SDL's events of the video driver in use (none in this test
    // unless another one started video).
    const std::string driver = Host::currentVideoDriver();
    const std::string created = "  create SDL input devices, keyboard and mouse events of the SDL video driver " +
                                (driver.empty() ? std::string("(none)") : driver);
    // The notice-level "game" lines in order: setup steps, then the release of the devices,
    // keyboard and mouse at destruction.
    const std::vector<std::string> expected = {
        "  prepare key names",  created, "  init keyboard", "  init mouse",
        "  set mouse params",   "  release SDL input devices", "  release keyboard", "  release mouse",
    };
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_NOTICE), expected);
}

// With no device factory, update, flush and resumeDevices do nothing harmful, and the pointer
// stays at the origin.
TEST(InputLifecycle, MissingDevicesAreToleratedAndDeactivationUnsubscribed) {
    testsupport::ScopedLogHook quiet(&testsupport::dropLine);
    cEvent deactivate;
    {
        cInput input(deactivate, nullptr);
        input.update();
        input.flush();
        input.resumeDevices();
        EXPECT_EQ(input.getMousePosition().x, 0.0f) << "no graphics: the pointer starts at the origin";
    }
    deactivate.fire();  // would reach a deleted service if still subscribed
    // The service's destructor removed its subscription to the deactivation event.
    EXPECT_TRUE(deactivate.empty());
}

}  // namespace
