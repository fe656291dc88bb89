#pragma once
// The platform's achievements and leaderboards. This platform has none: signing in answers
// ready at once and every other call does nothing. Leaderboard scores, from any screen, go
// through reportScore and nothing else.
#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"

namespace AchievementService {

// Where the calls would go on a platform that has the service. None is set here; tests set a
// spy. Every operation does nothing unless overridden.
class iBackend {
public:
    virtual ~iBackend() {}
    virtual void reportAchievement(const LMH::String& /*id*/, f32 /*percent*/) {}
    virtual void reportScore(i64 /*score*/, const LMH::String& /*leaderboardId*/) {}
    virtual void showAchievements() {}
    virtual void showLeaderboard(const LMH::String& /*leaderboardId*/) {}
};

// Fired when the service is ready to take reports.
extern cEvent OnReady;

// Fires OnReady at once.
void signIn();
void reportAchievement(const LMH::String& id, f32 percent);
void reportScore(i64 score, const LMH::String& leaderboardId);
void showAchievements();
void showLeaderboard(const LMH::String& leaderboardId);

// Null (the default) drops every call. The caller keeps the backend alive while it is set.
void setBackend(iBackend* backend);

}  // namespace AchievementService
