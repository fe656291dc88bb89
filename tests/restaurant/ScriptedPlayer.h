#pragma once
// A player of a real location: from the objects' states alone it picks what to do next (seat a
// waiting group, click a table, the order desk or a kitchen plate), and says where on the logical
// screen that click or drag lands. It plays one move at a time: nothing while the waiter still
// has targets or a group is being dragged. How the move reaches the game (real mouse input, a
// fake cursor) is the caller's.
#include <algorithm>

#include "ScriptedWaiter.h"
#include "core/Matrix3.h"
#include "core/Polygon.h"
#include "restaurant/CustomerFigure.h"
#include "restaurant/CustomerGroup.h"
#include "restaurant/Items.h"
#include "restaurant/Kitchen.h"
#include "restaurant/Location.h"
#include "restaurant/OrderTicket.h"
#include "restaurant/PeopleList.h"
#include "restaurant/Plate.h"
#include "restaurant/Table.h"
#include "restaurant/Waiter.h"
#include "restaurant/Waypoints.h"

namespace scriptedplayer {

enum class eMoveKind { WAIT, SEAT_GROUP, CLICK };

struct sMove {
    eMoveKind kind = eMoveKind::WAIT;
    // SEAT_GROUP: the group dragged onto the table; CLICK: the object clicked.
    cPeople* group = nullptr;
    iGMObject* target = nullptr;
};

inline sMove click(iGMObject* target) {
    sMove move;
    move.kind = eMoveKind::CLICK;
    move.target = target;
    return move;
}

// A table the group may be dropped on: standing, unlocked, free, done with and big enough.
inline bool fits(const cPeople& group, const cTable& table) {
    return table.isVisible() && !table.isLocked() && !table.getGroup() && table.getTaskState() == TASK_NONE &&
           table.getChairCount() >= group.getMemberCount();
}

// A group standing in line that can be grabbed now.
inline bool isWaitingInLine(const cPeople& group) {
    return group.isVisible() && !group.isSeated() && !group.isDragged() && !group.isReturning() &&
           cPeople::isStandingState(group.getState()) &&
           group.getMember(0)->getState() != ePeopleState::SHOWING;
}

inline i32 handHolding(const cWaiter& waiter, eItemType type) {
    for (i32 hand = 0; hand < cWaiter::kHands; ++hand)
        if (waiter.getHand(hand).getTaskState() == i32(type)) return hand;
    return -1;
}

// The next move: first what the waiter carries (an order to the desk, food to its table), then
// what a table asks for (its order, its bill), then ready food for a table waiting for it, then
// a waiting group onto a free table.
inline sMove nextMove(const cGMLocation& location) {
    const cWaiter* waiter = location.getWaiter();
    if (!waiter || !waiter->getQueue().isEmpty() || location.getDraggedGroup()) return sMove();
    const std::vector<cTable*>& tables = location.getTables();

    if (handHolding(*waiter, eItemType::ORDER) >= 0) return click(location.getOrder());
    const i32 food = handHolding(*waiter, eItemType::FOOD);
    if (food >= 0) {
        cTable* table = location.findTableByNumber(waiter->getHand(food).getTaskTable());
        if (table && table->getTaskState() == TASK_FOOD_DUE) return click(table);
    }
    const bool handFree = handHolding(*waiter, eItemType(kNoItem)) >= 0;
    for (cTable* table : tables) {
        const scriptedwaiter::eAct act = scriptedwaiter::cScriptedWaiter::actFor(table->getTaskState());
        if (act == scriptedwaiter::eAct::TAKE_ORDER || (act == scriptedwaiter::eAct::TAKE_PAY && handFree))
            return click(table);
    }
    if (cKitchen* kitchen = location.getKitchen()) {
        for (i32 i = 0; i < cKitchen::kPlateCount && handFree; ++i) {
            cPlate* plate = kitchen->getPlate(i);
            if (plate->getTaskState() != i32(eItemType::FOOD)) continue;
            cTable* table = location.findTableByNumber(plate->getTaskTable());
            if (table && table->getTaskState() == TASK_FOOD_DUE) return click(plate);
        }
    }
    if (cPeopleList* line = location.getPeopleList()) {
        for (u32 slot = 0; slot < line->getCapacity(); ++slot) {
            cPeople* group = line->getSlot(slot);
            if (!group || !isWaitingInLine(*group)) continue;
            for (cTable* table : tables) {
                if (!fits(*group, *table)) continue;
                sMove move;
                move.kind = eMoveKind::SEAT_GROUP;
                move.group = group;
                move.target = table;
                return move;
            }
        }
    }
    return sMove();
}

// A point inside the polygon: the mean of its corners when that lies inside (a convex area),
// else the first inside point of a 16 x 16 scan of its bounds. False for an area without inside.
inline bool pointInside(const cPolygon& area, sVector2& point) {
    if (area.getPointCount() < 3) return false;
    sVector2 low = area.getPoints().front(), high = low, sum;
    for (const sVector2& corner : area.getPoints()) {
        sum += corner;
        low = sVector2(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = sVector2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    point = sum / f32(area.getPointCount());
    if (pointInPolygon(point, area)) return true;
    for (int y = 1; y < 16; ++y)
        for (int x = 1; x < 16; ++x) {
            point = sVector2(low.x + (high.x - low.x) * f32(x) / 16.0f, low.y + (high.y - low.y) * f32(y) / 16.0f);
            if (pointInPolygon(point, area)) return true;
        }
    return false;
}

// Where a click on the object lands on the logical screen: inside its click area. The area is in
// the object's own frame for the hover test and in its parent's, offset by its position, for the
// table's hit test; both agree for an object of unit scale.
inline bool clickPoint(iGMObject& object, sVector2& point) {
    sVector2 inside;
    if (!pointInside(object.getClickArea(), inside)) return false;
    point = (inside + object.getClickAreaOffset()) * object.getWorldMatrix();
    return true;
}

// Where the group is grabbed: the middle of its first member's collision rectangle.
inline sVector2 grabPoint(cPeople& group) {
    const cHuman& member = *group.getMember(0);
    const sRect& rect = member.getCollisionRect();
    const sVector2 middle((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
    return (member.getPosition() + middle) * group.getWorldMatrix();
}

// Where the cursor lets go of a dragged group for the table: the location tests the tables at
// the cursor plus the group's drag offset, in its own coordinates.
inline bool dropPoint(cGMLocation& location, const cPeople& group, cTable& table, sVector2& point) {
    sVector2 inside;
    if (!pointInside(table.getClickArea(), inside)) return false;
    point = (table.getPosition() + table.getClickAreaOffset() + inside - group.getDragOffset()) *
            location.getWorldMatrix();
    return true;
}

}  // namespace scriptedplayer
