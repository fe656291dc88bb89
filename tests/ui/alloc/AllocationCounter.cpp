/*
 * Replaces the global plain and array operator new and delete so that each allocation bumps a
 * per-thread counter before taking memory from malloc; the deletes hand blocks back with free, and
 * allocations() reads the counter.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::uint64_t t_allocations = 0;

void* allocate(std::size_t size) {
    ++t_allocations;
    // A zero-byte request asks malloc for one byte, so new still returns a distinct non-null
    // block.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

}  // namespace

namespace alloccount {

std::uint64_t allocations() { return t_allocations; }

}  // namespace alloccount

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
