/*
 * The root control that brings the game up and hosts its loops and shared panels. start runs once
 * after construction: it loads the preferences, the common resource groups, the cursor and the
 * user data, then makes the audio players, window manager, cheats, trophies, dialogs and fade,
 * reads the test options and shows itself. Each frame, update steps the loop switcher, updates the
 * children, tells of a damaged save once and updates the audio. The options, credits, quit and
 * message panels share one cursor stack and hold the current loop through setLoopsHeld. release
 * and the destructor take it all down.
 */
#include "shell/GeneralLoop.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Device.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/LogHook.h"
#include "core/Prefs.h"
#include "core/StringManager.h"
#include "core/Time.h"
#include "host/HostFolders.h"
#include "media/AmbientPlayer.h"
#include "media/AudioClosing.h"
#include "media/MusicPlayer.h"
#include "media/ResourceManager.h"
#include "media/SoundPlayer.h"
#include "online/Online.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/panels/PausePanels.h"
#include "restaurant/play/GameLoop.h"
#include "shell/CheatManager.h"
#include "shell/CreditsPanel.h"
#include "shell/QuitConfirm.h"
#include "shell/SceneLayers.h"
#include "ui/CommonDialogs.h"
#include "ui/Cursor.h"
#include "ui/Fade.h"
#include "ui/ResourceLoader.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"
#include "ui/WindowManager.h"

namespace {

const char kWindowManagerIni[] = "config/common/window_manager.ini";
const char kSoundsIni[] = "config/audio/sounds.ini";
const char kAmbientIni[] = "config/audio/ambient.ini";
const char kMarketingStrings[] = "xml/strings_marketing.xml";
const char kTestCutsceneKey[] = "test_cutscene";
const char kTestCutsceneStageKey[] = "test_cutscene_stage";
const i32 kCurrentUser = -2;
const i32 kCommonRecord = -1;
const char kDamagedSaveText[] = "save_damaged";
const char kFolderPlaceholder[] = "#FOLDER#";

// The debug time keys' toggles live as long as the process.
bool g_slowGame = false;
bool g_fastGame = false;
bool g_slowInterface = false;
bool g_fastInterface = false;

// Flips the toggle and gives the scale it stands for, or 1 once it is off again.
f32 flip(bool& toggle, f32 scale) {
    // Each key keeps its own toggle. Slow on gives 0.05 and fast on then gives 20; slow pressed
    // again turns its toggle off and gives 1, though fast is still on.
    toggle = !toggle;
    return toggle ? scale : 1.0f;
}

iResourceManager& resources() {
    // Every caller needs the manager, so its absence throws instead of giving null.
    iResourceManager* manager = iResourceManager::getInstance();
    if (!manager) throw Debug::Exception(LMH::String("The general loop needs the resource manager."));
    return *manager;
}

}  // namespace

const std::vector<LMH::String>& cGeneralLoop::getCommonGroups() {
    // Built once on first use. start loads these groups in this order, and the destructor unloads
    // the same list.
    static const std::vector<LMH::String> groups = {
        LMH::String("config"),        LMH::String("common"),         LMH::String("fonts"),
        LMH::String("packs"),         LMH::String("menu/buttons"),   LMH::String("menu/surfaces"),
        LMH::String("game/interface"), LMH::String("sound"),         LMH::String("cursor")};
    return groups;
}

cGeneralLoop::cGeneralLoop() : UI::cControl(nullptr) {
    // The cut-scene's own controls; the rest come with the toolkit's and the panel kit's
    // registrations.
    registerSceneControls();
    // Every loop kind from LOOP_LOGO up to LOOP_KIND_COUNT starts with its default entry.
    for (i32 kind = LOOP_LOGO; kind < LOOP_KIND_COUNT; ++kind) m_kinds[kind] = defaultEntry(eLoopKind(kind));
}

cGeneralLoop::~cGeneralLoop() {
    unregisterSceneControls();
    // The audio closing query captures this, so it is cleared before the loop goes away. The owned
    // managers are dropped next, the players last.
    setAudioClosingQuery(nullptr);
    m_userData.reset();
    m_trophyManager.reset();
    m_cheatManager.reset();
    m_ambientPlayer.reset();
    m_musicPlayer.reset();
    m_soundPlayer.reset();
    // Unloads only when start got as far as setting the flag.
    if (m_commonGroupsLoaded)
        if (iResourceManager* manager = iResourceManager::getInstance())
            for (const LMH::String& group : getCommonGroups()) manager->unload(group);
}

void cGeneralLoop::logStep(const char* text) { Debug::logLine("game", LEVEL_NOTICE, LMH::String(text)); }

void cGeneralLoop::start() {
    // The UI sound hook, the root and the closing query are set first, so the controls made below
    // can play sounds and find the root.
    UI::setSoundHook(&cGeneralLoop::playUiSound);
    UI::setRootControl(this);
    setAudioClosingQuery([this] { return m_closing; });

    logStep("Load preferences");
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs) throw Debug::Exception(LMH::String("The general loop needs the preferences."));
    prefs->reload();
    // A save that loaded from neither copy leaves no player: the player is told on the first
    // screen. One rejected copy with the other loaded lost nothing worth a word.
    m_damagedSaveDue = prefs->isCorrupted() && prefs->getUserCount() == 0;
    // HD defaults to on. With it off, the resource manager uses reduced textures, and this is set
    // before the common groups load.
    const bool hd = readFlag(*prefs, LMH::String("Graphics::use_hd"), kCommonRecord, true);
    resources().setReducedTextures(!hd);

    logStep("Load common resources");
    // Set before loading, so a throw half-way still lets the destructor unload the groups.
    m_commonGroupsLoaded = true;
    for (const LMH::String& group : getCommonGroups()) resources().load(group);

    m_loader = new cResourceLoader(this);
    m_loader->init();

    iPlatform* platform = iPlatform::getInstance();
    if (platform) platform->createCursor();
    logStep("Load cursor modes");
    if (iCursor* cursor = iCursor::getInstance()) {
        cursor->loadCursorSet(0, LMH::String("normal"));
        cursor->setState(0);
    }

    logStep("Create the necessary loop");
    prefs->setEnabled(true);
    // Any loop left is released, and the logo becomes the pending request.
    releaseLoops();
    m_requestedKind = LOOP_LOGO;
    m_requestPending = true;
    m_userData.reset(new cUserData());
    m_userData->cutsceneNumber = 1;
    // The user record starts reset and is loaded only when the preferences hold a user; with none,
    // the reset values stand.
    m_userData->resetAll();
    if (prefs->getUserCount() != 0) m_userData->load();

    logStep("Load levels");

    logStep("Create marketing manager");
    const Device* device = Device::getInstance();
    // "full_" followed by the device kind's name, or "full_" alone without a device.
    const LMH::String productKey = "full_" + (device ? device->effectiveDeviceKindName : LMH::String());
    online::getServices().createMarketing(productKey);
    m_marketingCreated = true;

    logStep("Create sound player");
    m_soundPlayer.reset(new cSoundPlayer());
    logStep("Create music player");
    m_musicPlayer.reset(new cMusicPlayer());
    logStep("Create ambient player");
    m_ambientPlayer.reset(new cAmbientPlayer());

    logStep("Load sounds & music");
    m_soundPlayer->load(LMH::String(kSoundsIni));
    m_musicPlayer->loadSet(cMusicPlayer::MENU_SET);
    m_musicPlayer->loadSet(cMusicPlayer::GAME_SET);
    m_ambientPlayer->load(LMH::String(kAmbientIni));

    // The window manager is laid out from the "COMMON" section and handed to the online services
    // with this loop as the panel host; release clears that host.
    m_windowManager = new cWindowManager(this);
    m_windowManager->init();
    m_windowManager->load(*resources().getIni(LMH::String(kWindowManagerIni)), LMH::String("COMMON"));
    online::getServices().setPanelHost(this, m_windowManager);

    logStep("Create cheat manager");
    // Made before readTestOptions below, so "-use_cheats=true" has a manager to switch.
    createCheatManager();
    m_trophyManager.reset(new cTrophyManager());
    m_trophyManager->load();

    logStep("Create common dialogs");
    createDialogs();

    logStep("Create fade");
    m_fade = new Fade(this);
    m_fade->init();
    cFrame* frame = new cFrame(this);
    frame->init();

    logStep("Assign platform event handlers");
    if (platform) {
        platform->activateEvent.subscribe(makeDelegate(this, &cGeneralLoop::onWindowActivate));
        platform->deactivateEvent.subscribe(makeDelegate(this, &cGeneralLoop::onWindowDeactivate));
        // Remembered so that release removes the focus handlers only when they were added.
        m_focusSubscribed = true;
    }

    logStep("Activate general loop");
    readTestOptions();

    if (iStringManager* strings = iStringManager::getInstance())
        strings->addStringFile(LMH::String(kMarketingStrings), false);

    // Shown, enabled and made active only once everything above has been made.
    show();
    enable();
    activate();
}

void cGeneralLoop::createDialogs() {
    m_quitConfirm = new cQuitConfirm(this);
    m_quitConfirm->init();
    m_quitConfirm->yesEvent.subscribe(makeDelegate(this, &cGeneralLoop::onQuitConfirmed));
    m_quitConfirm->noEvent.subscribe(makeDelegate(this, &cGeneralLoop::onQuitNo));
    m_optionsPanel = new cOptionsPanel(this, *this);
    m_optionsPanel->init();
    m_optionsPanel->closedEvent.subscribe(makeDelegate(this, &cGeneralLoop::onOptionsClosed));
    cCreditsPanel* credits = new cCreditsPanel(this);
    credits->init();
    credits->closedEvent.subscribe(makeDelegate(this, &cGeneralLoop::onCreditsClosed));
    m_creditsPanel = credits;
    m_confirmPanel = new ConfirmPanel(this);
    m_confirmPanel->init();
    m_messagePanel = new MessagePanel(this);
    m_messagePanel->init();
}

void cGeneralLoop::readTestOptions() {
    // start has already thrown if there are no preferences.
    iPrefs& prefs = *iPrefs::getInstance();
    // A cut-scene test key left in the preferences is dropped on every start.
    if (prefs.hasKey(LMH::String(kTestCutsceneKey), kCurrentUser))
        prefs.removeKey(LMH::String(kTestCutsceneKey), kCurrentUser);

    iPlatform* platform = iPlatform::getInstance();
    auto option = [platform](const char* name) {
        return platform ? platform->getOption(LMH::String(name)) : LMH::String();
    };
    auto hasOption = [platform](const char* name) { return platform && platform->hasOption(LMH::String(name)); };

    if (option("-use_cheats") == LMH::String("true")) setCheatsEnabled(true);

    if (option("-loop") == LMH::String("cutscene")) {
        // The cut-scene test needs a "scene" option. It adds an "Anonymous" user when the
        // preferences have none, so the scene key has a current user to be stored under.
        if (!hasOption("scene")) throw Debug::Exception(LMH::String("Bad params for cut scene test"));
        if (prefs.getUserCount() == 0) prefs.setCurrentUser(prefs.addUser(LMH::String("Anonymous")));
        prefs.setString(LMH::String(kTestCutsceneKey), option("scene"), kCurrentUser);
        if (hasOption("stage")) prefs.setString(LMH::String(kTestCutsceneStageKey), option("stage"), kCurrentUser);
        if (m_fade) m_fade->setBrightness(255.0f);
        releaseLoops();
        requestLoop(LOOP_CUTSCENE);
    } else if (prefs.hasKey(LMH::String(kTestCutsceneStageKey), kCurrentUser)) {
        prefs.removeKey(LMH::String(kTestCutsceneStageKey), kCurrentUser);
    }
}

void cGeneralLoop::update() {
    // Steps the switcher before the children update; the damaged-save check follows them.
    stepSwitcher();
    UI::cControl::update();
    if (m_damagedSaveDue) tellDamagedSave();
    hurrySwitch();
    if (m_musicPlayer) m_musicPlayer->update();
    if (m_soundPlayer) m_soundPlayer->update(sVector2(0.0f, 0.0f));
    // The ambient player is updated only while a level loop exists.
    if (m_gameLoop && m_ambientPlayer) m_ambientPlayer->update();
}

void cGeneralLoop::release() {
    if (m_focusSubscribed) {
        if (iPlatform* platform = iPlatform::getInstance()) {
            platform->activateEvent.remove(makeDelegate(this, &cGeneralLoop::onWindowActivate));
            platform->deactivateEvent.remove(makeDelegate(this, &cGeneralLoop::onWindowDeactivate));
        }
        m_focusSubscribed = false;
    }
    // Set before the last audio update, so the closing query answers true during it.
    m_closing = true;
    if (m_soundPlayer) m_soundPlayer->update(sVector2(0.0f, 0.0f));
    if (m_musicPlayer) m_musicPlayer->update();
    if (m_ambientPlayer) m_ambientPlayer->update();
    // Marketing is released at most once, because the flag is cleared whether or not it was made.
    if (m_marketingCreated) online::getServices().releaseMarketing();
    m_marketingCreated = false;
    online::getServices().setPanelHost(nullptr, nullptr);
    UI::cControl::release();
}

// ---- the damaged save ----

namespace {

// The user folder as a player finds it ("~" for the home folder), with each '/' doubled so that
// the text control shows it as typed rather than reading "/n" as a line break.
LMH::String shownFolder() {
    iFileManager* files = iFileManager::getInstance();
    std::string folder = files ? files->getUserFolder().toUtf8() : std::string();
    const std::string home = Host::homeDirectory();
    // Only a home longer than "/" is replaced, and only when the folder lies under it. With home
    // "/home/user", "/home/user/.game" becomes "~/.game", then "~//.game" for the text control.
    if (home.size() > 1 && folder.compare(0, home.size() + 1, home + "/") == 0) folder = "~" + folder.substr(home.size());
    return LMH::String::fromUtf8(folder).replaceAll(LMH::String("/"), LMH::String("//"));
}

}  // namespace

void cGeneralLoop::tellDamagedSave() {
    // On the menu, the first screen the player acts on, once its opening fade has ended: the
    // loop is idle and takes input.
    if (m_currentKind != LOOP_MENU || m_switchState != 5 || !m_loop.control || !m_loop.loop || !m_loop.loop->isIdle() || !m_loop.control->isEnabled())
        return;
    if (!m_messagePanel || !m_windowManager) return;
    // Cleared once the panel is shown, so the player is told at most once per start.
    m_damagedSaveDue = false;
    const LMH::String text = getText(LMH::String(kDamagedSaveText));
    // The "#FOLDER#" placeholder in the translated text is replaced with the shown user folder.
    m_messagePanel->getText()->setText(text.replaceAll(LMH::String(kFolderPlaceholder), shownFolder()));
    m_messagePanel->closedEvent.subscribe(makeDelegate(this, &cGeneralLoop::onDamagedSaveTold));
    pushCursor();
    m_windowManager->showWindow(m_messagePanel);
    // Holds the current loop, a level included, until onDamagedSaveTold pops the cursor and lets
    // the loop go.
    setLoopsHeld(true, true);
}

void cGeneralLoop::onDamagedSaveTold() {
    popCursor();
    setLoopsHeld(false, true);
}

// ---- the cheats' time keys ----

void cGeneralLoop::createCheatManager() {
    // Made once only; a second manager would throw.
    if (m_cheatManager) return;
    m_cheatManager.reset(new cCheatManager());
    m_cheatManager->switchedEvent.subscribe(makeDelegate(this, &cGeneralLoop::onCheatsSwitched));
}

bool cGeneralLoop::areCheatsEnabled() const { return m_cheatManager && m_cheatManager->isEnabled(); }

void cGeneralLoop::setCheatsEnabled(bool on) {
    if (m_cheatManager) m_cheatManager->setEnabled(on);
}

// F11 flips the switch while the loop runs, not only the command line at start.
void cGeneralLoop::onCheatsSwitched() { subscribeTimeKeys(areCheatsEnabled() && isEnabled()); }

// Enabling the loop subscribes the time keys only while cheats are on; disabling always drops
// them.
void cGeneralLoop::onEnable() { subscribeTimeKeys(areCheatsEnabled()); }
void cGeneralLoop::onDisable() { subscribeTimeKeys(false); }

void cGeneralLoop::subscribeTimeKeys(bool on) {
    // The guard keeps adds and removes paired, so each handler is added once and removed once.
    if (on == m_timeKeysSubscribed) return;
    m_timeKeysSubscribed = on;
    struct sKey {
        u32 code;
        void (cGeneralLoop::*handler)();
    };
    static const sKey keys[] = {{KEY_PAGE_UP, &cGeneralLoop::onSlowGame},
                                {KEY_PAGE_DOWN, &cGeneralLoop::onFastGame},
                                {KEY_INSERT, &cGeneralLoop::onSlowInterface},
                                {KEY_DELETE, &cGeneralLoop::onFastInterface}};
    for (const sKey& key : keys) {
        if (on) {
            // The handlers sit on the key-down codes. Page Up and Page Down scale the game clock,
            // and Insert and Delete scale the interface clock.
            addButtonHandler(CONTROL_KEY_DOWN + key.code, makeDelegate(this, key.handler));
        } else {
            removeButtonHandler(CONTROL_KEY_DOWN + key.code, makeDelegate(this, key.handler));
        }
    }
}

void cGeneralLoop::onSlowGame() {
    // flip runs only when the time service exists, so without it the toggle stays as it was.
    if (iTime* time = iTime::getInstance()) time->setGameScale(flip(g_slowGame, 0.05f));
}
void cGeneralLoop::onFastGame() {
    if (iTime* time = iTime::getInstance()) time->setGameScale(flip(g_fastGame, 20.0f));
}
void cGeneralLoop::onSlowInterface() {
    if (iTime* time = iTime::getInstance()) time->setScale(flip(g_slowInterface, 0.05f));
}
void cGeneralLoop::onFastInterface() {
    if (iTime* time = iTime::getInstance()) time->setScale(flip(g_fastInterface, 20.0f));
}

// ---- modal panels ----

void cGeneralLoop::pushCursor() {
    iCursor* cursor = iCursor::getInstance();
    if (!cursor) return;
    // Records the cursor's state, visibility and activity, then forces state 0, shown and active,
    // for the modal panel.
    m_cursorStack.push_back(sCursorRecord{cursor->getState(), cursor->isVisible(), cursor->isActive()});
    cursor->setState(0);
    cursor->show();
    cursor->activate();
}

void cGeneralLoop::popCursor() {
    // A pop without a push does nothing. Without a cursor the record is still dropped, so the
    // stack stays paired.
    if (m_cursorStack.empty()) return;
    const sCursorRecord record = m_cursorStack.back();
    m_cursorStack.pop_back();
    iCursor* cursor = iCursor::getInstance();
    if (!cursor) return;
    cursor->setState(record.state);
    if (record.visible) {
        cursor->show();
    } else {
        cursor->hide();
    }
    if (record.active) {
        cursor->activate();
    } else {
        cursor->deactivate();
    }
}

void cGeneralLoop::setLoopsHeld(bool held, bool game) {
    UI::cControl* loop = m_loop.control;
    if (!loop) return;
    // The logo and cut-scene (and, when asked, the level) stop; the menu only stops taking input.
    const bool stops =
        m_currentKind == LOOP_LOGO || m_currentKind == LOOP_CUTSCENE || (game && m_currentKind == LOOP_GAME);
    // With game false a level keeps running and taking input, as under the options panel; a menu
    // is only deactivated or activated in either case.
    if (stops || m_currentKind == LOOP_MENU) {
        if (held) {
            loop->deactivate();
        } else {
            loop->activate();
        }
    }
    if (stops) {
        if (held) {
            loop->disable();
        } else {
            loop->enable();
        }
    }
}

void cGeneralLoop::showOptions() {
    // Opening twice does nothing, so each open panel has one cursor record.
    if (!m_optionsPanel || m_optionsPanel->isVisible()) return;
    pushCursor();
    m_windowManager->showWindow(m_optionsPanel);
    setLoopsHeld(true, false);
}

void cGeneralLoop::showQuitConfirm() {
    if (!m_quitConfirm || m_quitConfirm->isVisible()) return;
    pushCursor();
    m_quitConfirm->show(true);
    // Over the options panel, the quit confirmation disables that panel (and the credits over it)
    // instead of holding the loop again.
    if (m_optionsPanel && m_optionsPanel->isVisible()) {
        m_optionsPanel->disable();
        if (m_creditsPanel && m_creditsPanel->isVisible()) m_creditsPanel->disable();
    } else {
        setLoopsHeld(true, true);
    }
}

void cGeneralLoop::closeModal() {
    if (m_quitConfirm) m_quitConfirm->hide(true);
    popCursor();
    // Mirrors showQuitConfirm: the top panel under the confirmation is enabled again, the credits
    // before the options; with no options panel open, the loop is let go.
    if (m_optionsPanel && m_optionsPanel->isVisible()) {
        if (m_creditsPanel && m_creditsPanel->isVisible()) {
            m_creditsPanel->enable();
        } else {
            m_optionsPanel->enable();
        }
    } else {
        setLoopsHeld(false, true);
    }
}

void cGeneralLoop::showCredits() {
    if (!m_creditsPanel || m_creditsPanel->isVisible()) return;
    // The credits push no cursor. They sit over the options panel, which stays disabled until
    // onCreditsClosed enables it.
    if (m_optionsPanel) m_optionsPanel->disable();
    m_creditsPanel->show(true);
}

void cGeneralLoop::onCreditsClosed() {
    if (m_optionsPanel) m_optionsPanel->enable();
}

void cGeneralLoop::onOptionsClosed() {
    popCursor();
    setLoopsHeld(false, true);
}

void cGeneralLoop::onQuitConfirmed() {
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

void cGeneralLoop::playUiSound(const LMH::String& name) {
    cSoundPlayer* player = cSoundPlayer::getInstance();
    // Empty names are ignored, and so is any sound while no sound player exists.
    if (player && !name.isEmpty()) player->play(name);
}

// ---- focus and the level ----

void cGeneralLoop::onWindowDeactivate() {
    // Losing focus pauses a level that has not finished and cancels any drag in its people list.
    if (!m_gameLoop || m_gameLoop->isFinished()) return;
    m_gameLoop->pause();
    if (cGMLocation* location = m_gameLoop->getLocation())
        if (cPeopleList* line = location->getPeopleList()) line->cancelDrag();
}

bool cGeneralLoop::isLevelRunning() { return m_gameLoop && !m_gameLoop->isFinished(); }

void cGeneralLoop::askInLevel(const LMH::String& question, AnswerListener* answer) {
    // Without a level the answer is deleted at once; otherwise it is handed to the level's
    // confirmation.
    if (!m_gameLoop) {
        delete answer;
        return;
    }
    m_gameLoop->askConfirm(question, answer);
}
