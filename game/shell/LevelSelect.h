#pragma once
// The career screen: three stage pages, one per restaurant, each a grid of level buttons, a play
// button and a way back to the main screen. Choosing a level brings its restaurant's page to the
// front; playing writes the restaurant, the level and the career mode into the user data and ends
// the menu. Levels above the highest unlocked one cannot be chosen; levels won at the expert goal
// show their own picture. A level is one index 0 to 59: restaurant * 20 + level.
#include <vector>

#include "core/Color.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/ControlMap.h"
#include "ui/GamePanel.h"
#include "ui/PictureButton.h"

class cMenuLoop;

namespace UI {
class cPicture;
}  // namespace UI

// One level of the grid. It shows exactly one of five pictures, by its lock, its expert medal and
// whether it is chosen; the chosen one's picture turns with the game time.
class cLevelButton : public UI::cButton {
public:
    enum ePicture : u32 {
        PICTURE_LOCKED,
        PICTURE_UNLOCKED,
        PICTURE_SELECTED,
        PICTURE_EXPERT_UNLOCKED,
        PICTURE_EXPERT_SELECTED,
        PICTURE_COUNT
    };

    cLevelButton(UI::cControl* parent, i32 levelIndex);

    // The five pictures, the keys of "LEVEL_BUTTON" and its picture sections, not chosen, then
    // the refresh.
    void init() override;
    // The button keys of the section, each picture's section, the two face textures, the turn
    // speed, a random turn of the locked and unlocked pictures and the caption (index + 1).
    void load(const iIni& ini, const LMH::String& section) override;
    // The chosen picture turns by "rotation_speed" per second of game time.
    void update() override;
    void onShow() override;

    void select();
    void deselect();
    // One picture shown by the lock, the medal and the choice; a locked button takes no input.
    void refresh();

    i32 getLevelIndex() const { return m_levelIndex; }
    bool isSelected() const { return m_selected; }
    bool isLocked() const;
    UI::cPicture* getStatePicture(ePicture which) const { return m_pictures[which]; }
    const LMH::String& getFaceTexture() const { return m_faceTexture; }
    const LMH::String& getSelectedFaceTexture() const { return m_selectedFaceTexture; }
    f32 getRotationSpeed() const { return m_rotationSpeed; }

private:
    i32 m_levelIndex;
    bool m_selected = false;
    LMH::String m_faceTexture;
    LMH::String m_selectedFaceTexture;
    UI::cPicture* m_pictures[PICTURE_COUNT] = {};
    f32 m_rotationSpeed = 0.0f;
};

class cLevelSelectPanel : public cGamePanel {
public:
    static constexpr i32 kStages = 3;

    // The menu outlives the screen.
    cLevelSelectPanel(UI::cControl* parent, cMenuLoop& menu);

    // The menu loop's creator: made under the loop and initialised.
    static cGamePanel* create(cMenuLoop& menu);

    // Unlocks the current level when it is beyond the highest one, builds the tree of
    // "config/menu/screen_level_select.ini", and leaves play off until a level is chosen.
    void init() override;
    // "COMMON", the two buttons, "LEVEL_POSITIONS" and the level buttons of each page (the
    // section argument is not used). A grid of more than 20 levels throws.
    void load(const iIni& ini, const LMH::String& section) override;
    // Chooses the user data's current level.
    void onShow() override;

    // Every level button looks at the progress again.
    void refreshButtons();

    const std::vector<cLevelButton*>& getLevelButtons() const { return m_buttons; }
    // Null when none is chosen.
    cLevelButton* getSelectedButton() const { return m_selected; }
    // Null outside 0..59 or when the grid has no button of that index.
    cLevelButton* findButton(i32 levelIndex) const;
    UI::cPicture* getStagePage(i32 stage) const { return m_pages[stage]; }
    UI::cPicture* getStagePicture(i32 stage) const { return m_stagePictures[stage]; }
    UI::cPicture* getLockedStagePicture(i32 stage) const { return m_lockedStagePictures[stage]; }
    const sVector2& getStagePosition(i32 stage) const { return m_stagePositions[stage]; }
    UI::iButton* getPlayButton() const { return m_play; }
    UI::iButton* getMenuButton() const { return m_back; }
    f32 getDeepOffset() const { return m_deepOffset; }
    const sVector2& getSelectedScale() const { return m_scaleSelected; }
    const sVector2& getOtherScale() const { return m_scaleNotSelected; }
    const sColor& getSelectedColor() const { return m_colorSelected; }
    const sColor& getOtherColor() const { return m_colorNotSelected; }

private:
    // The level click: nothing when it is the chosen one already.
    void selectLevel(cLevelButton* button);
    void arrangeStages(i32 selectedStage);
    void onLevel(UI::iButton* button);
    void onPlay(UI::iButton*);
    void onBack(UI::iButton*);

    cMenuLoop& m_menu;
    std::vector<cLevelButton*> m_buttons;
    UI::cControlMap m_controls;
    cLevelButton* m_selected = nullptr;
    UI::cPicture* m_pages[kStages] = {};
    UI::cPicture* m_stagePictures[kStages] = {};
    UI::cPicture* m_lockedStagePictures[kStages] = {};
    UI::iButton* m_play = nullptr;
    UI::iButton* m_back = nullptr;
    sVector2 m_stagePositions[kStages];
    f32 m_deepOffset = 0.0f;
    sVector2 m_scaleSelected{1.0f, 1.0f};
    sVector2 m_scaleNotSelected{1.0f, 1.0f};
    sColor m_colorSelected{1.0f, 1.0f, 1.0f, 1.0f};
    sColor m_colorNotSelected{1.0f, 1.0f, 1.0f, 1.0f};
    // The screen's own depth as loaded: leaving raises it from here, not from the last raise.
    f32 m_loadedDeep = 0.0f;
};
