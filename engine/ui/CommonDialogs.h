#pragma once
// The shared dialogs the application builds once and shows through a window manager: a yes/no
// question, a text with one button, and a decorative frame. Each lays itself out from its own
// ini document under "config/common/", which must be loaded before init.
#include "core/Delegate.h"
#include "core/Event.h"
#include "core/String.h"
#include "ui/GamePanel.h"

class iIni;

namespace UI {
class cText;
class iButton;
}  // namespace UI

// "config/common/panel_confirm.ini": "COMMON", the control sections, "MESSAGE" (text),
// "BUTTON_YES" and "BUTTON_NO" (buttons).
class ConfirmPanel : public cGamePanel {
public:
    explicit ConfirmPanel(UI::cControl* parent);
    ~ConfirmPanel() override;

    // Throws the lookup messages naming "config/common/panel_confirm.ini" when a control is
    // missing or of another class.
    void init() override;
    // The text (already localized) and the only listener of each answer (null: none). The
    // dialog is not shown.
    void setQuestion(const LMH::String& text, iDelegate0<void>* yes, iDelegate0<void>* no);

    UI::cText* getMessage() const { return m_message; }
    UI::iButton* getYesButton() const { return m_yesButton; }
    UI::iButton* getNoButton() const { return m_noButton; }

    // Each fires on its button's click, before the dialog closes.
    cEvent yesEvent;
    cEvent noEvent;

private:
    void onYes(UI::iButton* button);
    void onNo(UI::iButton* button);

    UI::cText* m_message = nullptr;
    UI::iButton* m_yesButton = nullptr;
    UI::iButton* m_noButton = nullptr;
};

// "config/common/panel_message.ini": "COMMON", "TEXT" (its text) and "BUTTON" (its button).
class MessagePanel : public cGamePanel {
public:
    explicit MessagePanel(UI::cControl* parent);
    ~MessagePanel() override;

    void init() override;
    // Ignores the section: the panel from "COMMON", the text from "TEXT".
    void load(const iIni& ini, const LMH::String& section) override;
    // Fires the closed event and drops its listeners, then closes. Listeners are used once. On a
    // message already put away (covered) the listeners are dropped unheard.
    void hide(bool playSound) override;
    using cGamePanel::hide;

    UI::cText* getText() const { return m_text; }
    UI::iButton* getButton() const { return m_button; }
    const LMH::String& getButtonText() const { return m_buttonText; }

    cEvent closedEvent;

private:
    void onButton(UI::iButton* button);

    UI::cText* m_text = nullptr;
    UI::iButton* m_button = nullptr;
    LMH::String m_buttonText;
};

// "config/common/frame.ini": the control sections, then "PANEL" (the frame itself).
class cFrame : public cGamePanel {
public:
    explicit cFrame(UI::cControl* parent);
    void init() override;
};
