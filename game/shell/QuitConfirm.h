#pragma once
// The question before the game ends: Yes (or Enter) and No (or Esc) each fire their event; the
// owner closes the dialog. Laid out from "config/common/quit_confirm.ini" (loaded before init).
#include "core/Event.h"
#include "core/String.h"
#include "ui/GamePanel.h"

class iIni;

namespace UI {
class cPicture;
class cText;
class iButton;
}  // namespace UI

class cQuitConfirm : public cGamePanel {
public:
    explicit cQuitConfirm(UI::cControl* parent);
    ~cQuitConfirm() override;

    // Throws the lookup messages naming the layout when a button is missing. Ends hidden,
    // disabled and inactive.
    void init() override;
    // Ignores the section: the panel from "COMMON", its text from "TEXT", its backdrop from "FADE".
    void load(const iIni& ini, const LMH::String& section) override;
    // The keys answer only while the dialog takes input.
    void onEnable() override;
    void onDisable() override;

    UI::cText* getText() const { return m_text; }
    UI::cPicture* getFade() const { return m_fade; }
    UI::iButton* getYesButton() const { return m_yesButton; }
    UI::iButton* getNoButton() const { return m_noButton; }

    cEvent yesEvent;
    cEvent noEvent;

private:
    void onYes();
    void onNo();
    void onYesButton(UI::iButton* button);
    void onNoButton(UI::iButton* button);

    UI::cText* m_text = nullptr;
    UI::cPicture* m_fade = nullptr;
    UI::iButton* m_yesButton = nullptr;
    UI::iButton* m_noButton = nullptr;
};
