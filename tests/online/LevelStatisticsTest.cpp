/*
 * Tests the level statistics record and its helpers. buildLevelStatistics turns the user's
 * counters, mode, goals and times into a map of text values. progressText and shareText make
 * whole-number percentages that never divide by zero or run past i32. playTimeText formats seconds
 * as hh:mm:ss, and buildStamp gives the build time. recordLevelStatistics queues and saves one
 * record only when the "Statistics/use" setting is on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "OnlineFakes.h"
#include "TestSupport.h"
#include "online/LevelStatistics.h"
#include "progress/UserData.h"

using namespace online;
using namespace testsupport;

namespace {

typedef std::map<std::string, std::string> tPlain;

// Converts keys and values to UTF-8 so whole records compare with ==.
tPlain plain(const tMetricsRecord& record) {
    tPlain out;
    for (const auto& pair : record) out[pair.first.toUtf8()] = pair.second.toUtf8();
    return out;
}

void fillCounters(cUserData& user) {
    user.customersServed = 12;
    user.customersLost = 2;
    user.carsServed = 4;
    user.carsLost = 1;
    user.vipServed = 3;
    user.vipLost = 0;
    user.colorComboTotal = 3;
    user.colorComboCount = 7;
    user.actionComboCount = 5;
    user.actionComboTotal = 8;
}

// The keys fillCounters sets, the same in both modes, joined to the mode's own.
tPlain withCounters(tPlain keys) {
    // Percentages truncate: action_combo is actionComboCount over actionComboTotal, 5/8 = 62.5 →
    // 62%; color_combo is colorComboTotal over colorComboCount, 3/7 = 42.8 → 42%.
    keys.insert({{"action_combo", "62%"}, {"cars_lost", "1"}, {"cars_served", "4"}, {"color_combo", "42%"},
                 {"customers_lost", "2"}, {"customers_served", "12"}, {"vip_lost", "0"}, {"vip_served", "3"}});
    return keys;
}

TEST(LevelStatistics, CareerWinWithExpert) {
    cUserData user;
    fillCounters(user);
    user.mode = eGameMode::CAREER;
    user.restaurant = 1;
    user.level = 4;
    user.goal = 800;
    user.expertGoal = 1200;
    user.cash = 1500;
    user.excludedAmount = 200;  // the expert reward the result added
    user.levelTime = 300.0f;
    user.timeLeft = 144.3f;
    user.levelScores[0][0] = 1000;
    user.levelScores[1][4] = 1300;
    // player_score is cash minus excludedAmount, 1500 − 200 = 1300, and goal_progress is 1300/800
    // = 162.5 → 162%. expert_progress is 1500/1200 = 125%. total_score sums levelScores, 1000 +
    // 1300. The play time is 300 − 144.3 = 155.7 s → 00:02:35.
    const tPlain expected = withCounters({
        {"expert_progress", "125%"},
        {"expert_score", "1200"},
        {"goal_progress", "162%"},
        {"goal_score", "800"},
        {"level", "25"},  // world 2, its fifth level
        {"medal", "expert"},
        {"player_level_time", "00:02:35"},
        {"player_score", "1300"},
        {"result", "win"},
        {"total_score", "2300"},
        {"trophies", "GREAT_OPENING;FIRST_CUSTOMER;"},
        {"version", "Dec  4 2026 10:01:02"},
    });
    EXPECT_EQ(plain(buildLevelStatistics(user, {eTrophy::GREAT_OPENING, eTrophy::FIRST_CUSTOMER}, LMH::String("win"),
                                         LMH::String("Dec  4 2026 10:01:02"))),
              expected);
}

TEST(LevelStatistics, EndlessGame) {
    cUserData user;
    fillCounters(user);
    user.mode = eGameMode::ENDLESS;
    user.cash = 4321;
    user.goal = 800;
    user.expertGoal = 900;
    user.bestEndlessScore = 9000;
    user.elapsed = 3725.9f;
    // In endless mode the goals give "0" with no percent sign; player_score is cash, total_score
    // is bestEndlessScore, and 3725.9 s gives 01:02:05.
    const tPlain expected = withCounters({
        {"expert_progress", "0"},
        {"expert_score", "0"},
        {"goal_progress", "0"},
        {"goal_score", "0"},
        {"level", "e"},
        {"medal", "none"},
        {"player_level_time", "01:02:05"},
        {"player_score", "4321"},
        {"result", "4"},
        {"total_score", "9000"},
        {"trophies", ""},
        {"version", "stamp"},
    });
    EXPECT_EQ(plain(buildLevelStatistics(user, {}, LMH::String("4"), LMH::String("stamp"))), expected);
}

TEST(LevelStatistics, PercentagesNeverDivideByZero) {
    struct Progress {
        i64 numerator, divisor;
        const char* text;
    };
    // A negative numerator or a divisor of zero or less gives 0%; a result above INT_MAX is
    // clamped to 2147483647%.
    const Progress progress[] = {
        {680, 800, "85%"}, {-100, 400, "0%"}, {500, 0, "0%"}, {500, -5, "0%"},
        {0, 0, "0%"},      {1600, 800, "200%"}, {i64(INT_MAX) * 4, 1, "2147483647%"},
    };
    for (const Progress& c : progress)
        EXPECT_EQ(progressText(c.numerator, c.divisor).toUtf8(), c.text) << c.numerator << "/" << c.divisor;

    struct Share {
        i32 part, total;
        const char* text;
    };
    // A share also truncates, so 1/3 gives 33%.
    const Share shares[] = {{0, 0, "0%"}, {5, 0, "0%"}, {1, 3, "33%"}, {3, 3, "100%"}, {INT_MAX, 1, "2147483647%"}};
    for (const Share& c : shares) EXPECT_EQ(shareText(c.part, c.total).toUtf8(), c.text) << c.part << "/" << c.total;

    // The same through a whole record: a level with no goals and no counted actions.
    cUserData user;
    // With goals and counters all zero, career mode writes "0%" where endless writes "0".
    user.mode = eGameMode::CAREER;
    user.cash = 50;
    const tPlain record = plain(buildLevelStatistics(user, {}, LMH::String("win_cheat"), LMH::String("s")));
    EXPECT_EQ(record.at("goal_progress"), "0%");
    EXPECT_EQ(record.at("expert_progress"), "0%");
    EXPECT_EQ(record.at("action_combo"), "0%");
    EXPECT_EQ(record.at("color_combo"), "0%");
}

TEST(LevelStatistics, BelowGoalHasNoExpertProgress) {
    cUserData user;
    user.mode = eGameMode::CAREER;
    user.goal = 800;
    user.expertGoal = 1200;
    user.cash = 600;
    const tPlain record = plain(buildLevelStatistics(user, {}, LMH::String("lose"), LMH::String("s")));
    // 600/800 = 75%; expert progress stays 0% below the goal even though 600/1200 would be 50%.
    EXPECT_EQ(record.at("goal_progress"), "75%");
    EXPECT_EQ(record.at("expert_progress"), "0%");
    EXPECT_EQ(record.at("medal"), "none");
}

TEST(LevelStatistics, PlayTimeAndBuildStamp) {
    // Seconds are truncated, negatives give zero, and a whole day wraps to 00:00:00.
    const std::pair<f32, const char*> cases[] = {
        {155.7f, "00:02:35"}, {0.0f, "00:00:00"}, {-3.0f, "00:00:00"}, {86399.5f, "23:59:59"}, {86400.0f, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(playTimeText(c.first).toUtf8(), c.second) << c.first;
    // "Mmm dd yyyy hh:mm:ss"
    const std::string stamp = buildStamp().toUtf8();
    // 20 characters, with a space after the month and after the year, and colons between the time
    // fields.
    ASSERT_EQ(stamp.size(), 20u);
    EXPECT_EQ(stamp[3], ' ');
    EXPECT_EQ(stamp[11], ' ');
    EXPECT_EQ(stamp.substr(14, 1) + stamp.substr(17, 1), "::");
}

TEST(LevelStatistics, RecordedOnlyWhenTurnedOn) {
    onlinetest::cMemoryFiles files;
    onlinetest::cTableSettings settings;
    cUserData user;
    user.mode = eGameMode::CAREER;
    ScopedLogHook quiet(&dropLine);
    // Unset, "0" and "false" record nothing; "1" and "true" queue one record and write
    // user:metrics.dat.
    const std::pair<const char*, size_t> cases[] = {{nullptr, 0}, {"0", 0}, {"false", 0}, {"1", 1}, {"true", 1}};
    for (const auto& c : cases) {
        // Pending records and files are cleared for each case, so each check sees only this call's
        // output.
        resetMetrics();
        files.files.clear();
        settings.values.clear();
        if (c.first) settings.values["Statistics/use"] = c.first;
        recordLevelStatistics(LMH::String("exit"));
        ASSERT_EQ(pendingMetricsRecords().size(), c.second) << (c.first ? c.first : "(unset)");
        EXPECT_EQ(files.has("user:metrics.dat"), c.second == 1);
        if (c.second) {
            EXPECT_EQ(pendingMetricsRecords()[0],
                      formatMetricsRecord(buildLevelStatistics(user, {}, LMH::String("exit"), buildStamp())));
        }
    }
    // Leaves no pending records for later tests.
    resetMetrics();
}

}  // namespace
