#pragma once
// The options dialog: music and sound volumes and mute, heard at once and undone by Cancel; full
// screen and HD, applied by OK. Laid out from "config/common/options_panel.ini" (loaded before
// init). The settings live in the common preferences record (user -1).
#include "core/Delegate.h"
#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"
#include "ui/GamePanel.h"

class iIni;

namespace UI {
class cCheckButton;
class cPicture;
class cScrollBar;
class cText;
class iButton;
}  // namespace UI

// What the panel needs from the loop that owns it.
class iOptionsHost {
public:
    typedef iDelegate1<void, bool> AnswerListener;

    virtual ~iOptionsHost() {}
    // A level is running, so turning HD off there is asked first.
    virtual bool isLevelRunning() = 0;
    // Puts the question (already translated) on the level's yes/no panel and shows it; the
    // listener hears the answer once.
    virtual void askInLevel(const LMH::String& question, AnswerListener* answer) = 0;
    // The current loop is rebuilt with all its resources.
    virtual void requestReload() = 0;
    // Opens the credits over the (disabled) options.
    virtual void showCredits() = 0;
};

class cOptionsPanel : public cGamePanel {
public:
    cOptionsPanel(UI::cControl* parent, iOptionsHost& host);
    ~cOptionsPanel() override;

    // Throws the lookup messages naming the layout when a button is missing.
    void init() override;
    // Ignores the section: the panel from "COMMON", then its controls from their sections.
    void load(const iIni& ini, const LMH::String& section) override;
    // Reads the settings into the controls and the saved values. Shown again after a window
    // that covered it has closed (the HD question), it keeps what the player has set so far.
    void onShow() override;
    // A real close (OK, Cancel, or the window manager clearing its stack): the next showing reads
    // the settings again. A window manager that covers the panel uses the base class's hide.
    void hide(bool playSound) override;
    using cGamePanel::hide;

    UI::cScrollBar* getMusicBar() const { return m_musicBar; }
    UI::cScrollBar* getSoundBar() const { return m_soundBar; }
    UI::cCheckButton* getMuteBox() const { return m_muteBox; }
    UI::cCheckButton* getFullscreenBox() const { return m_fullscreenBox; }
    UI::cCheckButton* getHdBox() const { return m_hdBox; }
    UI::iButton* getOkButton() const { return m_okButton; }
    UI::iButton* getCancelButton() const { return m_cancelButton; }
    UI::iButton* getCreditsButton() const { return m_creditsButton; }
    const LMH::String& getHdQuestionKey() const { return m_hdQuestionKey; }

    // Fired by OK and Cancel, once the close has started.
    cEvent closedEvent;

private:
    void onMusicVolume(UI::cScrollBar* bar);
    void onSoundVolume(UI::cScrollBar* bar);
    void onMute(UI::iButton* button);
    void onHd(UI::iButton* button);
    void onHdAnswer(bool yes);
    void onOk(UI::iButton* button);
    void onCancel(UI::iButton* button);
    void onCredits(UI::iButton* button);
    void close();

    iOptionsHost& m_host;
    UI::cText* m_title = nullptr;
    UI::cPicture* m_fade = nullptr;
    UI::cText* m_musicText = nullptr;
    UI::cText* m_soundText = nullptr;
    UI::cScrollBar* m_musicBar = nullptr;
    UI::cScrollBar* m_soundBar = nullptr;
    UI::cCheckButton* m_muteBox = nullptr;
    UI::cCheckButton* m_fullscreenBox = nullptr;
    UI::cCheckButton* m_hdBox = nullptr;
    UI::iButton* m_okButton = nullptr;
    UI::iButton* m_cancelButton = nullptr;
    UI::iButton* m_creditsButton = nullptr;
    LMH::String m_hdQuestionKey;

    // Between the showing that read the settings and the close.
    bool m_open = false;
    // Taken when the panel is shown.
    bool m_savedFullscreen = false;
    bool m_savedMute = false;
    bool m_savedHd = true;
    i32 m_savedMusic = 0;
    i32 m_savedSound = 0;
    // The volumes exactly as they were, so Cancel gives back what was heard, not the bar's step.
    f32 m_shownMusic = 1.0f;
    f32 m_shownSound = 1.0f;
};
