#pragma once
// The endless mode's deals: a random entry whose used flag is clear, each entry once before any
// repeats.
#include <algorithm>
#include <cstddef>

#include "core/Random.h"
#include "core/Types.h"

// Deals from the first count entries. From a used entry the deal walks on to the next (wrapping);
// once the walk has taken resetSteps steps, the used flags of those count entries clear.
template <class T>
i32 dealEndlessEntry(const T* values, bool* used, i32 count, i32 resetSteps, T& out) {
    i32 index = randomInt(0, count - 1);
    i32 steps = 0;
    while (used[index]) {
        index = (index + 1) % count;
        if (++steps >= resetSteps) std::fill(used, used + count, false);
    }
    used[index] = true;
    out = values[index];
    return index;
}

// The endless tables' deal over the whole table: all flags clear again once nearly every entry
// was tried.
template <class T, std::size_t N>
i32 dealEndlessEntry(const T (&values)[N], bool (&used)[N], T& out) {
    return dealEndlessEntry(values, used, i32(N), i32(N) - 2, out);
}
