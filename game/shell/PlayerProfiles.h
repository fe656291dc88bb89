#pragma once
// Player profiles: the setup screen that lists the players, switches between them and creates and
// deletes them, and the start screen where the first player types a name. A profile is one user
// record of the preferences store; its progress and trophies follow it. Names are plain text:
// every text that shows one draws with tag parsing off.
#include "core/String.h"
#include "core/Types.h"
#include "ui/GamePanel.h"
#include "ui/ListBox.h"

class iPrefs;

namespace UI {
class cEditBox;
class cPicture;
class cText;
class iButton;
}  // namespace UI

// What the player screens need of the menu that owns them.
class iProfileMenu {
public:
    virtual ~iProfileMenu() {}
    // Opens a panel on the menu's window manager, above the screens.
    virtual void showWindow(cGamePanel* panel) = 0;
    virtual void playSound(const LMH::String& name) = 0;
    // The current player may have changed: the main screen's endless gate is looked at again.
    virtual void onPlayerChanged() = 0;
    // A player was created: the cheat keys subscribe to the input again.
    virtual void onPlayerCreated() = 0;
    // The start screen has gone after a confirmed name: the stage and the main screen take over.
    virtual void showMainScreen() = 0;
};

namespace profiles {
// The store index of the first player of that name (same length, exact case), or -1.
i32 findPlayer(iPrefs& prefs, const LMH::String& name);
// Appends the player, makes it current, loads its (fresh) user data and trophies and saves the
// store.
void addAndSelectPlayer(const LMH::String& name);
}  // namespace profiles

class cPlayerSetupScreen : public cGamePanel {
public:
    // One player in the list: its name and a highlight shown while selected.
    class PlayerItem : public UI::cListBox::iItem {
    public:
        PlayerItem(UI::cControl* parent, const LMH::String& name);
        // The name text and highlight from "PANEL_PLAYER"; the highlight starts hidden.
        void init() override;
        void load(const iIni& ini, const LMH::String& section) override;
        void select() override;
        void deselect() override;
        bool isSelected() const override { return m_selected; }

        const LMH::String& getName() const { return m_name; }
        UI::cText* getNameText() const { return m_nameText; }
        UI::cPicture* getHighlight() const { return m_highlight; }

    private:
        UI::cText* m_nameText = nullptr;
        UI::cPicture* m_highlight = nullptr;
        LMH::String m_name;
        bool m_selected = false;
    };

    // The three panels go under the parent, so the menu's window manager opens them above the
    // screen.
    cPlayerSetupScreen(UI::cControl* parent, iProfileMenu& menu);

    void init() override;
    // The panel keys and "max_user_count" of the section, then every control's own section.
    void load(const iIni& ini, const LMH::String& section) override;
    // Refills the list from the store, saves the user data and applies the selection.
    void onShow() override;

    i32 getPlayerCount() const { return m_playerCount; }
    i32 getMaxUserCount() const { return m_maxUserCount; }
    UI::cListBox* getList() const { return m_list; }
    UI::iButton* getOkButton() const { return m_okButton; }
    UI::iButton* getNewButton() const { return m_newButton; }
    UI::iButton* getDeleteButton() const { return m_deleteButton; }
    cGamePanel* getDeletePanel() const { return m_deletePanel; }
    UI::iButton* getDeleteYesButton() const { return m_deleteYesButton; }
    UI::iButton* getDeleteNoButton() const { return m_deleteNoButton; }
    UI::cText* getDeleteNameText() const { return m_deleteTexts[1]; }
    cGamePanel* getNewPanel() const { return m_newPanel; }
    UI::cEditBox* getNameBox() const { return m_nameBox; }
    UI::iButton* getNewOkButton() const { return m_newOkButton; }
    UI::iButton* getNewCancelButton() const { return m_newCancelButton; }
    cGamePanel* getExistPanel() const { return m_existPanel; }
    UI::iButton* getExistOkButton() const { return m_existOkButton; }

private:
    void fillList();
    void updateButtons();
    PlayerItem* selectedItem() const;
    void applySelection();
    void createPlayer();
    void onScreenButton(UI::iButton* button);
    void onDeleteButton(UI::iButton* button);
    void onNewButton(UI::iButton* button);
    void onNameSubmit(UI::cEditBox* box);
    void onExistButton(UI::iButton* button);

    iProfileMenu& m_menu;
    UI::cText* m_title = nullptr;
    UI::cListBox* m_list = nullptr;
    UI::iButton* m_okButton = nullptr;
    UI::iButton* m_newButton = nullptr;
    UI::iButton* m_deleteButton = nullptr;
    UI::cPicture* m_fade = nullptr;
    cGamePanel* m_deletePanel = nullptr;
    UI::iButton* m_deleteYesButton = nullptr;
    UI::iButton* m_deleteNoButton = nullptr;
    UI::cText* m_deleteTexts[3] = {};
    cGamePanel* m_newPanel = nullptr;
    UI::cEditBox* m_nameBox = nullptr;
    UI::iButton* m_newOkButton = nullptr;
    UI::iButton* m_newCancelButton = nullptr;
    UI::cText* m_newText = nullptr;
    cGamePanel* m_existPanel = nullptr;
    UI::iButton* m_existOkButton = nullptr;
    UI::cText* m_existText = nullptr;
    i32 m_playerCount = 0;
    i32 m_maxUserCount = 0;
};

// The first run's screen: the first player types a name.
class cPlayerSetupStartScreen : public cGamePanel {
public:
    cPlayerSetupStartScreen(UI::cControl* parent, iProfileMenu& menu);

    void init() override;
    // The panel keys, then "TEXT", "EDITBOX" and "FADE".
    void load(const iIni& ini, const LMH::String& section) override;
    // Once hidden after a confirmed name, the menu goes on to the main screen.
    void onHide() override;

    UI::cEditBox* getNameBox() const { return m_nameBox; }
    UI::iButton* getOkButton() const { return m_okButton; }

private:
    void onOk(UI::iButton* button);
    void onNameSubmit(UI::cEditBox* box);

    iProfileMenu& m_menu;
    UI::cText* m_text = nullptr;
    UI::cEditBox* m_nameBox = nullptr;
    UI::iButton* m_okButton = nullptr;
    UI::cPicture* m_fade = nullptr;
    bool m_confirmed = false;
};
