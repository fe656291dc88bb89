/*
 * Builds the menu's stage, screens and window stack in init, then runs a small step machine in
 * update: a fade-in queued for the first frame, then a fade wait held as a member-function pointer
 * in m_pending until the fade and one more frame have passed. Screens reach the loop through
 * iProfileMenu and iMainMenu to switch windows, react to player changes or start a level. Starting
 * a level sets RESULT_PLAY, fades out and marks the loop finished, while reloadConfiguration ends
 * it at once with RESULT_REBUILD. Two events of the shell's modal stack deactivate the main screen
 * and stage while that stack holds a window; release removes those subscriptions.
 */
#include "shell/MenuLoop.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "core/StringManager.h"
#include "media/MusicPlayer.h"
#include "media/ResourceManager.h"
#include "media/SoundPlayer.h"
#include "progress/UserData.h"
#include "shell/CheatManager.h"
#include "shell/LevelSelect.h"
#include "shell/MenuShell.h"
#include "shell/MenuStage.h"
#include "ui/AlignedPanel.h"
#include "ui/Cursor.h"
#include "ui/Fade.h"
#include "ui/UIResources.h"
#include "ui/WindowManager.h"

namespace {

const char kCommonLayout[] = "config/menu/common_mainmenu.ini";
const char kStageLayout[] = "config/menu/menu_stage.ini";
// What reloadConfiguration reads again.
const char* const kReloadedFolders[] = {"config", "trophy", "z"};

// Shared by the whole file, so setScreenCreators changes the screens of every loop made
// afterwards; both slots start null.
sMenuScreenCreators s_creators;

// False both when the preferences singleton is missing and when it holds no user.
bool hasPlayer() {
    iPrefs* prefs = iPrefs::getInstance();
    return prefs && prefs->getUserCount() > 0;
}

}  // namespace

cMenuLoop::cMenuLoop(UI::cControl* parent, iMenuShell& shell) : UI::cControl(parent), m_shell(shell) {}

cMenuLoop::~cMenuLoop() {}

std::vector<LMH::String> cMenuLoop::getResourceGroups() { return {LMH::String("menu"), LMH::String("trophy")}; }

// Copied by value; a loop that already ran init keeps the screens it made.
void cMenuLoop::setScreenCreators(const sMenuScreenCreators& creators) { s_creators = creators; }

void cMenuLoop::init() {
    UI::cControl::init();
    m_basePanel = new cAlignedPanel(this);
    m_basePanel->init();
    m_windows = new cWindowManager(this);
    m_windows->init();

    m_stage = new cMenuStage(this);
    m_stage->init();
    m_stage->loadStages(LMH::String(kStageLayout));

    // Runs after the window manager and base panel exist, so their "WINDOW_MANAGER" and
    // "BASE_PANEL" sections reach them; load skips those sections while the pointers are still
    // null.
    load(UI::requireIni(LMH::String(kCommonLayout)), LMH::String("COMMON"));

    if (iCursor* cursor = iCursor::getInstance()) {
        cursor->setState(0);
        cursor->show();
    }

    // The level select and the trophy room are plugged in by their own piece of the menu; until
    // then the career button plays the current level and the trophies button stays away. Made
    // first: the main screen looks at them as it is built.
    if (s_creators.levelSelect) m_levelScreen = s_creators.levelSelect(*this);
    if (s_creators.trophyRoom) m_trophyScreen = s_creators.trophyRoom(*this);
    m_mainScreen = new cMainScreen(this, *this);
    m_mainScreen->init();
    m_playerScreen = new cPlayerSetupScreen(this, *this);
    m_playerScreen->init();

    activate();
    m_windows->activate();

    // Without a player the first-run screen comes instead of the main screen. If the shell has a
    // message due, the screen is only held, and onShellEmptied shows it once the modal stack
    // empties. The stage stays inactive in both cases.
    if (!hasPlayer()) {
        m_startScreen = new cPlayerSetupStartScreen(this, *this);
        m_startScreen->init();
        if (m_shell.hasMessageDue()) {
            m_startScreenHeld = true;
        } else {
            m_windows->showWindow(m_startScreen);
        }
        m_stage->deactivate();
    } else {
        m_windows->showWindow(m_mainScreen);
    }

    if (cMusicPlayer* music = cMusicPlayer::getInstance()) music->playSet(cMusicPlayer::MENU_SET);

    // While a modal panel of the general loop is open the menu under it takes no input and its
    // background stands still.
    cWindowManager& modal = m_shell.getWindowManager();
    // m_subscribed records these two subscriptions so that release removes them exactly once.
    modal.firstWindowEvent.subscribe(makeDelegate(this, &cMenuLoop::onShellFirstWindow));
    modal.emptiedEvent.subscribe(makeDelegate(this, &cMenuLoop::onShellEmptied));
    m_subscribed = true;
}

void cMenuLoop::load(const iIni& ini, const LMH::String& section) {
    UI::cControl::load(ini, section);
    if (m_windows) m_windows->load(ini, LMH::String("WINDOW_MANAGER"));
    if (m_basePanel) m_basePanel->load(ini, LMH::String("BASE_PANEL"));
    // Reset before each read, so that the values do not depend on an earlier load.
    m_fadeAppearTime = 1.0f;
    m_fadeDisappearTime = 1.0f;
    LMH::fromString(ini.getValue(section, LMH::String("fade_appear_time")), m_fadeAppearTime);
    LMH::fromString(ini.getValue(section, LMH::String("fade_disappear_time")), m_fadeDisappearTime);
}

void cMenuLoop::update() {
    // m_fadeInDue starts true, so the fade-in begins on the first update rather than in init.
    // Because it runs before the pending step, the waitFadeIn it installs already runs in the same
    // frame.
    if (m_fadeInDue) {
        m_fadeInDue = false;
        startFadeIn();
    }
    if (m_pending) (this->*m_pending)();
    UI::cControl::update();
}

// A duration of 0 leaves the fade its own "fade_time".
void cMenuLoop::startFadeIn() {
    m_stage->enable();
    m_stage->show();
    // Without a player the stage is drawn but takes no input, matching init.
    if (hasPlayer()) {
        m_stage->activate();
    } else {
        m_stage->deactivate();
    }
    if (Fade* fade = Fade::getInstance()) {
        fade->setBrightness(0.0f);
        fade->startBrighten(m_fadeAppearTime);
    }
    m_pending = &cMenuLoop::waitFadeIn;
}

void cMenuLoop::startFadeOut() {
    if (Fade* fade = Fade::getInstance()) {
        fade->setBrightness(255.0f);
        fade->startDarken(m_fadeDisappearTime);
    }
    // Cleared so that fadeSettled counts its extra frame afresh for this fade.
    m_stepEnded = false;
    m_pending = &cMenuLoop::waitFadeOut;
}

// Disables the loop on every call, and returns true only on the call after the first one that
// finds no fade running. For example, if the fade ends before frame 10, frame 10 sets m_stepEnded
// and returns false, and frame 11 clears the step and returns true. With no Fade instance the same
// two calls are needed.
bool cMenuLoop::fadeSettled() {
    // No screen reacts while the scene fades.
    disable();
    const Fade* fade = Fade::getInstance();
    if (fade && fade->isFading()) return false;
    if (!m_stepEnded) {
        m_stepEnded = true;
        return false;
    }
    m_stepEnded = false;
    m_pending = nullptr;
    return true;
}

void cMenuLoop::waitFadeIn() {
    // Input comes back only once the fade has settled; until then fadeSettled disables the loop
    // each frame.
    if (fadeSettled()) enable();
}

// The loop stays disabled until the general loop replaces it.
void cMenuLoop::waitFadeOut() { fadeSettled(); }

// Reloads without a fade: the loop is finished and disabled in the same call, and the general loop
// sees RESULT_REBUILD.
void cMenuLoop::reloadConfiguration() {
    iFileManager* files = iFileManager::getInstance();
    iResourceManager* resources = iResourceManager::getInstance();
    if (files && resources) {
        for (const char* folder : kReloadedFolders) {
            std::vector<LMH::String> list;
            files->getFileList(list, LMH::String(folder), true);
            // Files that are not loaded are left alone by the manager.
            for (const LMH::String& name : list) resources->reload(name);
        }
    }
    if (iStringManager* strings = iStringManager::getInstance()) strings->reload();
    setResult(RESULT_REBUILD);
    setFinished(true);
    disable();
}

void cMenuLoop::release() {
    // User data and preferences are saved before the shell's stack is cleared and the handlers
    // removed.
    if (cUserData* user = cUserData::getInstance()) user->save();
    if (iPrefs* prefs = iPrefs::getInstance()) prefs->save();
    if (iCursor* cursor = iCursor::getInstance()) cursor->hide();
    cWindowManager& modal = m_shell.getWindowManager();
    modal.clear();
    // Skips removal when init never subscribed or release already ran.
    if (m_subscribed) {
        m_subscribed = false;
        modal.firstWindowEvent.remove(makeDelegate(this, &cMenuLoop::onShellFirstWindow));
        modal.emptiedEvent.remove(makeDelegate(this, &cMenuLoop::onShellEmptied));
    }
    UI::cControl::release();
}

// Called when the shell's modal stack gets its first window: the menu underneath stops taking
// input.
void cMenuLoop::onShellFirstWindow() {
    m_mainScreen->deactivate();
    m_stage->deactivate();
}

void cMenuLoop::onShellEmptied() {
    m_mainScreen->activate();
    // Without a player the stage waits for the first-run screen, as after the fade-in.
    if (hasPlayer()) m_stage->activate();
    // Shows the held first-run screen only once, after the message that held it has closed.
    if (m_startScreenHeld) {
        m_startScreenHeld = false;
        m_windows->showWindow(m_startScreen);
    }
}

// ---- iProfileMenu ----

void cMenuLoop::showWindow(cGamePanel* panel) { m_windows->showWindow(panel); }

void cMenuLoop::playSound(const LMH::String& name) {
    if (cSoundPlayer* sounds = cSoundPlayer::getInstance()) sounds->play(name);
}

// The endless gate depends on the current player's progress, so it is checked again on every
// player change.
void cMenuLoop::onPlayerChanged() { m_mainScreen->updateEndlessGate(); }

void cMenuLoop::onPlayerCreated() {
    if (cCheatManager* cheats = cCheatManager::getInstance()) cheats->resubscribe();
}

// Clearing the stack leaves the main screen alone on it. The stage is activated here because it
// was inactive while the first-run screen was up.
void cMenuLoop::showMainScreen() {
    m_stage->activate();
    m_windows->clear();
    m_windows->showWindow(m_mainScreen);
}

// ---- iMainMenu ----

void cMenuLoop::openCareer() {
    // With a level select plugged in, the career button only opens it.
    if (m_levelScreen) {
        m_windows->showWindow(m_levelScreen);
        return;
    }
    // No level select yet: the player's current career level, by the path the level select's
    // play button takes.
    startLevel(eGameMode::CAREER);
}

// Null both when no level select was created and when the created screen is not a
// cLevelSelectPanel.
cLevelSelectPanel* cMenuLoop::getLevelSelect() const { return dynamic_cast<cLevelSelectPanel*>(m_levelScreen); }

void cMenuLoop::openPlayers() { m_windows->showWindow(m_playerScreen); }

void cMenuLoop::openTrophies() {
    // Does nothing when the menu has no trophy room.
    if (m_trophyScreen) m_windows->showWindow(m_trophyScreen);
}

// The mode goes into the user data before the fade starts. The loop is marked finished at once,
// but isIdle stays false until waitFadeOut sees the fade settle.
void cMenuLoop::startLevel(eGameMode mode) {
    setResult(RESULT_PLAY);
    if (cUserData* user = cUserData::getInstance()) user->mode = mode;
    startFadeOut();
    setFinished(true);
}
