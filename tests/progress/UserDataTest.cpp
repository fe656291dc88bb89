/*
 * Tests how cUserData saves and loads a player's progress under three preference keys.
 * GUD_GAME_DATA is a run of little-endian 32-bit words between a header word and an end word.
 * EXPERT_LEVELS holds one byte per medal, and LEVELS_SCORE one 32-bit score per level. Golden
 * bytes fix the layout, damaged records check what load logs and what it keeps, and a table of
 * fields checks what each of the three resets clears. The fixture writes and reads raw keys for
 * the current player, and its log hook keeps lines so the tests can read the errors back.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Prefs.h"
#include "progress/UserData.h"

namespace {

using Bytes = std::vector<u8>;
using testsupport::textsOf;

// Exact log texts. The first is written for any rejected part, the medal and score tables
// included. The second is written only for a bad end word.
const char kHeaderError[] = "GUD data : header error";
const char kEndError[] = "GUD data : end data error";

// Little-endian u32 values, written out here independently of the code under test.
Bytes words(std::initializer_list<u32> values) {
    // Byte i of each value is value >> 8i, so 1234 becomes D2 04 00 00.
    Bytes bytes;
    for (u32 value : values)
        for (int i = 0; i < 4; ++i) bytes.push_back(u8(value >> (8 * i)));
    return bytes;
}

// Every field set away from its reset value.
void dirty(cUserData& d) {
    d.cutsceneNumber = 3;
    d.mode = eGameMode::ENDLESS;
    d.endlessRestaurant = d.cash = d.goal = d.expertGoal = d.previousGoal = d.lostCustomerCashChange = 7;
    d.totalScore = d.lives = d.customersServed = d.customersLost = d.carsServed = d.carsLost = 7;
    d.vipServed = d.vipLost = d.upgradePicks = d.highestUnlockedLevel = d.endlessLevel = d.level = 7;
    d.restaurant = d.bestEndlessScore = d.colorComboTotal = d.colorComboCount = 7;
    d.actionComboTotal = d.actionComboCount = d.excludedAmount = 7;
    d.levelSpeed = d.speed = d.speedMultiplier = d.timeLeft = d.levelTime = d.elapsed = 2.5f;
    // 0 rather than 2.5, because its reset value is 1 and the tests check that it comes back.
    d.gameSpeedFactor = 0.0f;
    for (i32& counter : d.chainCounters) counter = 7;
    for (i32& upgrade : d.upgradeLevels) upgrade = 7;
    for (auto& restaurant : d.expertLevels)
        for (bool& medal : restaurant) medal = true;
    for (auto& restaurant : d.levelScores)
        for (u32& score : restaurant) score = 7;
}

// A player record in the preferences and the user data, with the log kept.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs.setCurrentUser(prefs.addUser(LMH::String("first")));
        prefs.addUser(LMH::String("second"));
    }

    // No bytes removes the key, so a part can be missing altogether.
    void put(const char* key, const std::optional<Bytes>& bytes) {
        if (bytes) prefs.setBinary(LMH::String(key), bytes->data(), u32(bytes->size()), -2);
        else prefs.removeKey(LMH::String(key), -2);
    }
    Bytes stored(const char* key) {
        // Sized from the stored length first, then filled.
        Bytes bytes(prefs.getBinarySize(LMH::String(key), -2));
        prefs.get(LMH::String(key), bytes.data(), u32(bytes.size()), -2);
        return bytes;
    }

    testsupport::ScopedLogHook log{&testsupport::captureLine};
    cPrefs prefs{false};
    cUserData data;
};

// Golden bytes of all three keys, and the same bytes read back over a record in another state.
TEST_F(UserDataTest, SavesTheGoldenBytesAndLoadsThemBack) {
    data.cutsceneNumber = 3;
    data.cash = 1234;
    data.totalScore = 0x01020304;
    data.level = 19;
    data.restaurant = 2;
    data.highestUnlockedLevel = 59;
    data.bestEndlessScore = 70000;
    data.expertLevels[1][2] = true;
    data.expertLevels[2][19] = true;
    data.levelScores[0][1] = 500;
    data.levelScores[2][19] = 0xA1B2C3D4u;
    data.save();

    // Nine words: the header, cut-scene 3, cash 1234 (D2 04), total 0x01020304 stored low byte
    // first, level 19 (0x13), restaurant 2, highest 59 (0x3B), best 70000 (70 11 01), then the end
    // word.
    const Bytes gameData = {0x48, 0x44, 0x55, 0x47, 0x03, 0x00, 0x00, 0x00, 0xD2, 0x04, 0x00, 0x00,
                            0x04, 0x03, 0x02, 0x01, 0x13, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                            0x3B, 0x00, 0x00, 0x00, 0x70, 0x11, 0x01, 0x00, 0x54, 0x44, 0x55, 0x47};
    // Three restaurants of 20 levels, row by row: [1][2] is 1 * 20 + 2 = 22 and [2][19] is 59.
    Bytes medals(60, 0);
    medals[22] = 1;
    medals[59] = 1;
    // Four bytes per score in the same order: [0][1] starts at byte 4, holding 500 as F4 01, and
    // [2][19] starts at 59 * 4 = 236.
    Bytes scores(240, 0);
    scores[4] = 0xF4;
    scores[5] = 0x01;
    scores[236] = 0xD4;
    scores[237] = 0xC3;
    scores[238] = 0xB2;
    scores[239] = 0xA1;
    EXPECT_EQ(stored("GUD_GAME_DATA"), gameData);
    EXPECT_EQ(stored("EXPERT_LEVELS"), medals);
    EXPECT_EQ(stored("LEVELS_SCORE"), scores);

    // Dirtied, with the cut-scene moved to 4, so every loaded value must come from the stored
    // bytes.
    dirty(data);
    data.cutsceneNumber = 4;
    data.load();
    EXPECT_EQ(data.cutsceneNumber, 3);
    EXPECT_EQ(data.cash, 1234);
    EXPECT_EQ(data.totalScore, 0x01020304);
    EXPECT_EQ(data.level, 19);
    EXPECT_EQ(data.restaurant, 2);
    EXPECT_EQ(data.highestUnlockedLevel, 59);
    EXPECT_EQ(data.bestEndlessScore, 70000);
    EXPECT_TRUE(data.expertLevels[1][2] && data.expertLevels[2][19]);
    EXPECT_FALSE(data.expertLevels[0][0] || data.expertLevels[2][18]);
    EXPECT_EQ(data.levelScores[0][1], 500u);
    EXPECT_EQ(data.levelScores[2][19], 0xA1B2C3D4u);
    // These are not stored, so load sets mode, lives and gameSpeedFactor back to their reset
    // values.
    EXPECT_EQ(data.mode, eGameMode::CAREER);
    EXPECT_EQ(data.lives, 0);
    EXPECT_EQ(data.gameSpeedFactor, 1.0f);
    // A sound record logs nothing.
    EXPECT_TRUE(testsupport::loggedLines().empty());
}

// The three keys of one record; a missing optional is a missing key.
struct Keys {
    std::optional<Bytes> gameData;
    std::optional<Bytes> medals;
    std::optional<Bytes> scores;
};

// cut-scene 2, cash 100, total 900, level 5, restaurant 1, highest 25, best 40; a medal at 7 and a
// score of 77 at 3.
Keys validKeys() {
    // Header and end words as in a saved record, with the listed values between them; score byte
    // 12 starts the fourth score, levelScores[0][3].
    Keys keys{words({0x47554448u, 2, 100, 900, 5, 1, 25, 40, 0x47554454u}), Bytes(60, 0), Bytes(240, 0)};
    (*keys.medals)[7] = 1;
    (*keys.scores)[12] = 77;
    return keys;
}

// Overwrites the word at index, counted in words: 1 is the cut-scene, 4 the level, 5 the
// restaurant, 6 the highest level and 8 the end word.
void setWord(Keys& keys, u32 index, u32 value) {
    const Bytes word = words({value});
    std::copy(word.begin(), word.end(), keys.gameData->begin() + index * 4);
}

// The errors load must log, and which of the three parts must come through.
struct CorruptCase {
    const char* name;
    std::function<void(Keys&)> damage;
    std::vector<std::string> errors;
    bool gameDataRead;
    bool medalsRead;
    bool scoresRead;
};

// The second player's record is damaged after the first player's was loaded: nothing of the
// first player's progress may remain.
TEST_F(UserDataTest, DamagedRecordsAreLoggedAndLeaveResetValues) {
    // A wrong header, a short blob or any out-of-range field rejects the whole game data. A bad
    // end word is logged, but the values are kept. Bytes past 36 are ignored. A table of the wrong
    // length is rejected alone. Missing keys log nothing. In range: cut-scene 2 and 3 pass, 0 and
    // 5 fail; level 19 passes, 20 and -1 fail; restaurant 2 passes, 3 fails; highest level 59
    // passes, 60 fails.
    const CorruptCase cases[] = {
        {"valid", [](Keys&) {}, {}, true, true, true},
        {"wrong header", [](Keys& k) { (*k.gameData)[0] ^= 1; }, {kHeaderError}, false, true, true},
        {"wrong end marker", [](Keys& k) { (*k.gameData)[35] ^= 0x80; }, {kEndError}, true, true, true},
        {"35 bytes", [](Keys& k) { k.gameData->resize(35); }, {kHeaderError}, false, true, true},
        {"empty blob", [](Keys& k) { k.gameData->clear(); }, {kHeaderError}, false, true, true},
        {"40 bytes", [](Keys& k) { k.gameData->resize(40, 0xEE); }, {}, true, true, true},
        {"59 medal bytes", [](Keys& k) { k.medals->resize(59); }, {kHeaderError}, true, false, true},
        {"61 medal bytes", [](Keys& k) { k.medals->resize(61); }, {kHeaderError}, true, false, true},
        {"239 score bytes", [](Keys& k) { k.scores->resize(239); }, {kHeaderError}, true, true, false},
        {"cut-scene 0", [](Keys& k) { setWord(k, 1, 0); }, {kHeaderError}, false, true, true},
        {"cut-scene 5", [](Keys& k) { setWord(k, 1, 5); }, {kHeaderError}, false, true, true},
        {"level 20", [](Keys& k) { setWord(k, 4, 20); }, {kHeaderError}, false, true, true},
        {"level -1", [](Keys& k) { setWord(k, 4, 0xFFFFFFFFu); }, {kHeaderError}, false, true, true},
        {"restaurant 3", [](Keys& k) { setWord(k, 5, 3); }, {kHeaderError}, false, true, true},
        {"highest level 60", [](Keys& k) { setWord(k, 6, 60); }, {kHeaderError}, false, true, true},
        {"out of range, wrong end", [](Keys& k) { setWord(k, 5, 3), setWord(k, 8, 0); }, {kHeaderError}, false, true,
         true},
        {"no game data", [](Keys& k) { k.gameData.reset(); }, {}, false, false, false},
        {"no tables", [](Keys& k) { k.medals.reset(), k.scores.reset(); }, {}, true, false, false},
    };
    // The first player's record has level 7, every medal set and every score 7, so anything left
    // over from it shows in the counts below.
    const Keys first{words({0x47554448u, 3, 7, 7, 7, 2, 47, 7, 0x47554454u}), Bytes(60, 1), Bytes(240, 7)};
    for (const CorruptCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Back to player 0 each round, so the first record is written and loaded afresh.
        prefs.setCurrentUser(0);
        put("GUD_GAME_DATA", first.gameData);
        put("EXPERT_LEVELS", first.medals);
        put("LEVELS_SCORE", first.scores);
        data.load();
        // Proves that the first record was taken in before the second player's is tried.
        ASSERT_EQ(data.level, 7);
        // Set away from their reset values, so the second load must reset them even when it reads
        // nothing.
        data.mode = eGameMode::ENDLESS;
        data.gameSpeedFactor = 0.0f;

        prefs.setCurrentUser(1);
        Keys keys = validKeys();
        row.damage(keys);
        put("GUD_GAME_DATA", keys.gameData);
        put("EXPERT_LEVELS", keys.medals);
        put("LEVELS_SCORE", keys.scores);
        // Only lines from the second load are checked.
        testsupport::loggedLines().clear();
        data.load();

        EXPECT_EQ(textsOf("game", LEVEL_ERROR), row.errors);
        const bool read = row.gameDataRead;
        // Unread game data leaves reset values: cut-scene 1, everything else 0.
        EXPECT_EQ(data.cutsceneNumber, read ? 2 : 1);
        EXPECT_EQ(data.cash, read ? 100 : 0);
        EXPECT_EQ(data.totalScore, read ? 900 : 0);
        EXPECT_EQ(data.level, read ? 5 : 0);
        EXPECT_EQ(data.restaurant, read ? 1 : 0);
        EXPECT_EQ(data.highestUnlockedLevel, read ? 25 : 0);
        EXPECT_EQ(data.bestEndlessScore, read ? 40 : 0);
        // Counts over all three restaurants, so one leftover medal or score from the first player
        // would break the expected 1 and 77.
        u32 medals = 0;
        u32 scoreSum = 0;
        for (const auto& restaurant : data.expertLevels)
            for (bool medal : restaurant) medals += medal ? 1 : 0;
        for (const auto& restaurant : data.levelScores)
            for (u32 score : restaurant) scoreSum += score;
        EXPECT_EQ(medals, row.medalsRead ? 1u : 0u);
        EXPECT_EQ(data.expertLevels[0][7], row.medalsRead);
        EXPECT_EQ(scoreSum, row.scoresRead ? 77u : 0u);
        EXPECT_EQ(data.levelScores[0][3], row.scoresRead ? 77u : 0u);
        EXPECT_EQ(data.mode, eGameMode::CAREER);
        EXPECT_EQ(data.gameSpeedFactor, 1.0f);
    }
}

// Adds up an array of bools, ints or u32 values as doubles, so one column type serves every row of
// the reset table.
template <class T, size_t N>
double sum(const T (&values)[N]) {
    double total = 0;
    for (const T& value : values) total += double(value);
    return total;
}

struct ResetCase {
    const char* field;
    std::function<double(const cUserData&)> get;
    // After resetAll, resetLevelRecord, clearLevelRecord; none: the dirty value stays.
    std::optional<double> all, run, replay;
};

TEST_F(UserDataTest, EachResetClearsItsFieldsOnly) {
    const std::nullopt_t kept = std::nullopt;
    // For example, lives end at 0 after resetAll and clearLevelRecord but at 3 after
    // resetLevelRecord. Elapsed is cleared only by the first two. gameSpeedFactor goes back to 1
    // every time.
    const ResetCase cases[] = {
        {"cutsceneNumber", [](const cUserData& d) { return d.cutsceneNumber; }, kept, kept, kept},
        {"mode", [](const cUserData& d) { return double(d.mode); }, 0, kept, kept},
        {"endlessRestaurant", [](const cUserData& d) { return d.endlessRestaurant; }, 0, kept, kept},
        {"levelSpeed", [](const cUserData& d) { return d.levelSpeed; }, 1, kept, kept},
        {"speed", [](const cUserData& d) { return d.speed; }, 1, kept, kept},
        {"speedMultiplier", [](const cUserData& d) { return d.speedMultiplier; }, kept, kept, kept},
        {"timeLeft", [](const cUserData& d) { return d.timeLeft; }, 0, 0, 0},
        {"levelTime", [](const cUserData& d) { return d.levelTime; }, kept, kept, kept},
        {"elapsed", [](const cUserData& d) { return d.elapsed; }, 0, 0, kept},
        {"cash", [](const cUserData& d) { return d.cash; }, 0, 0, 0},
        {"goal", [](const cUserData& d) { return d.goal; }, 0, kept, kept},
        {"expertGoal", [](const cUserData& d) { return d.expertGoal; }, 0, kept, kept},
        {"previousGoal", [](const cUserData& d) { return d.previousGoal; }, 0, 0, 0},
        {"lostCustomerCashChange", [](const cUserData& d) { return d.lostCustomerCashChange; }, kept, kept, kept},
        {"totalScore", [](const cUserData& d) { return d.totalScore; }, 0, kept, kept},
        {"lives", [](const cUserData& d) { return d.lives; }, 0, 3, 0},
        {"customersServed", [](const cUserData& d) { return d.customersServed; }, 0, 0, 0},
        {"customersLost", [](const cUserData& d) { return d.customersLost; }, 0, 0, 0},
        {"carsServed", [](const cUserData& d) { return d.carsServed; }, 0, 0, 0},
        {"carsLost", [](const cUserData& d) { return d.carsLost; }, 0, 0, 0},
        {"vipServed", [](const cUserData& d) { return d.vipServed; }, 0, 0, 0},
        {"vipLost", [](const cUserData& d) { return d.vipLost; }, 0, 0, 0},
        {"upgradePicks", [](const cUserData& d) { return d.upgradePicks; }, 0, 0, 0},
        {"chainCounters", [](const cUserData& d) { return sum(d.chainCounters); }, kept, kept, kept},
        {"highestUnlockedLevel", [](const cUserData& d) { return d.highestUnlockedLevel; }, 0, kept, kept},
        {"endlessLevel", [](const cUserData& d) { return d.endlessLevel; }, 0, 0, kept},
        {"level", [](const cUserData& d) { return d.level; }, 0, kept, kept},
        {"restaurant", [](const cUserData& d) { return d.restaurant; }, 0, kept, kept},
        {"upgradeLevels", [](const cUserData& d) { return sum(d.upgradeLevels); }, 0, 0, 0},
        {"bestEndlessScore", [](const cUserData& d) { return d.bestEndlessScore; }, 0, kept, kept},
        {"expertLevels", [](const cUserData& d) { return sum(d.expertLevels[0]) + sum(d.expertLevels[2]); }, 0, kept,
         kept},
        {"levelScores", [](const cUserData& d) { return sum(d.levelScores[0]) + sum(d.levelScores[2]); }, 0, kept,
         kept},
        {"colorComboTotal", [](const cUserData& d) { return d.colorComboTotal; }, 0, 0, 0},
        {"colorComboCount", [](const cUserData& d) { return d.colorComboCount; }, 0, 0, 0},
        {"actionComboTotal", [](const cUserData& d) { return d.actionComboTotal; }, 0, 0, 0},
        {"actionComboCount", [](const cUserData& d) { return d.actionComboCount; }, 0, 0, 0},
        {"excludedAmount", [](const cUserData& d) { return d.excludedAmount; }, 0, 0, 0},
        {"gameSpeedFactor", [](const cUserData& d) { return d.gameSpeedFactor; }, 1, 1, 1},
    };
    // In the order of the all, run and replay columns.
    const std::function<void(cUserData&)> resets[] = {[](cUserData& d) { d.resetAll(); },
                                                       [](cUserData& d) { d.resetLevelRecord(); },
                                                       [](cUserData& d) { d.clearLevelRecord(); }};
    const char* resetNames[] = {"resetAll", "resetLevelRecord", "clearLevelRecord"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(resetNames[r]);
        // Dirtied again before each reset, so one reset's result doesn't feed the next.
        dirty(data);
        std::vector<double> before;
        // Values from before the reset, expected again for every field that its column marks kept.
        for (const ResetCase& row : cases) before.push_back(row.get(data));
        resets[r](data);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const ResetCase& row = cases[i];
            const std::optional<double>& expected = r == 0 ? row.all : r == 1 ? row.run : row.replay;
            EXPECT_EQ(row.get(data), expected ? *expected : before[i]) << row.field;
        }
    }
}

TEST_F(UserDataTest, WorldNumberTextFollowsTheMode) {
    // Career shows restaurant + 1 and endless shows endlessRestaurant + 1, so 2 gives "3" and 1
    // gives "2".
    data.restaurant = 2;
    data.endlessRestaurant = 1;
    EXPECT_EQ(data.getWorldNumberText().toUtf8(), "3");
    data.mode = eGameMode::ENDLESS;
    EXPECT_EQ(data.getWorldNumberText().toUtf8(), "2");
    // A mode value past the two listed gives an empty text.
    data.mode = eGameMode(2);
    EXPECT_TRUE(data.getWorldNumberText().isEmpty());
}

TEST_F(UserDataTest, TotalScoreSumsAllLevelsAsU32) {
    EXPECT_EQ(data.getTotalScore(), 0u);
    data.levelScores[0][0] = 10;
    // 10 + 0xFFFFFFFF + 5 wraps as u32 to 14.
    data.levelScores[2][19] = 0xFFFFFFFFu;
    data.levelScores[1][5] = 5;
    EXPECT_EQ(data.getTotalScore(), 14u);
}

}  // namespace
