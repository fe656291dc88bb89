#pragma once
// The trophy room: the menu screen with the current player's nineteen trophies, each an icon in
// its earned or its locked picture whose popup tells its title and progress, the best career and
// endless scores, and a back button. With the optional achievement service files under "z/" it
// also reports both scores to the leaderboards and shows the service's buttons.
#include <memory>
#include <vector>

#include "core/Event.h"
#include "core/Polygon.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "restaurant/effects/TrophyPopup.h"
#include "ui/GamePanel.h"
#include "ui/Picture.h"

class cPanelResourceHolder;

namespace UI {
class cText;
class iButton;
}  // namespace UI

// The popup over a trophy's icon: a cloud with the trophy's text, opened and closed by its icon.
// Laid out from "POPUP_PANEL" and "POPUP_BACKGROUND" of "config/trophy/trophy_room.ini".
class MMTrophyPopup : public cGMTrophyPopup {
public:
    explicit MMTrophyPopup(UI::cControl* parent);

    // The base set-up, then "click_show_time" of "POPUP_PANEL" (an empty value keeps 1 s).
    void init() override;

    // Seconds a click keeps the popup open once the mouse has left the icon.
    f32 getClickShowTime() const { return m_clickShowTime; }

    // Open or closed at once, without curve or sound.
    void openNow();
    void closeNow();

private:
    f32 m_clickShowTime = 1.0f;
};

// One trophy's icon. Its look comes from the trophy's lower-case section of
// "config/trophy/trophy_visuals.ini", its texts and click area from the same section of
// "config/trophy/trophy_settings.ini".
class cTrophy : public UI::cPicture {
public:
    // Fired with the icon whose popup has just opened; the others close theirs.
    static cEvent1<cTrophy*> OnPopupShown;

    cTrophy(UI::cControl* parent, eTrophy id);
    ~cTrophy() override;

    // The popup, the trophy's sections, its state, and the shared popup event.
    void init() override;
    // Reads the trophy's own sections; the document passed in is not used.
    void load(const iIni& ini, const LMH::String& section) override;
    // The hover and click timers while the icon is shown.
    void update() override;
    void release() override;
    // The left button, and the middle one while the cheats are on.
    void onEnable() override;
    void onDisable() override;

    // The earned or locked picture and texts, and the popup at its place by the icon: its cloud
    // above the text offset, or below it when the offset points down.
    void refresh();

    eTrophy getId() const { return m_id; }
    MMTrophyPopup* getPopup() const { return m_popup; }
    const cPolygon& getClickArea() const { return m_clickArea; }
    const sVector2& getTextOffset() const { return m_textOffset; }
    // The popup's text as refresh made it.
    const LMH::String& getPopupText() const { return m_popupText; }
    f32 getHoverTime() const { return m_hoverTime; }
    f32 getClickHoldTime() const { return m_clickHoldTime; }

private:
    // The mouse over the click area of the shown icon (fewer than three points: never).
    bool isMouseInside();
    bool isPopupOpen() const;
    void openPopup();
    void onLeftDown();
    void onMiddleDown();
    void onPopupShown(cTrophy* sender);

    eTrophy m_id;
    MMTrophyPopup* m_popup = nullptr;
    LMH::String m_activePicture;
    LMH::String m_lockedPicture;
    LMH::String m_titleKey;
    LMH::String m_earnedKey;
    LMH::String m_lockedKey;
    LMH::String m_earnedTemplate;
    LMH::String m_lockedTemplate;
    LMH::String m_popupText;
    sVector2 m_textOffset;
    cPolygon m_clickArea;
    f32 m_hoverTime = 0.0f;
    f32 m_clickHoldTime = 0.0f;
    bool m_popupSubscribed = false;
    bool m_leftSubscribed = false;
    bool m_middleSubscribed = false;
};

class cTrophyScreen : public cGamePanel {
public:
    // Reports the two best scores to the leaderboards when "z/game_center/game_center.ini"
    // exists.
    explicit cTrophyScreen(UI::cControl* parent);
    ~cTrophyScreen() override;

    // The back button, "COMMON" of "config/trophy/trophy_room.ini", the nineteen icons; hidden
    // until the window manager opens it.
    void init() override;
    // The panel keys, the document's controls, the two score texts, and the achievement
    // service's buttons when both of its files exist.
    void load(const iIni& ini, const LMH::String& section) override;
    // The trophies' state and the scores as they are now.
    void onShow() override;
    // The menu's music again.
    void onHide() override;

    // Sum of the sixty level scores, without wrapping.
    static i64 bestTotalScore();

    UI::iButton* getBackButton() const { return m_back; }
    UI::cText* getBestTotalText() const { return m_bestTotal; }
    UI::cText* getBestEndlessText() const { return m_bestEndless; }
    // Indexed by eTrophy.
    const std::vector<cTrophy*>& getIcons() const { return m_icons; }
    cTrophy* getIcon(eTrophy id) const { return m_icons[u32(id)]; }
    const LMH::String& getStoryLeaderboard() const { return m_storyLeaderboard; }
    const LMH::String& getEndlessLeaderboard() const { return m_endlessLeaderboard; }
    // Null without both of the service's files.
    UI::iButton* getStoryLeaderboardButton() const { return m_storyButton; }
    UI::iButton* getEndlessLeaderboardButton() const { return m_endlessButton; }
    UI::iButton* getAchievementsButton() const { return m_achievementsButton; }

private:
    void reportScores();
    void onBack(UI::iButton*);
    void onStoryLeaderboard(UI::iButton*);
    void onEndlessLeaderboard(UI::iButton*);
    void onAchievements(UI::iButton*);

    UI::cText* m_bestTotal = nullptr;
    UI::cText* m_bestEndless = nullptr;
    UI::iButton* m_back = nullptr;
    std::vector<cTrophy*> m_icons;
    LMH::String m_storyLeaderboard;
    LMH::String m_endlessLeaderboard;
    UI::iButton* m_storyButton = nullptr;
    UI::iButton* m_endlessButton = nullptr;
    UI::iButton* m_achievementsButton = nullptr;
    std::vector<std::unique_ptr<cPanelResourceHolder>> m_serviceFiles;
};

// A trophy room under the parent, initialised.
cTrophyScreen* createTrophyScreen(UI::cControl* parent);
