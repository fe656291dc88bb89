/*
 * Reads one level out of a level pack. The header and index entry locate the level's block, and
 * the block's four counts say how many table, group, phone call and car time records follow it
 * directly. Each size is checked against the file's length before the seek or allocation it
 * governs. The level is decoded into a local record that replaces the caller's only once every
 * read has succeeded, and loadLevelData turns a failed read into an exception.
 */
#include "restaurant/level/LevelPack.h"

#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "core/Exception.h"
#include "core/File.h"
#include "core/FileManager.h"
#include "core/Format.h"

using namespace LevelPackLayout;

namespace {

// A short read, such as one running past the end of the file, counts as a failure.
bool readExactly(iFile& file, u8* into, u32 count) { return file.read(into, count) == count; }

// Copies the walk grid's 1850 bytes (50 by 37) as they stand; the four record counts are read by
// readLevelPack, not here.
void decodeBlock(const u8* at, sLevelData& level) {
    level.speed = readLeF64(at + kSpeed);
    level.time = readLe32(at + kTime);
    level.goal = readLe32(at + kGoal);
    level.expertGoal = readLe32(at + kExpertGoal);
    level.startMood = at[kStartMood];
    std::memcpy(level.walkGrid, at + kWalkGrid, kGridCells);
    level.hasPodium = at[kPodium];
    level.hasDrinkStation = at[kDrinkStation];
    level.hasSnackStation = at[kSnackStation];
    level.hasPhone = at[kPhone];
    level.driveOpen = at[kDriveOpen];
}

sTableRecord decodeTable(const u8* at) {
    sTableRecord table;
    table.placement = at[kTablePlacement];
    table.seats = readLe32(at + kTableSeats);
    for (u32 i = 0; i < kMaxSeats; ++i) table.seatValues[i] = readLe32(at + kTableSeatValues + 4 * i);
    // The coordinates are stored as u32 and converted to signed.
    table.controlX = i32(readLe32(at + kTableControlX));
    table.controlY = i32(readLe32(at + kTableControlY));
    return table;
}

sGroupRecord decodeGroup(const u8* at) {
    sGroupRecord group;
    // The four bytes between the member count and the arrival time are not read.
    group.memberCount = readLe32(at + kGroupMemberCount);
    group.arrivalTime = readLe32(at + kGroupArrival);
    for (u32 i = 0; i < kMaxMembers; ++i) {
        group.looks[i] = readLe32(at + kGroupLooks + 4 * i);
        group.colors[i] = readLe32(at + kGroupColors + 4 * i);
    }
    group.hasSnackOrderDelay = at[kGroupHasSnackOrderDelay];
    group.snackOrderDelay = readLe32(at + kGroupSnackOrderDelay);
    group.hasSnackEatDelay = at[kGroupHasSnackEatDelay];
    group.snackEatDelay = readLe32(at + kGroupSnackEatDelay);
    return group;
}

sPhoneCallRecord decodePhoneCall(const u8* at) {
    sPhoneCallRecord call;
    call.delay = readLe32(at + kPhoneCallDelay);
    call.groupSize = at[kPhoneCallGroupSize];
    call.tableNumber = at[kPhoneCallTable];
    return call;
}

static_assert(kGroupRecordSize >= kTableRecordSize && kGroupRecordSize >= kPhoneCallRecordSize &&
                  kGroupRecordSize >= kCarTimeSize,
              "readRecords reads every record kind into a buffer of the largest one");

// Reads count records of size bytes each, one read per record, decoded into list.
template <class Record, class Decode>
bool readRecords(iFile& file, u32 count, u32 size, std::vector<Record>& list, Decode decode) {
    // Sized for the group record, the largest kind, as the static assertion requires; only the
    // first size bytes are filled each time.
    u8 bytes[kGroupRecordSize];
    list.reserve(count);
    for (u32 i = 0; i < count; ++i) {
        if (!readExactly(file, bytes, size)) return false;
        list.push_back(decode(bytes));
    }
    return true;
}

}  // namespace

bool readLevelPack(sLevelData& record, const LMH::String& path, i32 levelIndex) {
    iFileManager* files = iFileManager::getInstance();
    if (!files || !files->exists(path)) return false;
    std::unique_ptr<iFile> file = files->open(path, 0);
    const u64 size = file->getSize();

    u8 header[kHeaderSize];
    if (!readExactly(*file, header, kHeaderSize) || readLe32(header + kHeaderMagic) != kMagic) return false;
    const u32 levelCount = readLe32(header + kHeaderLevelCount);
    // The index must fit in the bytes after the header: a 1000-byte file claiming 200 levels needs
    // 1600 index bytes but has only 988, so it is rejected.
    if (u64(levelCount) * kIndexEntrySize > size - kHeaderSize) return false;
    // Unsigned, so a negative index is past every level count.
    const u32 index = u32(levelIndex);
    if (index >= levelCount) return false;

    const u32 entryAt = kHeaderSize + index * kIndexEntrySize;
    u8 entry[kIndexEntrySize];
    // A seek that lands anywhere but the entry fails the read.
    if (file->seek(i32(entryAt), 0) != entryAt || !readExactly(*file, entry, kIndexEntrySize)) return false;
    const u32 offset = readLe32(entry);
    // The offset has to fit the i32 that seek takes, and the whole 1896-byte block must end within
    // the file.
    if (offset > u32(std::numeric_limits<i32>::max()) || u64(offset) + kBlockSize > size) return false;

    u8 block[kBlockSize];
    if (file->seek(i32(offset), 0) != offset || !readExactly(*file, block, kBlockSize)) return false;
    const u32 tableCount = readLe32(block + kTableCount);
    const u32 groupCount = readLe32(block + kGroupCount);
    const u32 phoneCallCount = readLe32(block + kPhoneCallCount);
    const u32 carCount = readLe32(block + kCarCount);
    // The counts are bounded by the bytes left before anything is allocated.
    const u64 arrays = u64(tableCount) * kTableRecordSize + u64(groupCount) * kGroupRecordSize +
                       u64(phoneCallCount) * kPhoneCallRecordSize + u64(carCount) * kCarTimeSize;
    // After the offset check, size - offset - kBlockSize cannot go below zero. For example, 3
    // tables and 10 groups need 3 × 40 + 10 × 76 = 880 bytes after the block.
    if (arrays > size - offset - kBlockSize) return false;

    sLevelData level;
    decodeBlock(block, level);
    // No seek between the lists: the records lie back to back right after the block, so tables,
    // groups, phone calls and car times must be read in this order. The car times need no decoder
    // of their own, as readLe32 reads each 4-byte record.
    if (!readRecords(*file, tableCount, kTableRecordSize, level.tables, decodeTable) ||
        !readRecords(*file, groupCount, kGroupRecordSize, level.groups, decodeGroup) ||
        !readRecords(*file, phoneCallCount, kPhoneCallRecordSize, level.phoneCalls, decodePhoneCall) ||
        !readRecords(*file, carCount, kCarTimeSize, level.carTimes, readLe32))
        return false;
    record = std::move(level);
    return true;
}

sLevelData loadLevelData(const LMH::String& path, i32 levelIndex) {
    sLevelData record;
    if (!readLevelPack(record, path, levelIndex)) {
        // The index fills %1% and the path %2%.
        throw Debug::Exception(LMH::format(LMH::String("Can't read level %1% of the level pack '%2%'."), levelIndex, path));
    }
    return record;
}
