#pragma once
// The menus' animated background: a panel whose picture tree comes from its ini file (the moving
// scenery is made by the tree's own controls) and a schedule of sound effects, each played first
// after its start time and then again every period.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "ui/GamePanel.h"

// Where the stage's sounds go: the sound player, or a test's recorder.
class iMenuStageSounds {
public:
    virtual ~iMenuStageSounds() {}
    virtual void play(const LMH::String& name) = 0;
    // Every playing instance of that sound; an unknown name is skipped.
    virtual void stopAll(const LMH::String& name) = 0;
};

// The game's sound player (cSoundPlayer); nothing while there is none.
iMenuStageSounds& soundPlayerStageSounds();

class cMenuStage : public cGamePanel {
public:
    // The sounds must outlive the stage.
    explicit cMenuStage(UI::cControl* parent, iMenuStageSounds& sounds = soundPlayerStageSounds());
    ~cMenuStage() override;

    // The panel keys of "COMMON", the control tree of the file under the stage, then the sounds
    // of "SOUND_1", "SOUND_2", ... ("name", "time_start", "time_loop") up to the first without
    // a name.
    void loadStages(const LMH::String& file);
    // The sound schedule on the interface time step, then alignment and children.
    void update() override;
    // Stops every schedule sound.
    void release() override;

    std::size_t getSoundCount() const { return m_names.size(); }

private:
    void runSchedule(f32 dt);

    iMenuStageSounds& m_sounds;
    // One entry per sound: the timer counts since the entry was last re-armed, a period of 0 or
    // less plays once.
    std::vector<LMH::String> m_names;
    std::vector<f32> m_startTimes;
    std::vector<f32> m_timers;
    std::vector<f32> m_periods;
    std::vector<bool> m_played;
};
