#pragma once
// Bump allocation for a structure that goes all at once (an xml document's tree): nothing is
// freed singly and nothing placed in an arena is destroyed. Its owner releases whatever the
// objects hold before it releases the arena. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace Utils {

class Arena {
public:
    Arena() noexcept {}
    ~Arena() { release(); }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // size at least 1; alignment a power of two, at most alignof(std::max_align_t). Throws
    // std::bad_alloc when no memory is left.
    void* allocate(std::size_t size, std::size_t alignment) {
        const std::uintptr_t at = (m_next + (alignment - 1)) & ~std::uintptr_t(alignment - 1);
        if (at + size <= m_end) {
            m_next = at + size;
            return reinterpret_cast<void*>(at);
        }
        return allocateSlow(size, alignment);
    }

    // Gives all memory back; the arena can be used again.
    void release() noexcept;

private:
    struct sBlock {
        sBlock* next;
    };

    void* allocateSlow(std::size_t size, std::size_t alignment);

    std::uintptr_t m_next = 0;
    std::uintptr_t m_end = 0;
    sBlock* m_chunks = nullptr;  // from the shared chunk pool
    sBlock* m_large = nullptr;   // one heap block per allocation too large for a chunk
};

// Allocator of containers whose nodes live in an arena. Their elements are never destroyed
// (the arena's owner releases what they hold). Without an arena it is the heap and an ordinary
// allocator: a copy of an arena container takes that one, so the copy is its holder's own and
// may outlive the arena.
template <class T>
class ArenaAllocator {
public:
    typedef T value_type;
    typedef std::false_type is_always_equal;
    typedef std::false_type propagate_on_container_copy_assignment;
    typedef std::false_type propagate_on_container_move_assignment;
    typedef std::false_type propagate_on_container_swap;

    ArenaAllocator() noexcept {}
    explicit ArenaAllocator(Arena* arena) noexcept : m_arena(arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : m_arena(other.arena()) {}

    T* allocate(std::size_t n) {
        if (!m_arena) return std::allocator<T>().allocate(n);
        if (n == 0 || n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(m_arena->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (!m_arena) std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    void destroy(U* p) noexcept {
        if (!m_arena) p->~U();
    }
    ArenaAllocator select_on_container_copy_construction() const noexcept { return ArenaAllocator(); }

    Arena* arena() const noexcept { return m_arena; }

private:
    Arena* m_arena = nullptr;
};

template <class T, class U>
bool operator==(const ArenaAllocator<T>& a, const ArenaAllocator<U>& b) noexcept {
    return a.arena() == b.arena();
}
template <class T, class U>
bool operator!=(const ArenaAllocator<T>& a, const ArenaAllocator<U>& b) noexcept {
    return a.arena() != b.arena();
}

}  // namespace Utils
