#pragma once
// One stage of a cut-scene: the pictures, texts and sounds of a stage script, shown between a
// fade-in and a fade-out of the whole screen for the script's time, or until the cut-scene's next
// or skip button ends it early. The cut-scene loop starts the stages one after another and moves
// on when a stage reports finished and idle.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "ui/Control.h"
#include "ui/Loop.h"

class cScenePicture;
class cSceneText;
class iIni;

// Where a cut-scene's sounds go: the sound player, or a test's recorder.
class iSceneSounds {
public:
    virtual ~iSceneSounds() {}
    virtual void play(const LMH::String& name) = 0;
    // Every playing sound effect.
    virtual void stopAll() = 0;
};

// The game's sound player (cSoundPlayer); nothing while there is none.
iSceneSounds& sceneSoundPlayer();

class cSceneStage : public UI::cControl, public iLoop {
public:
    // The sounds must outlive the stage.
    explicit cSceneStage(UI::cControl* parent, iSceneSounds& sounds = sceneSoundPlayer());

    // "COMMON" ("stage_time", "next_button", "skip_button", "fade_in", "fade_out",
    // "skip_fade_out"; an empty value keeps the one held), then "PICTURE_<n>", "TEXT_<n>" and
    // "SOUND_<n>" for n = 1, 2, ... up to the first missing section of each. Throws the resource
    // manager's "Resource '%s' is not loaded." for a script that is not loaded.
    void loadScript(const LMH::String& name);
    // Fades in over "fade_in" (or shows at once) and brings the stage to life.
    void start();
    // Fades out over "fade_out" / "skip_fade_out" (or cuts to black); the stage then finishes
    // when the fade has stopped. Once ending, further calls change nothing.
    void next();
    void skip();
    // The stage time, the fade, the sounds due, then the children.
    void update() override;

    bool isIdle() const override { return !m_fadingIn && !m_ending; }

    bool hasNextButton() const { return m_nextButton; }
    bool hasSkipButton() const { return m_skipButton; }
    f32 getStageTime() const { return m_stageTime; }
    f32 getElapsed() const { return m_elapsed; }
    bool isFadingIn() const { return m_fadingIn; }
    bool isEnding() const { return m_ending; }
    const std::vector<cScenePicture*>& getPictures() const { return m_pictures; }
    const std::vector<cSceneText*>& getTexts() const { return m_texts; }
    const std::vector<LMH::String>& getSoundNames() const { return m_soundNames; }
    const std::vector<bool>& getSoundsStarted() const { return m_soundStarted; }

private:
    void end(f32 fadeOutTime);

    iSceneSounds& m_sounds;
    std::vector<cScenePicture*> m_pictures;
    std::vector<cSceneText*> m_texts;
    std::vector<LMH::String> m_soundNames;
    std::vector<f32> m_soundStarts;
    std::vector<bool> m_soundStarted;
    f32 m_stageTime = 0.0f;
    f32 m_elapsed = 0.0f;
    f32 m_fadeInTime = 0.0f;
    f32 m_fadeOutTime = 0.0f;
    f32 m_skipFadeOutTime = 0.0f;
    bool m_nextButton = false;
    bool m_skipButton = false;
    bool m_fadingIn = false;
    bool m_ending = false;
    bool m_timeUp = false;
};
