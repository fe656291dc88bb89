/*
 * Each *Ini() builder returns the text of one config file, and addResources registers these texts
 * with the fake resources, along with every texture and curve they name. cFullFloor then builds
 * the scene under a cLocation, which becomes the level context: tables with seated groups, the
 * line and its groups, the effects and the trophy's copies. Call addResources before constructing
 * a cFullFloor. A test then calls serveCalls() each frame until isSteady() holds. The destructor
 * clears the level context and restores the previous sound hook. countControls gives the size of
 * the tree that the measured frames update.
 */
#pragma once
// A full restaurant floor in steady play, on made-up resources: six tables of four with a group
// of four eating at each, six groups of two waiting in a line of six, 15 flying scores and 15
// coins in the air, and 250 glowing trophy copies. What the seating benchmark and its allocation
// test run. Every timer and curve is long enough that nothing leaves or ends while measured: the
// frames repeat the same work. Figures, food and the mood bars loop their frames.
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Time.h"
#include "progress/EnumNames.h"
#include "progress/UserData.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Chair.h"
#include "restaurant/objects/GameplayObject.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "support/player/ScriptedWaiter.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"
#include "ui/UISettings.h"
#include "ui/UiFakes.h"

namespace fullfloor {

// Six tables of four seated members make 24 customers at the tables; the line's six groups of two
// add 12 more.
const int kTables = 6;
const int kSeatedPerTable = 4;
const int kLineGroups = 6;
const int kLineMembers = 2;
const int kFlyScores = 15;
const int kCoinSpawns = 5;  // three coins each
const int kBlurCopies = 250;
// Nothing of the scene runs out within this many seconds.
const char kForever[] = "100000";

// One looped strip per state and its mask, the same for every direction.
inline std::string figureIni() {
    // Four frames of 40 by 100 fill the 160 by 100 pp/fig.png texture registered in addResources.
    const std::string strip = "picture = pp/fig.png\nanim_frame_size = 40,100\nanim_frame_count = 4\n"
                              "anim_frame_delay = 0.1\nanim_looped = 1\n";
    std::string text = "[COMMON]\ntime_appear = 0.2\ntime_disappear = 0.2\n";
    // Every state from 0 to SIT_GLOW gets a section and a _MASK section, named from the enum's
    // name table, all with the same looped strip.
    for (i32 s = 0; s <= i32(ePeopleState::SIT_GLOW); ++s) {
        const std::string state = enumNames<ePeopleState>().getName(ePeopleState(s)).toUtf8();
        // The pause between the strip's runs is fixed at 0.1 seconds.
        text += "[" + state + "]\nanim_delay = 0.1, 0.1\n" + strip + "[" + state + "_MASK]\n" + strip;
    }
    // The body base sections are left empty, and all three legs sections share one texture.
    text += "[BODY_BASE]\n[BODY_MASK_BASE]\n[LEGS]\npicture = pp/legs.png\n[LEGS_GLOW]\npicture = pp/legs.png\n"
            "[LEGS_MASK]\npicture = pp/legs.png\n"
            "[OFFSET]\noffset_of_chair = 4, -10\ncollision_rect = -20, -100, 20, 0\n";
    return text;
}

// In the mood bar, ten frames of 40 by 8 fill the 400 by 8 pp/mood.png texture. Every look gets
// the same timings.
inline std::string peopleIni() {
    std::string text =
        "[COMMON]\nclosed_speed_factor = 3\n"
        "[APPEAR_EFFECT]\ncurve = full\nfolder = appear\n[DISAPPEAR_EFFECT]\ncurve = full\nfolder = appear\n"
        "[LOW_MOOD_EFFECT]\ncurve = full\nfolder = appear\ntime = 2\n"
        "[VIP_SEAT_DESCRIPTION]\ntext = vip_seat_description\n"
        "[OFFSET]\noffset = 40, 0\noffset_people_drag = 0, 20\noffset_mood_of_human = 0, -110\n"
        "offset_mood_of_table2 = 0, -90\noffset_mood_of_table4 = 0, -100\noffset_mood_of_table6 = 0, -110\n"
        "deep_offset_for_people_in_queue = 0.01\neffect_penalty_offset = 0, -50\n"
        "effect_vip_seat_score_offset = 0, -100\neffect_vip_seat_score_description_offset = 0, -120\n"
        "[MOOD]\npicture = pp/mood.png\nanim_frame_size = 40, 8\nanim_frame_count = 10\nanim_length = 1\n"
        "[COLORS]\ncolor_red = 1, 0, 0, 1\ncolor_blue = 0, 0, 1, 1\n";
    // The choice is quick (the waiter's first visits come in the warm-up); nothing else ends.
    for (const char* look : {"GIRL_1", "MAN_1", "GIRL_2", "MAN_2", "VIP"})
        text += std::string("[") + look + "]\ndec_mood_stand = " + kForever + "\ndec_mood_sit = " + kForever +
                "\norder_food = 0.5\neat_food = " + kForever + "\norder_snack = " + kForever +
                "\ninc_mood_order = 1\ninc_mood_snack = 1\ninc_mood_food = 1\ninc_mood_pay = 1\n";
    return text;
}

// The tablet pictures come from templates; the textures tb/n1..n6 and tb/a1..a6 are added for
// tables numbered 1 to kTables.
inline std::string tableIni() {
    return "[COMMON]\noffset_table = 0, 0\n"
           "[TABLE_4]\npicture = tb/t4.png\nhover_rect = -60, -50, 60, 50\n"
           "offset_chair1 = -60, -25\ndeep_chair1 = -0.5\noffset_plate1 = -30, -25\n"
           "offset_chair2 = -60, 25\ndeep_chair2 = 0.5\noffset_plate2 = -30, 25\n"
           "offset_cloud = 0, -120\ndeep_cloud = 3\n"
           "[TABLE_TABLET]\npicture_template = tb/n#TABLET_NUM#.png\n"
           "picture_active_template = tb/a#TABLET_NUM#.png\ncurve = full\nfolder = tablet\n"
           "[TABLE_FENCE]\npicture = tb/fence.png\n[TABLE_VIP]\npicture = tb/vip.png\n"
           "[TABLE_VIP_ACTIVE]\npicture = tb/vipa.png\n"
           "[PLATE]\npicture = tb/food.png\nanim_frame_size = 20, 20\nanim_frame_count = 4\nanim_length = 1\n"
           "curve = full\nfolder = plate\n[COMBO_TEXT]\n[COMBO_PANEL]\n";
}

// All seven chair colours share one chair picture. COMBO_NONE uses b0, and only levels 2 to 4 get
// a badge of their own.
inline std::string chairIni() {
    std::string text = "[COMMON]\neffect_delay = 0.5\neffect_combo_offset = 0, -40\neffect_score_offset = 6, -60\n"
                       "[CHAIR_BASE]\n[CHAIR_GLOW]\npicture = ch/glow.png\n[COMBO_BASE]\nposition = 12, -20\n"
                       "[COMBO_NONE]\npicture = ch/b0.png\n";
    for (const char* colour : {"NO_COLOR", "RED", "GREEN", "BLUE", "YELLOW", "PURPLE", "VIP"})
        text += std::string("[CHAIR_") + colour + "]\npicture = ch/chair.png\n";
    for (int level = 2; level <= 4; ++level)
        text += "[COMBO_" + std::to_string(level) + "]\npicture = ch/b" + std::to_string(level) + ".png\n";
    return text;
}

// queue_max_size equals kLineGroups, so the six scheduled groups fill the line. Group n stands at
// y = 720 - 100n, so group 1 is at 620 and group 6 is at 120.
inline std::string lineIni() {
    std::string text = "[COMMON]\nqueue_max_size = " + std::to_string(kLineGroups) +
                       "\nmove_speed = 400\nfly_speed = 1000\n";
    for (int n = 1; n <= kLineGroups; ++n)
        text += "[GROUP_" + std::to_string(n) + "]\nposition = 60, " + std::to_string(720 - 100 * n) +
                "\ntime_koef = 1\n";
    return text;
}

// The files, textures and curves the scene reads, as the level's resource groups would have them.
inline void addResources(uifixture::cFakeResources& resources) {
    // Both blink effects use the still "appear" curve, so blinking never changes anything on
    // screen.
    resources.addIni(iGMObject::kCommonIni,
                     "[OBJECT_NEW_BLINK_EFFECT]\ncurve = full\nfolder = appear\n"
                     "[OBJECT_BLINK_EFFECT]\ncurve = full\nfolder = appear\n");
    resources.addIni("config/game/objects/world_1/table.ini", tableIni());
    resources.addIni("config/game/objects/world_1/chair.ini", chairIni());
    resources.addIni("config/game/score.ini", "[SCORE]\nchair_color_combo = 100\nvip_seat = 500\n");
    resources.addIni("config/game/people.ini", peopleIni());
    resources.addIni(cPeopleList::kIni, lineIni());
    resources.addIni(kUpgradesIni, "[MOOD]\nupgrade_value = 0.5\n");
    // The four looks that groupRecord hands out each get a copy of the same figure ini.
    for (const char* look : {"girl_1", "man_1", "girl_2", "man_2"})
        resources.addIni(std::string("config/game/characters/") + look + ".ini", figureIni());
    resources.addIni(cGMCloud::kIni,
                     "[COMMON]\nclick_area = -20, -20, 20, -20, 20, 20, -20, 20\n[CLOUD]\npicture = tb/cloud.png\n"
                     "[BASE]\n[THINK_ORDER]\npicture = tb/think.png\n[THINK_SNACK]\npicture = tb/think.png\n"
                     "[THINK_PAY]\npicture = tb/think.png\n[THINK_PHONE]\npicture = tb/think.png\n");
    resources.addIni(cFXFlyScore::kIni, "[COMMON]\n[TEXT]\n[EFFECT]\ncurve = full\nfolder = fly\n");
    resources.addIni(cFXCoin::kIni,
                     "[COMMON]\n[SILVER]\npicture = fx/coin.png\nanim_frame_size = 16, 16\nanim_frame_count = 4\n"
                     "anim_frame_delay = 0.1\nanim_looped = 1\n[GOLD]\npicture = fx/coin.png\n"
                     "[TYPE_1]\ncurve = full\nfolder = fly\n[TYPE_2]\ncurve = full\nfolder = fly\n"
                     "[TYPE_3]\ncurve = full\nfolder = fly\n");

    // The frame sizes in the inis divide these widths exactly: fx/coin.png is 64 wide for four
    // 16-pixel frames, and tb/food.png is 80 wide for four 20-pixel frames.
    const std::pair<const char*, sPoint> textures[] = {
        {"pp/fig.png", {160, 100}}, {"pp/legs.png", {40, 30}},  {"pp/mood.png", {400, 8}},
        {"tb/t4.png", {120, 100}},  {"tb/fence.png", {140, 20}}, {"tb/vip.png", {30, 30}},
        {"tb/vipa.png", {30, 30}},  {"tb/food.png", {80, 20}},   {"tb/cloud.png", {60, 50}},
        {"tb/think.png", {30, 30}}, {"ch/chair.png", {40, 50}},  {"ch/glow.png", {50, 60}},
        {"ch/b0.png", {16, 16}},    {"ch/b2.png", {16, 16}},     {"ch/b3.png", {16, 16}},
        {"ch/b4.png", {16, 16}},    {"fx/coin.png", {64, 16}},   {"fx/trophy.png", {200, 200}}};
    for (const auto& texture : textures) resources.addTexture(texture.first, texture.second.x, texture.second.y);
    for (int n = 1; n <= kTables; ++n) {
        resources.addTexture("tb/n" + std::to_string(n) + ".png", 20, 20);
        resources.addTexture("tb/a" + std::to_string(n) + ".png", 20, 20);
    }
    // The alpha holds at 255 from 0 to 100000 seconds, so appear, tablet and plate effects neither
    // fade nor end while measured. fly.pos_y moves only 100 pixels over the same span.
    const std::vector<sVector2> still = {{0.0f, 255.0f}, {100000.0f, 255.0f}};
    for (const char* folder : {"appear.alpha", "tablet.alpha", "plate.alpha"}) resources.addCurve("full", folder, still);
    resources.addCurve("full", "fly.pos_y", {{0.0f, 0.0f}, {100000.0f, -100.0f}});
}

// The location as the seating sees it: every object's parent, stepping its game timer before
// its children as the level's does.
class cLocation : public UI::cControl, public iLevelContext {
public:
    // Every child inherits this timer through setTimer. update() steps it before the children, so
    // they all read the same frame time.
    cLocation(UI::cControl* parent, Timer& timer) : UI::cControl(parent), m_gameTimer(timer) { setTimer(&timer); }
    f32 getGameSpeed() const override { return 1.0f; }
    UI::cControl* getLocationControl() override { return this; }
    const std::vector<cTable*>& getTables() const override { return tables; }
    void update() override {
        m_gameTimer.update();
        UI::cControl::update();
    }
    // This list is public and filled by cFullFloor's constructor; getTables() hands it to the
    // seating.
    std::vector<cTable*> tables;

private:
    Timer& m_gameTimer;
};

// The counter is a function-local static that all floors share; each cFullFloor resets it when
// constructed.
inline int& soundsPlayed() {
    static int count = 0;
    return count;
}
inline void countSound(const LMH::String&) { ++soundsPlayed(); }

// Looks cycle from `first`, and colours alternate by the parity of first + m. With 4 members and
// first 1, this gives MAN_1, GIRL_2, MAN_2, GIRL_1 in BLUE, RED, BLUE, RED.
inline sGroupRecord groupRecord(int members, int first) {
    const eHumanLook looks[] = {eHumanLook::GIRL_1, eHumanLook::MAN_1, eHumanLook::GIRL_2, eHumanLook::MAN_2};
    sGroupRecord record;
    record.memberCount = u32(members);
    for (int m = 0; m < members; ++m) {
        record.looks[m] = u32(looks[(first + m) % 4]);
        record.colors[m] = u32((first + m) % 2 == 0 ? eColor::RED : eColor::BLUE);
    }
    return record;
}

// A group under the parent at the table on chairs 0.. in order, as a drop leaves it, about to
// choose.
inline cPeople* seatGroup(UI::cControl* parent, cTable& table, const sGroupRecord& record) {
    cPeople* group = new cPeople(parent, record);
    group->init();
    // A mood of 9 matches the line's start mood, so seated and waiting groups start alike.
    group->setMood(9);
    group->show();
    group->enable();
    group->activate();
    // Member j takes chair j with that chair's facing, and the table records the member's colour
    // on it. The group must not have more members than the table has chairs.
    for (i32 j = 0; j < group->getMemberCount(); ++j) {
        group->getMember(j)->setChairIndex(j);
        group->getMember(j)->setFacing(table.getChair(j)->getFacing());
        table.occupyChair(j, group->getMember(j)->getCustomerColor());
    }
    // The group and the table are linked both ways before the state is set, so the group starts
    // choosing with its table known.
    group->setSeated(true);
    group->setTable(&table);
    group->setPosition(table.getPosition());
    table.setGroup(group);
    group->setState(ePeopleState::SIT_ORDER_FOOD, false);
    return group;
}

class cFullFloor {
public:
    // Under the parent, on the time service; addResources first. The tree must be released
    // before the floor goes (the location steps the floor's timer). warmUp() brings it to
    // steady play.
    cFullFloor(UI::cControl* parent, const iTime& time) : m_timer(new Timer(time)), m_userData(new cUserData()) {
        // A fixed seed makes every run of the scene draw the same random numbers.
        randomSeed(5);
        soundsPlayed() = 0;
        m_previousHook = UI::getSoundHook();
        UI::setSoundHook(&countSound);
        // With 100000 seconds left, the level's clock cannot run out while measured.
        m_userData->timeLeft = 100000.0f;
        m_userData->lives = 3;
        location = new cLocation(parent, *m_timer);
        location->show();
        location->enable();
        location->activate();
        setLevelContext(location);

        for (int t = 0; t < kTables; ++t) {
            sTableRecord record;
            record.placement = 1;
            record.seats = 4;
            record.seatValues[0] = u32(eColor::RED);
            // controlX takes the values 6, 11 and 16 across and controlY takes 5 and 12 down,
            // giving two rows of three tables.
            record.controlX = 6 + 5 * (t % 3);
            record.controlY = 5 + 7 * (t / 3);
            // Tables are numbered t + 1, from 1 to 6, to match the tb/n and tb/a textures.
            cTable* table = createTable(location, record, t + 1);
            table->show();
            table->enable();
            table->activate();
            location->tables.push_back(table);
            // Table t's group starts its looks at index t, so neighbouring tables differ.
            seat(*table, groupRecord(kSeatedPerTable, t));
        }
        line = new cPeopleList(location);
        line->init();
        line->setStartMood(9);
        for (int g = 0; g < kLineGroups; ++g) {
            cPeople* group = new cPeople(location, groupRecord(kLineMembers, g));
            group->init();
            // Each group is handed to the line through scheduleGroup; isSteady() waits until the
            // line holds all six.
            line->scheduleGroup(group, 0.1f);
        }
        for (int s = 0; s < kFlyScores; ++s) {
            // The fifteen scores stand 40 pixels apart from x = 200.
            cFXFlyScore* score = new cFXFlyScore(location, LMH::String("+100"),
                                                 sVector2(f32(200 + 40 * s), 300.0f), sColor(1, 1, 0, 1), 0.0f);
            score->init();
        }
        // Five spawns alternate the flag, starting with true at c = 0.
        for (int c = 0; c < kCoinSpawns; ++c) cFXCoin::spawn(location, sVector2(f32(300 + 80 * c), 400.0f), c % 2 == 0);
        // The trophy's trail, as it piles up while the level's clock stands (its fade is too slow
        // to end here).
        trophy = static_cast<UI::cPicture*>(UI::createPicture(location));
        trophy->setTextureName(LMH::String("fx/trophy.png"));
        trophy->setPosition(sVector2(512.0f, 384.0f));
        trophy->setDeep(500.0f);
        trophy->show();
        // Each copy is created under the location, so the tree owns it; no pointer to it is kept.
        for (int b = 0; b < kBlurCopies; ++b) {
            cFxTrophyBlur* copy = new cFxTrophyBlur(location, trophy, 1.0f, 1e-6f);
            copy->init();
        }
    }
    ~cFullFloor() {
        setLevelContext(nullptr);
        UI::setSoundHook(m_previousHook);
    }
    cFullFloor(const cFullFloor&) = delete;
    cFullFloor& operator=(const cFullFloor&) = delete;

    // The waiter answers the tables' calls: the order taken, the food served at once.
    void serveCalls() {
        for (cTable* table : location->tables) {
            // actFor maps the table's task state to an act. Only taking an order and serving food
            // are answered, and arrive() resets the table's task.
            const scriptedwaiter::eAct act = scriptedwaiter::cScriptedWaiter::actFor(table->getTaskState());
            if (act == scriptedwaiter::eAct::TAKE_ORDER || act == scriptedwaiter::eAct::SERVE_FOOD)
                scriptedwaiter::cScriptedWaiter::arrive(*table);
        }
    }
    // Every seated group eats and the line is full.
    bool isSteady() const {
        // Returns false at the first table without a group or whose group is not eating; only then
        // does it check the line count.
        for (cTable* table : location->tables)
            if (!table->getGroup() || table->getGroup()->getState() != ePeopleState::SIT_EAT) return false;
        return line->getGroupCount() == kLineGroups;
    }

    cLocation* location = nullptr;
    cPeopleList* line = nullptr;
    UI::cPicture* trophy = nullptr;

private:
    // seatGroup's result is dropped, since the location's tree owns the group.
    void seat(cTable& table, const sGroupRecord& record) { seatGroup(location, table, record); }

    std::unique_ptr<Timer> m_timer;
    std::unique_ptr<cUserData> m_userData;
    // This is the hook in place before construction; the destructor puts it back.
    UI::SoundHook m_previousHook = nullptr;
};

// Controls in the tree under the control, itself included.
inline std::size_t countControls(UI::cControl* control) {
    // The count starts at 1 for the control itself, so a control with no children counts as 1.
    std::size_t count = 1;
    for (UI::cControl* child : control->getChildren()) count += countControls(child);
    return count;
}

}  // namespace fullfloor
