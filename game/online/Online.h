#pragma once
// What a level reports to the online services and asks of them: the level statistics, the
// leaderboards and the request to rate the game. With no services set every call does nothing
// and no rate panel comes up.
#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"

class cWindowManager;
namespace UI {
class cControl;
}

namespace online {

// The leaderboards a score goes to; empty ids report nowhere.
struct sLeaderboardIds {
    LMH::String story;
    LMH::String endless;
};

// The rate panel once shown: it tells when it has closed.
class iRatePanel {
public:
    virtual ~iRatePanel() {}
    cEvent hiddenEvent;
};

class iOnlineServices {
public:
    virtual ~iOnlineServices() {}
    // "win", "lose", "win_cheat", "fail_cheat", "exit", or the endless goals reached + 1.
    virtual void recordLevelStatistics(const LMH::String& result) { (void)result; }
    virtual sLeaderboardIds loadLeaderboardIds() { return sLeaderboardIds(); }
    // The current player's score to the mode's leaderboard.
    virtual void reportLeaderboardScore(const sLeaderboardIds& ids) { (void)ids; }
    // The rate panel of that kind (1: level) when it may be shown now, shown; null otherwise.
    virtual iRatePanel* tryShowRatePanel(i32 kind) {
        (void)kind;
        return nullptr;
    }
    // Whether the level number asks for the rate panel after it is won.
    virtual bool isPanelLevel(i32 level) const {
        (void)level;
        return false;
    }
    // Where the rate panel opens: under the parent, on the window manager. The shell sets them
    // once it has made them and sets null before they go.
    virtual void setPanelHost(UI::cControl* parent, cWindowManager* windows) {
        (void)parent;
        (void)windows;
    }

    // The game's lifetime: metrics for the product and version, the marketing manager under the
    // product key ("full_" + the device's name). Nothing is sent with nothing configured.
    virtual void initMetrics(const LMH::String& product, const LMH::String& version) {
        (void)product;
        (void)version;
    }
    virtual void shutdownMetrics() {}
    virtual void createMarketing(const LMH::String& productKey) { (void)productKey; }
    virtual void releaseMarketing() {}

    // The leaderboard service has come up.
    cEvent leaderboardReadyEvent;

    // ---- the main menu's marketing ----
    // Whether the marketing manager holds an advertisement ready to be shown.
    virtual bool hasAdvertisement() const { return false; }
    // Shows the waiting advertisement over the loop, on its window manager.
    virtual void tryShowFullScreenAd(UI::cControl& loop, cWindowManager& windows) {
        (void)loop;
        (void)windows;
    }
    // The like button's link.
    virtual void facebookLike() {}
    // Signs in to the achievement service; here it is ready at once with nothing to do.
    virtual void signInAchievements() {}
};

// Never null: the set services, or ones that do nothing.
iOnlineServices& getServices();
// Null goes back to the ones that do nothing. The services outlive their use.
void setServices(iOnlineServices* services);

}  // namespace online
