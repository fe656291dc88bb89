/*
 * Builds the seating tests' small world in memory: ini text constants and generators for chairs,
 * tables, clouds, customers, figures, the waiting line and effects, helpers that fill level-pack
 * table and group records, and a fixture that registers all of it over the fake resources. SetUp
 * adds the textures, ini documents and curves and seeds the random generator. Tests then build
 * tables with makeTable, groups with makeGroup or seatGroup, and collect spawned effects with
 * effects. These helpers attach objects under the fixture's location and write its table and hover
 * fields directly, so they need that location set up by the base fixture.
 */
#pragma once
// The seating's small world-1 files for the chair, table, group and line tests. Every picture
// they name is a loaded texture; a combo pays 100 per level, the VIP seat 500. Tables stand at
// cell x 41 + 20 + (5, -3); a seated customer stands 4 px outward and 10 px above its chair.
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "core/Random.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Chair.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/ThoughtCloud.h"

#include "restaurant/effects/Effects.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"

namespace seatingscene {

// Each chair colour, VIP and combo badge names its own picture, all registered in SetUp;
// CHAIR_BASE is empty and COMBO_BASE only sets a position.
const char kChairIni[] =
    "[COMMON]\neffect_delay = 0.5\neffect_combo_offset = 0, -40\neffect_score_offset = 6, -60\n"
    "[CHAIR_NO_COLOR]\npicture = ch/none.png\n[CHAIR_RED]\npicture = ch/red.png\n"
    "[CHAIR_GREEN]\npicture = ch/green.png\n[CHAIR_BLUE]\npicture = ch/blue.png\n"
    "[CHAIR_YELLOW]\npicture = ch/yellow.png\n[CHAIR_PURPLE]\npicture = ch/purple.png\n"
    "[CHAIR_VIP]\npicture = ch/vip.png\n"
    "[COMBO_NONE]\npicture = ch/badge_none.png\n[COMBO_2]\npicture = ch/badge_2.png\n"
    "[COMBO_3]\npicture = ch/badge_3.png\n[COMBO_4]\npicture = ch/badge_4.png\n"
    "[CHAIR_BASE]\n[CHAIR_GLOW]\npicture = ch/glow.png\n[COMBO_BASE]\nposition = 12, -20\n";

const char kScoreIni[] = "[SCORE]\nchair_color_combo = 100\nvip_seat = 500\n";

// Rows of 40 px: a table of n chairs has a hover rectangle n/2 rows high; the six-seat table
// stands higher over its cell than the others.
const char kTableIni[] =
    "[COMMON]\noffset_table = 5, -3\n"
    "[TABLE_2]\npicture = tb/table.png\ncontrol_point = 1, 1\nhover_rect = -40, -20, 40, 20\n"
    "offset_chair1 = -30, 10\ndeep_chair1 = 0.5\noffset_plate1 = -12, 0\n"
    "offset_cloud = 0, -70\ndeep_cloud = 3\noffset_combo_text = 0, 4\n"
    "[TABLE_4]\npicture = tb/table.png\nhover_rect = -40, -40, 40, 40\n"
    "offset_chair1 = -30, -20\ndeep_chair1 = -0.5\noffset_plate1 = -12, -20\n"
    "offset_chair2 = -30, 20\ndeep_chair2 = 0.5\noffset_plate2 = -12, 20\n"
    "offset_cloud = 0, -90\ndeep_cloud = 3\n"
    "[TABLE_6]\npicture = tb/table.png\noffset_table = 5, -43\nhover_rect = -40, -60, 40, 60\n"
    "offset_chair1 = -30, -40\noffset_chair2 = -30, 0\noffset_chair3 = -30, 40\n"
    "[TABLE_TABLET]\npicture_template = tb/tablet_#TABLET_NUM#.png\n"
    "picture_active_template = tb/tablet_active_#TABLET_NUM#.png\ncurve = seat\nfolder = tablet\n"
    "[TABLE_FENCE]\npicture = tb/fence.png\n[TABLE_VIP]\npicture = tb/vip.png\n"
    "[TABLE_VIP_ACTIVE]\npicture = tb/vip_active.png\n"
    "[PLATE]\npicture = tb/food.png\nanim_frame_size = 10, 10\nanim_frame_count = 4\nanim_length = 1\n"
    "curve = seat\nfolder = plate\n"
    "[COMBO_TEXT]\n[COMBO_PANEL]\n";

// The click area is four corners, (-20,-20), (20,-20), (20,20), (-20,20): a 40 x 40 square centred
// on the cloud.
const char kCloudIni[] =
    "[COMMON]\nclick_area = -20, -20, 20, -20, 20, 20, -20, 20\n[CLOUD]\npicture = tb/cloud.png\n[BASE]\n"
    "[THINK_ORDER]\npicture = tb/order.png\n[THINK_SNACK]\npicture = tb/snack.png\n"
    "[THINK_PAY]\npicture = tb/pay.png\n[THINK_PHONE]\npicture = tb/phone.png\n";

// Each look its own timings, so a test sees whose were taken.
inline std::string lookSection(const std::string& name, int base) {
    // n(k) gives base + k as text, so GIRL_1 with base 10 gets dec_mood_stand 10, dec_mood_sit 11,
    // order_food 12, eat_food 13 and order_snack 14; every look's mood increases are 2.
    auto n = [&](int offset) { return std::to_string(base + offset); };
    return "[" + name + "]\ndec_mood_stand = " + n(0) + "\ndec_mood_sit = " + n(1) + "\norder_food = " + n(2) +
           "\neat_food = " + n(3) + "\norder_snack = " + n(4) + "\ninc_mood_order = 2\ninc_mood_snack = 2\n" +
           "inc_mood_food = 2\ninc_mood_pay = 2\n";
}

inline std::string peopleIni() {
    std::string text =
        "[COMMON]\nclosed_speed_factor = 3\n"
        "[APPEAR_EFFECT]\ncurve = seat\nfolder = appear\n"
        "[DISAPPEAR_EFFECT]\ncurve = seat\nfolder = disappear\n"
        "[LOW_MOOD_EFFECT]\ncurve = seat\nfolder = low\ntime = 2\n"
        "[VIP_SEAT_DESCRIPTION]\ntext = vip_seat_description\n"
        "[OFFSET]\noffset = 30, 0\noffset_people_drag = 0, 20\noffset_mood_of_human = 0, -80\n"
        "offset_mood_of_table2 = 0, -90\noffset_mood_of_table4 = 0, -100\noffset_mood_of_table6 = 0, -110\n"
        "deep_offset_for_people_in_queue = 0.01\neffect_penalty_offset = 0, -50\n"
        "effect_vip_seat_score_offset = 0, -100\neffect_vip_seat_score_description_offset = 0, -120\n"
        "[MOOD]\npicture = pp/mood.png\nanim_frame_size = 10, 10\nanim_frame_count = 10\nanim_length = 1\n"
        "[COLORS]\ncolor_red = 1, 0, 0, 1\ncolor_blue = 0, 0, 1, 1\n";
    // Bases 10 apart keep the five timings of each look distinct: GIRL_1 10 to 14, MAN_1 20 to 24,
    // up to VIP 50 to 54.
    text += lookSection("GIRL_1", 10) + lookSection("MAN_1", 20) + lookSection("GIRL_2", 30) +
            lookSection("MAN_2", 40) + lookSection("VIP", 50);
    // Written after the last section header, so these two keys belong to the VIP section.
    text += "order_snack_delay = 3, 3\neat_snack_delay = 4, 4\n";
    return text;
}

// One still frame per state: a state taken from the queue waits for nothing but the idle wait.
inline std::string figureIni() {
    std::string text = "[COMMON]\ntime_appear = 0.2\ntime_disappear = 0.2\n";
    // Covers each state numbered from 0 to SIT_GLOW, taking its section name from the enum's
    // registered names.
    for (i32 s = 0; s <= i32(ePeopleState::SIT_GLOW); ++s) {
        const std::string state = enumNames<ePeopleState>().getName(ePeopleState(s)).toUtf8();
        text += "[" + state + "]\nanim_delay = 0.1, 0.1\n";
        // Each state gets ten picture sections, five directions each plain and with _MASK before
        // the direction, for example [X_U] and [X_MASK_U]; each is one non-looping 10 x 10 frame
        // of figure.png.
        for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"})
            for (const char* mask : {"", "_MASK"})
                text += "[" + state + mask + direction +
                        "]\npicture = pp/figure.png\nanim_frame_size = 10,10\nanim_frame_count = 1\n"
                        "anim_frame_delay = 0.1\nanim_looped = 0\n";
    }
    // The collision rectangle is 20 px wide and 40 px tall, ending at the figure's position; the
    // body base sections stay empty.
    text += "[BODY_BASE]\n[BODY_MASK_BASE]\n[LEGS]\npicture = pp/legs.png\n[LEGS_GLOW]\npicture = pp/legs.png\n"
            "[LEGS_MASK]\npicture = pp/legs.png\n"
            "[OFFSET]\noffset_of_chair = 4, -10\ncollision_rect = -10, -40, 10, 0\n";
    return text;
}

// Slots 100 px apart from (100, 600), walking at 100 px/s and flying back at 1000 px/s; the
// level runs 1 + n / 2 times as fast with n groups waiting.
inline std::string lineIni(int capacity) {
    std::string text = "[COMMON]\nqueue_max_size = " + std::to_string(capacity) + "\nmove_speed = 100\nfly_speed = 1000\n";
    // With capacity 3: GROUP_1 at (100, 600) with factor 1.5, GROUP_2 at (200, 600) with 2.0,
    // GROUP_3 at (300, 600) with 2.5; std::to_string writes the factor with six decimals, such as
    // 1.500000.
    for (int n = 1; n <= capacity; ++n)
        text += "[GROUP_" + std::to_string(n) + "]\nposition = " + std::to_string(100 * n) +
                ", 600\ntime_koef = " + std::to_string(1.0 + 0.5 * n) + "\n";
    return text;
}

const char kFlyScoreIni[] = "[COMMON]\n[TEXT]\n[EFFECT]\ncurve = seat\nfolder = fly\n";
// Both coin pictures are registered textures, and all three coin types fly on the same "seat"
// curve folder as the score effect.
const char kCoinIni[] =
    "[COMMON]\n[SILVER]\npicture = fx/silver.png\n[GOLD]\npicture = fx/gold.png\n"
    "[TYPE_1]\ncurve = seat\nfolder = fly\n[TYPE_2]\ncurve = seat\nfolder = fly\n[TYPE_3]\ncurve = seat\nfolder = fly\n";

inline sTableRecord tableRecord(u32 seats, i32 cellX, i32 cellY, std::vector<u32> colors = {}) {
    sTableRecord record;
    // Placement is always 1; seat values not given keep their record defaults.
    record.placement = 1;
    record.seats = seats;
    // At most six colours are copied.
    for (std::size_t i = 0; i < colors.size() && i < 6; ++i) record.seatValues[i] = colors[i];
    record.controlX = cellX;
    record.controlY = cellY;
    return record;
}

inline sGroupRecord groupRecord(std::vector<eColor> colors, eHumanLook look = eHumanLook::GIRL_1) {
    sGroupRecord record;
    // The member count is the number of colours given, and each copied member gets the same look.
    record.memberCount = u32(colors.size());
    for (std::size_t i = 0; i < colors.size() && i < 6; ++i) {
        record.looks[i] = u32(look);
        record.colors[i] = u32(colors[i]);
    }
    return record;
}

class SeatingTest : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // A fixed seed, so random picks in the seating code repeat across runs.
        randomSeed(11);
        // Every picture named by the ini texts above is registered at 40 x 10, so each lookup
        // finds a texture.
        for (const char* name :
             {"ch/none.png", "ch/red.png", "ch/green.png", "ch/blue.png", "ch/yellow.png", "ch/purple.png",
              "ch/vip.png", "ch/badge_none.png", "ch/badge_2.png", "ch/badge_3.png", "ch/badge_4.png", "ch/glow.png",
              "tb/table.png", "tb/fence.png", "tb/vip.png", "tb/vip_active.png", "tb/food.png", "tb/cloud.png",
              "tb/order.png", "tb/snack.png", "tb/pay.png", "tb/phone.png", "pp/mood.png", "pp/figure.png",
              "pp/legs.png", "fx/silver.png", "fx/gold.png"})
            resources->addTexture(name, 40, 10);
        // Tablet pictures 1 to 4 fill the #TABLET_NUM# slot of the TABLE_TABLET templates, at 10 x
        // 10.
        for (int n = 1; n <= 4; ++n) {
            resources->addTexture("tb/tablet_" + std::to_string(n) + ".png", 10, 10);
            resources->addTexture("tb/tablet_active_" + std::to_string(n) + ".png", 10, 10);
        }
        resources->addIni("config/game/objects/world_1/chair.ini", kChairIni);
        resources->addIni("config/game/objects/world_1/table.ini", kTableIni);
        resources->addIni("config/game/score.ini", kScoreIni);
        resources->addIni("config/game/people.ini", peopleIni());
        resources->addIni(cGMCloud::kIni, kCloudIni);
        resources->addIni(kUpgradesIni, "[MOOD]\nupgrade_value = 0.5\n");
        // A waiting line of three slots.
        resources->addIni("config/game/objects/people_list.ini", lineIni(3));
        resources->addIni("config/game/effects/fx_fly_score.ini", kFlyScoreIni);
        resources->addIni("config/game/effects/fx_coin.ini", kCoinIni);
        // The four looks listed share one figure file, so their animations are all the same
        // single-frame sections.
        for (const char* look : {"girl_1", "man_1", "girl_2", "man_2"})
            resources->addIni(std::string("config/game/characters/") + look + ".ini", figureIni());
        // Each folder named by a "curve = seat" section gets an alpha curve held at 255 from 0 to
        // 0.25, so those effects stay fully opaque.
        for (const char* folder : {"tablet", "plate", "appear", "disappear", "low", "fly"})
            resources->addCurve("seat", std::string(folder) + ".alpha", {{0.0f, 255.0f}, {0.25f, 255.0f}});
        // A running level with time left and lives.
        userData->timeLeft = 100.0f;
        userData->lives = 3;
    }

    // A table under the location, in the location's table list.
    cTable* makeTable(const sTableRecord& record, i32 number = 1) {
        cTable* table = createTable(location, record, number);
        // createTable may give no table; then nothing is shown or added to the list.
        if (!table) return nullptr;
        table->show();
        table->enable();
        table->activate();
        // Pushed straight into the location's table list, so anything that walks the location's
        // tables sees it.
        location->tables.push_back(table);
        return table;
    }
    // The location's dragged group is over the table.
    void hoverTable(cTable* table) { location->hoveredTable = table; }

    // A group under the location, set up as the location makes it, with a mood.
    cPeople* makeGroup(const sGroupRecord& record, i32 mood = 5) {
        cPeople* group = new cPeople(location, record);
        // init runs before the mood is set, then the group is shown, enabled and activated as a
        // live object.
        group->init();
        group->setMood(mood);
        group->show();
        group->enable();
        group->activate();
        return group;
    }
    // The group seated at the table on chairs 0.. in order, as a drop leaves it.
    cPeople* seatGroup(cTable* table, const sGroupRecord& record, i32 mood = 5) {
        cPeople* group = makeGroup(record, mood);
        // Member j takes chair j and faces the way that chair faces, and the chair is marked with
        // the member's colour; the table needs at least as many chairs as the group has members.
        for (i32 j = 0; j < group->getMemberCount(); ++j) {
            group->getMember(j)->setChairIndex(j);
            group->getMember(j)->setFacing(table->getChair(j)->getFacing());
            table->occupyChair(j, group->getMember(j)->getCustomerColor());
        }
        // The group and table are linked both ways, and the group is placed at the table's
        // position.
        group->setSeated(true);
        group->setTable(table);
        group->setPosition(table->getPosition());
        table->setGroup(group);
        // The group starts in the ordering state, passing false as the second argument.
        group->setState(ePeopleState::SIT_ORDER_FOOD, false);
        return group;
    }
    // The effects of a kind under the location.
    template <class T>
    std::vector<T*> effects() const {
        std::vector<T*> found;
        // Only direct children of the location are scanned; those that are not of type T, or are
        // already released, are skipped.
        for (UI::cControl* child : location->getChildren())
            if (T* effect = dynamic_cast<T*>(child))
                if (!effect->isReleased()) found.push_back(effect);
        return found;
    }
};

}  // namespace seatingscene
