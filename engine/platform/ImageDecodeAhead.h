#pragma once
// Decodes the images of a list of texture names on a few worker threads while the main thread
// makes the device textures in its own order. A worker only decodes: it records what the image
// source hands over (the size, the rows, its log lines) and the texture creator plays that back
// on the main thread. An image whose decode fails, or that would write a file (a cache copy), is
// left to the main thread, which decodes it as it always does: errors, their log lines and every
// file come out as without workers.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/LogHook.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "platform/ImageHelper.h"

// One decode as the image source made it.
class cDecodedImage {
public:
    // Decodes the name through the installed image source into the buffer given (its memory
    // reused); null when that failed or the image has to be decoded on the main thread.
    static std::unique_ptr<cDecodedImage> decode(const LMH::String& name, std::vector<u8> buffer = {});
    // The pixel buffer, for another decode.
    std::vector<u8> releaseBuffer() { return std::move(m_bytes); }

    // Hands the recorded calls and log lines to the callbacks and the log, in their order.
    void playBack(ImageSizeCallback& size, ImagePixelCallback& pixels, sPoint& imageSize, sPoint& textureSize) const;

private:
    struct sStep {
        bool size = false;
        u32 x = 0, y = 0, width = 0, height = 0;
        eTextureFormat format = TF_BGRA_8;
        std::size_t offset = 0;  // of the rows in m_bytes
        bool hasPixels = false;
        std::size_t linesBefore = 0;  // log lines written before this step
    };

    sStep& addStep(u32 x, u32 y, u32 width, u32 height);
    void onSize(iImageHelper* source, u32 width, u32 height, eTextureFormat format);
    void onRows(iImageHelper* source, u32 x, u32 y, u32 width, u32 height, const u8* pixels);

    std::vector<sStep> m_steps;
    std::vector<u8> m_bytes;
    std::vector<Debug::sHeldLogLine> m_lines;
    eTextureFormat m_format = TF_BGRA_8;
    sPoint m_imageSize, m_textureSize;
};

class cImageDecodeAhead {
public:
    // Registers with the texture creator and starts the workers (defaultWorkerCount() when
    // workers is negative). Idle, so that the main thread decodes everything itself, with fewer
    // than two names, no workers, no texture creator or another one registered already.
    explicit cImageDecodeAhead(const std::vector<LMH::String>& names, int workers = -1);
    // Stops and joins the workers; what nobody took is dropped.
    ~cImageDecodeAhead();
    cImageDecodeAhead(const cImageDecodeAhead&) = delete;
    cImageDecodeAhead& operator=(const cImageDecodeAhead&) = delete;

    // The name's recorded decode when a worker has finished it; null when the main thread is to
    // decode it: no worker finished it yet (the main thread never waits for one, which may be
    // waiting for a core), or the worker's decode failed. Each name once.
    std::unique_ptr<cDecodedImage> take(const LMH::String& name);
    // Keeps the pixel buffer of a played-back image for the next decode: fresh memory costs a
    // page fault per page, and the main thread's uploads wait on the same address space.
    void recycle(std::unique_ptr<cDecodedImage> image);

    bool isActive() const { return !m_threads.empty(); }

    // min(hardware threads - 1, 2); none on a single hardware thread.
    static int defaultWorkerCount();
    // Throws, on a worker, what leaves the image to the main thread: files are written there only.
    static void leaveFileWritesToMainThread();

private:
    enum eState { kWaiting, kDecoding, kDone, kTaken };
    struct sEntry {
        LMH::String name;
        eState state = kWaiting;
        std::unique_ptr<cDecodedImage> image;
    };

    void work();
    // With the lock held.
    void keepBuffer(std::vector<u8> buffer);

    std::vector<sEntry> m_entries;
    std::vector<std::vector<u8>> m_spare;  // buffers of played-back images
    std::multimap<LMH::String, std::size_t> m_byName;
    std::size_t m_next = 0;  // the first entry no worker has looked at
    std::size_t m_held = 0;  // in a worker's hand or decoded, not yet taken
    std::size_t m_window = 0;  // the most held at once: bounds the memory of decodes ahead
    bool m_stop = false;
    bool m_registered = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
};
