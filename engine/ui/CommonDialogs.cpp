#include "ui/CommonDialogs.h"

#include "core/Ini.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/ControlMap.h"
#include "ui/Text.h"
#include "ui/UIResources.h"

namespace {

const char kConfirmLayout[] = "config/common/panel_confirm.ini";
const char kMessageLayout[] = "config/common/panel_message.ini";
const char kFrameLayout[] = "config/common/frame.ini";

const iIni& layout(const char* name) { return UI::requireIni(LMH::String(name)); }

}  // namespace

// ---- ConfirmPanel ----

ConfirmPanel::ConfirmPanel(UI::cControl* parent) : cGamePanel(parent) {}

ConfirmPanel::~ConfirmPanel() {}

void ConfirmPanel::init() {
    cGamePanel::init();
    const iIni& ini = layout(kConfirmLayout);
    load(ini, LMH::String("COMMON"));
    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_message = controls.getText(LMH::String("MESSAGE"));
    m_yesButton = controls.getButton(LMH::String("BUTTON_YES"));
    m_noButton = controls.getButton(LMH::String("BUTTON_NO"));
    m_yesButton->clickListeners.subscribe(makeDelegate(this, &ConfirmPanel::onYes));
    m_noButton->clickListeners.subscribe(makeDelegate(this, &ConfirmPanel::onNo));
}

void ConfirmPanel::setQuestion(const LMH::String& text, iDelegate0<void>* yes, iDelegate0<void>* no) {
    if (m_message) m_message->setText(text);
    yesEvent.clear();
    yesEvent.subscribe(yes);
    noEvent.clear();
    noEvent.subscribe(no);
}

void ConfirmPanel::onYes(UI::iButton*) {
    yesEvent.fire();
    cGamePanel::hide(true);
}

void ConfirmPanel::onNo(UI::iButton*) {
    noEvent.fire();
    cGamePanel::hide(true);
}

// ---- MessagePanel ----

MessagePanel::MessagePanel(UI::cControl* parent) : cGamePanel(parent) {}

MessagePanel::~MessagePanel() {}

void MessagePanel::init() {
    cGamePanel::init();
    const iIni& ini = layout(kMessageLayout);
    m_button = UI::createButton(ini, LMH::String("BUTTON"), this);
    m_button->clickListeners.subscribe(makeDelegate(this, &MessagePanel::onButton));
    m_buttonText = m_button->getText();
    m_text = new UI::cText(this);
    m_text->init();
    load(ini, LMH::String("COMMON"));
}

void MessagePanel::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    if (m_text) m_text->load(ini, LMH::String("TEXT"));
}

void MessagePanel::hide(bool playSound) {
    // Only a close that really starts tells the listeners; a hide refused while the message still
    // opens keeps them for its real close. One put away already (covered, then cleared off the
    // stack) is over for good: its listeners go unheard, so a later showing never calls back
    // owners that may be gone.
    if (isVisible() && isIdle()) {
        closedEvent.fire();
        closedEvent.clear();
    } else if (!isVisible()) {
        closedEvent.clear();
    }
    cGamePanel::hide(playSound);
}

void MessagePanel::onButton(UI::iButton*) {
    // Through the panel's own hide, so the button's close tells the closed listeners.
    hide(true);
}

// ---- cFrame ----

cFrame::cFrame(UI::cControl* parent) : cGamePanel(parent) {}

void cFrame::init() {
    cGamePanel::init();
    const iIni& ini = layout(kFrameLayout);
    UI::loadControls(this, ini);
    load(ini, LMH::String("PANEL"));
}
