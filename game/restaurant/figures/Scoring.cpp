/*
 * Turns each of the waiter's finished acts into money, flying score text and combo statistics. A
 * table of kinds decides which acts score, which chain counter each feeds and which kinds continue
 * each other's chain. A running chain count multiplies the value of repeated acts. The per-act
 * values are read from the score file into sScoreValues.
 */
#include "restaurant/figures/Scoring.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/StringManager.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/GameplayObject.h"
#include "ui/UISettings.h"

const char* const kScoreIni = "config/game/score.ini";

namespace {

// The user data's chain counters, in its order.
enum eCounter : i32 { COUNTER_ORDERS, COUNTER_FOOD, COUNTER_PAYMENTS, COUNTER_DIRTY_PLATES, COUNTER_NONE };

const i32 kBestMood = 9;

struct sKindRule {
    i32 kind;
    // Kinds the chain goes on from (besides the kind itself).
    i32 chainsWith;
    eCounter counter;
    const char* comboKey;
};

// The kinds that score; a snack resets the chain and has neither counter nor combo.
const sKindRule kRules[] = {
    {TASK_CLEAR_TABLE, TASK_CLEAR_TABLE, COUNTER_DIRTY_PLATES, "fly_score_dirty_plate"},
    {TASK_TAKE_ORDER, TASK_TAKE_ORDER, COUNTER_ORDERS, "fly_score_order"},
    {TASK_FOOD_DUE, TASK_FOOD_DUE, COUNTER_FOOD, "fly_score_food"},
    {TASK_DRIVE_FOOD_DUE, TASK_BILL, COUNTER_PAYMENTS, "fly_score_pay"},
    {TASK_SNACK_WANTED, -1, COUNTER_NONE, nullptr},
    {TASK_BILL, TASK_DRIVE_FOOD_DUE, COUNTER_PAYMENTS, "fly_score_pay"},
};

const sKindRule* findRule(i32 kind) {
    for (const sKindRule& rule : kRules)
        if (rule.kind == kind) return &rule;
    return nullptr;
}

i32 gainOf(i32 kind, i32 mood, i32 chain, const sScoreValues& v) {
    switch (kind) {
    case TASK_CLEAR_TABLE: return v.dirtyPlate * chain;
    case TASK_TAKE_ORDER: return v.order * chain;
    case TASK_FOOD_DUE: return v.food * chain;
    case TASK_SNACK_WANTED: return v.snack;
    // For payments, the example values combo 10, chain 2, mood 7, penalty 5 and base 20 give 20 -
    // 10 + 20 = 30.
    default: return v.payCombo * chain - (kBestMood - mood) * v.payMoodPenalty + v.payBase;
    }
}

// Each key is read from the "SCORE" section.
void read(const iIni& ini, const char* key, i32& value) { LMH::fromString(ini.getValue("SCORE", key), value); }

}  // namespace

void sScoreValues::load(const iIni& ini) {
    read(ini, "waiter_clean_dirty_plate", dirtyPlate);
    read(ini, "waiter_get_order", order);
    read(ini, "waiter_serve_food", food);
    read(ini, "waiter_serve_snack", snack);
    read(ini, "waiter_pay_base", payBase);
    read(ini, "waiter_pay_mood_penalty", payMoodPenalty);
    read(ini, "waiter_pay_combo", payCombo);
}

void scoreAction(i32 kind, i32 value, const sScoreValues& values, sScoreChain& state, cUserData& user,
                 iScoreDisplay& display) {
    // Taking food keeps a food chain alive, so the kitchen trips between servings don't break it.
    if (kind == TASK_FOOD_READY || kind == 1) {
        // Taking food after a FOOD_DUE act leaves both the chain and the last kind untouched.
        // Otherwise the chain restarts at 1.
        if (state.lastKind != TASK_FOOD_DUE) {
            state.chain = 1;
            state.lastKind = kind;
        }
        return;
    }
    const sKindRule* rule = findRule(kind);
    if (!rule) return;

    // A kind without a combo key never chains, so a snack resets the chain to 1.
    const bool chained = rule->comboKey && (state.lastKind == kind || state.lastKind == rule->chainsWith);
    state.chain = chained ? state.chain + 1 : 1;
    const bool combo = state.chain > 1;

    if (rule->counter != COUNTER_NONE)
        for (i32 i = 0; i < cUserData::kChainCounters; ++i)
            user.chainCounters[i] = i == rule->counter ? user.chainCounters[i] + 1 : 0;

    const i32 gain = gainOf(kind, value, state.chain, values);
    user.cash += gain;
    if (user.cash < 0) user.cash = 0;
    if (rule->counter == COUNTER_PAYMENTS)
        if (cTrophyManager* trophies = cTrophyManager::getInstance()) trophies->addHappyCoin(gain - values.payBase);
    state.lastKind = kind;

    // A gain of zero or less shows nothing and is not counted as an action combo.
    if (gain <= 0) return;
    if (combo) {
        static const LMH::String comboSound("COMBO_ACTION");
        UI::getSoundHook()(comboSound);
        display.flyScore(LMH::toString(gain), true);
        display.flyScore(getText(rule->comboKey) + LMH::toString(state.chain), false);
        ++user.actionComboTotal;
    } else {
        display.flyScore(LMH::toString(gain), false);
    }
    ++user.actionComboCount;
}

void scoreWaiterAction(i32 kind, cWaiter& waiter, i32 value) {
    scoreAction(kind, value, waiter.getScoreValues(), waiter.getScoreChain(), *cUserData::getInstance(), waiter);
}
