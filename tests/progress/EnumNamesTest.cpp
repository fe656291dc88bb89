/*
 * Checks the name tables that enumNames<E>() returns for each enum. Every listed value and name
 * must map to each other. Holes and out-of-range values must share one empty name without growing
 * a table. Lookups by name must be exact, and a table fed duplicate pairs must keep the first pair
 * in each direction. TableCase turns each typed table into int and string functions, so one loop
 * in the first test can walk every table against the names written out in allTables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "progress/EnumNames.h"

namespace {

// One table seen through plain ints and strings, with its names written out here independently.
struct TableCase {
    // Shown in the trace so a failure names its table.
    std::string enumName;
    std::vector<const char*> names;  // value 0, 1, ...; null: no name
    // Returns a reference, so the test can compare it by address with the shared empty name.
    std::function<const LMH::String&(i32)> nameOf;
    std::function<bool(const std::string&, i32&)> valueOf;
    std::function<u32()> size;
};

// The three lambdas hold a reference to the table from enumNames<E>(), so that table must outlive
// the case built here.
template <class E>
TableCase tableCase(const char* enumName, std::vector<const char*> names) {
    const cEnumNameTable<E>& table = enumNames<E>();
    return {enumName, std::move(names), [&table](i32 value) -> const LMH::String& { return table.getName(E(value)); },
            [&table](const std::string& name, i32& value) {
                // Starts at -1, so a failed lookup that leaves its output untouched reports -1
                // rather than a value left over from an earlier call.
                E found = E(-1);
                const bool listed = table.getValue(LMH::String(name), found);
                value = i32(found);
                return listed;
            },
            [&table] { return table.size(); }};
}

// Names are listed in value order from 0; a null marks a value with no name, as at 17 and 18 of
// eObjectKind, 15 of ePeopleState and 54 of eTutorialStep.
std::vector<TableCase> allTables() {
    return {
        tableCase<eCursorMode>("eCursorMode", {"normal"}),
        tableCase<eObjectKind>("eObjectKind", {"chair", "table", "waiter", "human", "people", "people_list",
                                               "drink_station", "snack_station", "trash", "podium", "order",
                                               "kitchen", "plate", "cook", "drive", "phone", "cat", nullptr, nullptr}),
        tableCase<eGameMode>("eGameMode", {"CAREER", "ENDELESS"}),
        tableCase<eTableSize>("eTableSize", {"TABLE_2", "TABLE_4", "TABLE_6"}),
        tableCase<eItemType>("eItemType", {"FOOD", "FOOD_DRIVE", "DRINK", "SNACK", "PLATE", "DIRTY_PLATE", "ORDER"}),
        tableCase<eDifficulty>("eDifficulty", {"EASY", "MEDIUM", "HARD"}),
        tableCase<eThought>("eThought", {"THINK_ORDER", "THINK_SNACK", "THINK_PAY", "THINK_PHONE"}),
        tableCase<eColor>("eColor", {"NO_COLOR", "RED", "GREEN", "BLUE", "YELLOW", "PURPLE", "VIP"}),
        tableCase<eCombo>("eCombo", {"COMBO_NONE", "COMBO_2", "COMBO_3", "COMBO_4"}),
        tableCase<eHumanLook>("eHumanLook", {"GIRL_1", "MAN_1", "GIRL_2", "MAN_2"}),
        tableCase<ePeopleState>("ePeopleState",
                                {"STAND_WAIT", "STAND_ANGRY_1", "STAND_ANGRY_2", "STAND_HELLO", "STAND_VERY_ANGRY",
                                 "STAND_HAPPY", "SIT_WAIT", "SIT_ORDER_FOOD", "SIT_ORDER_SNACK", "SIT_EAT", "SIT_DRINK",
                                 "SIT_HELLO", "SIT_ANGRY", "SIT_HAPPY", "SIT_GLOW", nullptr, "RETURN_FROM_ORDER_SNACK",
                                 "EXIT_ANGRY", "EXIT_HAPPY", "SHOWING", "HIDING", "DELETED"}),
        tableCase<eVisualState>("eVisualState", {"IDLE", "WORK", "HOVER", "ACTIVE"}),
        tableCase<eCookMode>("eCookMode", {"CM_STAND", "CM_RUN", "CM_WORK"}),
        tableCase<eWaiterAnim>("eWaiterAnim",
                               {"STAND", "STAND_1", "STAND_2", "TIRED", "ENTERTAIN", "SPEAK", "RUN", "RUN_1", "RUN_2"}),
        tableCase<eCookAnim>("eCookAnim", {"STAND", "COOKING", "RUN_U", "RUN_D"}),
        tableCase<eCookAction>("eCookAction", {"IDLE", "GET_ORDER", "REFRIGERATOR", "BOARD", "GAS"}),
        tableCase<eUpgrade>("eUpgrade", {"TABLE", "PODIUM", "DRINK_STATION", "GAS", "WAITER", "MOOD"}),
        tableCase<eTutorialStep>(
            "eTutorialStep",
            {"L1_WELCOME", "L1_HERE_ARE_TWO_TABLES", "L1_CUSTOMERS_DRAG", "L1_CUSTOMERS_SIT",
             "L1_CUSTOMERS_WAIT_FOR_MENU", "L1_CUSTOMERS_TAKE_ORDER", "L1_TAKE_ORDER_TO_STATION", "L1_WAIT_FOR_FOOD",
             "L1_TAKE_FOOD", "L1_SERVE_FOOD", "L1_WAIT_FOR_EAT", "L1_COLLECT_MONEY", "L1_TIP", "L1_TAKE_DIRTY_DISHES",
             "L1_DROP_OFF_DISHES", "L1_NEXT_CUSTOMERS", "L1_CUSTOMERS_SIT_2", "L1_WAIT_FOR_CUSTOMERS_ORDER",
             "L1_TAKE_FIRST_ORDER", "L1_TAKE_SECOND_ORDER", "L1_COMBO", "L1_TAKE_BOTH_ORDERS_TO_STATION",
             "L1_WAIT_FOR_BOTH_FOOD", "L1_TAKE_BOTH_FOOD", "L1_SERVE_BOTH_FOOD", "L1_BONUS_POINTS_FOR_ACTION",
             "L1_COLLECT_BOTH_MONEY", "L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES", "L1_WELL_DONE",
             "L3_LETS_PRACTICE_COLOR_COMBOS", "L3_DRAG_BLUE_CUSTOMERS_1", "L3_WILL_GET_100_POINTS", "L3_COLOR_COMBO_1",
             "L3_DRAG_BLUE_CUSTOMERS_2", "L3_WILL_GET_200_POINTS", "L3_COLOR_COMBO_2", "L3_NOW_TRY_ON_YOUR_OWN",
             "L5_SEAT_ALL_CUSTOMERS", "L5_WAIT_FOR_ORDERS", "L5_TAKE_ALL_ORDERS", "L5_WAIT_FOR_FOOD",
             "L5_SERVE_ALL_FOOD", "L5_WAIT_FOR_MONEY", "L5_COLLECT_ALL_MONEY", "L5_CLEAR_ALL_TABLES", "L5_NOW_REPEAT",
             "L11_SERVE_DRIVE_THRU_CUSTOMER", "L13_PICK_UP_THE_PHONE", "L13_SEAT_VIP_CUSTOMERS_1",
             "L13_SEAT_VIP_CUSTOMERS_2", "L13_DONE", "L14_RUN_AND_SING", "ENDLESS_WELCOME", "ENDLESS_STARS", nullptr,
             "ENDLESS_UPGRADE"}),
        tableCase<eTrophy>("eTrophy",
                           {"GREAT_OPENING", "FIRST_CUSTOMER", "SWEET_SUCCESS", "GARCON", "WAITER", "RESTAURATEUR",
                            "1ST_RESTAURANT", "2ND_RESTAURANT", "3RD_RESTAURANT", "1ST_RESTAURANT_EXPERT",
                            "2ND_RESTAURANT_EXPERT", "3RD_RESTAURANT_EXPERT", "ENDLESS_1", "ENDLESS_2", "ENDLESS_3",
                            "HAPPY_COIN", "GAME_COMPLETE", "GAME_COMPLETE_EXPERT", "TRUE_RESTAURATEUR"}),
        tableCase<eRatePanelKind>("eRatePanelKind", {"menu", "level"}),
    };
}

// Every pair both ways; an unlisted value (a hole, past the end, negative) has the shared empty
// name and adds nothing to its table.
TEST(EnumNamesTest, EveryTableMapsItsNamesBothWays) {
    for (const TableCase& table : allTables()) {
        SCOPED_TRACE(table.enumName);
        u32 named = 0;
        // Walks from 0 up to the listed count, so trailing holes such as eObjectKind's 17 and 18
        // are checked too.
        for (i32 value = 0; value < i32(table.names.size()); ++value) {
            const char* expected = table.names[value];
            SCOPED_TRACE(value);
            if (!expected) {
                EXPECT_TRUE(table.nameOf(value).isEmpty());
                continue;
            }
            // Only named values are counted, so the size check below proves that holes add no
            // entries.
            ++named;
            EXPECT_EQ(table.nameOf(value).toUtf8(), expected);
            i32 back = -1;
            // The reverse lookup must give back this same value, which also rules out two listed
            // values sharing one name.
            EXPECT_TRUE(table.valueOf(expected, back));
            EXPECT_EQ(back, value);
        }
        EXPECT_EQ(table.size(), named);

        // -1 lies below every table and names.size() just past its end; 15 and 54 are the holes of
        // ePeopleState and eTutorialStep, and in any other table where they land on a named value
        // they are skipped.
        const i32 unlisted[] = {-1, i32(table.names.size()), 54, 15};
        for (i32 value : unlisted) {
            if (value >= 0 && value < i32(table.names.size()) && table.names[value]) continue;
            // Compared by address: an unlisted value must return the one shared empty string, not
            // an empty copy of it.
            EXPECT_EQ(&table.nameOf(value), &LMH::String::empty()) << value;
        }
        // Asked again after the unlisted lookups, so a lookup that inserted a blank entry would
        // show here as a larger size.
        EXPECT_EQ(table.size(), named);
    }
}

// A name lookup is case-sensitive and an empty name matches nothing. A failed lookup leaves the
// output as it was. The name after eTutorialStep's hole at 54 maps to 55.
TEST(EnumNamesTest, NamesAreExactAndUnknownNamesHaveNoValue) {
    eColor color = eColor::RED;
    EXPECT_FALSE(enumNames<eColor>().getValue(LMH::String("blue"), color));
    EXPECT_FALSE(enumNames<eColor>().getValue(LMH::String(""), color));
    EXPECT_EQ(color, eColor::RED);
    eTutorialStep step = eTutorialStep::L1_WELCOME;
    EXPECT_TRUE(enumNames<eTutorialStep>().getValue(LMH::String("ENDLESS_UPGRADE"), step));
    EXPECT_EQ(i32(step), 55);
}

// A second pair for a known value or name leaves the first in that direction only.
TEST(EnumNamesTest, DuplicatesKeepTheFirstPairInEachDirection) {
    // A table of its own rather than the shared one, so the duplicates touch no other test.
    cEnumNameTable<eColor> table;
    table.add(eColor::RED, LMH::String("RED"));
    // Same value, new name: RED keeps "RED" as its name, but "CRIMSON" still becomes a name that
    // leads to RED.
    table.add(eColor::RED, LMH::String("CRIMSON"));
    // Same name, new value: "RED" keeps leading to RED, but BLUE still gets "RED" as its name.
    table.add(eColor::BLUE, LMH::String("RED"));

    EXPECT_EQ(table.getName(eColor::RED).toUtf8(), "RED");
    EXPECT_EQ(table.getName(eColor::BLUE).toUtf8(), "RED");
    // Two values have names, so the size counts values, not the three names.
    EXPECT_EQ(table.size(), 2u);
    eColor value = eColor::NO_COLOR;
    ASSERT_TRUE(table.getValue(LMH::String("CRIMSON"), value));
    EXPECT_EQ(value, eColor::RED);
    ASSERT_TRUE(table.getValue(LMH::String("RED"), value));
    EXPECT_EQ(value, eColor::RED);
}

}  // namespace
