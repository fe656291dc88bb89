#pragma once
// The cut-scene loop: the stages of one numbered cut-scene of "cutscenes/cutscenes.ini", played
// one after another behind the full-screen fade, with a next button (and Enter) where a stage
// allows it and a skip button that ends the whole cut-scene. The current player's "test_cutscene"
// and "test_cutscene_stage" choose another cut-scene, or a single stage of it.
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "ui/Control.h"
#include "ui/Loop.h"

class cSceneStage;
class iIni;
class iSceneSounds;

namespace UI {
class iButton;
}

class cSceneLoop : public Singleton<cSceneLoop>, public UI::cControl, public iLoop {
public:
    // A second one throws "Object already exists.". The sounds must outlive the loop.
    explicit cSceneLoop(UI::cControl* parent);
    cSceneLoop(UI::cControl* parent, iSceneSounds& sounds);
    ~cSceneLoop() override;

    // The cut-scene to play: "test_cutscene" of the current player when present, else the user
    // data's cut-scene number.
    static i32 getSceneNumber();
    // "cutscenes" and "cutscenes/cutscene<NN>" of that number.
    static std::vector<LMH::String> getResourceGroups();

    // The screen black, the cursor shown, the buttons of "cutscenes/cutscenes.ini", then the
    // cut-scene's section "CUTSCENE_<n>".
    void init() override;
    // The control keys of "COMMON", then of the section; its stages ("stage_1", "stage_2", ... up
    // to the first missing key, or only "stage_<N>" with "test_cutscene_stage"); the first starts.
    void load(const iIni& ini, const LMH::String& section) override;
    // Nothing while the window is inactive; moves on when a stage is finished and idle, and
    // finishes after the last (or a skip) once the fade has stopped.
    void update() override;
    // Hides the cursor.
    void release() override;
    // Enter presses the next button while enabled.
    void onEnable() override;
    void onDisable() override;

    bool isIdle() const override { return true; }

    // Reads the cut-scene's groups and every file under "config" again, then the string tables,
    // and finishes, so a test option plays the cut-scene again.
    void reloadForTest();

    const std::vector<cSceneStage*>& getStages() const { return m_stages; }
    u32 getCurrent() const { return m_current; }
    UI::iButton* getNextButton() const { return m_nextButton; }
    UI::iButton* getSkipButton() const { return m_skipButton; }

private:
    void startCurrent();
    void addStage(const LMH::String& script);
    void onNext(UI::iButton* button);
    void onSkip(UI::iButton* button);
    void onEnter();

    iSceneSounds& m_sounds;
    std::vector<cSceneStage*> m_stages;
    UI::iButton* m_nextButton = nullptr;
    UI::iButton* m_skipButton = nullptr;
    u32 m_current = 0;
};
