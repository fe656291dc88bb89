#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "progress/EnumNames.h"

namespace {

// One frame's look-ups: every value from -1 to 23 and a known and an unknown name.
u32 lookUp(const cEnumNameTable<ePeopleState>& states, ePeopleState& state) {
    static const LMH::String known("SIT_DRINK");
    static const LMH::String unknown("SIT_SWIM");
    u32 found = 0;
    for (i32 value = -1; value < 24; ++value) found += states.getName(ePeopleState(value)).isEmpty() ? 0 : 1;
    found += states.getValue(known, state) ? 1 : 0;
    found += states.getValue(unknown, state) ? 1 : 0;
    return found;
}

// Objects look names up every frame: after the first frame (which builds the table and the
// shared empty name) a look-up in either direction, hit or miss, allocates nothing.
TEST(EnumNamesAllocTest, LookupsAfterTheFirstAllocateNothing) {
    const cEnumNameTable<ePeopleState>& states = enumNames<ePeopleState>();
    ePeopleState state = ePeopleState::STAND_WAIT;
    lookUp(states, state);

    const std::uint64_t before = alloccount::allocations();
    const u32 found = lookUp(states, state);
    EXPECT_EQ(alloccount::allocations(), before);
    EXPECT_EQ(found, 22u);
    EXPECT_EQ(state, ePeopleState::SIT_DRINK);
}

}  // namespace
