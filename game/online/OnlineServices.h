#pragma once
// The services the game runs with: statistics into the metrics queue, leaderboard reports and the
// rate panel.
#include "online/Online.h"

namespace online {

class cOnlineServices : public iOnlineServices {
public:
    void recordLevelStatistics(const LMH::String& result) override;
    sLeaderboardIds loadLeaderboardIds() override;
    void reportLeaderboardScore(const sLeaderboardIds& ids) override;
    void initMetrics(const LMH::String& product, const LMH::String& version) override;
    void shutdownMetrics() override;
    iRatePanel* tryShowRatePanel(i32 kind) override;
    bool isPanelLevel(i32 level) const override;
    void setPanelHost(UI::cControl* parent, cWindowManager* windows) override;

private:
    UI::cControl* m_panelParent = nullptr;
    cWindowManager* m_windows = nullptr;
};

}  // namespace online
