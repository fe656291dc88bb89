/*
 * Checks scoreAction, which turns an action kind and a mood into cash, chain and counter updates,
 * shown gains, combo sounds and happy-coin trophy progress. The sScoreValues are fixed in SetUp so
 * that every expected number can be worked out by hand. The cases are replayed against a fresh
 * cUserData, a cleared trophy entry and a recording display. Further tests check that happy-coin
 * progress cannot wrap below 0 and that loading an ini leaves absent or empty keys at their old
 * values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "progress/TrophyManager.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/figures/Scoring.h"

namespace {

using levelfixture::LevelTest;
using levelfixture::playedSounds;

// One shown gain; equality and printing let gtest compare and report vectors of these.
struct sFly {
    std::string text;
    bool atCombo;
    bool operator==(const sFly& o) const { return text == o.text && atCombo == o.atCombo; }
};
std::ostream& operator<<(std::ostream& os, const sFly& fly) {
    return os << fly.text << (fly.atCombo ? "@combo" : "@score");
}

// Stands in for the score display by storing each text as UTF-8 together with whether it flew at
// the combo place.
class cRecordingDisplay : public iScoreDisplay {
public:
    void flyScore(const LMH::String& text, bool atComboPlace) override { flies.push_back({text.toUtf8(), atComboPlace}); }
    std::vector<sFly> flies;
};

struct sAct {
    i32 kind;
    i32 mood;
};

// One scenario: the acts to replay and the expected chain, cash, counters, sounds, combo tallies
// and happy-coin progress after the last act.
struct sCase {
    const char* name;
    i32 startCash;
    std::vector<sAct> acts;
    i32 chain;
    i32 cash;
    // Orders, food, payments, dirty plates.
    std::vector<i32> counters;
    // What the last act showed.
    std::vector<sFly> lastFlies;
    size_t comboSounds;
    i32 scoredCount;
    i32 comboCount;
    u32 happyCoin;
};

class ScoringTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // With 100000 actions needed, happy-coin progress is only counted here and the trophy is
        // never earned.
        resources->addIni("config/trophy/trophy_settings.ini", "[happy_coin]\nactions_need = 100000\n");
        trophies.reset(new cTrophyManager());
        // Payments work out as payCombo × chain + payBase − payMoodPenalty × (9 − mood): at mood 9
        // with chain 1 that is 25 + 50 = 75, and at mood 0 it is 25 + 50 − 360 = −285.
        values.dirtyPlate = 10;
        values.order = 20;
        values.food = 30;
        values.snack = 15;
        values.payBase = 50;
        values.payMoodPenalty = 40;
        values.payCombo = 25;
    }
    void TearDown() override {
        trophies.reset();
        LevelTest::TearDown();
    }

    std::unique_ptr<cTrophyManager> trophies;
    sScoreValues values;
};

TEST_F(ScoringTest, ChainsCashCountersAndShownGains) {
    // Happy-coin progress in these cases is the payment less payBase: 75 − 50 = 25 for the first,
    // and 25 + (100 − 50) = 75 for the two payments. Dirty plates give 10, 20 and 30, for a total
    // of 60.
    const std::vector<sCase> cases = {
        {"first payment at mood 9: combo step plus base, no combo", 0, {{15, 9}}, 1, 75, {0, 0, 1, 0},
         {{"75", false}}, 0, 1, 0, 25},
        {"three dirty plates: 1x, 2x, 3x", 0, {{5, 0}, {5, 0}, {5, 0}}, 3, 60, {0, 0, 0, 3},
         {{"30", true}, {"fly_score_dirty_plate3", false}}, 2, 3, 2, 0},
        {"food taken between servings keeps the food chain", 0, {{11, 0}, {0, 0}, {11, 0}}, 2, 90, {0, 2, 0, 0},
         {{"60", true}, {"fly_score_food2", false}}, 1, 2, 1, 0},
        {"food taken after an order starts a new chain", 0, {{6, 0}, {1, 0}, {11, 0}}, 1, 50, {0, 1, 0, 0},
         {{"30", false}}, 0, 2, 0, 0},
        {"a snack resets the chain and keeps the counters", 0, {{11, 0}, {14, 0}, {11, 0}}, 1, 75, {0, 2, 0, 0},
         {{"30", false}}, 0, 3, 0, 0},
        {"drinks and trips to the kitchen leave an order chain", 0, {{6, 0}, {2, 0}, {10, 0}, {13, 0}, {6, 0}}, 2,
         60, {2, 0, 0, 0}, {{"40", true}, {"fly_score_order2", false}}, 1, 2, 1, 0},
        {"payments at a table and the drive chain", 0, {{12, 9}, {15, 9}}, 2, 175, {0, 0, 2, 0},
         {{"100", true}, {"fly_score_pay2", false}}, 1, 2, 1, 75},
        {"another kind clears the other counters", 0, {{6, 0}, {6, 0}, {11, 0}}, 1, 90, {0, 1, 0, 0},
         {{"30", false}}, 1, 3, 1, 0},
        {"a mood-0 payment costs money but never below 0 and shows nothing", 100, {{15, 0}}, 1, 0, {0, 0, 1, 0}, {},
         0, 0, 0, 0},
        {"kinds that don't score change nothing", 7, {{3, 0}, {4, 0}, {7, 0}, {8, 0}, {9, 0}, {13, 0}, {16, 0}, {-1, 0}},
         1, 7, {0, 0, 0, 0}, {}, 0, 0, 0, 0},
        {"a kind that doesn't score doesn't break a chain", 0, {{5, 0}, {9, 0}, {5, 0}}, 2, 30, {0, 0, 0, 2},
         {{"20", true}, {"fly_score_dirty_plate2", false}}, 1, 2, 1, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old user data is released before the new one is made, so cash, chain counters and
        // combo tallies start from zero in every case.
        userData.reset();
        userData.reset(new cUserData());
        userData->cash = c.startCash;
        trophies->entries[u32(eTrophy::HAPPY_COIN)].done = 0;
        playedSounds().clear();
        sScoreChain chain;
        cRecordingDisplay display;
        for (const sAct& act : c.acts) {
            // Clearing before each act leaves only what the last act flew.
            display.flies.clear();
            scoreAction(act.kind, act.mood, values, chain, *userData, display);
        }
        EXPECT_EQ(chain.chain, c.chain);
        EXPECT_EQ(userData->cash, c.cash);
        EXPECT_EQ(std::vector<i32>(userData->chainCounters, userData->chainCounters + 4), c.counters);
        EXPECT_EQ(display.flies, c.lastFlies);
        EXPECT_EQ(playedSounds(), std::vector<std::string>(c.comboSounds, "COMBO_ACTION"));
        EXPECT_EQ(userData->actionComboCount, c.scoredCount);
        EXPECT_EQ(userData->actionComboTotal, c.comboCount);
        EXPECT_EQ(trophies->entries[u32(eTrophy::HAPPY_COIN)].done, c.happyCoin);
    }
}

TEST_F(ScoringTest, AnUnhappyPaymentLowersHappyCoinWithoutWrapping) {
    trophies->entries[u32(eTrophy::HAPPY_COIN)].done = 300;
    sScoreChain chain;
    cRecordingDisplay display;
    // Mood 5: 25 - 4 x 40 + 50 = -85, so the progress falls by 135.
    scoreAction(15, 5, values, chain, *userData, display);
    EXPECT_EQ(trophies->entries[u32(eTrophy::HAPPY_COIN)].done, 165u);
    // With chain 2 at mood 0 the payment is 50 + 50 − 360 = −260, which would take 165 below zero,
    // so the progress stops at 0 instead of wrapping.
    scoreAction(15, 0, values, chain, *userData, display);
    EXPECT_EQ(trophies->entries[u32(eTrophy::HAPPY_COIN)].done, 0u);
    EXPECT_FALSE(trophies->entries[u32(eTrophy::HAPPY_COIN)].earned);
}

TEST_F(ScoringTest, MissingKeysKeepTheirValues) {
    // waiter_pay_base has nothing after the equals sign and there is no dirty-plate key, so both
    // keep their SetUp values, while order takes the 7 given.
    const iIni* ini = resources->addIni("score.ini", "[SCORE]\nwaiter_get_order = 7\nwaiter_pay_base =\n");
    values.load(*ini);
    EXPECT_EQ(values.order, 7);
    EXPECT_EQ(values.payBase, 50);
    EXPECT_EQ(values.dirtyPlate, 10);
}

}  // namespace
