#pragma once
// One level from its first frame to its result: the opening fade, the start panel, the play with
// its clock, goals, upgrades and trophies, the result or game-over panel, the progression it
// leaves behind, the pause, and the closing fade. The shell builds it once the level's resource
// groups have loaded and reads its result once it has finished.
#include <deque>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "online/Online.h"
#include "progress/EnumNames.h"
#include "restaurant/panels/LevelPanels.h"
#include "restaurant/panels/PausePanels.h"
#include "restaurant/panels/StatusPanel.h"
#include "restaurant/panels/UpgradePanel.h"
#include "restaurant/play/Location.h"
#include "restaurant/tutorial/Tutorial.h"
#include "ui/Control.h"
#include "ui/Loop.h"

class cFXTrophy;
class cGMStartEndlessPanel;
class cUserData;
class cWindowManager;
class iIni;

// What the loop reaches of the shell above it.
class iGameLoopShell {
public:
    virtual ~iGameLoopShell() {}
    // The shell's stack of modal windows, which the level's panels open on.
    virtual cWindowManager& getWindowManager() = 0;
    // The options panel, from the pause panel.
    virtual void showOptions() = 0;
};

enum class eGameLoopState : i32 {
    OPENING = 0,
    INTRO = 1,
    PLAYING = 2,
    RESULT = 3,
    GAME_OVER = 4,
    RATING = 5,
    LEAVING = 6
};

// One entry of a level's load list: a folder group or a single file.
struct sResourceGroup {
    LMH::String name;
    bool folder = true;
    // The loader's second flag; clear for every level entry.
    bool second = false;
};

namespace gameloop {

// The loop's results for the shell.
constexpr i32 kResultPlayLevel = 0;
constexpr i32 kResultMenu = 2;
constexpr i32 kResultNewWorld = 4;
constexpr i32 kResultGameComplete = 5;

constexpr f32 kFadeInRate = 300.0f;
constexpr f32 kFadeOutRate = 800.0f;
constexpr f32 kEndDelay = 1.0f;

f32 fadeIn(f32 brightness, f32 unpausedDelta);
f32 fadeOut(f32 brightness, f32 unpausedDelta);

// The end of play: the restaurant closed (career clock out, endless lives gone), the floor idle,
// no tutorial hint, and no effect alive or still to come (a message, flying score or motion-blur
// copy, the trophy on screen, a goal's message not shown yet); then the end delay runs down on
// the game time.
struct sEndState {
    bool closed = false;
    bool idle = false;
    bool hintAlive = false;
    bool effectOpen = false;
};
bool isPlayDone(const sEndState& state, f32& endDelay, f32 gameDelta);

// The next level stored in the user data (level and world index, highest level reached) and the
// loop's result; the last level of the last world stays and gives kResultGameComplete.
i32 nextLevel(cUserData& user);
// One level back, held at the first level.
void previousLevel(cUserData& user);

// The endless goal reached: the previous goal, the next one from the deltas (the last repeats),
// the count of goals and one more upgrade pick while any upgrade can still be bought. False when
// the cash is below the goal. The deltas are never empty.
bool takeEndlessGoal(cUserData& user, const std::vector<i32>& deltas);
// The won career level's expert reward: added once the expert goal is reached (the cash held at
// 0 or above) and recorded as given.
void applyExpertReward(cUserData& user, i32 reward);

// "GOAL_DELTA" "goal_0", "goal_1", ... until one is missing. Throws naming the ini when there is
// no "goal_0" or a delta is not above 0.
std::vector<i32> readGoalDeltas(const iIni& ini);

}  // namespace gameloop

// The singleton comes first: a second loop throws before it joins its parent.
class cGameLoop : public Singleton<cGameLoop>,
                  public iLoop,
                  public UI::cControl,
                  public iLocationHost,
                  public iStatusPanelHost,
                  public iLevelEndHost,
                  public iPauseHost,
                  public iTutorialHost,
                  public iUpgradeHost {
public:
    static const char* const kTimerName;  // "game_timer"

    // Under the parent; the shell outlives the loop. A second loop throws "Object already exists.".
    cGameLoop(UI::cControl* parent, iGameLoopShell& shell);
    ~cGameLoop() override;

    // The level's timer, objects, panels and tutorial; the fade black; Opening.
    void init() override;
    void release() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    bool isIdle() const override { return true; }

    // The resource groups a level of the world (its number text, "1" for the first) loads.
    static std::vector<sResourceGroup> getResourceGroups(const LMH::String& worldNumber);

    void stepState();
    bool isStateDone();
    // What the end of play waits for, this frame.
    gameloop::sEndState getPlayEndState() const;
    void enterState(eGameLoopState state);

    // Open the pause panel while playing (the menu button; the window losing focus).
    void pause() override;
    // Leave the level to play it again.
    void quitLevel() override;
    void leaveToMenu() override;
    // Level navigation: the next level is also the won level's step.
    void nextLevel();
    void previousLevel();
    void winCheat();
    void winExpertCheat();
    void failCheat();

    void onEscape();
    void onMouseDown();
    void onFirstWindow();
    void onWindowsClosed();
    void onTrophyEarned(eTrophy trophy);
    void onTrophyFxFinished(cFXTrophy* effect);
    void onRatePanelHidden();
    void onLeaderboardReady();

    void checkGoals();
    void checkUpgrade();
    void showMessageEffect(const LMH::String& name);
    // A message or trophy starts only in play, with no window over the floor and none of the
    // others on screen: they share the middle of the screen.
    bool canStartEffect() const;
    // A goal reached whose message has not shown yet: it goes before the trophies waiting, and
    // the play does not end without it.
    bool isGoalMessageDue() const;
    // Starts the next trophy waiting. None starts once the shift is over and the floor empty: the
    // level ends with the one on screen.
    void updateTrophyFx();
    cFXTrophy* createTrophyFx(UI::cControl* parent, eTrophy trophy);
    void updateStartTrophies();
    void updateResultTrophies();
    void debugInfo();

    // iLocationHost.
    bool isTutorialRunning() const override;
    bool isTimeFrozen() const override { return m_tutorialFreeze; }
    bool isWindowOpen() const override;
    // iStatusPanelHost.
    void showWindow(cGamePanel* panel) override;
    cGamePanel* getUpgradePanel() const override { return m_upgradePanel; }
    void askConfirm(const LMH::String& question, iDelegate1<void, bool>* answer) override;
    bool hasTutorial() const override;
    bool isTutorialActive() const override;
    bool isTutorialFinished() const override;
    bool isTutorialSkippable() const override;
    void stopTutorial() override;
    void closeTutorialHints() override;
    // iPauseHost.
    cWindowManager& getWindowManager() override;
    cGMConfirmPanel& getConfirmPanel() override { return *m_confirmPanel; }
    void showOptions() override;
    void recordLevelStatistics(const LMH::String& result) override;
    // Resumes the sounds only when Escape paused them, however the pause panel closed.
    void resumeSounds() override;
    // iTutorialHost.
    void setTimeFrozen(bool on) override { m_tutorialFreeze = on; }
    // iUpgradeHost.
    void applyUpgrade(eUpgrade upgrade) override;
    bool canApplyUpgrade(eUpgrade upgrade) const override;

    eGameLoopState getState() const { return m_state; }
    eGameLoopState getPreviousState() const { return m_previousState; }
    // The pause and game-over panels end the level by setting the state directly.
    void setState(eGameLoopState state) { m_state = state; }
    bool areSoundsPaused() const { return m_soundsPaused; }
    f32 getEndDelay() const { return m_endDelay; }
    i32 getSavedCursorState() const { return m_savedCursorState; }
    void setReloadConfig(bool on) { m_reloadConfig = on; }
    const std::vector<i32>& getGoalDeltas() const { return m_goalDeltas; }
    i32 getExpertReward() const { return m_expertReward; }
    const std::deque<eTrophy>& getTrophyFxQueue() const { return m_trophyFxQueue; }
    cFXTrophy* getCurrentTrophyFx() const { return m_currentTrophyFx; }
    const online::sLeaderboardIds& getLeaderboardIds() const { return m_leaderboardIds; }
    // The brightness the loop last gave the fade.
    f32 getBrightness() const;

    cGMLocation* getLocation() const { return m_location; }
    cGMStatusPanel* getStatusPanel() const { return m_statusPanel; }
    cGMEscPanel* getEscPanel() const { return m_escPanel; }
    cGMStartPanel* getStartPanel() const { return m_startPanel; }
    cGMStartEndlessPanel* getStartEndlessPanel() const { return m_startEndlessPanel; }
    cGMFailPanel* getFailPanel() const { return m_failPanel; }
    cGMContinuePanel* getContinuePanel() const { return m_continuePanel; }
    cGMMessagePanel* getMessagePanel() const { return m_messagePanel; }
    cGMGameOverPanel* getGameOverPanel() const { return m_gameOverPanel; }
    cTutorialManager* getTutorialManager() const { return m_tutorialManager.get(); }

private:
    bool isEndless() const;
    void setBrightness(f32 value);
    void hideStatusPanel();
    // The day is over: the waiter's pending targets go with their markers.
    void clearFloorTargets();
    void playStep();
    void enterCareerResult();
    void enterEndlessResult();
    void stepAfterResult();
    // A won day: the expert reward, the total, the continue panel, the trophies and the records.
    void winLevel(const LMH::String& statistics);
    // Ends a career day's play for a debug command as a real end does; false (and nothing done)
    // in any other state or mode.
    bool endByCheat();
    // The day won with at least that cash (more earned stays), through the real win.
    void winByCheat(i32 cash);
    void reloadConfiguration();
    void reportScore();
    void forgetRatePanel();
    template <class T>
    T* createChild(T* control);

    iGameLoopShell& m_shell;
    cGMLocation* m_location = nullptr;
    cGMStatusPanel* m_statusPanel = nullptr;
    cGMEscPanel* m_escPanel = nullptr;
    cGMStartPanel* m_startPanel = nullptr;
    cGMStartEndlessPanel* m_startEndlessPanel = nullptr;
    cGMFailPanel* m_failPanel = nullptr;
    cGMContinuePanel* m_continuePanel = nullptr;
    cGMConfirmPanel* m_confirmPanel = nullptr;
    cGMMessagePanel* m_messagePanel = nullptr;
    cGMGameOverPanel* m_gameOverPanel = nullptr;
    cGMUpgradePanel* m_upgradePanel = nullptr;
    std::unique_ptr<cTutorialManager> m_tutorialManager;
    eGameLoopState m_state = eGameLoopState::OPENING;
    eGameLoopState m_previousState = eGameLoopState::OPENING;
    i32 m_savedCursorState = 0;
    bool m_reloadConfig = false;
    bool m_goalMessagePending = true;
    bool m_expertMessagePending = true;
    // Endless goals reached whose "Level up!" has not shown yet.
    i32 m_levelUpsPending = 0;
    std::vector<i32> m_goalDeltas;
    bool m_tutorialFreeze = false;
    std::deque<eTrophy> m_trophyFxQueue;
    cFXTrophy* m_currentTrophyFx = nullptr;
    i32 m_expertReward = 0;
    f32 m_endDelay = gameloop::kEndDelay;
    online::sLeaderboardIds m_leaderboardIds;
    bool m_soundsPaused = false;
    online::iRatePanel* m_ratePanel = nullptr;
    bool m_leaderboardSubscribed = false;
    bool m_trophiesSubscribed = false;
    bool m_windowsSubscribed = false;
    // A window opened during play paused the game timer; the last one closing lets it run.
    bool m_windowHoldsTime = false;
    f32 m_brightness = 255.0f;
};
