/*
 * Builds the trophy room. cTrophyScreen reports the best story and endless scores when
 * constructed. init then makes a back button, the best-score texts and one cTrophy icon per trophy
 * id, plus the online service's leaderboard and achievement buttons when their files exist. Each
 * cTrophy shows its earned or locked picture and owns an MMTrophyPopup whose text refresh builds
 * from the settings ini. Hovering for the show delay or clicking opens it, and the static
 * OnPopupShown event makes every other icon close its own popup. onShow refreshes all icons, shows
 * one icon of each plain and expert pair, and writes the best scores.
 */
#include "shell/TrophyRoom.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/StringManager.h"
#include "media/MusicPlayer.h"
#include "online/Leaderboards.h"
#include "platform/Input.h"
#include "progress/AchievementService.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "shell/CheatManager.h"
#include "shell/ShellHelpers.h"
#include "ui/Button.h"
#include "ui/CloudButton.h"
#include "ui/ControlFactory.h"
#include "ui/ControlMap.h"
#include "ui/PanelResourceHolder.h"
#include "ui/Text.h"
#include "ui/UIResources.h"

namespace {

const char kRoomIni[] = "config/trophy/trophy_room.ini";
const char kVisualsIni[] = "config/trophy/trophy_visuals.ini";
const char kSettingsIni[] = "config/trophy/trophy_settings.ini";
const char* const kServiceIni = online::kLeaderboardIni;
const char kServiceButtonsIni[] = "z/game_center/game_center_buttons.ini";

// Plain and expert trophies that share one place on the shelf: the expert one shows once earned.
const eTrophy kExpertPairs[][2] = {
    {eTrophy::GAME_COMPLETE, eTrophy::GAME_COMPLETE_EXPERT},
    {eTrophy::FIRST_RESTAURANT, eTrophy::FIRST_RESTAURANT_EXPERT},
    {eTrophy::SECOND_RESTAURANT, eTrophy::SECOND_RESTAURANT_EXPERT},
    {eTrophy::THIRD_RESTAURANT, eTrophy::THIRD_RESTAURANT_EXPERT},
};

// Optional content: a missing file switches its feature off without a word.
using shell::exists;

// The debug middle click follows the cheats' switch.
bool cheatsOn() {
    const cCheatManager* cheats = cCheatManager::getInstance();
    return cheats && cheats->isEnabled();
}

bool isEarned(eTrophy id) {
    const cTrophyManager* trophies = cTrophyManager::getInstance();
    // entries is indexed by the id's value; without a manager nothing counts as earned.
    return trophies && trophies->entries[u32(id)].earned;
}

u32 doneCount(eTrophy id) {
    const cTrophyManager* trophies = cTrophyManager::getInstance();
    return trophies ? trophies->entries[u32(id)].done : 0u;
}

// The game loop's reports take the same way.
void reportScore(i64 score, const LMH::String& leaderboard) { online::submitLeaderboardScore(leaderboard, score); }

}  // namespace

// ---- MMTrophyPopup ----

MMTrophyPopup::MMTrophyPopup(UI::cControl* parent) : cGMTrophyPopup(parent) {}

void MMTrophyPopup::init() {
    cGMTrophyPopup::init();
    LMH::fromString(UI::requireIni(LMH::String(kRoomIni)).getValue(LMH::String("POPUP_PANEL"), LMH::String("click_show_time")),
                    m_clickShowTime);
}

void MMTrophyPopup::openNow() {
    show(false);
    // Stopping the curve right after show leaves the popup fully open at once.
    stopCurve();
}

void MMTrophyPopup::closeNow() {
    // One still appearing finishes first: a panel closes only while idle.
    stopCurve();
    hide(false);
    // The second stop ends what hide started, so the popup is gone at once.
    stopCurve();
}

// ---- cTrophy ----

cEvent1<cTrophy*> cTrophy::OnPopupShown;

cTrophy::cTrophy(UI::cControl* parent, eTrophy id) : UI::cPicture(parent), m_id(id) {}

cTrophy::~cTrophy() {}

void cTrophy::init() {
    UI::cPicture::init();
    // The popup must exist before refresh, below, writes and places its text.
    m_popup = new MMTrophyPopup(this);
    m_popup->init();
    const LMH::String section = enumNames<eTrophy>().getName(m_id).toLower();
    load(UI::requireIni(LMH::String(kVisualsIni)), section);
    refresh();
    // Recorded so that release removes the delegate from the static event only when it was added.
    OnPopupShown.subscribe(makeDelegate(this, &cTrophy::onPopupShown));
    m_popupSubscribed = true;
}

// The ini argument goes unused: visuals and settings are read by fixed path under the given
// section, which init makes the id's enum name in lower case.
void cTrophy::load(const iIni&, const LMH::String& section) {
    const iIni& visuals = UI::requireIni(LMH::String(kVisualsIni));
    UI::cPicture::load(visuals, section);
    m_activePicture = visuals.getValue(section, LMH::String("picture_active"));
    m_lockedPicture = visuals.getValue(section, LMH::String("picture_locked"));

    const iIni& settings = UI::requireIni(LMH::String(kSettingsIni));
    m_earnedKey = settings.getValue(section, LMH::String("text_earned"));
    m_lockedKey = settings.getValue(section, LMH::String("text_locked"));
    m_titleKey = settings.getValue(section, LMH::String("text_title"));
    LMH::fromString(settings.getValue(section, LMH::String("text_offset")), m_textOffset);
    LMH::fromString(settings.getValue(section, LMH::String("click_area")), m_clickArea);
    const LMH::String common("COMMON");
    m_earnedTemplate = settings.getValue(common, LMH::String("string_template_trophy_earned"));
    m_lockedTemplate = settings.getValue(common, LMH::String("string_template_trophy_locked"));
}

void cTrophy::refresh() {
    const bool earned = isEarned(m_id);
    setTextureName(earned ? m_activePicture : m_lockedPicture);
    const LMH::String title = getText(m_titleKey);
    // The earned or locked key takes the done count; the result and the title then fill the COMMON
    // template of the same state.
    const LMH::String text = UI::formatLocalizedText(earned ? m_earnedKey : m_lockedKey, doneCount(m_id));
    m_popupText = formatMessage(getText(earned ? m_earnedTemplate : m_lockedTemplate), title, text);
    m_popup->setText(m_popupText);
    // Above the icon the cloud's bottom edge stands at the offset; below it (a positive y), its top
    // edge, so a top-row icon's cloud hangs under it and leaves the room's title free.
    sVector2 place = m_textOffset;
    // Example: an offset y of 20 and a cloud 60 high place the popup at y 80, while an offset of
    // -20 stays -20.
    if (place.y > 0.0f) place.y += m_popup->getBackground()->getSize().y;
    m_popup->place(place);
}

// A hidden icon shares its place with the one shown there: it answers neither hover nor click.
bool cTrophy::isMouseInside() { return isVisible() && hitTestPolygon(m_clickArea, 0); }

bool cTrophy::isPopupOpen() const { return m_popup->isVisible(); }

void cTrophy::openPopup() {
    m_popup->openNow();
    // Hover time restarts with each opening, so after a close the full delay is needed again.
    m_hoverTime = 0.0f;
    // Every other icon's onPopupShown closes its own popup, so only one stays open.
    OnPopupShown.fire(this);
}

void cTrophy::update() {
    UI::cPicture::update();
    // A hidden icon, the unused half of an expert pair, does no timing.
    if (!isVisible()) return;
    const f32 dt = getTimeDelta();
    // The hold counts down on every visible update. It keeps a clicked popup open after the mouse
    // leaves, until the hold runs out.
    m_clickHoldTime -= dt;
    if (isPopupOpen()) {
        if (m_clickHoldTime <= 0.0f && !isMouseInside()) {
            m_popup->closeNow();
            m_clickHoldTime = 0.0f;
        }
        return;
    }
    // Hovering adds up until the popup opens, also across leaving the icon.
    if (!isMouseInside()) return;
    m_hoverTime += dt;
    // With a show delay of 0.5, the popup opens on the update where the summed hover time reaches
    // 0.5.
    if (m_popup->getShowDelay() <= m_hoverTime) openPopup();
}

void cTrophy::onLeftDown() {
    if (!isMouseInside()) return;
    m_clickHoldTime = m_popup->getClickShowTime();
    // A click on an open popup only renews the hold.
    if (!isPopupOpen()) openPopup();
}

// A debug switch: unearning clears the flag alone; earning takes the manager's common path.
void cTrophy::onMiddleDown() {
    if (!isMouseInside()) return;
    cTrophyManager* trophies = cTrophyManager::getInstance();
    if (!trophies) return;
    cTrophyManager::sEntry& entry = trophies->entries[u32(m_id)];
    if (entry.earned) {
        entry.earned = false;
    } else {
        trophies->earn(m_id, false);
    }
    refresh();
}

void cTrophy::onPopupShown(cTrophy* sender) {
    // Skipping the sender keeps the opener's own popup open.
    if (sender == this) return;
    m_popup->closeNow();
    m_clickHoldTime = 0.0f;
}

void cTrophy::onEnable() {
    UI::cPicture::onEnable();
    // The flags add each handler once over repeated enables and tell onDisable which ones to
    // remove.
    if (!m_leftSubscribed) {
        addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cTrophy::onLeftDown));
        m_leftSubscribed = true;
    }
    // Cheats are read at enable time, so switching them later applies at the next enable.
    if (!m_middleSubscribed && cheatsOn()) {
        addButtonHandler(CONTROL_MIDDLE_DOWN, makeDelegate(this, &cTrophy::onMiddleDown));
        m_middleSubscribed = true;
    }
}

void cTrophy::onDisable() {
    if (m_leftSubscribed) removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cTrophy::onLeftDown));
    if (m_middleSubscribed) removeButtonHandler(CONTROL_MIDDLE_DOWN, makeDelegate(this, &cTrophy::onMiddleDown));
    m_leftSubscribed = m_middleSubscribed = false;
    UI::cPicture::onDisable();
}

void cTrophy::release() {
    // The static event outlives the icons, so each released icon takes itself off it.
    if (m_popupSubscribed) OnPopupShown.remove(makeDelegate(this, &cTrophy::onPopupShown));
    m_popupSubscribed = false;
    UI::cPicture::release();
}

// ---- cTrophyScreen ----

cTrophyScreen::cTrophyScreen(UI::cControl* parent) : cGamePanel(parent) { reportScores(); }

// The service files stay loaded as long as their buttons may be drawn.
cTrophyScreen::~cTrophyScreen() {}

i64 cTrophyScreen::bestTotalScore() { return online::storyLeaderboardScore(); }

void cTrophyScreen::reportScores() {
    // Without the service ini nothing is reported and neither leaderboard id is read.
    if (!exists(kServiceIni)) return;
    m_serviceFiles.emplace_back(new cPanelResourceHolder(LMH::String(kServiceIni)));
    const iIni& ini = UI::requireIni(LMH::String(kServiceIni));
    m_storyLeaderboard = ini.getValue(LMH::String("LEADERBOARD_STORY"), LMH::String("id"));
    m_endlessLeaderboard = ini.getValue(LMH::String("LEADERBOARD_ENDLESS"), LMH::String("id"));
    const cUserData* user = cUserData::getInstance();
    reportScore(bestTotalScore(), m_storyLeaderboard);
    // Without user data the endless board gets 0.
    reportScore(user ? i64(user->bestEndlessScore) : 0, m_endlessLeaderboard);
}

void cTrophyScreen::init() {
    cGamePanel::init();
    setFinished(false);
    const iIni& ini = UI::requireIni(LMH::String(kRoomIni));
    m_back = UI::createButton(ini, LMH::String("BUTTON"), this);
    load(ini, LMH::String("COMMON"));
    // One icon per id, from 0 up to kTrophies - 1, in id order.
    m_icons.clear();
    for (u32 i = 0; i < cTrophyManager::kTrophies; ++i) {
        cTrophy* icon = new cTrophy(this, eTrophy(i));
        icon->init();
        m_icons.push_back(icon);
    }
    m_back->clickListeners.subscribe(makeDelegate(this, &cTrophyScreen::onBack));
    UI::cControl::hide();
    disable();
    deactivate();
}

void cTrophyScreen::load(const iIni& ini, const LMH::String& section) {
    cGamePanel::load(ini, section);
    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_bestTotal = controls.getText(LMH::String("TEXT_BEST_TOTAL_SCORE"));
    m_bestEndless = controls.getText(LMH::String("TEXT_BEST_ENDLESS_SCORE"));
    // The three service buttons need both files; with either one missing, none of them is made or
    // subscribed.
    if (!exists(kServiceIni) || !exists(kServiceButtonsIni)) return;
    m_serviceFiles.emplace_back(new cPanelResourceHolder(LMH::String(kServiceButtonsIni)));
    const UI::cControlMap buttons = UI::loadControls(this, UI::requireIni(LMH::String(kServiceButtonsIni)));
    m_storyButton = buttons.getButton(LMH::String("BUTTON_GC_LEADERBOARD_STORY"));
    m_endlessButton = buttons.getButton(LMH::String("BUTTON_GC_LEADERBOARD_ENDLESS"));
    m_achievementsButton = buttons.getButton(LMH::String("BUTTON_GC_ACHIEVEMENTS"));
    m_storyButton->clickListeners.subscribe(makeDelegate(this, &cTrophyScreen::onStoryLeaderboard));
    m_endlessButton->clickListeners.subscribe(makeDelegate(this, &cTrophyScreen::onEndlessLeaderboard));
    m_achievementsButton->clickListeners.subscribe(makeDelegate(this, &cTrophyScreen::onAchievements));
}

void cTrophyScreen::onShow() {
    // Run first so the refreshes below see its result.
    if (cTrophyManager* trophies = cTrophyManager::getInstance()) trophies->updateTrueRestaurateur();
    for (cTrophy* icon : m_icons) icon->refresh();
    // Exactly one icon of each pair is shown: the expert one once earned, else the plain one.
    for (const auto& pair : kExpertPairs) {
        const bool expert = isEarned(pair[1]);
        expert ? getIcon(pair[1])->show() : getIcon(pair[1])->hide();
        expert ? getIcon(pair[0])->hide() : getIcon(pair[0])->show();
    }
    const cUserData* user = cUserData::getInstance();
    m_bestTotal->setText(LMH::toString(static_cast<long long>(bestTotalScore())));
    m_bestEndless->setText(LMH::toString(user ? user->bestEndlessScore : 0));
    align();
    cGamePanel::onShow();
}

void cTrophyScreen::onHide() {
    // Leaving the room switches the music back to the menu set.
    if (cMusicPlayer* music = cMusicPlayer::getInstance()) music->playSet(cMusicPlayer::MENU_SET);
    cGamePanel::onHide();
}

void cTrophyScreen::onBack(UI::iButton*) { hide(true); }

void cTrophyScreen::onStoryLeaderboard(UI::iButton*) { AchievementService::showLeaderboard(m_storyLeaderboard); }

void cTrophyScreen::onEndlessLeaderboard(UI::iButton*) { AchievementService::showLeaderboard(m_endlessLeaderboard); }

void cTrophyScreen::onAchievements(UI::iButton*) { AchievementService::showAchievements(); }

cTrophyScreen* createTrophyScreen(UI::cControl* parent) {
    cTrophyScreen* screen = new cTrophyScreen(parent);
    // Returned initialised: built hidden, disabled and inactive, with its icons and buttons
    // already made.
    screen->init();
    return screen;
}
