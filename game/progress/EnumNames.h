/*
 * Declares the game's enumerations with their numeric values, plus a two-way name table type.
 * enumNames<E>() returns the table for E, filled in EnumNames.cpp where a name's list position
 * equals its value. Readers turn an enumerator into its configuration name with getName and parse
 * a name back with getValue. add is the only writer, and enumNames hands out only const tables, so
 * callers of it cannot change them.
 */
#pragma once
// The game's enumerations and their configuration names (ini sections, keys, picture names).
// Each enumeration has one name table, built on its first use and read-only afterwards.
#include <map>

#include "core/String.h"
#include "core/Types.h"

// Maps each value of E to its name and back. The first pair registered wins in each direction.
template <class E>
class cEnumNameTable {
public:
    // Both maps use emplace, which leaves an existing key alone. Adding 3 as "A" and then 3 as "B"
    // keeps 3→"A" but still adds "B"→3, so the two directions can disagree when duplicates are
    // added.
    void add(E value, const LMH::String& name) {
        m_names.emplace(i32(value), name);
        m_values.emplace(name, value);
    }

    // Unlisted values give the shared empty string; nothing is inserted or allocated.
    const LMH::String& getName(E value) const {
        // The value is looked up as an i32, so an integer cast to E that was never added is simply
        // not found.
        const auto found = m_names.find(i32(value));
        // The reference points into the table or to the shared empty string; for tables from
        // enumNames both outlive any caller.
        return found == m_names.end() ? LMH::String::empty() : found->second;
    }

    // False, leaving value alone, when the name is not listed.
    bool getValue(const LMH::String& name, E& value) const {
        const auto found = m_values.find(name);
        if (found == m_values.end()) return false;
        value = found->second;
        return true;
    }

    // Values that have a name.
    u32 size() const { return u32(m_names.size()); }

private:
    // Ordered by value. size() counts this map, so one name added for two values counts twice here
    // but is held once in m_values.
    std::map<i32, LMH::String> m_names;
    std::map<LMH::String, E> m_values;
};

// The name lists in EnumNames.cpp follow each enumeration's numbering by position. Inserting an
// enumerator anywhere but the end shifts every later name onto the wrong value.
enum class eCursorMode : i32 { NORMAL };

// ITEM (a carried item) and SPEAKERS have no name.
enum class eObjectKind : i32 {
    // ITEM and SPEAKERS come last, so the name list can end at "cat" without shifting any other
    // name.
    CHAIR, TABLE, WAITER, HUMAN, PEOPLE, PEOPLE_LIST, DRINK_STATION, SNACK_STATION, TRASH, PODIUM,
    ORDER, KITCHEN, PLATE, COOK, DRIVE, PHONE, CAT, ITEM, SPEAKERS
};

// getWorldNumberText and isShiftClosed in UserData branch on these two values.
enum class eGameMode : i32 { CAREER, ENDLESS };

enum class eTableSize : i32 { TABLE_2, TABLE_4, TABLE_6 };

enum class eItemType : i32 { FOOD, FOOD_DRIVE, DRINK, SNACK, PLATE, DIRTY_PLATE, ORDER };

enum class eDifficulty : i32 { EASY, MEDIUM, HARD };

enum class eThought : i32 { THINK_ORDER, THINK_SNACK, THINK_PAY, THINK_PHONE };

enum class eColor : i32 { NO_COLOR, RED, GREEN, BLUE, YELLOW, PURPLE, VIP };

enum class eCombo : i32 { COMBO_NONE, COMBO_2, COMBO_3, COMBO_4 };

enum class eHumanLook : i32 { GIRL_1, MAN_1, GIRL_2, MAN_2 };

// 15 is unused.
enum class ePeopleState : i32 {
    // Value 15 has no enumerator; its slot in the name list is null.
    STAND_WAIT, STAND_ANGRY_1, STAND_ANGRY_2, STAND_HELLO, STAND_VERY_ANGRY, STAND_HAPPY, SIT_WAIT,
    SIT_ORDER_FOOD, SIT_ORDER_SNACK, SIT_EAT, SIT_DRINK, SIT_HELLO, SIT_ANGRY, SIT_HAPPY, SIT_GLOW,
    // The explicit 16 must stay in step with the null at position 15 of the name list.
    RETURN_FROM_ORDER_SNACK = 16, EXIT_ANGRY, EXIT_HAPPY, SHOWING, HIDING, DELETED
};

enum class eVisualState : i32 { IDLE, WORK, HOVER, ACTIVE };

enum class eCookMode : i32 { CM_STAND, CM_RUN, CM_WORK };

enum class eWaiterAnim : i32 { STAND, STAND_1, STAND_2, TIRED, ENTERTAIN, SPEAK, RUN, RUN_1, RUN_2 };

enum class eCookAnim : i32 { STAND, COOKING, RUN_U, RUN_D };

enum class eCookAction : i32 { IDLE, GET_ORDER, REFRIGERATOR, BOARD, GAS };

enum class eUpgrade : i32 { TABLE, PODIUM, DRINK_STATION, GAS, WAITER, MOOD };

// 54 is unused.
enum class eTutorialStep : i32 {
    L1_WELCOME, L1_HERE_ARE_TWO_TABLES, L1_CUSTOMERS_DRAG, L1_CUSTOMERS_SIT, L1_CUSTOMERS_WAIT_FOR_MENU,
    L1_CUSTOMERS_TAKE_ORDER, L1_TAKE_ORDER_TO_STATION, L1_WAIT_FOR_FOOD, L1_TAKE_FOOD, L1_SERVE_FOOD,
    L1_WAIT_FOR_EAT, L1_COLLECT_MONEY, L1_TIP, L1_TAKE_DIRTY_DISHES, L1_DROP_OFF_DISHES, L1_NEXT_CUSTOMERS,
    L1_CUSTOMERS_SIT_2, L1_WAIT_FOR_CUSTOMERS_ORDER, L1_TAKE_FIRST_ORDER, L1_TAKE_SECOND_ORDER, L1_COMBO,
    L1_TAKE_BOTH_ORDERS_TO_STATION, L1_WAIT_FOR_BOTH_FOOD, L1_TAKE_BOTH_FOOD, L1_SERVE_BOTH_FOOD,
    L1_BONUS_POINTS_FOR_ACTION, L1_COLLECT_BOTH_MONEY, L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES,
    L1_WELL_DONE, L3_LETS_PRACTICE_COLOR_COMBOS, L3_DRAG_BLUE_CUSTOMERS_1, L3_WILL_GET_100_POINTS,
    L3_COLOR_COMBO_1, L3_DRAG_BLUE_CUSTOMERS_2, L3_WILL_GET_200_POINTS, L3_COLOR_COMBO_2,
    L3_NOW_TRY_ON_YOUR_OWN, L5_SEAT_ALL_CUSTOMERS, L5_WAIT_FOR_ORDERS, L5_TAKE_ALL_ORDERS, L5_WAIT_FOR_FOOD,
    L5_SERVE_ALL_FOOD, L5_WAIT_FOR_MONEY, L5_COLLECT_ALL_MONEY, L5_CLEAR_ALL_TABLES, L5_NOW_REPEAT,
    L11_SERVE_DRIVE_THRU_CUSTOMER, L13_PICK_UP_THE_PHONE, L13_SEAT_VIP_CUSTOMERS_1,
    L13_SEAT_VIP_CUSTOMERS_2, L13_DONE, L14_RUN_AND_SING, ENDLESS_WELCOME, ENDLESS_STARS,
    // The explicit 55 skips 54, the null slot in the name list.
    ENDLESS_UPGRADE = 55
};

// cTrophyManager indexes its entries with these values, and its kTrophies of 19 equals their
// count. It also picks trophies by raw index (0 to 8 and 12 to 16), so reordering these changes
// which trophies count towards TRUE_RESTAURATEUR.
enum class eTrophy : i32 {
    GREAT_OPENING, FIRST_CUSTOMER, SWEET_SUCCESS, GARCON, WAITER, RESTAURATEUR, FIRST_RESTAURANT,
    SECOND_RESTAURANT, THIRD_RESTAURANT, FIRST_RESTAURANT_EXPERT, SECOND_RESTAURANT_EXPERT,
    THIRD_RESTAURANT_EXPERT, ENDLESS_1, ENDLESS_2, ENDLESS_3, HAPPY_COIN, GAME_COMPLETE,
    GAME_COMPLETE_EXPERT, TRUE_RESTAURATEUR
};

enum class eRatePanelKind : i32 { MENU, LEVEL };

// The name table of an enumeration above, filled on the first call.
template <class E>
const cEnumNameTable<E>& enumNames();

// Explicit specialisations declared here send every user to the one definition in EnumNames.cpp;
// the primary template has no definition. A new enumeration needs both a line here and a
// PV_ENUM_NAMES line there.
template <> const cEnumNameTable<eCursorMode>& enumNames<eCursorMode>();
template <> const cEnumNameTable<eObjectKind>& enumNames<eObjectKind>();
template <> const cEnumNameTable<eGameMode>& enumNames<eGameMode>();
template <> const cEnumNameTable<eTableSize>& enumNames<eTableSize>();
template <> const cEnumNameTable<eItemType>& enumNames<eItemType>();
template <> const cEnumNameTable<eDifficulty>& enumNames<eDifficulty>();
template <> const cEnumNameTable<eThought>& enumNames<eThought>();
template <> const cEnumNameTable<eColor>& enumNames<eColor>();
template <> const cEnumNameTable<eCombo>& enumNames<eCombo>();
template <> const cEnumNameTable<eHumanLook>& enumNames<eHumanLook>();
template <> const cEnumNameTable<ePeopleState>& enumNames<ePeopleState>();
template <> const cEnumNameTable<eVisualState>& enumNames<eVisualState>();
template <> const cEnumNameTable<eCookMode>& enumNames<eCookMode>();
template <> const cEnumNameTable<eWaiterAnim>& enumNames<eWaiterAnim>();
template <> const cEnumNameTable<eCookAnim>& enumNames<eCookAnim>();
template <> const cEnumNameTable<eCookAction>& enumNames<eCookAction>();
template <> const cEnumNameTable<eUpgrade>& enumNames<eUpgrade>();
template <> const cEnumNameTable<eTutorialStep>& enumNames<eTutorialStep>();
template <> const cEnumNameTable<eTrophy>& enumNames<eTrophy>();
template <> const cEnumNameTable<eRatePanelKind>& enumNames<eRatePanelKind>();
