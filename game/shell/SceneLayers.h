#pragma once
// The pictures and texts of a cut-scene stage ("scene_picture", "scene_text"). Each may move
// along a folder of the stage's curve set; a picture also plays its frames in one of four ways:
// still, a plain animation, plays separated by a pause, or frames chosen by a curve over the
// stage's time.
#include "core/String.h"
#include "core/Types.h"
#include "ui/Picture.h"
#include "ui/Text.h"

class cCurveController;
class iCurve;
class iIni;

// The movement of one layer: a curve controller over the folder named by the section's
// "curve_folder" in the curve set named by "COMMON" "curve"; none unless both are set. The
// controller is a child of the layer and destroys itself at its end.
class cSceneMovement {
public:
    void load(UI::cControl& layer, const iIni& ini, const LMH::String& section);
    // Null once the controller has ended.
    cCurveController* get() const { return m_controller; }

private:
    void onFinished(cCurveController* controller);

    cCurveController* m_controller = nullptr;
};

// The curve set every layer of the script uses ("COMMON" "curve").
LMH::String sceneCurveSet(const iIni& ini);

class cScenePicture : public UI::cPicture {
public:
    enum eMode : i32 { MODE_STILL = 0, MODE_ANIMATION = 1, MODE_DELAYED_LOOPS = 2, MODE_CURVE = 3 };

    explicit cScenePicture(UI::cControl* parent);

    // Automatic texture filtering on.
    void init() override;
    // The picture keys, the movement, then the mode: frames make an animation, "anim_delay" of 0
    // or more plays it in pauses, "anim_curve" naming a curve of the set drives it. A curve the
    // set lacks leaves the mode as it was and warns.
    void load(const iIni& ini, const LMH::String& section) override;
    // The children (the movement), then one step of the mode on the real time step.
    void update() override;

    i32 getMode() const { return m_mode; }
    i32 getLoopsPlayed() const { return m_loopsPlayed; }
    bool isAnimating() const { return m_animating; }
    cCurveController* getMovement() const { return m_movement.get(); }

private:
    void stepDelayedLoops(f32 dt);
    // The stage's elapsed time when the parent is a stage, else the picture's own.
    f32 getSceneTime() const;

    cSceneMovement m_movement;
    f32 m_animationDelay = -1.0f;
    f32 m_delayTimer = -1.0f;
    i32 m_animationLoops = -1;
    i32 m_loopsPlayed = 0;
    i32 m_mode = MODE_STILL;
    bool m_animating = false;
    iCurve* m_animationCurve = nullptr;
    f32 m_ownTime = 0.0f;
};

class cSceneText : public UI::cText {
public:
    explicit cSceneText(UI::cControl* parent);

    // The text keys, then the movement.
    void load(const iIni& ini, const LMH::String& section) override;

    cCurveController* getMovement() const { return m_movement.get(); }

private:
    cSceneMovement m_movement;
};

// The factory's creators for "scene_picture" and "scene_text".
UI::cControl* createScenePicture(UI::cControl* parent);
UI::cControl* createSceneText(UI::cControl* parent);
// Both class ids in the control factory (an id already there is kept); unregisterSceneControls
// takes them out again.
void registerSceneControls();
void unregisterSceneControls();
