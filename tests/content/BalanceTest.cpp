// The shipped balance: goals, the balance and career tables, the game's numbers, the upgrades and
// the trophies' needs.

#include "BalanceSeeds.h"
#include "content/ContentTest.h"

namespace contenttest {

// Numbers the game reads, with the range that keeps play sensible. Section "*" means every
// upgrade's section.
struct sNumberRule {
    const char* document;
    const char* section;
    const char* key;
    bool whole;  // an integer
    f64 low;
    f64 high;
};

const sNumberRule kNumberRules[] = {
    // Level speed x multiplier / 10 is the game speed.
    {"config/game/game_speed.ini", "SPEED", "multiplier", false, 0.1, 10.0},
    {"config/game/upgrades.ini", "*", "probability", true, 1.0, 100.0},
    {"config/game/upgrades.ini", "*", "unlock_level", true, 0.0, 20.0},
    // Seconds off the song per level past the first.
    {"config/game/upgrades.ini", "PODIUM", "upgrade_value", false, 0.1, 5.0},
    // Seconds off a drink per level past the first.
    {"config/game/upgrades.ini", "DRINK_STATION", "upgrade_value", false, 0.1, 3.0},
    // Seconds off each dish per level.
    {"config/game/upgrades.ini", "GAS", "upgrade_value", false, 0.1, 3.0},
    // Pixels a second added to the waiter's walk per level (a cell is 41 pixels).
    {"config/game/upgrades.ini", "WAITER", "upgrade_value", false, 1.0, 200.0},
    // Fraction of the patience added per level.
    {"config/game/upgrades.ini", "MOOD", "upgrade_value", false, 0.01, 1.0},
    // Seconds a drink takes to brew.
    {"config/game/objects/<world>/drink_station.ini", "COMMON", "time_complete", false, 1.0, 60.0},
    // The podium's timings and its mood bonus.
    {"config/game/objects/<world>/podium.ini", "COMMON", "ready_time", false, 1.0, 120.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "appear_effect_time", false, 0.1, 10.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "disappear_effect_time", false, 0.1, 10.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "generic_time", false, 0.0, 60.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "bear_song", false, 1.0, 60.0},
    {"config/game/objects/<world>/podium.ini", "MOOD", "inc_mood_point", true, 1.0, 9.0},
    // Mood points a drink adds; the mood runs 0..9.
    {"config/game/objects/<world>/drink_station.ini", "MOOD", "inc_mood_point", true, 1.0, 9.0},
    // Seconds a call rings before it is missed, and between two rings.
    {"config/game/objects/<world>/phone.ini", "COMMON", "ring_time", false, 3.0, 60.0},
    {"config/game/objects/<world>/phone.ini", "COMMON", "delay_ring", false, 0.1, 5.0},
    // The seating's scores and the line.
    {"config/game/score.ini", "SCORE", "chair_color_combo", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "vip_seat", true, 1.0, 10000.0},
    {"config/game/objects/people_list.ini", "COMMON", "queue_max_size", true, 1.0, 8.0},
    {"config/game/objects/people_list.ini", "COMMON", "move_speed", false, 10.0, 2000.0},
    {"config/game/objects/people_list.ini", "COMMON", "fly_speed", false, 10.0, 5000.0},
    {"config/game/people.ini", "COMMON", "closed_speed_factor", false, 1.0, 20.0},
    {"config/game/people.ini", "LOW_MOOD_EFFECT", "time", false, 0.0, 60.0},
    // Items stacked in the hands rise by a few pixels a copy.
    {"config/game/items.ini", "COMMON", "angle_offset", false, -30.0, 30.0},
    // The drive-through: seconds a mood step takes, pixels a second, the engine loop in per cent.
    {"config/game/objects/<world>/drive.ini", "COMMON", "time_wait_order", false, 0.5, 60.0},
    {"config/game/objects/<world>/drive.ini", "COMMON", "time_wait_food", false, 0.5, 60.0},
    {"config/game/objects/<world>/drive.ini", "COMMON", "car_speed", false, 10.0, 2000.0},
    {"config/game/objects/<world>/drive.ini", "COMMON", "car_decor_speed", false, 10.0, 2000.0},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "volume", false, 0.0, 100.0},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "ref_distance", false, 0.0, 5000.0},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "radius", false, 1.0, 5000.0},
    // Seconds the mouse rests on a trophy before its popup opens.
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "show_delay", false, 0.0, 3.0},
    // Seconds a click keeps it open once the mouse has left the icon.
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "click_show_time", false, 0.1, 10.0},
    // Coins in a full pile; degrees a wedge of the clock turns past the one before (not 0).
    {"config/game/interface/panel_status.ini", "COMMON", "max_stack_size", true, 1.0, 50.0},
    {"config/game/interface/panel_status_endless.ini", "COMMON", "max_stack_size", true, 1.0, 50.0},
    {"config/game/interface/panel_status.ini", "PICTURE_TIMER", "angle_offset", false, 1.0, 90.0},
    // The waiter: pixels a second, seconds on the phone, acts before he tires and seconds he rests,
    // and his blur trail per WAITER level (alpha 0..255, fading per second).
    {"config/game/waiter.ini", "COMMON", "moving_speed", false, 20.0, 2000.0},
    {"config/game/waiter.ini", "COMMON", "time_speak", false, 0.0, 30.0},
    {"config/game/waiter.ini", "TIRED", "actions_to_activate", true, 1.0, 50.0},
    {"config/game/waiter.ini", "TIRED", "active_time", false, 0.0, 30.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_1", "delay", false, 0.01, 1.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_2", "delay", false, 0.01, 1.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_3", "delay", false, 0.01, 1.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_1", "start_alpha", false, 1.0, 255.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_2", "start_alpha", false, 1.0, 255.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_3", "start_alpha", false, 1.0, 255.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_1", "speed_alpha", false, 1.0, 5000.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_2", "speed_alpha", false, 1.0, 5000.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_3", "speed_alpha", false, 1.0, 5000.0},
    // What the waiter's acts pay.
    {"config/game/score.ini", "SCORE", "waiter_clean_dirty_plate", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_get_order", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_serve_food", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_serve_snack", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_pay_base", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_pay_mood_penalty", true, 0.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_pay_combo", true, 0.0, 1000.0},
    // The endless shift speeds up by this much every so many seconds (the speed starts at 1).
    {"config/game/endless_2.ini", "COMMON", "delay_speed_up", false, 10.0, 3600.0},
    {"config/game/endless_2.ini", "COMMON", "koef_speed_up", false, 0.001, 1.0},
    // Seconds an arrow waits after its hint.
    {"config/game/tutorial.ini", "PICTURE_ARROW", "appear_delay", false, 0.0, 5.0},
    // The cash a career level's expert goal adds at its result.
    {"config/game/score.ini", "SCORE", "expert_reward", true, 0.0, 10000.0},
};

// The sections a rule names: "*" is every upgrade's, as the game spells them.
inline std::vector<LMH::String> ruleSections(const char* section) {
    std::vector<LMH::String> sections;
    if (std::string(section) != "*") {
        sections.push_back(LMH::String(section));
        return sections;
    }
    for (i32 upgrade = 0; upgrade < cUserData::kUpgrades; ++upgrade)
        sections.push_back(enumNames<eUpgrade>().getName(eUpgrade(upgrade)));
    return sections;
}

// A number the seating reads: present, a number, and within its range.
inline f64 seatingNumber(const cIni& ini, const std::string& section, const std::string& key, f64 low, f64 high) {
    const std::string text = ini.getValue(LMH::String(section.c_str()), LMH::String(key.c_str())).toUtf8();
    SCOPED_TRACE("[" + section + "] " + key + " = " + text);
    f64 value = 0.0;
    EXPECT_TRUE(parseNumber(text, value)) << "a number";
    EXPECT_GE(value, low);
    EXPECT_LE(value, high);
    return value;
}

// A trophy's need from the settings; 0 when it has none.
inline u32 trophyNeed(const cIni& settings, const char* trophy) {
    u32 need = 0;
    LMH::fromString(settings.getValue(LMH::String(trophy), LMH::String("actions_need")), need);
    return need;
}

// The level select's three pages of twenty: each world's career pack holds twenty levels whose
// goals rise from one level to the next and lie below their expert goals; every table
// stands with its cell on the floor.
TEST_F(ContentTest, EachWorldHasTwentyCareerLevelsWithRisingGoals) {
    std::map<std::string, std::vector<const sShippedLevel*>> careers;
    const std::vector<sShippedLevel> levels = readLevels();
    for (const sShippedLevel& level : levels) {
        SCOPED_TRACE(describe(level));
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            ASSERT_TRUE(insideGrid(i32(table.controlX), i32(table.controlY))) << "table " << t + 1;
            EXPECT_NE(level.data.walkGrid[cellOf(i32(table.controlX), i32(table.controlY))], 0)
                << "the cell of table " << t + 1 << " is floor";
        }
        if (!isEndless(level)) careers[level.pack].push_back(&level);
    }
    for (const char* pack : {"packs/1/0.pvk", "packs/2/0.pvk", "packs/3/0.pvk"}) {
        SCOPED_TRACE(pack);
        const std::vector<const sShippedLevel*>& career = careers[pack];
        EXPECT_EQ(career.size(), std::size_t(cUserData::kLevelsPerRestaurant));
        u32 previous = 0;
        for (const sShippedLevel* level : career) {
            EXPECT_GT(level->data.goal, previous) << describe(*level);
            EXPECT_LT(level->data.goal, level->data.expertGoal) << describe(*level);
            previous = level->data.goal;
        }
    }
}

// One level's line of a balance table (scripts/balance.sh).
struct sBalanceRow {
    u32 world = 0, level = 0, goal = 0, expertGoal = 0, seeds = 0, casualLow = 0, casualHigh = 0, passed = 0,
        expertLow = 0, expertHigh = 0, reached = 0;
};

// A balance table's rows, after checking that its lines are of the shipped levels: their goals,
// one line per career level, the same seeds for each and at least leastSeeds of them.
std::vector<sBalanceRow> readBalanceTable(const std::vector<sShippedLevel>& levels, const char* name,
                                          u32 leastSeeds) {
    std::vector<sBalanceRow> rows;
    std::map<std::string, const sShippedLevel*> byLevel;
    for (const sShippedLevel& level : levels)
        if (!isEndless(level)) byLevel[level.pack + "#" + std::to_string(level.index)] = &level;
    std::ifstream table(std::string(PV_SOURCE_DIR) + "/content/levels/" + name);
    EXPECT_TRUE(table) << "no content/levels/" << name;
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line, "world\tlevel\tgoal\texpert_goal\tseeds\tcasual_min\tcasual_max\tcasual_passed\t"
                    "expert_min\texpert_max\texpert_reached")
        << name;
    while (std::getline(table, line)) {
        SCOPED_TRACE(std::string(name) + ": " + line);
        std::istringstream fields(line);
        sBalanceRow row;
        if (!(fields >> row.world >> row.level >> row.goal >> row.expertGoal >> row.seeds >> row.casualLow >>
              row.casualHigh >> row.passed >> row.expertLow >> row.expertHigh >> row.reached)) {
            ADD_FAILURE() << "a line of eleven numbers";
            continue;
        }
        const auto shipped =
            byLevel.find("packs/" + std::to_string(row.world) + "/0.pvk#" + std::to_string(row.level - 1));
        if (shipped == byLevel.end()) {
            ADD_FAILURE() << "not a shipped career level";
            continue;
        }
        EXPECT_EQ(row.goal, shipped->second->data.goal);
        EXPECT_EQ(row.expertGoal, shipped->second->data.expertGoal);
        EXPECT_GE(row.seeds, leastSeeds) << "seeds";
        if (!rows.empty()) {
            EXPECT_EQ(row.seeds, rows.front().seeds) << "the same seeds for every level";
        }
        EXPECT_LE(row.passed, row.seeds);
        EXPECT_LE(row.reached, row.seeds);
        EXPECT_LE(row.casualLow, row.casualHigh);
        EXPECT_LE(row.expertLow, row.expertHigh);
        rows.push_back(row);
    }
    EXPECT_EQ(rows.size(), std::size_t(cUserData::kLevels)) << name;
    return rows;
}

// The fitting table (balance.tsv), the seeds the goals are fitted on: at least 24 seeds, every
// level passed by the casual player in every seed with its goal at most 90 % of that player's
// lowest score, each expert goal reached by the expert in at least half of the seeds, and both
// goals rising through each world.
TEST_F(ContentTest, TheFittingBalanceTableIsOfTheShippedLevelsAndShowsEachPassed) {
    u32 lastWorld = 0, lastGoal = 0, lastExpertGoal = 0;
    for (const sBalanceRow& row : readBalanceTable(readLevels(), "balance.tsv", 24)) {
        SCOPED_TRACE("world " + std::to_string(row.world) + " level " + std::to_string(row.level));
        EXPECT_EQ(row.passed, row.seeds) << "passed by the casual player in every seed";
        EXPECT_LE(u64(row.goal) * 10, u64(row.casualLow) * 9) << "goal within 90 % of the casual lowest score";
        EXPECT_GE(u64(row.reached) * 2, u64(row.seeds)) << "expert goal reached by the expert in half of the seeds";
        if (row.world == lastWorld) {
            EXPECT_GT(row.goal, lastGoal) << "goals rise through a world";
            EXPECT_GT(row.expertGoal, lastExpertGoal) << "expert goals rise through a world";
        }
        lastWorld = row.world;
        lastGoal = row.goal;
        lastExpertGoal = row.expertGoal;
    }
}

// The check table (balance-check.tsv), seeds the fitting never saw: at least 12 seeds; the
// casual player loses each level in at most one of them and passes at least 99 % of all runs;
// the expert reaches each expert goal in at least a quarter of them.
TEST_F(ContentTest, TheGoalsHoldOnTheCheckSeeds) {
    u64 passes = 0, runs = 0;
    for (const sBalanceRow& row : readBalanceTable(readLevels(), "balance-check.tsv", 12)) {
        SCOPED_TRACE("world " + std::to_string(row.world) + " level " + std::to_string(row.level));
        EXPECT_GE(row.passed + 1, row.seeds) << "lost by the casual player in at most one seed";
        EXPECT_GE(u64(row.reached) * 4, u64(row.seeds)) << "expert goal reached in a quarter of the seeds";
        passes += row.passed;
        runs += row.seeds;
    }
    EXPECT_GE(passes * 100, runs * 99) << "the casual player passes 99 % of the runs";
}

TEST_F(ContentTest, GameNumbersAreNumbersInTheirRanges) {
    for (const sNumberRule& rule : kNumberRules) {
        for (const std::string& document : ruleDocuments(rule.document)) {
            std::unique_ptr<cIni> ini = loadIni(document);
            ASSERT_TRUE(ini) << document;
            for (const LMH::String& section : ruleSections(rule.section)) {
                const std::string text = ini->getValue(section, LMH::String(rule.key)).toUtf8();
                SCOPED_TRACE(document + " [" + section.toUtf8() + "] " + rule.key + " = " + text);
                f64 number = 0.0;
                if (!parseNumber(text, number)) {
                    ADD_FAILURE() << "not a number";
                    continue;
                }
                if (rule.whole) {
                    EXPECT_EQ(number, std::floor(number)) << "a whole number";
                }
                EXPECT_GE(number, rule.low);
                EXPECT_LE(number, rule.high);
            }
        }
    }
}

// One section per upgrade and no other, and enough upgrades open from the start that the first
// offer fills its three buttons.
TEST_F(ContentTest, UpgradesHaveTheirSectionsAndTheFirstOfferIsFull) {
    std::unique_ptr<cIni> ini = loadIni(kUpgradesIni);
    ASSERT_TRUE(ini);
    std::vector<LMH::String> listed;
    ini->getSectionNames(listed);
    std::set<std::string> shipped;
    for (const LMH::String& section : listed) shipped.insert(section.toUtf8());
    std::set<std::string> expected;
    int openFromStart = 0;
    for (const LMH::String& section : ruleSections("*")) {
        expected.insert(section.toUtf8());
        if (ini->getValue(section, LMH::String("unlock_level")) == LMH::String("0")) ++openFromStart;
    }
    EXPECT_EQ(shipped, expected);
    EXPECT_GE(openFromStart, 3);
}

// The waiter's song and its raise of the line's mood stay within the song at every PODIUM level
// (the endless mode cuts a step off both per level past the first, up to level 3).
TEST_F(ContentTest, ThePodiumsRaiseComesWithinItsSongAtEveryLevel) {
    std::unique_ptr<cIni> upgrades = loadIni("config/game/upgrades.ini");
    ASSERT_TRUE(upgrades);
    f32 step = -1.0f;
    EXPECT_TRUE(LMH::fromString(upgrades->getValue(LMH::String("PODIUM"), LMH::String("upgrade_value")), step));
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> podium = loadIni(std::string("config/game/objects/") + world + "/podium.ini");
        ASSERT_TRUE(podium) << world;
        f32 song = 0.0f;
        f32 raise = 0.0f;
        EXPECT_TRUE(LMH::fromString(podium->getValue(LMH::String("COMMON"), LMH::String("bear_song")), song));
        EXPECT_TRUE(LMH::fromString(podium->getValue(LMH::String("COMMON"), LMH::String("generic_time")), raise));
        for (int level = 1; level <= 3; ++level) {
            const f32 cut = f32(level - 1) * step;
            EXPECT_GT(raise - cut, 0.0f) << world << ": the raise at PODIUM level " << level;
            EXPECT_LT(raise - cut, song - cut) << world << ": the song at PODIUM level " << level;
        }
    }
}

// The groups' timings by look (and VIP's), their file gives the group no picture of its own, the
// line has a place and a time factor per slot, and the endless table deals sizes 1..6 and
// positive intervals.
TEST_F(ContentTest, TheSeatingNumbersAreInTheirRanges) {
    std::unique_ptr<cIni> people = loadIni(cHuman::kPeopleIni);
    ASSERT_TRUE(people);
    for (i32 state = 0; state <= i32(eVisualState::ACTIVE); ++state)
        EXPECT_FALSE(people->hasSection(enumNames<eVisualState>().getName(eVisualState(state))));
    std::vector<std::string> timings;
    for (i32 look = 0; look <= i32(eHumanLook::MAN_2); ++look)
        timings.push_back(enumNames<eHumanLook>().getName(eHumanLook(look)).toUtf8());
    timings.push_back("VIP");
    for (const std::string& section : timings) {
        for (const char* key : {"dec_mood_stand", "dec_mood_sit", "order_food", "eat_food", "order_snack"})
            seatingNumber(*people, section, key, 0.5, 600.0);
        for (const char* key : {"inc_mood_order", "inc_mood_snack", "inc_mood_food", "inc_mood_pay"})
            seatingNumber(*people, section, key, 0.0, 60.0);
    }
    for (const char* key : {"order_snack_delay", "eat_snack_delay"}) {
        sVector2 range(-1.0f, -1.0f);
        EXPECT_TRUE(LMH::fromString(people->getValue(LMH::String("VIP"), LMH::String(key)), range)) << key;
        EXPECT_GE(range.x, 0.0f) << key;
        EXPECT_GE(range.y, range.x) << key;
    }

    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    ASSERT_TRUE(line);
    const int slots = int(seatingNumber(*line, "COMMON", "queue_max_size", 1.0, 8.0));
    for (int slot = 1; slot <= slots; ++slot) {
        const std::string section = "GROUP_" + std::to_string(slot);
        sVector2 position;
        EXPECT_TRUE(LMH::fromString(line->getValue(LMH::String(section.c_str()), LMH::String("position")), position))
            << section;
        seatingNumber(*line, section, "time_koef", 0.5, 3.0);
    }

    std::unique_ptr<cIni> endless = loadIni("config/game/endless_2.ini");
    ASSERT_TRUE(endless);
    for (int i = 0; i < 16; ++i) {
        const f64 size = seatingNumber(*endless, "PEOPLE_LINE", "n" + std::to_string(i), 1.0, 6.0);
        EXPECT_EQ(size, std::floor(size)) << "n" << i;
        EXPECT_GT(seatingNumber(*endless, "PEOPLE_LINE", "t" + std::to_string(i), 0.0, 120.0), 0.0) << "t" << i;
        // The gaps between two reservation calls.
        EXPECT_GT(seatingNumber(*endless, "PHONE", "t" + std::to_string(i), 0.0, 300.0), 0.0) << "PHONE t" << i;
        // Car times: a car at once would meet the level's opening.
        EXPECT_GT(seatingNumber(*endless, "DRIVE", "t" + std::to_string(i), 0.0, 300.0), 0.0) << "drive t" << i;
    }
}

// Both trophy files hold a section for each trophy and no other, and the manager reads a need
// for every trophy from the shipped settings, one that progress can reach.
TEST_F(ContentTest, EveryTrophyHasItsSectionsAndAReachableNeed) {
    std::set<std::string> trophies;
    for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy)
        trophies.insert(enumNames<eTrophy>().getName(eTrophy(trophy)).toLower().toUtf8());
    for (const char* name : {"config/trophy/trophy_settings.ini", "config/trophy/trophy_visuals.ini"}) {
        std::unique_ptr<cIni> ini = loadIni(name);
        ASSERT_TRUE(ini) << name;
        std::vector<LMH::String> listed;
        ini->getSectionNames(listed);
        std::set<std::string> shipped;
        for (const LMH::String& section : listed) shipped.insert(section.toUtf8());
        shipped.erase("COMMON");  // the keys every trophy shares
        EXPECT_EQ(shipped, trophies) << name;
    }

    cResourceManager manager{sResourceFactories()};
    manager.load(LMH::String("config"));
    {
        const cTrophyManager trophyManager;
        // The most each count can reach: levels, expert medals and the trophies TRUE_RESTAURATEUR
        // counts; cash and customer counts have no bound.
        const u32 levels = u32(cUserData::kLevelsPerRestaurant), allLevels = u32(cUserData::kLevels);
        const std::map<eTrophy, u32> most = {
            {eTrophy::GREAT_OPENING, 1}, {eTrophy::FIRST_CUSTOMER, 1}, {eTrophy::SWEET_SUCCESS, 1},
            {eTrophy::FIRST_RESTAURANT, levels}, {eTrophy::SECOND_RESTAURANT, levels},
            {eTrophy::THIRD_RESTAURANT, levels}, {eTrophy::FIRST_RESTAURANT_EXPERT, levels},
            {eTrophy::SECOND_RESTAURANT_EXPERT, levels}, {eTrophy::THIRD_RESTAURANT_EXPERT, levels},
            {eTrophy::GAME_COMPLETE, allLevels}, {eTrophy::GAME_COMPLETE_EXPERT, allLevels},
            {eTrophy::TRUE_RESTAURATEUR, 14}};
        for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy) {
            const std::string name = enumNames<eTrophy>().getName(eTrophy(trophy)).toUtf8();
            const u32 need = trophyManager.entries[trophy].need;
            EXPECT_NE(need, cTrophyManager::kNoNeed) << name;
            EXPECT_GT(need, 0u) << name << ": a need of 0 earns at the first call";
            const auto bound = most.find(eTrophy(trophy));
            if (bound != most.end()) {
                EXPECT_LE(need, bound->second) << name;
            }
        }
    }
    manager.unload(LMH::String("config"));
}

// The customer counts stay within what one pass through the career brings (its groups, phone
// calls and cars), and the steps of one count rise.
TEST_F(ContentTest, TheTrophyStepsRiseAndTheCustomerNeedFitsTheCareer) {
    std::unique_ptr<cIni> settings = loadIni("config/trophy/trophy_settings.ini");
    ASSERT_NE(settings, nullptr);
    u32 customers = 0;
    for (const sShippedLevel& level : readLevels())
        if (endsWith(level.pack, "/0.pvk"))
            customers += u32(level.data.groups.size() + level.data.phoneCalls.size() + level.data.carTimes.size());
    for (const auto& steps : {std::vector<const char*>{"garcon", "waiter", "restaurateur"},
                              std::vector<const char*>{"endless_1", "endless_2", "endless_3"}})
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_LT(trophyNeed(*settings, steps[i - 1]), trophyNeed(*settings, steps[i])) << steps[i];
    EXPECT_LE(trophyNeed(*settings, "restaurateur"), customers);
}

// A locked trophy's text that names a count names its need.
TEST_F(ContentTest, EveryLockedTrophyTextNamesItsNeed) {
    std::unique_ptr<cIni> settings = loadIni("config/trophy/trophy_settings.ini");
    ASSERT_NE(settings, nullptr);
    const cStringManager::Table strings = loadStringTables();
    for (u32 i = 0; i < cTrophyManager::kTrophies; ++i) {
        const std::string trophy = enumNames<eTrophy>().getName(eTrophy(i)).toLower().toUtf8();
        const auto text = strings.find(settings->getValue(LMH::String(trophy.c_str()), LMH::String("text_locked")));
        ASSERT_NE(text, strings.end()) << trophy;
        // The first number outside the "%1%" placeholder.
        const std::string words = replaceAll(text->second.toUtf8(), "%1%", "");
        const std::size_t digit = words.find_first_of("0123456789");
        if (digit == std::string::npos) continue;
        EXPECT_EQ(std::stoul(words.substr(digit)), trophyNeed(*settings, trophy.c_str())) << trophy << ": " << words;
    }
}

// The committed career run (scripts/career.sh) passes every level, unlocks every world and earns
// every trophy.
TEST_F(ContentTest, TheCareerRunEarnsEveryTrophyPlayCanEarn) {
    std::ifstream log(std::string(PV_SOURCE_DIR) + "/content/levels/career.log");
    ASSERT_TRUE(log) << "no content/levels/career.log";
    std::set<std::string> passed;
    std::string line, notEarned, worlds;
    std::getline(log, line);
    while (std::getline(log, line)) {
        const std::string worldsKey = "# worlds unlocked: ", trophiesKey = "# trophies not earned: ";
        if (startsWith(line, worldsKey)) worlds = line.substr(worldsKey.size());
        if (startsWith(line, trophiesKey)) notEarned = line.substr(trophiesKey.size());
        std::istringstream fields(line);
        i32 world = 0, level = 0, goal = 0, expertGoal = 0, score = 0, won = 0;
        if (fields >> world >> level >> goal >> expertGoal >> score >> won && won)
            passed.insert(std::to_string(world) + "/" + std::to_string(level));
    }
    EXPECT_EQ(passed.size(), u32(cUserData::kLevels));
    EXPECT_EQ(worlds, "3 of 3");
    EXPECT_EQ(notEarned, "none");
}

// The endless goal moves on by "GOAL_DELTA" goal_0, goal_1, ... (read until one is missing):
// there is at least one, and each is a whole number above 0, or a goal would be reached every
// frame.
TEST_F(ContentTest, TheEndlessGoalMovesOnByPositiveSteps) {
    std::unique_ptr<cIni> ini = loadIni("config/game/endless_2.ini");
    ASSERT_TRUE(ini);
    const LMH::String section("GOAL_DELTA");
    EXPECT_TRUE(ini->hasKey(section, LMH::String("goal_0")));
    for (int i = 0; ini->hasKey(section, LMH::String(("goal_" + std::to_string(i)).c_str())); ++i) {
        const std::string text = ini->getValue(section, LMH::String(("goal_" + std::to_string(i)).c_str())).toUtf8();
        f64 delta = 0.0;
        EXPECT_TRUE(parseNumber(text, delta) && delta == std::floor(delta) && delta > 0.0)
            << "goal_" << i << " = " << text;
    }
}

// The balance run's seed options: a count up to the list's length takes the list's first seeds,
// any other single number is that one seed, a comma-separated list its seeds as given.
TEST(BalanceSeedOption, ACountTakesTheFirstSeedsAnyOtherNumberOrAListTheSeedsGiven) {
    const u32 list[] = {101, 2024, 7919, 31337};
    const struct {
        const char* text;
        bool good;
        std::vector<u32> seeds;
    } cases[] = {
        {"1", true, {101}},
        {"4", true, {101, 2024, 7919, 31337}},
        {"12345", true, {12345}},
        {"5", true, {5}},
        {"0", true, {0}},
        {"4294967295", true, {4294967295u}},
        {"3,", true, {3}},
        {"7919,5,12345", true, {7919, 5, 12345}},
        {"", false, {}},
        {"4294967296", false, {}},
        {"-3", false, {}},
        {"2x", false, {}},
        {"1,,2", false, {}},
        {",", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::vector<u32> seeds{99};
        EXPECT_EQ(balanceseeds::parseSeeds(c.text, list, 4, seeds), c.good);
        if (c.good) {
            EXPECT_EQ(seeds, c.seeds);
        }
    }
}

}  // namespace contenttest
