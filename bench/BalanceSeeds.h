#pragma once
// The seeds the balance run plays each level with. The goals are fitted on one list and checked
// on another the fitting never reads, so that they hold on deals nobody tuned them for. The career
// run tries a level with the fitting seeds in their order, so a try is the balance run's game.
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/Types.h"

namespace balanceseeds {

// The seeds the goals are fitted on, the first N of them for --seeds N. The first twelve were the
// only list once: the career's first tries keep them. The rest are drawn at random over the whole
// 32-bit range, as are the check seeds.
constexpr u32 kFittingSeeds[] = {101,        2024,        7919,       31337,       65537,      104729,
                                 524287,     1299709,     2718281,    9999991,     16777213,   31415926,
                                 1556349324, 4112807951u, 2939621904u, 1987635087, 1235398546, 392951829,
                                 2932019607u, 1786926104, 677180317,  3538906409u, 1233050281, 2397536947u};
constexpr std::size_t kFittingSeedCount = sizeof kFittingSeeds / sizeof kFittingSeeds[0];

// The seeds the fitted goals are checked on.
constexpr u32 kCheckSeeds[] = {484900147, 1953218358, 1664765633, 273413826,   690355011, 2982029508u,
                               832899272, 533952075,  4114192978u, 1665649628, 843762652, 3043675488u,
                               731075682, 38788726,   250134396,  2507593599u};
constexpr std::size_t kCheckSeedCount = sizeof kCheckSeeds / sizeof kCheckSeeds[0];

constexpr bool checkSeedsAreUnfitted() {
    for (u32 seed : kCheckSeeds)
        for (u32 fitting : kFittingSeeds)
            if (fitting == seed) return false;
    return true;
}

static_assert(checkSeedsAreUnfitted(), "a check seed is also a fitting seed");
static_assert(kFittingSeedCount >= 24 && kCheckSeedCount >= 12, "too few seeds to fit or check the goals on");

// The seeds an option names, over its list: "N", a count from 1 to the list's length, takes the
// first N of the list; any other single number is that one seed (so "12345" plays seed 12345 and
// a small seed is written as a list, "7,"); "S1,S2,..." takes those seeds as given. False for
// anything else.
inline bool parseSeeds(const std::string& text, const u32* list, std::size_t listCount, std::vector<u32>& seeds) {
    seeds.clear();
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const unsigned long long seed = std::strtoull(item.c_str(), &end, 10);
        if (item.empty() || *end || item[0] == '-' || item[0] == '+' || seed > 0xffffffffULL) return false;
        seeds.push_back(u32(seed));
    }
    if (seeds.size() == 1 && text.find(',') == std::string::npos && seeds[0] >= 1 && seeds[0] <= listCount)
        seeds.assign(list, list + seeds[0]);
    return !seeds.empty();
}

}  // namespace balanceseeds
