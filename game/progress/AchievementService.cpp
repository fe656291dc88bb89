/*
 * Forwards each report or display call to the backend last given to setBackend, dropping the call
 * while none is set; signIn fires OnReady at once without touching the backend.
 */
#include "progress/AchievementService.h"

namespace AchievementService {

cEvent OnReady;

namespace {
iBackend* s_backend = nullptr;
}

void signIn() { OnReady.fire(); }

void reportAchievement(const LMH::String& id, f32 percent) {
    if (s_backend) s_backend->reportAchievement(id, percent);
}

void reportScore(i64 score, const LMH::String& leaderboardId) {
    if (s_backend) s_backend->reportScore(score, leaderboardId);
}

void showAchievements() {
    if (s_backend) s_backend->showAchievements();
}

void showLeaderboard(const LMH::String& leaderboardId) {
    if (s_backend) s_backend->showLeaderboard(leaderboardId);
}

void setBackend(iBackend* backend) { s_backend = backend; }

}  // namespace AchievementService
