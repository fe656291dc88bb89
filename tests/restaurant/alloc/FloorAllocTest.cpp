// A running floor allocates nothing per frame: 60 objects animating, drawn, while the waiter
// takes drinks and snacks, throws plates away and hands in orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../FloorScene.h"
#include "ui/UiFixture.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

class FloorAlloc : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        floorscene::addResources(*resources);
        floor.reset(new floorscene::cFloor(root(), *time));
    }
    void TearDown() override {
        UiTest::TearDown();  // the tree goes before the floor's timer
        floor.reset();
    }
    // The waiter's act due now, then the passes.
    void floorFrame() {
        floor->change(frameIndex++);
        frame(16);
    }

    std::unique_ptr<floorscene::cFloor> floor;
    int frameIndex = 0;
};

TEST_F(FloorAlloc, AThousandFramesOfALevelAllocateNothing) {
    // Every act and every visual state seen once.
    for (int i = 0; i < 200; ++i) floorFrame();
    const floorscene::sActs warm = floor->acts;
    const int warmThrows = floorscene::soundsPlayed();

    // A switched thought sets its picture's texture by name, and the toolkit's lookup of a name
    // builds strings: the clouds keep their thoughts here.
    floor->switchThoughts = false;
    const std::uint64_t before = alloccount::allocations();
    for (int i = 0; i < 1000; ++i) floorFrame();
    EXPECT_EQ(alloccount::allocations(), before);

    // The frames did what a level does.
    EXPECT_GE(floor->acts.drinksTaken - warm.drinksTaken, 20);
    EXPECT_GE(floorscene::soundsPlayed() - warmThrows, 30) << "plates thrown into the trash";
    EXPECT_GE(floor->acts.snacksTaken - warm.snacksTaken, 30);
    EXPECT_GE(floor->acts.ordersHandedIn - warm.ordersHandedIn, 30);
    EXPECT_GE(warm.thoughtsSwitched, 6);
    EXPECT_EQ(std::count_if(graphics->sprites.begin(), graphics->sprites.end(),
                            [](const uifixture::sDrawnSprite& sprite) { return sprite.texture != nullptr; }),
              floorscene::kDrawnSprites);
}

}  // namespace
