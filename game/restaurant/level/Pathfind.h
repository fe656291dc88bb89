#pragma once
#include <bitset>
#include <vector>

#include "core/Polygon.h"
#include "core/Types.h"
#include "core/Vector.h"

// The waiter's way across the restaurant floor: a breadth-first search over the walk grid's four
// neighbours plus a chain of four link cells (the stations' control points) between which the
// waiter walks straight. Searches share one working grid, so they are not re-entrant.
class cPathfind {
public:
    static constexpr i32 kWidth = 50;
    static constexpr i32 kHeight = 37;
    static constexpr i32 kCellCount = kWidth * kHeight;
    static constexpr i32 kCellSize = 41;
    static constexpr u32 kLinkCount = 4;

    // Values of the working grid. Costs run from the start (1) up to kMaxCost; the two markers sit
    // above every cost so that no cost can pass for one.
    static constexpr u16 kBlocked = 0;
    static constexpr u16 kStart = 1;
    static constexpr u16 kMaxCost = 0xFFFD;
    static constexpr u16 kGoal = 0xFFFE;
    static constexpr u16 kUnreached = 0xFFFF;

    // Every cell walkable, every link at (0, 0).
    cPathfind();
    virtual ~cPathfind() {}

    static bool isInside(const sPoint& cell) {
        return cell.x >= 0 && cell.x < kWidth && cell.y >= 0 && cell.y < kHeight;
    }
    static sVector2 getCellCenter(const sPoint& cell);
    // Truncated toward zero, like the waiter's own conversion.
    static sPoint getCellAt(const sVector2& position);

    // Cells outside the grid are ignored (and read as blocked).
    void setWalkable(const sPoint& cell, bool walkable);
    bool isWalkable(const sPoint& cell) const;
    // Links 0 to 3 in chain order; other indices are ignored.
    void setLink(u32 index, const sPoint& cell);
    const sPoint& getLink(u32 index) const { return m_links[index < kLinkCount ? index : 0]; }

    // False when start equals goal (the path is then left empty). Otherwise the path holds the
    // start's centre, then each turning point up to the goal's centre, in walking order; only the
    // start's centre when the goal can't be reached. The path's room is reused, so a caller that
    // keeps its polygon allocates nothing once the room has grown.
    bool find(const sPoint& start, const sPoint& goal, cPolygon& path);

    // The last search's value of a cell (kBlocked outside the grid).
    static u16 getWorkValue(const sPoint& cell);

    // Every cell the last search touched: its square in white and a mark shaded by its value,
    // offset by origin (where the floor's corner lies on the screen) at the floor's scale.
    void drawDebug(const sVector2& origin, f32 scale = 1.0f) const;

private:
    // The frontier: a first-in first-out ring of cell indices, kept between searches.
    void push(u16 index);
    u16 pop();
    void expand(const sPoint& cell, u32 next);
    // Calls visit(partner cell, link distance) for each link neighbour of cell in the chain.
    template <class Visit>
    void forEachLinkPartner(const sPoint& cell, const Visit& visit) const;
    // The cell one step nearer the start; false when none is.
    bool nextCellBack(const sPoint& current, const sPoint& lastStep, sPoint& next) const;
    void recordTurn(const sPoint& cell, const sPoint& step);

    std::bitset<kCellCount> m_walkable;
    sPoint m_links[kLinkCount];
    // Rounded distance between link i and link i + 1, taken at the start of each search.
    u32 m_linkDistance[kLinkCount - 1];

    std::vector<u16> m_ring;
    u32 m_ringHead;
    u32 m_ringCount;

    bool m_goalReached;
    // The walk-back's points, goal first.
    std::vector<sPoint> m_turns;
    sPoint m_recordedStep;
};
