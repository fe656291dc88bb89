#pragma once
// Feeds a streamed source from a decoder through two OpenAL buffers of one second each, refilled
// by the sound manager's update thread.
#include "core/Mutex.h"
#include "core/Types.h"

class iSoundDecoder;
class SoundManager;

class SoundStreamer {
public:
    enum : u32 { SCRATCH_SIZE = 177424 };

    // Takes the decoder; generates the two buffers.
    SoundStreamer(SoundManager* manager, iSoundDecoder* decoder);
    // Deletes the buffers it still has; one that OpenAL still holds queued goes to the manager's
    // deletion queue.
    virtual ~SoundStreamer();
    // Opens the decoder and queues the first two blocks on the source.
    virtual void attach(u32 source);
    // Refills the processed buffers; true once the stream has ended (no decoder left).
    virtual bool update();
    // The next track's decoder (taken), or null to end the stream.
    virtual void setDecoder(iSoundDecoder* decoder);
    // Stops the source and deletes both buffers.
    virtual void stop();

    u32 getBlockSize() const { return m_blockSize; }
    u32 getSampleRate() const { return m_sampleRate; }
    u32 getBuffer(u32 index) const { return m_buffers[index]; }
    bool hasEnded();

private:
    // Deletes the buffers still held (under the streamer's lock); one still queued goes to the
    // manager's deletion queue.
    void deleteBuffers();
    // Opens the decoder and takes block size, rate and format from it; false for a zero format.
    bool takeFormat(u32& blockSize, u32& rate, u32& format);
    // Fills one block from the decoder, switching tracks at each end; the bytes read.
    u32 readBlock(u8* block);

    SoundManager* m_manager;
    u32 m_source = 0;
    u32 m_buffers[2] = {0, 0};
    iSoundDecoder* m_decoder;
    u32 m_blockSize = 0;
    u32 m_sampleRate = 0;
    u32 m_format = 0;
    cMutex m_lock;
};
