/*
 * Builds a string map of statistics for one played level from the user data and passes it to
 * addMetricsRecord, only when the "Statistics" "use" setting is "1" or "true". The formatting
 * helpers clamp what they print so the conversions stay in range: percentages keep only the
 * integer part, and times wrap within one day. Career and endless games fill the same keys, with
 * fixed placeholder values in endless for the goal fields. Any other mode gives an empty record.
 */
#include "online/LevelStatistics.h"

#include <climits>
#include <cstdio>

#include "core/Settings.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"

namespace online {

namespace {

LMH::String decimal(i64 value) {
    char text[24];
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
    return LMH::String(text);
}

LMH::String percent(i64 value) { return decimal(value) + "%"; }

bool statisticsOn() {
    iSettings* settings = iSettings::getInstance();
    if (!settings) return false;
    const std::string use = settings->get(LMH::String("Statistics"), LMH::String("use")).toUtf8();
    // Any other text, "True" or "yes" among them, leaves statistics off, because the comparison is
    // exact.
    return use == "1" || use == "true";
}

}  // namespace

LMH::String buildStamp() { return LMH::String(__DATE__ " " __TIME__); }

// Example: 3725.9 s gives whole 3725, which prints "01:02:05"; 90000 s wraps to 3600, which prints
// "01:00:00". Times below one second also print as midnight.
LMH::String playTimeText(f32 seconds) {
    // Truncated toward zero; negative or NaN times read as midnight.
    const i64 whole = seconds >= 1.0f && seconds < 1e15f ? i64(seconds) % 86400 : 0;
    char text[16];
    // whole stays below 86400, so each field fits an int and the 8 characters plus the terminator
    // fit the buffer.
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", int(whole / 3600), int(whole / 60 % 60), int(whole % 60));
    return LMH::String(text);
}

// Example: numerator 3 and divisor 4 give 0.75, scaled to 75, which prints "75%"; 5 of 4 gives
// "125%", because nothing caps values above 100.
LMH::String progressText(i64 numerator, i64 divisor) {
    if (divisor <= 0) return LMH::String("0%");
    f32 p = f32(numerator) / f32(divisor);
    // NaN and negative ratios fail the test and become 0.
    if (!(p >= 0.0f)) p = 0.0f;
    const f32 scaled = p * 100.0f;
    // Past the int range the conversion is undefined; cap it there.
    if (scaled >= 2147483647.0f) return percent(INT_MAX);
    return percent(i32(scaled));
}

LMH::String shareText(i32 part, i32 total) {
    if (total == 0) return LMH::String("0%");
    // Widening to i64 before the multiplication keeps part × 100 from overflowing. The division
    // truncates toward zero, so 2 of 3 gives "66%".
    i64 share = i64(part) * 100 / total;
    // Only small totals can push the share outside the int range, for example part INT_MAX with
    // total 1.
    if (share > INT_MAX) share = INT_MAX;
    if (share < INT_MIN) share = INT_MIN;
    return percent(share);
}

tMetricsRecord buildLevelStatistics(const cUserData& user, const std::list<eTrophy>& earned,
                                    const LMH::String& result, const LMH::String& stamp) {
    tMetricsRecord record;
    const bool career = user.mode == eGameMode::CAREER;
    // Modes other than career and endless return the record still empty.
    if (!career && user.mode != eGameMode::ENDLESS) return record;

    LMH::String trophies;
    // Each earned trophy's name is followed by ";", so two trophies give "A;B;" with a trailing
    // separator.
    for (eTrophy trophy : earned) trophies += enumNames<eTrophy>().getName(trophy) + ";";

    auto set = [&record](const char* key, const LMH::String& value) { record[LMH::String(key)] = value; };
    set("action_combo", shareText(user.actionComboCount, user.actionComboTotal));
    set("cars_lost", decimal(user.carsLost));
    set("cars_served", decimal(user.carsServed));
    set("color_combo", shareText(user.colorComboTotal, user.colorComboCount));
    set("customers_lost", decimal(user.customersLost));
    set("customers_served", decimal(user.customersServed));
    set("result", result);
    set("trophies", trophies);
    set("version", stamp);
    set("vip_lost", decimal(user.vipLost));
    set("vip_served", decimal(user.vipServed));
    // The career score is cash minus excludedAmount. Expert progress is the share of the gap from
    // goal to expert goal that is already covered: goal 1000, expert 1500 and score 1200 give 200
    // / 500, or "40%". The level number counts from 1 across all restaurants.
    if (career) {
        const i64 score = i64(user.cash) - user.excludedAmount;
        set("expert_progress", progressText(score - user.goal, i64(user.expertGoal) - user.goal));
        set("expert_score", decimal(user.expertGoal));
        set("goal_progress", progressText(score, user.goal));
        set("goal_score", decimal(user.goal));
        set("level", decimal(i64(user.restaurant) * cUserData::kLevelsPerRestaurant + user.level + 1));
        set("medal", LMH::String(user.cash >= user.expertGoal ? "expert" : "none"));
        set("player_level_time", playTimeText(user.levelTime - user.timeLeft));
        set("player_score", decimal(i32(score)));
        set("total_score", decimal(i32(user.getTotalScore())));
    } else {
        set("expert_progress", LMH::String("0"));
        set("expert_score", LMH::String("0"));
        set("goal_progress", LMH::String("0"));
        set("goal_score", LMH::String("0"));
        set("level", LMH::String("e"));
        set("medal", LMH::String("none"));
        set("player_level_time", playTimeText(user.elapsed));
        set("player_score", decimal(user.cash));
        set("total_score", decimal(user.bestEndlessScore));
    }
    return record;
}

void recordLevelStatistics(const LMH::String& result) {
    if (!statisticsOn()) return;
    const cUserData* user = cUserData::getInstance();
    if (!user) return;
    const cTrophyManager* trophies = cTrophyManager::getInstance();
    // An empty list is used when there is no trophy manager, so the reference passed stays valid
    // for the whole call.
    const std::list<eTrophy> none;
    // The build time is recorded as the record's version.
    const tMetricsRecord record = buildLevelStatistics(*user, trophies ? trophies->earnedQueue : none, result, buildStamp());
    addMetricsRecord(record);
}

}  // namespace online
