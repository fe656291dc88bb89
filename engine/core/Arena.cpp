#include "core/Arena.h"

#include "core/FixedPool.h"

namespace Utils {

namespace {

const std::size_t kChunkSize = 32768;
const std::size_t kHeader = alignof(std::max_align_t);  // the chunk link, padded
// Larger requests get a heap block of their own, so a chunk never wastes more than this.
const std::size_t kLargest = kChunkSize / 8;

static_assert(sizeof(void*) <= kHeader, "a block link must fit its header");

// Chunks go back here, not to the heap: a program that reads one document after another
// reuses warm pages instead of faulting in fresh ones for every document. Never destroyed, so
// that an arena released late in the program's exit still finds it.
FixedPool& chunkPool() {
    static FixedPool* pool = new FixedPool(u32(kChunkSize * 16), u32(kChunkSize), u32(alignof(std::max_align_t)));
    return *pool;
}

}  // namespace

void* Arena::allocateSlow(std::size_t size, std::size_t alignment) {
    if (size > kLargest) {
        if (size > std::size_t(-1) - kHeader) throw std::bad_alloc();
        sBlock* block = static_cast<sBlock*>(::operator new(kHeader + size));
        block->next = m_large;
        m_large = block;
        return reinterpret_cast<unsigned char*>(block) + kHeader;
    }
    sBlock* chunk = static_cast<sBlock*>(chunkPool().allocate());
    if (!chunk) throw std::bad_alloc();
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_next = reinterpret_cast<std::uintptr_t>(chunk) + kHeader;
    m_end = reinterpret_cast<std::uintptr_t>(chunk) + kChunkSize;
    return allocate(size, alignment);
}

void Arena::release() noexcept {
    while (m_chunks) {
        sBlock* next = m_chunks->next;
        chunkPool().free(m_chunks);
        m_chunks = next;
    }
    while (m_large) {
        sBlock* next = m_large->next;
        ::operator delete(m_large);
        m_large = next;
    }
    m_next = m_end = 0;
}

}  // namespace Utils
