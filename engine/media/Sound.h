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

class Sound : public iSound {
public:
    // Made by the sound manager on a source of its own.
    Sound(SoundManager* manager, u32 source);
    // Unsubscribes from the listener and destroys the source.
    ~Sound() override;

    bool play() override;
    bool pause() override;
    bool resume() override;
    bool stop() override;
    void setVolume(f32 volume) override;
    f32 getVolume() const override { return m_volume; }
    void setGainRange(f32 minimum, f32 maximum) override;
    void setGainRange(const sVector2& range) override;
    sVector2 getGainRange() const override { return m_gainRange; }
    f32 getMinGain() const override { return m_gainRange.x; }
    f32 getMaxGain() const override { return m_gainRange.y; }
    void setPitch(f32 pitch) override;
    f32 getPitch() const override { return m_pitch; }
    void setLooping(bool looping) override;
    bool isLooping() const override { return m_looping; }
    void setAutoDelete(bool autoDelete) override { m_autoDelete = autoDelete; }
    bool isAutoDelete() const override { return m_autoDelete; }
    void setRolloffFactor(f32 factor) override;
    f32 getRolloffFactor() const override { return m_rolloff; }
    void setReferenceDistance(f32 distance) override;
    f32 getReferenceDistance() const override { return m_referenceDistance; }
    void setMaxDistance(f32 distance) override;
    f32 getMaxDistance() const override { return m_maxDistance; }
    void setPosition(const sVector3& position) override;
    const sVector3& getPosition() const override { return m_position; }
    void setRelative(bool relative) override;
    bool isRelative() const override { return m_relative; }
    void setDirection(const sVector3& direction) override;
    const sVector3& getDirection() const override { return m_direction; }
    void setConeInnerAngle(f32 angle) override;
    f32 getConeInnerAngle() const override { return m_coneInnerAngle; }
    void setConeOuterAngle(f32 angle) override;
    f32 getConeOuterAngle() const override { return m_coneOuterAngle; }
    void setConeOuterGain(f32 gain) override;
    f32 getConeOuterGain() const override { return m_coneOuterGain; }
    f32 getLength() override;
    eSoundState getState() const override { return m_state; }

    // Called by the manager's per-frame update: stopped, tell the handlers, then, with
    // auto-delete, delete itself.
    void onFinished();
    // Called by the manager when the file is known at play time.
    void setStereo(bool stereo);
    // The manager is going away: the source is gone with it.
    void detachManager();

    u32 getSource() const { return m_source; }
    bool isStereo() const { return m_stereo; }
    f32 getAttenuation() const { return m_attenuation; }

private:
    void onListenerChanged();
    // Recomputes a stereo sound's attenuation when dirty and sends attenuation x volume.
    void applyGain();

    SoundManager* m_manager;
    u32 m_source;
    f32 m_volume = 1.0f;
    sVector2 m_gainRange{0.0f, 1.0f};
    f32 m_pitch = 1.0f;
    bool m_looping = false;
    bool m_autoDelete = true;
    f32 m_rolloff = 1.0f;
    f32 m_referenceDistance = 1.0f;
    f32 m_maxDistance = 3.4e38f;
    sVector3 m_position;
    bool m_relative = false;
    sVector3 m_direction;
    f32 m_coneInnerAngle = 360.0f;
    f32 m_coneOuterAngle = 360.0f;
    f32 m_coneOuterGain = 0.0f;
    eSoundState m_state = SOUND_NEW;
    bool m_stereo = false;
    bool m_attenuationDirty = true;
    f32 m_attenuation = 1.0f;
    bool m_subscribed = false;
};
