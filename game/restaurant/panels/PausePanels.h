#pragma once
// The level's own dialogs: the pause panel (resume, restart, options, menu), the yes/no panel any
// level code asks through, and the one-button message panel. Each lays itself out from its file
// under "config/game/interface/" and is opened through the level's window manager.
#include <memory>

#include "core/Delegate.h"
#include "core/Event.h"
#include "core/String.h"
#include "ui/GamePanel.h"

class cWindowManager;
class iIni;

namespace UI {
class cPicture;
class cText;
class iButton;
}  // namespace UI

// "config/game/interface/panel_confirm.ini": "COMMON", "TEXT", "FADE", "BUTTON_YES", "BUTTON_NO".
// Every showing gets exactly one answer: yes, or no on any close without a yes.
class cGMConfirmPanel : public cGamePanel {
public:
    typedef iDelegate1<void, bool> AnswerListener;

    explicit cGMConfirmPanel(UI::cControl* parent);
    ~cGMConfirmPanel() override;

    void init() override;
    // Ignores the section: the panel from "COMMON", its text from "TEXT", its backdrop from "FADE".
    void load(const iIni& ini, const LMH::String& section) override;
    // The text as given (already translated); a listener is kept for the next answer only. The
    // panel is not opened.
    void setQuestion(const LMH::String& text, AnswerListener* listener);

    void show(bool playSound) override;
    // Answers no unless answered since the show, then forgets the listeners. Refused while the
    // panel still opens or closes.
    void hide(bool playSound) override;
    using cGamePanel::hide;
    using cGamePanel::show;

    bool isAnswered() const { return m_answered; }
    bool hasListeners() const { return !m_listeners->empty(); }
    UI::cText* getText() const { return m_text; }
    UI::iButton* getYesButton() const { return m_yesButton; }
    UI::iButton* getNoButton() const { return m_noButton; }
    UI::cPicture* getFade() const { return m_fade; }

private:
    void onClick(UI::iButton* button);
    void answer(bool yes);

    bool m_answered = true;
    std::unique_ptr<cEventOf<bool>> m_listeners;
    UI::cText* m_text = nullptr;
    UI::iButton* m_yesButton = nullptr;
    UI::iButton* m_noButton = nullptr;
    UI::cPicture* m_fade = nullptr;
};

// "config/game/interface/panel_message.ini": "COMMON", "TEXT", "BUTTON". The owner sets the text
// and may listen for the close; listeners hear one close and are then dropped.
class cGMMessagePanel : public cGamePanel {
public:
    explicit cGMMessagePanel(UI::cControl* parent);
    ~cGMMessagePanel() override;

    void init() override;
    // Ignores the section: the panel from "COMMON", its text from "TEXT".
    void load(const iIni& ini, const LMH::String& section) override;
    // Tells the close listeners and drops them, then closes. Being covered by another window
    // (the base hide) is no close.
    void hide(bool playSound) override;
    using cGamePanel::hide;
    using cGamePanel::show;

    cEvent& getCloseEvent() { return *m_closeListeners; }
    UI::cText* getText() const { return m_text; }
    UI::iButton* getButton() const { return m_button; }

private:
    void onClick(UI::iButton* button);

    std::unique_ptr<cEvent> m_closeListeners;
    UI::cText* m_text = nullptr;
    UI::iButton* m_button = nullptr;
};

// What the pause panel needs of the level's loop.
class iPauseHost {
public:
    virtual ~iPauseHost() {}
    virtual cWindowManager& getWindowManager() = 0;
    virtual cGMConfirmPanel& getConfirmPanel() = 0;
    virtual void showOptions() = 0;
    // Ends the level to play it again.
    virtual void quitLevel() = 0;
    // Result 2 (the menu), then straight to leaving.
    virtual void leaveToMenu() = 0;
    virtual void recordLevelStatistics(const LMH::String& result) = 0;
    // Lets the sounds the loop paused for the pause panel play on.
    virtual void resumeSounds() = 0;
};

// "config/game/interface/panel_esc.ini": "COMMON" and the buttons "BUTTON_RESUME",
// "BUTTON_RESTART", "BUTTON_OPTIONS", "BUTTON_MENU". While open it holds its timer (the level's
// game timer) still. Covered by another window it keeps holding it; only leaving the window
// stack (its own close, Escape, or the stack cleared) lets the game time and sounds run again.
class cGMEscPanel : public cGamePanel {
public:
    cGMEscPanel(UI::cControl* parent, iPauseHost& host);
    ~cGMEscPanel() override;

    void init() override;
    // Ignores the section: always "COMMON".
    void load(const iIni& ini, const LMH::String& section) override;
    // The close that takes the panel off the stack.
    void hide(bool playSound) override;
    using cGamePanel::hide;
    using cGamePanel::show;
    void onShow() override;
    void onHide() override;

    bool isHoldingTime() const { return m_holding; }
    UI::iButton* getResumeButton() const { return m_resume; }
    UI::iButton* getRestartButton() const { return m_restart; }
    UI::iButton* getOptionsButton() const { return m_options; }
    UI::iButton* getMenuButton() const { return m_menu; }

private:
    void onClick(UI::iButton* button);
    void ask(const char* textKey, void (cGMEscPanel::*listener)(bool));
    void onRestartAnswer(bool yes);
    void onMenuAnswer(bool yes);
    void releaseTime();

    iPauseHost& m_host;
    UI::iButton* m_resume = nullptr;
    UI::iButton* m_restart = nullptr;
    UI::iButton* m_options = nullptr;
    UI::iButton* m_menu = nullptr;
    bool m_holding = false;
    bool m_leaving = false;
};
