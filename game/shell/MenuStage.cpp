/*
 * Loads the stage's panel keys, control tree and sound schedule from one ini file. On each frame
 * it advances one timer per scheduled sound, plays each sound once its start time has passed and
 * re-arms it every period. release stops them all. Sounds go through iMenuStageSounds, which by
 * default is a static adapter over the sound player.
 */
#include "shell/MenuStage.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "media/SoundPlayer.h"
#include "ui/ControlFactory.h"
#include "ui/UIResources.h"

namespace {

class cPlayerStageSounds : public iMenuStageSounds {
public:
    void play(const LMH::String& name) override {
        if (cSoundPlayer* player = cSoundPlayer::getInstance()) player->play(name);
    }
    void stopAll(const LMH::String& name) override {
        cSoundPlayer* player = cSoundPlayer::getInstance();
        if (cExtendedSound* sound = player ? player->getSound(name) : nullptr) sound->stopAll();
    }
};

}  // namespace

iMenuStageSounds& soundPlayerStageSounds() {
    // A function-local static, so every stage built with the default argument shares this one
    // adapter.
    static cPlayerStageSounds sounds;
    return sounds;
}

cMenuStage::cMenuStage(UI::cControl* parent, iMenuStageSounds& sounds) : cGamePanel(parent), m_sounds(sounds) {}

cMenuStage::~cMenuStage() {}

void cMenuStage::loadStages(const LMH::String& file) {
    const iIni& ini = UI::requireIni(file);
    cGamePanel::load(ini, LMH::String("COMMON"));
    UI::loadControls(this, ini);
    // Stops at the first section without a name: with "SOUND_1" and "SOUND_2" named and "SOUND_3"
    // absent, the stage gets two sounds.
    for (u32 number = 1;; ++number) {
        const LMH::String section = LMH::String("SOUND_") + LMH::toString(number);
        const LMH::String& name = ini.getValue(section, LMH::String("name"));
        if (name.isEmpty()) break;
        f32 start = 0.0f, period = 0.0f;
        LMH::fromString(ini.getValue(section, LMH::String("time_start")), start);
        LMH::fromString(ini.getValue(section, LMH::String("time_loop")), period);
        m_names.push_back(name);
        m_startTimes.push_back(start);
        m_timers.push_back(0.0f);
        m_periods.push_back(period);
        m_played.push_back(false);
    }
}

void cMenuStage::runSchedule(f32 dt) {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        m_timers[i] += dt;
        // The comparison is strict, so a start time of 0 plays on the first frame whose step is
        // above zero.
        if (!m_played[i] && m_timers[i] > m_startTimes[i]) {
            m_sounds.play(m_names[i]);
            m_played[i] = true;
        }
        // Subtracting the period keeps the overshoot, so repeats do not drift. With start 1 and
        // period 3, the sound plays just after 1, 4, 7 seconds, and so on. A period of 0 never
        // re-arms, so the sound plays once.
        if (m_periods[i] > 0.0f && m_timers[i] >= m_periods[i]) {
            m_timers[i] -= m_periods[i];
            m_played[i] = false;
        }
    }
}

void cMenuStage::update() {
    runSchedule(getTimeDelta());
    // Placed every frame: the stage follows the screen, not an appear curve.
    cAlignedPanel::align();
    UI::cControl::update();
}

void cMenuStage::release() {
    for (const LMH::String& name : m_names) m_sounds.stopAll(name);
    cGamePanel::release();
}
