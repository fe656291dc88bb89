/*
 * A yes/no quit question panel. init builds two buttons, a text and a backdrop from its layout.
 * Enter and Esc handlers exist only while the panel is enabled. Both the buttons and the keys go
 * through onYes and onNo, which only fire the events; the owner decides what happens next.
 */
#include "shell/QuitConfirm.h"

#include "core/Delegate.h"
#include "core/Ini.h"
#include "platform/Input.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIResources.h"

namespace {

const char kLayout[] = "config/common/quit_confirm.ini";
const u32 kEscapeKey = CONTROL_KEY_DOWN + 1;
const u32 kEnterKey = CONTROL_KEY_DOWN + 2;

}  // namespace

cQuitConfirm::cQuitConfirm(UI::cControl* parent) : cGamePanel(parent) {}

cQuitConfirm::~cQuitConfirm() {}

void cQuitConfirm::init() {
    cGamePanel::init();
    const iIni& ini = UI::requireIni(LMH::String(kLayout));
    m_yesButton = UI::createButton(ini, LMH::String("BUTTON_YES"), this);
    m_noButton = UI::createButton(ini, LMH::String("BUTTON_NO"), this);
    m_text = new UI::cText(this);
    m_text->init();
    m_fade = new UI::cPicture(this);
    m_fade->init();
    load(ini, LMH::String("COMMON"));
    m_yesButton->clickListeners.subscribe(makeDelegate(this, &cQuitConfirm::onYesButton));
    m_noButton->clickListeners.subscribe(makeDelegate(this, &cQuitConfirm::onNoButton));
    // The panel ends out of view and takes no input until its owner opens it.
    UI::cControl::hide();
    disable();
    deactivate();
}

void cQuitConfirm::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    if (m_text) m_text->load(ini, LMH::String("TEXT"));
    if (m_fade) m_fade->load(ini, LMH::String("FADE"));
}

void cQuitConfirm::onEnable() {
    cGamePanel::onEnable();
    // Handlers are added on every enable and removed with matching delegates on disable, so each
    // enable and disable pair leaves nothing behind.
    addButtonHandler(kEnterKey, makeDelegate(this, &cQuitConfirm::onYes));
    addButtonHandler(kEscapeKey, makeDelegate(this, &cQuitConfirm::onNo));
}

void cQuitConfirm::onDisable() {
    removeButtonHandler(kEnterKey, makeDelegate(this, &cQuitConfirm::onYes));
    removeButtonHandler(kEscapeKey, makeDelegate(this, &cQuitConfirm::onNo));
    cGamePanel::onDisable();
}

void cQuitConfirm::onYes() { yesEvent.fire(); }
void cQuitConfirm::onNo() { noEvent.fire(); }
void cQuitConfirm::onYesButton(UI::iButton*) { onYes(); }
void cQuitConfirm::onNoButton(UI::iButton*) { onNo(); }
