/*
 * Declares the services the game runs with. Every call of the interface is overridden here. The
 * marketing manager is owned by the services, while the rate panel's parent and window manager are
 * kept as plain pointers that setPanelHost sets and clears.
 */
#pragma once
// The services the game runs with: statistics into the metrics queue, leaderboard reports, the
// promotion service's ads and the rate panel.
#include <memory>

#include "online/Online.h"

namespace Marketing {
class Manager;
}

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
    void createMarketing(const LMH::String& productKey) override;
    void releaseMarketing() override;
    bool hasAdvertisement() const override;
    void tryShowFullScreenAd(UI::cControl& loop, cWindowManager& windows) override;
    void facebookLike() override;

    cOnlineServices();
    ~cOnlineServices() override;

private:
    // Null until createMarketing and after releaseMarketing; deleted together with the services.
    std::unique_ptr<Marketing::Manager> m_marketing;
    // Not owned; set and cleared only through setPanelHost.
    UI::cControl* m_panelParent = nullptr;
    cWindowManager* m_windows = nullptr;
};

}  // namespace online
