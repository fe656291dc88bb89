/*
 * The level select screen: one page per restaurant, each holding a grid of numbered level buttons
 * laid out from the layout ini. Each button shows one of five pictures, chosen by its lock, expert
 * and selection state. The panel reads the user data's restaurant and level to pick a button when
 * it shows, and writes them back on each selection. The chosen restaurant's page comes to the
 * front while the others recede by distance. Play asks the menu loop for a career level; back
 * returns to the main screen.
 */
#include "shell/LevelSelect.h"

#include <cstdlib>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "progress/UserData.h"
#include "shell/ControlSwitch.h"
#include "shell/MenuLoop.h"
#include "shell/ShellHelpers.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/UIResources.h"

namespace {

const char kLayout[] = "config/menu/screen_level_select.ini";
const char kButtonSection[] = "LEVEL_BUTTON";
// A level index is restaurant * kPerStage + level; division and remainder by it split an index
// back into page and slot.
const i32 kPerStage = cUserData::kLevelsPerRestaurant;
// Leaving lifts the screen this far so that it closes above the main screen.
const f32 kLeavingLift = 1000.0f;

// In the order of cLevelButton::ePicture.
const char* const kPictureSections[cLevelButton::PICTURE_COUNT] = {
    "LEVEL_BUTTON_PICTURE_LOCKED", "LEVEL_BUTTON_PICTURE_UNLOCKED", "LEVEL_BUTTON_PICTURE_SELECTED",
    "LEVEL_BUTTON_PICTURE_EXPERT_UNLOCKED", "LEVEL_BUTTON_PICTURE_EXPERT_SELECTED"};

// Guards the expertLevels lookup in refresh against indexes outside the record.
bool isLevel(i32 index) { return index >= 0 && index < cUserData::kLevels; }

// The user data's restaurant and level as one index, or -1 when either is out of range.
i32 currentLevel(const cUserData& user) {
    // Restaurant 1, level 4 gives kPerStage + 4; either part out of range gives -1, which
    // findButton and init both ignore.
    if (user.restaurant < 0 || user.restaurant >= cUserData::kRestaurants) return -1;
    if (user.level < 0 || user.level >= kPerStage) return -1;
    return user.restaurant * kPerStage + user.level;
}

// With no user data this is -1, so every button counts as locked.
i32 highestUnlocked() {
    const cUserData* user = cUserData::getInstance();
    return user ? user->highestUnlockedLevel : -1;
}

using shell::numbered;

// The passed value is the default: fromString is handed it to fill from the key's text, and the
// result is returned.
template <class T>
T readValue(const iIni& ini, const LMH::String& section, const char* key, T value) {
    LMH::fromString(ini.getValue(section, LMH::String(key)), value);
    return value;
}

}  // namespace

// ---- cLevelButton ----

cLevelButton::cLevelButton(UI::cControl* parent, i32 levelIndex) : UI::cButton(parent), m_levelIndex(levelIndex) {}

// The pictures must exist before load, which loads each of them; deselect then sets the normal
// face and the picture to show.
void cLevelButton::init() {
    UI::cButton::init();
    for (UI::cPicture*& picture : m_pictures) {
        picture = new UI::cPicture(this);
        picture->init();
    }
    load(UI::requireIni(LMH::String(kLayout)), LMH::String(kButtonSection));
    deselect();
}

void cLevelButton::load(const iIni& ini, const LMH::String& section) {
    UI::cButton::load(ini, section);
    for (u32 i = 0; i < PICTURE_COUNT; ++i) m_pictures[i]->load(ini, LMH::String(kPictureSections[i]));
    const LMH::String common(kButtonSection);
    // The faces always come from the common button section, whatever section is passed in.
    m_faceTexture = ini.getValue(common, LMH::String("texture_normal"));
    m_selectedFaceTexture = ini.getValue(common, LMH::String("texture_selected"));
    // Without the key the speed is 0 and the selected plate stands still.
    m_rotationSpeed = readValue(ini, LMH::String(kPictureSections[PICTURE_SELECTED]), "rotation_speed", 0.0f);
    // No two plates on a page look alike.
    m_pictures[PICTURE_LOCKED]->setAngle(randomFloat(0.0f, 360.0f));
    m_pictures[PICTURE_UNLOCKED]->setAngle(randomFloat(0.0f, 360.0f));
    // The label is one-based: index 0 reads "1".
    setText(LMH::toString(m_levelIndex + 1));
}

void cLevelButton::update() {
    UI::cButton::update();
    if (!m_selected) return;
    // Only the selected plate turns, by the speed times the game time of the frame.
    const f32 step = m_rotationSpeed * getGameTimeDelta();
    UI::cPicture* selected = m_pictures[PICTURE_SELECTED];
    selected->setAngle(selected->getAngle() + step);
    m_pictures[PICTURE_EXPERT_SELECTED]->setAngle(selected->getAngle() + step);
}

void cLevelButton::onShow() {
    UI::cButton::onShow();
    // Progress may have changed while the screen was hidden.
    refresh();
}

void cLevelButton::select() {
    m_selected = true;
    setNormalTexture(m_selectedFaceTexture);
    // Disabling the selected button keeps it from being clicked again; deselect enables it.
    activate();
    disable();
    refresh();
}

void cLevelButton::deselect() {
    m_selected = false;
    setNormalTexture(m_faceTexture);
    enable();
    refresh();
}

// Example: with level 5 the highest unlocked, index 6 is locked and index 5 is open.
bool cLevelButton::isLocked() const { return m_levelIndex > highestUnlocked(); }

void cLevelButton::refresh() {
    const bool locked = isLocked();
    const cUserData* user = cUserData::getInstance();
    const bool expert =
        user && isLevel(m_levelIndex) && user->expertLevels[m_levelIndex / kPerStage][m_levelIndex % kPerStage];
    for (UI::cPicture* picture : m_pictures) picture->hide();
    ePicture shown;
    // A selected button shows a selected picture even when it is locked.
    if (m_selected) {
        shown = expert ? PICTURE_EXPERT_SELECTED : PICTURE_SELECTED;
    } else if (locked) {
        shown = PICTURE_LOCKED;
    } else {
        shown = expert ? PICTURE_EXPERT_UNLOCKED : PICTURE_UNLOCKED;
    }
    m_pictures[shown]->show();
    shell::setUsable(this, !locked);
}

// ---- cLevelSelectPanel ----

cLevelSelectPanel::cLevelSelectPanel(UI::cControl* parent, cMenuLoop& menu) : cGamePanel(parent), m_menu(menu) {}

cGamePanel* cLevelSelectPanel::create(cMenuLoop& menu) {
    // The menu loop is both the parent control and the loop that Play and Back report to.
    cLevelSelectPanel* screen = new cLevelSelectPanel(&menu, menu);
    screen->init();
    return screen;
}

void cLevelSelectPanel::init() {
    cGamePanel::init();
    // The level last played is always open.
    if (cUserData* user = cUserData::getInstance()) {
        const i32 current = currentLevel(*user);
        if (current > user->highestUnlockedLevel) user->highestUnlockedLevel = current;
    }
    const iIni& ini = UI::requireIni(LMH::String(kLayout));
    // The controls must be loaded before load, which looks up the buttons by name.
    m_controls = UI::loadControls(this, ini);
    load(ini, LMH::String("COMMON"));
    // Play stays unusable until a selection runs arrangeStages.
    shell::setUsable(m_play, false);
}

void cLevelSelectPanel::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    // Kept so that onBack lifts the screen from its loaded depth, not from a depth already lifted.
    m_loadedDeep = getDeep();
    m_play = m_controls.getButton(LMH::String("BUTTON_PLAY"));
    m_play->clickListeners.subscribe(makeDelegate(this, &cLevelSelectPanel::onPlay));
    m_back = m_controls.getButton(LMH::String("BUTTON_MENU"));
    m_back->clickListeners.subscribe(makeDelegate(this, &cLevelSelectPanel::onBack));

    const LMH::String grid("LEVEL_POSITIONS");
    const u32 rows = readValue(ini, grid, "rows", 0u);
    const u32 columns = readValue(ini, grid, "columns", 0u);
    // A bigger grid would number buttons past the last level.
    if (u64(rows) * columns > u64(kPerStage))
        throw Debug::Exception(LMH::format(
            LMH::String("Error in file '%1%'.\r\nA page of %2% rows and %3% columns holds more than %4% levels."),
            ini.getName(), rows, columns, kPerStage));
    const sVector2 start = readValue(ini, grid, "start_position", sVector2());
    const sVector2 offset = readValue(ini, grid, "offset", sVector2());
    m_deepOffset = readValue(ini, grid, "deep_offset", 0.0f);
    m_scaleSelected = readValue(ini, grid, "scale_selected", sVector2(1.0f, 1.0f));
    m_scaleNotSelected = readValue(ini, grid, "scale_not_selected", sVector2(1.0f, 1.0f));
    m_colorSelected = readValue(ini, grid, "color_selected", sColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_colorNotSelected = readValue(ini, grid, "color_not_selected", sColor(1.0f, 1.0f, 1.0f, 1.0f));

    for (i32 s = 0; s < kStages; ++s) {
        UI::cPicture* page = m_controls.getPicture(numbered("PANEL_STAGE_", s + 1));
        m_pages[s] = page;
        m_stagePictures[s] = m_controls.getPicture(numbered("PICTURE_STAGE_", s + 1));
        m_lockedStagePictures[s] = m_controls.getPicture(numbered("PICTURE_STAGE_", s + 1, "_LOCKED"));
        for (u32 r = 0; r < rows; ++r) {
            for (u32 c = 0; c < columns; ++c) {
                // Numbered row by row: on stage 1, row 1, column 2 of a 4-column grid, the index
                // is kPerStage + 6.
                cLevelButton* button = new cLevelButton(page, s * kPerStage + i32(r * columns + c));
                button->init();
                button->setPosition(start + sVector2(f32(c) * offset.x, f32(r) * offset.y));
                button->clickListeners.subscribe(makeDelegate(this, &cLevelSelectPanel::onLevel));
                m_buttons.push_back(button);
            }
        }
        m_stagePositions[s] = page->getPosition();
    }
}

void cLevelSelectPanel::onShow() {
    align();
    cGamePanel::onShow();
    const cUserData* user = cUserData::getInstance();
    // findButton gives null for -1 or a missing button, and selectLevel ignores null.
    if (user) selectLevel(findButton(currentLevel(*user)));
    // Another player may have the same level chosen and other restaurants open: the pages follow
    // the current progress on every showing.
    if (m_selected) arrangeStages(m_selected->getLevelIndex() / kPerStage);
}

void cLevelSelectPanel::refreshButtons() {
    for (cLevelButton* button : m_buttons) button->refresh();
}

cLevelButton* cLevelSelectPanel::findButton(i32 levelIndex) const {
    if (!isLevel(levelIndex)) return nullptr;
    for (cLevelButton* button : m_buttons)
        if (button->getLevelIndex() == levelIndex) return button;
    return nullptr;
}

void cLevelSelectPanel::selectLevel(cLevelButton* button) {
    // Reselecting the same button does nothing, so it is not deselected and selected again.
    if (!button || button == m_selected) return;
    if (m_selected) m_selected->deselect();
    m_selected = button;
    button->select();
    const i32 index = button->getLevelIndex();
    if (cUserData* user = cUserData::getInstance()) {
        // Each selection is written to the user data at once, before Play.
        user->level = index % kPerStage;
        user->restaurant = index / kPerStage;
    }
    arrangeStages(index / kPerStage);
}

// The chosen restaurant's page in front, the others behind it by their distance; the stage
// pictures show which restaurants are open.
void cLevelSelectPanel::arrangeStages(i32 selectedStage) {
    shell::setUsable(m_play, true);
    // Integer division truncates toward zero, so -1 with no user data still gives stage 0 when
    // kPerStage exceeds 1.
    const i32 openStage = highestUnlocked() / kPerStage;
    for (i32 s = 0; s < kStages; ++s) {
        const i32 distance = std::abs(selectedStage - s);
        UI::cPicture* page = m_pages[s];
        // The nearest page gets the largest depth. Example: with 3 stages and stage 0 chosen,
        // pages 0, 1 and 2 get 3, 2 and 1 times the offset.
        page->setDeep(f32(kStages - distance) * m_deepOffset);
        page->setColor(distance == 0 ? m_colorSelected : m_colorNotSelected);
        page->setScale(distance == 0 ? m_scaleSelected : m_scaleNotSelected);
        // Every restaurant up to the one holding the highest unlocked level shows as open.
        const bool open = s <= openStage;
        if (open) {
            m_stagePictures[s]->show();
            m_lockedStagePictures[s]->hide();
        } else {
            m_stagePictures[s]->hide();
            m_lockedStagePictures[s]->show();
        }
    }
}

// Only cLevelButtons subscribe this handler, so the cast holds.
void cLevelSelectPanel::onLevel(UI::iButton* button) { selectLevel(static_cast<cLevelButton*>(button)); }

void cLevelSelectPanel::onPlay(UI::iButton*) {
    // Nothing happens until a level is chosen.
    if (!m_selected) return;
    const i32 index = m_selected->getLevelIndex();
    if (cUserData* user = cUserData::getInstance()) {
        user->restaurant = index / kPerStage;
        user->level = index % kPerStage;
    }
    m_menu.startLevel(eGameMode::CAREER);
}

void cLevelSelectPanel::onBack(UI::iButton*) {
    m_menu.showMainScreen();
    // The lift comes after the main screen is asked for, so the screen closes above it.
    setDeep(m_loadedDeep + kLeavingLift);
}
