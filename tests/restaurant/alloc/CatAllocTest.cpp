// The cat's frames allocate nothing once its animations have been shown: a visit with its walk,
// the head turning and a click reaction.
#include <gtest/gtest.h>

#include "restaurant/figures/CatScene.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

class CatAlloc : public catscene::CatScene {};

TEST_F(CatAlloc, AVisitWithAClickAllocatesNothing) {
    cCat* cat = makeCat(0.5f, 2.0f, 3);
    // The first visit shows every pack once.
    until(*cat, cCat::SEATED);
    pressOn(*cat);
    until(*cat, cCat::AWAY);

    std::uint64_t before = alloccount::allocations();
    until(*cat, cCat::SEATED);
    input->mouse = cat->getWorldPosition() + sVector2(100.0f, -100.0f);
    frames(3);
    EXPECT_EQ(alloccount::allocations(), before);
    // The fake input service's press itself allocates.
    pressOn(*cat);
    before = alloccount::allocations();
    until(*cat, cCat::AWAY);
    EXPECT_EQ(alloccount::allocations(), before);
    EXPECT_EQ(cat->getVisitsLeft(), 1);
}

}  // namespace
