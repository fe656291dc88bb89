/*
 * Serialises parsed levels into the binary level pack. The pack holds a header with magic and
 * level count, then one index offset per level, then each level's fixed-size block followed by its
 * table, group, phone-call and car-time records. buildLevelPack sizes the header and index up
 * front, then appends every level through grow, which zero-fills, so any byte not written reads as
 * 0. writeLevelPack puts the finished bytes in a file.
 */
#include "LevelPackWriter.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

using namespace LevelPackLayout;

namespace {

// Returns a pointer to the new zeroed tail. It must be used before the next grow, because resizing
// may move the buffer.
u8* grow(std::vector<u8>& bytes, std::size_t count) {
    bytes.resize(bytes.size() + count, 0);
    return bytes.data() + bytes.size() - count;
}

void appendLevel(std::vector<u8>& bytes, const sLevelData& level) {
    u8* block = grow(bytes, kBlockSize);
    writeLeF64(block + kSpeed, level.speed);
    writeLe32(block + kTime, level.time);
    writeLe32(block + kGoal, level.goal);
    writeLe32(block + kExpertGoal, level.expertGoal);
    block[kStartMood] = level.startMood;
    std::memcpy(block + kWalkGrid, level.walkGrid, kGridCells);
    block[kPodium] = level.hasPodium;
    block[kDrinkStation] = level.hasDrinkStation;
    block[kSnackStation] = level.hasSnackStation;
    block[kPhone] = level.hasPhone;
    block[kDriveOpen] = level.driveOpen;
    // These counts tell the reader how many records of each kind follow the block, and the loops
    // below append them in the same order: tables, groups, calls, cars.
    writeLe32(block + kTableCount, u32(level.tables.size()));
    writeLe32(block + kGroupCount, u32(level.groups.size()));
    writeLe32(block + kPhoneCallCount, u32(level.phoneCalls.size()));
    writeLe32(block + kCarCount, u32(level.carTimes.size()));

    for (const sTableRecord& table : level.tables) {
        u8* at = grow(bytes, kTableRecordSize);
        at[kTablePlacement] = table.placement;
        writeLe32(at + kTableSeats, table.seats);
        for (u32 i = 0; i < kMaxSeats; ++i) writeLe32(at + kTableSeatValues + 4 * i, table.seatValues[i]);
        // Signed control coordinates are stored as their 32-bit two's-complement pattern.
        writeLe32(at + kTableControlX, u32(table.controlX));
        writeLe32(at + kTableControlY, u32(table.controlY));
    }
    for (const sGroupRecord& group : level.groups) {
        u8* at = grow(bytes, kGroupRecordSize);
        writeLe32(at + kGroupMemberCount, group.memberCount);
        writeLe32(at + kGroupArrival, group.arrivalTime);
        for (u32 i = 0; i < kMaxMembers; ++i) {
            writeLe32(at + kGroupLooks + 4 * i, group.looks[i]);
            writeLe32(at + kGroupColors + 4 * i, group.colors[i]);
        }
        at[kGroupHasSnackOrderDelay] = group.hasSnackOrderDelay;
        writeLe32(at + kGroupSnackOrderDelay, group.snackOrderDelay);
        at[kGroupHasSnackEatDelay] = group.hasSnackEatDelay;
        writeLe32(at + kGroupSnackEatDelay, group.snackEatDelay);
    }
    for (const sPhoneCallRecord& call : level.phoneCalls) {
        u8* at = grow(bytes, kPhoneCallRecordSize);
        writeLe32(at + kPhoneCallDelay, call.delay);
        at[kPhoneCallGroupSize] = call.groupSize;
        at[kPhoneCallTable] = call.tableNumber;
    }
    for (u32 time : level.carTimes) writeLe32(grow(bytes, kCarTimeSize), time);
}

}  // namespace

std::vector<u8> buildLevelPack(const std::vector<sLevelData>& levels) {
    // The header and index come first. Three levels need kHeaderSize + 3 * kIndexEntrySize zeroed
    // bytes before the first block.
    const u64 indexEnd = kHeaderSize + u64(levels.size()) * kIndexEntrySize;
    if (indexEnd > std::numeric_limits<u32>::max()) throw std::length_error("too many levels for one pack");
    std::vector<u8> bytes(std::size_t(indexEnd), 0);
    writeLe32(bytes.data() + kHeaderMagic, kMagic);
    writeLe32(bytes.data() + kHeaderLevelCount, u32(levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The reader seeks with a signed 32-bit offset.
        if (bytes.size() > u64(std::numeric_limits<i32>::max())) throw std::length_error("the pack outgrows 32-bit offsets");
        // Each index entry holds the offset where that level's block starts, which is the buffer
        // size just before it is appended.
        writeLe32(bytes.data() + kHeaderSize + i * kIndexEntrySize, u32(bytes.size()));
        appendLevel(bytes, levels[i]);
    }
    // This check runs after the last level, because its records can push the size past the limit
    // even when its start offset fitted.
    if (bytes.size() > std::numeric_limits<u32>::max()) throw std::length_error("the pack outgrows 32-bit offsets");
    return bytes;
}

bool writeLevelPack(const std::vector<sLevelData>& levels, const std::string& path) {
    const std::vector<u8> bytes = buildLevelPack(levels);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even after a short write, and either failure gives false.
    return std::fclose(file) == 0 && written;
}
