/*
 * Player profiles in the preferences store, managed through two screens. The setup screen lists
 * every stored player in a list box. It switches the current player by name through
 * applySelection, and creates and deletes players through three confirmation panels opened on the
 * menu. The start screen makes the first player from a typed name. Each switch saves the outgoing
 * player's user data before loading the incoming one, because loading starts the user data from
 * its defaults. Every change is reported to the iProfileMenu.
 */
#include "shell/PlayerProfiles.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "shell/ControlSwitch.h"
#include "shell/ShellHelpers.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIResources.h"

namespace {

const char kSetupLayout[] = "config/menu/screen_player_setup.ini";
const char kStartLayout[] = "config/menu/screen_player_setup_start.ini";
const i32 kCurrentUser = -2;

const iIni& layout(const char* name) { return UI::requireIni(LMH::String(name)); }

iPrefs& prefs() {
    iPrefs* store = iPrefs::getInstance();
    // Every store access goes through here, so a missing preferences store throws instead of being
    // dereferenced.
    if (!store) throw Debug::Exception(LMH::String("Player profiles need the preferences."));
    return *store;
}

void saveUserData() {
    if (cUserData* data = cUserData::getInstance()) data->save();
}

// The user data starts from its defaults inside load, so nothing of the previous player stays.
void loadPlayer() {
    if (cUserData* data = cUserData::getInstance()) data->load();
    if (cTrophyManager* trophies = cTrophyManager::getInstance()) trophies->load();
}

// A panel waits hidden and switched off until the window manager opens it.
void putAway(cGamePanel* panel) {
    // This is the plain control hide, not the panel's own hide override; the panel also stops
    // taking input until the window manager opens it.
    panel->UI::cControl::hide();
    shell::setUsable(panel, false);
}

using shell::makeText;

cGamePanel* makePanel(UI::cControl* parent) {
    cGamePanel* panel = new cGamePanel(parent);
    panel->init();
    return panel;
}

UI::cPicture* makePicture(UI::cControl* parent) {
    UI::cPicture* picture = new UI::cPicture(parent);
    picture->init();
    return picture;
}

// A shown name is never markup.
void showName(UI::cText* text, const LMH::String& name) {
    text->setParseTags(false);
    text->setText(name);
}

}  // namespace

namespace profiles {

// Scans the store indices in order and returns the first match. The length check runs before
// compare.
i32 findPlayer(iPrefs& store, const LMH::String& name) {
    const i32 count = i32(store.getUserCount());
    for (i32 i = 0; i < count; ++i) {
        const LMH::String other = store.getUserName(i);
        if (other.length() == name.length() && other.compare(name, false) == 0) return i;
    }
    return -1;
}

void addAndSelectPlayer(const LMH::String& name) {
    iPrefs& store = prefs();
    // The index that addUser returns becomes current before loadPlayer, so the fresh user data and
    // trophies belong to the new player.
    store.setCurrentUser(store.addUser(name));
    loadPlayer();
    store.save();
}

}  // namespace profiles

// ---- PlayerItem ----

cPlayerSetupScreen::PlayerItem::PlayerItem(UI::cControl* parent, const LMH::String& name)
    : UI::cListBox::iItem(parent), m_name(name) {}

// The child controls exist before load, so load can lay them out. The name is set after load, so
// the layout's text cannot replace it.
void cPlayerSetupScreen::PlayerItem::init() {
    m_nameText = makeText(this);
    m_highlight = makePicture(this);
    load(layout(kSetupLayout), LMH::String("PANEL_PLAYER"));
    m_highlight->hide();
    showName(m_nameText, m_name);
}

void cPlayerSetupScreen::PlayerItem::load(const iIni& ini, const LMH::String& section) {
    UI::cListBox::iItem::load(ini, section);
    if (m_nameText) m_nameText->load(ini, LMH::String("TEXT_PLAYER"));
    if (m_highlight) m_highlight->load(ini, LMH::String("PIC_SELECT_PLAYER"));
}

void cPlayerSetupScreen::PlayerItem::select() {
    // The highlight's visibility follows m_selected, which the list reads through isSelected.
    m_highlight->show();
    m_selected = true;
}

void cPlayerSetupScreen::PlayerItem::deselect() {
    m_highlight->hide();
    m_selected = false;
}

// ---- cPlayerSetupScreen ----

cPlayerSetupScreen::cPlayerSetupScreen(UI::cControl* parent, iProfileMenu& menu) : cGamePanel(parent), m_menu(menu) {}

void cPlayerSetupScreen::init() {
    cGamePanel::init();
    setFinished(false);
    const iIni& ini = layout(kSetupLayout);
    UI::cControl* owner = getParent();

    m_title = makeText(this);
    // The screen's controls must exist before load(COMMON) below, because load lays them out only
    // once m_title is set.
    m_list = new UI::cListBox(this);
    m_list->init();
    m_okButton = UI::createButton(ini, LMH::String("BUTTON_OK"), this);
    m_newButton = UI::createButton(ini, LMH::String("BUTTON_NEW"), this);
    m_deleteButton = UI::createButton(ini, LMH::String("BUTTON_DELETE"), this);
    m_fade = makePicture(this);

    // The three panels are children of this screen's parent, not of the screen.
    m_deletePanel = makePanel(owner);
    m_deleteYesButton = UI::createButton(ini, LMH::String("BUTTON_DELETE_YES"), m_deletePanel);
    m_deleteNoButton = UI::createButton(ini, LMH::String("BUTTON_DELETE_NO"), m_deletePanel);
    for (UI::cText*& text : m_deleteTexts) text = makeText(m_deletePanel);

    m_newPanel = makePanel(owner);
    m_nameBox = new UI::cEditBox(m_newPanel);
    m_nameBox->init();
    m_newOkButton = UI::createButton(ini, LMH::String("BUTTON_NEW_OK"), m_newPanel);
    m_newCancelButton = UI::createButton(ini, LMH::String("BUTTON_NEW_CANCEL"), m_newPanel);
    m_newText = makeText(m_newPanel);

    m_existPanel = makePanel(owner);
    m_existOkButton = UI::createButton(ini, LMH::String("BUTTON_EXIST_OK"), m_existPanel);
    m_existText = makeText(m_existPanel);

    // This must run before fillList, because updateButtons compares the player count with the
    // max_user_count read here.
    load(ini, LMH::String("COMMON"));

    m_okButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onScreenButton));
    m_newButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onScreenButton));
    m_deleteButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onScreenButton));
    m_deleteYesButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onDeleteButton));
    m_deleteNoButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onDeleteButton));
    m_newOkButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onNewButton));
    m_newCancelButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onNewButton));
    m_nameBox->submitListeners().subscribe(makeDelegate(this, &cPlayerSetupScreen::onNameSubmit));
    m_existOkButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupScreen::onExistButton));

    fillList();
    putAway(m_newPanel);
    putAway(m_deletePanel);
    putAway(m_existPanel);
}

void cPlayerSetupScreen::load(const iIni& ini, const LMH::String& section) {
    cGamePanel::load(ini, section);
    // Reset before parsing, so no cap from an earlier load carries over. If the cap stays 0, the
    // New button is never usable.
    m_maxUserCount = 0;
    LMH::fromString(ini.getValue(section, LMH::String("max_user_count")), m_maxUserCount);
    // When load runs before init has made the controls, only the panel keys and the cap are read.
    if (!m_title) return;
    m_title->load(ini, LMH::String("TEXT_TITLE"));
    m_list->load(ini, LMH::String("LISTBOX"));
    m_fade->load(ini, LMH::String("FADE"));
    m_deletePanel->load(ini, LMH::String("PANEL_DELETE"));
    m_deleteTexts[0]->load(ini, LMH::String("TEXT_DELETE_TOP"));
    m_deleteTexts[1]->load(ini, LMH::String("TEXT_DELETE_NAME"));
    // Set after load, so the deleted player's name is drawn as plain text whatever the layout
    // says.
    m_deleteTexts[1]->setParseTags(false);
    m_deleteTexts[2]->load(ini, LMH::String("TEXT_DELETE_BOTTOM"));
    m_newPanel->load(ini, LMH::String("PANEL_NEW"));
    m_nameBox->load(ini, LMH::String("EDITBOX_NEW"));
    m_newText->load(ini, LMH::String("TEXT_NEW"));
    m_existPanel->load(ini, LMH::String("PANEL_EXIST"));
    m_existText->load(ini, LMH::String("TEXT_EXIST"));
}

void cPlayerSetupScreen::onShow() {
    fillList();
    // The outgoing player's progress is saved before applySelection reloads the user data from
    // defaults.
    saveUserData();
    applySelection();
    align();
    cGamePanel::onShow();
}

void cPlayerSetupScreen::fillList() {
    m_playerCount = 0;
    m_list->clear();
    iPrefs& store = prefs();
    const i32 count = i32(store.getUserCount());
    const i32 current = store.getCurrentUser();
    for (i32 i = 0; i < count; ++i) {
        PlayerItem* item = new PlayerItem(m_list, store.getUserName(i));
        item->init();
        // Only the store's current index is highlighted. If that index is out of range, no item
        // is, and applySelection handles that case.
        if (i == current) item->select();
        m_list->addItem(item);
        ++m_playerCount;
    }
    updateButtons();
}

void cPlayerSetupScreen::updateButtons() {
    // Delete needs at least two players, so one always remains. New needs room below the cap: with
    // 3 players and max_user_count 3, New is switched off.
    shell::setUsable(m_deleteButton, m_playerCount > 1);
    shell::setUsable(m_newButton, m_playerCount < m_maxUserCount);
}

cPlayerSetupScreen::PlayerItem* cPlayerSetupScreen::selectedItem() const {
    return static_cast<PlayerItem*>(m_list->getSelectedItem());
}

void cPlayerSetupScreen::applySelection() {
    // A damaged store can name a current index out of range: fall back to the first player.
    if (!selectedItem() && !m_list->getItems().empty()) m_list->getItems().front()->select();
    PlayerItem* item = selectedItem();
    if (!item) return;
    iPrefs& store = prefs();
    // The store index is looked up by name, not by list position. If the name is not found,
    // nothing changes.
    const i32 index = profiles::findPlayer(store, item->getName());
    if (index < 0) return;
    store.setCurrentUser(index);
    store.save();
    // The store is saved before the new current player's data and trophies are loaded.
    loadPlayer();
    m_menu.onPlayerChanged();
}

void cPlayerSetupScreen::onScreenButton(UI::iButton* button) {
    if (button == m_okButton) {
        saveUserData();
        applySelection();
        hide(true);
    } else if (button == m_newButton) {
        m_menu.showWindow(m_newPanel);
    } else if (button == m_deleteButton) {
        if (PlayerItem* item = selectedItem()) {
            // The confirmation panel shows the selected name. With no selection, Delete opens
            // nothing.
            m_deleteTexts[1]->setText(item->getName());
            m_menu.showWindow(m_deletePanel);
        }
    }
    // This runs after every button, so the menu re-checks the current player.
    m_menu.onPlayerChanged();
}

void cPlayerSetupScreen::onDeleteButton(UI::iButton* button) {
    // Either answer closes the confirmation first.
    m_deletePanel->hide(true);
    PlayerItem* item = selectedItem();
    // The last player stays.
    if (button == m_deleteYesButton && item && m_playerCount > 1) {
        iPrefs& store = prefs();
        // The store index is found by name before the item leaves the list. That player is made
        // current, then removed.
        const i32 index = profiles::findPlayer(store, item->getName());
        m_list->removeItem(item);
        if (index >= 0) {
            store.setCurrentUser(index);
            store.removeUser(index);
        }
        store.save();
        m_list->deselectAll();
        // The first remaining item becomes the selection. Example: deleting B from A, B, C leaves
        // A, C with A selected, and applySelection makes A current.
        if (!m_list->getItems().empty()) m_list->getItems().front()->select();
        --m_playerCount;
        applySelection();
        updateButtons();
    }
    m_menu.onPlayerChanged();
}

void cPlayerSetupScreen::onNewButton(UI::iButton* button) {
    // The name panel closes whichever button was pressed. Cancel also clears the box, so the next
    // opening starts empty.
    m_newPanel->hide(true);
    if (button == m_newOkButton) {
        createPlayer();
    } else if (button == m_newCancelButton) {
        m_nameBox->setText(LMH::String());
    }
    m_menu.onPlayerChanged();
}

// Pressing Enter in the name box acts as the name panel's OK.
void cPlayerSetupScreen::onNameSubmit(UI::cEditBox*) { onNewButton(m_newOkButton); }

void cPlayerSetupScreen::onExistButton(UI::iButton*) { m_existPanel->hide(true); }

void cPlayerSetupScreen::createPlayer() {
    // The typed name is trimmed, and the box is cleared on every path.
    const LMH::String name = m_nameBox->getText().trim();
    m_nameBox->setText(LMH::String());
    bool taken = false;
    for (UI::cListBox::iItem* other : m_list->getItems()) {
        const LMH::String& otherName = static_cast<PlayerItem*>(other)->getName();
        // This uses the same name test as findPlayer, against the names in the list.
        if (otherName.length() == name.length() && otherName.compare(name, false) == 0) taken = true;
    }
    // A duplicate plays the error sound and opens the exists panel. An empty name adds nothing.
    if (taken) {
        m_menu.playSound(LMH::String("ERROR"));
        m_menu.showWindow(m_existPanel);
    } else if (!name.isEmpty()) {
        PlayerItem* item = new PlayerItem(m_list, name);
        item->init();
        m_list->deselectAll();
        m_list->addItem(item);
        item->select();
        // The outgoing player is saved before addAndSelectPlayer loads fresh data for the new one.
        saveUserData();
        profiles::addAndSelectPlayer(name);
        ++m_playerCount;
        updateButtons();
        m_menu.onPlayerCreated();
    }
    saveUserData();
    // This makes the selected list item current. After a duplicate or empty name, that is the
    // previously selected player.
    applySelection();
}

// ---- cPlayerSetupStartScreen ----

cPlayerSetupStartScreen::cPlayerSetupStartScreen(UI::cControl* parent, iProfileMenu& menu)
    : cGamePanel(parent), m_menu(menu) {}

void cPlayerSetupStartScreen::init() {
    cGamePanel::init();
    setFinished(false);
    const iIni& ini = layout(kStartLayout);
    m_text = makeText(this);
    m_nameBox = new UI::cEditBox(this);
    m_nameBox->init();
    m_okButton = UI::createButton(ini, LMH::String("BUTTON_OK"), this);
    // The controls are made before load(COMMON), which lays them out only once m_text exists.
    m_fade = makePicture(this);
    load(ini, LMH::String("COMMON"));
    m_okButton->clickListeners.subscribe(makeDelegate(this, &cPlayerSetupStartScreen::onOk));
    m_nameBox->submitListeners().subscribe(makeDelegate(this, &cPlayerSetupStartScreen::onNameSubmit));
}

void cPlayerSetupStartScreen::load(const iIni& ini, const LMH::String& section) {
    cGamePanel::load(ini, section);
    if (!m_text) return;
    m_text->load(ini, LMH::String("TEXT"));
    m_nameBox->load(ini, LMH::String("EDITBOX"));
    m_fade->load(ini, LMH::String("FADE"));
}

void cPlayerSetupStartScreen::onHide() {
    cGamePanel::onHide();
    // Only a confirmed name has made a player to go on with.
    if (m_confirmed && m_nameBox && !m_nameBox->getText().trim().isEmpty()) m_menu.showMainScreen();
}

void cPlayerSetupStartScreen::onOk(UI::iButton*) {
    // The flag means a second OK or Enter cannot create the player twice.
    if (m_confirmed) return;
    const LMH::String name = m_nameBox->getText().trim();
    if (name.isEmpty()) return;
    m_confirmed = true;
    profiles::addAndSelectPlayer(name);
    hide(true);
    m_menu.onPlayerCreated();
}

// Enter goes through the OK button's click, so it takes the same path as a press.
void cPlayerSetupStartScreen::onNameSubmit(UI::cEditBox*) { m_okButton->fireClick(); }
