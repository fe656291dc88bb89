#pragma once
// The menu's home screen: career, endless, options, quit, players and trophies, the current
// player's name, the hint that tells why the endless mode is still locked, and a marketing area
// whose buttons appear only when their optional files under "z/" are there.
#include <memory>
#include <vector>

#include "core/String.h"
#include "progress/EnumNames.h"
#include "ui/GamePanel.h"

class cHintPopup;
class cPanelResourceHolder;
class cWindowManager;
class iMenuShell;

namespace UI {
class cText;
class iButton;
}  // namespace UI

// What the main screen asks of the menu that owns it.
class iMainMenu {
public:
    virtual ~iMainMenu() {}
    // The general loop: options, quit confirmation, the yes/no dialog and its modal stack.
    virtual iMenuShell& getShell() = 0;
    // The menu's own stack of screens.
    virtual cWindowManager& getWindowManager() = 0;
    // The loop a full-screen advertisement opens over.
    virtual UI::cControl& getLoopControl() = 0;
    // The level select, or while there is none the player's current career level at once.
    virtual void openCareer() = 0;
    virtual void openPlayers() = 0;
    // False while the game has no trophy room.
    virtual bool hasTrophyRoom() const = 0;
    virtual void openTrophies() = 0;
    // Ends the menu into the level the user data names, in that mode: result 0, fade-out,
    // finished.
    virtual void startLevel(eGameMode mode) = 0;
};

class cMainScreen : public cGamePanel {
public:
    // The endless mode opens at this highest unlocked level index.
    static constexpr i32 kEndlessUnlockLevel = 5;

    // The menu outlives the screen.
    cMainScreen(UI::cControl* parent, iMainMenu& menu);
    ~cMainScreen() override;

    // The control tree of "config/menu/screen_main.ini", the keys of its "COMMON", the button
    // handlers and the marketing buttons whose files exist.
    void init() override;
    // The panel keys; the loaded player name text becomes the name template.
    void load(const iIni& ini, const LMH::String& section) override;
    // Children, then the advertisement check and the player's name.
    void update() override;
    void onShow() override;
    // The sub-panels open and close with the screen.
    void show(bool playSound) override;
    void hide(bool playSound) override;
    using cGamePanel::hide;
    using cGamePanel::show;

    // The endless button works from kEndlessUnlockLevel on; below it the hint explains why not.
    void updateEndlessGate();

    UI::iButton* getCareerButton() const { return m_career; }
    UI::iButton* getEndlessButton() const { return m_endless; }
    UI::iButton* getOptionsButton() const { return m_options; }
    UI::iButton* getTrophiesButton() const { return m_trophies; }
    UI::iButton* getExitButton() const { return m_exit; }
    UI::iButton* getPlayerButton() const { return m_player; }
    cHintPopup* getEndlessHint() const { return m_endlessHint; }
    UI::cText* getNameText() const { return m_nameText; }
    UI::cText* getNameTitle() const { return m_nameTitle; }
    const LMH::String& getNameTemplate() const { return m_nameTemplate; }
    const std::vector<cGamePanel*>& getSubPanels() const { return m_subPanels; }
    // Null when its files are absent.
    UI::iButton* getMoreGamesButton() const { return m_moreGames; }
    UI::iButton* getRateButton() const { return m_rate; }
    UI::iButton* getLikeButton() const { return m_like; }
    bool isAdvertisementTried() const { return m_adTried; }

private:
    void buildMarketing(cGamePanel* area);
    // The file's "BUTTON" under the area, the file (and what it names) kept loaded meanwhile.
    UI::iButton* makeMarketingButton(const char* file, cGamePanel* area);
    void checkAdvertisement();
    void refreshName();
    void openMoreGames();

    void onCareer(UI::iButton*);
    void onEndless(UI::iButton*);
    void onOptions(UI::iButton*);
    void onExit(UI::iButton*);
    void onPlayer(UI::iButton*);
    void onTrophies(UI::iButton*);
    void onMoreGames(UI::iButton*);
    void onRate(UI::iButton*);
    void onLike(UI::iButton*);

    iMainMenu& m_menu;
    UI::iButton* m_career = nullptr;
    UI::iButton* m_endless = nullptr;
    UI::iButton* m_options = nullptr;
    UI::iButton* m_trophies = nullptr;
    cHintPopup* m_endlessHint = nullptr;
    UI::iButton* m_exit = nullptr;
    UI::iButton* m_player = nullptr;
    UI::cText* m_nameText = nullptr;
    UI::cText* m_nameTitle = nullptr;
    LMH::String m_nameTemplate;
    std::vector<cGamePanel*> m_subPanels;
    UI::iButton* m_moreGames = nullptr;
    LMH::String m_moreGamesLink;
    LMH::String m_moreGamesQuestion;
    bool m_moreGamesAsks = false;
    UI::iButton* m_rate = nullptr;
    UI::iButton* m_like = nullptr;
    bool m_adTried = false;
    std::vector<std::unique_ptr<cPanelResourceHolder>> m_marketingFiles;
};
