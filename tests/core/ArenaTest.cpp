/*
 * Checks the arena from outside. The first test makes mixed small and large requests and checks
 * that every piece is aligned and does not overlap another, over two rounds with a release between
 * them. The second test checks that maps copied from an arena-backed map keep working after the
 * arena is released. expectApart is the shared overlap check, and it writes to every byte it
 * checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/Arena.h"

using Utils::Arena;
using Utils::ArenaAllocator;

namespace {

// One allocation handed out by the arena, with its start and the byte count that was requested.
struct Piece {
    unsigned char* at;
    std::size_t size;
};

// Fills every piece with its own byte, then checks that none was overwritten by another.
void expectApart(const std::vector<Piece>& pieces) {
    // All writes happen before any read, so a later piece that overlapped an earlier one would
    // already have changed that piece's mark when it is checked.
    for (std::size_t i = 0; i < pieces.size(); ++i) std::memset(pieces[i].at, int(i & 0xFF), pieces[i].size);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t k = 0; k < pieces[i].size; ++k) {
            ASSERT_EQ(pieces[i].at[k], (unsigned char)(i & 0xFF)) << "piece " << i << " byte " << k;
        }
    }
}

}  // namespace

TEST(Arena, PiecesAreAlignedAndApartAcrossChunksAndLargeBlocks) {
    struct Request {
        std::size_t size;
        std::size_t alignment;
    };
    // Small ones fill chunks; the large ones get blocks of their own between them.
    const Request requests[] = {{1, 1}, {3, 2}, {24, 8}, {48, 16}, {7, 4}, {5000, 8}, {4096, 16}, {100000, 8}, {1, 16}};
    Arena arena;
    // Each round makes 900 allocations, which is 100 repeats of the 9 requests, so the second
    // round checks the arena after a release as well as when fresh.
    for (int round = 0; round < 2; ++round) {
        std::vector<Piece> pieces;
        for (int repeat = 0; repeat < 100; ++repeat) {
            for (const Request& r : requests) {
                void* p = arena.allocate(r.size, r.alignment);
                ASSERT_NE(p, nullptr);
                // Alignment is checked on the address value, so even the {1, 16} request that
                // follows a 100000-byte block must start on a 16-byte boundary.
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % r.alignment, 0u) << r.size << "/" << r.alignment;
                pieces.push_back(Piece{static_cast<unsigned char*>(p), r.size});
            }
        }
        expectApart(pieces);
        // Released memory is given out again.
        arena.release();
    }
}

TEST(Arena, CopiesOfArenaContainersAreTheirHoldersOwn) {
    typedef std::map<int, int, std::less<int>, ArenaAllocator<std::pair<const int, int>>> Map;
    Arena arena;
    std::unique_ptr<Map> copied;
    Map assigned;
    {
        Map inArena((ArenaAllocator<std::pair<const int, int>>(&arena)));
        for (int i = 0; i < 100; ++i) inArena[i] = i * i;
        // Copy construction here and copy assignment below must both give a map whose allocator
        // has no arena, so the copies' nodes are not in the arena that is released below.
        copied.reset(new Map(inArena));
        EXPECT_EQ(copied->get_allocator().arena(), nullptr);
        assigned = inArena;
        EXPECT_EQ(assigned.get_allocator().arena(), nullptr);
    }
    arena.release();

    // After the release, each copy is read, shrunk and grown, and it must still hold 100 entries
    // after one erase and one insert.
    for (Map* map : {copied.get(), &assigned}) {
        ASSERT_EQ(map->size(), 100u);
        EXPECT_EQ(map->at(9), 81);
        map->erase(9);
        (*map)[1000] = 1;
        EXPECT_EQ(map->size(), 100u);
    }
}
