#include "online/OnlineServices.h"

#include "online/Leaderboards.h"
#include "online/LevelStatistics.h"
#include "online/MetricsRecords.h"

namespace online {

void cOnlineServices::recordLevelStatistics(const LMH::String& result) { online::recordLevelStatistics(result); }

sLeaderboardIds cOnlineServices::loadLeaderboardIds() { return online::loadLeaderboardIds(sLeaderboardIds()); }

void cOnlineServices::reportLeaderboardScore(const sLeaderboardIds& ids) { online::reportLeaderboardScore(ids); }

void cOnlineServices::initMetrics(const LMH::String& product, const LMH::String& version) {
    online::initMetrics(product, version);
}

void cOnlineServices::shutdownMetrics() { online::shutdownMetrics(); }

}  // namespace online
