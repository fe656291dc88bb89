#pragma once
// The endless tables' deal: a random entry whose used flag is clear, each entry once before any
// repeats (all flags clear again once nearly every entry was tried).
#include <cstddef>

#include "core/Random.h"
#include "core/Types.h"

template <class T, std::size_t N>
i32 dealEndlessEntry(const T (&values)[N], bool (&used)[N], T& out) {
    const i32 count = i32(N);
    i32 index = randomInt(0, count - 1);
    i32 tries = 1;
    while (used[index]) {
        index = (index + 1) % count;
        ++tries;
        if (tries > count - 2)
            for (i32 i = 0; i < count; ++i) used[i] = false;
    }
    used[index] = true;
    out = values[index];
    return index;
}
