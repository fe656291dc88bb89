/*
 * Runs one level of play as a state machine: OPENING fades in, INTRO waits for the mode's start
 * panel, PLAYING advances the day or run, RESULT or GAME_OVER shows the outcome, RATING may offer
 * the rate panel, and LEAVING fades out and finishes. init must run first: it creates the tutorial
 * manager, the location and every panel, subscribes to window, trophy and leaderboard events, and
 * pauses the game timer; release removes only the subscriptions that init made. The loop also
 * serves as host to its own panels, forwarding pauses, confirms, tutorial queries and upgrades to
 * the window manager, the tutorial manager and the location. Opening any window freezes the
 * location and pauses the level's time; the last window closing undoes both.
 */
#include "restaurant/play/GameLoop.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "core/StringManager.h"
#include "core/Time.h"
#include "media/AmbientPlayer.h"
#include "media/MusicPlayer.h"
#include "media/ResourceManager.h"
#include "media/SoundPlayer.h"
#include "platform/Input.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/panels/EndlessStartPanel.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "ui/Cursor.h"
#include "ui/DebugText.h"
#include "ui/Fade.h"
#include "ui/UIResources.h"
#include "ui/WindowManager.h"

namespace {

const char kScoreIni[] = "config/game/score.ini";
const char kGameCenterIni[] = "z/game_center/game_center.ini";
const u32 kEscapeKey = CONTROL_KEY_DOWN + 1;
// The folders whose listed files reloadConfiguration hands back to the resource manager.
const char* const kReloadFolders[] = {"config/common", "config/curves", "config/game", "z"};

cUserData& user() { return *cUserData::getInstance(); }

// False when there is no file manager.
bool fileExists(const char* name) {
    iFileManager* files = iFileManager::getInstance();
    return files && files->exists(LMH::String(name));
}

void setCursorState(i32 state) {
    if (iCursor* cursor = iCursor::getInstance()) cursor->setState(state);
}

// Without a cursor the state reads as 0, the same value init and onFirstWindow set.
i32 cursorState() {
    const iCursor* cursor = iCursor::getInstance();
    return cursor ? cursor->getState() : 0;
}

}  // namespace

// ---- the pure steps ----

namespace gameloop {

// Clamped to exactly 255, because OPENING ends only on brightness equal to 255.0f; an overshoot
// would never compare equal.
f32 fadeIn(f32 brightness, f32 unpausedDelta) { return std::min(255.0f, brightness + unpausedDelta * kFadeInRate); }

// Clamped to exactly 0 for the same reason: LEAVING ends only on 0.0f.
f32 fadeOut(f32 brightness, f32 unpausedDelta) { return std::max(0.0f, brightness - unpausedDelta * kFadeOutRate); }

bool isPlayDone(const sEndState& state, f32& endDelay, f32 gameDelta) {
    if (!state.closed || !state.idle || state.hintAlive || state.effectOpen) return false;
    if (endDelay > 0.0f) {
        endDelay -= gameDelta;
        return false;
    }
    return true;
}

}  // namespace gameloop

// ---- cGameLoop ----

const char* const cGameLoop::kTimerName = "game_timer";

cGameLoop::cGameLoop(UI::cControl* parent, iGameLoopShell& shell) : UI::cControl(parent), m_shell(shell) {}

cGameLoop::~cGameLoop() {}

// Runs the child's init and hands back the same pointer, so each panel is ready as soon as it is
// stored.
template <class T>
T* cGameLoop::createChild(T* control) {
    control->init();
    return control;
}

bool cGameLoop::isEndless() const { return user().mode == eGameMode::ENDLESS; }

// The tutorial manager is created before the children that may query it through the host methods.
// The state is set to OPENING directly rather than through enterState, with brightness 0 and the
// timer paused, so the first frames only fade in. The endless run reads its goal deltas from
// "config/game/endless_<world>.ini".
void cGameLoop::init() {
    if (iTime* time = iTime::getInstance()) setTimer(time->getTimer(LMH::String(kTimerName)));
    if (iInput* input = iInput::getInstance()) input->resumeDevices();
    setCursorState(0);
    if (iCursor* cursor = iCursor::getInstance()) cursor->show();

    cWindowManager& windows = getWindowManager();
    windows.firstWindowEvent.subscribe(makeDelegate(this, &cGameLoop::onFirstWindow));
    windows.emptiedEvent.subscribe(makeDelegate(this, &cGameLoop::onWindowsClosed));
    m_windowsSubscribed = true;

    m_tutorialManager.reset(new cTutorialManager(*this));
    m_location = createChild(new cGMLocation(this, this));
    m_statusPanel = createChild(new cGMStatusPanel(this, *this));
    m_escPanel = createChild(new cGMEscPanel(this, *this));
    m_startPanel = createChild(new cGMStartPanel(this));
    m_startEndlessPanel = createChild(new cGMStartEndlessPanel(this));
    m_continuePanel = createChild(new cGMContinuePanel(this));
    m_failPanel = createChild(new cGMFailPanel(this));
    m_confirmPanel = createChild(new cGMConfirmPanel(this));
    m_messagePanel = createChild(new cGMMessagePanel(this));
    m_gameOverPanel = createChild(new cGMGameOverPanel(this, this));
    m_upgradePanel = createChild(new cGMUpgradePanel(this, this));

    setBrightness(0.0f);
    setResult(gameloop::kResultPlayLevel);
    m_previousState = m_state;
    m_state = eGameLoopState::OPENING;
    if (Timer* timer = getTimer()) timer->setPaused(true);
    if (cMusicPlayer* music = cMusicPlayer::getInstance()) music->playSet(cMusicPlayer::GAME_SET);

    if (cTrophyManager* trophies = cTrophyManager::getInstance()) {
        trophies->OnTrophyEarned.subscribe(makeDelegate(this, &cGameLoop::onTrophyEarned));
        m_trophiesSubscribed = true;
    }
    if (isEndless())
        m_goalDeltas = gameloop::readGoalDeltas(
            UI::requireIni("config/game/endless_" + user().getWorldNumberText() + ".ini"));
    LMH::fromString(UI::requireIni(LMH::String(kScoreIni)).getValue("SCORE", "expert_reward"), m_expertReward);

    // The ids are loaded now and again in onLeaderboardReady; the ready event is only subscribed
    // when the game center file exists, and the flag lets release remove it.
    m_leaderboardIds = online::getServices().loadLeaderboardIds();
    if (fileExists(kGameCenterIni)) {
        online::getServices().leaderboardReadyEvent.subscribe(makeDelegate(this, &cGameLoop::onLeaderboardReady));
        m_leaderboardSubscribed = true;
    }
    show();
    activate();
}

// Unsubscribes only what init subscribed and drops queued trophies, then saves the user data,
// trophies and prefs. The tutorial manager is reset only after the base release.
void cGameLoop::release() {
    if (cTrophyManager* trophies = cTrophyManager::getInstance()) {
        if (m_trophiesSubscribed) trophies->OnTrophyEarned.remove(makeDelegate(this, &cGameLoop::onTrophyEarned));
        trophies->earnedQueue.clear();
    }
    m_trophiesSubscribed = false;
    if (cAmbientPlayer* ambient = cAmbientPlayer::getInstance()) ambient->reset();
    if (iCursor* cursor = iCursor::getInstance()) cursor->hide();
    if (cUserData* data = cUserData::getInstance()) data->save();
    if (cTrophyManager* trophies = cTrophyManager::getInstance()) trophies->save();
    if (iPrefs* prefs = iPrefs::getInstance()) prefs->save();
    if (m_windowsSubscribed) {
        cWindowManager& windows = getWindowManager();
        windows.firstWindowEvent.remove(makeDelegate(this, &cGameLoop::onFirstWindow));
        windows.emptiedEvent.remove(makeDelegate(this, &cGameLoop::onWindowsClosed));
        windows.clear();
        m_windowsSubscribed = false;
    }
    if (m_leaderboardSubscribed)
        online::getServices().leaderboardReadyEvent.remove(makeDelegate(this, &cGameLoop::onLeaderboardReady));
    m_leaderboardSubscribed = false;
    forgetRatePanel();
    UI::cControl::release();
    m_tutorialManager.reset();
}

// The escape and left-click handlers exist only while the loop is enabled; LEAVING disables it and
// so removes them.
void cGameLoop::onEnable() {
    addButtonHandler(kEscapeKey, makeDelegate(this, &cGameLoop::onEscape));
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cGameLoop::onMouseDown));
}

void cGameLoop::onDisable() {
    removeButtonHandler(kEscapeKey, makeDelegate(this, &cGameLoop::onEscape));
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cGameLoop::onMouseDown));
}

// The state steps before the children update, so the status panel reads values already changed
// this frame; checkUpgrade or checkGoals runs according to the mode.
void cGameLoop::update() {
    stepState();
    debugInfo();
    if (isEndless()) {
        checkUpgrade();
    } else {
        checkGoals();
    }
    UI::cControl::update();
}

// ---- states ----

// The loop's own value, written to the fade: the fade keeps an alpha, and 255 read back through
// it may miss the exact ends the fades stop at.
f32 cGameLoop::getBrightness() const { return m_brightness; }

void cGameLoop::setBrightness(f32 value) {
    m_brightness = value;
    if (Fade* fade = Fade::getInstance()) fade->setBrightness(value);
}

// m_previousState keeps the state being left. RATING may chain into LEAVING at once, in which case
// m_previousState ends as RATING.
void cGameLoop::enterState(eGameLoopState state) {
    m_previousState = m_state;
    m_state = state;
    Timer* timer = getTimer();
    switch (state) {
    case eGameLoopState::OPENING:
        if (timer) timer->setPaused(true);
        m_endDelay = gameloop::kEndDelay;
        break;
    case eGameLoopState::INTRO:
        enable();
        if (timer) timer->setPaused(true);
        if (isEndless()) {
            showWindow(m_startEndlessPanel);
        } else {
            showWindow(m_startPanel);
        }
        // Both goal messages are armed again on each intro.
        m_goalMessagePending = true;
        m_expertMessagePending = true;
        break;
    case eGameLoopState::PLAYING:
        // Shown only when hidden and idle, so a panel still in its open or close animation isn't
        // restarted.
        if (!m_statusPanel->isVisible() && m_statusPanel->isIdle()) m_statusPanel->show(false);
        updateStartTrophies();
        m_tutorialManager->start();
        if (timer) timer->setPaused(false);
        break;
    case eGameLoopState::RESULT:
        clearFloorTargets();
        enterCareerResult();
        break;
    case eGameLoopState::GAME_OVER:
        clearFloorTargets();
        enterEndlessResult();
        break;
    case eGameLoopState::RATING:
        // Without a rate panel to show, the loop goes straight to LEAVING inside this same call.
        if (online::iRatePanel* panel = online::getServices().tryShowRatePanel(1)) {
            m_ratePanel = panel;
            panel->hiddenEvent.subscribe(makeDelegate(this, &cGameLoop::onRatePanelHidden));
        } else {
            enterState(eGameLoopState::LEAVING);
        }
        break;
    case eGameLoopState::LEAVING:
        hideStatusPanel();
        disable();
        m_location->deactivate();
        if (cAmbientPlayer* ambient = cAmbientPlayer::getInstance()) ambient->reset();
        break;
    }
}

// OPENING and LEAVING fade with getTimeDelta, which keeps running while the game timer is paused.
// GAME_OVER and RATING don't step here; RATING is left through onRatePanelHidden.
void cGameLoop::stepState() {
    switch (m_state) {
    case eGameLoopState::OPENING:
        setBrightness(gameloop::fadeIn(getBrightness(), getTimeDelta()));
        if (isStateDone()) enterState(eGameLoopState::INTRO);
        break;
    case eGameLoopState::INTRO:
        if (isStateDone()) enterState(eGameLoopState::PLAYING);
        break;
    case eGameLoopState::PLAYING:
        playStep();
        break;
    case eGameLoopState::RESULT:
        if (isStateDone()) stepAfterResult();
        break;
    case eGameLoopState::GAME_OVER:
    case eGameLoopState::RATING:
        break;
    case eGameLoopState::LEAVING:
        setBrightness(gameloop::fadeOut(getBrightness(), getTimeDelta()));
        if (!isStateDone()) break;
        // The endless run resets its record while the career clears the level's record; then the
        // loop is marked finished and every window closed.
        if (isEndless()) {
            user().resetLevelRecord();
        } else {
            user().clearLevelRecord();
        }
        setFinished(true);
        getWindowManager().clear();
        break;
    }
}

// Not a pure query in PLAYING: isPlayDone counts m_endDelay down, so each call there spends a
// frame of the delay and playStep calls it once per frame. GAME_OVER and RATING never report done.
bool cGameLoop::isStateDone() {
    switch (m_state) {
    case eGameLoopState::OPENING:
        return getBrightness() == 255.0f;
    case eGameLoopState::INTRO:
        // The cast gives both operands a common type so either start panel can be asked the same
        // question.
        return (isEndless() ? static_cast<iLoop*>(m_startEndlessPanel) : m_startPanel)->isFinished();
    case eGameLoopState::PLAYING:
        return gameloop::isPlayDone(getPlayEndState(), m_endDelay, getGameTimeDelta());
    case eGameLoopState::RESULT:
        return m_continuePanel->isFinished() || m_failPanel->isFinished();
    case eGameLoopState::LEAVING:
        return getBrightness() == 0.0f;
    case eGameLoopState::GAME_OVER:
    case eGameLoopState::RATING:
        break;
    }
    return false;
}

// The location's idleness counts only once the shift has closed. Any effect panel, trophy effect
// or due goal message holds the end back.
gameloop::sEndState cGameLoop::getPlayEndState() const {
    gameloop::sEndState end;
    end.closed = user().isShiftClosed();
    end.idle = end.closed && m_location->isIdle();
    end.hintAlive = !getLiveTutorialHints().empty();
    end.effectOpen = isEffectPanelOpen() || m_currentTrophyFx || isGoalMessageDue();
    return end;
}

// Career time runs at the game delta times speedMultiplier times the line's time factor (1 without
// a people list). Example: delta 0.02, multiplier 1.5 and factor 2 take 0.06 off timeLeft. A
// tutorial freeze stops the time but not the end check.
void cGameLoop::playStep() {
    m_location->updateClosingTime();
    updateTrophyFx();
    m_tutorialManager->update();
    cUserData& data = user();
    const f32 delta = getGameTimeDelta() * data.speedMultiplier;
    if (!isEndless()) {
        if (!m_tutorialFreeze) {
            const cPeopleList* line = m_location->getPeopleList();
            data.timeLeft -= (line ? line->getTimeFactor() : 1.0f) * delta;
        }
        if (isStateDone()) enterState(eGameLoopState::RESULT);
        return;
    }
    if (cTrophyManager* trophies = cTrophyManager::getInstance()) {
        // Cash is checked positive before the u32 conversion, so a negative amount never wraps
        // into a huge progress; progress only rises.
        for (eTrophy trophy : {eTrophy::ENDLESS_1, eTrophy::ENDLESS_2, eTrophy::ENDLESS_3})
            if (data.cash > 0 && u32(data.cash) > trophies->entries[u32(trophy)].done)
                trophies->setProgress(trophy, u32(data.cash));
        trophies->updateTrueRestaurateur();
    }
    if (!m_tutorialFreeze) data.elapsed += delta;
    if (isStateDone()) enterState(eGameLoopState::GAME_OVER);
}

void cGameLoop::hideStatusPanel() {
    if (m_statusPanel->isVisible() && m_statusPanel->isIdle()) m_statusPanel->hide(false);
}

// ---- leaving and pausing ----

void cGameLoop::quitLevel() {
    // LEAVING is set without enterState, so its entry steps are not run; only the fade-out in
    // stepState follows. The result asks for the level again, and the strings are reloaded with
    // it.
    m_state = eGameLoopState::LEAVING;
    if (m_reloadConfig) {
        reloadConfiguration();
        m_reloadConfig = false;
    }
    if (iStringManager* strings = iStringManager::getInstance()) strings->reload();
    setResult(gameloop::kResultPlayLevel);
}

void cGameLoop::reloadConfiguration() {
    iFileManager* files = iFileManager::getInstance();
    iResourceManager* resources = iResourceManager::getInstance();
    // Nothing is reloaded unless both managers exist.
    if (!files || !resources) return;
    for (const char* folder : kReloadFolders) {
        std::vector<LMH::String> names;
        files->getFileList(names, LMH::String(folder), true);
        // A name the manager doesn't hold is left alone by the reload itself.
        for (const LMH::String& name : names) resources->reload(name);
    }
}

// Like quitLevel, it sets LEAVING without enterState, but asks for the menu as the result.
void cGameLoop::leaveToMenu() {
    setResult(gameloop::kResultMenu);
    m_state = eGameLoopState::LEAVING;
}

// Acts only during play and only when no window is open and the pause panel is neither shown nor
// animating; unlike onEscape it leaves the sounds playing.
void cGameLoop::pause() {
    if (m_state != eGameLoopState::PLAYING) return;
    if (cPeopleList* line = m_location->getPeopleList()) line->cancelDrag();
    if (!m_escPanel->isVisible() && m_escPanel->isIdle() && !isWindowOpen()) showWindow(m_escPanel);
}

// Escape toggles: it opens the pause panel and pauses all sounds, or closes the panel when it is
// the enabled, idle top window.
void cGameLoop::onEscape() {
    if (m_state != eGameLoopState::PLAYING) return;
    if (cPeopleList* line = m_location->getPeopleList()) line->cancelDrag();
    if (!m_escPanel->isVisible() && m_escPanel->isIdle() && !isWindowOpen()) {
        showWindow(m_escPanel);
        if (cSoundPlayer* sounds = cSoundPlayer::getInstance()) sounds->pauseAll();
        m_soundsPaused = true;
    } else if (m_escPanel->isVisible() && m_escPanel->isIdle() && m_escPanel->isEnabled() &&
               getWindowManager().getTopWindow() == m_escPanel) {
        // The panel's close lets the sounds go on (resumeSounds).
        m_escPanel->hide(true);
    }
}

// The flag ensures only sounds paused by onEscape are resumed, and only once.
void cGameLoop::resumeSounds() {
    if (!m_soundsPaused) return;
    m_soundsPaused = false;
    if (cSoundPlayer* sounds = cSoundPlayer::getInstance()) sounds->resumeAll();
}

// Clicks reach the floor only while no window is open.
void cGameLoop::onMouseDown() {
    if (getWindowManager().isEmpty()) m_location->onMouseClick();
}

// The cursor state is saved here to be restored when the last window closes.
void cGameLoop::onFirstWindow() {
    m_savedCursorState = cursorState();
    setCursorState(0);
    m_location->disable();
    m_location->deactivate();
    m_statusPanel->disable();
    // The trophy or message on screen waits behind the window with the floor it stands on:
    // hidden, or it would show past the window's edges.
    if (m_currentTrophyFx) m_currentTrophyFx->hide();
    showMessageEffects(false);
    // The player can't act behind a window: the level's time waits, as behind the pause panel.
    // Before and after play the states keep the timer themselves.
    if (m_state == eGameLoopState::PLAYING) {
        if (Timer* timer = getTimer()) timer->setPaused(true);
        m_windowHoldsTime = true;
    }
}

// The timer is resumed only if onFirstWindow paused it during play, so a window closing in another
// state leaves that state's timer alone.
void cGameLoop::onWindowsClosed() {
    setCursorState(m_savedCursorState);
    m_location->enable();
    m_location->activate();
    m_statusPanel->enable();
    if (m_currentTrophyFx) m_currentTrophyFx->show();
    showMessageEffects(true);
    if (m_windowHoldsTime) {
        m_windowHoldsTime = false;
        if (Timer* timer = getTimer()) timer->setPaused(false);
    }
}

// ---- hosts ----

cWindowManager& cGameLoop::getWindowManager() { return m_shell.getWindowManager(); }

// True while any window is open.
bool cGameLoop::isWindowOpen() const { return !m_shell.getWindowManager().isEmpty(); }

void cGameLoop::showWindow(cGamePanel* panel) { getWindowManager().showWindow(panel); }

void cGameLoop::askConfirm(const LMH::String& question, iDelegate1<void, bool>* answer) {
    m_confirmPanel->setQuestion(question, answer);
    showWindow(m_confirmPanel);
}

void cGameLoop::showOptions() { m_shell.showOptions(); }

void cGameLoop::recordLevelStatistics(const LMH::String& result) {
    online::getServices().recordLevelStatistics(result);
}

void cGameLoop::reportScore() { online::getServices().reportLeaderboardScore(m_leaderboardIds); }

// The ids are loaded again before reporting, since init's load may have come before the services
// were ready.
void cGameLoop::onLeaderboardReady() {
    m_leaderboardIds = online::getServices().loadLeaderboardIds();
    reportScore();
}

// The handler is removed before LEAVING is entered.
void cGameLoop::onRatePanelHidden() {
    forgetRatePanel();
    enterState(eGameLoopState::LEAVING);
}

// The panel outlives the loop: its event must not keep the loop's handler.
void cGameLoop::forgetRatePanel() {
    if (m_ratePanel) m_ratePanel->hiddenEvent.remove(makeDelegate(this, &cGameLoop::onRatePanelHidden));
    m_ratePanel = nullptr;
}

// Each tutorial query answers false while there is no manager, before init or after release.
bool cGameLoop::isTutorialRunning() const { return m_tutorialManager && m_tutorialManager->isActive(); }
bool cGameLoop::hasTutorial() const { return m_tutorialManager && m_tutorialManager->hasTutorial(); }
bool cGameLoop::isTutorialActive() const { return isTutorialRunning(); }
bool cGameLoop::isTutorialFinished() const { return m_tutorialManager && m_tutorialManager->isFinished(); }
bool cGameLoop::isTutorialSkippable() const { return m_tutorialManager && m_tutorialManager->isSkippable(); }

void cGameLoop::stopTutorial() {
    if (m_tutorialManager) m_tutorialManager->stop();
}

void cGameLoop::closeTutorialHints() { cGMTutorialHint::closeAll(); }

// The location receives the upgrade as its index.
void cGameLoop::applyUpgrade(eUpgrade upgrade) { m_location->applyUpgrade(i32(upgrade)); }

bool cGameLoop::canApplyUpgrade(eUpgrade upgrade) const { return m_location->canApplyUpgrade(i32(upgrade)); }

// ---- resource groups and debug ----

std::vector<sResourceGroup> cGameLoop::getResourceGroups(const LMH::String& worldNumber) {
    // Example: world number "2" adds "game/objects/world_2" and "game/seating/world_2" to the
    // shared folders; the mood picture is listed on its own with both flags false.
    const LMH::String world = "world_" + worldNumber;
    std::vector<sResourceGroup> groups;
    for (const LMH::String& name :
         {LMH::String("common"), LMH::String("game/characters"), LMH::String("game/clouds"),
          LMH::String("game/effects"), LMH::String("game/interface"), LMH::String("game/items"),
          LMH::String("game/level_dialogs"), "game/objects/" + world, "game/seating/" + world,
          LMH::String("game/waypoint"), LMH::String("trophies")})
        groups.push_back(sResourceGroup{name, true, false});
    groups.push_back(sResourceGroup{LMH::String("game/seating/mood.png"), false, false});
    return groups;
}

void cGameLoop::debugInfo() {
    const Debug::DebugText* overlay = Debug::DebugText::getInstance();
    // Writes only when the overlay is shown and showing custom info; the level is printed counted
    // from 1.
    if (!overlay || !overlay->isShown() || !overlay->isShowingCustomInfo()) return;
    const cUserData& data = user();
    const LMH::String separator("\n\n-----\n");
    Debug::addDebugLine("GameLoop info:\n" + separator + "Speed koef: " + LMH::toString(data.speed) + "\n" +
                        "Level: " + LMH::toString(data.level + 1) + "\n" + "Time left: " +
                        LMH::toString(data.timeLeft) + "\n" + separator);
}
