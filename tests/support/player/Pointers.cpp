#include "Pointers.h"

#include <cmath>

#include "host/InputDevices.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/XdoTool.h"

namespace scriptedplayer {

namespace {

// SDL's number of the left button.
const u32 kLeftButton = 1;

}  // namespace

sPoint windowPixel(const sVector2& at) {
    const iGraphics* graphics = iGraphics::getInstance();
    const sVector2 pixel = graphics ? at * graphics->getScale() + graphics->getOffset() : at;
    return sPoint(i32(std::lround(pixel.x)), i32(std::lround(pixel.y)));
}

bool cRecordPointer::moveTo(const sVector2& at) {
    const sPoint pixel = windowPixel(at);
    Host::InputRecord record;
    record.kind = Host::InputKind::Motion;
    record.x = pixel.x;
    record.y = pixel.y;
    m_pending.push_back(record);
    m_at = pixel;
    m_moved = true;
    return true;
}

bool cRecordPointer::button(bool down) {
    Host::InputRecord record;
    record.kind = Host::InputKind::Button;
    record.code = kLeftButton;
    record.value = down ? 1 : 0;
    // As the window's button events do, it says where the pointer is.
    if (m_moved) {
        record.x = m_at.x;
        record.y = m_at.y;
        record.positioned = true;
    }
    m_pending.push_back(record);
    return true;
}

void cRecordPointer::take(std::vector<Host::InputRecord>& records) {
    records.clear();
    records.swap(m_pending);
}

cInputFeed::cInputFeed() {
    m_input.reset(new cInput(m_deactivate, [this] {
        return Host::createPumpInputDevices([this](std::vector<Host::InputRecord>& records) { take(records); }, true);
    }));
    // The first read acquires the devices.
    m_input->update();
}

cInputFeed::~cInputFeed() = default;

bool cXdoPointer::moveTo(const sVector2& at) {
    const sPoint pixel = windowPixel(at);
    // A move to where the pointer is already (an earlier test left it there) makes no event: it
    // goes a pixel aside first, in the same run of xdotool.
    const std::string x = std::to_string(pixel.x), aside = std::to_string(pixel.x + 1), y = std::to_string(pixel.y);
    return graphicsfixture::xdotool(m_windowDisplay, {"mousemove", "--window", m_windowId, aside, y,  //
                                                      "mousemove", "--window", m_windowId, x, y}) == 0;
}

bool cXdoPointer::press() { return graphicsfixture::xdotool(m_windowDisplay, {"mousedown", "1"}) == 0; }

bool cXdoPointer::release() { return graphicsfixture::xdotool(m_windowDisplay, {"mouseup", "1"}) == 0; }

}  // namespace scriptedplayer
