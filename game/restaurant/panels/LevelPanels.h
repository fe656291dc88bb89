#pragma once
// The panels that frame a level: the start panel (goal, expert goal and the level's hints), the
// continue and fail panels of a won or lost career level, and the endless run's game-over panel
// with its result, score and the row of trophies earned lately. The game loop makes each once per
// level, opens it and waits until it has finished.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/panels/EndlessStartPanel.h"
#include "ui/ControlMap.h"
#include "ui/GamePanel.h"

class cGMTrophyPopup;
class cUserData;
class iIni;

namespace UI {
class iButton;
class cPicture;
class cText;
}  // namespace UI

extern const char* const kStartPanelIni;
extern const char* const kContinuePanelIni;
extern const char* const kFailPanelIni;
extern const char* const kGameOverPanelIni;

// Where the start hints of the running level come from: the hint file and its section prefix
// (career: "start_hint_W.ini" and "LEVEL_NN_"; endless: "start_hint_endless.ini" and "WORLD_W_").
struct sStartHintSource {
    LMH::String file;
    LMH::String prefix;
};
sStartHintSource startHintSource(const cUserData& data);

// A level panel laid out from one ini document: its controls, and "COMMON" as its own keys
// whatever section it is asked to load.
class cLevelPanel : public cGamePanel {
public:
    void load(const iIni& ini, const LMH::String& section) override;
    // Builds the controls. Throws when the document is not loaded.
    void init() override;

    const UI::cControlMap& getControls() const { return m_controls; }

protected:
    cLevelPanel(UI::cControl* parent, const char* iniName);
    const iIni& getIni() const { return *m_ini; }
    // "BUTTON" closes the panel.
    UI::iButton* closeOnButton();
    // The panel's own keys, last: a layout that shows the panel at once finds its controls set.
    void loadPanel();

private:
    void onClose(UI::iButton* button);

    const char* m_iniName;
    const iIni* m_ini = nullptr;
    UI::cControlMap m_controls;
};

// A level without hints shows the short layout, when the layout has one: "NO_HINTS" gives its
// picture and bounds, "NO_HINTS_<control>" the place of each control that moves, so the panel
// closes up around the goals and the button instead of showing an empty middle.
class cGMStartPanel : public cLevelPanel {
public:
    explicit cGMStartPanel(UI::cControl* parent);
    void init() override;
    // The goals, then the hints of the running level.
    void onShow() override;
    // The hints, then the layout that fits them.
    void showHints();

    const sStartHints& getHints() const { return m_hints; }
    bool isShort() const { return m_short; }

private:
    struct sMovedControl {
        UI::cControl* control;
        sVector2 hinted;
        sVector2 unhinted;
    };
    struct sLayout {
        LMH::String picture;
        cPolygon bounds;
    };
    void readShortLayout();
    void setShort(bool on);

    UI::iButton* m_button = nullptr;
    UI::cText* m_goal = nullptr;
    UI::cText* m_expert = nullptr;
    UI::cPicture* m_hintPanel = nullptr;
    sStartHints m_hints;
    sLayout m_hinted;
    sLayout m_unhinted;
    std::vector<sMovedControl> m_moved;
    bool m_hasShortLayout = false;
    bool m_short = false;
};

// A won career level: its totals, and the level's best score and expert medal recorded.
class cGMContinuePanel : public cLevelPanel {
public:
    explicit cGMContinuePanel(UI::cControl* parent);
    void init() override;
    void onShow() override;

private:
    UI::iButton* m_button = nullptr;
    UI::cText* m_served = nullptr;
    UI::cText* m_lost = nullptr;
    UI::cText* m_levelCash = nullptr;
    UI::cText* m_totalCash = nullptr;
    UI::cPicture* m_medal = nullptr;
};

// A lost career level: tables and cars apart.
class cGMFailPanel : public cLevelPanel {
public:
    explicit cGMFailPanel(UI::cControl* parent);
    void init() override;
    void onShow() override;

private:
    UI::iButton* m_button = nullptr;
    UI::cText* m_served = nullptr;
    UI::cText* m_lost = nullptr;
    UI::cText* m_carsServed = nullptr;
    UI::cText* m_carsLost = nullptr;
    UI::cText* m_levelCash = nullptr;
};

// What the game-over panel's two answers reach in the game loop.
class iLevelEndHost {
public:
    virtual ~iLevelEndHost() {}
    // Ends the level so that it is played again.
    virtual void quitLevel() = 0;
    // Result 2 (back to the menu) and the leaving state.
    virtual void leaveToMenu() = 0;
};

class cGMGameOverPanel : public cLevelPanel {
public:
    static constexpr i32 kResultTexts = 4;
    enum eChoice : i32 { CHOICE_NONE = -1, CHOICE_QUIT = 0, CHOICE_TRY_AGAIN = 1 };

    // The host is kept and outlives the panel.
    cGMGameOverPanel(UI::cControl* parent, iLevelEndHost* host);

    // Also the row's, the hints' and the appear effect's keys and the result thresholds.
    void load(const iIni& ini, const LMH::String& section) override;
    void init() override;
    // An opening also builds the row of trophies earned lately.
    void show(bool playSound) override;
    using cGamePanel::show;
    // The result text the cash reaches and the score.
    void onShow() override;
    // Raises the best endless score to the run's on either answer, hands the answer to the game
    // loop and releases the row.
    void onHide() override;
    // Feeds the popups their hover and lets the waiting trophies appear one at a time.
    void update() override;

    i32 getChoice() const { return m_choice; }
    const std::vector<UI::iButton*>& getTrophyButtons() const { return m_trophyButtons; }
    // The hover popup of each trophy button, in the same order.
    const std::vector<cGMTrophyPopup*>& getTrophyPopups() const { return m_trophyPopups; }
    std::size_t getWaitingCount() const { return m_waiting.size(); }

private:
    void showLastTrophies();
    void clearTrophies();
    void onButton(UI::iButton* button);
    LMH::String trophyText(const LMH::String& section, u32 done) const;

    iLevelEndHost* m_host;
    UI::iButton* m_quit = nullptr;
    UI::iButton* m_tryAgain = nullptr;
    i32 m_choice = CHOICE_NONE;
    std::vector<UI::iButton*> m_trophyButtons;
    std::vector<cGMTrophyPopup*> m_trophyPopups;
    sVector2 m_trophyOffset;
    u32 m_trophyLimit = 0;
    sVector2 m_hintPosition;
    f32 m_hintDepth = 0.0f;
    f32 m_appearDelay = 0.0f;
    f32 m_appearTimer = 0.0f;
    LMH::String m_appearCurve;
    LMH::String m_appearFolder;
    std::vector<UI::iButton*> m_waiting;
    i32 m_thresholds[kResultTexts] = {};
    UI::cText* m_score = nullptr;
};
