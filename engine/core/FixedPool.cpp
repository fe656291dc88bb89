#include "core/FixedPool.h"

#include <cassert>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PV_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PV_HAS_ASAN 1
#endif
#endif

#ifdef PV_HAS_ASAN
#include <sanitizer/asan_interface.h>
// Poison free blocks so that a use after free of a pooled object is still reported.
#define PV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define PV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define PV_POISON(p, n) ((void)(p), (void)(n))
#define PV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Utils {

namespace {
// Chunks start on a power of two at least as strict as the block alignment (aligned new
// accepts nothing else), so every block carved at a multiple of the block size keeps it.
std::size_t chunkAlignment(u32 alignment) {
    std::size_t a = alignof(std::max_align_t);
    while (a < alignment) a <<= 1;
    return a;
}
}  // namespace

FixedPool::FixedPool(u32 chunkSize, u32 blockSize, u32 alignment)
    : m_chunkSize(chunkSize), m_alignment(alignment) {
    assert(alignment != 0);
    if (m_alignment == 0) m_alignment = 1;
    // The free list lives in the first word of a free block, so a block holds at least a pointer.
    u64 size = blockSize < sizeof(void*) ? u64(sizeof(void*)) : u64(blockSize);
    size = (size + m_alignment - 1) / m_alignment * m_alignment;
    // A block that cannot fit any chunk is never handed out, whatever its exact size.
    m_blockSize = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(size);
}

FixedPool::~FixedPool() {
    for (sChunk& c : m_chunks) {
        PV_UNPOISON(c.start, c.end - c.start);
        ::operator delete(c.start, std::align_val_t(chunkAlignment(m_alignment)));
    }
}

void* FixedPool::allocate() {
    cScopedLock lock(m_mutex);
    if (m_freeHead) {
        void* block = m_freeHead;
        PV_UNPOISON(block, m_blockSize);
        m_freeHead = *static_cast<void**>(block);
        return block;
    }
    if (!m_chunks.empty()) {
        sChunk& c = m_chunks.back();
        if (std::size_t(c.end - c.next) >= m_blockSize) {
            void* block = c.next;
            c.next += m_blockSize;
            PV_UNPOISON(block, m_blockSize);
            return block;
        }
    }
    if (m_blockSize > m_chunkSize) return nullptr;
    const std::align_val_t chunkAlign = std::align_val_t(chunkAlignment(m_alignment));
    void* mem = ::operator new(m_chunkSize, chunkAlign, std::nothrow);
    if (!mem) return nullptr;
    unsigned char* start = static_cast<unsigned char*>(mem);
    try {
        m_chunks.push_back(sChunk{start, start + m_blockSize, start + m_chunkSize});
    } catch (const std::bad_alloc&) {
        ::operator delete(mem, chunkAlign);
        return nullptr;
    }
    PV_POISON(start + m_blockSize, m_chunkSize - m_blockSize);
    return start;
}

void FixedPool::free(void* block) {
    if (!block) return;
    cScopedLock lock(m_mutex);
    *static_cast<void**>(block) = m_freeHead;
    m_freeHead = block;
    // allocate unpoisons the block before it reads the link.
    PV_POISON(block, m_blockSize);
}

u32 FixedPool::getChunkCount() const {
    cScopedLock lock(m_mutex);
    return u32(m_chunks.size());
}

}  // namespace Utils
