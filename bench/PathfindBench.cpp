// One waiter's search across a full 50 x 37 floor laid out as a serpentine (19 corridors joined at
// alternating ends, 967 steps end to end) with four link cells. Two of the link steps run along a
// corridor and cost one more than walking, so the floor beyond them is reached first through the
// link and then again, more cheaply, by the walk: nearly every cell is searched twice.
// Baseline: the same search written plainly, with a std::deque frontier and a path vector made
// afresh per search. The "allocations" counter must stay 0 for the path finder after its first
// search.
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <vector>

#include "AllocationCounter.h"
#include "restaurant/level/Pathfind.h"

namespace {

const i32 kW = cPathfind::kWidth;
const i32 kH = cPathfind::kHeight;
const sPoint kStart(0, 0);
const sPoint kGoal(kW - 1, kH - 1);
// (1,0)-(20,0) and (1,2)-(20,2) cost 20 against 19 steps; (20,0)-(1,2) is a true shortcut.
const sPoint kLinks[cPathfind::kLinkCount] = {sPoint(1, 0), sPoint(20, 0), sPoint(1, 2), sPoint(20, 2)};

bool isOpen(i32 x, i32 y) {
    if (y % 2 == 0) return true;
    return (y % 4 == 1 && x == kW - 1) || (y % 4 == 3 && x == 0);
}

void layOut(cPathfind& finder) {
    for (i32 y = 0; y < kH; ++y)
        for (i32 x = 0; x < kW; ++x) finder.setWalkable(sPoint(x, y), isOpen(x, y));
    for (u32 i = 0; i < cPathfind::kLinkCount; ++i) finder.setLink(i, kLinks[i]);
}

void BM_Pathfind(benchmark::State& state) {
    cPathfind finder;
    layOut(finder);
    cPolygon path;
    finder.find(kStart, kGoal, path);  // the first search sizes the frontier and the path
    const long before = g_allocations.load();
    for (auto _ : state) {
        finder.find(kStart, kGoal, path);
        benchmark::DoNotOptimize(path.getPointCount());
    }
    state.counters["allocations"] = benchmark::Counter(double(g_allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["points"] = double(path.getPointCount());
}
BENCHMARK(BM_Pathfind);

// The plain version: label-correcting breadth-first search, then the walk back by costs.
class PlainPathfind {
public:
    PlainPathfind() : m_open(size_t(kW * kH)), m_cost(size_t(kW * kH)) {
        for (i32 y = 0; y < kH; ++y)
            for (i32 x = 0; x < kW; ++x) m_open[size_t(y * kW + x)] = isOpen(x, y);
    }

    std::vector<sPoint> find(const sPoint& start, const sPoint& goal) {
        const int unreached = 1 << 30;
        for (size_t i = 0; i < m_cost.size(); ++i) m_cost[i] = m_open[i] ? unreached : -1;
        std::deque<sPoint> frontier;
        m_cost[size_t(start.y * kW + start.x)] = 1;
        frontier.push_back(start);
        while (!frontier.empty()) {
            const sPoint c = frontier.front();
            frontier.pop_front();
            const int next = m_cost[size_t(c.y * kW + c.x)] + 1;
            const sPoint around[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
            for (const sPoint& n : around) relax(frontier, n, next);
            for (u32 i = 0; i < cPathfind::kLinkCount; ++i) {
                if (kLinks[i] != c) continue;
                if (i > 0) relax(frontier, kLinks[i - 1], next + distance(c, kLinks[i - 1]));
                if (i + 1 < cPathfind::kLinkCount) relax(frontier, kLinks[i + 1], next + distance(c, kLinks[i + 1]));
            }
        }
        std::vector<sPoint> path;
        if (cost(goal) >= unreached) return path;
        sPoint c = goal;
        path.push_back(c);
        while (c != start) {
            const int want = cost(c) - 1;
            const sPoint around[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
            sPoint next = c;
            for (const sPoint& n : around)
                if (cost(n) == want) next = n;
            for (u32 i = 0; i < cPathfind::kLinkCount; ++i) {
                if (kLinks[i] != c) continue;
                if (i > 0 && cost(kLinks[i - 1]) == want - distance(c, kLinks[i - 1])) next = kLinks[i - 1];
                if (i + 1 < cPathfind::kLinkCount && cost(kLinks[i + 1]) == want - distance(c, kLinks[i + 1]))
                    next = kLinks[i + 1];
            }
            if (next == c) break;
            c = next;
            path.push_back(c);
        }
        return path;
    }

private:
    static int distance(const sPoint& a, const sPoint& b) {
        return int(std::lround(std::hypot(double(a.x - b.x), double(a.y - b.y))));
    }
    int cost(const sPoint& c) const {
        return c.x < 0 || c.x >= kW || c.y < 0 || c.y >= kH ? -1 : m_cost[size_t(c.y * kW + c.x)];
    }
    void relax(std::deque<sPoint>& frontier, const sPoint& c, int value) {
        if (c.x < 0 || c.x >= kW || c.y < 0 || c.y >= kH) return;
        int& cell = m_cost[size_t(c.y * kW + c.x)];
        if (cell < 0 || value >= cell) return;
        cell = value;
        frontier.push_back(c);
    }

    std::vector<bool> m_open;
    std::vector<int> m_cost;
};

void BM_PlainDequeBaseline(benchmark::State& state) {
    PlainPathfind finder;
    size_t cells = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        const std::vector<sPoint> path = finder.find(kStart, kGoal);
        cells = path.size();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["allocations"] = benchmark::Counter(double(g_allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_PlainDequeBaseline);

}  // namespace
