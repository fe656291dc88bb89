/*
 * Reads the story and endless leaderboard ids from an optional ini and sends scores to them
 * through AchievementService, logging each score it submits. Reporting depends on the ini being
 * present, so without it nothing is sent even when ids are passed in. The story score is the sum
 * of every stored level score of the current user.
 */
#include "online/Leaderboards.h"

#include <cstdio>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "progress/AchievementService.h"
#include "progress/UserData.h"

namespace online {

const char kLeaderboardIni[] = "z/game_center/game_center.ini";

namespace {

bool iniExists() {
    iFileManager* files = iFileManager::getInstance();
    return files && files->exists(LMH::String(kLeaderboardIni));
}

}  // namespace

sLeaderboardIds loadLeaderboardIds(const sLeaderboardIds& current) {
    // Without the ini the caller's ids are returned unchanged, and a parse exception keeps them
    // too.
    if (!iniExists()) return current;
    try {
        cIni ini(LMH::String(kLeaderboardIni), true);
        sLeaderboardIds ids;
        ids.story = ini.getValue(LMH::String("LEADERBOARD_STORY"), LMH::String("id"));
        ids.endless = ini.getValue(LMH::String("LEADERBOARD_ENDLESS"), LMH::String("id"));
        return ids;
    } catch (const Debug::Exception&) {
        // The exception has logged why; the feature stays as it was.
        return current;
    }
}

void submitLeaderboardScore(const LMH::String& id, i64 score) {
    if (id.isEmpty()) return;
    AchievementService::reportScore(score, id);
    char text[24];
    // 24 bytes hold any i64 in decimal: at most 20 characters with the sign, plus the terminator.
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(score));
    Debug::logLine("game", LEVEL_NOTICE, "Report Game Center score:" + LMH::String(text) + " in " + id);
}

void reportLeaderboardScore(const sLeaderboardIds& ids, i64 storyScore, i64 endlessScore) {
    if (!iniExists()) return;
    submitLeaderboardScore(ids.story, storyScore);
    submitLeaderboardScore(ids.endless, endlessScore);
}

i64 storyLeaderboardScore() {
    const cUserData* user = cUserData::getInstance();
    i64 total = 0;
    if (!user) return total;
    // Summing into i64 keeps many u32 scores from wrapping.
    for (const auto& restaurant : user->levelScores)
        for (u32 score : restaurant) total += i64(score);
    return total;
}

void reportLeaderboardScore(const sLeaderboardIds& ids) {
    const cUserData* user = cUserData::getInstance();
    // With no user both scores are 0, yet they are still submitted when the ini exists and the ids
    // are not empty.
    reportLeaderboardScore(ids, storyLeaderboardScore(), user ? i64(user->bestEndlessScore) : 0);
}

}  // namespace online
