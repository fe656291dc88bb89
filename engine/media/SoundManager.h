#pragma once
// The engine's sound service: OpenAL device and context, sounds and music streams on sources of
// their own, the listener, caches of decoded short sounds and of sound files held in memory, and
// the update thread that refills streams and notices sounds that have ended.
#include <list>
#include <map>
#include <memory>

#include "core/Delegate.h"
#include "core/Event.h"
#include "core/Mutex.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "platform/PlatformServices.h"

class cThread;
class iDataSource;
class iSoundDecoder;
class iTime;
class Sound;
class Music;
class SoundStreamer;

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

// What the manager knows of a sound file; filled the first time the name is met.
struct sSoundInfo {
    enum : u32 {
        FLAG_IN_MEMORY = 1,  // the file is small enough to be held whole in memory
        FLAG_STREAMED = 2,   // long enough to be streamed rather than decoded whole
    };
    u32 flags = 0;
    u32 fileSize = 0;
    f32 length = 0.0f;
    u32 pcmSize = 0;
    u32 channels = 0;
};

// One live OpenAL source.
struct sSoundSource {
    u32 source = 0;
    bool released = false;               // put on the finished list and not played since
    SoundStreamer* streamer = nullptr;   // owned; null when played from a cached buffer
    u32 buffer = 0;                      // the cached buffer in use, 0 when none
    iSoundManager::NameProvider* provider = nullptr;  // not owned
    LMH::String name;
    bool holdsData = false;              // a use of the data-source cache entry of name is ours
};

class SoundManager : public iSoundManager, public iPlatformSound {
public:
    enum : u32 {
        IN_MEMORY_FILE_LIMIT = 0x80000,     // bytes of a file that may be held whole in memory
        BUFFER_BUDGET = 0x400000,           // bytes of decoded PCM in cached buffers
        MEMORY_DATA_BUDGET = 0x400000,      // bytes of sound files held in memory for streams
        UPDATE_PERIOD_MS = 250,
    };

    // Opens the default device. Tests pass false to run the thread's passes themselves.
    explicit SoundManager(bool startThread = true);
    ~SoundManager() override;

    iSound* createSoundFromData(NameProvider* provider) override;
    iSound* createSound(const LMH::String& name) override;
    iMusic* createMusic(NameProvider* provider) override;
    void setListenerPosition(const sVector3& position) override;
    const sVector3& getListenerPosition() const override { return m_listenerPosition; }
    void setListenerOrientation(const sVector3& at, const sVector3& up) override;
    const sVector3& getListenerAt() const override { return m_listenerAt; }
    const sVector3& getListenerUp() const override { return m_listenerUp; }
    void setMasterGain(f32 gain) override;
    f32 getMasterGain() const override { return m_masterGain; }
    void setDistanceModel(u32 model, bool clamped) override;
    u32 getDistanceModel() const override { return m_distanceModel; }
    bool isDistanceClamped() const override { return m_clamped; }

    // Once per frame on the main thread: tells the owners of the sources that have finished.
    void update() override;

    bool playSource(u32 source, bool resume);
    bool stopSource(u32 source);
    void destroySource(u32 source);
    // Moves a streamed source to its provider's next track; false when the stream ends there.
    bool switchStream(u32 source);
    f32 getSoundLength(u32 source);
    void queueBufferDeletion(u32 buffer);

    // Fired when the listener position or the distance model changes (main thread).
    cEvent& getListenerChangedEvent() { return m_listenerChanged; }

    // One pass of the update thread's work, on the calling thread.
    void runUpdatePass();

    // For tests and tools.
    bool hasDevice() const { return m_device != nullptr; }
    bool hasContext() const { return m_context != nullptr; }
    u32 getBufferTotal();
    u32 getMemoryDataTotal();
    size_t getDeletionQueueSize();
    size_t getFinishedCount();
    u32 getSourceBuffer(u32 source);
    SoundStreamer* getSourceStreamer(u32 source);
    u32 getBufferUseCount(u32 buffer);
    u32 getMaxSources() const { return m_maxSources; }
    static u32 mapDistanceModel(u32 model, bool clamped);

private:
    friend struct SoundManagerTestAccess;
    typedef std::map<u32, sSoundSource> SourceTable;

    u32 acquireSource(const LMH::String& name, NameProvider* provider);
    const sSoundInfo& getSoundInfo(const LMH::String& name);
    u32 loadBuffer(const LMH::String& name, const sSoundInfo& info);
    void releaseBuffer(u32 buffer, u32 size);
    // acquireDataSource and releaseSource are a pair: releaseSource gives back a data source of
    // the cache (by file name), not an OpenAL source (that is destroySource).
    iDataSource* acquireDataSource(const LMH::String& name);
    void releaseSource(const LMH::String& name);

    void openDevice();
    void probeSources();
    void threadProc(void* argument, bool* stopRequest);
    void runPass();
    u32 nowMs() const;
    void appendFinished(u32 source);
    void deleteEverything();

    cEvent m_listenerChanged;
    u32 m_memoryDataTotal = 0;
    u32 m_bufferTotal = 0;
    void* m_device = nullptr;   // ALCdevice
    void* m_context = nullptr;  // ALCcontext
    sVector3 m_listenerPosition{0.0f, 0.0f, 0.0f};
    sVector3 m_listenerAt{0.0f, 0.0f, -1.0f};
    sVector3 m_listenerUp{0.0f, 1.0f, 0.0f};
    f32 m_masterGain = 1.0f;
    std::map<u32, Sound*> m_sounds;
    std::map<u32, Music*> m_musics;
    std::map<LMH::String, sSoundInfo> m_infos;
    std::map<LMH::String, u32> m_buffers;
    std::map<u32, u32> m_bufferUses;
    SourceTable m_sources;
    struct sDataEntry {
        iDataSource* source = nullptr;  // owned
        u32 uses = 0;
    };
    std::map<LMH::String, sDataEntry> m_dataSources;
    std::list<u32> m_finished;
    std::list<u32> m_deletionQueue;
    // Lock order: m_sourceLock first; the info, buffer and data-source locks may be taken inside
    // it, never the other way round. The deletion-queue lock is taken alone or innermost.
    cMutex m_infoLock;
    cMutex m_bufferLock;
    cMutex m_sourceLock;
    cMutex m_dataLock;
    cMutex m_deletionLock;
    std::unique_ptr<cThread> m_thread;
    u32 m_distanceModel = DISTANCE_INVERSE;
    bool m_clamped = true;
    iTime* m_time = nullptr;
    u32 m_maxSources = 0;
};
