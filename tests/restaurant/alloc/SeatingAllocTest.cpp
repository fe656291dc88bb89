// A full floor in steady play allocates nothing per frame: customers eating at six tables and
// waiting in a full line, flying scores and coins in the air, a trophy's trail of copies.
#include <gtest/gtest.h>

#include <memory>

#include "../FullFloorScene.h"
#include "ui/UiFixture.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

class SeatingAlloc : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fullfloor::addResources(*resources);
        floor.reset(new fullfloor::cFullFloor(root(), *time));
    }
    void TearDown() override {
        UiTest::TearDown();  // the tree goes before the floor's timer
        floor.reset();
    }
    void floorFrame() {
        floor->serveCalls();
        frame(16);
    }

    std::unique_ptr<fullfloor::cFullFloor> floor;
};

TEST_F(SeatingAlloc, SteadyFramesOfAFullFloorAllocateNothing) {
    for (int i = 0; i < 300 && !floor->isSteady(); ++i) floorFrame();
    ASSERT_TRUE(floor->isSteady());
    for (int i = 0; i < 10; ++i) floorFrame();
    const std::size_t controls = fullfloor::countControls(floor->location);
    const std::size_t drawn = graphics->sprites.size();

    const std::uint64_t before = alloccount::allocations();
    for (int i = 0; i < 60; ++i) floorFrame();
    EXPECT_EQ(alloccount::allocations(), before);

    // The frames still drew the whole floor.
    EXPECT_EQ(fullfloor::countControls(floor->location), controls);
    EXPECT_EQ(graphics->sprites.size(), drawn);
    EXPECT_GE(drawn, std::size_t(fullfloor::kBlurCopies + fullfloor::kTables * 2 * fullfloor::kSeatedPerTable));
}

}  // namespace
