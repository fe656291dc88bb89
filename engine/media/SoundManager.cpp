/*
 * Runs the engine's OpenAL sound service. Creating a sound or music gives it an OpenAL source and
 * a record in m_sources. playSource then plays a short file from a shared decoded buffer, or a
 * longer one through a SoundStreamer over a cached data source. The update thread (runPass)
 * deletes queued buffers, refills streams and lists the sources that have ended. update, on the
 * main thread, tells their owners. m_sourceLock guards the records and is taken before the info,
 * buffer and data locks, with the deletion lock innermost, and the destructor joins the thread
 * before anything is torn down.
 */
#include "media/SoundManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/LogHook.h"
#include "core/Thread.h"
#include "core/Time.h"
#include "host/HostClock.h"
#include "host/HostSignalMask.h"
#include "media/DataSource.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "media/SoundDecoder.h"
#include "media/SoundStreamer.h"

namespace {

// Log channel for the notices here and the releaseSource warning; the missing-device warning in
// openDevice goes to "game" instead.
const char* kChannel = "sound";

void notice(const LMH::String& text) { Debug::logLine(kChannel, LEVEL_NOTICE, text); }

// alGetString and alcGetString give null on some failures; a null text is empty.
LMH::String text(const char* value) { return LMH::String(value ? value : ""); }

// A zero-separated list ending in a double zero, each name followed by " ~~~ ".
LMH::String joinDeviceList(const char* list) {
    // Example: "A\0B\0\0" gives "A ~~~ B ~~~ "; a null list gives an empty line.
    LMH::String line;
    if (!list) return line;
    // The loop ends on the empty name, that is the second zero of the double zero.
    while (*list) {
        line += LMH::String(list) + " ~~~ ";
        while (*list) ++list;
        ++list;
    }
    return line;
}

// Equality is only the negation of sVector3's operator!=, so it means whatever that operator
// treats as different.
bool sameVector(const sVector3& a, const sVector3& b) { return !(a != b); }

}  // namespace

// Any channel count other than 1 is taken as stereo and any sample size other than 1 as 16-bit;
// for example (2, 2) gives AL_FORMAT_STEREO16. getSoundInfo refuses more than 2 channels first.
u32 alFormatFor(u32 channels, u32 bytesPerSample) {
    if (channels == 1) return bytesPerSample == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return bytesPerSample == 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// OpenAL takes whole frames only; a WAV's data may end inside one.
u32 wholeFrames(u32 bytes, u32 alFormat) {
    // Frame bytes: 4 for stereo 16-bit, 1 for mono 8-bit, 2 for mono 16-bit and stereo 8-bit. For
    // example, 1001 bytes of stereo 16-bit data upload as 1000.
    const u32 frame = alFormat == AL_FORMAT_STEREO16 ? 4 : alFormat == AL_FORMAT_MONO8 ? 1 : 2;
    return bytes / frame * frame;
}

SoundManager::SoundManager(bool startThread) {
    // Each run starts its own file, as the "game" channel does.
    if (iLogManager* logs = iLogManager::getInstance()) logs->getLog(LMH::String(kChannel), true);
    // May be null; nowMs then falls back to the host clock.
    m_time = iTime::getInstance();
    {
        // OpenAL's back ends, probed as the device is listed and opened, may change this thread's
        // signal mask; the game's threads and the programs it starts keep the one they had.
        Host::cScopedSignalMask keepMask;
        openDevice();
        if (m_device) {
            // A context is made only on an opened device; every call below that checks m_context
            // is skipped without one.
            m_context = alcCreateContext(static_cast<ALCdevice*>(m_device), nullptr);
            alcMakeContextCurrent(static_cast<ALCcontext*>(m_context));
        }
    }
    if (m_device) {
        // Clears the error flag that device and context set-up may have left.
        alGetError();
        notice(LMH::String("Sound Renderer: ") + text(alGetString(AL_RENDERER)));
        notice(LMH::String("Sound Vendor: ") + text(alGetString(AL_VENDOR)));
        notice(LMH::String("Sound Version: ") + text(alGetString(AL_VERSION)));
        notice(LMH::String("Supported OpenAL extensions: ") + text(alGetString(AL_EXTENSIONS)));
        probeSources();
    }
    // With false, no thread exists and the caller must run runUpdatePass itself for streams to
    // refill and ends to be noticed.
    if (startThread) {
        m_thread.reset(new cThread(makeDelegate(this, &SoundManager::threadProc), nullptr,
                                   LMH::String("Lumenhorn::Sound Update Thread")));
    }
}

// Both lists are only logged; alcOpenDevice(nullptr) opens the default device whatever they hold.
void SoundManager::openDevice() {
    const char* list = nullptr;
    const char* defaultName = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) {
        list = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
        defaultName = alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER);
    } else {
        list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
        defaultName = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    }
    notice(LMH::String("Sound devices list: ") + joinDeviceList(list));
    notice(LMH::String("Default sound device: ") + text(defaultName));
    m_device = alcOpenDevice(nullptr);
    if (!m_device) Debug::logLine("game", LEVEL_WARNING, LMH::String("   No sound device specified."));
}

// Counts how many sources can exist at once by making them one at a time, up to 256, until OpenAL
// refuses, then deletes them all.
void SoundManager::probeSources() {
    // Zero-filled so the one-by-one clean-up below skips slots that were never made.
    ALuint sources[256] = {};
    u32 count = 0;
    alGetError();
    while (count < 256) {
        alGenSources(1, &sources[count]);
        if (alGetError() != AL_NO_ERROR) break;
        ++count;
    }
    alDeleteSources(ALsizei(count), sources);
    // If the batch delete fails, each name that OpenAL still knows is deleted on its own.
    if (alGetError() != AL_NO_ERROR) {
        for (u32 i = 0; i < 256; ++i)
            if (sources[i] && alIsSource(sources[i])) alDeleteSources(1, &sources[i]);
    }
    // Leaves the flag clear after the deliberate failure that ended the loop.
    alGetError();
    m_maxSources = count;
    notice(LMH::String("Max Sound Sources: ") + LMH::String(std::to_string(count)));
}

SoundManager::~SoundManager() {
    // The thread goes first: nothing may refill or delete behind our back while we tear down.
    if (m_thread) {
        // requestStop only raises the flag; join waits for at most the current pass plus one 10 ms
        // slice.
        m_thread->requestStop();
        m_thread->join();
        m_thread.reset();
    }
    deleteEverything();
    if (m_device) {
        // The context is unbound before it is destroyed, and the device is closed last.
        alcMakeContextCurrent(nullptr);
        if (m_context) alcDestroyContext(static_cast<ALCcontext*>(m_context));
        alcCloseDevice(static_cast<ALCdevice*>(m_device));
    }
    // Nulled so hasDevice and hasContext report false afterwards.
    m_context = nullptr;
    m_device = nullptr;
}

// What is still alive at shut-down goes before the context does. Sounds that delete themselves
// have no other owner and are deleted here; the others only lose their manager.
void SoundManager::deleteEverything() {
    // Sounds that own themselves are only collected here; they are deleted below, after the source
    // table is gone.
    cScopedLock lock(m_sourceLock);
    std::vector<Sound*> selfOwned;
    for (auto& entry : m_sounds) {
        if (entry.second->isAutoDelete()) selfOwned.push_back(entry.second);
        else entry.second->detachManager();
    }
    for (auto& entry : m_musics) entry.second->detachManager();
    // Self-owned sounds lose their manager as well before they are deleted.
    for (Sound* sound : selfOwned) sound->detachManager();
    for (auto& entry : m_sources) {
        sSoundSource& record = entry.second;
        // Without a device no OpenAL call is made; the owned streamers are still freed.
        if (m_device) {
            alSourceStop(record.source);
            alSourcei(record.source, AL_BUFFER, 0);
        }
        delete record.streamer;
        record.streamer = nullptr;
        if (m_device) alDeleteSources(1, &record.source);
    }
    m_sources.clear();
    for (Sound* sound : selfOwned) delete sound;
    m_sounds.clear();
    m_musics.clear();
    m_finished.clear();
    // Buffers are deleted only after every source has been stopped and unbound, because OpenAL
    // refuses to delete a buffer still attached to a source.
    for (auto& entry : m_buffers) {
        ALuint buffer = entry.second;
        if (m_device) alDeleteBuffers(1, &buffer);
    }
    m_buffers.clear();
    m_bufferUses.clear();
    m_bufferTotal = 0;
    for (auto& entry : m_dataSources) delete entry.second.source;
    m_dataSources.clear();
    m_memoryDataTotal = 0;
    {
        // Taken inside m_sourceLock, as the lock order allows for the deletion lock.
        cScopedLock deletion(m_deletionLock);
        for (u32 buffer : m_deletionQueue) {
            ALuint name = buffer;
            if (m_device) alDeleteBuffers(1, &name);
        }
        m_deletionQueue.clear();
    }
}

u32 SoundManager::nowMs() const { return m_time ? m_time->getCurrentTime() : hostClockMs(); }

void SoundManager::threadProc(void*, bool* stopRequest) {
    while (!cThread::isStopRequested(stopRequest)) {
        // Timing uses nowMs, so a missing iTime falls back to the host clock.
        const u32 start = nowMs();
        runUpdatePass();
        const u32 spent = nowMs() - start;
        // Short slices, so that shutting down never waits a whole period.
        u32 left = spent >= UPDATE_PERIOD_MS ? 0 : UPDATE_PERIOD_MS - spent;
        // Example: a pass of 30 ms leaves 220 ms, slept as 22 slices of 10; a pass of 250 ms or
        // more leaves 0 and the next pass starts at once.
        while (left > 0 && !cThread::isStopRequested(stopRequest)) {
            const u32 slice = left < 10 ? left : 10;
            cThread::sleep(slice);
            left -= slice;
        }
    }
}

void SoundManager::runUpdatePass() {
    // Without a context there is nothing to refill or notice.
    if (!m_context) return;
    try {
        runPass();
    } catch (const Debug::Exception&) {
        // Logged when made; the thread goes on with the next pass.
    }
}

void SoundManager::runPass() {
    // The source lock covers the whole pass: OpenAL's error flag is one per context, and the
    // main thread's checked calls all run under this lock.
    cScopedLock lock(m_sourceLock);
    {
        cScopedLock deletion(m_deletionLock);
        // Clears the flag before the deletions so that stale errors do not mix with theirs.
        alGetError();
        for (auto it = m_deletionQueue.begin(); it != m_deletionQueue.end();) {
            ALuint buffer = *it;
            // A name OpenAL still knows after the delete is still in use; it stays queued and is
            // tried again on the next pass.
            alDeleteBuffers(1, &buffer);
            // Gone either way once OpenAL no longer knows the name; the error flag is shared
            // with the main thread, so it is not what decides.
            if (!alIsBuffer(buffer)) it = m_deletionQueue.erase(it);
            else ++it;
        }
        alGetError();
    }
    for (auto& entry : m_sources) {
        sSoundSource& record = entry.second;
        // Already reported and not played since; skipping it keeps it from being listed again
        // until playSource clears the flag.
        if (record.released) continue;
        if (record.streamer) {
            // A true result is taken as the stream's end: the source is reported and its streamer
            // deleted, so the next play builds a new one.
            if (record.streamer->update()) {
                appendFinished(record.source);
                delete record.streamer;
                record.streamer = nullptr;
            }
        } else if (record.buffer) {
            ALint state = 0;
            alGetSourcei(record.source, AL_SOURCE_STATE, &state);
            // A natural stop of a buffered sound; record.buffer stays set, so a later play reuses
            // it without loading again.
            if (state == AL_STOPPED) {
                ALint attached = 0;
                alGetSourcei(record.source, AL_BUFFER, &attached);
                if (attached) alSourcei(record.source, AL_BUFFER, 0);
                record.released = true;
                appendFinished(record.source);
            }
        }
    }
}

// Keeps each source at most once on the list; the search is linear.
void SoundManager::appendFinished(u32 source) {
    for (u32 finished : m_finished)
        if (finished == source) return;
    m_finished.push_back(source);
}

void SoundManager::update() {
    cScopedLock lock(m_sourceLock);
    if (m_finished.empty()) return;
    // The owner may destroy its sound (and so change the list) while it is told.
    const std::vector<u32> snapshot(m_finished.begin(), m_finished.end());
    for (u32 source : snapshot) {
        auto it = m_finished.begin();
        while (it != m_finished.end() && *it != source) ++it;
        if (it == m_finished.end()) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // A source playing or paused again stays listed and is looked at again next frame; only
        // stopped or never-played ones are reported and removed.
        if (state != AL_STOPPED && state != AL_INITIAL) continue;
        m_finished.erase(it);
        // A source is looked up in m_sounds first; only when it is not there is m_musics tried.
        auto sound = m_sounds.find(source);
        if (sound != m_sounds.end()) {
            sound->second->onFinished();
            continue;
        }
        auto music = m_musics.find(source);
        if (music != m_musics.end()) music->second->onFinished();
    }
}

u32 SoundManager::acquireSource(const LMH::String& name, NameProvider* provider) {
    // Needs a name now or a provider to ask later; otherwise no source is made.
    if (name.isEmpty() && !provider) return 0;
    if (!m_context) return 0;
    cScopedLock lock(m_sourceLock);
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    sSoundSource& record = m_sources[source];
    // Resets any leftover record filed under a name OpenAL has given out again.
    record = sSoundSource();
    record.source = source;
    record.provider = provider;
    record.name = name;
    return source;
}

iSound* SoundManager::createSoundFromData(NameProvider* provider) {
    // acquireSource takes and frees the source lock itself; it is taken again here for the map
    // insert.
    const u32 source = acquireSource(LMH::String(), provider);
    if (!source) return nullptr;
    Sound* sound = new Sound(this, source);
    cScopedLock lock(m_sourceLock);
    m_sounds[source] = sound;
    return sound;
}

iSound* SoundManager::createSound(const LMH::String& name) {
    const u32 source = acquireSource(name, nullptr);
    if (!source) return nullptr;
    Sound* sound = new Sound(this, source);
    cScopedLock lock(m_sourceLock);
    m_sounds[source] = sound;
    return sound;
}

iMusic* SoundManager::createMusic(NameProvider* provider) {
    const u32 source = acquireSource(LMH::String(), provider);
    if (!source) return nullptr;
    Music* music = new Music(this, source);
    cScopedLock lock(m_sourceLock);
    m_musics[source] = music;
    return music;
}

void SoundManager::setListenerPosition(const sVector3& position) {
    // The change event fires only when the position really changes; the value is kept even without
    // a context.
    if (sameVector(position, m_listenerPosition)) return;
    m_listenerPosition = position;
    if (m_context) alListener3f(AL_POSITION, position.x, position.y, position.z);
    m_listenerChanged.fire();
}

void SoundManager::setListenerOrientation(const sVector3& at, const sVector3& up) {
    // Unlike position, a new orientation fires no event.
    if (sameVector(at, m_listenerAt) && sameVector(up, m_listenerUp)) return;
    m_listenerAt = at;
    m_listenerUp = up;
    const ALfloat values[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    if (m_context) alListenerfv(AL_ORIENTATION, values);
}

void SoundManager::setMasterGain(f32 gain) {
    // Stored even without a context and set again on every call, with no equality check.
    m_masterGain = gain;
    if (m_context) alListenerf(AL_GAIN, gain);
}

u32 SoundManager::mapDistanceModel(u32 model, bool clamped) {
    // Example: (DISTANCE_LINEAR, true) gives AL_LINEAR_DISTANCE_CLAMPED; DISTANCE_NONE or any
    // unknown value gives AL_NONE.
    switch (model) {
    case DISTANCE_LINEAR: return clamped ? AL_LINEAR_DISTANCE_CLAMPED : AL_LINEAR_DISTANCE;
    case DISTANCE_INVERSE: return clamped ? AL_INVERSE_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE;
    case DISTANCE_EXPONENT: return clamped ? AL_EXPONENT_DISTANCE_CLAMPED : AL_EXPONENT_DISTANCE;
    default: return AL_NONE;
    }
}

void SoundManager::setDistanceModel(u32 model, bool clamped) {
    if (model == m_distanceModel && clamped == m_clamped) return;
    m_distanceModel = model;
    m_clamped = clamped;
    if (m_context) alDistanceModel(ALenum(mapDistanceModel(model, clamped)));
    m_listenerChanged.fire();
}

// Cached by name, including an all-zero result for a file no decoder reads, so it is not probed
// again. The returned reference stays valid because std::map inserts do not move elements.
const sSoundInfo& SoundManager::getSoundInfo(const LMH::String& name) {
    cScopedLock lock(m_infoLock);
    auto found = m_infos.find(name);
    if (found != m_infos.end()) return found->second;

    sSoundInfo info;
    // Opens the file just to learn its size.
    info.fileSize = iFileManager::getInstance()->open(name, 0)->getSize();
    iDataSource* data;
    // Files of at most 0x80000 bytes are marked to be held whole in memory.
    if (info.fileSize <= IN_MEMORY_FILE_LIMIT) {
        info.flags |= sSoundInfo::FLAG_IN_MEMORY;
        data = new DataSourceMemory(name);
    } else {
        data = new DataSourceFile(name);
    }
    std::unique_ptr<iSoundDecoder> decoder(createSoundDecoder(name, new sDataReader(data, true)));
    if (decoder) {
        const sSoundFormat format = decoder->open();
        if (format.channels > 2) {
            // Throwing caches nothing, so the same name is probed again on the next call.
            throw Debug::Exception(LMH::format(
                LMH::String("Error while opening the sound \"%1%\":\nThe number of channels is too high (%2%). Only "
                            "mono and stereo sounds are supported."),
                name, format.channels));
        }
        if (format.sampleRate > 44100) {
            throw Debug::Exception(LMH::format(
                LMH::String("Error while opening the sound \"%1%\":\nThe sample rate is too high (%2% Hz). The maximum "
                            "sample rate is 44100 Hz."),
                name, format.sampleRate));
        }
        decoder.reset();
        // Example: a 2.5 s sound is decoded whole into a cached buffer; a 3.0 s sound is streamed.
        if (format.length >= 3.0f) info.flags |= sSoundInfo::FLAG_STREAMED;
        info.length = format.length;
        info.pcmSize = format.pcmSize;
        info.channels = format.channels;
    }
    return m_infos.emplace(name, info).first->second;
}

u32 SoundManager::loadBuffer(const LMH::String& name, const sSoundInfo& info) {
    cScopedLock lock(m_bufferLock);
    auto cached = m_buffers.find(name);
    if (cached != m_buffers.end()) {
        // A cache hit only adds a use; the budget is checked only for new buffers.
        ++m_bufferUses[cached->second];
        return cached->second;
    }
    // Example: with 0x400000 bytes already cached, any further sound gives 0, and playSource then
    // streams it instead.
    if (u64(m_bufferTotal) + info.pcmSize > BUFFER_BUDGET) return 0;

    iDataSource* data = (info.flags & sSoundInfo::FLAG_IN_MEMORY) ? static_cast<iDataSource*>(new DataSourceMemory(name))
                                                                   : new DataSourceFile(name);
    std::unique_ptr<iSoundDecoder> decoder(createSoundDecoder(name, new sDataReader(data, true)));
    if (!decoder) return 0;
    const sSoundFormat format = decoder->open();
    if (format.channels == 0) return 0;
    // Sized by the pcmSize probed earlier; the decoder may give fewer bytes, and the loop stops at
    // its first 0.
    std::vector<u8> pcm(info.pcmSize);
    u32 got = 0;
    while (got < info.pcmSize) {
        const u32 n = decoder->read(pcm.data() + got, info.pcmSize - got);
        if (n == 0) break;
        got += n;
    }
    decoder.reset();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR || buffer == 0) return 0;
    const u32 alFormat = alFormatFor(format.channels, format.bytesPerSample);
    alBufferData(buffer, ALenum(alFormat), pcm.data(), ALsizei(wholeFrames(got, alFormat)), ALsizei(format.sampleRate));
    // Counts the probed pcmSize, not the bytes uploaded; destroySource gives back that same size
    // through releaseBuffer.
    m_bufferTotal += info.pcmSize;
    m_buffers[name] = buffer;
    m_bufferUses[buffer] = 1;
    return buffer;
}

void SoundManager::releaseBuffer(u32 buffer, u32 size) {
    cScopedLock lock(m_bufferLock);
    auto uses = m_bufferUses.find(buffer);
    if (uses == m_bufferUses.end()) return;
    // Only the last use deletes anything; earlier releases just count down.
    if (uses->second > 1) {
        --uses->second;
        return;
    }
    // The name map is keyed by file name, so the buffer's entry is found by a linear search.
    for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it) {
        if (it->second == buffer) {
            m_buffers.erase(it);
            break;
        }
    }
    ALuint name = buffer;
    alDeleteBuffers(1, &name);
    m_bufferUses.erase(uses);
    // Clamped so the total never wraps: with a total of 100 and a size of 150, it becomes 0.
    m_bufferTotal -= size <= m_bufferTotal ? size : m_bufferTotal;
}

iDataSource* SoundManager::acquireDataSource(const LMH::String& name) {
    // Probed before m_dataLock is taken, so the info lock is never taken inside the data lock.
    const sSoundInfo& info = getSoundInfo(name);
    cScopedLock lock(m_dataLock);
    auto cached = m_dataSources.find(name);
    if (cached != m_dataSources.end()) {
        ++cached->second.uses;
        return cached->second.source;
    }
    iDataSource* source;
    // Example: with 0x3C0000 bytes held and a 0x50000-byte file, the 0x400000 budget would be
    // passed, so the file is read from disk.
    if ((info.flags & sSoundInfo::FLAG_IN_MEMORY) && u64(m_memoryDataTotal) + info.fileSize <= MEMORY_DATA_BUDGET) {
        source = new DataSourceMemory(name);
        m_memoryDataTotal += info.fileSize;
    } else {
        source = new DataSourceFile(name);
    }
    sDataEntry& entry = m_dataSources[name];
    entry.source = source;
    entry.uses = 1;
    return source;
}

void SoundManager::releaseSource(const LMH::String& name) {
    if (name.isEmpty()) return;
    cScopedLock lock(m_dataLock);
    auto cached = m_dataSources.find(name);
    if (cached == m_dataSources.end()) {
        Debug::logLine(kChannel, LEVEL_WARNING,
                       LMH::String("SoundManager::releaseSource() : remove unused sound source"));
        return;
    }
    // The data source is deleted only when its last use is given back.
    if (--cached->second.uses > 0) return;
    iDataSource* source = cached->second.source;
    if (source->isMemory()) {
        const u32 size = source->size();
        // Clamped like the buffer total, so a larger size brings the count to 0 instead of
        // wrapping.
        m_memoryDataTotal -= size <= m_memoryDataTotal ? size : m_memoryDataTotal;
    }
    delete source;
    m_dataSources.erase(cached);
}

bool SoundManager::playSource(u32 source, bool resume) {
    if (source == 0) return false;
    cScopedLock lock(m_sourceLock);
    auto found = m_sources.find(source);
    if (found == m_sources.end()) return false;
    sSoundSource& record = found->second;
    // The provider is asked only while the name is empty; its answer is kept for later plays.
    if (record.name.isEmpty() && record.provider) record.name = record.provider->invoke();
    if (record.name.isEmpty()) return false;

    const sSoundInfo& info = getSoundInfo(record.name);
    // No decoder for the name, or a file it could not read: nothing to play.
    if (info.channels == 0) return false;
    if (!(info.flags & sSoundInfo::FLAG_STREAMED)) {
        // A resumed or already-loaded record keeps its buffer, and only the first play loads one.
        // A resume with no buffer finds 0 and falls through to streaming.
        const u32 buffer = (resume || record.buffer) ? record.buffer : loadBuffer(record.name, info);
        if (buffer) {
            record.buffer = buffer;
            alSourcei(source, AL_BUFFER, ALint(buffer));
        }
    }
    // Streamed files, and short ones whose buffer failed or did not fit the budget, play through a
    // streamer.
    if (!record.buffer && !record.streamer) {
        iDataSource* data = acquireDataSource(record.name);
        // One use of the cache entry per record, however often the record plays.
        if (record.holdsData) releaseSource(record.name);
        record.holdsData = true;
        // The data source stays owned by the cache entry; the record's use of it is given back
        // through releaseSource.
        iSoundDecoder* decoder = createSoundDecoder(record.name, new sDataReader(data, false));
        // holdsData is already set, so destroySource still gives back the use taken above.
        if (!decoder) return false;
        record.streamer = new SoundStreamer(this, decoder);
        record.streamer->attach(source);
    }
    auto sound = m_sounds.find(source);
    if (sound != m_sounds.end()) sound->second->setStereo(info.channels >= 2);

    // Played again: its natural end is to be noticed again.
    record.released = false;
    alGetError();
    alSourcePlay(source);
    // Success means only that OpenAL raised no error on the play call.
    return alGetError() == AL_NO_ERROR;
}

bool SoundManager::stopSource(u32 source) {
    cScopedLock lock(m_sourceLock);
    auto found = m_sources.find(source);
    if (found == m_sources.end()) return false;
    sSoundSource& record = found->second;
    // A stopped stream loses its streamer, so the next play starts a new one from the beginning.
    if (record.streamer) {
        record.streamer->stop();
        appendFinished(source);
        delete record.streamer;
        record.streamer = nullptr;
    } else if (record.buffer) {
        alSourceStop(source);
        // A buffered sound is reported once; record.buffer stays set, so playing again reuses it.
        bool listed = false;
        for (u32 finished : m_finished) listed = listed || finished == source;
        if (!listed) {
            record.released = true;
            m_finished.push_back(source);
        }
        alSourcei(source, AL_BUFFER, 0);
    }
    alGetError();
    // Stopped again in every case, and only this stop decides the result.
    alSourceStop(source);
    return alGetError() == AL_NO_ERROR;
}

void SoundManager::destroySource(u32 source) {
    if (source == 0) return;
    cScopedLock lock(m_sourceLock);
    auto found = m_sources.find(source);
    if (found != m_sources.end()) {
        sSoundSource& record = found->second;
        alSourceStop(source);
        alGetError();
        // Unbinding first lets releaseBuffer's delete succeed when this was the buffer's last use.
        alSourcei(source, AL_BUFFER, 0);
        if (record.buffer) {
            releaseBuffer(record.buffer, getSoundInfo(record.name).pcmSize);
        } else {
            delete record.streamer;
            record.streamer = nullptr;
        }
        if (record.holdsData) releaseSource(record.name);
        m_sources.erase(found);
    }
    // Done even without a record, so a source never leaves a stale finished entry or owner behind.
    m_finished.remove(source);
    m_musics.erase(source);
    m_sounds.erase(source);
    ALuint name = source;
    alDeleteSources(1, &name);
}

bool SoundManager::switchStream(u32 source) {
    cScopedLock lock(m_sourceLock);
    auto found = m_sources.find(source);
    if (found == m_sources.end()) return false;
    sSoundSource& record = found->second;
    const LMH::String next = record.provider ? record.provider->invoke() : LMH::String();
    // An empty name ends the stream: the streamer gets no further decoder.
    if (next.isEmpty()) {
        if (record.streamer) record.streamer->setDecoder(nullptr);
        return false;
    }
    // Not streaming: the old name's data use is given back and the record waits for its next play.
    if (!record.streamer) {
        // Not streaming now: the next play starts on the new name.
        if (record.holdsData) releaseSource(record.name);
        record.holdsData = false;
        record.name = next;
        return true;
    }
    iDataSource* data = nullptr;
    try {
        // May throw from getSoundInfo, for example for more than 2 channels or a sample rate above
        // 44100 Hz.
        data = acquireDataSource(next);
    } catch (const Debug::Exception&) {
        // Already logged. This may be the update thread, where nothing could catch it: the
        // stream ends here.
        record.streamer->setDecoder(nullptr);
        return false;
    }
    // A name with no decoder hands the streamer null, which ends the stream like an empty name.
    record.streamer->setDecoder(createSoundDecoder(next, new sDataReader(data, false)));
    // The new use is taken before the old one is given back: with the same name the count goes 1,
    // 2, 1, and the cached source is never deleted in between.
    if (record.holdsData) releaseSource(record.name);
    record.holdsData = true;
    record.name = next;
    return true;
}

f32 SoundManager::getSoundLength(u32 source) {
    cScopedLock lock(m_sourceLock);
    auto found = m_sources.find(source);
    // 0 for an unknown or still unnamed source; otherwise the file may be probed now.
    if (found == m_sources.end() || found->second.name.isEmpty()) return 0.0f;
    return getSoundInfo(found->second.name).length;
}

// Takes only the deletion lock, so it may be called without m_sourceLock; runPass drains the
// queue.
void SoundManager::queueBufferDeletion(u32 buffer) {
    cScopedLock lock(m_deletionLock);
    m_deletionQueue.push_back(buffer);
}

// Each of these readers takes the lock of the state it reads, so tests on any thread see whole
// values.
u32 SoundManager::getBufferTotal() {
    cScopedLock lock(m_bufferLock);
    return m_bufferTotal;
}

u32 SoundManager::getMemoryDataTotal() {
    cScopedLock lock(m_dataLock);
    return m_memoryDataTotal;
}

size_t SoundManager::getDeletionQueueSize() {
    cScopedLock lock(m_deletionLock);
    return m_deletionQueue.size();
}

size_t SoundManager::getFinishedCount() {
    cScopedLock lock(m_sourceLock);
    return m_finished.size();
}

u32 SoundManager::getSourceBuffer(u32 source) {
    cScopedLock lock(m_sourceLock);
    auto found = m_sources.find(source);
    return found == m_sources.end() ? 0 : found->second.buffer;
}

SoundStreamer* SoundManager::getSourceStreamer(u32 source) {
    cScopedLock lock(m_sourceLock);
    auto found = m_sources.find(source);
    return found == m_sources.end() ? nullptr : found->second.streamer;
}

u32 SoundManager::getBufferUseCount(u32 buffer) {
    cScopedLock lock(m_bufferLock);
    auto found = m_bufferUses.find(buffer);
    return found == m_bufferUses.end() ? 0 : found->second;
}
