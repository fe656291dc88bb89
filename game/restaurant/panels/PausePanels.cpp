/*
 * Implements the level's dialogs. Each one lays itself out in init from its ini file, builds its
 * buttons and texts, and applies "COMMON" last. The confirm and message panels keep their
 * listeners in a heap-allocated event that tellOnce swaps out before firing, so each listener
 * hears one notification. The pause panel pauses its timer on show and resumes it, along with the
 * host's sounds, only when it really leaves the window stack. Its restart and menu buttons go
 * through the host's confirm panel and take effect in the answer callbacks.
 */
#include "restaurant/panels/PausePanels.h"

#include "core/Ini.h"
#include "core/StringManager.h"
#include "core/Time.h"
#include "progress/UserData.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/ControlMap.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIResources.h"
#include "ui/WindowManager.h"

namespace {

const char kEscLayout[] = "config/game/interface/panel_esc.ini";
const char kConfirmLayout[] = "config/game/interface/panel_confirm.ini";
const char kMessageLayout[] = "config/game/interface/panel_message.ini";

const iIni& layout(const char* name) { return UI::requireIni(LMH::String(name)); }

// Fires the listeners once and drops them. They are taken out first, so one that asks again or
// closes the panel while it is told lands in a fresh list instead of the list being fired.
template <class... A>
void tellOnce(std::unique_ptr<cEventOf<A...>>& listeners, A... args) {
    std::unique_ptr<cEventOf<A...>> told(std::move(listeners));
    listeners.reset(new cEventOf<A...>);
    // The replacement list is in place before firing, and the old list is destroyed on return even
    // if a listener subscribes again.
    told->fire(args...);
}

// A close the base hide would refuse: the panel still opens or closes.
bool isAnimating(const cGamePanel& panel) { return panel.isVisible() && !panel.isIdle(); }

}  // namespace

// ---- cGMConfirmPanel ----

cGMConfirmPanel::cGMConfirmPanel(UI::cControl* parent) : cGamePanel(parent), m_listeners(new cEventOf<bool>) {}

cGMConfirmPanel::~cGMConfirmPanel() {}

void cGMConfirmPanel::init() {
    cGamePanel::init();
    const iIni& ini = layout(kConfirmLayout);
    m_noButton = UI::createButton(ini, LMH::String("BUTTON_NO"), this);
    m_yesButton = UI::createButton(ini, LMH::String("BUTTON_YES"), this);
    m_noButton->clickListeners.subscribe(makeDelegate(this, &cGMConfirmPanel::onClick));
    m_yesButton->clickListeners.subscribe(makeDelegate(this, &cGMConfirmPanel::onClick));
    m_text = new UI::cText(this);
    m_text->init();
    m_fade = new UI::cPicture(this);
    m_fade->init();
    load(ini, LMH::String("COMMON"));
}

void cGMConfirmPanel::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    // The null checks let load run before init, when only the panel's own keys apply.
    if (m_text) m_text->load(ini, LMH::String("TEXT"));
    if (m_fade) m_fade->load(ini, LMH::String("FADE"));
}

void cGMConfirmPanel::setQuestion(const LMH::String& text, AnswerListener* listener) {
    if (m_text) m_text->setText(text);
    // Listeners accumulate until an answer: two questions set before one answer both hear that
    // answer.
    m_listeners->subscribe(listener);
}

void cGMConfirmPanel::show(bool playSound) {
    // Only an opening from hidden and idle clears the flag. It starts true, so a hide before any
    // show tells no one and only drops the listeners.
    if (!isVisible() && isIdle()) m_answered = false;
    cGamePanel::show(playSound);
}

void cGMConfirmPanel::hide(bool playSound) {
    // Refused closes keep the question: its answer is still to come.
    if (isAnimating(*this)) return;
    if (!m_answered) {
        answer(false);
    } else {
        // Once answered, listeners added after the answer are dropped rather than carried to the
        // next question.
        m_listeners->clear();
    }
    cGamePanel::hide(playSound);
}

void cGMConfirmPanel::answer(bool yes) {
    m_answered = true;
    tellOnce(m_listeners, yes);
}

void cGMConfirmPanel::onClick(UI::iButton* button) {
    // Yes is answered before the hide, so the hide sees it as answered; the no button just closes,
    // and the hide answers no.
    if (button == m_yesButton) answer(true);
    hide(true);
}

// ---- cGMMessagePanel ----

cGMMessagePanel::cGMMessagePanel(UI::cControl* parent) : cGamePanel(parent), m_closeListeners(new cEvent) {}

cGMMessagePanel::~cGMMessagePanel() {}

void cGMMessagePanel::init() {
    cGamePanel::init();
    const iIni& ini = layout(kMessageLayout);
    m_button = UI::createButton(ini, LMH::String("BUTTON"), this);
    m_button->clickListeners.subscribe(makeDelegate(this, &cGMMessagePanel::onClick));
    m_text = new UI::cText(this);
    m_text->init();
    load(ini, LMH::String("COMMON"));
}

void cGMMessagePanel::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    if (m_text) m_text->load(ini, LMH::String("TEXT"));
}

void cGMMessagePanel::hide(bool playSound) {
    if (isAnimating(*this)) return;
    // Listeners are told before the base hide runs.
    tellOnce(m_closeListeners);
    cGamePanel::hide(playSound);
}

void cGMMessagePanel::onClick(UI::iButton*) { hide(true); }

// ---- cGMEscPanel ----

cGMEscPanel::cGMEscPanel(UI::cControl* parent, iPauseHost& host) : cGamePanel(parent), m_host(host) {}

cGMEscPanel::~cGMEscPanel() {}

void cGMEscPanel::init() {
    cGamePanel::init();
    const iIni& ini = layout(kEscLayout);
    // The control map is a local copy; only the four button pointers outlive init.
    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_resume = controls.getButton(LMH::String("BUTTON_RESUME"));
    m_restart = controls.getButton(LMH::String("BUTTON_RESTART"));
    m_options = controls.getButton(LMH::String("BUTTON_OPTIONS"));
    m_menu = controls.getButton(LMH::String("BUTTON_MENU"));
    for (UI::iButton* button : {m_resume, m_restart, m_options, m_menu})
        button->clickListeners.subscribe(makeDelegate(this, &cGMEscPanel::onClick));
    load(ini, LMH::String("COMMON"));
}

void cGMEscPanel::load(const iIni& ini, const LMH::String&) { cGamePanel::load(ini, LMH::String("COMMON")); }

void cGMEscPanel::onShow() {
    cGamePanel::onShow();
    // The hold is recorded even without a timer, so releaseTime still resumes the host's sounds.
    if (Timer* timer = getTimer()) timer->setPaused(true);
    m_holding = true;
}

void cGMEscPanel::hide(bool playSound) {
    if (isAnimating(*this)) return;
    if (isVisible()) {
        // The hide hook lets time run once the panel is gone.
        m_leaving = true;
    } else {
        // Put away under another window and now taken off the stack with it.
        releaseTime();
    }
    cGamePanel::hide(playSound);
}

void cGMEscPanel::onHide() {
    cGamePanel::onHide();
    // The window manager puts a covered window away with the base hide: no leaving, time stays.
    if (!m_leaving) return;
    m_leaving = false;
    releaseTime();
}

void cGMEscPanel::releaseTime() {
    // The flag limits the release to once per show, whether it comes through onHide or through a
    // hide while the panel is not visible.
    if (!m_holding) return;
    m_holding = false;
    if (Timer* timer = getTimer()) timer->setPaused(false);
    m_host.resumeSounds();
}

void cGMEscPanel::onClick(UI::iButton* button) {
    // The endless run is a shift, not a day: its questions say so.
    const cUserData* user = cUserData::getInstance();
    // Without user data, the career question texts are used.
    const bool endless = user && user->mode == eGameMode::ENDLESS;
    if (button == m_restart) {
        ask(endless ? "game_confirm_restart_endless" : "game_confirm_restart", &cGMEscPanel::onRestartAnswer);
    } else if (button == m_menu) {
        ask(endless ? "game_confirm_menu_endless" : "game_confirm_menu", &cGMEscPanel::onMenuAnswer);
    } else if (button == m_options) {
        m_host.showOptions();
    } else {
        hide(true);
    }
}

void cGMEscPanel::ask(const char* textKey, void (cGMEscPanel::*listener)(bool)) {
    cGMConfirmPanel& confirm = m_host.getConfirmPanel();
    confirm.setQuestion(getText(LMH::String(textKey)), makeDelegate(this, listener));
    m_host.getWindowManager().showWindow(&confirm);
}

void cGMEscPanel::onRestartAnswer(bool yes) {
    if (yes) m_host.quitLevel();
}

void cGMEscPanel::onMenuAnswer(bool yes) {
    if (!yes) return;
    // The "exit" statistics are recorded before the level record is cleared and reset, and only
    // then does the host leave.
    m_host.recordLevelStatistics(LMH::String("exit"));
    if (cUserData* user = cUserData::getInstance()) {
        user->clearLevelRecord();
        user->resetLevelRecord();
    }
    m_host.leaveToMenu();
}
