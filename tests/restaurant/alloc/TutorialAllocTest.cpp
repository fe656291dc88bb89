// A lesson step whose arrows follow what moves places them every frame, as the rest of the frame
// allocates nothing: the free tables of the first day's second seating, the booked pair in the line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../tutorial/TutorialFixture.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

using tutorialfixture::cFakeWorld;

class TutorialAlloc : public tutorialfixture::TutorialTest {};

TEST_F(TutorialAlloc, AFollowingStepsFramesAllocateNothing) {
    struct sCase {
        const char* name;
        i32 level;
        eTutorialStep step;
        std::string arrows;
        std::function<void(cFakeWorld&)> scene;
    };
    const sCase cases[] = {
        {"both tables free", 0, eTutorialStep::L1_CUSTOMERS_SIT_2,
         "arrow_1_follows = FREE_TABLE_1\narrow_1_position = 0, 40\n"
         "arrow_2_follows = FREE_TABLE_2\narrow_2_position = 0, 70\n",
         [](cFakeWorld& w) { w.lineGroups = 2; }},
        {"the booked pair in the line", 12, eTutorialStep::L13_SEAT_VIP_CUSTOMERS_2,
         "arrow_1_follows = VIP_GROUP\narrow_1_position = 70, -96\narrow_2_position = 10, 20\n",
         [](cFakeWorld& w) {
             w.addObjects({eTutorialObject::PHONE});
             w.table(2).reserved = true;
             w.vipInLine = true;
             w.vipPlace = sVector2(486.0f, 1035.0f);
         }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string sections = tutorialfixture::everyStep();
        const std::string name = enumNames<eTutorialStep>().getName(c.step).toUtf8();
        const std::string section = "[" + name + "]\n";
        sections.insert(sections.find(section) + section.size(), c.arrows);
        useIni(sections);
        world.reset(new cFakeWorld(level));
        manager->setWorld(world.get());
        world->addTables(2);
        c.scene(*world);
        userData->mode = eGameMode::CAREER;
        userData->restaurant = 0;
        userData->level = c.level;
        manager->start();
        play();
        manager->setStep(i32(c.step));
        // The hint and the arrows shown, their animations under way.
        for (i32 i = 0; i < 30; ++i) play();
        ASSERT_EQ(manager->getStep(), i32(c.step));
        ASSERT_EQ(cGMTutorialArrow::getLiveArrows().size(), 2u);
        for (const cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows()) EXPECT_TRUE(arrow->isVisible());

        const std::uint64_t before = alloccount::allocations();
        for (i32 i = 0; i < 30; ++i) play();
        EXPECT_EQ(alloccount::allocations(), before);

        ASSERT_EQ(manager->getStep(), i32(c.step)) << "the step was measured";
        manager->stop();
        closeHints();
        for (i32 i = 0; i < 4; ++i) play();
        ASSERT_TRUE(cGMTutorialArrow::getLiveArrows().empty());
    }
}

}  // namespace
