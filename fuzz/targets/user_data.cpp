// The player's progress record over arbitrary key values. The input is split into the values
// of "GUD_GAME_DATA", "EXPERT_LEVELS" and "LEVELS_SCORE", each a little-endian u16 byte count
// (0xFFFF: no such key) and that many bytes (fewer when the input ends). Whatever the bytes,
// a load leaves the saved values in their ranges and the working state at its reset values,
// and what it kept saves and loads back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/Prefs.h"
#include "progress/UserData.h"

using fuzzsupport::check;

namespace {

const char* const kKeys[] = {"GUD_GAME_DATA", "EXPERT_LEVELS", "LEVELS_SCORE"};

std::vector<u8> stored(iPrefs& prefs, const char* key) {
    const LMH::String name(key);
    std::vector<u8> bytes(prefs.getBinarySize(name, -2));
    prefs.get(name, bytes.data(), u32(bytes.size()), -2);
    return bytes;
}

void checkLoaded(const cUserData& data) {
    check(data.cutsceneNumber >= 1 && data.cutsceneNumber <= 4);
    check(data.level >= 0 && data.level < cUserData::kLevelsPerRestaurant);
    check(data.restaurant >= 0 && data.restaurant < cUserData::kRestaurants);
    check(data.highestUnlockedLevel >= 0 && data.highestUnlockedLevel < cUserData::kLevels);
    check(data.mode == eGameMode::CAREER && data.lives == 0 && data.endlessLevel == 0);
    check(data.levelSpeed == 1.0f && data.speed == 1.0f && data.gameSpeedFactor == 1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    cPrefs prefs(false);  // disabled: no file is read or written
    prefs.setCurrentUser(prefs.addUser(LMH::String("fuzz")));

    std::size_t position = 0;
    for (const char* key : kKeys) {
        if (size - position < 2) break;
        const u32 count = u32(data[position]) | (u32(data[position + 1]) << 8);
        position += 2;
        if (count == 0xFFFF) continue;
        const std::size_t taken = std::min<std::size_t>(count, size - position);
        prefs.setBinary(LMH::String(key), data + position, u32(taken), -2);
        position += taken;
    }

    cUserData record;
    record.cutsceneNumber = 3;
    record.mode = eGameMode::ENDLESS;
    record.gameSpeedFactor = 0.0f;
    record.load();
    checkLoaded(record);
    if (!prefs.hasKey(LMH::String(kKeys[0]), -2)) check(record.cutsceneNumber == 1 && record.getTotalScore() == 0);

    // What was kept saves in the fixed sizes and loads back to the same bytes.
    record.save();
    std::vector<u8> first[3];
    for (int i = 0; i < 3; ++i) first[i] = stored(prefs, kKeys[i]);
    check(first[0].size() == 36 && first[1].size() == 60 && first[2].size() == 240);
    for (u8 medal : first[1]) check(medal <= 1);
    const u32 totalScore = record.getTotalScore();
    record.load();
    checkLoaded(record);
    check(record.getTotalScore() == totalScore);
    record.save();
    for (int i = 0; i < 3; ++i) check(stored(prefs, kKeys[i]) == first[i]);
    return 0;
}
