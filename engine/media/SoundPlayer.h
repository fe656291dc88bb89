#pragma once
// Named sound effects: one cExtendedSound per section of an ini file, played by name with their
// own volume, 3-D range, instance limit, minimal delay, probability and optional music ducking.
#include <list>
#include <map>
#include <set>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"

class iIni;
class iSound;
struct sMuffle;

// One named effect.
class cExtendedSound {
public:
    // Reads the section's keys. effectiveVolume is the owning player's, read at every volume
    // change; it must outlive this object.
    cExtendedSound(const iIni& ini, const LMH::String& section, f32 radiusDefault, f32 referenceDefault,
                   const f32* effectiveVolume);
    // Stops the instances still sounding and leaves every instance's finished event.
    ~cExtendedSound();
    cExtendedSound(const cExtendedSound&) = delete;
    cExtendedSound& operator=(const cExtendedSound&) = delete;

    // The started file's length in seconds, or 0.0 when nothing started. The no-position point
    // plays listener-relative at the origin.
    f32 play(const sVector2& point);
    // Stops every live instance and empties the list; each finishes at the next frame.
    void stopAll();
    void pauseAll();
    void resumeAll();
    // Effective volume x volume; a player not yet updated (negative volume) gives 0.
    void setInstanceVolume(iSound* sound);
    // setInstanceVolume on every live instance.
    void applyVolume();

    static sVector2 noPosition();

    const std::vector<LMH::String>& getPaths() const { return m_paths; }
    const std::list<iSound*>& getInstances() const { return m_instances; }
    u32 getDuckingHandleCount() const { return u32(m_ducking.size()); }
    f32 getVolume() const { return m_volume; }
    f32 getRadius() const { return m_radius; }
    f32 getReferenceDistance() const { return m_referenceDistance; }
    f32 getRolloffFactor() const { return m_rolloff; }
    const sVector2& getPosition() const { return m_position; }
    f32 getProbability() const { return m_probability; }
    u32 getMaxInstances() const { return m_maxInstances; }
    u32 getMinDelay() const { return m_minDelay; }
    const sVector2& getPause() const { return m_pause; }
    bool isDucking() const { return m_duckingOn; }
    f32 getDuckVolume() const { return m_duckVolume; }
    f32 getDuckTime() const { return m_duckTime; }
    f32 getRestoreDelay() const { return m_restoreDelay; }
    f32 getRestoreTime() const { return m_restoreTime; }

private:
    void onFinished(iSound* sound);
    // Leaves the instance's finished event.
    void unsubscribe(iSound* sound);

    std::vector<LMH::String> m_paths;
    std::list<iSound*> m_instances;
    // Instances whose finished event still holds our handler: the live ones and those stopped
    // but not yet finished.
    std::set<iSound*> m_subscribed;
    std::map<iSound*, sMuffle*> m_ducking;
    f32 m_volume = 1.0f;
    f32 m_radius;
    f32 m_referenceDistance;
    f32 m_rolloff = 1.0f;
    sVector2 m_position;
    f32 m_probability = 1.0f;
    u32 m_maxInstances = 4;
    u32 m_minDelay = 0;
    u32 m_lastStart = 0;
    sVector2 m_pause;
    bool m_duckingOn = false;
    f32 m_duckVolume = 1.0f;
    f32 m_duckTime = 0.0f;
    f32 m_restoreDelay = 0.0f;
    f32 m_restoreTime = 0.0f;
    const f32* m_effectiveVolume;
};

// The game's sound effects by name.
// One effect per section of the loaded ini file, for the sections not in the map yet.
void loadExtendedSounds(const LMH::String& file, std::map<LMH::String, cExtendedSound*>& sounds, f32 radiusDefault,
                        f32 referenceDefault, const f32* effectiveVolume);

class cSoundPlayer : public Singleton<cSoundPlayer> {
public:
    // Reads the stereo scheme (the ini document must be loaded), sets the linear clamped
    // distance model and seeds "Sound::mute".
    cSoundPlayer();
    // Stops every instance and deletes the effects.
    ~cSoundPlayer();

    // One effect per section of the loaded ini document that is not yet known.
    void load(const LMH::String& file);
    // Once per frame: volume and listener.
    void update(const sVector2& point);
    // At the effect's own position; the started file's length in seconds or 0.0.
    f32 play(const LMH::String& name);
    f32 playAt(const LMH::String& name, const sVector2& point);
    void stopAll();
    void pauseAll();
    void resumeAll();

    // Null for an unknown name.
    cExtendedSound* getSound(const LMH::String& name) const;
    f32 getDefaultRadius() const { return m_defaultRadius; }
    f32 getListenerOffset() const { return m_listenerOffset; }
    f32 getEffectiveVolume() const { return m_effectiveVolume; }

private:
    std::map<LMH::String, cExtendedSound*> m_sounds;
    f32 m_defaultRadius = 400.0f;
    f32 m_effectiveVolume = -1.0f;
    sVector3 m_listener;
    f32 m_listenerOffset = 500.0f;
};
