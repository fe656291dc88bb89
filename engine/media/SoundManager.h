#pragma once
// The engine's sound service: OpenAL device and context, sounds and music streams on sources of
// their own, the listener, caches of decoded short sounds and of sound files held in memory, and
// the update thread that refills streams and notices sounds that have ended.
#include "core/Delegate.h"
#include "core/Event.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "media/Music.h"
#include "media/Sound.h"

enum eDistanceModel : u32 {
    DISTANCE_NONE = 0,
    DISTANCE_LINEAR = 1,
    DISTANCE_INVERSE = 2,
    DISTANCE_EXPONENT = 3,
};

class iSoundManager : public Singleton<iSoundManager> {
public:
    typedef iDelegate0<LMH::String> NameProvider;

    virtual ~iSoundManager() {}
    // A sound whose file name comes from the provider (not owned) when it first plays; null when
    // no source can be had (no device, or the sources are used up).
    virtual iSound* createSoundFromData(NameProvider* provider) = 0;
    // A sound on a file (asset path with extension); null when no source can be had.
    virtual iSound* createSound(const LMH::String& name) = 0;
    // A stream over the provider's tracks, one name per call; an empty name ends it.
    virtual iMusic* createMusic(NameProvider* provider) = 0;
    virtual void setListenerPosition(const sVector3& position) = 0;
    virtual const sVector3& getListenerPosition() const = 0;
    virtual void setListenerOrientation(const sVector3& at, const sVector3& up) = 0;
    virtual const sVector3& getListenerAt() const = 0;
    virtual const sVector3& getListenerUp() const = 0;
    virtual void setMasterGain(f32 gain) = 0;
    virtual f32 getMasterGain() const = 0;
    virtual void setDistanceModel(u32 model, bool clamped) = 0;
    virtual u32 getDistanceModel() const = 0;
    virtual bool isDistanceClamped() const = 0;
};
