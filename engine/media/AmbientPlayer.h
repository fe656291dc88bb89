#pragma once
// Ambient loops: effects re-triggered after random pauses while their names are active.
#include <map>
#include <set>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

class cExtendedSound;

class cAmbientPlayer : public Singleton<cAmbientPlayer> {
public:
    // Reads the stereo scheme's default radius (the ini document must be loaded).
    cAmbientPlayer();
    // Resets and deletes the effects.
    ~cAmbientPlayer();

    // One effect per section of the loaded ini document that is not yet known.
    void load(const LMH::String& file);
    // Once per frame: re-triggers and volume.
    void update();
    // Stops every instance and forgets the active and held names and their delays.
    void reset();

    // Null for an unknown name.
    cExtendedSound* getSound(const LMH::String& name) const;
    f32 getDefaultRadius() const { return m_defaultRadius; }
    f32 getEffectiveVolume() const { return m_effectiveVolume; }

protected:
    std::map<LMH::String, cExtendedSound*> m_sounds;
    std::set<LMH::String> m_active;
    // Active names that must not re-trigger.
    std::set<LMH::String> m_held;
    // Seconds left before each name's next trigger.
    std::map<LMH::String, f32> m_delays;

private:
    f32 m_defaultRadius = 400.0f;
    u32 m_lastUpdate = 0;
    f32 m_effectiveVolume = 0.0f;
};
