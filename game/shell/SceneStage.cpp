/*
 * Plays one stage script. loadScript reads the timings and button flags and builds the layers and
 * a sound list. start fades the screen in. update counts elapsed time, ends the stage when its
 * time runs out, plays each sound once its start has passed, and finishes the stage once the
 * fade-out has stopped. isIdle reports the m_fadingIn and m_ending flags. All brightness goes
 * through the shared Fade, so one stage's fade-out hands a black screen to the next one's fade-in.
 */
#include "shell/SceneStage.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "media/SoundPlayer.h"
#include "shell/SceneLayers.h"
#include "shell/ShellHelpers.h"
#include "ui/Fade.h"
#include "ui/UIResources.h"

namespace {

const f32 kFull = 255.0f;

class cPlayerSceneSounds : public iSceneSounds {
public:
    void play(const LMH::String& name) override {
        if (cSoundPlayer* player = cSoundPlayer::getInstance()) player->play(name);
    }
    void stopAll() override {
        if (cSoundPlayer* player = cSoundPlayer::getInstance()) player->stopAll();
    }
};

bool fadeRunning() {
    const Fade* fade = Fade::getInstance();
    return fade && fade->isFading();
}

// Straight to a brightness. A step still running the other way would undo the cut, so it gives
// way to one towards the same end, which stops on the fade's next update.
void cutTo(f32 brightness) {
    Fade* fade = Fade::getInstance();
    if (!fade) return;
    fade->setBrightness(brightness);
    if (!fade->isFading()) return;
    if (brightness > 0.0f) {
        fade->startBrighten(0.0f);
    } else {
        fade->startDarken(0.0f);
    }
}

using shell::numbered;

// One layer per numbered section up to the first missing one, made under the stage.
template <class T>
void addLayers(const iIni& ini, const char* prefix, std::vector<T*>& layers, UI::cControl* stage) {
    // Sections must be numbered from 1 without gaps: PICTURE_1 and PICTURE_3 give one layer.
    for (u32 n = 1;; ++n) {
        const LMH::String section = numbered(prefix, n);
        if (!ini.hasSection(section)) break;
        T* layer = new T(stage);
        layer->init();
        layer->load(ini, section);
        layers.push_back(layer);
    }
}

template <class T>
void readKey(const iIni& ini, const char* key, T& target) {
    LMH::fromString(ini.getValue(LMH::String("COMMON"), LMH::String(key)), target);
}

}  // namespace

iSceneSounds& sceneSoundPlayer() {
    static cPlayerSceneSounds sounds;
    return sounds;
}

cSceneStage::cSceneStage(UI::cControl* parent, iSceneSounds& sounds) : UI::cControl(parent), m_sounds(sounds) {}

void cSceneStage::loadScript(const LMH::String& name) {
    const iIni& ini = UI::requireIni(name);
    readKey(ini, "stage_time", m_stageTime);
    readKey(ini, "next_button", m_nextButton);
    readKey(ini, "skip_button", m_skipButton);
    readKey(ini, "fade_in", m_fadeInTime);
    readKey(ini, "fade_out", m_fadeOutTime);
    readKey(ini, "skip_fade_out", m_skipFadeOutTime);
    addLayers(ini, "PICTURE_", m_pictures, this);
    addLayers(ini, "TEXT_", m_texts, this);
    for (u32 n = 1;; ++n) {
        const LMH::String section = numbered("SOUND_", n);
        if (!ini.hasSection(section)) break;
        // The three sound vectors grow together, so index i names one sound in each; a missing
        // time_start leaves 0.
        f32 start = 0.0f;
        LMH::fromString(ini.getValue(section, LMH::String("time_start")), start);
        m_soundNames.push_back(ini.getValue(section, LMH::String("name")));
        m_soundStarts.push_back(start);
        m_soundStarted.push_back(false);
    }
}

void cSceneStage::start() {
    Fade* fade = Fade::getInstance();
    if (m_fadeInTime > 0.0f) {
        if (fade) {
            // Starting from black keeps the fade-in dark at first, even after an earlier cut to
            // full.
            fade->setBrightness(0.0f);
            fade->startBrighten(m_fadeInTime);
        }
    } else {
        cutTo(kFull);
    }
    m_fadingIn = true;
    m_ending = false;
    show();
    enable();
    activate();
}

void cSceneStage::next() { end(m_fadeOutTime); }

void cSceneStage::skip() { end(m_skipFadeOutTime); }

void cSceneStage::end(f32 fadeOutTime) {
    // A second ending would start the fade-out again from full brightness: a flash.
    if (m_ending) return;
    Fade* fade = Fade::getInstance();
    if (fadeOutTime > 0.0f) {
        if (fade) {
            // Setting full brightness first makes every fade-out last its whole time, even over an
            // unfinished fade-in.
            fade->setBrightness(kFull);
            fade->startDarken(fadeOutTime);
        }
    } else {
        cutTo(0.0f);
    }
    m_fadingIn = false;
    m_ending = true;
}

void cSceneStage::update() {
    m_elapsed += getTimeDelta();
    // A stage_time left at 0 ends the stage on its first update; m_timeUp makes the timeout call
    // next only once.
    if (m_elapsed >= m_stageTime && !m_ending && !m_timeUp) {
        m_timeUp = true;
        next();
    }
    if (m_fadingIn) {
        if (!fadeRunning()) m_fadingIn = false;
    } else if (m_ending && !fadeRunning()) {
        m_ending = false;
        for (std::size_t i = 0; i < m_soundStarted.size(); ++i) m_soundStarted[i] = false;
        setFinished(true);
        hide();
        disable();
        deactivate();
        // A finished stage plays nothing more: its marks stay cleared.
        return;
    }
    for (std::size_t i = 0; i < m_soundNames.size(); ++i) {
        // The test is strict: a sound at time_start 2 plays on the first update after elapsed
        // passes 2, and only once per run.
        if (m_elapsed > m_soundStarts[i] && !m_soundStarted[i]) {
            m_soundStarted[i] = true;
            if (!m_soundNames[i].isEmpty()) m_sounds.play(m_soundNames[i]);
        }
    }
    // A finished stage returns above, so its layers stop updating.
    UI::cControl::update();
}
