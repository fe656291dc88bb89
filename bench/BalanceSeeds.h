#pragma once
// The seeds the balance run plays each level with, the first N of them for --seeds N; the career
// run tries a level with the same seeds in the same order, so a try is the balance run's game.
#include <cstddef>

#include "core/Types.h"

namespace balanceseeds {

// The seeds --seeds N draws from, the first N: spread over the whole range, so that a level is
// not balanced on a few neighbouring deals.
constexpr u32 kWideSeeds[] = {101,        2024,       7919,       31337,      65537,      104729,     524287,
                          1299709,    2718281,    9999991,    16777213,   31415926,   123456789,  271828182,
                          314159265,  433494437,  987654321,  1073741789, 1500000001, 2147483647, 2654435761u,
                          3000000019u, 3141592653u, 3735928559u, 4000000007u, 4294967291u};
constexpr std::size_t kWideSeedCount = sizeof kWideSeeds / sizeof kWideSeeds[0];

}  // namespace balanceseeds
