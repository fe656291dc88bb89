/*
 * Runs the menu's main screen. It builds its controls from the layout file, ties each button to an
 * action of the menu or its shell, and adds each optional marketing button whose files exist. Each
 * frame it fills the player-name text from the current user's name. Once the screen is visible,
 * enabled and idle, it asks the online services for one full-screen advertisement. Each showing
 * re-checks whether the endless mode is unlocked and shows the sub-panels along with the screen.
 * init must come first: it looks up every control the other methods use, then calls load.
 */
#include "shell/MainScreen.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "core/StringManager.h"
#include "online/Online.h"
#include "platform/Platform.h"
#include "progress/UserData.h"
#include "shell/ControlSwitch.h"
#include "shell/MenuShell.h"
#include "shell/ShellHelpers.h"
#include "ui/Button.h"
#include "ui/CommonDialogs.h"
#include "ui/ControlFactory.h"
#include "ui/HintPopup.h"
#include "ui/PanelResourceHolder.h"
#include "ui/Text.h"
#include "ui/UIResources.h"
#include "ui/WindowManager.h"

namespace {

const char kLayout[] = "config/menu/screen_main.ini";
const char kMoreGames[] = "z/more_games/more_games.ini";
const char kMoreGamesButton[] = "z/more_games/button.ini";
const char kRateButton[] = "z/rate_button/button.ini";
const char kLikeButton[] = "z/facebook/button.ini";
const char kAchievements[] = "z/game_center/game_center.ini";
const char kNamePlaceholder[] = "#NAME#";

// Optional content: a missing file switches its feature off without a word.
using shell::exists;

}  // namespace

cMainScreen::cMainScreen(UI::cControl* parent, iMainMenu& menu) : cGamePanel(parent), m_menu(menu) {}

// The marketing files stay loaded as long as their buttons may be drawn.
cMainScreen::~cMainScreen() {}

void cMainScreen::init() {
    cGamePanel::init();
    setFinished(false);
    const iIni& ini = UI::requireIni(LMH::String(kLayout));
    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_career = controls.getButton(LMH::String("BUTTON_CAREER"));
    m_endless = controls.getButton(LMH::String("BUTTON_ENDLESS"));
    m_options = controls.getButton(LMH::String("BUTTON_OPTIONS"));
    m_exit = controls.getButton(LMH::String("BUTTON_EXIT"));
    m_player = controls.getButton(LMH::String("BUTTON_PLAYER"));
    m_trophies = controls.getButton(LMH::String("BUTTON_TROPHIES"));
    m_endlessHint = controls.getHintPopup(LMH::String("HINT_BUTTON_ENDLESS"));
    cGamePanel* marketing = controls.getPanel(LMH::String("PANEL_MARKETING"));
    controls.collectPanels(m_subPanels);
    m_nameText = controls.getText(LMH::String("TEXT_PLAYER_NAME"));
    m_nameTitle = controls.getText(LMH::String("TEXT_PLAYER_NAME_TITLE"));

    // load comes after the lookup because it reads the name template from the name text found
    // above.
    load(ini, LMH::String("COMMON"));

    m_career->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onCareer));
    m_endless->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onEndless));
    m_options->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onOptions));
    m_exit->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onExit));
    m_player->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onPlayer));
    m_trophies->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onTrophies));
    // The trophy room comes with a later piece of the menu; until then its button stays away.
    if (!m_menu.hasTrophyRoom()) {
        m_trophies->hide();
        shell::setUsable(m_trophies, false);
    }

    buildMarketing(marketing);
}

void cMainScreen::load(const iIni& ini, const LMH::String& section) {
    cGamePanel::load(ini, section);
    if (!m_nameText) return;
    // The template keeps the placeholder, and refreshName fills a copy each frame. So "Chef
    // #NAME#" with the name "Bo" shows "Chef Bo", and a later name change replaces it cleanly.
    m_nameTemplate = m_nameText->getText();
    // A player's name is never markup: the template is filled with it as typed.
    m_nameText->setParseTags(false);
}

// The file's holder is kept before the button is built from the file's "BUTTON" section. The
// holder stays in m_marketingFiles for the screen's life.
UI::iButton* cMainScreen::makeMarketingButton(const char* file, cGamePanel* area) {
    m_marketingFiles.emplace_back(new cPanelResourceHolder(LMH::String(file)));
    return UI::createButton(UI::requireIni(LMH::String(file)), LMH::String("BUTTON"), area);
}

void cMainScreen::buildMarketing(cGamePanel* area) {
    // The more-games button needs both its link file and its button file.
    if (exists(kMoreGames) && exists(kMoreGamesButton)) {
        m_marketingFiles.emplace_back(new cPanelResourceHolder(LMH::String(kMoreGames)));
        const iIni& ini = UI::requireIni(LMH::String(kMoreGames));
        const LMH::String section("MORE_GAMES");
        m_moreGamesLink = ini.getValue(section, LMH::String("url"));
        m_moreGamesQuestion = ini.getValue(section, LMH::String("confirm_text"));
        // The flag is reset first, so a missing "show_confirm" opens the link without a question.
        m_moreGamesAsks = false;
        LMH::fromString(ini.getValue(section, LMH::String("show_confirm")), m_moreGamesAsks);
        m_moreGames = makeMarketingButton(kMoreGamesButton, area);
        m_moreGames->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onMoreGames));
    }
    if (exists(kRateButton)) {
        m_rate = makeMarketingButton(kRateButton, area);
        m_rate->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onRate));
    }
    if (exists(kLikeButton)) {
        m_like = makeMarketingButton(kLikeButton, area);
        m_like->clickListeners.subscribe(makeDelegate(this, &cMainScreen::onLike));
    }
}

void cMainScreen::update() {
    cGamePanel::update();
    checkAdvertisement();
    refreshName();
}

// The screen is aligned before the base onShow. The endless gate is checked on every showing, so a
// level unlocked in play is seen when the menu returns.
void cMainScreen::onShow() {
    align();
    cGamePanel::onShow();
    updateEndlessGate();
}

void cMainScreen::show(bool playSound) {
    cGamePanel::show(playSound);
    for (cGamePanel* panel : m_subPanels) panel->show(playSound);
    // The achievements sign-in is asked for on every show while the achievements file exists.
    if (exists(kAchievements)) online::getServices().signInAchievements();
}

void cMainScreen::hide(bool playSound) {
    cGamePanel::hide(playSound);
    for (cGamePanel* panel : m_subPanels) panel->hide(playSound);
}

void cMainScreen::updateEndlessGate() {
    const cUserData* user = cUserData::getInstance();
    // The endless button opens once the highest unlocked level reaches kEndlessUnlockLevel; with
    // no user data it stays shut. Its hint is visible and usable only while the button is shut.
    const bool open = user && user->highestUnlockedLevel >= kEndlessUnlockLevel;
    shell::setUsable(m_endless, open);
    if (open) {
        m_endlessHint->hide();
    } else {
        m_endlessHint->show();
    }
    shell::setUsable(m_endlessHint, !open);
}

// At most once per screen: a new menu loop makes a new screen.
void cMainScreen::checkAdvertisement() {
    if (m_adTried || !isVisible() || !isEnabled() || !isIdle()) return;
    online::iOnlineServices& services = online::getServices();
    // When no advertisement is available the try is not spent, so later frames ask again.
    if (!services.hasAdvertisement()) return;
    services.tryShowFullScreenAd(m_menu.getLoopControl(), m_menu.getWindowManager());
    m_adTried = true;
}

void cMainScreen::refreshName() {
    // Runs every frame from the stored template, not from the shown text, so the placeholder is
    // always there to replace. With no prefs or no users the name is hidden.
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs || prefs->getUserCount() == 0) {
        m_nameText->hide();
        return;
    }
    const LMH::String name = prefs->getUserName(prefs->getCurrentUser());
    m_nameText->setText(m_nameTemplate.replaceAll(LMH::String(kNamePlaceholder), name));
    m_nameText->show();
}

void cMainScreen::onCareer(UI::iButton*) { m_menu.openCareer(); }

void cMainScreen::onEndless(UI::iButton*) {
    cUserData* user = cUserData::getInstance();
    if (!user) return;
    // The endless mode plays the second restaurant from its first goal.
    user->endlessRestaurant = 1;
    user->endlessLevel = 0;
    // The level record is reset before startLevel, so the endless run starts from a fresh record.
    user->resetLevelRecord();
    m_menu.startLevel(eGameMode::ENDLESS);
}

void cMainScreen::onOptions(UI::iButton*) { m_menu.getShell().showOptions(); }

void cMainScreen::onExit(UI::iButton*) { m_menu.getShell().showQuitConfirm(); }

void cMainScreen::onPlayer(UI::iButton*) { m_menu.openPlayers(); }

void cMainScreen::onTrophies(UI::iButton*) {
    // Without a trophy room the button is hidden and unusable. The check here holds even if a
    // click arrives.
    if (m_menu.hasTrophyRoom()) m_menu.openTrophies();
}

void cMainScreen::onMoreGames(UI::iButton*) {
    if (!m_moreGamesAsks) {
        openMoreGames();
        return;
    }
    iMenuShell& shell = m_menu.getShell();
    ConfirmPanel& question = shell.getConfirmPanel();
    // openMoreGames runs only on the confirming answer; no callback is given for the other answer.
    question.setQuestion(getText(m_moreGamesQuestion), makeDelegate(this, &cMainScreen::openMoreGames), nullptr);
    shell.getWindowManager().showWindow(&question);
}

// The platform opens only http and https addresses, without a shell.
void cMainScreen::openMoreGames() {
    if (iPlatform* platform = iPlatform::getInstance()) platform->openUrl(m_moreGamesLink);
}

void cMainScreen::onRate(UI::iButton*) { online::getServices().tryShowRatePanel(0); }

void cMainScreen::onLike(UI::iButton*) { online::getServices().facebookLike(); }
