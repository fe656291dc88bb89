/*
 * Tests how leaderboard ids are loaded from the ini and how scores are reported through the
 * achievement backend. A spy backend records each report, and the log is captured to check the
 * notice lines. loadLeaderboardIds starts from earlier ids, and reportLeaderboardScore sends the
 * story score, then the endless one, only for the boards the ini names.
 */
#include <gtest/gtest.h>

#include "OnlineFakes.h"
#include "TestSupport.h"
#include "online/Leaderboards.h"
#include "online/OnlineServices.h"
#include "progress/UserData.h"
#include "progress/AchievementService.h"

using namespace online;
using namespace testsupport;

namespace {

// Records each reported score as "id=score", in call order.
class ScoreSpy : public AchievementService::iBackend {
public:
    std::vector<std::string> reports;
    void reportScore(i64 score, const LMH::String& id) override {
        reports.push_back(id.toUtf8() + "=" + std::to_string(score));
    }
};

TEST(Leaderboards, ReportsOnlyWhenReady) {
    struct Case {
        const char* ini;  // null: no ini
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"[LEADERBOARD_ENDLESS]\nid=board.endless\n", {"Report Game Center score:-7 in board.endless"}},
        {"[LEADERBOARD_STORY]\nid=board.story\n", {"Report Game Center score:1234 in board.story"}},
        {"[LEADERBOARD_STORY]\nid=board.story\n[LEADERBOARD_ENDLESS]\nid=board.endless\n",
         {"Report Game Center score:1234 in board.story", "Report Game Center score:-7 in board.endless"}},
    };
    for (const Case& c : cases) {
        onlinetest::cMemoryFiles files;
        // Without an ini, nothing is reported, though the earlier ids are kept.
        if (c.ini) files.put(kLeaderboardIni, c.ini);
        ScoreSpy spy;
        AchievementService::setBackend(&spy);
        captureLog();
        // Ids loaded earlier stay when the ini has gone and report nowhere then.
        sLeaderboardIds earlier;
        earlier.story = LMH::String("old.story");
        earlier.endless = LMH::String("old.endless");
        // With only one section present, only that board is reported; the earlier id of the other
        // board isn't used.
        const sLeaderboardIds ids = loadLeaderboardIds(earlier);
        reportLeaderboardScore(ids, 1234, -7);
        Debug::setLogHook(nullptr);
        // The backend is reset before the spy leaves scope, so the service holds no pointer to it.
        AchievementService::setBackend(nullptr);
        EXPECT_EQ(textsOf("game", LEVEL_NOTICE), c.lines) << (c.ini ? c.ini : "(no ini)");
        EXPECT_EQ(spy.reports.size(), c.lines.size());
        if (!c.ini) {
            EXPECT_EQ(ids.story.toUtf8(), "old.story");
        }
    }
}

}  // namespace

namespace {

// The game loop's calls: ids from the ini, the current player's scores, and a story sum past
// the u32 range.
TEST(Leaderboards, ServicesReportTheCurrentPlayer) {
    onlinetest::cMemoryFiles files;
    files.put(kLeaderboardIni, "[LEADERBOARD_STORY]\nid=s\n[LEADERBOARD_ENDLESS]\nid=e\n");
    cUserData user;
    // Each score is 2^31; the expected sum 128849018880 is 60 times that, so the sum must be built
    // in a type wider than u32.
    for (auto& restaurant : user.levelScores)
        for (u32& score : restaurant) score = 0x80000000u;
    user.bestEndlessScore = 77;
    ScoreSpy spy;
    AchievementService::setBackend(&spy);
    ScopedLogHook quiet(&dropLine);
    cOnlineServices services;
    services.reportLeaderboardScore(services.loadLeaderboardIds());
    AchievementService::setBackend(nullptr);
    // The story board is reported before the endless one.
    EXPECT_EQ(spy.reports, (std::vector<std::string>{"s=128849018880", "e=77"}));
}

}  // namespace
