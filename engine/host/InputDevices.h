#pragma once
// Keyboard and mouse as buffered devices: each keeps the records of its key and button changes
// until they are read, and the mouse also sums its movement and wheel for an immediate read.
// A device takes input only while it is acquired, and it can be acquired only while the game
// window has the keyboard focus; losing the focus unacquires both. The records come from the
// event pump, so nothing here polls SDL a second time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/HostEvents.h"

namespace Host {

enum class InputResult {
    Ok,
    BufferOverflow,  // success, but records were lost since the last read
    InputLost,       // the device lost its acquisition; acquire it again
    NotAcquired,     // the device is not acquired; acquire it
    Failed,
};

inline bool succeeded(InputResult result) {
    return result == InputResult::Ok || result == InputResult::BufferOverflow;
}

// One buffered change. Keyboard: offset is the key's number (see keyNumberFromScancode).
// Mouse: offset is kMouseButtonOffset + button index (0 left, 1 right, 2 middle, 3 and 4 the
// side buttons). Bit 7 of data is set for down.
struct DeviceRecord {
    std::uint32_t offset = 0;
    std::uint32_t data = 0;
    std::uint32_t timestamp = 0;
    std::uint32_t sequence = 0;
    // Mouse buttons: where the pointer was when the button changed, in window pixels. A press
    // that comes with the move onto a button is tested there, not where the last frame left it.
    bool positioned = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

constexpr std::uint32_t kDownBit = 0x80;
constexpr std::uint32_t kMouseButtonOffset = 12;
// Records a device keeps between reads; later ones are lost.
constexpr std::uint32_t kDeviceBufferSize = 1024;
// As a count for readBuffered with no buffer: discard everything.
constexpr std::uint32_t kReadAll = 0xFFFFFFFFu;

// The mouse since the last immediate read: relative movement in pixels, the wheel in units of
// kWheelUnitsPerNotch per notch (positive away from the user), and the held buttons (bit 7).
struct MouseState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::uint8_t buttons[8] = {};
};
static_assert(sizeof(MouseState) == 20, "the immediate mouse state is 20 bytes");

class InputDevice {
public:
    virtual ~InputDevice() {}
    // Moves up to count queued records into out, oldest first; count becomes the number moved.
    // With out null, discards up to count records (kReadAll: all of them).
    virtual InputResult readBuffered(DeviceRecord* out, std::uint32_t& count) = 0;
    // Ok once the device takes input; NotAcquired while the window has no focus.
    virtual InputResult acquire() = 0;
};

class MouseDevice : public InputDevice {
public:
    // The movement and wheel summed since the last read (then cleared) and the held buttons.
    virtual InputResult readState(MouseState& state) = 0;
    // The pointer in the window's client area as the last movement seen while acquired left it;
    // false before any.
    virtual bool getCursorPos(std::int32_t& x, std::int32_t& y) = 0;
};

// Makes the two devices; they stay valid after this object is gone.
class InputDeviceFactory {
public:
    virtual ~InputDeviceFactory() {}
    virtual std::unique_ptr<InputDevice> createKeyboard() = 0;
    virtual std::unique_ptr<MouseDevice> createMouse() = 0;
    // Where the input comes from, for the log; empty when there is nothing to tell.
    virtual std::string describe() const { return std::string(); }
};

// Where the devices take the records from: replaces the vector's content with the records
// gathered since the last call (EventPump::takeInput).
typedef std::function<void(std::vector<InputRecord>& records)> InputRecordSource;

// Devices fed by the event pump. focused: whether the window has the keyboard focus now; the
// focus records of the source keep it up to date.
std::unique_ptr<InputDeviceFactory> createPumpInputDevices(InputRecordSource source, bool focused);

// The keyboard number of an SDL scancode: the set-1 scan code of the key at that position, with
// 0x80 for the extended keys; 0 for keys that have none.
std::uint32_t keyNumberFromScancode(std::uint32_t scancode);

}  // namespace Host
