#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <string>
#include <vector>

#include "core/Random.h"
#include "restaurant/SeatingScene.h"
#include "restaurant/effects/Progress.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/ThoughtCloud.h"

namespace {

using levelfixture::playedSounds;
using seatingscene::SeatingTest;

// Frames of 100 ms on a game timer running 1.25 times as fast: 0.125 s of game time (the timer
// clamps a step to 0.1 s), exact in binary like every time below.
const u32 kPhoneFrameMs = 100;

// Rings for 2 s with a ring sound every 0.5 s after the ring animation (4 frames of 0.125 s,
// played once) has finished.
const char kPhoneIni[] =
    "[COMMON]\nring_time = 2\ndelay_ring = 0.5\neffect_penalty_offset = 3,4\noffset = 0,-40\n"
    "[CLOUD]\nposition = 10,-60\ndeep = 1\n"
    "[PROGRESS_BAR]\npicture = ph/bar.png\nanim_frame_size = 8,8\nanim_frame_count = 4\n"
    "[IDLE]\npicture = ph/idle.png\n[WORK]\npicture = ph/work.png\n"
    "[HOVER]\npicture = ph/ring.png\nanim_frame_size = 32,32\nanim_frame_count = 4\nanim_frame_delay = 0.125\n"
    "anim_looped = 0\n"
    "[ACTIVE]\npicture = ph/ring.png\nanim_frame_size = 32,32\nanim_frame_count = 4\nanim_frame_delay = 0.125\n"
    "anim_looped = 0\n";

class PhoneTest : public SeatingTest {
protected:
    void SetUp() override {
        SeatingTest::SetUp();
        gameTimer->setSpeed(1.25f);
        for (const char* name : {"ph/bar.png", "ph/idle.png", "ph/work.png", "ph/ring.png"})
            resources->addTexture(name, 128, 32);
        line = new cPeopleList(location);
        line->init();
    }
    cPhone* makePhone(i32 tableCount = 4) {
        cPhone* phone = makeObject<cPhone>("config/game/objects/world_1/phone.ini", kPhoneIni);
        phone->setPeopleList(line);
        phone->setTableCount(tableCount);
        return phone;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame(kPhoneFrameMs);
    }
    int rings() const {
        int count = 0;
        for (const std::string& name : playedSounds()) count += name == "PHONE_RING";
        return count;
    }
    static void expectTask(const iGMObject& object, i32 state, i32 table, i32 count) {
        EXPECT_EQ(object.getTaskState(), state);
        EXPECT_EQ(object.getTaskTable(), table);
        EXPECT_EQ(object.getTaskCount(), count);
    }
    static size_t pendingCalls(const cPhone& phone) {
        size_t count = 0;
        for (f64 seconds : phone.getSchedule()) count += seconds > 0.0;
        return count;
    }

    cPeopleList* line = nullptr;
};

TEST_F(PhoneTest, ACallRingsIsPickedUpAndConfirmsOneReservation) {
    cPhone* phone = makePhone();
    line->addReservation(2, 1, false);
    line->addReservation(3, 2, false);
    cPeople* booked = line->getPendingReservations().front();
    // The timers run at the level's game speed; a call time reached exactly still rings.
    location->gameSpeed = 2.0f;
    phone->addCall(0.5);
    expectTask(*phone, TASK_NONE, 0, 1);
    EXPECT_FALSE(phone->getProgressBar()->isVisible());

    frame(kPhoneFrameMs);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
    frame(kPhoneFrameMs);
    ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
    expectTask(*phone, TASK_PHONE_RINGING, 0, 1);
    EXPECT_EQ(phone->getCurrentCall(), 0);
    EXPECT_EQ(phone->getSchedule()[0], 0.0);
    EXPECT_EQ(rings(), 1) << "the first ring sounds in the first frame";
    EXPECT_EQ(phone->getCloud()->getThought(), i32(eThought::THINK_PHONE));
    EXPECT_TRUE(phone->getProgressBar()->isVisible());
    EXPECT_EQ(phone->getVisualState(), i32(eVisualState::ACTIVE));
    phone->setHovered(true);
    frame(kPhoneFrameMs);
    EXPECT_EQ(phone->getVisualState(), i32(eVisualState::HOVER));

    phone->setTaskState(TASK_PHONE_PICKED_UP);
    EXPECT_EQ(phone->getPhoneState(), PHONE_PICKED_UP);
    EXPECT_EQ(phone->getTaskState(), TASK_PHONE_PICKED_UP);
    EXPECT_EQ(phone->getVisualState(), i32(eVisualState::WORK));
    EXPECT_FALSE(phone->getProgressBar()->isVisible());
    EXPECT_EQ(phone->getCloud()->getThought(), cGMCloud::kNoThought);
    // A picked-up call is never missed.
    frames(40);
    EXPECT_EQ(phone->getPhoneState(), PHONE_PICKED_UP);
    EXPECT_EQ(userData->lives, 3);

    waiterArrives(*phone);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
    expectTask(*phone, TASK_NONE, 0, 1);
    EXPECT_EQ(phone->getVisualState(), i32(eVisualState::IDLE));
    ASSERT_EQ(line->getConfirmedReservations().size(), 1u);
    EXPECT_EQ(line->getConfirmedReservations().front(), booked);
    EXPECT_EQ(line->getPendingReservations().size(), 1u);
    // The waiter's second arrival finishes nothing.
    waiterArrives(*phone);
    EXPECT_EQ(line->getConfirmedReservations().size(), 1u);
}

TEST_F(PhoneTest, AMissedCallDropsTheReservationAndCostsCashAVipAndALife) {
    struct sCase {
        const char* name;
        i32 cash;
        i32 change;
        i32 cashAfter;
    };
    const sCase cases[] = {
        {"paid from the cash", 100, -30, 70},
        {"more than the cash leaves 0", 10, -30, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        userData->cash = c.cash;
        userData->lostCustomerCashChange = c.change;
        userData->lives = 3;
        userData->vipLost = 0;
        cPhone* phone = makePhone();
        line->addReservation(2, 1, false);
        const size_t pending = line->getPendingReservations().size();
        cPeople* booked = line->getPendingReservations().front();
        phone->addCall(0.125);
        frame(kPhoneFrameMs);
        ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
        // The waiter's arrival while it rings is only stored: the call rings on.
        phone->setTaskState(TASK_NONE);
        EXPECT_EQ(phone->getPhoneState(), PHONE_RINGING);
        EXPECT_EQ(phone->getTaskState(), TASK_NONE);

        frames(14);  // 15 frames of ringing: 1.875 s of the 2
        ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
        EXPECT_NEAR(phone->getElapsedRingTime(), 1.875f, 1e-6f);
        frame(kPhoneFrameMs);
        EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
        expectTask(*phone, TASK_NONE, 0, 1);
        EXPECT_EQ(phone->getCurrentCall(), -1);
        EXPECT_EQ(phone->getElapsedRingTime(), 0.0f);
        EXPECT_EQ(phone->getCloud()->getThought(), cGMCloud::kNoThought);
        EXPECT_FALSE(phone->getProgressBar()->isVisible());
        EXPECT_EQ(userData->cash, c.cashAfter);
        EXPECT_EQ(userData->lives, 2);
        EXPECT_EQ(userData->vipLost, 1);
        EXPECT_EQ(line->getPendingReservations().size(), pending - 1);
        for (cPeople* group : line->getPendingReservations()) EXPECT_NE(group, booked);
        EXPECT_TRUE(line->getConfirmedReservations().empty());
        // The call that fired stays in the schedule at 0 and never rings again.
        frames(20);
        EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
        EXPECT_EQ(userData->lives, 2);
        UI::releaseControl(phone);
        UI::flushPendingReleases();
    }
}

TEST_F(PhoneTest, ACallThatComesDuringATalkRingsWhenTheTalkEnds) {
    cPhone* phone = makePhone();
    line->addReservation(2, 1, false);
    line->addReservation(3, 2, false);
    const std::vector<cPeople*> booked(line->getPendingReservations().begin(), line->getPendingReservations().end());
    // Two calls 0.4 s apart: the second comes while the first is being answered.
    phone->addCall(0.125);
    phone->addCall(0.525);
    frame(kPhoneFrameMs);
    ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
    phone->setTaskState(TASK_PHONE_PICKED_UP);
    ASSERT_EQ(phone->getPhoneState(), PHONE_PICKED_UP);
    const int ringsBefore = rings();

    frames(6);
    EXPECT_EQ(phone->getSchedule()[1], 0.0) << "the second call has come";
    EXPECT_EQ(phone->getPhoneState(), PHONE_PICKED_UP) << "and waits";
    EXPECT_EQ(phone->getWaitingCalls(), std::deque<i32>{1});
    EXPECT_EQ(phone->getTaskState(), TASK_PHONE_PICKED_UP);
    EXPECT_EQ(phone->getCloud()->getThought(), cGMCloud::kNoThought);
    EXPECT_FALSE(phone->getProgressBar()->isVisible());
    EXPECT_EQ(rings(), ringsBefore);

    waiterArrives(*phone);
    EXPECT_EQ(line->getConfirmedReservations(), std::list<cPeople*>{booked[0]});
    frame(kPhoneFrameMs);
    ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
    expectTask(*phone, TASK_PHONE_RINGING, 0, 1);
    EXPECT_EQ(phone->getCurrentCall(), 1);
    EXPECT_TRUE(phone->getWaitingCalls().empty());
    EXPECT_EQ(rings(), ringsBefore + 1);
    EXPECT_LE(phone->getElapsedRingTime(), 0.125f) << "its ring time starts now";

    phone->setTaskState(TASK_PHONE_PICKED_UP);
    frames(3);
    waiterArrives(*phone);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
    ASSERT_FALSE(line->getConfirmedReservations().empty());
    EXPECT_EQ(line->getConfirmedReservations().back(), booked[1]);
    EXPECT_TRUE(line->getPendingReservations().empty());
    frames(20);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE) << "each call rang once";
    EXPECT_EQ(userData->lives, 3);
    EXPECT_EQ(userData->vipLost, 0);
}

TEST_F(PhoneTest, CallsThatComeDuringOneTalkRingOneAfterTheOtherInTheirOrder) {
    cPhone* phone = makePhone();
    for (i32 table = 1; table <= 3; ++table) line->addReservation(2, table, false);
    const std::vector<cPeople*> booked(line->getPendingReservations().begin(), line->getPendingReservations().end());
    // The second and third calls both come while the first is being answered.
    phone->addCall(0.125);
    phone->addCall(0.375);
    phone->addCall(0.625);
    frame(kPhoneFrameMs);
    ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
    phone->setTaskState(TASK_PHONE_PICKED_UP);
    frames(8);
    ASSERT_EQ(phone->getSchedule()[2], 0.0) << "both calls have come";
    ASSERT_EQ(phone->getPhoneState(), PHONE_PICKED_UP);
    waiterArrives(*phone);
    ASSERT_FALSE(line->getConfirmedReservations().empty());
    EXPECT_EQ(line->getConfirmedReservations().back(), booked[0]);

    // Each waiting call rings in turn, its own ring time, and is answered before the next rings.
    for (i32 call = 1; call <= 2; ++call) {
        const int ringsBefore = rings();
        frame(kPhoneFrameMs);
        ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING) << "call " << call;
        EXPECT_EQ(phone->getCurrentCall(), call);
        EXPECT_EQ(rings(), ringsBefore + 1) << "call " << call;
        frames(4);
        EXPECT_EQ(phone->getCurrentCall(), call) << "the next call waits while this one rings";
        EXPECT_LT(phone->getElapsedRingTime(), phone->getRingTime());
        phone->setTaskState(TASK_PHONE_PICKED_UP);
        frames(3);
        waiterArrives(*phone);
        EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
        // The line takes confirmed groups in as it has room: the newest is last.
        ASSERT_FALSE(line->getConfirmedReservations().empty());
        EXPECT_EQ(line->getConfirmedReservations().back(), booked[call]) << "call " << call;
    }
    EXPECT_TRUE(line->getPendingReservations().empty());
    frames(20);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE) << "each call rang once";
    EXPECT_EQ(userData->lives, 3);
    EXPECT_EQ(userData->vipLost, 0);
}

// A call that comes while another rings waits for it, as one during a talk does: the ringing
// call rings on to its answer or its miss, and each booking is confirmed or dropped once.
TEST_F(PhoneTest, ACallThatComesWhileAnotherRingsWaitsForIt) {
    struct sCase {
        const char* name;
        bool answered;  // else missed
    };
    const sCase cases[] = {{"the first call answered", true}, {"the first call missed", false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        userData->lives = 3;
        userData->vipLost = 0;
        // A new line for each case: there is one line at a time.
        UI::releaseControl(line);
        UI::flushPendingReleases();
        line = new cPeopleList(location);
        line->init();
        cPhone* phone = makePhone();
        line->addReservation(2, 1, false);
        line->addReservation(3, 2, false);
        const std::vector<cPeople*> booked(line->getPendingReservations().begin(),
                                           line->getPendingReservations().end());
        // The second call comes 0.375 s into the first one's 2 s of ringing.
        phone->addCall(0.125);
        phone->addCall(0.5);
        frame(kPhoneFrameMs);
        ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
        frames(3);
        EXPECT_EQ(phone->getSchedule()[1], 0.0) << "the second call has come";
        EXPECT_EQ(phone->getCurrentCall(), 0) << "the first call rings on";
        EXPECT_EQ(phone->getWaitingCalls(), std::deque<i32>{1});
        EXPECT_EQ(phone->getElapsedRingTime(), 0.5f) << "its ring time runs on";

        if (c.answered) {
            phone->setTaskState(TASK_PHONE_PICKED_UP);
            waiterArrives(*phone);
            EXPECT_EQ(line->getConfirmedReservations(), std::list<cPeople*>{booked[0]});
        } else {
            frames(12);
            EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
            EXPECT_EQ(userData->lives, 2);
            EXPECT_EQ(line->getPendingReservations(), std::list<cPeople*>{booked[1]}) << "the first booking dropped";
        }
        frame(kPhoneFrameMs);
        ASSERT_EQ(phone->getPhoneState(), PHONE_RINGING);
        EXPECT_EQ(phone->getCurrentCall(), 1);
        EXPECT_TRUE(phone->getWaitingCalls().empty());
        phone->setTaskState(TASK_PHONE_PICKED_UP);
        waiterArrives(*phone);
        ASSERT_FALSE(line->getConfirmedReservations().empty());
        EXPECT_EQ(line->getConfirmedReservations().back(), booked[1]);
        EXPECT_TRUE(line->getPendingReservations().empty());
        frames(20);
        EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE) << "each call rang once";
        EXPECT_EQ(userData->lives, c.answered ? 3 : 2);
        UI::releaseControl(phone);
        UI::flushPendingReleases();
    }
}

TEST_F(PhoneTest, AHeldRingNeverTimesOutButKeepsRinging) {
    cPhone* phone = makePhone();
    line->addReservation(2, 1, false);
    phone->holdRinging(true);
    phone->addCall(0.125);
    std::vector<int> ringFrames;
    for (int f = 0; f < 40; ++f) {
        const int before = rings();
        frame(kPhoneFrameMs);
        if (rings() > before) ringFrames.push_back(f);
    }
    EXPECT_EQ(phone->getPhoneState(), PHONE_RINGING);
    EXPECT_EQ(phone->getElapsedRingTime(), 0.0f);
    EXPECT_EQ(userData->lives, 3);
    // At once, then every 7 frames: the ring animation ends in its 4th frame, which restarts the
    // sound timer, and delay_ring takes 4 more.
    EXPECT_EQ(ringFrames, (std::vector<int>{0, 7, 14, 21, 28, 35}));

    phone->holdRinging(false);
    frames(15);
    EXPECT_EQ(phone->getPhoneState(), PHONE_RINGING);
    frame(kPhoneFrameMs);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
    EXPECT_EQ(userData->lives, 2);
}

TEST_F(PhoneTest, EndlessRefillBooksGrowingCallsAtChangingTablesAndRefillsAgain) {
    // Gaps of 0.125 and 0.25 s: the first calls fire within a few frames.
    std::string endless = "[PHONE]\n";
    for (int i = 0; i < 16; ++i) endless += "t" + std::to_string(i) + " = " + (i % 2 ? "0.25" : "0.125") + "\n";
    resources->addIni("config/game/endless_2.ini", endless);
    userData->mode = eGameMode::ENDLESS;
    userData->endlessRestaurant = 1;
    // Only the bookings matter here: the line's own endless arrivals stay still.
    line->deactivate();
    struct sCase {
        const char* name;
        i32 tableCount;
        size_t booked;
    };
    // The last case's phone goes on to the second refill.
    const sCase cases[] = {{"no table books nothing", 0, 0}, {"one table", 1, 10}, {"four tables", 4, 10}};
    cPhone* phone = nullptr;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (phone) UI::releaseControl(phone);
        randomSeed(5);
        userData->lives = 1000;  // the missed calls must not end the run here
        phone = makePhone(c.tableCount);
        while (!line->getPendingReservations().empty()) line->dropReservation();

        frame(kPhoneFrameMs);
        const std::vector<f64> first = phone->getSchedule();
        ASSERT_EQ(first.size(), 10u);
        for (size_t i = 1; i < first.size(); ++i) EXPECT_GT(first[i], first[i - 1]) << i;
        ASSERT_EQ(line->getPendingReservations().size(), c.booked);
        i32 previous = 0;
        for (cPeople* group : line->getPendingReservations()) {
            const i32 table = group->getReservedTableNumber();
            EXPECT_GE(table, 1);
            EXPECT_LE(table, c.tableCount);
            if (c.tableCount > 1) {
                EXPECT_NE(table, previous);
            }
            previous = table;
        }
    }

    // Fired calls stay at 0: the refill counts the calls still to come. (No tables from here on:
    // only the calls matter, and a booked group is slow to make.)
    phone->setTableCount(0);
    int guard = 0;
    while (pendingCalls(*phone) >= 3 && guard++ < 40) frame(kPhoneFrameMs);
    ASSERT_LT(pendingCalls(*phone), 3u);
    ASSERT_EQ(phone->getSchedule().size(), 10u);
    frame(kPhoneFrameMs);
    ASSERT_EQ(phone->getSchedule().size(), 20u);
    EXPECT_GT(phone->getSchedule()[10], phone->getSchedule()[9]);
}

TEST_F(PhoneTest, AnEndlessRunWithoutLivesNeitherRefillsNorCountsDown) {
    resources->addIni("config/game/endless_2.ini", "[PHONE]\nt0 = 1\n");
    userData->mode = eGameMode::ENDLESS;
    userData->endlessRestaurant = 1;
    userData->lives = 0;
    cPhone* phone = makePhone();
    phone->addCall(0.125);
    frames(3);
    ASSERT_EQ(phone->getSchedule().size(), 1u);
    EXPECT_EQ(phone->getSchedule()[0], 0.125);
    EXPECT_EQ(phone->getPhoneState(), PHONE_IDLE);
}

}  // namespace
