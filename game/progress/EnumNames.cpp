/*
 * Defines the name table of each enumeration declared in EnumNames.h. Each specialisation of
 * enumNames passes the names, in declaration order, to fill, which pairs the nth name with value n
 * and skips null entries, so gaps in the numbering keep their place. Every table is built inside
 * its specialisation on the first call and kept in a function-local static. Callers therefore get
 * a const reference that stays valid for the rest of the program.
 */
#include "progress/EnumNames.h"

#include <initializer_list>

namespace {

// The names of values 0, 1, 2, ... in order; a null entry is a value without a name.
template <class E>
cEnumNameTable<E> fill(std::initializer_list<const char*> names) {
    // An empty list gives an empty table, whose getName returns the empty string for every value.
    cEnumNameTable<E> table;
    // The position in the list is the value, so each entry's index must match its enumerator's
    // number. For ePeopleState, the null at position 15 keeps "RETURN_FROM_ORDER_SNACK" at 16,
    // matching the explicit = 16 in the enumeration.
    i32 value = 0;
    for (const char* name : names) {
        // A null entry adds nothing, so getName of that value gives the empty string and no name
        // maps back to it.
        if (name) table.add(E(value), LMH::String(name));
        // Advances even for a null entry, which is what keeps later names on their values.
        ++value;
    }
    return table;
}

}  // namespace

// Function-local statics: built on the first call, whatever the order of static initialisation.
#define PV_ENUM_NAMES(E, ...)                                       \
    template <>                                                     \
    const cEnumNameTable<E>& enumNames<E>() {                       \
        static const cEnumNameTable<E> table = fill<E>(__VA_ARGS__); \
        return table;                                               \
    }

// Each list below must follow enumerator order. A list that stops early leaves its last values
// unnamed: eObjectKind's list ends at "cat", so ITEM and SPEAKERS get no name. These strings, not
// the enumerator spellings, are what other files use as configuration names. eTrophy has
// "1ST_RESTAURANT" for FIRST_RESTAURANT, and TrophyManager builds its ini sections and preference
// keys from these strings. In eTutorialStep, the null at 54 keeps "ENDLESS_UPGRADE" at 55.
PV_ENUM_NAMES(eCursorMode, {"normal"})

PV_ENUM_NAMES(eObjectKind, {"chair", "table", "waiter", "human", "people", "people_list", "drink_station",
                            "snack_station", "trash", "podium", "order", "kitchen", "plate", "cook", "drive",
                            "phone", "cat"})

PV_ENUM_NAMES(eGameMode, {"CAREER", "ENDELESS"})

PV_ENUM_NAMES(eTableSize, {"TABLE_2", "TABLE_4", "TABLE_6"})

PV_ENUM_NAMES(eItemType, {"FOOD", "FOOD_DRIVE", "DRINK", "SNACK", "PLATE", "DIRTY_PLATE", "ORDER"})

PV_ENUM_NAMES(eDifficulty, {"EASY", "MEDIUM", "HARD"})

PV_ENUM_NAMES(eThought, {"THINK_ORDER", "THINK_SNACK", "THINK_PAY", "THINK_PHONE"})

PV_ENUM_NAMES(eColor, {"NO_COLOR", "RED", "GREEN", "BLUE", "YELLOW", "PURPLE", "VIP"})

PV_ENUM_NAMES(eCombo, {"COMBO_NONE", "COMBO_2", "COMBO_3", "COMBO_4"})

PV_ENUM_NAMES(eHumanLook, {"GIRL_1", "MAN_1", "GIRL_2", "MAN_2"})

PV_ENUM_NAMES(ePeopleState, {"STAND_WAIT", "STAND_ANGRY_1", "STAND_ANGRY_2", "STAND_HELLO", "STAND_VERY_ANGRY",
                             "STAND_HAPPY", "SIT_WAIT", "SIT_ORDER_FOOD", "SIT_ORDER_SNACK", "SIT_EAT",
                             "SIT_DRINK", "SIT_HELLO", "SIT_ANGRY", "SIT_HAPPY", "SIT_GLOW", nullptr,
                             "RETURN_FROM_ORDER_SNACK", "EXIT_ANGRY", "EXIT_HAPPY", "SHOWING", "HIDING",
                             "DELETED"})

PV_ENUM_NAMES(eVisualState, {"IDLE", "WORK", "HOVER", "ACTIVE"})

PV_ENUM_NAMES(eCookMode, {"CM_STAND", "CM_RUN", "CM_WORK"})

PV_ENUM_NAMES(eWaiterAnim, {"STAND", "STAND_1", "STAND_2", "TIRED", "ENTERTAIN", "SPEAK", "RUN", "RUN_1", "RUN_2"})

PV_ENUM_NAMES(eCookAnim, {"STAND", "COOKING", "RUN_U", "RUN_D"})

PV_ENUM_NAMES(eCookAction, {"IDLE", "GET_ORDER", "REFRIGERATOR", "BOARD", "GAS"})

PV_ENUM_NAMES(eUpgrade, {"TABLE", "PODIUM", "DRINK_STATION", "GAS", "WAITER", "MOOD"})

PV_ENUM_NAMES(eTutorialStep,
              {"L1_WELCOME", "L1_HERE_ARE_TWO_TABLES", "L1_CUSTOMERS_DRAG", "L1_CUSTOMERS_SIT",
               "L1_CUSTOMERS_WAIT_FOR_MENU", "L1_CUSTOMERS_TAKE_ORDER", "L1_TAKE_ORDER_TO_STATION",
               "L1_WAIT_FOR_FOOD", "L1_TAKE_FOOD", "L1_SERVE_FOOD", "L1_WAIT_FOR_EAT", "L1_COLLECT_MONEY", "L1_TIP",
               "L1_TAKE_DIRTY_DISHES", "L1_DROP_OFF_DISHES", "L1_NEXT_CUSTOMERS", "L1_CUSTOMERS_SIT_2",
               "L1_WAIT_FOR_CUSTOMERS_ORDER", "L1_TAKE_FIRST_ORDER", "L1_TAKE_SECOND_ORDER", "L1_COMBO",
               "L1_TAKE_BOTH_ORDERS_TO_STATION", "L1_WAIT_FOR_BOTH_FOOD", "L1_TAKE_BOTH_FOOD",
               "L1_SERVE_BOTH_FOOD", "L1_BONUS_POINTS_FOR_ACTION", "L1_COLLECT_BOTH_MONEY",
               "L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES", "L1_WELL_DONE", "L3_LETS_PRACTICE_COLOR_COMBOS",
               "L3_DRAG_BLUE_CUSTOMERS_1", "L3_WILL_GET_100_POINTS", "L3_COLOR_COMBO_1", "L3_DRAG_BLUE_CUSTOMERS_2",
               "L3_WILL_GET_200_POINTS", "L3_COLOR_COMBO_2", "L3_NOW_TRY_ON_YOUR_OWN", "L5_SEAT_ALL_CUSTOMERS",
               "L5_WAIT_FOR_ORDERS", "L5_TAKE_ALL_ORDERS", "L5_WAIT_FOR_FOOD", "L5_SERVE_ALL_FOOD",
               "L5_WAIT_FOR_MONEY", "L5_COLLECT_ALL_MONEY", "L5_CLEAR_ALL_TABLES", "L5_NOW_REPEAT",
               "L11_SERVE_DRIVE_THRU_CUSTOMER", "L13_PICK_UP_THE_PHONE", "L13_SEAT_VIP_CUSTOMERS_1",
               "L13_SEAT_VIP_CUSTOMERS_2", "L13_DONE", "L14_RUN_AND_SING", "ENDLESS_WELCOME", "ENDLESS_STARS",
               nullptr, "ENDLESS_UPGRADE"})

PV_ENUM_NAMES(eTrophy, {"GREAT_OPENING", "FIRST_CUSTOMER", "SWEET_SUCCESS", "GARCON", "WAITER", "RESTAURATEUR",
                        "1ST_RESTAURANT", "2ND_RESTAURANT", "3RD_RESTAURANT", "1ST_RESTAURANT_EXPERT",
                        "2ND_RESTAURANT_EXPERT", "3RD_RESTAURANT_EXPERT", "ENDLESS_1", "ENDLESS_2", "ENDLESS_3",
                        "HAPPY_COIN", "GAME_COMPLETE", "GAME_COMPLETE_EXPERT", "TRUE_RESTAURATEUR"})

PV_ENUM_NAMES(eRatePanelKind, {"menu", "level"})
