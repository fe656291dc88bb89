#include "platform/ImageDecodeAhead.h"

#include <algorithm>

#include "core/Delegate.h"
#include "platform/TextureCreator.h"

namespace {

thread_local bool t_decodingAhead = false;

// What a worker throws to give an image back to the main thread; never leaves the worker.
struct sLeftToMainThread {};

// Keeps the thread's log lines in the list for the scope's life.
class cHeldLines {
public:
    explicit cHeldLines(std::vector<Debug::sHeldLogLine>& lines) { Debug::holdLogLines(&lines); }
    ~cHeldLines() { Debug::holdLogLines(nullptr); }
    cHeldLines(const cHeldLines&) = delete;
    cHeldLines& operator=(const cHeldLines&) = delete;
};

}  // namespace

// ---- cDecodedImage ----

std::unique_ptr<cDecodedImage> cDecodedImage::decode(const LMH::String& name, std::vector<u8> buffer) {
    std::unique_ptr<cDecodedImage> image;
    try {
        image.reset(new cDecodedImage);
        image->m_bytes = std::move(buffer);
        image->m_bytes.clear();
        cHeldLines held(image->m_lines);
        ImageSizeCallback* size = makeDelegate(image.get(), &cDecodedImage::onSize);
        ImagePixelCallback* pixels = makeDelegate(image.get(), &cDecodedImage::onRows);
        if (ImageSourceFactory factory = getImageSourceFactory()) {
            std::unique_ptr<iImageHelper> source(factory(name, size, pixels));
            if (source) source->decode(image->m_imageSize, image->m_textureSize);
        } else {
            delete size;
            delete pixels;
        }
    } catch (...) {
        return nullptr;
    }
    return image;
}

cDecodedImage::sStep& cDecodedImage::addStep(u32 x, u32 y, u32 width, u32 height) {
    sStep step;
    step.x = x;
    step.y = y;
    step.width = width;
    step.height = height;
    step.offset = m_bytes.size();
    step.linesBefore = m_lines.size();
    m_steps.push_back(step);
    return m_steps.back();
}

void cDecodedImage::onSize(iImageHelper*, u32 width, u32 height, eTextureFormat format) {
    sStep& step = addStep(0, 0, width, height);
    step.size = true;
    step.format = format;
    m_format = format;
    // The rows that follow fill the texture at most: one allocation instead of a growing copy.
    m_bytes.reserve(m_bytes.size() + std::size_t(width) * height * cTextureCreator::bytesPerPixel(format));
}

void cDecodedImage::onRows(iImageHelper*, u32 x, u32 y, u32 width, u32 height, const u8* pixels) {
    addStep(x, y, width, height).hasPixels = pixels != nullptr;
    if (!pixels) return;
    const std::size_t bytes = std::size_t(width) * height * cTextureCreator::bytesPerPixel(m_format);
    m_bytes.insert(m_bytes.end(), pixels, pixels + bytes);
}

void cDecodedImage::playBack(ImageSizeCallback& size, ImagePixelCallback& pixels, sPoint& imageSize,
                             sPoint& textureSize) const {
    std::size_t written = 0;
    auto writeLines = [&](std::size_t until) {
        for (; written < until; ++written)
            Debug::logLine(m_lines[written].channel.c_str(), m_lines[written].level, m_lines[written].text);
    };
    for (const sStep& step : m_steps) {
        writeLines(step.linesBefore);
        if (step.size)
            size.invoke(nullptr, step.width, step.height, step.format);
        else
            pixels.invoke(nullptr, step.x, step.y, step.width, step.height,
                          step.hasPixels ? m_bytes.data() + step.offset : nullptr);
    }
    writeLines(m_lines.size());
    imageSize = m_imageSize;
    textureSize = m_textureSize;
}

// ---- cImageDecodeAhead ----

int cImageDecodeAhead::defaultWorkerCount() {
    // Two keep ahead of the main thread's uploads; more slow those uploads down (the workers'
    // page faults and memory traffic meet the driver's) and the load with them.
    const int hardware = int(std::thread::hardware_concurrency());
    return hardware <= 1 ? 0 : std::min(hardware - 1, 2);
}

void cImageDecodeAhead::leaveFileWritesToMainThread() {
    if (t_decodingAhead) throw sLeftToMainThread();
}

cImageDecodeAhead::cImageDecodeAhead(const std::vector<LMH::String>& names, int workers) {
    if (workers < 0) workers = defaultWorkerCount();
    cTextureCreator* creator = cTextureCreator::getInstance();
    if (names.size() < 2 || workers == 0 || !creator || creator->getDecodeAhead()) return;
    m_entries.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        m_entries[i].name = names[i];
        m_byName.emplace(names[i], i);
    }
    m_window = std::size_t(workers) * 2;
    creator->setDecodeAhead(this);
    m_registered = true;
    m_threads.reserve(std::size_t(workers));
    for (int i = 0; i < workers; ++i) m_threads.emplace_back(&cImageDecodeAhead::work, this);
}

cImageDecodeAhead::~cImageDecodeAhead() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    cTextureCreator* creator = cTextureCreator::getInstance();
    if (m_registered && creator && creator->getDecodeAhead() == this) creator->setDecodeAhead(nullptr);
}

void cImageDecodeAhead::work() {
    t_decodingAhead = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_next >= m_entries.size() || m_held < m_window; });
        // The main thread may have taken entries ahead of the workers.
        while (m_next < m_entries.size() && m_entries[m_next].state != kWaiting) ++m_next;
        if (m_stop || m_next >= m_entries.size()) return;
        sEntry& entry = m_entries[m_next++];
        entry.state = kDecoding;
        ++m_held;
        const LMH::String name = entry.name;
        // The biggest spare buffer: the one least likely to grow.
        std::vector<u8> buffer;
        auto biggest = std::max_element(m_spare.begin(), m_spare.end(),
                                        [](const std::vector<u8>& a, const std::vector<u8>& b) {
                                            return a.capacity() < b.capacity();
                                        });
        if (biggest != m_spare.end()) {
            buffer = std::move(*biggest);
            m_spare.erase(biggest);
        }
        lock.unlock();
        std::unique_ptr<cDecodedImage> image = cDecodedImage::decode(name, std::move(buffer));
        lock.lock();
        if (entry.state == kTaken) {
            // The main thread did not wait for it.
            --m_held;
            if (image) keepBuffer(image->releaseBuffer());
        } else {
            entry.image = std::move(image);
            entry.state = kDone;
        }
        m_changed.notify_all();
    }
}

std::unique_ptr<cDecodedImage> cImageDecodeAhead::take(const LMH::String& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Of several entries with the name, the first one not taken.
    sEntry* entry = nullptr;
    const auto range = m_byName.equal_range(name);
    for (auto i = range.first; i != range.second && !entry; ++i)
        if (m_entries[i->second].state != kTaken) entry = &m_entries[i->second];
    if (!entry) return nullptr;
    // A worker that has not finished may be waiting for a core: the main thread does not wait.
    if (entry->state != kDone) {
        entry->state = kTaken;
        return nullptr;
    }
    entry->state = kTaken;
    --m_held;
    m_changed.notify_all();
    return std::move(entry->image);
}

void cImageDecodeAhead::recycle(std::unique_ptr<cDecodedImage> image) {
    if (!image) return;
    std::vector<u8> buffer = image->releaseBuffer();
    image.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    keepBuffer(std::move(buffer));
}

void cImageDecodeAhead::keepBuffer(std::vector<u8> buffer) {
    // As many as can be in use at once; more would only hold memory.
    if (m_spare.size() < m_window + m_threads.size()) m_spare.push_back(std::move(buffer));
}
