#pragma once
// One playable sound on an OpenAL source of its own: play state, volume, pitch, looping and the
// 3-D parameters. OpenAL does not attenuate two-channel sources, so a stereo sound computes its
// distance attenuation itself from the listener and the manager's distance model.
#include "core/Delegate.h"
#include "core/Event.h"
#include "core/Types.h"
#include "core/Vector.h"

class SoundManager;

enum eSoundState : u32 {
    SOUND_NEW = 0,
    SOUND_PAUSED = 1,
    SOUND_PLAYING = 2,
    SOUND_STOPPED = 3,
};

class iSound {
public:
    typedef iDelegate1<void, iSound*> FinishedHandler;

    // True on success; play on a paused or playing sound does nothing and succeeds.
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;
    virtual bool stop() = 0;
    virtual void setVolume(f32 volume) = 0;
    virtual f32 getVolume() const = 0;
    virtual void setGainRange(f32 minimum, f32 maximum) = 0;
    virtual void setGainRange(const sVector2& range) = 0;
    virtual sVector2 getGainRange() const = 0;
    virtual f32 getMinGain() const = 0;
    virtual f32 getMaxGain() const = 0;
    virtual void setPitch(f32 pitch) = 0;
    virtual f32 getPitch() const = 0;
    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() const = 0;
    // With auto-delete on, the sound deletes itself once it has finished and told its handlers.
    virtual void setAutoDelete(bool autoDelete) = 0;
    virtual bool isAutoDelete() const = 0;
    virtual void setRolloffFactor(f32 factor) = 0;
    virtual f32 getRolloffFactor() const = 0;
    virtual void setReferenceDistance(f32 distance) = 0;
    virtual f32 getReferenceDistance() const = 0;
    virtual void setMaxDistance(f32 distance) = 0;
    virtual f32 getMaxDistance() const = 0;
    virtual void setPosition(const sVector3& position) = 0;
    virtual const sVector3& getPosition() const = 0;
    virtual void setRelative(bool relative) = 0;
    virtual bool isRelative() const = 0;
    virtual void setDirection(const sVector3& direction) = 0;
    virtual const sVector3& getDirection() const = 0;
    virtual void setConeInnerAngle(f32 angle) = 0;
    virtual f32 getConeInnerAngle() const = 0;
    virtual void setConeOuterAngle(f32 angle) = 0;
    virtual f32 getConeOuterAngle() const = 0;
    virtual void setConeOuterGain(f32 gain) = 0;
    virtual f32 getConeOuterGain() const = 0;
    // The file's length in seconds; 0 before the file is known.
    virtual f32 getLength() = 0;
    virtual eSoundState getState() const = 0;
    virtual ~iSound() {}

    // Fired with the sound when it has finished (played out or stopped), on the main thread.
    void addFinishedHandler(FinishedHandler* handler) { m_finishedEvent.subscribe(handler); }
    void removeFinishedHandler(FinishedHandler* key) { m_finishedEvent.remove(key); }

protected:
    cEvent1<iSound*> m_finishedEvent;
};

// OpenAL 1.1's distance attenuation (models: 0 none, 1 linear, 2 inverse, 3 exponent), never
// below 0.
f32 computeAttenuation(u32 model, bool clamped, f32 distance, f32 reference, f32 maximum, f32 rolloff);
