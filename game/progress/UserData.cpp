/*
 * Holds the player's progress and the running level's counters. Three resets of different reach
 * share clearLevelCounters. load and save move the progress through three binary preference keys
 * of the current player: a 36-byte block of nine little-endian u32 values between two markers, one
 * byte per level for the expert flags, and four little-endian bytes per level for the scores. Each
 * key is checked on its own, so one damaged key still lets the others load.
 */
#include "progress/UserData.h"

#include <algorithm>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/Conversions.h"
#include "core/LittleEndian.h"
#include "core/LogHook.h"
#include "core/Prefs.h"

namespace {

const char kGameDataKey[] = "GUD_GAME_DATA";
const char kExpertLevelsKey[] = "EXPERT_LEVELS";
const char kLevelScoresKey[] = "LEVELS_SCORE";
const i32 kCurrentUser = -2;

// Written first in the game data block; load rejects the whole block when it differs.
const u32 kHeaderMarker = 0x47554448u;
// Written last; load only logs when it differs and keeps the values.
const u32 kEndMarker = 0x47554454u;
const u32 kGameDataSize = 36;
const u32 kExpertLevelsSize = cUserData::kLevels;
// 60 levels of four bytes each, 240 in all.
const u32 kLevelScoresSize = cUserData::kLevels * 4;

// A damaged key is dropped with this line, whatever is wrong with it.
void logHeaderError() { Debug::logLine("game", LEVEL_ERROR, LMH::String("GUD data : header error")); }

void putU32(ByteBuffer& out, u32 value) {
    u8 bytes[4];
    // Always little-endian, so the stored block has the same layout whatever the host's byte
    // order.
    writeLe32(bytes, value);
    out.append(bytes, 4);
}

bool inRange(u32 value, u32 low, u32 high) { return value >= low && value <= high; }

// The key's bytes when it holds exactly `size` of them (at least, when `atLeast`); a key of
// another size or kind is logged and gives nothing.
bool readKey(iPrefs& prefs, const char* key, u32 size, bool atLeast, std::vector<u8>& bytes) {
    const LMH::String name(key);
    const u32 stored = prefs.getBinarySize(name, kCurrentUser);
    // Game data needs at least 36 bytes; a longer record is accepted and only its first 36 bytes
    // are used. The level keys need exactly 60 and 240.
    if (atLeast ? stored < size : stored != size) {
        logHeaderError();
        return false;
    }
    // Sized to the stored length, which is also the length passed to get.
    bytes.assign(stored, 0);
    prefs.get(name, bytes.data(), stored, kCurrentUser);
    return true;
}

}  // namespace

cUserData::cUserData() { resetAll(); }

void cUserData::clearLevelCounters() {
    timeLeft = 0.0f;
    cash = 0;
    previousGoal = 0;
    customersServed = customersLost = 0;
    carsServed = carsLost = 0;
    vipServed = vipLost = 0;
    upgradePicks = 0;
    std::fill(std::begin(upgradeLevels), std::end(upgradeLevels), 0);
    colorComboTotal = colorComboCount = 0;
    actionComboTotal = actionComboCount = 0;
    excludedAmount = 0;
    gameSpeedFactor = 1.0f;
}

void cUserData::resetAll() {
    clearLevelCounters();
    mode = eGameMode::CAREER;
    endlessRestaurant = 0;
    levelSpeed = 1.0f;
    speed = 1.0f;
    elapsed = 0.0f;
    goal = expertGoal = 0;
    totalScore = 0;
    lives = 0;
    highestUnlockedLevel = 0;
    endlessLevel = 0;
    level = 0;
    restaurant = 0;
    bestEndlessScore = 0;
    // Each 2-D array is contiguous, so filling kLevels elements from its first element covers all
    // 3 × 20.
    std::fill(&expertLevels[0][0], &expertLevels[0][0] + kLevels, false);
    std::fill(&levelScores[0][0], &levelScores[0][0] + kLevels, 0u);
}

void cUserData::resetLevelRecord() {
    clearLevelCounters();
    lives = 3;
    endlessLevel = 0;
    elapsed = 0.0f;
}

void cUserData::clearLevelRecord() {
    clearLevelCounters();
    lives = 0;
}

void cUserData::load() {
    // Set before resetAll, which leaves it alone, so a missing or rejected block leaves cut-scene
    // 1.
    cutsceneNumber = 1;
    resetAll();
    iPrefs* prefs = iPrefs::getInstance();
    // With no game data record, the expert and score keys are not read either and stay at their
    // reset values.
    if (!prefs || !prefs->hasKey(LMH::String(kGameDataKey), kCurrentUser)) return;

    std::vector<u8> bytes;
    if (readKey(*prefs, kGameDataKey, kGameDataSize, true, bytes)) {
        u32 values[9];
        // In write order: marker, cut-scene, cash, total score, level, restaurant, highest
        // unlocked level, best endless score, end marker.
        for (u32 i = 0; i < 9; ++i) values[i] = readLe32(&bytes[i * 4]);
        // The values index level tables and folders: one out of range drops them all.
        if (values[0] != kHeaderMarker || !inRange(values[1], 1, 4) ||
            !inRange(values[4], 0, kLevelsPerRestaurant - 1) || !inRange(values[5], 0, kRestaurants - 1) ||
            !inRange(values[6], 0, kLevels - 1)) {
            logHeaderError();
        } else {
            cutsceneNumber = i32(values[1]);
            // Signed fields travel as their u32 bit pattern, so a cash of -5 is stored as
            // 4294967291 and reads back as -5.
            cash = i32(values[2]);
            totalScore = i32(values[3]);
            level = i32(values[4]);
            restaurant = i32(values[5]);
            highestUnlockedLevel = i32(values[6]);
            bestEndlessScore = i32(values[7]);
            if (values[8] != kEndMarker) Debug::logLine("game", LEVEL_ERROR, LMH::String("GUD data : end data error"));
        }
    }

    if (prefs->hasKey(LMH::String(kExpertLevelsKey), kCurrentUser) &&
        readKey(*prefs, kExpertLevelsKey, kExpertLevelsSize, false, bytes)) {
        // Index i is restaurant i / 20, level i % 20; for example, i = 47 is restaurant 2, level
        // 7.
        for (i32 i = 0; i < kLevels; ++i)
            expertLevels[i / kLevelsPerRestaurant][i % kLevelsPerRestaurant] = bytes[i] != 0;
    }
    if (prefs->hasKey(LMH::String(kLevelScoresKey), kCurrentUser) &&
        readKey(*prefs, kLevelScoresKey, kLevelScoresSize, false, bytes)) {
        for (i32 i = 0; i < kLevels; ++i)
            levelScores[i / kLevelsPerRestaurant][i % kLevelsPerRestaurant] = readLe32(&bytes[i * 4]);
    }
}

void cUserData::save() const {
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs) return;

    ByteBuffer blob;
    // Same order as load reads; nine writes make the 36 bytes of kGameDataSize.
    for (u32 value : {kHeaderMarker, u32(cutsceneNumber), u32(cash), u32(totalScore), u32(level), u32(restaurant),
                      u32(highestUnlockedLevel), u32(bestEndlessScore), kEndMarker})
        putU32(blob, value);
    prefs->setBinary(LMH::String(kGameDataKey), blob.getData(), blob.getSize(), kCurrentUser);

    // One byte per level, 1 or 0, in the restaurant-major order load reads.
    u8 medals[kLevels];
    for (i32 i = 0; i < kLevels; ++i)
        medals[i] = expertLevels[i / kLevelsPerRestaurant][i % kLevelsPerRestaurant] ? 1 : 0;
    prefs->setBinary(LMH::String(kExpertLevelsKey), medals, kLevels, kCurrentUser);

    // Emptied so the scores block starts at byte 0.
    blob.clear();
    for (i32 i = 0; i < kLevels; ++i) putU32(blob, levelScores[i / kLevelsPerRestaurant][i % kLevelsPerRestaurant]);
    prefs->setBinary(LMH::String(kLevelScoresKey), blob.getData(), blob.getSize(), kCurrentUser);
}

u32 cUserData::getTotalScore() const {
    u32 sum = 0;
    // Sums the level table only; the totalScore field is a separate value and is not used here.
    for (i32 i = 0; i < kLevels; ++i) sum += levelScores[i / kLevelsPerRestaurant][i % kLevelsPerRestaurant];
    return sum;
}

// Only ENDLESS looks at lives; every other mode is judged by timeLeft.
bool cUserData::isShiftClosed() const { return mode == eGameMode::ENDLESS ? lives <= 0 : timeLeft <= 0.0f; }

LMH::String cUserData::getWorldNumberText() const {
    if (mode == eGameMode::CAREER) return LMH::toString(restaurant + 1);
    if (mode == eGameMode::ENDLESS) return LMH::toString(endlessRestaurant + 1);
    // eGameMode has only CAREER and ENDLESS, so this is reached only by a value cast from another
    // integer.
    return LMH::String();
}
