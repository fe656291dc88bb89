/*
 * A hover popup with a cloud button background, laid out from the trophy room configuration,
 * placed at a plain local position and shown once the hover has lasted the configured show delay.
 */
#include "restaurant/effects/TrophyPopup.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "ui/CloudButton.h"
#include "ui/UIResources.h"

namespace {
const char kTrophyRoom[] = "config/trophy/trophy_room.ini";
}  // namespace

cGMTrophyPopup::cGMTrophyPopup(UI::cControl* parent) : cGamePanel(parent) {}

cGMTrophyPopup::~cGMTrophyPopup() {}

void cGMTrophyPopup::init() {
    cGamePanel::init();
    m_background = new UI::cCloudButton(this);
    m_background->init();
    const iIni& ini = UI::requireIni(LMH::String(kTrophyRoom));
    const LMH::String panel("POPUP_PANEL");
    load(ini, panel);
    m_background->load(ini, LMH::String("POPUP_BACKGROUND"));
    LMH::fromString(ini.getValue(panel, LMH::String("show_delay")), m_showDelay);
}

void cGMTrophyPopup::place(const sVector2& position) {
    // A plain local position, taken through the base align so the appear curve starts there.
    setAlign(PANEL_ALIGN_NONE, PANEL_ALIGN_NONE);
    setOffset(position);
    cGamePanel::align();
}

void cGMTrophyPopup::setText(const LMH::String& text) {
    m_background->setText(text);
    // Updated before its size is read, so the new text counts when the background is raised by
    // half its height.
    m_background->update();
    m_background->setPosition(sVector2(0.0f, -m_background->getSize().y * 0.5f));
}

void cGMTrophyPopup::setHovered(bool hovered) {
    if (!isIdle()) return;
    if (isVisible()) {
        if (!hovered) hide(false);
        return;
    }
    if (!hovered) return;
    // Hover time accumulates per call on the real timer and is not reset when a hover ends early,
    // so short hovers add up: with a 0.5 delay, 0.3 then 0.2 seconds shows the popup.
    m_hoverTime += getTimeDelta();
    if (m_hoverTime >= m_showDelay) {
        show(false);
        m_hoverTime = 0.0f;
    }
}

cGMTrophyPopup* createTrophyPopup(UI::cControl* parent) {
    cGMTrophyPopup* popup = new cGMTrophyPopup(parent);
    popup->init();
    return popup;
}
