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
