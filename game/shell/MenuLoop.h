#pragma once
// The menus: the animated stage, the main screen and the player screens, one screen at a time on
// the loop's own window manager. The loop fades the scene in when it starts and out when a level
// is chosen, plays the menu music, and ends with a result for the general loop: 0 a level is to
// be played (the user data says which), 2 the menu is to be built again.
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "shell/MainScreen.h"
#include "shell/PlayerProfiles.h"
#include "ui/Control.h"
#include "ui/Loop.h"

class cAlignedPanel;
class cLevelSelectPanel;
class cMenuStage;
class cWindowManager;
class iIni;
class iMenuShell;

class cMenuLoop;

// The screens that later pieces of the menu add: the level select and the trophy room. Each
// creator makes its screen under the loop and initialises it.
struct sMenuScreenCreators {
    cGamePanel* (*levelSelect)(cMenuLoop& loop) = nullptr;
    cGamePanel* (*trophyRoom)(cMenuLoop& loop) = nullptr;
};

// The singleton comes first: a second loop throws before it joins its parent.
class cMenuLoop : public Singleton<cMenuLoop>, public UI::cControl, public iLoop, public iProfileMenu, public iMainMenu {
public:
    enum eResult : i32 { RESULT_PLAY = 0, RESULT_REBUILD = 2 };

    // Under the parent; the shell outlives the loop. A second loop throws "Object already
    // exists.".
    cMenuLoop(UI::cControl* parent, iMenuShell& shell);
    ~cMenuLoop() override;

    // The groups the menu needs loaded before it is made.
    static std::vector<LMH::String> getResourceGroups();
    // For loops made from then on; empty creators leave the slots empty.
    static void setScreenCreators(const sMenuScreenCreators& creators);

    // The stage, the loop's keys, the cursor, the screens, the first screen (the start screen
    // while there is no player), the menu music and the handlers on the shell's modal stack.
    void init() override;
    // The control keys of the section, "WINDOW_MANAGER", "BASE_PANEL", and the section's
    // "fade_appear_time" and "fade_disappear_time" (seconds, 1 when absent).
    void load(const iIni& ini, const LMH::String& section) override;
    // The fade-in on the first frame, the fade wait while one runs, then the children.
    void update() override;
    // Saves the user data and the preferences, hides the cursor and empties the shell's stack.
    void release() override;

    // No fade is being waited for.
    bool isIdle() const override { return m_pending == nullptr; }

    // Darkens the scene; the loop stays disabled from here on.
    void startFadeOut();
    // Reads every loaded file under "config", "trophy" and "z" and the string tables again, and
    // ends the loop with RESULT_REBUILD at once.
    void reloadConfiguration();

    // ---- iProfileMenu ----
    void showWindow(cGamePanel* panel) override;
    void playSound(const LMH::String& name) override;
    void onPlayerChanged() override;
    void onPlayerCreated() override;
    void showMainScreen() override;

    // ---- iMainMenu ----
    iMenuShell& getShell() override { return m_shell; }
    cWindowManager& getWindowManager() override { return *m_windows; }
    UI::cControl& getLoopControl() override { return *this; }
    void openCareer() override;
    void openPlayers() override;
    bool hasTrophyRoom() const override { return m_trophyScreen != nullptr; }
    void openTrophies() override;
    void startLevel(eGameMode mode) override;

    cMainScreen* getMainScreen() const { return m_mainScreen; }
    cPlayerSetupScreen* getPlayerScreen() const { return m_playerScreen; }
    // Null unless the loop started without a player.
    cPlayerSetupStartScreen* getStartScreen() const { return m_startScreen; }
    cGamePanel* getLevelScreen() const { return m_levelScreen; }
    // Null when the menu was made without a level select.
    cLevelSelectPanel* getLevelSelect() const;
    cGamePanel* getTrophyScreen() const { return m_trophyScreen; }
    cMenuStage* getStage() const { return m_stage; }
    cAlignedPanel* getBasePanel() const { return m_basePanel; }
    f32 getFadeAppearTime() const { return m_fadeAppearTime; }
    f32 getFadeDisappearTime() const { return m_fadeDisappearTime; }

private:
    typedef void (cMenuLoop::*Step)();

    void startFadeIn();
    void waitFadeIn();
    void waitFadeOut();
    // True on the second frame after the fade has ended.
    bool fadeSettled();
    void onShellFirstWindow();
    void onShellEmptied();

    iMenuShell& m_shell;
    cMainScreen* m_mainScreen = nullptr;
    cPlayerSetupScreen* m_playerScreen = nullptr;
    cPlayerSetupStartScreen* m_startScreen = nullptr;
    // The first-run screen waits for the general loop's message to close.
    bool m_startScreenHeld = false;
    cGamePanel* m_levelScreen = nullptr;
    cMenuStage* m_stage = nullptr;
    cGamePanel* m_trophyScreen = nullptr;
    Step m_pending = nullptr;
    bool m_stepEnded = false;
    cWindowManager* m_windows = nullptr;
    cAlignedPanel* m_basePanel = nullptr;
    f32 m_fadeAppearTime = 1.0f;
    f32 m_fadeDisappearTime = 1.0f;
    bool m_fadeInDue = true;
    bool m_subscribed = false;
};
