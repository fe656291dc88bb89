#pragma once
// Score reports to the platform's leaderboards, whose ids come from the optional
// "z/game_center/game_center.ini". Every screen reports through submitLeaderboardScore.
#include "core/Types.h"
#include "online/Online.h"

namespace online {

extern const char kLeaderboardIni[];

// The ids from the ini when it exists; otherwise the given ones unchanged.
sLeaderboardIds loadLeaderboardIds(const sLeaderboardIds& current);
// One score to one leaderboard, with its notice on "game"; an empty id reports nowhere.
void submitLeaderboardScore(const LMH::String& id, i64 score);
// The story and endless scores, when the ini exists.
void reportLeaderboardScore(const sLeaderboardIds& ids, i64 storyScore, i64 endlessScore);
// The current player's sum of level scores; 0 with no player.
i64 storyLeaderboardScore();
// The current player's sum of level scores and best endless score.
void reportLeaderboardScore(const sLeaderboardIds& ids);

}  // namespace online
