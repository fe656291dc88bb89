#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "restaurant/level/Pathfind.h"
#include "ui/UiFixture.h"

namespace {

// A corner of the floor no drawing reaches: blocked, so a link parked there joins nothing.
const sPoint kParked(cPathfind::kWidth - 1, cPathfind::kHeight - 1);

std::string toText(const std::vector<sPoint>& cells) {
    std::string text;
    for (const sPoint& c : cells) text += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    return text;
}

// The path's points as cells (every point is a cell's centre).
std::vector<sPoint> cellsOf(const cPolygon& path) {
    std::vector<sPoint> cells;
    for (const sVector2& p : path.getPoints()) {
        const sPoint cell = cPathfind::getCellAt(p);
        EXPECT_EQ(cPathfind::getCellCenter(cell).x, p.x);
        EXPECT_EQ(cPathfind::getCellCenter(cell).y, p.y);
        cells.push_back(cell);
    }
    return cells;
}

// A floor drawn top-left: '.' walkable, '#' blocked, 'S'/'G' start and goal on walkable cells,
// 's'/'g' on blocked ones. Every cell outside the drawing is blocked; links not given are parked.
struct sFloor {
    sPoint start{-100, -100};
    sPoint goal{-100, -100};
};

sFloor draw(cPathfind& finder, const std::vector<std::string>& rows, std::vector<sPoint> links = {}) {
    sFloor floor;
    for (i32 y = 0; y < cPathfind::kHeight; ++y)
        for (i32 x = 0; x < cPathfind::kWidth; ++x) finder.setWalkable(sPoint(x, y), false);
    for (i32 y = 0; y < i32(rows.size()); ++y) {
        for (i32 x = 0; x < i32(rows[y].size()); ++x) {
            const char c = rows[y][x];
            finder.setWalkable(sPoint(x, y), c == '.' || c == 'S' || c == 'G');
            if (c == 'S' || c == 's') floor.start = sPoint(x, y);
            if (c == 'G' || c == 'g') floor.goal = sPoint(x, y);
        }
    }
    links.resize(cPathfind::kLinkCount, kParked);
    for (u32 i = 0; i < cPathfind::kLinkCount; ++i) finder.setLink(i, links[i]);
    return floor;
}

// A case's name without its blanks, as a test name.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
}

struct sGridCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<sPoint> links;
    std::vector<sPoint> expected;  // the path's cells, start first
    u16 goalValue;                 // the goal's cost in the working grid; 0 = not checked
};

const sGridCase kGridCases[] = {
    {"corridor", {"S....G"}, {}, {{0, 0}, {5, 0}}, 6},
    {"L shape", {"S..", "##.", "##G"}, {}, {{0, 0}, {2, 0}, {2, 2}}, 5},
    // The goal's pocket {(3,0), (3,1)} has no way in.
    {"walled-in goal", {"S.#.", "..#G", "..##"}, {}, {{0, 0}}, 0},
    {"start and goal on blocked cells", {"s..g"}, {}, {{0, 0}, {3, 0}}, 4},
    // Of two equal neighbours the later (up after left) wins.
    {"later neighbour wins", {"S..", "...", "..G"}, {}, {{0, 0}, {2, 0}, {2, 2}}, 5},
    // Going back along row 0, straight ahead beats the later "down" neighbour.
    {"straight ahead first", {"...G", "...#", "S..."}, {}, {{0, 2}, {0, 0}, {3, 0}}, 6},
    // Links 3 columns and 4 rows apart: 5, plus 1 for the step.
    {"link across a wall",
     {"..##..", "S.##..", "..##..", "..##..", "..##..", "..##.G"},
     {{1, 1}, {4, 5}},
     {{0, 1}, {1, 1}, {4, 5}, {5, 5}},
     9},
    // The link (cost 3) beats the way round the wall (6).
    {"link cheaper than the way round", {"S.#...G", "..#....", "......."}, {{1, 0}, {3, 0}},
     {{0, 0}, {1, 0}, {3, 0}, {6, 0}}, 8},
    // Two link steps in a row, turning at the middle link: the corner is kept.
    {"turn between two link steps", {"###.###", "#######", "#######", "#######", "S#####.G"},
     {{0, 4}, {3, 0}, {6, 4}},
     {{0, 4}, {3, 0}, {6, 4}, {7, 4}}, 14},
    // The goal is a link cell without a walkable neighbour: its partner is reached, it is not.
    {"goal on a cut-off link cell", {"S.##G"}, {{1, 0}, {4, 0}}, {{0, 0}}, 0},
};

class PathfindGrids : public ::testing::TestWithParam<sGridCase> {};

TEST_P(PathfindGrids, FindsTheDrawnPath) {
    const sGridCase& c = GetParam();
    cPathfind finder;
    const sFloor floor = draw(finder, c.rows, c.links);
    cPolygon path;
    ASSERT_TRUE(finder.find(floor.start, floor.goal, path));
    EXPECT_EQ(toText(c.expected), toText(cellsOf(path)));
    if (c.goalValue != 0) {
        EXPECT_EQ(c.goalValue, cPathfind::getWorkValue(floor.goal));
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, PathfindGrids, ::testing::ValuesIn(kGridCases),
                         caseName<sGridCase>);

// Ends off the grid: a start there costs nothing, its neighbours 1; a goal there is never reached.
struct sEndsCase {
    const char* name;
    std::vector<std::string> rows;
    sPoint start, goal;
    std::vector<sPoint> expected;
};

const sEndsCase kEndsCases[] = {
    {"goal off the grid", {"S....."}, {0, 0}, {50, 0}, {{0, 0}}},
    {"start beside the grid", {"......"}, {-1, 0}, {3, 0}, {{-1, 0}, {3, 0}}},
    {"goal next to a start off the grid", {"......"}, {-1, 0}, {0, 0}, {{-1, 0}, {0, 0}}},
    // The turn on the first cell inside is kept: no corner cut across the blocked cells.
    {"turn on the first cell inside", {".###", ".###", ".###", "...."}, {-1, 0}, {0, 3}, {{-1, 0}, {0, 0}, {0, 3}}},
    {"start far off the grid", {"......"}, {-5, -5}, {3, 0}, {{-5, -5}}},
    {"start and goal on the far corner", {"......"}, {49, 36}, {48, 36}, {{49, 36}, {48, 36}}},
};

class PathfindEnds : public ::testing::TestWithParam<sEndsCase> {};

TEST_P(PathfindEnds, KeepsEveryIndexInsideTheGrid) {
    const sEndsCase& c = GetParam();
    cPathfind finder;
    draw(finder, c.rows);
    cPolygon path;
    ASSERT_TRUE(finder.find(c.start, c.goal, path));
    EXPECT_EQ(toText(c.expected), toText(cellsOf(path)));
}

INSTANTIATE_TEST_SUITE_P(Ends, PathfindEnds, ::testing::ValuesIn(kEndsCases),
                         caseName<sEndsCase>);

TEST(Pathfind, StartEqualToGoalGivesNoPath) {
    cPathfind finder;
    cPolygon path;
    path.addPoint(sVector2(1.0f, 2.0f));
    EXPECT_FALSE(finder.find(sPoint(3, 3), sPoint(3, 3), path));
    EXPECT_EQ(0u, path.getPointCount());
}

TEST(Pathfind, CellsAndCentres) {
    EXPECT_EQ(20.0f, cPathfind::getCellCenter(sPoint(0, 0)).x);
    EXPECT_EQ(1496.0f, cPathfind::getCellCenter(sPoint(49, 36)).y);
    EXPECT_EQ(2029.0f, cPathfind::getCellCenter(sPoint(49, 36)).x);
    // Truncated toward zero, so a little left of the first centre is still cell 0.
    EXPECT_EQ(sPoint(0, 0), cPathfind::getCellAt(sVector2(0.0f, 0.0f)));
    EXPECT_EQ(sPoint(1, 2), cPathfind::getCellAt(sVector2(61.0f, 102.0f)));
    cPathfind finder;
    EXPECT_TRUE(finder.isWalkable(sPoint(49, 36)));
    finder.setWalkable(sPoint(50, 0), false);  // ignored
    finder.setWalkable(sPoint(-1, 0), true);   // ignored
    EXPECT_FALSE(finder.isWalkable(sPoint(-1, 0)));
    EXPECT_TRUE(finder.isWalkable(sPoint(0, 0)));
}

// Rows 0, 2, ..., 36 are corridors joined at alternating ends: 967 steps, far past one byte.
std::vector<std::string> serpentine() {
    std::vector<std::string> rows;
    for (i32 y = 0; y < cPathfind::kHeight; ++y) {
        std::string row(cPathfind::kWidth, '#');
        if (y % 2 == 0) row.assign(cPathfind::kWidth, '.');
        if (y % 4 == 1) row[cPathfind::kWidth - 1] = '.';
        if (y % 4 == 3) row[0] = '.';
        rows.push_back(row);
    }
    rows[0][0] = 'S';
    rows[36][49] = 'G';
    return rows;
}

// Checks a found path against the floor: consecutive points joined by a straight walkable run or
// by a pair of neighbouring links. Returns the path's cost (steps, and distance + 1 per link step).
i32 walkCost(const cPathfind& finder, const std::vector<sPoint>& cells, const sPoint& start, const sPoint& goal) {
    i32 cost = 0;
    for (size_t i = 1; i < cells.size(); ++i) {
        const sPoint a = cells[i - 1], b = cells[i];
        bool runOk = (a.x == b.x) != (a.y == b.y);
        const sPoint step((b.x > a.x) - (b.x < a.x), (b.y > a.y) - (b.y < a.y));
        for (sPoint c = a; runOk; c = sPoint(c.x + step.x, c.y + step.y)) {
            runOk = finder.isWalkable(c) || c == start || c == goal;
            if (c == b) break;
        }
        if (runOk) {
            cost += std::abs(b.x - a.x) + std::abs(b.y - a.y);
            continue;
        }
        bool linked = false;
        for (u32 k = 0; k + 1 < cPathfind::kLinkCount; ++k) {
            const sPoint l0 = finder.getLink(k), l1 = finder.getLink(k + 1);
            if ((a == l0 && b == l1) || (a == l1 && b == l0)) linked = true;
        }
        EXPECT_TRUE(linked) << "segment " << toText({a, b});
        if (!linked) return -1;
        const f32 dx = f32(b.x - a.x), dy = f32(b.y - a.y);
        cost += i32(std::lround(std::sqrt(dx * dx + dy * dy))) + 1;
    }
    return cost;
}

TEST(Pathfind, SerpentinePastOneByteReachesTheRightGoal) {
    cPathfind finder;
    const sFloor floor = draw(finder, serpentine());
    cPolygon path;
    ASSERT_TRUE(finder.find(floor.start, floor.goal, path));
    const std::vector<sPoint> cells = cellsOf(path);
    // Start, two corners per join (18 joins), goal.
    ASSERT_EQ(38u, cells.size());
    EXPECT_EQ(floor.start, cells.front());
    EXPECT_EQ(floor.goal, cells.back());
    EXPECT_EQ(967, walkCost(finder, cells, floor.start, floor.goal));
    EXPECT_EQ(968, cPathfind::getWorkValue(floor.goal));
}

// Shortest costs by Dijkstra over the same graph: four neighbours cost 1, a link step its rounded
// distance + 1. The goal is never a link cell here, so the rule on reaching it plays no part.
std::vector<i32> shortest(const cPathfind& finder, const sPoint& start, const sPoint& goal) {
    const i32 infinite = std::numeric_limits<i32>::max();
    std::vector<i32> dist(cPathfind::kCellCount, infinite);
    typedef std::pair<i32, i32> Entry;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const auto index = [](const sPoint& c) { return c.y * cPathfind::kWidth + c.x; };
    dist[index(start)] = 0;
    open.push(Entry(0, index(start)));
    while (!open.empty()) {
        const Entry top = open.top();
        open.pop();
        if (top.first != dist[top.second]) continue;
        const sPoint c(top.second % cPathfind::kWidth, top.second / cPathfind::kWidth);
        std::pair<sPoint, i32> edges[6];
        u32 edgeCount = 0;
        const sPoint around[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
        for (const sPoint& n : around)
            if (finder.isWalkable(n) || (n == goal && cPathfind::isInside(n))) edges[edgeCount++] = {n, 1};
        for (u32 k = 0; k < cPathfind::kLinkCount; ++k) {
            if (finder.getLink(k) != c) continue;
            for (const u32 other : {k - 1, k + 1}) {
                if (other >= cPathfind::kLinkCount) continue;
                const sPoint p = finder.getLink(other);
                if (!finder.isWalkable(p)) continue;
                const f32 dx = f32(p.x - c.x), dy = f32(p.y - c.y);
                edges[edgeCount++] = {p, i32(std::lround(std::sqrt(dx * dx + dy * dy))) + 1};
            }
        }
        for (u32 e = 0; e < edgeCount; ++e) {
            const i32 d = top.first + edges[e].second;
            if (d < dist[index(edges[e].first)]) {
                dist[index(edges[e].first)] = d;
                open.push(Entry(d, index(edges[e].first)));
            }
        }
    }
    return dist;
}

sPoint randomCell() {
    return sPoint(randomInt(cPathfind::kWidth - 1), randomInt(cPathfind::kHeight - 1));
}

TEST(Pathfind, RandomFloorsGiveShortestWalkablePaths) {
    randomSeed(26103);
    cPathfind finder;
    cPolygon path;
    i32 reached = 0;
    for (i32 round = 0; round < 80; ++round) {
        // From open floors (a wide frontier) to dense ones (mostly cut off).
        const i32 wallPercent = 5 + round % 40;
        for (i32 y = 0; y < cPathfind::kHeight; ++y)
            for (i32 x = 0; x < cPathfind::kWidth; ++x)
                finder.setWalkable(sPoint(x, y), randomInt(99) >= wallPercent);
        std::vector<sPoint> used;
        const auto freshWalkable = [&]() {
            for (;;) {
                const sPoint c = randomCell();
                bool taken = false;
                for (const sPoint& u : used) taken = taken || u == c;
                if (taken) continue;
                finder.setWalkable(c, true);
                used.push_back(c);
                return c;
            }
        };
        for (u32 k = 0; k < cPathfind::kLinkCount; ++k) finder.setLink(k, freshWalkable());
        const sPoint start = freshWalkable(), goal = freshWalkable();

        ASSERT_TRUE(finder.find(start, goal, path));
        const std::vector<sPoint> cells = cellsOf(path);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(start, cells.front());
        const i32 best = shortest(finder, start, goal)[goal.y * cPathfind::kWidth + goal.x];
        if (best == std::numeric_limits<i32>::max()) {
            EXPECT_EQ(1u, cells.size()) << "round " << round;
            continue;
        }
        ++reached;
        ASSERT_EQ(goal, cells.back()) << "round " << round;
        EXPECT_EQ(best, walkCost(finder, cells, start, goal)) << "round " << round << " " << toText(cells);
        EXPECT_EQ(best + 1, cPathfind::getWorkValue(goal)) << "round " << round;
    }
    // Both outcomes were tried.
    EXPECT_GT(reached, 20);
    EXPECT_LT(reached, 80);
}

TEST(Pathfind, FindersSharingTheWorkingGridDoNotDisturbEachOther) {
    cPathfind corridor, serpent;
    const sFloor a = draw(corridor, {"S..", "##.", "##G"});
    const sFloor b = draw(serpent, serpentine());
    cPolygon first, again, other;
    ASSERT_TRUE(corridor.find(a.start, a.goal, first));
    ASSERT_TRUE(serpent.find(b.start, b.goal, other));
    ASSERT_TRUE(corridor.find(a.start, a.goal, again));
    EXPECT_EQ(toText(cellsOf(first)), toText(cellsOf(again)));
    EXPECT_EQ(5, cPathfind::getWorkValue(a.goal));
    // Nothing of the serpentine's search is left behind.
    EXPECT_EQ(cPathfind::kBlocked, cPathfind::getWorkValue(sPoint(49, 36)));
}

TEST(Pathfind, DebugViewOutlinesEverySearchedCell) {
    uifixture::cRecordingGraphics graphics;
    cPathfind finder;
    const sFloor floor = draw(finder, {"S.G"});
    cPolygon path;
    ASSERT_TRUE(finder.find(floor.start, floor.goal, path));
    finder.drawDebug(sVector2(100.0f, 50.0f));
    // Three cells touched (everything else is blocked): a square of four lines and a two-line mark.
    ASSERT_EQ(18u, graphics.lines.size());
    EXPECT_EQ(100.0f, graphics.lines[0].from.x);
    EXPECT_EQ(50.0f, graphics.lines[0].from.y);
    EXPECT_EQ(141.0f, graphics.lines[0].to.x);
    EXPECT_EQ(0xFFFFFFFFu, graphics.lines[0].color);
    EXPECT_EQ(141.0f, graphics.lines[6].from.x);  // the second cell's square
    // Marks grow lighter with the cost: start 1, then 2, then the goal 3.
    EXPECT_LT(graphics.lines[4].color & 0xFFu, graphics.lines[10].color & 0xFFu);
    EXPECT_LT(graphics.lines[10].color & 0xFFu, graphics.lines[16].color & 0xFFu);
}

}  // namespace
