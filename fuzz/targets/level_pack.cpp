// The level-pack reader on any bytes, through the file manager: it takes a level exactly when
// the header, the index entry, the block and the records lie inside the bytes, and then gives
// what the bytes say; a refused read leaves the record as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "restaurant/level/LevelPack.h"

namespace {

using fuzzsupport::check;

u32 readU32(const std::uint8_t* at) { return u32(at[0]) | (u32(at[1]) << 8) | (u32(at[2]) << 16) | (u32(at[3]) << 24); }

struct sPlain {
    u32 goal = 0;
    u32 counts[4] = {};
    u32 lastCar = 0;
};

// The same read done plainly, in 64-bit arithmetic; whether the level is there.
bool readPlainly(const std::uint8_t* data, std::size_t size, i32 index, sPlain& plain) {
    if (size < 12 || readU32(data) != 0x5056 || index < 0) return false;
    const u64 count = readU32(data + 8);
    if (u64(index) >= count || 12 + count * 8 > size) return false;
    const u64 offset = readU32(data + 12 + 8 * u64(index));
    if (offset > 0x7FFFFFFF || offset + 1896 > size) return false;
    const std::uint8_t* block = data + offset;
    for (int i = 0; i < 4; ++i) plain.counts[i] = readU32(block + 0x754 + 4 * i);
    const u64 records = u64(plain.counts[0]) * 40 + u64(plain.counts[1]) * 76 + u64(plain.counts[2]) * 8 +
                        u64(plain.counts[3]) * 4;
    if (offset + 1896 + records > size) return false;
    plain.goal = readU32(block + 0x0C);
    if (plain.counts[3] != 0) plain.lastCar = readU32(data + offset + 1896 + records - 4);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    fuzzsupport::cMemoryFileManager& files = fuzzsupport::cMemoryFileManager::get();
    const LMH::String name("packs/1/0.pvk");
    files.files[name] = std::vector<u8>(data, data + size);

    const u32 levelCount = size >= 12 ? readU32(data + 8) : 0;
    for (i32 index : {0, 1, i32(levelCount - 1u), i32(levelCount), -1}) {
        sLevelData level;
        level.goal = 0xC0FFEE;
        level.carTimes.assign(3, 7);
        sPlain plain;
        const bool expected = readPlainly(data, size, index, plain);
        check(readLevelPack(level, name, index) == expected);
        if (!expected) {
            check(level.goal == 0xC0FFEE && level.carTimes.size() == 3 && level.tables.empty());
            continue;
        }
        check(level.goal == plain.goal);
        check(level.tables.size() == plain.counts[0] && level.groups.size() == plain.counts[1] &&
              level.phoneCalls.size() == plain.counts[2] && level.carTimes.size() == plain.counts[3]);
        if (plain.counts[3] != 0) check(level.carTimes.back() == plain.lastCar);
    }
    return 0;
}
