#pragma once
// Money for the waiter's acts. Repeating one kind of act builds a chain that multiplies its
// value; payments chain with each other whatever they are paid at. Gains fly over the waiter.
#include "core/String.h"
#include "core/Types.h"

class cUserData;
class cWaiter;
class iIni;

// The waiter's values of "SCORE" in the score file.
struct sScoreValues {
    i32 dirtyPlate = 0;
    i32 order = 0;
    i32 food = 0;
    i32 snack = 0;
    i32 payBase = 0;
    i32 payMoodPenalty = 0;
    i32 payCombo = 0;

    // A missing or empty key leaves its value.
    void load(const iIni& ini);
};

// The running chain: 1 and TASK_NONE at the start of a level.
struct sScoreChain {
    i32 chain = 1;
    i32 lastKind = 7;
};

// Where a scoring step shows its gain: at the combo place (the gain of a combo) or the score place
// (a plain gain, or the combo's text).
class iScoreDisplay {
public:
    virtual ~iScoreDisplay() {}
    virtual void flyScore(const LMH::String& text, bool atComboPlace) = 0;
};

// One act of the kind (the served object's task state). value is the customers' mood (0..9) for a
// payment (kinds 12 and 15) and unused otherwise. Kinds that score nothing change nothing.
void scoreAction(i32 kind, i32 value, const sScoreValues& values, sScoreChain& chain, cUserData& user,
                 iScoreDisplay& display);

// The same with the waiter's values, chain and display, on the running user data.
void scoreWaiterAction(i32 kind, cWaiter& waiter, i32 value);

extern const char* const kScoreIni;
