#pragma once
// Keyboard and mouse as engine input codes. Once per frame the input service reads both devices,
// turns key and button changes into codes and fires the handlers subscribed to them, fires
// movement and wheel as axes (the wheel with Ctrl held as a zoom gesture), and delivers the
// characters typed since the last frame.
#include <functional>
#include <memory>

#include "core/Delegate.h"
#include "core/Event.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "host/InputDevices.h"
#include "platform/PlatformServices.h"

// Input codes: a key went down (0x000 + key code) or up (0x100 + key code), a mouse button went
// down, up, or its press was cancelled because the window lost activation while it was held.
enum eControl : u32 {
    CONTROL_KEY_DOWN = 0x000,
    CONTROL_KEY_UP = 0x100,
    CONTROL_LEFT_DOWN = 0x200,
    CONTROL_RIGHT_DOWN = 0x201,
    CONTROL_MIDDLE_DOWN = 0x202,
    CONTROL_LEFT_UP = 0x203,
    CONTROL_RIGHT_UP = 0x204,
    CONTROL_MIDDLE_UP = 0x205,
    CONTROL_LEFT_CANCEL = 0x206,
    CONTROL_RIGHT_CANCEL = 0x207,
    CONTROL_MIDDLE_CANCEL = 0x208,
    CONTROL_COUNT = 0x209,
};

// Engine key codes; every key not named here is key code 0.
enum eKeyCode : u32 {
    KEY_NONE = 0,
    KEY_ESCAPE = 1,
    KEY_ENTER = 2,
    KEY_BACKSPACE = 3,
    KEY_DELETE = 4,
    KEY_TAB = 5,
    KEY_UP = 6,
    KEY_DOWN = 7,
    KEY_LEFT = 8,
    KEY_RIGHT = 9,
    KEY_PAGE_UP = 10,
    KEY_PAGE_DOWN = 11,
    KEY_HOME = 12,
    KEY_END = 13,
    KEY_INSERT = 14,
    KEY_CTRL = 15,
    KEY_ALT = 16,
    KEY_SHIFT = 17,
    KEY_F1 = 18,  // to KEY_F1 + 11 for F12
    KEY_0 = 30,   // to KEY_0 + 9 for 9, the main row
    KEY_A = 40,   // to KEY_A + 25 for Z
    KEY_ADD = 66,
    KEY_MINUS = 67,
    KEY_MULTIPLY = 68,
    KEY_EQUALS = 69,
    KEY_LEFT_BRACKET = 70,
    KEY_RIGHT_BRACKET = 71,
    KEY_SEMICOLON = 72,
    KEY_APOSTROPHE = 73,
    KEY_SLASH = 74,
    KEY_BACKSLASH = 75,
    KEY_COMMA = 76,
    KEY_PERIOD = 77,
    KEY_SPACE = 78,
};

enum eMouseAxis : u32 {
    MOUSE_AXIS_X = 0,
    MOUSE_AXIS_Y = 1,
    MOUSE_AXIS_WHEEL = 2,  // in notches, positive away from the user
};

// Kinds handed to gesture handlers with the record.
enum eGestureKind : u32 {
    GESTURE_BEGIN = 0,
    GESTURE_CHANGE = 2,
    GESTURE_END = 3,
};

// A zoom gesture step: nine floats in this order.
struct sGesture {
    f32 firstX = 0.0f, firstY = 0.0f;
    f32 secondX = 0.0f, secondY = 0.0f;
    f32 unused0 = 0.0f, unused1 = 0.0f;
    f32 thirdX = 0.0f, thirdY = 0.0f;
    f32 scale = 0.0f;
};

class iInput : public Singleton<iInput> {
public:
    typedef iDelegate0<void> ButtonHandler;
    typedef iDelegate1<void, eControl> KeyHandler;
    typedef iDelegate2<void, eMouseAxis, int> AxisHandler;
    typedef iDelegate1<void, int> CharHandler;
    typedef iDelegate2<void, u32, sGesture> GestureHandler;

    virtual ~iInput() {}

    // The service owns the delegate from here on; a null one is ignored, and so is (deleted) one
    // for a code outside 0 to CONTROL_COUNT - 1.
    virtual void addButtonHandler(u32 code, ButtonHandler* handler) = 0;
    // Removes and deletes the first handler of the code equal to the key; the key is deleted.
    virtual void removeButtonHandler(u32 code, ButtonHandler* key) = 0;
    virtual void clearButtonHandlers(u32 code) = 0;
    // Every key code, down and up.
    virtual void addKeyHandler(KeyHandler* handler) = 0;
    virtual void removeKeyHandler(KeyHandler* key) = 0;
    virtual void addAxisHandler(AxisHandler* handler) = 0;
    virtual void removeAxisHandler(AxisHandler* key) = 0;
    // focused: the handler replaces (and deletes) the focused handler there was, so a text field
    // holding the keyboard focus is the only one fed. Otherwise it is appended to the plain ones.
    virtual void addCharHandler(CharHandler* handler, bool focused) = 0;
    // focused: no focused handler is left afterwards.
    virtual void removeCharHandler(CharHandler* key, bool focused) = 0;
    virtual void addGestureHandler(GestureHandler* handler) = 0;
    virtual void removeGestureHandler(GestureHandler* key) = 0;

    // Drops the queued characters and the devices' pending records; held states stay.
    virtual void flush() = 0;
    // For 0x100 to 0x1FF: whether that key is held; for 0x200 to 0x202: that mouse button.
    virtual bool isButtonDown(u32 code) const = 0;
    virtual bool isKeyDown(u32 keyCode) const = 0;
    // Key-down or key-up code: the held byte of its key (1 from the down to the up).
    virtual u8 getKeyFlag(u32 code) const = 0;
    // Empty for key codes without a name.
    virtual const LMH::String& getKeyName(u32 keyCode) const = 0;
    // True while a focused character handler exists.
    virtual bool hasCharHandlers() = 0;
    // In logical screen units; (-1000000, -1000000) while input is disabled.
    virtual sVector2 getMousePosition() const = 0;
    // Set by controls under the pointer that react to it; read and cleared by the cursor.
    virtual void setCursorActive(bool active) = 0;
    virtual bool isCursorActive() const = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual void disableMouse() = 0;
    virtual void enableMouse() = 0;
    virtual bool isMouseEnabled() const = 0;
    // Both devices take input again, where the window has the focus (after a long loading frame,
    // for one).
    virtual void resumeDevices() = 0;
};

class cInput : public iInput, public iPlatformInput {
public:
    static constexpr u32 kCharQueueSize = 1024;
    static constexpr f32 kDisabledPosition = -1000000.0f;

    typedef std::function<std::unique_ptr<Host::InputDeviceFactory>()> DeviceFactoryMaker;

    // deactivateEvent: fired when the window loses activation (held buttons are then cancelled).
    // makeDevices gives the device factory; its devices are used until destruction.
    cInput(cEvent& deactivateEvent, const DeviceFactoryMaker& makeDevices);
    ~cInput() override;

    void addButtonHandler(u32 code, ButtonHandler* handler) override;
    void removeButtonHandler(u32 code, ButtonHandler* key) override;
    void clearButtonHandlers(u32 code) override;
    void addKeyHandler(KeyHandler* handler) override;
    void removeKeyHandler(KeyHandler* key) override;
    void addAxisHandler(AxisHandler* handler) override;
    void removeAxisHandler(AxisHandler* key) override;
    void addCharHandler(CharHandler* handler, bool focused) override;
    void removeCharHandler(CharHandler* key, bool focused) override;
    void addGestureHandler(GestureHandler* handler) override;
    void removeGestureHandler(GestureHandler* key) override;
    void flush() override;
    bool isButtonDown(u32 code) const override;
    bool isKeyDown(u32 keyCode) const override;
    u8 getKeyFlag(u32 code) const override;
    const LMH::String& getKeyName(u32 keyCode) const override;
    bool hasCharHandlers() override;
    sVector2 getMousePosition() const override;
    void setCursorActive(bool active) override;
    bool isCursorActive() const override;
    void enable() override;
    void disable() override;
    void disableMouse() override;
    void enableMouse() override;
    bool isMouseEnabled() const override;
    void resumeDevices() override;

    // One UTF-16 code unit; dropped while the queue holds kCharQueueSize.
    void queueChar(u32 unit) override;
    // The frame's step: characters, keys, buttons, movement, wheel, cancelled presses.
    void update() override;

    // The engine key code of a keyboard number (Host::keyNumberFromScancode).
    static u32 translateKey(u32 keyNumber);

private:
    void deliverChars();
    void readKeyboard();
    void readMouseButtons();
    void readMouseState();
    void fireWheel(i32 delta);
    void cancelHeldButtons();
    void onDeactivate();
    // False when the device is missing or the read failed; a lost device is acquired again.
    bool readRecords(Host::InputDevice* device, Host::DeviceRecord* out, u32& count);
    u8& buttonByte(u32 button) { return m_held[256 + button]; }
    // A window pixel as the game's screen point (the graphics service's letterbox and scale).
    static sVector2 toClient(i32 x, i32 y);

    cEvent& m_deactivateEvent;
    std::unique_ptr<Host::InputDevice> m_keyboard;
    std::unique_ptr<Host::MouseDevice> m_mouse;
    Host::DeviceRecord m_keyboardRecords[Host::kDeviceBufferSize];
    Host::DeviceRecord m_mouseRecords[Host::kDeviceBufferSize];
    u32 m_chars[kCharQueueSize];
    u32 m_charCount = 0;
    cEvent m_buttonEvents[CONTROL_COUNT];
    cEvent1<eControl> m_keyEvent;
    cEvent2<eMouseAxis, int> m_axisEvent;
    cEvent1<int> m_focusedCharEvent;
    cEvent1<int> m_charEvent;
    cEvent2<u32, sGesture> m_gestureEvent;
    // 256 key bytes by key code, then left, right and middle button.
    u8 m_held[256 + 3] = {};
    LMH::String m_keyNames[256];
    sVector2 m_mousePosition;
    f32 m_zoomBase = 1.1f;
    bool m_cursorActive = false;
    bool m_inputEnabled = true;
    bool m_mouseEnabled = true;
    bool m_cancelPending = false;
};
