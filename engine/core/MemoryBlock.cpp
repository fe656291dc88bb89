/*
 * A byte block that owns its data or only points at someone else's. The m_owned flag decides
 * whether release, attach and the destructor delete the data. Moves hand the pointer and the flag
 * over and leave the source empty and non-owning, so exactly one object frees the data.
 */
#include "core/MemoryBlock.h"

#include <new>

#include "core/Exception.h"

cMemoryBlock::cMemoryBlock(void* data, u32 size, bool owned)
    : m_data(static_cast<u8*>(data)), m_size(size), m_owned(owned), m_used(0) {}

// Delegates to the default constructor first, so allocate's release sees null fields.
cMemoryBlock::cMemoryBlock(u32 size) : cMemoryBlock() { allocate(size); }

cMemoryBlock::cMemoryBlock(cMemoryBlock&& other) noexcept
    : m_data(other.m_data), m_size(other.m_size), m_owned(other.m_owned), m_used(other.m_used) {
    // Clearing the source keeps its destructor from freeing the data that moved here.
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_owned = false;
    other.m_used = 0;
}

cMemoryBlock& cMemoryBlock::operator=(cMemoryBlock&& other) noexcept {
    // Without this check, a self-move would release the data and then copy the cleared fields
    // back.
    if (this != &other) {
        release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_owned = other.m_owned;
        m_used = other.m_used;
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_owned = false;
        other.m_used = 0;
    }
    return *this;
}

void cMemoryBlock::attach(void* data, u32 size, bool owned) {
    // Re-attaching the same pointer keeps the data instead of deleting what is about to be
    // wrapped.
    if (m_owned && m_data != data) delete[] m_data;
    m_data = static_cast<u8*>(data);
    m_size = size;
    m_owned = owned;
    m_used = 0;
}

void cMemoryBlock::allocate(u32 size) {
    release();
    if (size == 0) return;
    u8* data = new (std::nothrow) u8[size];
    // release has already run, so the block stays empty when this throws.
    if (!data) throw Debug::Exception("Can't allocate the memory");
    m_data = data;
    m_size = size;
    m_owned = true;
}

void cMemoryBlock::release() {
    if (m_owned) delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_owned = false;
    m_used = 0;
}
