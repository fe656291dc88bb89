#pragma once
// The two ways a move reaches the game: records fed to the input service's devices in this
// process, as the window's events would bring them, or real pointer input sent through the X
// server with xdotool.
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "host/HostEvents.h"

class cInput;
struct _XDisplay;

namespace scriptedplayer {

// The pointer at a logical position and its left button. False when the input can't be sent.
class iPointer {
public:
    virtual ~iPointer() {}
    virtual bool moveTo(const sVector2& at) = 0;
    virtual bool press() = 0;
    virtual bool release() = 0;
};

// The window pixel of a logical point, through the graphics service's scale and offset (as is
// without one).
sPoint windowPixel(const sVector2& at);

// The pointer as the input records the window's events would bring, kept until an input
// service's devices take them.
class cRecordPointer : public iPointer {
public:
    bool moveTo(const sVector2& at) override;
    bool press() override { return button(true); }
    bool release() override { return button(false); }

    // The records sent since the last take, in place of what records held.
    void take(std::vector<Host::InputRecord>& records);

private:
    bool button(bool down);

    std::vector<Host::InputRecord> m_pending;
    // The window pixel of the last move.
    sPoint m_at;
    bool m_moved = false;
};

// The input service on devices that take their records from this feed; it is the iInput
// instance while it lives. The caller runs its update once a frame, as the main loop does.
class cInputFeed : public cRecordPointer {
public:
    cInputFeed();
    ~cInputFeed() override;

    cInput& getInput() { return *m_input; }

private:
    cEvent m_deactivate;
    std::unique_ptr<cInput> m_input;
};

// xdotool's pointer in the window of that X id, whose events come through that connection to the
// X server (SDL's): each input is in the window's events by the next frame.
class cXdoPointer : public iPointer {
public:
    cXdoPointer(const std::string& windowId, _XDisplay* windowDisplay)
        : m_windowId(windowId), m_windowDisplay(windowDisplay) {}

    bool moveTo(const sVector2& at) override;
    bool press() override;
    bool release() override;

private:
    std::string m_windowId;
    _XDisplay* m_windowDisplay;
};

}  // namespace scriptedplayer
