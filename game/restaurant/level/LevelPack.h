#pragma once
// One level of a level pack, read field by field. The values are carried as the file holds
// them; whoever builds the level checks their ranges.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "restaurant/level/LevelPackFormat.h"

struct sTableRecord {
    // 1 stands from the start, 0 an extra table the TABLE upgrade adds, anything else no table.
    u8 placement = 0;
    u32 seats = 0;
    // One value per seat, handed to the seat's chair.
    u32 seatValues[LevelPackLayout::kMaxSeats] = {};
    i32 controlX = 0;
    i32 controlY = 0;
};

struct sGroupRecord {
    u32 memberCount = 0;
    u32 arrivalTime = 0;  // seconds after the level starts
    u32 looks[LevelPackLayout::kMaxMembers] = {};
    u32 colors[LevelPackLayout::kMaxMembers] = {};
    u8 hasSnackOrderDelay = 0;
    u32 snackOrderDelay = 0;
    u8 hasSnackEatDelay = 0;
    u32 snackEatDelay = 0;
};

struct sPhoneCallRecord {
    u32 delay = 0;       // seconds since the previous accepted call
    u8 groupSize = 0;    // 0: no call
    u8 tableNumber = 0;  // 1-based place of the table record
};

struct sLevelData {
    f64 speed = 0.0;
    u32 time = 0;
    u32 goal = 0;
    u32 expertGoal = 0;
    u8 startMood = 0;
    // Row after row; non-zero: the waiter may stand there.
    u8 walkGrid[LevelPackLayout::kGridCells] = {};
    u8 hasPodium = 0;
    u8 hasDrinkStation = 0;
    u8 hasSnackStation = 0;
    u8 hasPhone = 0;
    u8 driveOpen = 0;
    // The block's four counts are the sizes of these arrays.
    std::vector<sTableRecord> tables;
    std::vector<sGroupRecord> groups;
    std::vector<sPhoneCallRecord> phoneCalls;
    std::vector<u32> carTimes;  // seconds after the level starts
};

// Reads level levelIndex of the pack at path (a virtual name) into record, replacing all of it.
// False, with record untouched, when the file is missing, the magic is wrong, the index is not
// below the level count, or anything the header, index or level names lies outside the file.
bool readLevelPack(sLevelData& record, const LMH::String& path, i32 levelIndex);

// The level for the location: throws "Can't read level <index> of the level pack '<path>'." where
// readLevelPack fails, so a level never starts from a half-read or empty record.
sLevelData loadLevelData(const LMH::String& path, i32 levelIndex);
