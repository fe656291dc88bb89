// An order and the cook's whole walk for it allocate nothing once the kitchen has run one
// cycle: the queue keeps its room and the cook's packs their names.
#include <gtest/gtest.h>

#include "../KitchenScene.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

using kitchenscene::KitchenTest;

TEST_F(KitchenTest, AnOrderAndTheCooksCycleAllocateNothing) {
    kitchen->addOrder(5);
    step(200);  // 4 s: one cycle, the dish still cooking
    ASSERT_EQ(cook->getReachedPoint(), eCookAction::IDLE);
    ASSERT_TRUE(kitchen->hasNoWaitingFood());
    // The test's own record of the sounds played keeps its room.
    levelfixture::playedSounds().reserve(16);

    const std::uint64_t before = alloccount::allocations();
    kitchen->addOrder(5);
    step(200);
    EXPECT_EQ(alloccount::allocations(), before);
    EXPECT_FALSE(cook->isOrderPending()) << "a whole cycle was measured";
    EXPECT_EQ(cook->getReachedPoint(), eCookAction::IDLE);
    EXPECT_EQ(kitchen->getOrders().size(), 2u);
}

}  // namespace
