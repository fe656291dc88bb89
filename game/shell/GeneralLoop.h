#pragma once
// The root control of the game: it owns every game-wide object (the user data, the audio players,
// the window manager, the resource loader, the common dialogs, the trophies) and the one top-level
// loop that runs now (the splash screens, a cut-scene, the menu or a level). It starts them in a
// logged order, switches between the loops as each one finishes, opens the options panel and the
// quit confirmation over whatever runs, and pauses a level when the window loses focus.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "progress/EnumNames.h"
#include "shell/MenuShell.h"
#include "shell/OptionsPanel.h"
#include "ui/Control.h"

class cAmbientPlayer;
class cCheatManager;
class cGameLoop;
class cMusicPlayer;
class cQuitConfirm;
class cResourceLoader;
class cSoundPlayer;
class cTrophyManager;
class cUserData;
class ConfirmPanel;
class Fade;
class MessagePanel;
class iLoop;

enum eLoopKind : i32 {
    LOOP_NONE = 0,
    LOOP_LOGO = 1,
    LOOP_CUTSCENE = 2,
    LOOP_MENU = 3,
    LOOP_GAME = 4,
    LOOP_KIND_COUNT = 5
};

// What the flow decider reads of a finished loop and of the user data.
struct sFlowState {
    eLoopKind kind = LOOP_NONE;
    i32 result = 0;
    // The current player's record holds "test_cutscene".
    bool testCutscene = false;
    i32 cutsceneNumber = 1;
    eGameMode mode = eGameMode::CAREER;
    i32 restaurant = 0;
    i32 level = 0;
};

// The next request (LOOP_NONE: none), whether the game ends, and the cut-scene to play next
// (0: unchanged).
struct sFlowDecision {
    eLoopKind next = LOOP_NONE;
    bool quit = false;
    i32 cutsceneNumber = 0;
};

// Which loop follows a finished one.
sFlowDecision decideFlow(const sFlowState& state);

// The singleton comes first: a second general loop throws before anything else is made.
class cGeneralLoop : public Singleton<cGeneralLoop>, public UI::cControl, public iMenuShell, public iOptionsHost {
public:
    // One loop made under the general loop: its control and its state.
    struct sMadeLoop {
        UI::cControl* control = nullptr;
        iLoop* loop = nullptr;
    };
    // How a kind of loop is made (init called) and which resource groups it needs. A kind with no
    // creator counts as a loop that finished at once with result 0.
    struct sLoopKindEntry {
        std::function<sMadeLoop(cGeneralLoop&)> create;
        std::function<std::vector<LMH::String>()> groups;
    };

    // The loader's time box per step, in microseconds.
    static constexpr i64 kLoadStepBudget = 20000;

    // A second one throws "Object already exists.".
    cGeneralLoop();
    ~cGeneralLoop() override;

    // The start-up: preferences, common groups, cursor, user data, audio, dialogs, fade, the
    // platform's focus events, the command-line test options; then the logo loop is asked for.
    void start();
    void init() override { start(); }
    // The switcher's steps, the children, then the audio players.
    void update() override;
    // Silences the audio players for good and releases the control.
    void release() override;
    // The time keys follow the cheats' switch.
    void onEnable() override;
    void onDisable() override;

    // ---- loop switching (LoopSwitcher.cpp) ----
    // Releases the loops and asks for the kind; the switcher takes the request in state 0 or 5.
    void requestLoop(eLoopKind kind);
    void switchLoop();
    // The switcher's steps of a frame: on until it waits for the loader or the running loop.
    void stepSwitcher();
    // Asks the platform not to wait between the frames of a switch that shows nothing.
    void hurrySwitch();
    void decideNextLoop();
    void queueLoopResources();
    void createLoop();
    void activateLoop();
    void releaseLoops();
    std::vector<LMH::String> getLoopResourceGroups(eLoopKind kind) const;
    // Tests stand fakes in for the loops.
    void setLoopKind(eLoopKind kind, const sLoopKindEntry& entry) { m_kinds[kind] = entry; }
    const sLoopKindEntry& getLoopKind(eLoopKind kind) const { return m_kinds[kind]; }
    // The loader start makes; tests hand in their own before switching.
    void setResourceLoader(cResourceLoader* loader) { m_loader = loader; }

    // ---- modal panels ----
    void showOptions() override;
    void showQuitConfirm() override;
    // The quit confirmation answered no.
    void closeModal();
    void onOptionsClosed();
    void onQuitConfirmed();
    // The interface kit's sound hook.
    static void playUiSound(const LMH::String& name);

    // ---- the platform's focus events ----
    void onWindowActivate() {}
    // A level still running pauses and drops the group being dragged.
    void onWindowDeactivate();

    // The cheat manager's switch (off while there is none); the time keys answer only while it
    // is on.
    bool areCheatsEnabled() const;
    void setCheatsEnabled(bool on);
    // Made by start; a loop that is never started makes it here.
    void createCheatManager();
    cCheatManager* getCheatManager() const { return m_cheatManager.get(); }
    // The command-line test options, run by start; throws "Bad params for cut scene test".
    void readTestOptions();

    // iMenuShell.
    cWindowManager& getWindowManager() override { return *m_windowManager; }
    ConfirmPanel& getConfirmPanel() override { return *m_confirmPanel; }
    // The unreadable save is still to be told.
    bool hasMessageDue() const override { return m_damagedSaveDue && m_messagePanel && m_windowManager; }
    // iOptionsHost.
    bool isLevelRunning() override;
    void askInLevel(const LMH::String& question, AnswerListener* answer) override;
    void requestReload() override { m_reload = true; }
    // Over the options panel, which the credits' OK enables again.
    void showCredits() override;

    i32 getSwitchState() const { return m_switchState; }
    void setSwitchState(i32 state) { m_switchState = state; }
    eLoopKind getCurrentKind() const { return m_currentKind; }
    eLoopKind getRequestedKind() const { return m_requestedKind; }
    bool isRequestPending() const { return m_requestPending; }
    bool isReloadSet() const { return m_reload; }
    bool isClosing() const { return m_closing; }
    const std::vector<LMH::String>& getLoadedGroups() const { return m_loadedGroups; }
    UI::cControl* getLoopControl() const { return m_loop.control; }
    iLoop* getLoop() const { return m_loop.loop; }
    cGameLoop* getGameLoop() const { return m_gameLoop; }
    std::size_t getCursorDepth() const { return m_cursorStack.size(); }
    cResourceLoader* getResourceLoader() const { return m_loader; }
    cOptionsPanel* getOptionsPanel() const { return m_optionsPanel; }
    cQuitConfirm* getQuitConfirm() const { return m_quitConfirm; }
    MessagePanel* getMessagePanel() const { return m_messagePanel; }
    // The credits panel start makes with the other dialogs (null until then); tests stand in
    // their own.
    cGamePanel* getCreditsPanel() const { return m_creditsPanel; }
    void setCreditsPanel(cGamePanel* panel) { m_creditsPanel = panel; }

    // The groups loaded at start and kept until the end.
    static const std::vector<LMH::String>& getCommonGroups();

private:
    struct sCursorRecord {
        i32 state = -1;
        bool visible = false;
        bool active = false;
    };

    void logStep(const char* text);
    void createDialogs();
    void pushCursor();
    void popCursor();
    // Holds or releases the loop below a modal panel; the level only when game is set.
    void setLoopsHeld(bool held, bool game);
    void subscribeTimeKeys(bool on);
    void onSlowGame();
    void onFastGame();
    void onSlowInterface();
    void onFastInterface();
    void onQuitNo() { closeModal(); }
    void onCreditsClosed();
    void onCheatsSwitched();
    // Once the menu is shown and takes input: tells the player that the
    // saved players could not be read, and where the damaged save is kept.
    void tellDamagedSave();
    void onDamagedSaveTold();
    sLoopKindEntry defaultEntry(eLoopKind kind);

    cWindowManager* m_windowManager = nullptr;
    cResourceLoader* m_loader = nullptr;
    std::unique_ptr<cUserData> m_userData;
    cQuitConfirm* m_quitConfirm = nullptr;
    cOptionsPanel* m_optionsPanel = nullptr;
    cGamePanel* m_creditsPanel = nullptr;
    MessagePanel* m_messagePanel = nullptr;
    ConfirmPanel* m_confirmPanel = nullptr;
    Fade* m_fade = nullptr;
    sMadeLoop m_loop;
    cGameLoop* m_gameLoop = nullptr;
    // The current kind had no creator: it counts as finished with result 0.
    bool m_standIn = false;
    std::set<i32> m_warnedKinds;
    std::unique_ptr<cSoundPlayer> m_soundPlayer;
    std::unique_ptr<cAmbientPlayer> m_ambientPlayer;
    std::unique_ptr<cMusicPlayer> m_musicPlayer;
    std::unique_ptr<cTrophyManager> m_trophyManager;
    std::unique_ptr<cCheatManager> m_cheatManager;
    sLoopKindEntry m_kinds[LOOP_KIND_COUNT];
    i32 m_switchState = 0;
    eLoopKind m_currentKind = LOOP_NONE;
    eLoopKind m_requestedKind = LOOP_NONE;
    bool m_requestPending = false;
    bool m_closing = false;
    bool m_reload = false;
    bool m_commonGroupsLoaded = false;
    bool m_focusSubscribed = false;
    bool m_marketingCreated = false;
    bool m_timeKeysSubscribed = false;
    // Both save files were rejected at start-up and the player hasn't been told yet.
    bool m_damagedSaveDue = false;
    std::vector<LMH::String> m_loadedGroups;
    std::vector<sCursorRecord> m_cursorStack;
};
