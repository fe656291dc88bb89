/*
 * Implements the panels that frame a level. Each cLevelPanel subclass names its layout file, and
 * in init it builds its controls from that file, finds the ones it needs by name, and applies the
 * "COMMON" keys last through loadPanel. On each opening, onShow fills the texts from the shared
 * cUserData singleton. The start panel also rebuilds its hints and switches to the short layout
 * when there are none, and the continue panel writes the expert flag and best score into the
 * per-level records. The game-over panel builds its trophy row on an opening show, reveals one
 * trophy per appear delay in update, and on hide passes the remembered choice to its host and
 * releases the row.
 */
#include "restaurant/panels/LevelPanels.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/StringManager.h"
#include "progress/EnumNames.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/effects/TrophyPopup.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/CurveController.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

// The header declares these extern, so these definitions have external linkage even though a
// namespace-scope const pointer-to-const would otherwise be internal.
const char* const kStartPanelIni = "config/game/interface/panel_start.ini";
const char* const kContinuePanelIni = "config/game/interface/panel_continue.ini";
const char* const kFailPanelIni = "config/game/interface/panel_fail.ini";
const char* const kGameOverPanelIni = "config/game/interface/panel_game_over.ini";

namespace {

const char kTrophyVisualsIni[] = "config/trophy/trophy_visuals.ini";
const char kTrophySettingsIni[] = "config/trophy/trophy_settings.ini";

// Every caller relies on the cUserData instance existing, because the pointer is dereferenced
// directly.
cUserData& userData() { return *cUserData::getInstance(); }

void setNumber(UI::cText* text, i32 value) { text->setText(LMH::toString(value)); }

// The level's slot in the per-level records; false for a level outside them.
bool levelSlot(const cUserData& data, i32& world, i32& level) {
    // Both indices are written out even when they are out of range, so callers must check the
    // result before indexing expertLevels or levelScores; for example, restaurant -1, or level
    // equal to kLevelsPerRestaurant, returns false.
    world = data.restaurant;
    level = data.level;
    return world >= 0 && world < cUserData::kRestaurants && level >= 0 && level < cUserData::kLevelsPerRestaurant;
}

template <class T>
void readKey(const iIni& ini, const char* section, const char* key, T& target) {
    // The target's type picks the LMH::fromString overload, so one helper parses vectors, unsigned
    // counts and floats.
    LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), target);
}

}  // namespace

// ---- hints ----

sStartHintSource startHintSource(const cUserData& data) {
    // A career level uses one file per world and a zero-padded, one-based level prefix: world text
    // "3" with level 4 gives "start_hint_3.ini" and "LEVEL_05_". Endless mode keeps a single file
    // and keys its hints by world.
    const LMH::String world = data.getWorldNumberText();
    if (data.mode == eGameMode::ENDLESS)
        return {LMH::String("config/game/interface/start_hint_endless.ini"), "WORLD_" + world + "_"};
    return {"config/game/interface/start_hint_" + world + ".ini", LMH::String::format("LEVEL_%02d_", data.level + 1)};
}

// ---- cLevelPanel ----

cLevelPanel::cLevelPanel(UI::cControl* parent, const char* iniName) : cGamePanel(parent), m_iniName(iniName) {}

// The section argument is ignored, so every level panel reads its own keys from "COMMON".
void cLevelPanel::load(const iIni& ini, const LMH::String&) { cGamePanel::load(ini, LMH::String("COMMON")); }

void cLevelPanel::init() {
    cGamePanel::init();
    // The layout reference is kept for loadPanel, getIni and readShortLayout, so init must run
    // before any of them.
    m_ini = &UI::requireIni(LMH::String(m_iniName));
    // Child controls are built before loadPanel, so the panel's own keys are applied to a control
    // set that already exists.
    m_controls = UI::loadControls(this, *m_ini);
}

void cLevelPanel::loadPanel() { load(*m_ini, LMH::String("COMMON")); }

UI::iButton* cLevelPanel::closeOnButton() {
    // Each call adds another onClose subscription to the control named "BUTTON".
    UI::iButton* button = m_controls.getButton(LMH::String("BUTTON"));
    button->clickListeners.subscribe(makeDelegate(this, &cLevelPanel::onClose));
    return button;
}

void cLevelPanel::onClose(UI::iButton*) { hide(true); }

// ---- cGMStartPanel ----

cGMStartPanel::cGMStartPanel(UI::cControl* parent) : cLevelPanel(parent, kStartPanelIni) {}

void cGMStartPanel::init() {
    cLevelPanel::init();
    m_button = closeOnButton();
    m_goal = getControls().getText(LMH::String("TEXT_GOAL"));
    m_expert = getControls().getText(LMH::String("TEXT_EXPERT"));
    m_hintPanel = getControls().getPicture(LMH::String("PANEL_HINT"));
    loadPanel();
    // This runs after loadPanel because it snapshots the texture, bounds and control positions
    // just set by "COMMON" as the hinted layout.
    readShortLayout();
}

void cGMStartPanel::readShortLayout() {
    const LMH::String section("NO_HINTS");
    m_hinted = {getTextureName(), getBounds()};
    // The unhinted copy starts equal to the hinted one, so any key missing from "NO_HINTS" keeps
    // its hinted value.
    m_unhinted = m_hinted;
    m_moved.clear();
    m_hasShortLayout = getIni().hasSection(section);
    // Without a "NO_HINTS" section, m_moved stays empty and setShort never picks the short layout.
    if (!m_hasShortLayout) return;
    LMH::assignIfNotEmpty(m_unhinted.picture, getIni().getValue(section, LMH::String("picture")));
    const LMH::String& bounds = getIni().getValue(section, LMH::String("bounds"));
    if (!bounds.isEmpty()) LMH::fromString(bounds, m_unhinted.bounds);
    // Each named control moves only if a section named after it exists; for example, TEXT_GOAL
    // moves only when "NO_HINTS_TEXT_GOAL" is present, and its hinted position is the one it has
    // now.
    for (const auto& entry : getControls()) {
        const LMH::String moved = "NO_HINTS_" + entry.first;
        if (!getIni().hasSection(moved)) continue;
        sMovedControl control{entry.second, entry.second->getPosition(), entry.second->getPosition()};
        LMH::fromString(getIni().getValue(moved, LMH::String("position")), control.unhinted);
        m_moved.push_back(control);
    }
}

void cGMStartPanel::setShort(bool on) {
    // A request for the short layout falls back to the hinted one when no short layout exists, so
    // isShort reports what is actually shown.
    m_short = on && m_hasShortLayout;
    const sLayout& layout = m_short ? m_unhinted : m_hinted;
    // Bounds and control positions are reapplied on every call; the texture is set only when its
    // name changes.
    if (getTextureName() != layout.picture) setTextureName(layout.picture);
    setBounds(layout.bounds);
    for (const sMovedControl& moved : m_moved) moved.control->setPosition(m_short ? moved.unhinted : moved.hinted);
}

void cGMStartPanel::onShow() {
    cLevelPanel::onShow();
    // The goals are read again at each opening, so they match the level loaded since the last
    // show.
    setNumber(m_goal, userData().goal);
    setNumber(m_expert, userData().expertGoal);
    showHints();
}

void cGMStartPanel::showHints() {
    const sStartHintSource source = startHintSource(userData());
    m_hints.rebuild(m_hintPanel, UI::requireIni(source.file), source.prefix);
    // The layout is short exactly when the rebuild produced neither a picture nor a text.
    setShort(m_hints.pictures.empty() && m_hints.texts.empty());
}

// ---- cGMContinuePanel ----

cGMContinuePanel::cGMContinuePanel(UI::cControl* parent) : cLevelPanel(parent, kContinuePanelIni) {}

void cGMContinuePanel::init() {
    cLevelPanel::init();
    const UI::cControlMap& controls = getControls();
    m_button = closeOnButton();
    m_served = controls.getText(LMH::String("TEXT_TABLES_SERVED"));
    m_lost = controls.getText(LMH::String("TEXT_TABLES_LOST"));
    m_levelCash = controls.getText(LMH::String("TEXT_LEVEL_CASH"));
    m_totalCash = controls.getText(LMH::String("TEXT_TOTAL_CASH"));
    m_medal = controls.getPicture(LMH::String("PICTURE_MEDAL"));
    loadPanel();
}

void cGMContinuePanel::onShow() {
    cLevelPanel::onShow();
    cUserData& data = userData();
    // Served and lost each add up tables, cars and VIP guests into a single figure.
    setNumber(m_served, data.customersServed + data.carsServed + data.vipServed);
    setNumber(m_lost, data.customersLost + data.carsLost + data.vipLost);
    setNumber(m_levelCash, data.cash);
    setNumber(m_totalCash, data.totalScore);
    i32 world = 0, level = 0;
    // The medal shows whenever cash reaches the expert goal (for example, cash 1500 against a goal
    // of 1500), but it is recorded only for a level inside the per-level tables. Showing the panel
    // again sets the same flag and maximum, so repeated shows change nothing.
    const bool recorded = levelSlot(data, world, level);
    const bool expert = data.cash >= data.expertGoal;
    if (expert) {
        m_medal->show();
        if (recorded) data.expertLevels[world][level] = true;
    } else {
        m_medal->hide();
    }
    // A negative cash is no score; the stored best is unsigned.
    if (recorded && data.cash > 0 && u32(data.cash) > data.levelScores[world][level])
        data.levelScores[world][level] = u32(data.cash);
}

// ---- cGMFailPanel ----

cGMFailPanel::cGMFailPanel(UI::cControl* parent) : cLevelPanel(parent, kFailPanelIni) {}

void cGMFailPanel::init() {
    cLevelPanel::init();
    const UI::cControlMap& controls = getControls();
    m_button = closeOnButton();
    m_served = controls.getText(LMH::String("TEXT_TABLES_SERVED"));
    m_lost = controls.getText(LMH::String("TEXT_TABLES_LOST"));
    m_carsServed = controls.getText(LMH::String("TEXT_CARS_SERVED"));
    m_carsLost = controls.getText(LMH::String("TEXT_CARS_LOST"));
    m_levelCash = controls.getText(LMH::String("TEXT_LEVEL_CASH"));
    loadPanel();
}

void cGMFailPanel::onShow() {
    cLevelPanel::onShow();
    const cUserData& data = userData();
    // Tables count customers and VIP guests here; cars get their own texts.
    setNumber(m_served, data.customersServed + data.vipServed);
    setNumber(m_lost, data.customersLost + data.vipLost);
    setNumber(m_carsServed, data.carsServed);
    setNumber(m_carsLost, data.carsLost);
    setNumber(m_levelCash, data.cash);
}

// ---- cGMGameOverPanel ----

cGMGameOverPanel::cGMGameOverPanel(UI::cControl* parent, iLevelEndHost* host)
    : cLevelPanel(parent, kGameOverPanelIni), m_host(host) {}

void cGMGameOverPanel::load(const iIni& ini, const LMH::String& section) {
    // The extra keys are read in the same call, so init's loadPanel fills them along with
    // "COMMON".
    cLevelPanel::load(ini, section);
    readKey(ini, "LAST_TROPHIES_PANEL", "trophy_position_offset", m_trophyOffset);
    readKey(ini, "LAST_TROPHIES_PANEL", "show_trophies_num", m_trophyLimit);
    readKey(ini, "TROPHY_HINT", "position", m_hintPosition);
    readKey(ini, "TROPHY_HINT", "deep", m_hintDepth);
    readKey(ini, "TROPHY_APPEAR_EFFECT", "effect_delay", m_appearDelay);
    LMH::assignIfNotEmpty(m_appearCurve, ini.getValue(LMH::String("TROPHY_APPEAR_EFFECT"), LMH::String("curve")));
    LMH::assignIfNotEmpty(m_appearFolder, ini.getValue(LMH::String("TROPHY_APPEAR_EFFECT"), LMH::String("folder")));
    // Threshold i comes from the "value" key of TEXT_RESULT_<i+1>, the same sections that name the
    // result texts toggled in onShow.
    for (i32 i = 0; i < kResultTexts; ++i)
        LMH::fromString(ini.getValue("TEXT_RESULT_" + LMH::toString(i + 1), LMH::String("value")), m_thresholds[i]);
}

void cGMGameOverPanel::init() {
    cLevelPanel::init();
    const UI::cControlMap& controls = getControls();
    // Both buttons share onButton, which tells them apart by pointer.
    m_quit = controls.getButton(LMH::String("BUTTON_QUIT"));
    m_tryAgain = controls.getButton(LMH::String("BUTTON_TRY_AGAIN"));
    m_quit->clickListeners.subscribe(makeDelegate(this, &cGMGameOverPanel::onButton));
    m_tryAgain->clickListeners.subscribe(makeDelegate(this, &cGMGameOverPanel::onButton));
    m_score = controls.getText(LMH::String("TEXT_SCORE"));
    loadPanel();
}

void cGMGameOverPanel::show(bool playSound) {
    // This is checked before the base show changes the state. Only a show from fully hidden and
    // idle builds the trophy row, so a repeated show while the panel is opening or open keeps the
    // existing row and its appear queue.
    const bool opens = !isVisible() && isIdle();
    cLevelPanel::show(playSound);
    if (opens) showLastTrophies();
}

void cGMGameOverPanel::onShow() {
    cLevelPanel::onShow();
    // The choice is reset at each opening, so an answer from an earlier opening cannot reach
    // onHide.
    m_choice = CHOICE_NONE;
    const i32 cash = userData().cash;
    const UI::cControlMap& controls = getControls();
    bool shown = false;
    // The loop walks the thresholds from the highest index down and shows only the first one
    // reached. With thresholds 0, 500, 1000, 2000 and cash 1200, only TEXT_RESULT_3 shows; if cash
    // is below every threshold, all four are hidden.
    for (i32 i = kResultTexts - 1; i >= 0; --i) {
        UI::cText* text = controls.getText("TEXT_RESULT_" + LMH::toString(i + 1));
        const bool reached = !shown && m_thresholds[i] <= cash;
        reached ? text->show() : text->hide();
        shown = shown || reached;
    }
    setNumber(m_score, cash);
}

LMH::String cGMGameOverPanel::trophyText(const LMH::String& section, u32 done) const {
    const iIni& settings = UI::requireIni(LMH::String(kTrophySettingsIni));
    const LMH::String& pattern =
        settings.getValue(LMH::String("COMMON"), LMH::String("string_template_trophy_earned"));
    // The earned-message template from "COMMON" receives the translated title and the earned text
    // formatted with the done count.
    return formatMessage(getText(pattern), getText(settings.getValue(section, LMH::String("text_title"))),
                         UI::formatLocalizedText(settings.getValue(section, LMH::String("text_earned")), done));
}

void cGMGameOverPanel::showLastTrophies() {
    m_waiting.clear();
    m_appearTimer = 0.0f;
    const cTrophyManager* trophies = cTrophyManager::getInstance();
    std::vector<eTrophy> earned;
    // Without a trophy manager the list stays empty, so the loop below, which reads
    // trophies->entries, never runs and only the no-trophy text shows.
    if (trophies) earned.assign(trophies->earnedQueue.begin(), trophies->earnedQueue.end());
    // At most m_trophyLimit trophies are taken from the front of the earned queue. With 3 shown
    // and an offset of (60,0), start is (-60,0) and the buttons sit at -60, 0 and 60 around the
    // row's origin.
    const u32 shownCount = std::min<u32>(m_trophyLimit, u32(earned.size()));
    // Centred on the row's picture; signed, so an empty row does not wrap.
    const sVector2 start = m_trophyOffset * (-(f32(shownCount) - 1.0f) * 0.5f);
    // The previous buttons and popups are released before new ones are added, so the row never
    // holds two generations at once.
    clearTrophies();
    const UI::cControlMap& controls = getControls();
    UI::cControl* row = controls.getPicture(LMH::String("LAST_TROPHIES_PANEL"));
    for (u32 i = 0; i < shownCount; ++i) {
        const eTrophy trophy = earned[i];
        const LMH::String section = enumNames<eTrophy>().getName(trophy).toLower();
        // Each trophy is a fresh button from "TROPHY_TEMPLATE" under the row, hidden until update
        // reveals it. All four state textures get the icon from the visuals section named by the
        // lower-cased enum name.
        UI::iButton* button = UI::createButton(getIni(), LMH::String("TROPHY_TEMPLATE"), row);
        button->hide();
        const LMH::String& icon =
            UI::requireIni(LMH::String(kTrophyVisualsIni)).getValue(section, LMH::String("picture_icon"));
        button->setDisabledTexture(icon);
        button->setHoverTexture(icon);
        button->setNormalTexture(icon);
        button->setPressedTexture(icon);
        const sVector2 position = start + m_trophyOffset * f32(i);
        button->setPosition(position);
        // Buttons go into m_trophyButtons and m_waiting in the same order, and popups into
        // m_trophyPopups. Index i therefore pairs a button with its popup, and trophies appear in
        // earned order.
        m_trophyButtons.push_back(button);
        m_waiting.push_back(button);
        cGMTrophyPopup* popup = createTrophyPopup(row);
        // entries is indexed by the enum value to get the done count for the earned text.
        popup->setText(trophyText(section, trophies->entries[u32(trophy)].done));
        popup->place(position + m_hintPosition);
        popup->setDeep(m_hintDepth);
        m_trophyPopups.push_back(popup);
    }
    UI::cText* last = controls.getText(LMH::String("TEXT_LAST_TROPHIES"));
    UI::cText* none = controls.getText(LMH::String("TEXT_NO_TROPHY"));
    // The two captions are exclusive: the last-trophies title shows when at least one trophy is
    // present, the no-trophy text otherwise.
    shownCount > 0 ? last->show() : last->hide();
    shownCount > 0 ? none->hide() : none->show();
}

void cGMGameOverPanel::clearTrophies() {
    // m_waiting holds only pointers that are also in m_trophyButtons, so it is cleared without a
    // separate release.
    for (UI::iButton* button : m_trophyButtons) UI::releaseControl(button);
    for (cGMTrophyPopup* popup : m_trophyPopups) UI::releaseControl(popup);
    m_trophyButtons.clear();
    m_trophyPopups.clear();
    m_waiting.clear();
}

void cGMGameOverPanel::update() {
    cLevelPanel::update();
    // Each frame, every popup copies its button's hover state; this relies on the two vectors
    // having the same length.
    for (std::size_t i = 0; i < m_trophyPopups.size(); ++i)
        m_trophyPopups[i]->setHovered(m_trophyButtons[i]->isHovered());
    if (m_waiting.empty()) return;
    // Time accumulates until it passes the delay; then one button appears and the timer restarts
    // at zero, discarding the excess. With a delay of 0.3 and frames of 0.2, a trophy appears
    // every second frame; with a delay of 0, one appears each frame.
    m_appearTimer += getTimeDelta();
    if (m_appearTimer <= m_appearDelay) return;
    m_appearTimer = 0.0f;
    UI::iButton* next = m_waiting.front();
    m_waiting.erase(m_waiting.begin());
    next->show();
    // The newly shown button is animated with the curve and folder read in load.
    cCurveController* appear = createCurveController(next, CURVE_SET_END | CURVE_USE_GAME_TIMER);
    appear->setCurve(m_appearCurve, m_appearFolder);
}

void cGMGameOverPanel::onButton(UI::iButton* button) {
    // Any button other than quit counts as try again.
    m_choice = button == m_quit ? CHOICE_QUIT : CHOICE_TRY_AGAIN;
    hide(true);
}

void cGMGameOverPanel::onHide() {
    cLevelPanel::onHide();
    const i32 choice = m_choice;
    // One answer per opening, however often the hook runs.
    m_choice = CHOICE_NONE;
    // Try again calls quitLevel and quit calls leaveToMenu. With no host, or no choice because the
    // panel closed some other way, no one is told, but the row is still released.
    if (choice == CHOICE_TRY_AGAIN) {
        if (m_host) m_host->quitLevel();
    } else if (choice == CHOICE_QUIT) {
        if (m_host) m_host->leaveToMenu();
    }
    clearTrophies();
}
