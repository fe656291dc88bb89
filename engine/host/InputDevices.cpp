/*
 * Turns the event pump's input records into a buffered keyboard and mouse that share one
 * PumpInput. Each device call first drains the record source through ingest, which applies focus
 * changes in arrival order and, for acquired devices only, queues key and button changes and sums
 * mouse movement and wheel. PumpKeyboard and PumpMouse only pass their own DeviceState to that
 * shared object, so each record is taken once and in order, whichever device is read. The factory
 * and every device hold the same shared PumpInput. Key numbers come from a scancode table built on
 * first use.
 */
#include "host/InputDevices.h"

#include <SDL_mouse.h>
#include <SDL_scancode.h>
#include <SDL_video.h>

#include <algorithm>
#include <array>

namespace Host {

namespace {

// One row of the key table: an SDL scancode and the number a keyboard record carries as its
// offset.
struct ScancodeKey {
    SDL_Scancode scancode;
    std::uint8_t number;
};

// By key position, as the numbers themselves are: the key left of "1" is the same row entry on
// every layout.
const ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_KP_EQUALS, 0x8D}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD}, {SDL_SCANCODE_POWER, 0xDE},
};

// Built once, on the first call, into a function-local static. Scancodes not listed stay 0, which
// keyNumberFromScancode then reports as "no number". Different scancodes may share a number, as
// SDL_SCANCODE_BACKSLASH and SDL_SCANCODE_NONUSHASH both do here.
const std::array<std::uint8_t, SDL_NUM_SCANCODES>& scancodeTable() {
    static const std::array<std::uint8_t, SDL_NUM_SCANCODES> table = [] {
        std::array<std::uint8_t, SDL_NUM_SCANCODES> t{};
        // Every scancode in the list is below SDL_NUM_SCANCODES, so the index stays inside the
        // array.
        for (const ScancodeKey& k : kScancodeKeys) t[k.scancode] = k.number;
        return t;
    }();
    return table;
}

// SDL button to the mouse record's button index; -1 for none.
int buttonIndex(std::uint32_t sdlButton) {
    // Indices 0 to 4 match m_buttons and the first five entries of MouseState.buttons. Any other
    // SDL button gives -1, and take() then drops its record.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// A device's records between reads: a fixed ring that keeps the oldest and loses the rest.
class RecordQueue {
public:
    // When the ring is full, the new record is dropped rather than overwriting the oldest. The
    // overflow flag then stays set until the next take reports it.
    void push(const DeviceRecord& record) {
        if (m_count == kDeviceBufferSize) {
            m_overflow = true;
            return;
        }
        // Writes to the slot after the last live record, wrapping round. With m_head 1020 and
        // m_count 6 this writes index (1020 + 6) % 1024 = 2.
        m_records[(m_head + m_count) % kDeviceBufferSize] = record;
        ++m_count;
    }
    // Returns whether records were lost since the last take.
    bool take(DeviceRecord* out, std::uint32_t& count) {
        // On entry count is the caller's capacity; kReadAll clamps to m_count, so everything goes.
        // With out null the records are only skipped, which is how readBuffered discards.
        const std::uint32_t n = std::min(count, m_count);
        for (std::uint32_t i = 0; i < n; ++i) {
            if (out) out[i] = m_records[m_head];
            m_head = (m_head + 1) % kDeviceBufferSize;
        }
        m_count -= n;
        // On return count holds how many records were moved or skipped.
        count = n;
        // The overflow is reported once and then cleared, even when the caller took only part of
        // the queue.
        const bool lost = m_overflow;
        m_overflow = false;
        return lost;
    }
    std::uint32_t size() const { return m_count; }

private:
    std::array<DeviceRecord, kDeviceBufferSize> m_records{};
    std::uint32_t m_head = 0;
    std::uint32_t m_count = 0;
    bool m_overflow = false;
};

// Per-device state. acquired decides whether take() queues anything for the device; the queue
// keeps what was taken while it was acquired.
struct DeviceState {
    RecordQueue queue;
    bool acquired = false;
    bool lost = false;  // unacquired by a focus loss and not yet told
};

// Both devices' state, shared by the devices: one pass over the pump's records fills both, in
// the order the records came.
class PumpInput {
public:
    PumpInput(InputRecordSource source, bool focused) : m_source(std::move(source)), m_focused(focused) {}

    // Ingests first, so the answer covers every record gathered up to this call.
    InputResult readBuffered(DeviceState& device, DeviceRecord* out, std::uint32_t& count) {
        ingest();
        // What came before a focus loss is still handed out; only the read after says so.
        if (device.queue.size() == 0 && !device.acquired) {
            // An unacquired device with nothing queued reports InputLost once after a focus loss.
            // After that it reports NotAcquired until it is acquired again.
            count = 0;
            if (device.lost) {
                device.lost = false;
                return InputResult::InputLost;
            }
            return InputResult::NotAcquired;
        }
        // succeeded() accepts BufferOverflow, which tells the caller that some records were
        // dropped before this read.
        return device.queue.take(out, count) ? InputResult::BufferOverflow : InputResult::Ok;
    }

    // Ingests first, so a focus record in the pending batch decides the answer. Acquiring a device
    // that is already acquired returns Ok and leaves its sums alone.
    InputResult acquire(DeviceState& device) {
        ingest();
        if (!m_focused) return InputResult::NotAcquired;
        if (!device.acquired && &device == &m_mouse) {
            // Movement from before the acquisition is not the device's.
            m_dx = m_dy = m_dz = 0;
        }
        device.acquired = true;
        device.lost = false;
        return InputResult::Ok;
    }

    // Copies the sums and then zeroes them, so each call gives the movement since the previous
    // call or since the mouse was acquired.
    InputResult readState(MouseState& state) {
        ingest();
        if (!m_mouse.acquired) return InputResult::NotAcquired;
        state = MouseState();
        state.x = m_dx;
        state.y = m_dy;
        state.z = m_dz;
        // Only the first five entries are filled; the last three stay 0 from the fresh MouseState.
        for (int i = 0; i < 5; ++i) state.buttons[i] = m_buttons[i] ? kDownBit : 0;
        m_dx = m_dy = m_dz = 0;
        return InputResult::Ok;
    }

    // m_havePosition is never cleared, so after a focus loss this still returns the last position
    // seen while the mouse was acquired.
    bool getCursorPos(std::int32_t& x, std::int32_t& y) {
        ingest();
        if (!m_havePosition) return false;
        x = m_x;
        y = m_y;
        return true;
    }

    DeviceState& keyboard() { return m_keyboard; }
    DeviceState& mouse() { return m_mouse; }

private:
    // Applies the batch in the order the source gave it. The member vector is cleared rather than
    // replaced, so its capacity is reused on later calls. With no source, every call works only on
    // what is already held.
    void ingest() {
        if (!m_source) return;
        m_source(m_records);
        for (const InputRecord& r : m_records) take(r);
        m_records.clear();
    }

    // Input that arrives while a device is unacquired is dropped, not kept for later: only
    // acquired devices queue records or add to the sums.
    void take(const InputRecord& r) {
        switch (r.kind) {
        case InputKind::Focus:
            m_focused = r.value != 0;
            if (!m_focused) {
                loseAcquisition(m_keyboard);
                loseAcquisition(m_mouse);
            }
            break;
        case InputKind::Key:
            if (m_keyboard.acquired)
                push(m_keyboard, keyNumberFromScancode(r.code), r.value != 0, r.timestamp);
            break;
        case InputKind::Button: {
            const int index = buttonIndex(r.code);
            if (index < 0 || !m_mouse.acquired) break;
            // The held state is updated together with the queued record, so readState and
            // readBuffered agree on the change.
            m_buttons[index] = r.value != 0;
            // Button offsets start at kMouseButtonOffset: the right button gets 12 + 1 = 13. The
            // pointer position is attached only when the pump marked the record as positioned.
            push(m_mouse, kMouseButtonOffset + static_cast<std::uint32_t>(index), r.value != 0, r.timestamp,
                 r.positioned ? &r : nullptr);
            break;
        }
        case InputKind::Wheel:
            // Wheel values are summed as given, clamped to the int32 range.
            if (m_mouse.acquired) m_dz = saturatingAdd(m_dz, r.value);
            break;
        case InputKind::Motion:
            // The pointer stays where it was while the game is in the background.
            if (!m_mouse.acquired) break;
            m_dx = saturatingAdd(m_dx, r.dx);
            m_dy = saturatingAdd(m_dy, r.dy);
            // The absolute position is replaced, while the relative dx and dy are summed.
            m_x = r.x;
            m_y = r.y;
            m_havePosition = true;
            break;
        }
    }

    // Only a device that was acquired is marked lost, so a second focus loss does not report
    // InputLost again. The queue is kept. For the mouse, the sums and held buttons are cleared, so
    // no press stays held across the loss.
    void loseAcquisition(DeviceState& device) {
        if (!device.acquired) return;
        device.acquired = false;
        device.lost = true;
        if (&device == &m_mouse) {
            m_dx = m_dy = m_dz = 0;
            std::fill(std::begin(m_buttons), std::end(m_buttons), false);
        }
    }

    // Records of both devices take numbers from the one m_sequence counter, so sequence orders
    // keys and buttons against each other. The unsigned counter wraps to 0 after its maximum.
    void push(DeviceState& device, std::uint32_t offset, bool down, std::uint32_t timestamp,
              const InputRecord* at = nullptr) {
        DeviceRecord record;
        record.offset = offset;
        record.data = down ? kDownBit : 0;
        record.timestamp = timestamp;
        record.sequence = m_sequence++;
        if (at) {
            record.positioned = true;
            record.x = at->x;
            record.y = at->y;
        }
        device.queue.push(record);
    }

    // Adds in 64 bits and clamps the result, so INT32_MAX + 5 stays INT32_MAX instead of wrapping
    // to a negative value.
    static std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
        const std::int64_t sum = static_cast<std::int64_t>(a) + b;
        return static_cast<std::int32_t>(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, sum)));
    }

    InputRecordSource m_source;
    std::vector<InputRecord> m_records;
    // Starts from the constructor's argument and then follows Focus records; acquire refuses while
    // it is false.
    bool m_focused;
    DeviceState m_keyboard;
    DeviceState m_mouse;
    // Relative sums since the last readState. They are also cleared when the mouse is acquired and
    // on a focus loss.
    std::int32_t m_dx = 0, m_dy = 0, m_dz = 0;
    std::int32_t m_x = 0, m_y = 0;
    bool m_havePosition = false;
    // Held state for button indices 0 to 4.
    bool m_buttons[5] = {};
    std::uint32_t m_sequence = 0;
};

// Every call goes to the shared PumpInput with the keyboard's state, so reading the keyboard also
// ingests the mouse's records.
class PumpKeyboard : public InputDevice {
public:
    explicit PumpKeyboard(std::shared_ptr<PumpInput> input) : m_input(std::move(input)) {}
    InputResult readBuffered(DeviceRecord* out, std::uint32_t& count) override {
        return m_input->readBuffered(m_input->keyboard(), out, count);
    }
    InputResult acquire() override { return m_input->acquire(m_input->keyboard()); }

private:
    std::shared_ptr<PumpInput> m_input;
};

// Works like PumpKeyboard, but with the mouse's state, plus the immediate reads that only the
// mouse has.
class PumpMouse : public MouseDevice {
public:
    explicit PumpMouse(std::shared_ptr<PumpInput> input) : m_input(std::move(input)) {}
    InputResult readBuffered(DeviceRecord* out, std::uint32_t& count) override {
        return m_input->readBuffered(m_input->mouse(), out, count);
    }
    InputResult acquire() override { return m_input->acquire(m_input->mouse()); }
    InputResult readState(MouseState& state) override { return m_input->readState(state); }
    bool getCursorPos(std::int32_t& x, std::int32_t& y) override { return m_input->getCursorPos(x, y); }

private:
    std::shared_ptr<PumpInput> m_input;
};

// Each create call makes a new device over the same PumpInput. Two keyboards made here therefore
// share one queue and take records from each other.
class PumpInputFactory : public InputDeviceFactory {
public:
    explicit PumpInputFactory(std::shared_ptr<PumpInput> input) : m_input(std::move(input)) {}
    std::unique_ptr<InputDevice> createKeyboard() override { return std::make_unique<PumpKeyboard>(m_input); }
    std::unique_ptr<MouseDevice> createMouse() override { return std::make_unique<PumpMouse>(m_input); }
    // SDL_GetCurrentVideoDriver gives null when no video driver is initialised, which is logged as
    // "(none)".
    std::string describe() const override {
        const char* driver = SDL_GetCurrentVideoDriver();
        return std::string("keyboard and mouse events of the SDL video driver ") + (driver ? driver : "(none)");
    }

private:
    std::shared_ptr<PumpInput> m_input;
};

}  // namespace

// The PumpInput lives as long as the last of the factory and its devices, which each hold a shared
// pointer to it.
std::unique_ptr<InputDeviceFactory> createPumpInputDevices(InputRecordSource source, bool focused) {
    return std::make_unique<PumpInputFactory>(std::make_shared<PumpInput>(std::move(source), focused));
}

// Scancodes at or past SDL_NUM_SCANCODES give 0 rather than reading past the table.
std::uint32_t keyNumberFromScancode(std::uint32_t scancode) {
    return scancode < SDL_NUM_SCANCODES ? scancodeTable()[scancode] : 0;
}

}  // namespace Host
