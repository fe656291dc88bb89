/*
 * Implements the services interface by forwarding statistics, leaderboards and metrics to the
 * online module's free functions. It also owns the marketing manager and keeps the rate panel's
 * host. Marketing calls do nothing before createMarketing has made a manager or after
 * releaseMarketing has dropped it, and the rate panel needs the host set through setPanelHost.
 */
#include "online/OnlineServices.h"

#include "online/Leaderboards.h"
#include "online/LevelStatistics.h"
#include "online/MarketingManager.h"
#include "online/MetricsRecords.h"
#include "online/RatePanel.h"

namespace online {

cOnlineServices::cOnlineServices() = default;

cOnlineServices::~cOnlineServices() = default;

void cOnlineServices::recordLevelStatistics(const LMH::String& result) { online::recordLevelStatistics(result); }

// Passes default ids as the starting value.
sLeaderboardIds cOnlineServices::loadLeaderboardIds() { return online::loadLeaderboardIds(sLeaderboardIds()); }

void cOnlineServices::reportLeaderboardScore(const sLeaderboardIds& ids) { online::reportLeaderboardScore(ids); }

void cOnlineServices::initMetrics(const LMH::String& product, const LMH::String& version) {
    online::initMetrics(product, version);
}

void cOnlineServices::shutdownMetrics() { online::shutdownMetrics(); }

iRatePanel* cOnlineServices::tryShowRatePanel(i32 kind) {
    // Without both host pointers no panel can be made, so none is offered.
    if (!m_panelParent || !m_windows) return nullptr;
    return Marketing::RatePanel::tryShow(*m_panelParent, *m_windows, kind);
}

bool cOnlineServices::isPanelLevel(i32 level) const { return Marketing::RatePanel::isPanelLevel(level); }

void cOnlineServices::setPanelHost(UI::cControl* parent, cWindowManager* windows) {
    m_panelParent = parent;
    m_windows = windows;
}

void cOnlineServices::createMarketing(const LMH::String& productKey) {
    // A second call keeps the existing manager and ignores the new key.
    if (!m_marketing) m_marketing.reset(new Marketing::Manager(productKey));
}

void cOnlineServices::releaseMarketing() { m_marketing.reset(); }

// Any ready ad counts: the manager itself picks the full-screen one, or skips this chance.
bool cOnlineServices::hasAdvertisement() const { return m_marketing && !m_marketing->getReadyAds().empty(); }

void cOnlineServices::tryShowFullScreenAd(UI::cControl& loop, cWindowManager& windows) {
    if (m_marketing) m_marketing->tryShowFullScreenAd(&loop, &windows);
}

void cOnlineServices::facebookLike() {
    if (m_marketing) m_marketing->facebookLike();
}

}  // namespace online
