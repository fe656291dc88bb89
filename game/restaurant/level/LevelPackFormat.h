#pragma once
// The byte layout of a level pack (".pvk"), shared by the reader and the level-pack tool.
// Every number is little-endian (core/LittleEndian.h); f64 is an IEEE 754 double.
//   header (12): u32 magic, u32 reserved, u32 level count N
//   index (N x 8): u32 offset of the level's block from the start of the file, u32 reserved
//   at each offset: the level block, then its table, group, phone call and car time records
#include "core/LittleEndian.h"
#include "core/Types.h"

namespace LevelPackLayout {

// "PV" as a number: the file begins with the bytes 56 50 00 00.
constexpr u32 kMagic = 0x5056;
constexpr u32 kHeaderSize = 12;
constexpr u32 kHeaderMagic = 0;
constexpr u32 kHeaderLevelCount = 8;
constexpr u32 kIndexEntrySize = 8;

constexpr u32 kGridWidth = 50;
constexpr u32 kGridHeight = 37;
constexpr u32 kGridCells = kGridWidth * kGridHeight;

// The level block.
constexpr u32 kBlockSize = 1896;
constexpr u32 kSpeed = 0x000;
constexpr u32 kTime = 0x008;
constexpr u32 kGoal = 0x00C;
constexpr u32 kExpertGoal = 0x010;
constexpr u32 kStartMood = 0x014;
constexpr u32 kWalkGrid = 0x015;
constexpr u32 kPodium = 0x74F;
constexpr u32 kDrinkStation = 0x750;
constexpr u32 kSnackStation = 0x751;
constexpr u32 kPhone = 0x752;
constexpr u32 kDriveOpen = 0x753;
constexpr u32 kTableCount = 0x754;
constexpr u32 kGroupCount = 0x758;
constexpr u32 kPhoneCallCount = 0x75C;
constexpr u32 kCarCount = 0x760;
static_assert(kWalkGrid + kGridCells == kPodium, "the walk grid ends where the station bytes begin");
static_assert(kCarCount + 8 == kBlockSize, "the block ends with the car count and a reserved u32");

// Table record.
constexpr u32 kTableRecordSize = 40;
constexpr u32 kMaxSeats = 6;
constexpr u32 kTablePlacement = 0x00;
constexpr u32 kTableSeats = 0x04;
constexpr u32 kTableSeatValues = 0x08;
constexpr u32 kTableControlX = 0x20;
constexpr u32 kTableControlY = 0x24;

// Group record.
constexpr u32 kGroupRecordSize = 76;
constexpr u32 kMaxMembers = 6;
constexpr u32 kGroupMemberCount = 0x00;
constexpr u32 kGroupArrival = 0x08;
constexpr u32 kGroupLooks = 0x0C;
constexpr u32 kGroupColors = 0x24;
constexpr u32 kGroupHasSnackOrderDelay = 0x3C;
constexpr u32 kGroupSnackOrderDelay = 0x40;
constexpr u32 kGroupHasSnackEatDelay = 0x44;
constexpr u32 kGroupSnackEatDelay = 0x48;

// Phone call record.
constexpr u32 kPhoneCallRecordSize = 8;
constexpr u32 kPhoneCallDelay = 0;
constexpr u32 kPhoneCallGroupSize = 4;
constexpr u32 kPhoneCallTable = 5;

constexpr u32 kCarTimeSize = 4;

}  // namespace LevelPackLayout
