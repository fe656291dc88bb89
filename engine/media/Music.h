#pragma once
// A listener-relative stream whose tracks come one after another from a name provider.
#include "core/Types.h"

enum eMusicState : u32 {
    MUSIC_STOPPED = 0,
    MUSIC_PLAYING = 1,
    MUSIC_PAUSED = 2,
    MUSIC_NEW = 3,
};

class iMusic {
public:
    virtual bool play() = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;
    virtual bool stop() = 0;
    virtual void setVolume(f32 volume) = 0;
    virtual f32 getVolume() const = 0;
    virtual ~iMusic() {}
    // Switches the stream to the provider's next track.
    virtual bool next() = 0;
    virtual eMusicState getState() const = 0;
};

class SoundManager;

class Music : public iMusic {
public:
    // Made by the sound manager on a source of its own; the source is listener-relative.
    Music(SoundManager* manager, u32 source);
    ~Music() override;

    bool play() override;
    bool pause() override;
    bool resume() override;
    bool stop() override;
    void setVolume(f32 volume) override;
    f32 getVolume() const override { return m_volume; }
    bool next() override;
    eMusicState getState() const override { return m_state; }

    // Called by the manager's per-frame update once the stream has ended or been stopped.
    void onFinished() { m_state = MUSIC_STOPPED; }
    void detachManager();
    u32 getSource() const { return m_source; }

private:
    SoundManager* m_manager;
    u32 m_source;
    eMusicState m_state = MUSIC_NEW;
    f32 m_volume = 1.0f;
};
