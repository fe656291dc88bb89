/*
 * Turns buffered keyboard and mouse records from host devices into engine events once per frame,
 * and keeps the held state of keys and mouse buttons. The constructor names the keys, creates the
 * devices and subscribes to deactivation. Each update then flushes when input is disabled, hands
 * queued characters to the char handlers, reads keyboard records, then mouse buttons and the mouse
 * state, and finally cancels held mouse buttons if a deactivation came in. Key codes come from one
 * static table built from kKeyRows, which also supplies the key names. Handlers subscribe per
 * control code or per kind of event; characters go either to a single focused slot or to a shared
 * list.
 */
#include "platform/Input.h"

#include <array>
#include <cmath>

#include "core/LogHook.h"
#include "platform/Graphics.h"

namespace {

// Writes a notice-level line to the "game" log; it marks each step of device setup and release.
void logStep(const char* text) { Debug::logLine("game", LEVEL_NOTICE, LMH::String(text)); }

// One key: its code, the name shown for it, and up to two keyboard numbers. translateKey maps each
// number to the code, and the constructor stores the name under that code.
struct KeyRow {
    u32 keyCode;
    const char* name;
    u8 numbers[2];  // keyboard numbers giving the key code; 0 ends
};

// Keyboard numbers are set-1 scan codes with 0x80 for the extended keys.
const KeyRow kKeyRows[] = {
    {KEY_ESCAPE, "Esc", {0x01}},
    {KEY_ENTER, "Enter", {0x1C, 0x9C}},
    {KEY_BACKSPACE, "Backspace", {0x0E}},
    {KEY_DELETE, "Del", {0xD3}},
    {KEY_TAB, "Tab", {0x0F}},
    {KEY_UP, "Up", {0xC8}},
    {KEY_DOWN, "Down", {0xD0}},
    {KEY_LEFT, "Left", {0xCB}},
    {KEY_RIGHT, "Right", {0xCD}},
    {KEY_PAGE_UP, "PgUp", {0xC9}},
    {KEY_PAGE_DOWN, "PgDown", {0xD1}},
    {KEY_HOME, "Home", {0xC7}},
    {KEY_END, "End", {0xCF}},
    {KEY_INSERT, "Insert", {0xD2}},
    {KEY_CTRL, "Ctrl", {0x1D, 0x9D}},
    {KEY_ALT, "Alt", {0x38, 0xB8}},
    {KEY_SHIFT, "Shift", {0x2A, 0x36}},
    {KEY_F1 + 0, "F1", {0x3B}},
    {KEY_F1 + 1, "F2", {0x3C}},
    {KEY_F1 + 2, "F3", {0x3D}},
    {KEY_F1 + 3, "F4", {0x3E}},
    {KEY_F1 + 4, "F5", {0x3F}},
    {KEY_F1 + 5, "F6", {0x40}},
    {KEY_F1 + 6, "F7", {0x41}},
    {KEY_F1 + 7, "F8", {0x42}},
    {KEY_F1 + 8, "F9", {0x43}},
    {KEY_F1 + 9, "F10", {0x44}},
    {KEY_F1 + 10, "F11", {0x57}},
    {KEY_F1 + 11, "F12", {0x58}},
    {KEY_0 + 0, "0", {0x0B}},
    {KEY_0 + 1, "1", {0x02}},
    {KEY_0 + 2, "2", {0x03}},
    {KEY_0 + 3, "3", {0x04}},
    {KEY_0 + 4, "4", {0x05}},
    {KEY_0 + 5, "5", {0x06}},
    {KEY_0 + 6, "6", {0x07}},
    {KEY_0 + 7, "7", {0x08}},
    {KEY_0 + 8, "8", {0x09}},
    {KEY_0 + 9, "9", {0x0A}},
    // The letters follow the keyboard's rows, not the alphabet.
    {KEY_A + 0, "A", {0x1E}},
    {KEY_A + 1, "B", {0x30}},
    {KEY_A + 2, "C", {0x2E}},
    {KEY_A + 3, "D", {0x20}},
    {KEY_A + 4, "E", {0x12}},
    {KEY_A + 5, "F", {0x21}},
    {KEY_A + 6, "G", {0x22}},
    {KEY_A + 7, "H", {0x23}},
    {KEY_A + 8, "I", {0x17}},
    {KEY_A + 9, "J", {0x24}},
    {KEY_A + 10, "K", {0x25}},
    {KEY_A + 11, "L", {0x26}},
    {KEY_A + 12, "M", {0x32}},
    {KEY_A + 13, "N", {0x31}},
    {KEY_A + 14, "O", {0x18}},
    {KEY_A + 15, "P", {0x19}},
    {KEY_A + 16, "Q", {0x10}},
    {KEY_A + 17, "R", {0x13}},
    {KEY_A + 18, "S", {0x1F}},
    {KEY_A + 19, "T", {0x14}},
    {KEY_A + 20, "U", {0x16}},
    {KEY_A + 21, "V", {0x2F}},
    {KEY_A + 22, "W", {0x11}},
    {KEY_A + 23, "X", {0x2D}},
    {KEY_A + 24, "Y", {0x15}},
    {KEY_A + 25, "Z", {0x2C}},
    {KEY_ADD, "+", {0x4E}},
    {KEY_MINUS, "-", {0x0C}},
    {KEY_MULTIPLY, "*", {0x37}},
    {KEY_EQUALS, "=", {0x0D}},
    {KEY_LEFT_BRACKET, "[", {0x1A}},
    {KEY_RIGHT_BRACKET, "]", {0x1B}},
    {KEY_SEMICOLON, ";", {0x27}},
    {KEY_APOSTROPHE, "'", {0x28}},
    {KEY_SLASH, "/", {0x35, 0xB5}},
    {KEY_BACKSLASH, "\\", {0x2B}},
    {KEY_COMMA, ",", {0x33, 0xB3}},
    {KEY_PERIOD, ".", {0x34, 0x53}},
    {KEY_SPACE, " ", {0x39}},
};

}  // namespace

cInput::cInput(cEvent& deactivateEvent, const DeviceFactoryMaker& makeDevices) : m_deactivateEvent(deactivateEvent) {
    for (u32& unit : m_chars) unit = 0;
    // With graphics the pointer starts at the centre of the graphics size, so 1280x720 gives (640,
    // 360); without graphics it keeps its default until the first read.
    if (iGraphics* graphics = iGraphics::getInstance())
        m_mousePosition = sVector2(f32(graphics->getWidth()) * 0.5f, f32(graphics->getHeight()) * 0.5f);

    logStep("  prepare key names");
    for (const KeyRow& row : kKeyRows) m_keyNames[row.keyCode] = LMH::String(row.name);

    // A missing maker, or one that returns null, leaves both devices null; the description is then
    // empty and no ", " suffix is logged.
    std::unique_ptr<Host::InputDeviceFactory> devices = makeDevices ? makeDevices() : nullptr;
    const std::string driver = devices ? devices->describe() : std::string();
    Debug::logLine("game", LEVEL_NOTICE,
                   LMH::String::fromUtf8("  create SDL input devices" + (driver.empty() ? "" : ", " + driver)));
    logStep("  init keyboard");
    if (devices) m_keyboard = devices->createKeyboard();
    logStep("  init mouse");
    if (devices) m_mouse = devices->createMouse();
    // Without a device the game still runs; that device's input is simply never read.
    if (!m_keyboard) Debug::logLine("game", LEVEL_WARNING, LMH::String("  there is no keyboard device"));
    if (!m_mouse) Debug::logLine("game", LEVEL_WARNING, LMH::String("  there is no mouse device"));
    logStep("  set mouse params");
    logStep("  release SDL input devices");
    // Only the factory is released here; the devices it made stay in m_keyboard and m_mouse until
    // the destructor.
    devices.reset();

    // Deactivation only sets a flag; the held mouse buttons are cancelled at the end of the next
    // update.
    m_deactivateEvent.subscribe(new MethodDelegate0<cInput, void>(this, &cInput::onDeactivate));
}

cInput::~cInput() {
    // Drops the subscription made in the constructor by passing a delegate built from the same
    // object and method.
    m_deactivateEvent.remove(new MethodDelegate0<cInput, void>(this, &cInput::onDeactivate));
    logStep("  release keyboard");
    m_keyboard.reset();
    logStep("  release mouse");
    m_mouse.reset();
}

u32 cInput::translateKey(u32 keyNumber) {
    // Keyboard number to key code, built once.
    static const std::array<u32, 256> table = [] {
        std::array<u32, 256> t;
        t.fill(KEY_NONE);
        for (const KeyRow& row : kKeyRows)
            for (u8 number : row.numbers)
                if (number != 0) t[number] = row.keyCode;
        return t;
    }();
    // Only the low byte counts, so 0x19C reads the same entry as 0x9C (KEY_ENTER). Numbers that
    // appear in no row give KEY_NONE.
    return table[keyNumber & 0xFF];
}

// ---- subscriptions ----

void cInput::addButtonHandler(u32 code, ButtonHandler* handler) {
    // Codes at or past CONTROL_COUNT are refused, and the handler is deleted here because no event
    // takes it.
    if (code >= CONTROL_COUNT) {
        delete handler;
        return;
    }
    m_buttonEvents[code].subscribe(handler);
}

void cInput::removeButtonHandler(u32 code, ButtonHandler* key) {
    // On an out-of-range code the lookup key is deleted, just as in addButtonHandler.
    if (code >= CONTROL_COUNT) {
        delete key;
        return;
    }
    m_buttonEvents[code].remove(key);
}

void cInput::clearButtonHandlers(u32 code) {
    if (code < CONTROL_COUNT) m_buttonEvents[code].clear();
}

void cInput::addKeyHandler(KeyHandler* handler) { m_keyEvent.subscribe(handler); }
void cInput::removeKeyHandler(KeyHandler* key) { m_keyEvent.remove(key); }
void cInput::addAxisHandler(AxisHandler* handler) { m_axisEvent.subscribe(handler); }
void cInput::removeAxisHandler(AxisHandler* key) { m_axisEvent.remove(key); }

void cInput::addCharHandler(CharHandler* handler, bool focused) {
    if (!focused) {
        m_charEvent.subscribe(handler);
        return;
    }
    // There is at most one focused handler: subscribing a new one drops the one before it.
    m_focusedCharEvent.clear();
    m_focusedCharEvent.subscribe(handler);
}

void cInput::removeCharHandler(CharHandler* key, bool focused) {
    if (!focused) {
        m_charEvent.remove(key);
        return;
    }
    m_focusedCharEvent.remove(key);
    // The clear empties the focused slot even when key did not match the handler in it.
    m_focusedCharEvent.clear();
}

void cInput::addGestureHandler(GestureHandler* handler) { m_gestureEvent.subscribe(handler); }
void cInput::removeGestureHandler(GestureHandler* key) { m_gestureEvent.remove(key); }

// ---- state ----

void cInput::flush() {
    m_charCount = 0;
    // readBuffered takes the count by reference, so it is reset before each device; each device is
    // asked for every pending record, with no buffer to copy into.
    u32 all = Host::kReadAll;
    if (m_keyboard) m_keyboard->readBuffered(nullptr, all);
    all = Host::kReadAll;
    if (m_mouse) m_mouse->readBuffered(nullptr, all);
}

bool cInput::isButtonDown(u32 code) const {
    // Only codes from CONTROL_KEY_UP to CONTROL_MIDDLE_DOWN are answered, shifted so that
    // CONTROL_KEY_UP reads m_held[0]; every other code gives false.
    if (code < CONTROL_KEY_UP || code > CONTROL_MIDDLE_DOWN) return false;
    return m_held[code - CONTROL_KEY_UP] != 0;
}

bool cInput::isKeyDown(u32 keyCode) const { return keyCode < 256 && m_held[keyCode] != 0; }

// There is no range check here: the code is masked, so 0x141 reads the flag of key 0x41.
u8 cInput::getKeyFlag(u32 code) const { return m_held[code & 0xFF]; }

const LMH::String& cInput::getKeyName(u32 keyCode) const {
    static const LMH::String empty;
    // The static empty string keeps the returned reference valid for codes of 256 and up.
    return keyCode < 256 ? m_keyNames[keyCode] : empty;
}

// Counts only the focused slot; handlers added without focus never make this true.
bool cInput::hasCharHandlers() { return !m_focusedCharEvent.empty(); }

sVector2 cInput::getMousePosition() const {
    // While input is disabled, both axes report kDisabledPosition instead of the last position.
    if (!m_inputEnabled) return sVector2(kDisabledPosition, kDisabledPosition);
    return m_mousePosition;
}

void cInput::setCursorActive(bool active) { m_cursorActive = active; }
bool cInput::isCursorActive() const { return m_cursorActive; }
void cInput::enable() { m_inputEnabled = true; }
void cInput::disable() { m_inputEnabled = false; }
void cInput::disableMouse() { m_mouseEnabled = false; }
void cInput::enableMouse() { m_mouseEnabled = true; }
bool cInput::isMouseEnabled() const { return m_inputEnabled && m_mouseEnabled; }

void cInput::resumeDevices() {
    if (m_keyboard) m_keyboard->acquire();
    if (m_mouse) m_mouse->acquire();
}

void cInput::queueChar(u32 unit) {
    // Characters beyond kCharQueueSize in one frame are dropped until deliverChars empties the
    // queue.
    if (m_charCount < kCharQueueSize) m_chars[m_charCount++] = unit;
}

void cInput::onDeactivate() { m_cancelPending = true; }

// ---- the frame ----

void cInput::update() {
    // When input is disabled, flush has already emptied the character queue and the device
    // buffers, and isMouseEnabled is false. Only keyboard reading and a pending cancel remain.
    if (!m_inputEnabled) flush();
    deliverChars();
    readKeyboard();
    if (isMouseEnabled()) {
        readMouseButtons();
        readMouseState();
    }
    // The cancel comes last, so a button pressed in this same frame is cancelled as well.
    if (m_cancelPending) cancelHeldButtons();
}

void cInput::deliverChars() {
    // With no char handler at all, the queue is dropped rather than kept for later.
    if (m_focusedCharEvent.empty() && m_charEvent.empty()) {
        m_charCount = 0;
        return;
    }
    // A handler may flush the queue; the count is read again for every character.
    for (u32 i = 0; i < m_charCount; ++i) {
        const int unit = static_cast<int>(m_chars[i]);
        // The focused handler sees each character before the unfocused ones.
        m_focusedCharEvent.fire(unit);
        m_charEvent.fire(unit);
    }
    m_charCount = 0;
}

bool cInput::readRecords(Host::InputDevice* device, Host::DeviceRecord* out, u32& count) {
    if (!device) return false;
    // count works both ways: it is the room in the buffer going in and the number of records read
    // coming out.
    count = Host::kDeviceBufferSize;
    const Host::InputResult result = device->readBuffered(out, count);
    // A lost or unacquired device is reacquired and yields no records this frame.
    if (result == Host::InputResult::InputLost || result == Host::InputResult::NotAcquired) {
        device->acquire();
        return false;
    }
    return Host::succeeded(result);
}

void cInput::readKeyboard() {
    u32 count = 0;
    if (!readRecords(m_keyboard.get(), m_keyboardRecords, count)) return;
    for (u32 i = 0; i < count; ++i) {
        const Host::DeviceRecord& record = m_keyboardRecords[i];
        const u32 key = translateKey(record.offset);
        const bool down = (record.data & Host::kDownBit) != 0;
        // A press fires the key code itself as a control, and a release fires CONTROL_KEY_UP plus
        // it. Releasing 0x9C fires CONTROL_KEY_UP + KEY_ENTER; unknown numbers fire with KEY_NONE.
        const u32 code = down ? key : CONTROL_KEY_UP + key;
        m_buttonEvents[code].fire();
        m_keyEvent.fire(static_cast<eControl>(code));
        // The held flag changes after the handlers run, so they still see the state from before
        // this record.
        m_held[key] = down ? 1 : 0;
    }
}

void cInput::readMouseButtons() {
    u32 count = 0;
    if (!readRecords(m_mouse.get(), m_mouseRecords, count)) return;
    for (u32 i = 0; i < count; ++i) {
        const Host::DeviceRecord& record = m_mouseRecords[i];
        // The desktop already applies swapped buttons: the device reports logical buttons.
        if (record.offset < Host::kMouseButtonOffset || record.offset > Host::kMouseButtonOffset + 2) continue;
        // Buttons 0 to 2 offset the down and up controls: offset kMouseButtonOffset + 1 fires
        // CONTROL_LEFT_DOWN + 1 when pressed.
        const u32 button = record.offset - Host::kMouseButtonOffset;
        const u8 down = (record.data & Host::kDownBit) ? 1 : 0;
        // A record that repeats the stored state fires nothing.
        if (buttonByte(button) == down) continue;
        buttonByte(button) = down;
        // Handlers hit-test where the button changed: a click that came with the move onto a
        // button lands on it, though the frame's pointer position is read after the buttons.
        if (record.positioned) m_mousePosition = toClient(record.x, record.y);
        m_buttonEvents[(down ? CONTROL_LEFT_DOWN : CONTROL_LEFT_UP) + button].fire();
    }
}

void cInput::readMouseState() {
    if (!m_mouse) return;
    Host::MouseState state;
    const Host::InputResult result = m_mouse->readState(state);
    // A lost or unacquired mouse is reacquired, and this frame's position and axes are skipped.
    if (result == Host::InputResult::NotAcquired || result == Host::InputResult::InputLost) {
        m_mouse->acquire();
        return;
    }
    if (!Host::succeeded(result)) return;

    i32 x = 0;
    i32 y = 0;
    // The position is absolute, read from the cursor. The axes carry the frame's relative motion
    // and fire only when it is non-zero.
    if (m_mouse->getCursorPos(x, y)) m_mousePosition = toClient(x, y);
    if (state.x != 0) m_axisEvent.fire(MOUSE_AXIS_X, state.x);
    if (state.y != 0) m_axisEvent.fire(MOUSE_AXIS_Y, state.y);
    if (state.z != 0) fireWheel(state.z);
}

sVector2 cInput::toClient(i32 x, i32 y) {
    sPoint point(x, y);
    // Without graphics, the screen point is returned unchanged.
    if (iGraphics* graphics = iGraphics::getInstance()) point = graphics->screenToClient(point);
    return sVector2(f32(point.x), f32(point.y));
}

void cInput::fireWheel(i32 delta) {
    // Integer division truncates toward zero, so a delta below one notch gives 0 steps and still
    // fires the wheel axis with 0.
    const i32 steps = delta / Host::kWheelUnitsPerNotch;
    if (!isKeyDown(KEY_CTRL)) {
        m_axisEvent.fire(MOUSE_AXIS_WHEEL, steps);
        return;
    }
    // With Ctrl held the wheel zooms: one whole gesture per frame.
    sGesture begin;
    // The begin event puts both touch points on the pointer; the change event then carries the
    // pointer as the third point.
    begin.firstX = begin.secondX = m_mousePosition.x;
    begin.firstY = begin.secondY = m_mousePosition.y;
    m_gestureEvent.fire(GESTURE_BEGIN, begin);
    sGesture change;
    change.thirdX = m_mousePosition.x;
    change.thirdY = m_mousePosition.y;
    // Each notch multiplies the scale by m_zoomBase: 2 steps give its square, -2 its inverse
    // square, and 0 a scale of 1.
    change.scale = std::pow(m_zoomBase, static_cast<f32>(steps));
    m_gestureEvent.fire(GESTURE_CHANGE, change);
    m_gestureEvent.fire(GESTURE_END, sGesture());
}

void cInput::cancelHeldButtons() {
    // Each held button gets a cancel, not a release, and its byte is cleared. The release record
    // that follows is then skipped by readMouseButtons as a repeat.
    for (u32 button = 0; button < 3; ++button) {
        if (!buttonByte(button)) continue;
        m_buttonEvents[CONTROL_LEFT_CANCEL + button].fire();
        buttonByte(button) = 0;
    }
    // The flag is cleared even when no button was held.
    m_cancelPending = false;
}
