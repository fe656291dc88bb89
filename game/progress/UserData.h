#pragma once
// The current player's progress and the running level's state. The progress part is kept in the
// current player's preferences record under "GUD_GAME_DATA", "EXPERT_LEVELS" and "LEVELS_SCORE";
// the rest is working state that the game mode reads and writes directly.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"
#include "progress/EnumNames.h"

class cUserData : public Singleton<cUserData> {
public:
    static constexpr i32 kRestaurants = 3;
    static constexpr i32 kLevelsPerRestaurant = 20;
    static constexpr i32 kLevels = kRestaurants * kLevelsPerRestaurant;
    static constexpr i32 kUpgrades = 6;
    static constexpr i32 kChainCounters = 4;

    // Cut-scene 1, every field at its reset value.
    cUserData();

    // Everything but the cut-scene number, the speed multiplier, the level time, the
    // lost-customer cash change and the chain counters.
    void resetAll();
    // A new run: lives 3, endless level and elapsed time 0, the level's counters cleared.
    void resetLevelRecord();
    // A replay: lives 0, the level's counters cleared; endless level and elapsed time stay.
    void clearLevelRecord();

    // Reads the current player's keys. Always starts from cut-scene 1 and resetAll, so a damaged
    // or missing record never keeps the progress that was loaded before. A damaged key is logged
    // and left at its reset values.
    void load();
    // Writes the three keys of the current player; the caller saves the preferences file.
    void save() const;

    // Sum of the 60 level scores, wrapping as u32.
    u32 getTotalScore() const;
    // The shift is over: the career day's time is out, or the endless run's lives are gone.
    bool isShiftClosed() const;
    // The world folder's number: career restaurant + 1, endless restaurant + 1 in the endless
    // mode, empty in any other mode.
    LMH::String getWorldNumberText() const;

    i32 cutsceneNumber = 1;  // 1 to 4
    eGameMode mode = eGameMode::CAREER;
    i32 endlessRestaurant = 0;
    f32 levelSpeed = 1.0f;
    f32 speed = 1.0f;
    f32 speedMultiplier = 1.0f;
    f32 timeLeft = 0.0f;
    f32 levelTime = 0.0f;
    f32 elapsed = 0.0f;
    i32 cash = 0;
    i32 goal = 0;
    i32 expertGoal = 0;
    i32 previousGoal = 0;
    i32 lostCustomerCashChange = 0;
    i32 totalScore = 0;  // the career's won days' cash; an endless run keeps its own in cash
    i32 lives = 0;
    i32 customersServed = 0;
    i32 customersLost = 0;
    i32 carsServed = 0;
    i32 carsLost = 0;
    i32 vipServed = 0;
    i32 vipLost = 0;
    i32 upgradePicks = 0;
    i32 chainCounters[kChainCounters] = {};
    i32 highestUnlockedLevel = 0;  // restaurant * 20 + level
    i32 endlessLevel = 0;
    i32 level = 0;       // 0 to 19
    i32 restaurant = 0;  // 0 to 2
    i32 upgradeLevels[kUpgrades] = {};  // eUpgrade order, 0 to 3 each
    i32 bestEndlessScore = 0;
    bool expertLevels[kRestaurants][kLevelsPerRestaurant] = {};
    u32 levelScores[kRestaurants][kLevelsPerRestaurant] = {};
    i32 colorComboTotal = 0;
    i32 colorComboCount = 0;
    i32 actionComboTotal = 0;
    i32 actionComboCount = 0;
    i32 excludedAmount = 0;
    // The tutorial's hold on the customers' timers (0 or 1); not saved.
    f32 gameSpeedFactor = 1.0f;

private:
    // The fields that all three resets clear.
    void clearLevelCounters();
};
