#pragma once
#include <cstddef>
#include <vector>

#include "core/Mutex.h"
#include "core/Types.h"

namespace Utils {

// A locked pool of fixed-size blocks carved from large chunks. Freed blocks are kept on a
// free list (linked through their first word) and reused last-in first-out; chunks go back
// to the heap only when the pool is destroyed.
class FixedPool {
public:
    FixedPool(u32 chunkSize, u32 blockSize, u32 alignment);
    virtual ~FixedPool();
    FixedPool(const FixedPool&) = delete;
    FixedPool& operator=(const FixedPool&) = delete;

    void* allocate();
    void free(void* block);

    u32 getBlockSize() const { return m_blockSize; }
    u32 getChunkCount() const;

private:
    struct sChunk {
        unsigned char* start;
        unsigned char* next;
        unsigned char* end;
    };

    std::vector<sChunk> m_chunks;
    void* m_freeHead = nullptr;
    u32 m_chunkSize;
    u32 m_blockSize;
    u32 m_alignment;
    mutable cMutex m_mutex;
};

}  // namespace Utils
