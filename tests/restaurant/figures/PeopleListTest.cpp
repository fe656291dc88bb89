/*
 * Drives the customer line through scripted frames and input: groups are scheduled with arrival
 * times, step into free slots, are dragged onto tables, have their moods changed and, in endless
 * mode, are dealt from an ini table. The fixture builds a line from an ini of chosen capacity,
 * schedules groups and steps 100 ms frames, each 0.125 s of game time. It also replays the press,
 * hover and release that a drag needs. Only one line may exist at a time, so tests that loop over
 * cases drop the line and the location's children before making the next one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "restaurant/SeatingScene.h"

namespace {

using levelfixture::playedSounds;
using seatingscene::groupRecord;
using seatingscene::lineIni;
using seatingscene::SeatingTest;
using seatingscene::tableRecord;

// Frames of 100 ms on a game timer running 1.25 times as fast: 0.125 s of game time, exact in
// binary, so arrival times reach 0 exactly.
const u32 kLineFrameMs = 100;

// Fixture over SeatingTest whose helpers work on its location, input, resources and frame
// stepping.
class PeopleListTest : public SeatingTest {
protected:
    // At speed 1.25 every kLineFrameMs frame advances game time by 0.125 s, which all timings
    // below are counted in.
    void SetUp() override {
        SeatingTest::SetUp();
        gameTimer->setSpeed(1.25f);
    }
    // The ini for the requested capacity is registered before the line is constructed and
    // initialised, and the start mood defaults to 5 unless a test overrides it.
    cPeopleList* makeLine(int capacity = 3) {
        resources->addIni(cPeopleList::kIni, lineIni(capacity));
        cPeopleList* line = new cPeopleList(location);
        line->init();
        line->setStartMood(5);
        return line;
    }
    // The line and everything under the location goes, so a test can make the next line.
    void dropLine(cPeopleList* line) {
        // The line is released first, then every child of the location, and pending releases are
        // flushed so a later makeLine is not refused with "Object already exists."
        UI::releaseControl(line);
        for (UI::cControl* child : location->getChildren()) UI::releaseControl(child);
        location->tables.clear();
        location->hoveredTable = nullptr;
        location->draggedGroup = nullptr;
        UI::flushPendingReleases();
    }
    // Builds and initialises a group from the given colours and hands it to the line with an
    // arrival time in game seconds.
    cPeople* schedule(cPeopleList& line, f32 seconds, std::vector<eColor> colors = {eColor::RED, eColor::BLUE}) {
        cPeople* group = new cPeople(location, groupRecord(colors));
        group->init();
        line.scheduleGroup(group, seconds);
        return group;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame(kLineFrameMs);
    }
    // A group in slot 0 that has appeared and stands still on its slot.
    cPeople* waitingGroup(cPeopleList& line, std::vector<eColor> colors) {
        // An arrival time of 0.125 s runs out in the first frame, and the remaining five frames
        // give the group 0.625 s to finish appearing.
        cPeople* group = schedule(line, 0.125f, colors);
        frames(6);
        EXPECT_EQ(line.getSlot(0), group);
        return group;
    }
    // As the location does while a group is dragged: the first table whose click test takes the
    // cursor is hovered.
    void locationHover() {
        // Hit tests run in the order of location->tables, so a cursor over overlapping tables
        // picks the earliest one.
        location->hoveredTable = nullptr;
        for (cTable* table : location->tables)
            if (table->hitTest(input->mouse)) {
                location->hoveredTable = table;
                break;
            }
    }
    // Press on the group's first member, move the cursor onto the table, one frame, release.
    void dragOnto(cPeopleList& line, cPeople& group, cTable& table) {
        input->mouse = group.getMember(0)->getWorldPosition() + sVector2(0.0f, -10.0f);
        input->fire(CONTROL_LEFT_DOWN);
        ASSERT_TRUE(group.isDragged());
        ASSERT_EQ(location->draggedGroup, &group);
        input->mouse = table.getWorldPosition();
        // Hover is set before the frame, so that frame sees the group over the table, and it is
        // set again just before the release.
        locationHover();
        frame(kLineFrameMs);
        locationHover();
        input->fire(CONTROL_LEFT_UP);
        (void)line;
    }
};

// Arrival times count down 0.125 s a frame, so 0.25 reaches 0 after two frames and 0.5 after four,
// yet only one group enters per frame: groups[1] enters in the third frame and the fourth group,
// with no slot free, waits with its time at 0.
TEST_F(PeopleListTest, ArrivalsFillTheLineOneScheduledGroupAFrame) {
    cPeopleList* line = makeLine(3);
    line->setStartMood(12);
    std::vector<cPeople*> groups;
    for (f32 time : {0.25f, 0.25f, 0.5f, 0.5f}) groups.push_back(schedule(*line, time));
    frames(1);
    EXPECT_TRUE(line->isEmpty());
    frames(1);  // both first times run out: one enters now, one in the next frame
    EXPECT_EQ(line->getSlot(0), groups[0]);
    EXPECT_EQ(line->getSlot(1), nullptr);
    EXPECT_EQ(groups[0]->getMood(), 9) << "the start mood, kept within 0..9";
    // The head slot stands at x 100 and slot 1 at x 200.
    EXPECT_EQ(groups[0]->getPosition().x, 100.0f);
    frames(1);
    EXPECT_EQ(line->getSlot(1), groups[1]);
    frames(3);
    EXPECT_EQ(line->getSlot(2), groups[2]);
    EXPECT_EQ(line->getGroupCount(), 3);
    ASSERT_EQ(line->getSchedule().size(), 1u) << "the fourth waits for a slot";
    EXPECT_EQ(line->getArrivalTimes().front(), 0.0f);
    // With three groups waiting the factor is 2.5, against 2.0 for two and 1.0 for none in the
    // next test.
    EXPECT_FLOAT_EQ(line->getTimeFactor(), 2.5f);

    // The head leaves: the rest move up in order and the fourth takes the last slot.
    groups[0]->setState(ePeopleState::DELETED, true);
    // Two frames pass before the position check: at 100 px/s and 0.125 s a frame groups[1] walks
    // 12.5 px a frame, from 200 to 175.
    frames(1);
    EXPECT_EQ(line->getSlot(0), groups[1]);
    EXPECT_EQ(line->getSlot(1), groups[2]);
    EXPECT_EQ(line->getSlot(2), nullptr);
    frames(1);
    EXPECT_EQ(line->getSlot(2), groups[3]);
    // Walking up at 100 px/s.
    EXPECT_NEAR(groups[1]->getPosition().x, 200.0f - 2.0f * 12.5f, 0.01f);
}

// A second line is refused before it joins the location: nothing freed is left under it.
TEST_F(PeopleListTest, ASecondLineIsRefusedAndLeavesTheLocationAsItWas) {
    cPeopleList* line = makeLine(3);
    const std::vector<UI::cControl*> children = location->getChildren();
    // The constructor throws while a line exists, and the children list is compared to show that
    // nothing was attached before the throw.
    EXPECT_EQ(testsupport::messageOf([&] { new cPeopleList(location); }), "Object already exists.");
    ASSERT_EQ(location->getChildren(), children);
    frames(2);
    EXPECT_EQ(cPeopleList::getInstance(), line);
}

// An empty line reports a factor of 1.0, and two waiting groups report 2.0.
TEST_F(PeopleListTest, TimeFactorFollowsTheNumberOfWaitingGroups) {
    cPeopleList* line = makeLine(3);
    EXPECT_FLOAT_EQ(line->getTimeFactor(), 1.0f);
    schedule(*line, 0.125f);
    schedule(*line, 0.125f);
    frames(3);
    EXPECT_EQ(line->getGroupCount(), 2);
    EXPECT_FLOAT_EQ(line->getTimeFactor(), 2.0f);
}

// Confirm and drop are tried on an empty pending list first, and then two bookings are handled in
// order from the front.
TEST_F(PeopleListTest, ConfirmedReservationsComeFirstAndAnEmptyListIsSafe) {
    cPeopleList* line = makeLine(3);
    cTable* table = makeTable(tableRecord(4, 3, 3), 1);
    line->confirmReservation();  // nothing pending: nothing happens
    line->dropReservation();
    cPeople* due = schedule(*line, 0.125f);
    line->addReservation(2, 1, false);
    line->addReservation(3, 1, false);
    // The front pending booking is the group from the first addReservation, and it is a VIP.
    cPeople* vip = line->getPendingReservations().front();
    EXPECT_TRUE(vip->isVip());
    // Confirming takes the front booking: the table is marked VIP-reserved and the group records
    // that table as its reservation.
    line->confirmReservation();
    EXPECT_TRUE(table->isVipReserved());
    EXPECT_EQ(vip->getReservedTable(), table);
    cPeople* missed = line->getPendingReservations().front();
    line->dropReservation();  // the second booking's call was missed: its group goes
    EXPECT_TRUE(line->getPendingReservations().empty());
    EXPECT_TRUE(missed->isReleased());
    // One frame later the confirmed VIP stands in slot 0, ahead of due, even though due was
    // scheduled to arrive in that same frame.
    frames(1);
    EXPECT_EQ(line->getSlot(0), vip);
    EXPECT_EQ(line->getSlot(1), due);
}

TEST_F(PeopleListTest, DropSeatsTheGroupWithItsColourCombos) {
    struct sCase {
        const char* name;
        std::vector<u32> chairs;
        bool matchRequired;
        bool seated;
        i32 moodGain;
        i32 comboTotal;
    };
    // The mood gain equals the number of matching chairs named in each case, comboTotal is 1
    // whenever a chair matches, and colorComboCount reaches 1 on any seating, even with no match.
    const sCase cases[] = {
        {"one colour match", {1, 0}, false, true, 1, 1},
        {"two matches", {1, 3}, false, true, 2, 1},
        {"no match", {2, 0}, false, true, 0, 0},
        {"match required and met", {1, 3}, true, true, 2, 1},
        {"match required, a chair without colour", {1, 0}, true, false, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counters are zeroed per case because userData outlives the loop.
        userData->colorComboTotal = userData->colorComboCount = 0;
        cPeopleList* line = makeLine(3);
        cTable* table = makeTable(tableRecord(2, 3, 3, c.chairs));
        table->setColorMatchRequired(c.matchRequired);
        cPeople* group = waitingGroup(*line, {eColor::RED, eColor::BLUE});
        const i32 mood = group->getMood();
        dragOnto(*line, *group, *table);
        EXPECT_EQ(group->isSeated(), c.seated);
        EXPECT_FALSE(group->isDragged());
        EXPECT_EQ(location->draggedGroup, nullptr);
        EXPECT_EQ(group->getGrabbedMember(), -1);
        if (c.seated) {
            EXPECT_EQ(table->getGroup(), group);
            EXPECT_EQ(table->getTaskState(), TASK_SERVED);
            EXPECT_EQ(group->getState(), ePeopleState::SIT_ORDER_FOOD);
            EXPECT_EQ(group->getMood(), mood + c.moodGain);
            EXPECT_EQ(userData->colorComboCount, 1);
            EXPECT_EQ(userData->colorComboTotal, c.comboTotal);
            EXPECT_TRUE(table->isChairOccupied(0));
            frames(1);
            EXPECT_TRUE(line->isEmpty()) << "a seated group leaves its slot";
        } else {
            // Refused: it flies back to its slot at 1000 px/s.
            EXPECT_TRUE(group->isReturning());
            EXPECT_EQ(table->getGroup(), nullptr);
            const sVector2 from = group->getPosition();
            frames(1);
            const sVector2 moved = group->getPosition() - from;
            // Returning speed 1000 px/s over one 0.125 s frame gives 125 px of straight-line
            // travel.
            EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.y * moved.y), 125.0f, 0.01f);
        }
        // Each case drops its line so the next iteration's makeLine can build a fresh one.
        dropLine(line);
        location->tables.clear();
    }
}

TEST_F(PeopleListTest, DragOntoATakenOrLockedTableFliesBack) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "taken");
        cPeopleList* line = makeLine(3);
        cTable* table = makeTable(tableRecord(4, 3, 3));
        table->setLocked(locked);
        cPeople* other = nullptr;
        // In the taken case another group already sits there; in the locked case the table stays
        // empty and other stays null.
        if (!locked) other = seatGroup(table, groupRecord({eColor::GREEN}));
        cPeople* group = waitingGroup(*line, {eColor::RED, eColor::BLUE});
        dragOnto(*line, *group, *table);
        EXPECT_FALSE(group->isSeated());
        EXPECT_TRUE(group->isReturning());
        EXPECT_EQ(table->getGroup(), other);
        EXPECT_EQ(line->getSlot(0), group);
        // Four frames bring the group back exactly onto x 100, and it stops returning.
        frames(4);
        EXPECT_EQ(group->getPosition().x, 100.0f);
        EXPECT_FALSE(group->isReturning());
        // The table is emptied before dropLine so no seated group is left linked to it when
        // everything is released.
        table->setGroup(nullptr);
        dropLine(line);
        location->tables.clear();
    }
}

TEST_F(PeopleListTest, VipDropPaysTheSeatAndClearsTheReservation) {
    cPeopleList* line = makeLine(3);
    cTable* table = makeTable(tableRecord(4, 3, 3), 1);
    line->addReservation(2, 1, false);
    line->confirmReservation();
    frames(6);
    cPeople* vip = line->getSlot(0);
    ASSERT_TRUE(vip);
    userData->cash = 10;
    dragOnto(*line, *vip, *table);
    EXPECT_TRUE(vip->isSeated());
    EXPECT_FALSE(table->isVipReserved());
    // Cash goes from 10 to 510, so the VIP seat pays 500, and two fly-score effects show it.
    EXPECT_EQ(userData->cash, 510);
    EXPECT_EQ(effects<cFXFlyScore>().size(), 2u);
}

TEST_F(PeopleListTest, ChangeMoodSkipsVipsAndApplaudsByTheCount) {
    struct sCase {
        i32 delta;
        bool quiet;
        int plain;
        ePeopleState state;  // the plain groups' face
        const char* sound;   // "" none
    };
    // The plain group counts pick the applause: three give PEOPLE_APPLAUSE_1 for either sign of
    // delta, four give PEOPLE_APPLAUSE_2, quiet gives none, and with no plain groups nothing plays
    // and the state column is never checked.
    const sCase cases[] = {
        {1, false, 3, ePeopleState::STAND_HAPPY, "PEOPLE_APPLAUSE_1"},
        {1, false, 4, ePeopleState::STAND_HAPPY, "PEOPLE_APPLAUSE_2"},
        {-1, false, 3, ePeopleState::STAND_VERY_ANGRY, "PEOPLE_APPLAUSE_1"},
        {1, true, 3, ePeopleState::STAND_HAPPY, ""},
        {-1, true, 1, ePeopleState::STAND_VERY_ANGRY, ""},
        {-1, false, 0, ePeopleState::STAND_WAIT, ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << (c.quiet ? " quiet " : " ") << c.plain);
        // Capacity 5 leaves room for up to four plain groups plus the VIP.
        cPeopleList* line = makeLine(5);
        line->setStartMood(5);
        for (int i = 0; i < c.plain; ++i) schedule(*line, 0.125f);
        line->addReservation(2, 1, false);
        line->confirmReservation();
        frames(6);
        ASSERT_EQ(line->getGroupCount(), c.plain + 1);
        playedSounds().clear();
        line->changeMood(c.delta, c.quiet);
        for (u32 i = 0; i < 5; ++i) {
            cPeople* group = line->getSlot(i);
            if (!group) continue;
            // changeMood leaves VIPs at the start mood of 5, while plain groups go to 6 or 4.
            if (group->isVip()) {
                EXPECT_EQ(group->getMood(), 5);
                continue;
            }
            EXPECT_EQ(group->getMood(), 5 + c.delta);
            // The face first, then the standing state of the new mood (4 or 6: a little angry).
            EXPECT_EQ(group->getState(), ePeopleState::STAND_ANGRY_1);
            ASSERT_FALSE(group->getMember(0)->getQueuedStates().empty());
            EXPECT_EQ(group->getMember(0)->getQueuedStates().front(), c.state);
            // The silent-happy flag is set only when the mood rises and the change is not quiet.
            EXPECT_EQ(group->isSilentHappy(), c.delta > 0 && !c.quiet);
        }
        if (*c.sound) {
            ASSERT_EQ(playedSounds().size(), 1u);
            EXPECT_EQ(playedSounds().front(), c.sound);
        } else {
            EXPECT_TRUE(playedSounds().empty());
        }
        dropLine(line);
    }
}

TEST_F(PeopleListTest, EndlessLineDealsItsTableWithoutRepeats) {
    userData->mode = eGameMode::ENDLESS;
    std::string text = "[PEOPLE_LINE]\n";
    // Each of the 16 entries gets n = 1 + i % 6, except n3 = 9, which is out of range, and t = i +
    // 2, so every t from 2 to 17 is distinct.
    for (int i = 0; i < 16; ++i)
        text += "n" + std::to_string(i) + " = " + std::to_string(i == 3 ? 9 : 1 + i % 6) + "\nt" + std::to_string(i) +
                " = " + std::to_string(i + 2) + "\n";
    resources->addIni("config/game/endless_1.ini", text);
    // The fixed seed makes the dealt intervals and groups repeat from run to run.
    randomSeed(5);
    cPeopleList* line = makeLine(3);
    EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_WARNING, "PEOPLE_LINE n3 = 9 is kept within 1 to 6."));

    // The first frame in endless mode deals four groups into the schedule.
    frame(kLineFrameMs);
    // Four groups: the first after 1 s, each next one a dealt interval later, whole seconds.
    ASSERT_EQ(line->getSchedule().size(), 4u);
    std::vector<f32> times(line->getArrivalTimes().begin(), line->getArrivalTimes().end());
    EXPECT_EQ(times[0], 1.0f);
    for (int i = 1; i < 4; ++i) {
        EXPECT_GT(times[i], times[i - 1]);
        EXPECT_EQ(times[i], std::floor(times[i]));
    }
    for (const cPeople* group : line->getSchedule()) {
        EXPECT_GE(group->getMemberCount(), 1);
        EXPECT_LE(group->getMemberCount(), 6);
        for (i32 m = 0; m < group->getMemberCount(); ++m) {
            const i32 color = i32(group->getMember(m)->getCustomerColor());
            EXPECT_TRUE(color == 1 || color == 2) << "red and green until the first level-up";
        }
    }
    // Once a third group has stepped in only one is left: the next frame deals four more, after it.
    const f32 fourth = times[3];
    int guard = 0;
    while (line->getGroupCount() < 3 && ++guard < 400) frame(kLineFrameMs);
    ASSERT_EQ(line->getSchedule().size(), 1u);
    frame(kLineFrameMs);
    ASSERT_EQ(line->getSchedule().size(), 5u);
    // fourth − guard × 0.125 is roughly what remains of the fourth group's time, so the newly
    // dealt group arrives after it.
    EXPECT_GT(line->getArrivalTimes().back(), fourth - f32(guard) * 0.125f);

    // Fourteen picks in a row never repeat an entry of the fresh table.
    dropLine(line);
    line = makeLine(3);
    std::set<f64> dealt;
    // Because every t is distinct, a repeated value would mean a repeated entry, and 14 picks stay
    // below the table's 16 entries.
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(dealt.insert(line->pickEndlessInterval()).second) << i;
}

}  // namespace
