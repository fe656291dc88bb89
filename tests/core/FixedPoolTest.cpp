/*
 * Checks the fixed-size block pool: how a requested size and alignment become the block size, that
 * freed blocks come back last-in-first-out before new ones are carved, that a new chunk is added
 * only when the current one has no room for a whole block, and that a block wider than a chunk is
 * refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "core/FixedPool.h"

using Utils::FixedPool;

namespace {
// True when p lies in the half-open range [start, start + size), compared as integer addresses.
bool inRange(const void* p, const void* start, std::size_t size) {
    auto a = reinterpret_cast<std::uintptr_t>(p);
    auto s = reinterpret_cast<std::uintptr_t>(start);
    return a >= s && a < s + size;
}
}  // namespace

TEST(FixedPool, BlockSizeHoldsALinkAndKeepsTheAlignment) {
    struct Case {
        u32 requested;
        u32 alignment;
        u32 expected;
    };
    // Each block is at least one pointer wide and rounded up to a multiple of the alignment: 10
    // with alignment 8 becomes 16, 33 becomes 40, and 20 with alignment 16 becomes 32.
    const Case cases[] = {
        {1, 1, u32(sizeof(void*))}, {1, 8, 8}, {10, 8, 16}, {32, 8, 32}, {33, 8, 40}, {20, 16, 32}, {5, 1, 8},
    };
    for (const Case& c : cases) {
        FixedPool pool(1024, c.requested, c.alignment);
        EXPECT_EQ(pool.getBlockSize(), c.expected) << c.requested << "/" << c.alignment;
    }
}

TEST(FixedPool, FreedBlocksAreReusedLastInFirstOut) {
    FixedPool pool(1024, 32, 8);
    void* a = pool.allocate();
    void* b = pool.allocate();
    void* c = pool.allocate();
    ASSERT_TRUE(a && b && c);
    // Fresh blocks are carved one after another, so consecutive allocations sit exactly one block
    // size apart.
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 32);
    pool.free(a);
    pool.free(c);
    EXPECT_EQ(pool.allocate(), c);
    EXPECT_EQ(pool.allocate(), a);
    // Free list empty again: carving goes on after the last carved block.
    void* d = pool.allocate();
    // a, b and c were carved at offsets 0, 32 and 64, so d comes from offset 96 of the same chunk.
    EXPECT_EQ(static_cast<char*>(d) - static_cast<char*>(c), 32);
    EXPECT_EQ(pool.getChunkCount(), 1u);
    for (void* p : {a, b, c, d}) pool.free(p);
}

TEST(FixedPool, ABlockLargerThanTheChunkIsRefused) {
    // A 16-byte chunk cannot hold a 32-byte block, so each call returns null and no chunk is
    // created; a chunk exactly one block wide is enough.
    FixedPool pool(16, 32, 8);
    EXPECT_EQ(pool.allocate(), nullptr);
    EXPECT_EQ(pool.allocate(), nullptr);
    EXPECT_EQ(pool.getChunkCount(), 0u);
    FixedPool exact(32, 32, 8);
    EXPECT_NE(exact.allocate(), nullptr);
}

TEST(FixedPool, AFullChunkIsFollowedByANewOne) {
    const u32 kChunk = 100;  // room for three 32-byte blocks, with a tail too small for a fourth
    FixedPool pool(kChunk, 32, 8);
    EXPECT_EQ(pool.getChunkCount(), 0u);
    void* first = pool.allocate();
    std::vector<void*> blocks = {first};
    for (int i = 0; i < 2; ++i) blocks.push_back(pool.allocate());
    EXPECT_EQ(pool.getChunkCount(), 1u);
    void* fourth = pool.allocate();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(pool.getChunkCount(), 2u);
    // The fourth block comes from the second chunk, outside the first chunk's 100 bytes.
    EXPECT_FALSE(inRange(fourth, first, kChunk));
    blocks.push_back(fourth);
    std::set<void*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), blocks.size());
    for (void* p : blocks) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
        std::memset(p, 0xAB, 32);  // whole block writable (AddressSanitizer checks the bounds)
    }
    for (void* p : blocks) pool.free(p);
    EXPECT_EQ(pool.allocate(), fourth);  // the newest free block first, from either chunk
    // Freeing every block does not give a chunk back: the count stays at two.
    EXPECT_EQ(pool.getChunkCount(), 2u);
}

TEST(FixedPool, LargeAlignmentIsKept) {
    // 24 rounded up to alignment 64 gives 64-byte blocks; a 4096-byte chunk holds 64 of them, so
    // 100 allocations spill into a second chunk whose blocks must be 64-aligned as well.
    FixedPool pool(4096, 24, 64);
    EXPECT_EQ(pool.getBlockSize(), 64u);
    for (int i = 0; i < 100; ++i) {
        void* p = pool.allocate();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
    }
}
