#pragma once
// The display of a level while it is played: the day, the cash, the goal (and the expert goal of
// the career) with coin piles that fill as the cash grows, the career's clock, the endless mode's
// stars and upgrade button, the closed sign at the end of the day, the menu button, the buttons
// that skip or replay the tutorial, and four corner panels that open and close with it. Each frame
// it reads the level's values from the user data.
#include "core/Delegate.h"
#include "core/String.h"
#include "core/Types.h"
#include "ui/ControlMap.h"
#include "ui/GamePanel.h"

class cCurveController;
class cPictureStack;
class iIni;

namespace UI {
class iButton;
class cPicture;
class cText;
}  // namespace UI

// What the panel reaches of the game loop, its window manager and the tutorial.
class iStatusPanelHost {
public:
    virtual ~iStatusPanelHost() {}

    // The game loop's pause (the menu button).
    virtual void pause() = 0;
    // Ends the level so that it starts again, with its tutorial.
    virtual void quitLevel() = 0;

    // Any window open on the window manager.
    virtual bool isWindowOpen() const = 0;
    // Opens the panel as a window.
    virtual void showWindow(cGamePanel* panel) = 0;
    // The game loop's upgrade panel; null when there is none.
    virtual cGamePanel* getUpgradePanel() const = 0;
    // Puts the question (already translated) on the in-level confirm panel, hands it the answer
    // listener (owned from then on) and opens it.
    virtual void askConfirm(const LMH::String& question, iDelegate1<void, bool>* answer) = 0;

    virtual bool hasTutorial() const = 0;
    virtual bool isTutorialActive() const = 0;
    virtual bool isTutorialFinished() const = 0;
    virtual bool isTutorialSkippable() const = 0;
    virtual void stopTutorial() = 0;
    virtual void closeTutorialHints() = 0;
};

class cGMStatusPanel : public cGamePanel {
public:
    static const char* const kCareerIni;   // "config/game/interface/panel_status.ini"
    static const char* const kEndlessIni;  // "config/game/interface/panel_status_endless.ini"

    cGMStatusPanel(UI::cControl* parent, iStatusPanelHost& host);

    // The game panel's init, then the mode's panel file, loaded.
    void init() override;
    // The panel keys of "COMMON", the controls of the whole file and the mode's references;
    // a missing control throws the lookup's message.
    void load(const iIni& ini, const LMH::String& section) override;
    // The children, then every control from the user data.
    void update() override;
    // The corner panels open and close with the panel.
    void show(bool playSound) override;
    void hide(bool playSound) override;

    void onMenuClicked(UI::iButton* button);
    void onUpgradeClicked(UI::iButton* button);
    void onSkipTutorialClicked(UI::iButton* button);
    void onShowTutorialClicked(UI::iButton* button);
    void onSkipTutorialAnswer(bool yes);
    void onShowTutorialAnswer(bool yes);

    bool isEndless() const { return m_endless; }
    const UI::cControlMap& getControls() const { return m_controls; }
    u32 getMaxStackSize() const { return m_maxStackSize; }
    // Null in the career mode.
    cCurveController* getUpgradeController() const { return m_upgradeController; }

private:
    void updateCareer();
    void updateEndless();
    void updateClosedText();
    // The day's time or the run's lives are gone: the restaurant takes no more orders.
    bool isClosed() const;
    // A pick is waiting and the shift is still open.
    bool canPickUpgrade() const;
    void updateTutorialButtons();
    // Shows the silver pile (the goal not reached yet) or the gold pile and the full silver pile.
    void showPiles(bool goalReached);

    iStatusPanelHost& m_host;
    bool m_endless = false;
    UI::cControlMap m_controls;
    LMH::String m_goalTemplate;
    LMH::String m_expertGoalTemplate;
    UI::cText* m_dayText = nullptr;
    UI::cText* m_cashText = nullptr;
    UI::cText* m_goalText = nullptr;
    UI::cText* m_expertGoalText = nullptr;
    UI::cText* m_closedText = nullptr;
    cPictureStack* m_silverStack = nullptr;
    cPictureStack* m_goldStack = nullptr;
    UI::cPicture* m_silverFull = nullptr;
    cPictureStack* m_timerStack = nullptr;
    UI::cPicture* m_stars[3] = {};
    UI::iButton* m_upgradeButton = nullptr;
    cCurveController* m_upgradeController = nullptr;
    UI::iButton* m_skipTutorialButton = nullptr;
    UI::iButton* m_showTutorialButton = nullptr;
    cGamePanel* m_corners[4] = {};
    u32 m_maxStackSize = 0;
    LMH::String m_closedCurve;
    LMH::String m_closedFolder;
    LMH::String m_upgradeCurve;
    LMH::String m_upgradeFolder;
};

namespace statuspanel {

// floor(p × size + 0.5) with p = numerator / denominator clamped to 0..1. A range without width
// (denominator 0 or below) counts as full once the numerator reaches it; NaN counts as empty.
u32 pileCount(f64 numerator, f64 denominator, u32 size);
// The clock's copies: the elapsed fraction of the day times the copies of a full circle at that
// angle step, cut towards zero. A step of 0 (or not finite) gives no copies; a step so fine that a
// circle would take more than kMaxClockCopies copies is held there.
u32 clockCount(f32 timeLeft, f32 totalTime, f32 angleStep);
constexpr u32 kMaxClockCopies = 3600;

}  // namespace statuspanel
