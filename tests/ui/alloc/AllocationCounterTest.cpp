// The counter the allocation tests stand on.
#include <gtest/gtest.h>

#include "AllocationCounter.h"

namespace {

TEST(AllocationCounter, CountsEveryNew) {
    const std::uint64_t before = alloccount::allocations();
    delete new int(5);
    delete[] new char[3];
    EXPECT_EQ(alloccount::allocations(), before + 2);
}

}  // namespace
