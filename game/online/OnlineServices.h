#pragma once
// The services the game runs with: statistics into the metrics queue and leaderboard reports.
#include "online/Online.h"

namespace online {

class cOnlineServices : public iOnlineServices {
public:
    void recordLevelStatistics(const LMH::String& result) override;
    sLeaderboardIds loadLeaderboardIds() override;
    void reportLeaderboardScore(const sLeaderboardIds& ids) override;
    void initMetrics(const LMH::String& product, const LMH::String& version) override;
    void shutdownMetrics() override;
};

}  // namespace online
