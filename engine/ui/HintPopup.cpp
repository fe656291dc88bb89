#include "ui/HintPopup.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "core/Rect.h"
#include "ui/CloudButton.h"
#include "ui/GamePanel.h"

namespace {

void readNonEmpty(const iIni& ini, const LMH::String& section, const char* key, LMH::String& target) {
    const LMH::String& value = ini.getValue(section, LMH::String(key));
    if (!value.isEmpty()) target = value;
}

}  // namespace

cHintPopup::cHintPopup(UI::cControl* parent) : UI::cControl(parent) {}

cHintPopup::~cHintPopup() {}

void cHintPopup::init() {
    UI::cControl::init();
    m_popup = new cGamePanel(this);
    m_popup->init();
    m_cloud = new UI::cCloudButton(m_popup);
    m_cloud->init();
    show();
    enable();
    activate();
}

void cHintPopup::load(const iIni& ini, const LMH::String& section) {
    // The shared look first; every key of the section then overrides it.
    loadTemplate(ini, section);

    m_cloud->load(ini, section);
    // The bubble sits at the hint offset from the area; the cloud read the area's own position
    // from the shared section, which would count it twice.
    m_cloud->setPosition(sVector2());

    sVector2 position = getPosition();
    LMH::fromString(ini.getValue(section, LMH::String("position")), position);
    setPosition(position);

    LMH::fromString(ini.getValue(section, LMH::String("size")), m_size);
    m_hasSize = m_size.x != 0.0f || m_size.y != 0.0f;
    LMH::fromString(ini.getValue(section, LMH::String("active_area")), m_activeArea);

    if (LMH::fromString(ini.getValue(section, LMH::String("hint_offset")), m_hintOffset)) {
        // The panel places itself at its offset whenever it opens.
        m_popup->setOffset(m_hintOffset);
        m_popup->setPosition(m_hintOffset);
    }
    if (LMH::fromString(ini.getValue(section, LMH::String("appear_delay")), m_appearDelay)) m_countdown = m_appearDelay;

    // An absent key keeps what a template section gave.
    LMH::String curve = m_popup->getCurveSetName(), appear = m_popup->getAppearFolder(),
                disappear = m_popup->getDisappearFolder();
    readNonEmpty(ini, section, "curve", curve);
    readNonEmpty(ini, section, "appear_folder", appear);
    readNonEmpty(ini, section, "disappear_folder", disappear);
    m_popup->setCurves(curve, appear, disappear);
    const LMH::String& description = ini.getValue(section, LMH::String("description"));
    if (!description.isEmpty()) m_cloud->setLocalizedText(description);

    show();
    enable();
    activate();
}

void cHintPopup::update() {
    hoverStep();
    UI::cControl::update();
}

void cHintPopup::onShow() {
    UI::cControl::onShow();
    hoverStep();
}

void cHintPopup::onEnable() { hoverStep(); }
void cHintPopup::onDisable() { hoverStep(); }
void cHintPopup::onActivate() { hoverStep(); }
void cHintPopup::onDeactivate() { hoverStep(); }

bool cHintPopup::isMouseOver() {
    if (!isEnabled() || !isActive() || !isVisible()) return false;
    sMatrix3 toLocal;
    getWorldMatrix().inverse(toLocal);
    const sVector2 mouse = getMousePosition() * toLocal;
    if (m_activeArea.getPointCount() >= 3) return pointInPolygon(mouse, m_activeArea);
    const sRect area(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x * 0.5f, m_size.y * 0.5f);
    return pointInRect(mouse, area);
}

void cHintPopup::hoverStep() {
    if (!m_popup) return;
    if (isEnabled() && isActive() && isMouseOver() && m_popup->isIdle()) {
        if (m_countdown > 0.0f) {
            m_countdown -= m_useGameTime ? getGameTimeDelta() : getTimeDelta();
            if (!(m_countdown < 0.0f)) return;
        }
        // A countdown already at 0 or below (a delay of 0) opens at once rather than never.
        m_countdown = 0.0f;
        m_popup->show(false);
    } else if (m_popup->isVisible() && m_popup->isIdle()) {
        m_popup->hide(false);
        m_countdown = m_appearDelay;
    }
}

UI::cControl* createHintPopupControl(UI::cControl* parent) {
    cHintPopup* hint = new cHintPopup(parent);
    hint->init();
    return hint;
}
