#pragma once
// A waiter played by the test. He looks only at what the tables ask for (their task states),
// never at the clock, and does the matching act at once, as if he had walked there and the
// kitchen had cooked instantly: take the order, serve the food, bring the snack, take the pay,
// clear the table. Each act ends with the waiter's reset (both integers 0, then code 7 last).
#include <vector>

#include "restaurant/objects/GameplayObject.h"
#include "restaurant/objects/Table.h"

namespace scriptedwaiter {

enum class eAct { NONE, TAKE_ORDER, SERVE_FOOD, SERVE_SNACK, TAKE_PAY, CLEAR };

class cScriptedWaiter {
public:
    // The act a table in that task state asks for; NONE while it asks for nothing.
    static eAct actFor(i32 taskState) {
        switch (taskState) {
        case TASK_TAKE_ORDER:
            return eAct::TAKE_ORDER;
        case TASK_FOOD_DUE:
            return eAct::SERVE_FOOD;
        case TASK_SNACK_WANTED:
            return eAct::SERVE_SNACK;
        case TASK_BILL:
            return eAct::TAKE_PAY;
        case TASK_CLEAR_TABLE:
            return eAct::CLEAR;
        default:
            return eAct::NONE;
        }
    }

    // Does at each table what it asks for; the acts done are appended to acts.
    void visit(const std::vector<cTable*>& tables) {
        for (cTable* table : tables) {
            const eAct act = actFor(table->getTaskState());
            if (act == eAct::NONE) continue;
            arrive(*table);
            acts.push_back(act);
        }
    }

    static void arrive(iGMObject& object) {
        object.setTaskTable(0);
        object.setTaskCount(0);
        object.setTaskState(TASK_NONE);
    }

    std::vector<eAct> acts;
};

}  // namespace scriptedwaiter
