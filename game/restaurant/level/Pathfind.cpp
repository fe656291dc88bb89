#include "restaurant/level/Pathfind.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/Color.h"
#include "platform/Graphics.h"

namespace {

// One working grid for every path finder: searches run one at a time on the main thread.
std::array<u16, cPathfind::kCellCount> g_work;

const u32 kFirstRingSize = 64;
const u32 kWhite = 0xFFFFFFFFu;
const f32 kMarkHalfSize = 4.0f;

inline i32 indexOf(const sPoint& cell) { return cell.y * cPathfind::kWidth + cell.x; }

inline bool isUnitStep(const sPoint& step) {
    return (step.x == 0) != (step.y == 0) && std::abs(step.x + step.y) == 1;
}

// Left, right, up, down: the order in which both the search and the walk-back look around.
const sPoint kNeighbours[4] = {sPoint(-1, 0), sPoint(1, 0), sPoint(0, -1), sPoint(0, 1)};

// The straight distance in single precision, rounded; far-off cells saturate above every cost.
u32 linkDistance(const sPoint& a, const sPoint& b) {
    const f32 dx = f32(a.x) - f32(b.x), dy = f32(a.y) - f32(b.y);
    const f32 d = std::sqrt(dx * dx + dy * dy);
    if (!(d < f32(cPathfind::kUnreached))) return cPathfind::kUnreached;
    return u32(std::lround(d));
}

}  // namespace

cPathfind::cPathfind() : m_ringHead(0), m_ringCount(0), m_goalReached(false) {
    m_walkable.set();
    for (u32 i = 0; i + 1 < kLinkCount; ++i) m_linkDistance[i] = 0;
    m_ring.resize(kFirstRingSize);
    m_turns.reserve(kCellCount);
    g_work.fill(kBlocked);
}

sVector2 cPathfind::getCellCenter(const sPoint& cell) {
    return sVector2(f32(cell.x * kCellSize + kCellSize / 2), f32(cell.y * kCellSize + kCellSize / 2));
}

sPoint cPathfind::getCellAt(const sVector2& position) {
    const f32 half = f32(kCellSize / 2);
    return sPoint(sVector2((position.x - half) / f32(kCellSize), (position.y - half) / f32(kCellSize)));
}

void cPathfind::setWalkable(const sPoint& cell, bool walkable) {
    if (isInside(cell)) m_walkable.set(size_t(indexOf(cell)), walkable);
}

bool cPathfind::isWalkable(const sPoint& cell) const {
    return isInside(cell) && m_walkable.test(size_t(indexOf(cell)));
}

void cPathfind::setLink(u32 index, const sPoint& cell) {
    if (index < kLinkCount) m_links[index] = cell;
}

u16 cPathfind::getWorkValue(const sPoint& cell) {
    return isInside(cell) ? g_work[size_t(indexOf(cell))] : kBlocked;
}

void cPathfind::push(u16 index) {
    const u32 size = u32(m_ring.size());
    if (m_ringCount == size) {
        // Full: unwrap into a ring twice the size. The room stays for later searches.
        std::vector<u16> grown(size * 2);
        for (u32 i = 0; i < m_ringCount; ++i) grown[i] = m_ring[(m_ringHead + i) & (size - 1)];
        m_ring.swap(grown);
        m_ringHead = 0;
    }
    m_ring[(m_ringHead + m_ringCount) & (m_ring.size() - 1)] = index;
    ++m_ringCount;
}

u16 cPathfind::pop() {
    const u16 index = m_ring[m_ringHead];
    m_ringHead = (m_ringHead + 1) & u32(m_ring.size() - 1);
    --m_ringCount;
    return index;
}

template <class Visit>
void cPathfind::forEachLinkPartner(const sPoint& cell, const Visit& visit) const {
    for (u32 i = 0; i < kLinkCount; ++i) {
        if (m_links[i] != cell) continue;
        // The previous link (none before link 0: the index wraps) and the next one.
        for (const u32 partner : {i - 1, i + 1}) {
            if (partner < kLinkCount) visit(m_links[partner], m_linkDistance[partner < i ? partner : i]);
        }
    }
}

void cPathfind::expand(const sPoint& cell, u32 next) {
    // Only a far-off link could get here; such a way is out of range, never a marker.
    if (next > kMaxCost) return;
    for (const sPoint& offset : kNeighbours) {
        const sPoint neighbour(cell.x + offset.x, cell.y + offset.y);
        if (!isInside(neighbour)) continue;
        u16& value = g_work[size_t(indexOf(neighbour))];
        if (value == kGoal) {
            value = u16(next);
            m_goalReached = true;
        } else if (next < value) {
            push(u16(indexOf(neighbour)));
            value = u16(next);
        }
    }
    forEachLinkPartner(cell, [&](const sPoint& other, u32 distance) {
        if (!isInside(other)) return;
        u16& value = g_work[size_t(indexOf(other))];
        // The goal is reached only from one of its four neighbours.
        if (value == kGoal || !(next < value)) return;
        const u32 cost = next + distance;
        if (cost > kMaxCost) return;
        push(u16(indexOf(other)));
        if (value == kUnreached || cost < value) value = u16(cost);
    });
}

bool cPathfind::nextCellBack(const sPoint& current, const sPoint& lastStep, sPoint& next) const {
    const i32 wanted = i32(g_work[size_t(indexOf(current))]) - 1;
    bool found = false;
    // Straight ahead first, so a run keeps its direction. A link step has no straight ahead.
    if (isUnitStep(lastStep)) {
        const sPoint ahead = current - lastStep;
        if (isInside(ahead) && g_work[size_t(indexOf(ahead))] == wanted) {
            next = ahead;
            found = true;
        }
    }
    if (!found) {
        for (const sPoint& offset : kNeighbours) {
            const sPoint neighbour(current.x + offset.x, current.y + offset.y);
            if (isInside(neighbour) && g_work[size_t(indexOf(neighbour))] == wanted) {
                next = neighbour;
                found = true;
            }
        }
    }
    forEachLinkPartner(current, [&](const sPoint& other, u32 distance) {
        const i32 cost = wanted - i32(distance);
        // A blocked cell (0) never leads back to the start.
        if (cost < i32(kStart) || !isInside(other) || g_work[size_t(indexOf(other))] != cost) return;
        next = other;
        found = true;
    });
    return found;
}

void cPathfind::recordTurn(const sPoint& cell, const sPoint& step) {
    // Every change of direction is a point, link steps included, so no corner is cut.
    if (step == m_recordedStep) return;
    m_turns.push_back(cell);
    m_recordedStep = step;
}

bool cPathfind::find(const sPoint& start, const sPoint& goal, cPolygon& path) {
    path.clear();
    if (start == goal) return false;
    m_ringHead = 0;
    m_ringCount = 0;
    m_goalReached = false;

    for (size_t i = 0; i < size_t(kCellCount); ++i) g_work[i] = m_walkable[i] ? kUnreached : kBlocked;
    // A start or goal on a blocked cell is marked all the same.
    if (isInside(start)) g_work[size_t(indexOf(start))] = kStart;
    if (isInside(goal)) g_work[size_t(indexOf(goal))] = kGoal;
    for (u32 i = 0; i + 1 < kLinkCount; ++i) m_linkDistance[i] = linkDistance(m_links[i], m_links[i + 1]);

    // The start may lie off the grid: its cost is then 0, so its neighbours cost 1.
    expand(start, isInside(start) ? kStart + 1 : kStart);
    while (m_ringCount != 0) {
        const u16 index = pop();
        const sPoint cell(index % kWidth, index / kWidth);
        expand(cell, u32(g_work[index]) + 1);
    }

    m_turns.clear();
    m_recordedStep = sPoint(0, 0);
    if (m_goalReached) {
        sPoint current = goal;
        sPoint step(0, 0);
        sPoint next;
        while (g_work[size_t(indexOf(current))] != kStart && nextCellBack(current, step, next)) {
            step = current - next;
            recordTurn(current, step);
            current = next;
        }
        // Off the grid the walk-back ends on a neighbour of the start (or at the link to it);
        // the last step into the start turns like any other.
        if (current != start) recordTurn(current, current - start);
    }

    path.invalidateBounds();
    path.addPoint(getCellCenter(start));
    for (size_t i = m_turns.size(); i-- > 0;) path.addPoint(getCellCenter(m_turns[i]));
    path.updateBounds();
    return true;
}

void cPathfind::drawDebug(const sVector2& origin, f32 scale) const {
    iGraphics* graphics = iGraphics::getInstance();
    if (!graphics) return;
    const f32 size = f32(kCellSize) * scale;
    for (i32 i = 0; i < kCellCount; ++i) {
        const u16 value = g_work[size_t(i)];
        if (value == kBlocked) continue;
        const sPoint cell(i % kWidth, i / kWidth);
        const sVector2 corner = origin + sVector2(f32(cell.x) * size, f32(cell.y) * size);
        const sVector2 corners[4] = {corner, corner + sVector2(size, 0.0f), corner + sVector2(size, size),
                                     corner + sVector2(0.0f, size)};
        for (u32 k = 0; k < 4; ++k) graphics->addDebugLine(corners[k], corners[(k + 1) % 4], kWhite);
        // Shade value × 4 / 255: the cheap cells dark, everything from cost 64 on white.
        const f32 shade = std::fmin(1.0f, f32(value) * 4.0f / 255.0f);
        const u32 color = colorToARGB(sColor(shade, shade, shade, 1.0f));
        const sVector2 centre = origin + getCellCenter(cell) * scale;
        const f32 mark = kMarkHalfSize * scale;
        graphics->addDebugLine(centre - sVector2(mark, 0.0f), centre + sVector2(mark, 0.0f), color);
        graphics->addDebugLine(centre - sVector2(0.0f, mark), centre + sVector2(0.0f, mark), color);
    }
}
