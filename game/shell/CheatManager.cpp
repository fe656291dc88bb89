/*
 * Turns the input service's key and character events into typed debug commands. onKey and onChar
 * feed press, which shifts each letter or digit into a window of the last kWindowSize characters
 * and, while the switch is on, calls match to test the window's end against the codes. match runs
 * the codes of the running level, else of the menu, else the cut-scene reload. Each hit goes
 * through matched, which refills the window with '0' and plays the "CHEAT" sound. onChar turns the
 * characters a held key repeats into further presses.
 */
#include "shell/CheatManager.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Settings.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/play/GameLoop.h"
#include "shell/ControlSwitch.h"
#include "shell/LevelSelect.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "shell/SceneLoop.h"
#include "ui/Button.h"
#include "ui/UISettings.h"

namespace {

const i32 kLastRestaurant = 2;
const i32 kLastLevel = 19;
const i32 kAllUnlocked = 59;
// One past the last trophy, so the trophy loop tries every trophy from 0 up to TRUE_RESTAURATEUR.
const i32 kTrophyCount = i32(eTrophy::TRUE_RESTAURATEUR) + 1;

// The window's character of a key code: a letter or a digit, else 0.
char charOfKey(i32 code) {
    // KEY_A to KEY_A + 25 give 'A' to 'Z' and KEY_0 to KEY_0 + 9 give '0' to '9', e.g. KEY_A + 2
    // gives 'C'.
    if (code >= i32(KEY_A) && code < i32(KEY_A) + 26) return char('A' + (code - i32(KEY_A)));
    if (code >= i32(KEY_0) && code < i32(KEY_0) + 10) return char('0' + (code - i32(KEY_0)));
    return 0;
}

// The same for a typed character, either case.
char charOfUnit(int unit) {
    // Lower case is folded up, so 'q' and 'Q' both give 'Q' and compare equal to what charOfKey
    // gives.
    if (unit >= 'a' && unit <= 'z') return char(unit - 'a' + 'A');
    if ((unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9')) return char(unit);
    return 0;
}

bool debugFeatures() {
    iSettings* settings = iSettings::getInstance();
    bool on = false;
    if (settings) LMH::fromString(settings->get(LMH::String("Debug"), LMH::String("enable_debug_features")), on);
    return on;
}

// A text box holds the keyboard focus (it is the input service's focused character handler).
bool textBoxHasKeys() {
    iInput* input = iInput::getInstance();
    return input && input->hasCharHandlers();
}

bool isCareer(const cUserData& user) { return user.mode == eGameMode::CAREER; }

void previousLevel(cGameLoop& game, cUserData& user) {
    if (isCareer(user) && !(user.restaurant == 0 && user.level == 0)) game.previousLevel();
}

void nextLevel(cGameLoop& game, cUserData& user) {
    if (!isCareer(user) || (user.restaurant == kLastRestaurant && user.level == kLastLevel)) return;
    game.nextLevel();
    game.setResult(gameloop::kResultPlayLevel);
}

// A jump only sets the result at the first and the last restaurant.
void jumpRestaurant(cGameLoop& game, cUserData& user, i32 step) {
    // In career, a target inside 0 to kLastRestaurant becomes the current restaurant and the level
    // loop is set to leave. A target outside, e.g. -1 from restaurant 0, changes nothing, yet the
    // result is set in every case.
    const i32 target = user.restaurant + step;
    if (isCareer(user) && target >= 0 && target <= kLastRestaurant) {
        user.restaurant = target;
        game.setState(eGameLoopState::LEAVING);
    }
    game.setResult(gameloop::kResultPlayLevel);
}

void changeCash(cUserData& user, i32 delta) {
    user.cash += delta;
    // The cash is never below 0.
    if (user.cash < 0) user.cash = 0;
}

struct sGameCommand {
    char letter;
    void (*run)(cGameLoop& game, cUserData& user);
};

// Tried in order by runGameCommands, each entry matching when the window ends with its letter
// alone. Q and X act here only while a level runs and mean other things in the menu.
const sGameCommand kGameCommands[] = {
    {cCheatManager::LETTER_QUIT, [](cGameLoop& game, cUserData&) { game.quitLevel(); }},
    {cCheatManager::LETTER_WIN, [](cGameLoop& game, cUserData&) { game.winCheat(); }},
    {cCheatManager::LETTER_EXPERT, [](cGameLoop& game, cUserData&) { game.winExpertCheat(); }},
    {cCheatManager::LETTER_FAIL, [](cGameLoop& game, cUserData&) { game.failCheat(); }},
    {cCheatManager::LETTER_PREVIOUS_LEVEL, &previousLevel},
    {cCheatManager::LETTER_NEXT_LEVEL, &nextLevel},
    {cCheatManager::LETTER_PREVIOUS_RESTAURANT, [](cGameLoop& game, cUserData& user) { jumpRestaurant(game, user, -1); }},
    {cCheatManager::LETTER_NEXT_RESTAURANT, [](cGameLoop& game, cUserData& user) { jumpRestaurant(game, user, 1); }},
    {cCheatManager::LETTER_MORE_CASH, [](cGameLoop&, cUserData& user) { changeCash(user, cCheatManager::kCashStep); }},
    {cCheatManager::LETTER_LESS_CASH, [](cGameLoop&, cUserData& user) { changeCash(user, -cCheatManager::kCashStep); }},
    {cCheatManager::LETTER_HAPPIER,
     [](cGameLoop& game, cUserData&) {
         if (cGMLocation* location = game.getLocation()) location->raiseAllMoods();
     }},
    {cCheatManager::LETTER_ANGRIER,
     [](cGameLoop& game, cUserData&) {
         if (cGMLocation* location = game.getLocation()) location->lowerAllMoods();
     }},
    {cCheatManager::LETTER_DEBUG_DRAW, [](cGameLoop&, cUserData&) { setGameplayDebugDraw(!isGameplayDebugDraw()); }},
    {cCheatManager::LETTER_LOCATION_INFO,
     [](cGameLoop& game, cUserData&) {
         if (cGMLocation* location = game.getLocation()) location->setShowPathDebug(location->getShowPathDebug() ? 0 : 1);
     }},
};

std::string trophyCode(i32 trophy) {
    // Two digits, tens then units: trophy 7 gives "T07" and trophy 18 gives "T18".
    const char code[] = {cCheatManager::LETTER_TROPHY, char('0' + trophy / 10), char('0' + trophy % 10), 0};
    return code;
}

}  // namespace

// The window starts full of '0', so endsWith can compare against kWindowSize characters from the
// first press. '0' forms no code, because every code starts with a letter.
cCheatManager::cCheatManager() : m_window(kWindowSize, '0') {
    if (iInput* input = iInput::getInstance()) {
        input->addKeyHandler(makeDelegate(this, &cCheatManager::onKey));
        input->addCharHandler(makeDelegate(this, &cCheatManager::onChar), false);
        m_charSubscribed = true;
    }
}

cCheatManager::~cCheatManager() {
    if (iInput* input = iInput::getInstance()) {
        input->removeKeyHandler(makeDelegate(this, &cCheatManager::onKey));
        if (m_charSubscribed) input->removeCharHandler(makeDelegate(this, &cCheatManager::onChar), false);
    }
}

void cCheatManager::resubscribe() {
    iInput* input = iInput::getInstance();
    if (!input) return;
    // Never twice: each character would then repeat the key twice.
    if (m_charSubscribed) input->removeCharHandler(makeDelegate(this, &cCheatManager::onChar), false);
    input->addCharHandler(makeDelegate(this, &cCheatManager::onChar), false);
    m_charSubscribed = true;
}

void cCheatManager::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    switchedEvent.fire();
}

void cCheatManager::onKey(eControl code) {
    const char key = charOfKey(i32(code));
    if (key != 0) {
        // Its character came first when the service delivered both in one frame.
        m_charOwed = m_earlyChar != key;
        m_earlyChar = 0;
    }
    press(code);
}

void cCheatManager::onChar(int unit) {
    const char typed = charOfUnit(unit);
    if (typed == 0) return;
    // A character that is not the last key's came before its key in this frame, and is kept for
    // onKey to recognise.
    if (typed != charOfKey(m_lastKey)) {
        m_earlyChar = typed;
        return;
    }
    // The key's own character is no repeat: the service marks a key held from its down to its
    // up, not only while the keyboard repeats it.
    if (m_charOwed) {
        m_charOwed = false;
        return;
    }
    iInput* input = iInput::getInstance();
    // A repeat counts only while the input service still reports the key held. It re-enters press,
    // which shifts the key's letter in again.
    if (input && input->getKeyFlag(u32(m_lastKey))) press(u32(m_lastKey));
}

void cCheatManager::press(u32 code) {
    // Recorded before any filter, so onChar compares characters against the very last key, even
    // one that forms no letter.
    m_lastKey = i32(code);
    // F1 plus ten, the switch key: it flips the switch only while debugFeatures is on, and it
    // never enters the window.
    if (code == KEY_F1 + 10) {
        if (debugFeatures()) setEnabled(!m_enabled);
        return;
    }
    const char key = charOfKey(i32(code));
    if (key == 0) return;
    // Letters typed into a text box are the box's: no code forms from them.
    if (textBoxHasKeys()) return;
    // Drops the oldest character and appends the newest, keeping the size at kWindowSize. While
    // the switch is off the window still fills, but nothing is matched.
    m_window.erase(0, 1);
    m_window.push_back(key);
    if (m_enabled) match();
}

bool cCheatManager::endsWith(const std::string& code) const {
    return m_window.size() >= code.size() && m_window.compare(m_window.size() - code.size(), code.size(), code) == 0;
}

void cCheatManager::matched() {
    // Once refilled with '0', the characters that formed a code cannot form another on the next
    // press.
    m_window.assign(kWindowSize, '0');
    if (UI::SoundHook hook = UI::getSoundHook()) hook(LMH::String("CHEAT"));
}

void cCheatManager::match() {
    // Only one loop's commands are tried: a running level wins over the menu. The cut-scene reload
    // is tried only when neither exists, and its sound plays only when a scene loop was there.
    if (cGameLoop* game = cGameLoop::getInstance()) {
        runGameCommands(*game);
    } else if (cMenuLoop* menu = cMenuLoop::getInstance()) {
        runMenuCommands(*menu);
    } else if (endsWith(std::string(1, LETTER_RELOAD)) && reloadCutscene()) {
        matched();
    }
}

void cCheatManager::runGameCommands(cGameLoop& game) {
    cUserData* user = cUserData::getInstance();
    cTrophyManager* trophies = cTrophyManager::getInstance();
    for (i32 trophy = 0; trophy < kTrophyCount; ++trophy) {
        if (!endsWith(trophyCode(trophy))) continue;
        matched();
        if (trophies) trophies->earn(eTrophy(trophy), true);
    }
    if (!user) return;
    for (const sGameCommand& command : kGameCommands) {
        // After a match the window is all '0', so no later entry in this pass can match.
        if (!endsWith(std::string(1, command.letter))) continue;
        matched();
        command.run(game, *user);
    }
}

void cCheatManager::runMenuCommands(cMenuLoop& menu) {
    // In the menu, Q reloads the configuration instead of quitting as it does in a level.
    if (endsWith(std::string(1, LETTER_RELOAD))) {
        matched();
        menu.reloadConfiguration();
    }
    if (endsWith(std::string(1, LETTER_UNLOCK_ALL))) {
        matched();
        if (cUserData* user = cUserData::getInstance()) user->highestUnlockedLevel = kAllUnlocked;
        refreshLevelSelect();
        // The endless mode opens with the levels.
        if (cMainScreen* screen = menu.getMainScreen()) screen->updateEndlessGate();
    }
    if (endsWith(std::string(1, LETTER_ENDLESS_BUTTON))) {
        matched();
        // In the menu, X makes the endless button usable instead of the expert win it means in a
        // level.
        if (cMainScreen* screen = menu.getMainScreen()) shell::setUsable(screen->getEndlessButton(), true);
    }
}

void cCheatManager::refreshLevelSelect() {
    cMenuLoop* menu = cMenuLoop::getInstance();
    if (cLevelSelectPanel* screen = menu ? menu->getLevelSelect() : nullptr) screen->refreshButtons();
}

bool cCheatManager::reloadCutscene() {
    cSceneLoop* scenes = cSceneLoop::getInstance();
    // Without a scene loop this returns false, so match plays no sound and keeps the window.
    if (!scenes) return false;
    scenes->reloadForTest();
    return true;
}
