// A lesson step whose arrows follow what moves places them every frame, as the rest of the frame
// allocates nothing: the first day's next group at the head of the line, the free tables of its
// second seating, its two dishes, its tables still to serve and to clear, the booked pair in the
// line, the rush's group at the head of the line, its dish on the counter and its tables not yet
// paid.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../tutorial/TutorialFixture.h"
#include "restaurant/objects/Items.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

using tutorialfixture::cFakeWorld;

// The fixture is TutorialTest unchanged; it supplies the manager, user data, ini loading and frame
// play used below.
class TutorialAlloc : public tutorialfixture::TutorialTest {};

TEST_F(TutorialAlloc, AFollowingStepsFramesAllocateNothing) {
    // Each case names itself for SCOPED_TRACE and gives the level index, the step to measure, the
    // arrow lines for that step's section and a scene that sets up the fake world.
    struct sCase {
        const char* name;
        i32 level;
        eTutorialStep step;
        std::string arrows;
        std::function<void(cFakeWorld&)> scene;
    };
    // Each case gives two arrows; when only one follows something, the second gets a fixed
    // position, and the test requires two live arrows either way.
    const sCase cases[] = {
        {"both tables free", 0, eTutorialStep::L1_CUSTOMERS_SIT_2,
         "arrow_1_follows = FREE_TABLE_1\narrow_1_position = 0, 40\n"
         "arrow_2_follows = FREE_TABLE_2\narrow_2_position = 0, 70\n",
         [](cFakeWorld& w) { w.lineGroups = 2; }},
        {"both dishes on the counter", 0, eTutorialStep::L1_TAKE_BOTH_FOOD,
         "arrow_1_follows = DISH_ON_PLATE_1\narrow_1_position = 0, -28\n"
         "arrow_2_follows = DISH_ON_PLATE_2\narrow_2_position = 0, -28\n",
         [](cFakeWorld& w) {
             // Two seated groups waiting and food in the kitchen, with two dishes at dishPlace,
             // give both DISH_ON_PLATE arrows something to follow.
             w.seat(1, ePeopleState::SIT_WAIT);
             w.seat(2, ePeopleState::SIT_WAIT);
             w.kitchenFood = true;
             w.dishes = 2;
             w.dishPlace = sVector2(608.0f, 241.0f);
         }},
        {"both tables still to serve", 0, eTutorialStep::L1_SERVE_BOTH_FOOD,
         "arrow_1_follows = UNSERVED_TABLE_1\narrow_1_position = 0, -83\n"
         "arrow_2_follows = UNSERVED_TABLE_2\narrow_2_position = 0, -83\n",
         [](cFakeWorld& w) {
             w.seat(1, ePeopleState::SIT_WAIT);
             w.seat(2, ePeopleState::SIT_WAIT);
             // Food in both hands is what the serve step needs, and the item type is stored as
             // i32.
             w.hands[0] = w.hands[1] = i32(eItemType::FOOD);
         }},
        {"both tables still to clear", 0, eTutorialStep::L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES,
         "arrow_1_follows = DIRTY_TABLE_1\narrow_1_position = 0, -83\n"
         "arrow_2_follows = DIRTY_TABLE_2\narrow_2_position = 0, -83\n",
         [](cFakeWorld& w) { w.table(1).task = w.table(2).task = TASK_CLEAR_TABLE; }},
        {"the booked pair in the line", 12, eTutorialStep::L13_SEAT_VIP_CUSTOMERS_2,
         "arrow_1_follows = VIP_GROUP\narrow_1_position = 70, -96\narrow_2_position = 10, 20\n",
         [](cFakeWorld& w) {
             // The level 13 step sees a phone, a reserved table 2 and the booked pair in line at
             // vipPlace, which VIP_GROUP follows.
             w.addObjects({eTutorialObject::PHONE});
             w.table(2).reserved = true;
             w.vipInLine = true;
             w.vipPlace = sVector2(486.0f, 1035.0f);
         }},
        {"the day's next group at the head of the line", 0, eTutorialStep::L1_NEXT_CUSTOMERS,
         "arrow_1_follows = HEAD_GROUP\narrow_1_position = 10, -89\narrow_2_position = 10, 20\n",
         [](cFakeWorld& w) {
             // One group at the head of the line at headPlace is what HEAD_GROUP follows on the
             // first day.
             w.lineGroups = 1;
             w.headInLine = true;
             w.headPlace = sVector2(554.0f, 1229.0f);
         }},
        {"the group at the head of the line", 4, eTutorialStep::L5_SEAT_ALL_CUSTOMERS,
         "arrow_1_follows = HEAD_GROUP\narrow_1_position = 10, -89\narrow_2_position = 10, 20\n",
         [](cFakeWorld& w) {
             w.headInLine = true;
             w.headPlace = sVector2(554.0f, 1229.0f);
         }},
        {"a dish on the counter", 4, eTutorialStep::L5_SERVE_ALL_FOOD,
         "arrow_1_follows = DISH\narrow_1_position = 0, -28\narrow_2_position = 10, 20\n",
         [](cFakeWorld& w) {
             // Two groups waiting and food in the kitchen at dishPlace give the level 5 DISH arrow
             // its target.
             w.seat(1, ePeopleState::SIT_WAIT);
             w.seat(2, ePeopleState::SIT_WAIT);
             w.kitchenFood = true;
             w.dishPlace = sVector2(784.0f, 241.0f);
         }},
        {"both tables still to pay", 4, eTutorialStep::L5_COLLECT_ALL_MONEY,
         "arrow_1_follows = UNPAID_TABLE_1\narrow_1_position = 0, -83\n"
         "arrow_2_follows = UNPAID_TABLE_2\narrow_2_position = 0, -83\n",
         [](cFakeWorld& w) {
             // One group greeting and one eating leave both tables still to pay.
             w.seat(1, ePeopleState::SIT_HELLO);
             w.seat(2, ePeopleState::SIT_EAT);
         }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The arrows are inserted just after the step's section header, so they belong to that
        // section: for L1_TAKE_BOTH_FOOD they follow "[L1_TAKE_BOTH_FOOD]\n".
        std::string sections = tutorialfixture::everyStep();
        const std::string name = enumNames<eTutorialStep>().getName(c.step).toUtf8();
        const std::string section = "[" + name + "]\n";
        sections.insert(sections.find(section) + section.size(), c.arrows);
        useIni(sections);
        // Each case gets a fresh world; the two tables are added before the scene runs, because
        // the scenes use table(1) and table(2).
        world.reset(new cFakeWorld(level));
        manager->setWorld(world.get());
        world->addTables(2);
        c.scene(*world);
        // The career mode and the level from the case pick the tutorial for that day before the
        // manager starts.
        userData->mode = eGameMode::CAREER;
        userData->restaurant = 0;
        userData->level = c.level;
        // One frame after start, setStep jumps straight to the measured step instead of playing
        // the earlier ones.
        manager->start();
        play();
        manager->setStep(i32(c.step));
        // The hint and the arrows shown, their animations under way.
        for (i32 i = 0; i < 30; ++i) play();
        // The step must still be the one set and both arrows live and visible, or the measured
        // frames would not be following anything.
        ASSERT_EQ(manager->getStep(), i32(c.step));
        ASSERT_EQ(cGMTutorialArrow::getLiveArrows().size(), 2u);
        for (const cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows()) EXPECT_TRUE(arrow->isVisible());

        // Thirty frames with the arrows following their targets must allocate nothing.
        const std::uint64_t before = alloccount::allocations();
        for (i32 i = 0; i < 30; ++i) play();
        EXPECT_EQ(alloccount::allocations(), before);

        // Checking the step again shows that the measured frames ran the step under test and did
        // not move on from it.
        ASSERT_EQ(manager->getStep(), i32(c.step)) << "the step was measured";
        // Stopping, closing the hints and four more frames remove the arrows; without this the
        // next case would find leftover arrows in its count of live ones.
        manager->stop();
        closeHints();
        for (i32 i = 0; i < 4; ++i) play();
        ASSERT_TRUE(cGMTutorialArrow::getLiveArrows().empty());
    }
}

}  // namespace
