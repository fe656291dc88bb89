// Reading the last level of a 20-level pack through the file manager (files in memory, so the
// disk is not weighed) against the least any reader does: open the file and read all of it in
// one read.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "LevelPackWriter.h"
#include "MemoryFileManager.h"
#include "restaurant/level/LevelPack.h"

namespace {

const LMH::String kPack("packs/1/0.pvk");

// A busy level: 6 tables, 40 groups, 12 phone calls and 12 cars.
sLevelData makeLevel(u32 seed) {
    sLevelData level;
    level.speed = 10.0 + seed;
    level.time = 240;
    level.goal = 300 + seed;
    level.expertGoal = 450 + seed;
    level.startMood = 6;
    for (u32 cell = 0; cell < LevelPackLayout::kGridCells; ++cell) level.walkGrid[cell] = u8((cell + seed) % 5 != 0);
    level.tables.resize(6);
    for (u32 i = 0; i < 6; ++i) level.tables[i].seats = 2 + 2 * (i % 3);
    level.groups.resize(40);
    for (u32 i = 0; i < 40; ++i) {
        level.groups[i].memberCount = 1 + i % 6;
        level.groups[i].arrivalTime = 5 * i;
    }
    level.phoneCalls.resize(12);
    level.carTimes.assign(12, 30);
    return level;
}

fuzzsupport::cMemoryFileManager& files() {
    static fuzzsupport::cMemoryFileManager* manager = [] {
        auto* made = new fuzzsupport::cMemoryFileManager;
        std::vector<sLevelData> levels;
        for (u32 i = 0; i < 20; ++i) levels.push_back(makeLevel(i));
        made->files[kPack] = buildLevelPack(levels);
        return made;
    }();
    return *manager;
}

void BM_ReadLastLevel(benchmark::State& state) {
    files();
    sLevelData level;
    for (auto _ : state) {
        if (!readLevelPack(level, kPack, 19)) state.SkipWithError("the pack was refused");
        benchmark::DoNotOptimize(level.groups.data());
    }
}
BENCHMARK(BM_ReadLastLevel)->Unit(benchmark::kMicrosecond);

void BM_BaselineReadWholeFile(benchmark::State& state) {
    std::vector<u8> bytes;
    for (auto _ : state) {
        std::unique_ptr<iFile> file = files().open(kPack, 0);
        bytes.resize(file->getSize());
        benchmark::DoNotOptimize(file->read(bytes.data(), u32(bytes.size())));
    }
}
BENCHMARK(BM_BaselineReadWholeFile)->Unit(benchmark::kMicrosecond);

}  // namespace
