// The level-pack reader against a pack laid out by hand (literal offsets, so a wrong shared
// constant shows), the failures that must leave the record alone, and the level-pack tool.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelPackWriter.h"
#include "LevelSource.h"
#include "MemoryFileManager.h"
#include "TestSupport.h"
#include "restaurant/level/LevelPack.h"

namespace {

// Writes value little-endian into four existing bytes starting at at; the vector must already be
// long enough. Example: 240 becomes F0 00 00 00.
void put32(std::vector<u8>& bytes, std::size_t at, u32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = u8(value >> (8 * i));
}

// Stores the raw IEEE bits of the double as two little-endian halves, low half first.
void put64(std::vector<u8>& bytes, std::size_t at, f64 value) {
    u64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    put32(bytes, at, u32(bits));
    put32(bytes, at + 4, u32(bits >> 32));
}

// The walk grid starts at offset 0x15 and holds rows of 50 cells. Cell (12,7) is byte 0x15 + 7*50
// + 12. With 37 rows the grid ends at 0x74F, where the feature flags start.
void walkable(std::vector<u8>& block, int x, int y) { block[0x15 + y * 50 + x] = 1; }

// Level 0: two tables, a group, two phone calls (one of size 0), a car.
std::vector<u8> handLevel0() {
    // Layout of one level: a fixed part of 1896 bytes, then tables of 40 bytes, groups of 76,
    // phone calls of 8 and car times of 4. The fixed part holds speed (f64), time, goal, expert
    // goal, start mood, the grid, five flag bytes from 0x74F, and the four counts at 0x754, 0x758,
    // 0x75C and 0x760.
    std::vector<u8> b(1896 + 2 * 40 + 76 + 2 * 8 + 4, 0);
    put64(b, 0x000, 1.5);
    put32(b, 0x008, 240);
    put32(b, 0x00C, 300);
    put32(b, 0x010, 450);
    b[0x014] = 6;
    walkable(b, 0, 0);
    walkable(b, 49, 0);
    walkable(b, 0, 36);
    walkable(b, 49, 36);
    walkable(b, 12, 7);
    b[0x74F] = 1;  // podium
    b[0x751] = 1;  // snack station
    b[0x752] = 1;  // phone
    put32(b, 0x754, 2);
    put32(b, 0x758, 1);
    put32(b, 0x75C, 2);
    put32(b, 0x760, 1);
    std::size_t at = 1896;
    // Table record: placement byte at 0, seat count at 4, six seat values from 8, control cell x
    // and y at 0x20 and 0x24.
    b[at] = 1;
    put32(b, at + 0x04, 4);
    for (u32 i = 0; i < 4; ++i) put32(b, at + 0x08 + 4 * i, i + 1);
    put32(b, at + 0x20, 12);
    put32(b, at + 0x24, 7);
    at += 40;
    b[at] = 0;
    put32(b, at + 0x04, 2);
    put32(b, at + 0x08, 5);
    put32(b, at + 0x0C, 5);
    put32(b, at + 0x20, 49);
    put32(b, at + 0x24, 36);
    at += 40;
    // Group record: member count at 0, arrival at 8, six looks from 0x0C, six colors from 0x24,
    // then flag/value pairs for the snack order delay (0x3C/0x40) and the snack eat delay
    // (0x44/0x48).
    put32(b, at + 0x00, 3);
    put32(b, at + 0x08, 5);
    const u32 looks[3] = {0, 1, 2}, colors[3] = {1, 3, 6};
    for (u32 i = 0; i < 3; ++i) {
        put32(b, at + 0x0C + 4 * i, looks[i]);
        put32(b, at + 0x24 + 4 * i, colors[i]);
    }
    b[at + 0x3C] = 1;
    put32(b, at + 0x40, 4);
    at += 76;
    // Phone call record: delay as u32, then group size and table number as single bytes.
    put32(b, at, 30);
    b[at + 4] = 2;
    b[at + 5] = 1;
    at += 8;
    put32(b, at, 45);
    b[at + 4] = 0;
    b[at + 5] = 2;
    at += 8;
    put32(b, at, 90);
    return b;
}

// Level 1: a table with a negative cell, two groups, no phone calls, three cars.
std::vector<u8> handLevel1() {
    std::vector<u8> b(1896 + 40 + 2 * 76 + 3 * 4, 0);
    put64(b, 0x000, 12.25);
    // Level 1 uses values at the edges of their types (all-ones time, a table cell of -1, arrival
    // 0xFFFFFFF0, car 0x80000000) to show they pass through unchanged.
    put32(b, 0x008, 0xFFFFFFFFu);
    put32(b, 0x00C, 1000);
    put32(b, 0x010, 1500);
    b[0x014] = 9;
    walkable(b, 25, 18);
    b[0x750] = 1;  // drink station
    b[0x753] = 1;  // drive-through open
    put32(b, 0x754, 1);
    put32(b, 0x758, 2);
    // The phone count at 0x75C stays 0, so level 1 has no call records and its cars follow the
    // groups directly.
    put32(b, 0x760, 3);
    std::size_t at = 1896;
    b[at] = 2;
    put32(b, at + 0x04, 6);
    for (u32 i = 0; i < 6; ++i) put32(b, at + 0x08 + 4 * i, i / 2 + 1);
    put32(b, at + 0x20, u32(-1));
    put32(b, at + 0x24, 36);
    at += 40;
    put32(b, at + 0x00, 1);
    put32(b, at + 0x08, 0xFFFFFFF0u);
    put32(b, at + 0x0C, 7);
    b[at + 0x44] = 1;
    put32(b, at + 0x48, 6);
    at += 76;
    put32(b, at + 0x00, 6);
    put32(b, at + 0x08, 10);
    for (u32 i = 0; i < 6; ++i) {
        put32(b, at + 0x0C + 4 * i, i + 1);
        put32(b, at + 0x24 + 4 * i, 6 - i);
    }
    b[at + 0x3C] = 1;
    put32(b, at + 0x40, 2);
    b[at + 0x44] = 1;
    put32(b, at + 0x48, 3);
    at += 76;
    put32(b, at, 15);
    put32(b, at + 4, 30);
    put32(b, at + 8, 0x80000000u);
    return b;
}

// A 12-byte header, then one 8-byte index entry per level. With two levels, level 0 starts at byte
// 28.
constexpr std::size_t kLevel0At = 12 + 2 * 8;

std::vector<u8> handPack() {
    const std::vector<u8> level0 = handLevel0(), level1 = handLevel1();
    // Header: four magic bytes, four zero bytes, then the level count 2 at byte 8.
    std::vector<u8> pack = {0x56, 0x50, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    pack.resize(kLevel0At, 0);
    // Each index entry keeps its offset in its first four bytes: entry i at 12 + 8*i.
    put32(pack, 12, u32(kLevel0At));
    put32(pack, 20, u32(kLevel0At + level0.size()));
    pack.insert(pack.end(), level0.begin(), level0.end());
    pack.insert(pack.end(), level1.begin(), level1.end());
    return pack;
}

// Absolute start of level 1 in handPack(). The damage cases add field offsets to it.
const std::size_t kLevel1At = kLevel0At + handLevel0().size();

// Compares every field, with raw arrays compared bytewise. Failure cases use it to prove a refused
// read left the record untouched.
void expectSameLevel(const sLevelData& a, const sLevelData& b) {
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.goal, b.goal);
    EXPECT_EQ(a.expertGoal, b.expertGoal);
    EXPECT_EQ(a.startMood, b.startMood);
    EXPECT_EQ(0, std::memcmp(a.walkGrid, b.walkGrid, sizeof a.walkGrid));
    EXPECT_EQ(a.hasPodium, b.hasPodium);
    EXPECT_EQ(a.hasDrinkStation, b.hasDrinkStation);
    EXPECT_EQ(a.hasSnackStation, b.hasSnackStation);
    EXPECT_EQ(a.hasPhone, b.hasPhone);
    EXPECT_EQ(a.driveOpen, b.driveOpen);
    ASSERT_EQ(a.tables.size(), b.tables.size());
    for (std::size_t i = 0; i < a.tables.size(); ++i) {
        const sTableRecord &x = a.tables[i], &y = b.tables[i];
        EXPECT_EQ(x.placement, y.placement);
        EXPECT_EQ(x.seats, y.seats);
        EXPECT_EQ(0, std::memcmp(x.seatValues, y.seatValues, sizeof x.seatValues));
        EXPECT_EQ(x.controlX, y.controlX);
        EXPECT_EQ(x.controlY, y.controlY);
    }
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
        const sGroupRecord &x = a.groups[i], &y = b.groups[i];
        EXPECT_EQ(x.memberCount, y.memberCount);
        EXPECT_EQ(x.arrivalTime, y.arrivalTime);
        EXPECT_EQ(0, std::memcmp(x.looks, y.looks, sizeof x.looks));
        EXPECT_EQ(0, std::memcmp(x.colors, y.colors, sizeof x.colors));
        EXPECT_EQ(x.hasSnackOrderDelay, y.hasSnackOrderDelay);
        EXPECT_EQ(x.snackOrderDelay, y.snackOrderDelay);
        EXPECT_EQ(x.hasSnackEatDelay, y.hasSnackEatDelay);
        EXPECT_EQ(x.snackEatDelay, y.snackEatDelay);
    }
    ASSERT_EQ(a.phoneCalls.size(), b.phoneCalls.size());
    for (std::size_t i = 0; i < a.phoneCalls.size(); ++i) {
        EXPECT_EQ(a.phoneCalls[i].delay, b.phoneCalls[i].delay);
        EXPECT_EQ(a.phoneCalls[i].groupSize, b.phoneCalls[i].groupSize);
        EXPECT_EQ(a.phoneCalls[i].tableNumber, b.phoneCalls[i].tableNumber);
    }
    EXPECT_EQ(a.carTimes, b.carTimes);
}

class LevelPackTest : public ::testing::Test {
protected:
    // Stores bytes under one fixed path in the in-memory file manager, replacing whatever an
    // earlier call put there, then reads one level from it.
    bool read(const std::vector<u8>& bytes, i32 index, sLevelData& record) {
        files.files[LMH::String("packs/1/0.pvk")] = bytes;
        return readLevelPack(record, LMH::String("packs/1/0.pvk"), index);
    }

    fuzzsupport::cMemoryFileManager files;
};

TEST_F(LevelPackTest, ReadsEveryFieldOfTheChosenLevelAndReplacesTheRecord) {
    sLevelData level;
    ASSERT_TRUE(read(handPack(), 0, level));
    EXPECT_EQ(1.5, level.speed);
    EXPECT_EQ(240u, level.time);
    EXPECT_EQ(300u, level.goal);
    EXPECT_EQ(450u, level.expertGoal);
    EXPECT_EQ(6, level.startMood);
    for (u32 cell = 0; cell < 1850; ++cell) {
        // The five open cells, as flat indexes y*50 + x: the four grid corners and (12,7). Every
        // other cell must read 0.
        const bool open = cell == 0 || cell == 49 || cell == 36 * 50 || cell == 1849 || cell == 7 * 50 + 12;
        ASSERT_EQ(open ? 1 : 0, level.walkGrid[cell]) << "cell " << cell;
    }
    EXPECT_EQ((std::vector<int>{1, 0, 1, 1, 0}),
              (std::vector<int>{level.hasPodium, level.hasDrinkStation, level.hasSnackStation, level.hasPhone,
                                level.driveOpen}));
    ASSERT_EQ(2u, level.tables.size());
    EXPECT_EQ(1, level.tables[0].placement);
    EXPECT_EQ(4u, level.tables[0].seats);
    EXPECT_EQ((std::vector<u32>{1, 2, 3, 4, 0, 0}),
              std::vector<u32>(level.tables[0].seatValues, level.tables[0].seatValues + 6));
    EXPECT_EQ(12, level.tables[0].controlX);
    EXPECT_EQ(7, level.tables[0].controlY);
    EXPECT_EQ(0, level.tables[1].placement);
    EXPECT_EQ(2u, level.tables[1].seats);
    EXPECT_EQ(49, level.tables[1].controlX);
    EXPECT_EQ(36, level.tables[1].controlY);
    ASSERT_EQ(1u, level.groups.size());
    const sGroupRecord& group = level.groups[0];
    EXPECT_EQ(3u, group.memberCount);
    EXPECT_EQ(5u, group.arrivalTime);
    EXPECT_EQ((std::vector<u32>{0, 1, 2, 0, 0, 0}), std::vector<u32>(group.looks, group.looks + 6));
    EXPECT_EQ((std::vector<u32>{1, 3, 6, 0, 0, 0}), std::vector<u32>(group.colors, group.colors + 6));
    EXPECT_EQ(1, group.hasSnackOrderDelay);
    EXPECT_EQ(4u, group.snackOrderDelay);
    EXPECT_EQ(0, group.hasSnackEatDelay);
    ASSERT_EQ(2u, level.phoneCalls.size());
    EXPECT_EQ(30u, level.phoneCalls[0].delay);
    EXPECT_EQ(2, level.phoneCalls[0].groupSize);
    EXPECT_EQ(1, level.phoneCalls[0].tableNumber);
    EXPECT_EQ(45u, level.phoneCalls[1].delay);
    EXPECT_EQ(0, level.phoneCalls[1].groupSize);
    EXPECT_EQ(2, level.phoneCalls[1].tableNumber);
    EXPECT_EQ(std::vector<u32>{90}, level.carTimes);

    // The same record takes level 1 whole: nothing of level 0 is kept or appended to.
    ASSERT_TRUE(read(handPack(), 1, level));
    EXPECT_EQ(12.25, level.speed);
    EXPECT_EQ(0xFFFFFFFFu, level.time);
    EXPECT_EQ(1000u, level.goal);
    EXPECT_EQ(1500u, level.expertGoal);
    EXPECT_EQ(9, level.startMood);
    EXPECT_EQ(1, level.walkGrid[18 * 50 + 25]);
    EXPECT_EQ(0, level.walkGrid[0]);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 0, 1}),
              (std::vector<int>{level.hasPodium, level.hasDrinkStation, level.hasSnackStation, level.hasPhone,
                                level.driveOpen}));
    ASSERT_EQ(1u, level.tables.size());
    EXPECT_EQ(2, level.tables[0].placement);
    EXPECT_EQ(6u, level.tables[0].seats);
    EXPECT_EQ((std::vector<u32>{1, 1, 2, 2, 3, 3}),
              std::vector<u32>(level.tables[0].seatValues, level.tables[0].seatValues + 6));
    EXPECT_EQ(-1, level.tables[0].controlX);
    EXPECT_EQ(36, level.tables[0].controlY);
    ASSERT_EQ(2u, level.groups.size());
    EXPECT_EQ(1u, level.groups[0].memberCount);
    EXPECT_EQ(0xFFFFFFF0u, level.groups[0].arrivalTime);
    EXPECT_EQ(7u, level.groups[0].looks[0]);
    EXPECT_EQ(0, level.groups[0].hasSnackOrderDelay);
    EXPECT_EQ(1, level.groups[0].hasSnackEatDelay);
    EXPECT_EQ(6u, level.groups[0].snackEatDelay);
    EXPECT_EQ(6u, level.groups[1].memberCount);
    EXPECT_EQ(10u, level.groups[1].arrivalTime);
    EXPECT_EQ((std::vector<u32>{1, 2, 3, 4, 5, 6}), std::vector<u32>(level.groups[1].looks, level.groups[1].looks + 6));
    EXPECT_EQ((std::vector<u32>{6, 5, 4, 3, 2, 1}),
              std::vector<u32>(level.groups[1].colors, level.groups[1].colors + 6));
    EXPECT_EQ(2u, level.groups[1].snackOrderDelay);
    EXPECT_EQ(3u, level.groups[1].snackEatDelay);
    EXPECT_TRUE(level.phoneCalls.empty());
    EXPECT_EQ((std::vector<u32>{15, 30, 0x80000000u}), level.carTimes);
}

TEST_F(LevelPackTest, AOneLevelPackGivesItsLevelAtIndexZero) {
    std::vector<u8> pack = handPack();
    // With the count lowered to 1, level 1's bytes are still in the file but index 1 is refused.
    put32(pack, 8, 1);
    sLevelData level;
    ASSERT_TRUE(read(pack, 0, level));
    EXPECT_EQ(1.5, level.speed);
    EXPECT_FALSE(read(pack, 1, level));
}

// Unlike readLevelPack, loadLevelData throws. The message names the path and index both for a bad
// index and for a pack that does not exist.
TEST_F(LevelPackTest, LoadingALevelThatCantBeReadThrowsNamingThePackAndTheIndex) {
    files.files[LMH::String("packs/1/0.pvk")] = handPack();
    EXPECT_EQ(1.5, loadLevelData(LMH::String("packs/1/0.pvk"), 0).speed);
    for (i32 index : {2, -1}) {
        EXPECT_EQ(testsupport::messageOf([&] { loadLevelData(LMH::String("packs/1/0.pvk"), index); }),
                  "Can't read level " + std::to_string(index) + " of the level pack 'packs/1/0.pvk'.");
    }
    EXPECT_EQ(testsupport::messageOf([] { loadLevelData(LMH::String("packs/9/0.pvk"), 0); }),
              "Can't read level 0 of the level pack 'packs/9/0.pvk'.");
}

struct sBadPack {
    const char* name;
    std::function<void(std::vector<u8>&)> damage;
    i32 index;
};

// Every failure returns false and leaves the record as it was (here: level 0 already read).
TEST_F(LevelPackTest, ABadPackOrIndexIsRefusedAndLeavesTheRecordAlone) {
    // Examples: 0x20000001 index entries of 8 bytes total 8 in 32 bits. 0x20000000 calls of 8
    // bytes and 0x40000000 groups of 76 bytes both total 0. A block at size - 1895 is one byte
    // short of the fixed part. Level 1 holds three cars and ends the file, so a count of 4
    // overruns it.
    const std::vector<sBadPack> cases = {
        {"an empty file", [](std::vector<u8>& p) { p.clear(); }, 0},
        {"a header cut short", [](std::vector<u8>& p) { p.resize(10); }, 0},
        {"the magic written as \"PV\"", [](std::vector<u8>& p) { p[0] = 0x50, p[1] = 0x56; }, 0},
        {"a magic with a high byte", [](std::vector<u8>& p) { p[3] = 1; }, 0},
        {"the index at the level count", [](std::vector<u8>&) {}, 2},
        {"an index past the level count", [](std::vector<u8>&) {}, 5},
        {"a negative index", [](std::vector<u8>&) {}, -1},
        {"an index cut short", [](std::vector<u8>& p) { p.resize(24); }, 0},
        {"a level count past the file", [](std::vector<u8>& p) { put32(p, 8, 100000); }, 1},
        {"a level count whose index size wraps", [](std::vector<u8>& p) { put32(p, 8, 0x20000001u); }, 1},
        {"an offset at the end of the file", [](std::vector<u8>& p) { put32(p, 20, u32(p.size())); }, 1},
        {"an offset whose block runs past the end", [](std::vector<u8>& p) { put32(p, 20, u32(p.size() - 1895)); }, 1},
        {"an offset that wraps with the block", [](std::vector<u8>& p) { put32(p, 20, 0xFFFFFF00u); }, 1},
        {"a block cut short", [](std::vector<u8>& p) { p.resize(kLevel1At + 1000); }, 1},
        {"the last car time cut short", [](std::vector<u8>& p) { p.pop_back(); }, 1},
        {"one car more than the file holds", [](std::vector<u8>& p) { put32(p, kLevel1At + 0x760, 4); }, 1},
        {"a huge table count", [](std::vector<u8>& p) { put32(p, kLevel1At + 0x754, 0xFFFFFFFFu); }, 1},
        {"a phone count whose size wraps", [](std::vector<u8>& p) { put32(p, kLevel1At + 0x75C, 0x20000000u); }, 1},
        {"a group count whose size wraps", [](std::vector<u8>& p) { put32(p, kLevel1At + 0x758, 0x40000000u); }, 1},
    };
    sLevelData before;
    ASSERT_TRUE(read(handPack(), 0, before));
    for (const sBadPack& bad : cases) {
        SCOPED_TRACE(bad.name);
        std::vector<u8> pack = handPack();
        bad.damage(pack);
        // Each case starts from level 0's record, so any field written before the failure would
        // show as a difference.
        sLevelData level = before;
        EXPECT_FALSE(read(pack, bad.index, level));
        expectSameLevel(before, level);
    }
    sLevelData level = before;
    EXPECT_FALSE(readLevelPack(level, LMH::String("packs/9/0.pvk"), 0));
    expectSameLevel(before, level);
}

// The two hand-laid levels as the tool's source.
std::string gridText(const std::vector<std::pair<int, int>>& open) {
    // 37 rows of 50 walls, indexed [y][x]; each listed cell becomes '.'.
    std::vector<std::string> rows(37, std::string(50, '#'));
    for (const auto& cell : open) rows[cell.second][cell.first] = '.';
    std::string text = "grid\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// The second level header ends in "\r\n" and the first line is a '#' line, so CRLF endings and
// comment lines must both be accepted. The first table gives no placement yet the pack holds 1,
// and missing chairs, looks and colors become zeros.
std::string handSource() {
    return "# both levels of the hand-laid pack\n"
           "[level]\n"
           "speed 1.5\ntime 240\ngoal 300\nexpert_goal 450\nmood 6\n"
           "podium 1\nsnack_station 1\nphone 1\n" +
           gridText({{0, 0}, {49, 0}, {0, 36}, {49, 36}, {12, 7}}) +
           "table seats=4 cell=12,7 chairs=1,2,3,4\n"
           "table placement=0 seats=2 cell=49,36 chairs=5,5\n"
           "group arrive=5 looks=0,1,2 colors=1,3,6 snack_order=4\n"
           "call after=30 size=2 table=1\n"
           "call after=45 size=0 table=2\n"
           "car at=90\n"
           "\n"
           "[level]\r\n"
           "speed 12.25\ntime 4294967295\ngoal 1000\nexpert_goal 1500\nmood 9\n"
           "drink_station 1\ndrive 1\n" +
           gridText({{25, 18}}) +
           "table placement=2 seats=6 cell=-1,36 chairs=1,1,2,2,3,3\n"
           "group arrive=4294967280 looks=7 colors=0 snack_eat=6\n"
           "group arrive=10 looks=1,2,3,4,5,6 colors=6,5,4,3,2,1 snack_order=2 snack_eat=3\n"
           "car at=15\ncar at=30\ncar at=2147483648\n";
}

// Source to bytes to record: the built pack must equal the hand-laid bytes exactly, and reading
// each level back must give the parsed records.
TEST_F(LevelPackTest, TheToolWritesTheHandLaidPackAndItReadsBack) {
    std::vector<sLevelData> levels;
    std::string error;
    ASSERT_TRUE(parseLevelSource(handSource(), "hand.txt", levels, error)) << error;
    ASSERT_EQ(2u, levels.size());
    const std::vector<u8> pack = buildLevelPack(levels);
    EXPECT_EQ(handPack(), pack);
    for (i32 index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        sLevelData level;
        ASSERT_TRUE(read(pack, index, level));
        expectSameLevel(levels[std::size_t(index)], level);
    }
}

TEST_F(LevelPackTest, TheToolNamesTheLineOfASourceFault) {
    const std::string head = "[level]\nspeed 1\ntime 1\ngoal 1\nexpert_goal 2\nmood 5\n";
    const std::string grid = gridText({});
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"speed 1\n", "s.txt:1: expected \"[level]\""},
        {head + "table seats=4 cell=1,1\n", "s.txt:1: the level has no grid"},
        {head + "grid\n" + std::string(49, '.') + "\n", "s.txt:8: a grid row has 50 cells"},
        {head + "grid\n" + std::string(49, '.') + "x\n", "s.txt:8: a grid cell is '.' or '#'"},
        {head + "mood 4\n", "s.txt:7: mood is given twice"},
        {head + "podium 256\n", "s.txt:7: podium: \"256\" is not a number in range"},
        {head + grid + "group arrive=1 looks=1,2 colors=1\n", "s.txt:45: a group has as many colors as looks"},
        {head + grid + "group arrive=1 looks=1,1,1,1,1,1,1 colors=1,1,1,1,1,1,1\n", "s.txt:45: looks has more than 6 values"},
        {head + grid + "table seats=4\n", "s.txt:45: table needs cell="},
        {head + grid + "car at=1 when=2\n", "s.txt:45: car: unknown field \"when=2\""},
        {head + grid + "stove 1\n", "s.txt:45: unknown line \"stove\""},
    };
    for (const auto& bad : cases) {
        std::vector<sLevelData> levels;
        std::string error;
        EXPECT_FALSE(parseLevelSource(bad.text, "s.txt", levels, error));
        EXPECT_EQ(bad.error, error);
        // A failed parse leaves no partial levels in the output vector.
        EXPECT_TRUE(levels.empty());
    }
}

}  // namespace
