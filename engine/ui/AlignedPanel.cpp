/*
 * Places a picture against the logical screen. load reads an offset and an anchor per axis. align
 * then zeroes the position to learn the world origin the parents give, and sets a local position
 * that lands the panel at anchor plus offset in world terms. Alignment runs on load, on every show
 * and on each deviceRestoredEvent. init subscribes to that event, and release or the destructor
 * unsubscribes, with m_resetSubscribed making each happen once.
 */
#include "ui/AlignedPanel.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "platform/Graphics.h"

namespace {

typedef MethodDelegate0<cAlignedPanel, void> ResetDelegate;

// The design size layouts are authored for.
sVector2 designSize() {
    // 1024 x 768 stays unless the settings service exists and fromString takes base_width and
    // base_height.
    f32 width = 1024.0f, height = 768.0f;
    if (iSettings* settings = iSettings::getInstance()) {
        LMH::fromString(settings->get(LMH::String("Graphics"), LMH::String("base_width")), width);
        LMH::fromString(settings->get(LMH::String("Graphics"), LMH::String("base_height")), height);
    }
    return sVector2(width, height);
}

// Gives the screen coordinate an axis is anchored at. On a 1280-wide screen CENTER gives 640 and
// RIGHT 1280, while NORMALIZED with a 1024 design gives (1280 - 1024) / 2 = 128, the start of the
// centred design area. LEFT, TOP and unknown values give 0.
f32 anchor(u32 align, f32 screen, f32 design) {
    switch (align) {
    case PANEL_ALIGN_CENTER: return screen / 2.0f;
    case PANEL_ALIGN_RIGHT:
    case PANEL_ALIGN_BOTTOM: return screen;
    case PANEL_ALIGN_NORMALIZED: return (screen - design) / 2.0f;
    default: return 0.0f;
    }
}

}  // namespace

u32 readHorizontalPanelAlign(const LMH::String& value) {
    if (value == LMH::String("CENTER")) return PANEL_ALIGN_CENTER;
    if (value == LMH::String("RIGHT")) return PANEL_ALIGN_RIGHT;
    if (value == LMH::String("LEFT")) return PANEL_ALIGN_LEFT;
    if (value == LMH::String("NORMALIZED")) return PANEL_ALIGN_NORMALIZED;
    return PANEL_ALIGN_NONE;
}

u32 readVerticalPanelAlign(const LMH::String& value) {
    if (value == LMH::String("CENTER")) return PANEL_ALIGN_CENTER;
    if (value == LMH::String("BOTTOM")) return PANEL_ALIGN_BOTTOM;
    if (value == LMH::String("TOP")) return PANEL_ALIGN_TOP;
    if (value == LMH::String("NORMALIZED")) return PANEL_ALIGN_NORMALIZED;
    return PANEL_ALIGN_NONE;
}

cAlignedPanel::cAlignedPanel(UI::cControl* parent) : UI::cPicture(parent) {}

cAlignedPanel::~cAlignedPanel() { unsubscribeReset(); }

void cAlignedPanel::load(const iIni& ini, const LMH::String& section) {
    UI::cPicture::load(ini, section);
    LMH::fromString(ini.getValue(section, LMH::String("position")), m_offset);
    const LMH::String horizontal = ini.getValue(section, LMH::String("align_hor"));
    // An empty key keeps the current anchor, so a setAlign before load survives a section without
    // it; an unknown word sets PANEL_ALIGN_NONE.
    if (!horizontal.isEmpty()) m_horizontalAlign = readHorizontalPanelAlign(horizontal);
    const LMH::String vertical = ini.getValue(section, LMH::String("align_ver"));
    if (!vertical.isEmpty()) m_verticalAlign = readVerticalPanelAlign(vertical);
    align();
}

void cAlignedPanel::init() {
    UI::cPicture::init();
    subscribeReset();
}

void cAlignedPanel::release() {
    unsubscribeReset();
    UI::cPicture::release();
}

void cAlignedPanel::onShow() {
    align();
    UI::cPicture::onShow();
}

// Only stores the anchors; the panel moves at the next align, show or device reset.
void cAlignedPanel::setAlign(u32 horizontal, u32 vertical) {
    m_horizontalAlign = horizontal;
    m_verticalAlign = vertical;
}

void cAlignedPanel::align() {
    // Zero first, so getWorldPosition returns where a zero local position lands; that origin is
    // then taken out of the result.
    setPosition(sVector2(0.0f, 0.0f));
    const sVector2 origin = getWorldPosition();
    sVector2 result = m_offset;
    // With both axes NONE the offset is used as the local position unchanged. Example: RIGHT on a
    // 1280-wide screen, offset x -200, parent origin x 100 gives local x 1280 - 200 - 100 = 980,
    // world x 1080, 200 from the right edge.
    if (m_horizontalAlign != PANEL_ALIGN_NONE || m_verticalAlign != PANEL_ALIGN_NONE) {
        const sVector2 design = designSize();
        sVector2 screen = design;
        // Without the graphics service the screen is taken to be the design size, so NORMALIZED
        // then gives 0.
        if (iGraphics* graphics = iGraphics::getInstance()) {
            const sPoint size = graphics->getSize();
            screen = sVector2(f32(size.x), f32(size.y));
        }
        if (m_horizontalAlign != PANEL_ALIGN_NONE)
            result.x = anchor(m_horizontalAlign, screen.x, design.x) + m_offset.x - origin.x;
        if (m_verticalAlign != PANEL_ALIGN_NONE)
            result.y = anchor(m_verticalAlign, screen.y, design.y) + m_offset.y - origin.y;
    }
    setPosition(result);
}

void cAlignedPanel::subscribeReset() {
    if (m_resetSubscribed) return;
    iGraphics* graphics = iGraphics::getInstance();
    // Without the graphics service the flag stays false and a later init tries again.
    if (!graphics) return;
    graphics->deviceRestoredEvent.subscribe(new ResetDelegate(this, &cAlignedPanel::onDeviceReset));
    m_resetSubscribed = true;
}

void cAlignedPanel::unsubscribeReset() {
    if (!m_resetSubscribed) return;
    // Cleared even when the graphics service is gone, so the destructor after release does nothing
    // more.
    m_resetSubscribed = false;
    // The event went with the graphics service when there is none any more.
    if (iGraphics* graphics = iGraphics::getInstance())
        graphics->deviceRestoredEvent.remove(new ResetDelegate(this, &cAlignedPanel::onDeviceReset));
}

void cAlignedPanel::onDeviceReset() { align(); }
