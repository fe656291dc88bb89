#pragma once
#include "core/Types.h"

// A byte block that frees its data only when it owns it; owned data comes from new u8[].
// Not copyable: two owners would free the data twice.
class cMemoryBlock {
public:
    cMemoryBlock() : m_data(nullptr), m_size(0), m_owned(false), m_used(0) {}
    cMemoryBlock(void* data, u32 size, bool owned);
    // Allocates size bytes and owns them; throws Debug::Exception when that fails.
    explicit cMemoryBlock(u32 size);
    cMemoryBlock(cMemoryBlock&& other) noexcept;
    cMemoryBlock& operator=(cMemoryBlock&& other) noexcept;
    cMemoryBlock(const cMemoryBlock&) = delete;
    cMemoryBlock& operator=(const cMemoryBlock&) = delete;
    ~cMemoryBlock() { release(); }

    // Frees the previous data when it was owned (and is not the new data); used becomes 0.
    void attach(void* data, u32 size, bool owned);
    // Sets the block up over existing data with used 0, like attach.
    void wrap(void* data, u32 size, bool owned) { attach(data, size, owned); }
    // Frees the previous owned data and allocates size bytes (none for 0). Throws Debug::Exception
    // "Can't allocate the memory" when the allocation fails, leaving the block empty.
    void allocate(u32 size);
    // Frees owned data and zeroes every field.
    void release();

    u8* getData() const { return m_data; }
    u32 getSize() const { return m_size; }
    bool isOwned() const { return m_owned; }
    u32 getUsed() const { return m_used; }
    void setUsed(u32 used) { m_used = used; }

private:
    u8* m_data;
    u32 m_size;
    bool m_owned;
    u32 m_used;
};
