#include "media/SoundStreamer.h"

#include <AL/al.h>

#include <memory>

#include "core/LogHook.h"
#include "media/SoundDecoder.h"
#include "media/SoundManager.h"

u32 alFormatFor(u32 channels, u32 bytesPerSample);  // SoundManager.cpp
u32 wholeFrames(u32 bytes, u32 alFormat);            // SoundManager.cpp

namespace {

// One scratch block for every streamer, made by the first and kept for the program's life.
cMutex& scratchLock() {
    static cMutex lock;
    return lock;
}
u8* scratchBlock() {
    static std::unique_ptr<u8[]> block(new u8[SoundStreamer::SCRATCH_SIZE]);
    return block.get();
}

// Tracks that give nothing, one after another, before the stream is given up: a playlist of
// broken files must not spin the update thread for ever.
const u32 kMaxEmptySwitches = 4;

}  // namespace

SoundStreamer::SoundStreamer(SoundManager* manager, iSoundDecoder* decoder) : m_manager(manager), m_decoder(decoder) {
    {
        cScopedLock lock(scratchLock());
        scratchBlock();
    }
    alGenBuffers(2, m_buffers);
}

SoundStreamer::~SoundStreamer() {
    cScopedLock lock(m_lock);
    deleteBuffers();
    delete m_decoder;
    m_decoder = nullptr;
}

bool SoundStreamer::takeFormat(u32& blockSize, u32& rate, u32& format) {
    const sSoundFormat f = m_decoder->open();
    if (f.channels == 0 || f.sampleRate == 0 || f.bytesPerSample == 0) return false;
    const u32 frame = f.channels * f.bytesPerSample;
    blockSize = (f.sampleRate * frame + frame - 1) / frame * frame;
    if (blockSize > SCRATCH_SIZE) blockSize = SCRATCH_SIZE / frame * frame;
    rate = f.sampleRate;
    format = alFormatFor(f.channels, f.bytesPerSample);
    return true;
}

void SoundStreamer::attach(u32 source) {
    cScopedLock lock(m_lock);
    m_source = source;
    if (!m_decoder) return;
    if (!takeFormat(m_blockSize, m_sampleRate, m_format)) {
        delete m_decoder;
        m_decoder = nullptr;
        return;
    }
    cScopedLock scratch(scratchLock());
    u8* block = scratchBlock();
    for (ALuint buffer : m_buffers) {
        sBlockFormat format;
        const u32 got = readBlock(block, format);
        if (got == 0) break;
        queueBlock(buffer, block, got, format);
    }
}

void SoundStreamer::setDecoder(iSoundDecoder* decoder) {
    cScopedLock lock(m_lock);
    delete m_decoder;
    m_decoder = decoder;
    if (!m_decoder) return;
    u32 blockSize = 0, rate = 0, format = 0;
    // A track that can't be read gives no bytes and the next one is asked for.
    if (!takeFormat(blockSize, rate, format)) return;
    if (blockSize != m_blockSize || rate != m_sampleRate || format != m_format) {
        Debug::logLine("sound", LEVEL_ERROR, LMH::String("Incorrect sound stream change"));
        m_blockSize = blockSize;
        m_sampleRate = rate;
        m_format = format;
    }
}

u32 SoundStreamer::readBlock(u8* block, sBlockFormat& format) {
    format = currentFormat();
    u32 got = 0;
    u32 emptySwitches = 0;
    while (got < m_blockSize && m_decoder) {
        const u32 n = m_decoder->read(block + got, m_blockSize - got);
        if (n > 0) {
            got += n;
            emptySwitches = 0;
            continue;
        }
        if (++emptySwitches > kMaxEmptySwitches) {
            setDecoder(nullptr);
            break;
        }
        // A track whose data ends inside a frame: the next one starts on a whole frame.
        got = wholeFrames(got, format.format);
        // Re-enters setDecoder through the manager; the lock is ours already.
        m_manager->switchStream(m_source);
        if (got == 0) format = currentFormat();
        else if (currentFormat() != format) break;
    }
    return wholeFrames(got, format.format);
}

void SoundStreamer::queueBlock(u32 buffer, const u8* block, u32 size, const sBlockFormat& format) {
    ALuint name = buffer;
    alBufferData(name, ALenum(format.format), block, ALsizei(size), ALsizei(format.rate));
    if (queuedCount() > 0 && format != m_queuedFormat) {
        m_held = buffer;
        m_heldFormat = format;
        return;
    }
    alSourceQueueBuffers(m_source, 1, &name);
    m_queuedFormat = format;
}

void SoundStreamer::queueHeld() {
    if (!m_held || queuedCount() > 0) return;
    ALuint name = m_held;
    alSourceQueueBuffers(m_source, 1, &name);
    m_queuedFormat = m_heldFormat;
    m_held = 0;
}

u32 SoundStreamer::queuedCount() const {
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    return queued > 0 ? u32(queued) : 0;
}

bool SoundStreamer::update() {
    cScopedLock lock(m_lock);
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    if (processed > 0) {
        cScopedLock scratch(scratchLock());
        u8* block = scratchBlock();
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_source, 1, &buffer);
            if (!buffer) break;
            // The blocks of the former format have all played: the held one goes first.
            queueHeld();
            sBlockFormat format;
            const u32 got = m_decoder ? readBlock(block, format) : 0;
            // An empty block is not queued: the stream has ended and the buffer stays free.
            if (got == 0) continue;
            queueBlock(buffer, block, got, format);
        }
    }
    queueHeld();
    ALint state = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    const u32 queued = queuedCount();
    if (state != AL_PLAYING && state != AL_PAUSED && queued > 0) alSourcePlay(m_source);
    // Ended once the last blocks have played and left the source: nothing stale stays queued
    // for the next play of the source, and the buffers can be deleted.
    return m_decoder == nullptr && !m_held && queued == 0;
}

void SoundStreamer::stop() {
    cScopedLock lock(m_lock);
    alSourceStop(m_source);
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
    }
    deleteBuffers();
}

void SoundStreamer::deleteBuffers() {
    m_held = 0;
    for (u32& buffer : m_buffers) {
        if (!buffer) continue;
        ALuint name = buffer;
        alDeleteBuffers(1, &name);
        // Refused only while still queued on a source; the manager retries it later.
        if (alIsBuffer(name)) m_manager->queueBufferDeletion(buffer);
        // Never deleted a second time: OpenAL hands freed names out again.
        buffer = 0;
    }
}

bool SoundStreamer::hasEnded() {
    cScopedLock lock(m_lock);
    return m_decoder == nullptr;
}
