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
    // Refills the processed buffers; true once the stream has ended (no decoder left) and its
    // last blocks have played and left the source.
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
    // The rate and OpenAL format of one block.
    struct sBlockFormat {
        u32 rate = 0;
        u32 format = 0;
        bool operator!=(const sBlockFormat& other) const { return rate != other.rate || format != other.format; }
    };

    // Deletes the buffers still held (under the streamer's lock); one still queued goes to the
    // manager's deletion queue.
    void deleteBuffers();
    // Opens the decoder and takes block size, rate and format from it; false for a zero format.
    bool takeFormat(u32& blockSize, u32& rate, u32& format);
    sBlockFormat currentFormat() const { return sBlockFormat{m_sampleRate, m_format}; }
    // Fills one block from the decoder, switching tracks at each end; the bytes read and their
    // format. A block never spans a change of format: the new track starts the next block.
    u32 readBlock(u8* block, sBlockFormat& format);
    // Fills the buffer and queues it, or holds it back while the source still has blocks of
    // another format queued (OpenAL refuses to mix formats in one queue).
    void queueBlock(u32 buffer, const u8* block, u32 size, const sBlockFormat& format);
    // Queues the held buffer once the source's queue is empty.
    void queueHeld();
    u32 queuedCount() const;

    SoundManager* m_manager;
    u32 m_source = 0;
    u32 m_buffers[2] = {0, 0};
    iSoundDecoder* m_decoder;
    u32 m_blockSize = 0;
    u32 m_sampleRate = 0;
    u32 m_format = 0;
    // The format of the blocks on the source's queue, and a filled buffer of the next format that
    // waits for them to finish (0 when none).
    sBlockFormat m_queuedFormat;
    u32 m_held = 0;
    sBlockFormat m_heldFormat;
    cMutex m_lock;
};
