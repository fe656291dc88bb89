#include "ScriptedPlayer.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/Matrix3.h"
#include "core/Polygon.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/Chair.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "restaurant/panels/EndlessStartPanel.h"
#include "restaurant/panels/LevelPanels.h"
#include "restaurant/panels/UpgradePanel.h"
#include "restaurant/play/Location.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "ui/Button.h"
#include "ui/ControlMap.h"
#include "ui/GamePanel.h"

namespace scriptedplayer {

namespace {

// The podium is worth a song once a waiting group's mood is this low.
const i32 kSaggingMood = 4;

sMove click(iGMObject* target) {
    sMove move;
    move.kind = eMoveKind::CLICK;
    move.target = target;
    return move;
}

// The object asks for that visit now and the waiter may be sent there.
bool wants(const iGMObject* object, i32 taskState) {
    return object && object->isVisible() && !object->isLocked() && object->getTaskState() == taskState;
}

i32 moodAt(const cTable& table) { return table.getGroup() ? table.getGroup()->getMood() : cPeople::kMaxMood; }

// Of the tables in that task state, the one whose group is unhappiest.
cTable* unhappiestTable(const cGMLocation& location, i32 taskState) {
    cTable* best = nullptr;
    for (cTable* table : location.getTables())
        if (wants(table, taskState) && (!best || moodAt(*table) < moodAt(*best))) best = table;
    return best;
}

// Where the food for that table number is served, while it waits for it: its table, or the
// drive-through for 99. A locked one still waits (the tutorial may lock it until both dishes are
// carried), but it can't be clicked.
iGMObject* foodDestination(const cGMLocation& location, i32 number, bool clickable) {
    iGMObject* destination = number == kDriveTable ? static_cast<iGMObject*>(location.getDriveObject())
                                                   : location.findTableByNumber(number);
    const i32 due = number == kDriveTable ? TASK_DRIVE_FOOD_DUE : TASK_FOOD_DUE;
    if (!destination || !destination->isVisible() || destination->getTaskState() != due) return nullptr;
    return clickable && destination->isLocked() ? nullptr : destination;
}

// A kitchen plate with food for a table or car that waits for it.
cPlate* readyPlate(const cGMLocation& location) {
    cKitchen* kitchen = location.getKitchen();
    if (!kitchen || kitchen->isLocked()) return nullptr;
    for (i32 i = 0; i < cKitchen::kPlateCount; ++i) {
        cPlate* plate = kitchen->getPlate(i);
        if (plate->getTaskState() == i32(eItemType::FOOD) && !plate->isDisappearing() &&
            foodDestination(location, plate->getTaskTable(), false))
            return plate;
    }
    return nullptr;
}

bool lineMoodSags(const cGMLocation& location) {
    const cPeopleList* line = location.getPeopleList();
    if (!line) return false;
    for (u32 slot = 0; slot < line->getCapacity(); ++slot) {
        const cPeople* group = line->getSlot(slot);
        if (group && !group->isVip() && group->isVisible() && group->getMood() <= kSaggingMood) return true;
    }
    return false;
}

// Something the carried items are good for, in the order a player would do it.
sMove deliver(const cGMLocation& location, const cWaiter& waiter, bool handFree) {
    if (handHolding(waiter, eItemType::ORDER) >= 0) {
        // A second order is taken on the way when a hand is free.
        if (handFree) {
            if (cTable* table = unhappiestTable(location, TASK_TAKE_ORDER)) return click(table);
            if (wants(location.getDriveObject(), TASK_TAKE_ORDER)) return click(location.getDriveObject());
        }
        if (!location.getOrder()->isLocked()) return click(location.getOrder());
    }
    // So is a second dish ready in the kitchen.
    if (handFree && handHolding(waiter, eItemType::FOOD) >= 0)
        if (cPlate* plate = readyPlate(location)) return click(plate);
    for (i32 hand = 0; hand < cWaiter::kHands; ++hand) {
        const cGMItem& item = waiter.getHand(hand);
        if (item.getTaskState() != i32(eItemType::FOOD)) continue;
        if (iGMObject* destination = foodDestination(location, item.getTaskTable(), true)) return click(destination);
    }
    if (handHolding(waiter, eItemType::SNACK) >= 0)
        if (cTable* table = unhappiestTable(location, TASK_SNACK_WANTED)) return click(table);
    if (handHolding(waiter, eItemType::DRINK) >= 0)
        if (cTable* table = unhappiestTable(location, TASK_SERVED))
            if (table->getGroup() && table->getGroup()->getMood() < cPeople::kMaxMood) return click(table);
    return sMove();
}

sMove waiterMove(const cGMLocation& location, eStyle style) {
    const cWaiter& waiter = *location.getWaiter();
    const bool handFree = handHolding(waiter, kNoItem) >= 0;
    cTrash* trash = location.getTrash();
    const bool trashOpen = trash && !trash->isLocked();
    bool stale = false;
    // The trash takes everything but orders.
    bool throwable = false;
    for (i32 hand = 0; hand < cWaiter::kHands; ++hand) {
        const i32 type = waiter.getHand(hand).getTaskState();
        stale = stale || waiter.isHandStale(hand);
        throwable = throwable || (type != kNoItem && type != i32(eItemType::ORDER));
    }

    if (style == eStyle::CAREFUL) {
        if (wants(location.getPhone(), TASK_PHONE_RINGING)) return click(location.getPhone());
        const sMove carried = deliver(location, waiter, handFree);
        if (carried.kind != eMoveKind::WAIT) return carried;
    }
    // Hands full of what nobody waits for, or food gone stale: into the trash.
    if (trashOpen && throwable && (stale || !handFree)) return click(trash);
    if (handFree) {
        if (style == eStyle::CAREFUL) {
            if (cTable* table = unhappiestTable(location, TASK_BILL)) return click(table);
            if (cPlate* plate = readyPlate(location)) return click(plate);
            if (cTable* table = unhappiestTable(location, TASK_TAKE_ORDER)) return click(table);
            if (wants(location.getDriveObject(), TASK_TAKE_ORDER)) return click(location.getDriveObject());
            if (unhappiestTable(location, TASK_SNACK_WANTED) && handHolding(waiter, eItemType::SNACK) < 0 &&
                wants(location.getSnackStation(), TASK_SNACK))
                return click(location.getSnackStation());
        }
        for (cTable* table : location.getTables())
            if (wants(table, TASK_CLEAR_TABLE) && !table->keepDirtyPlates()) return click(table);
        if (style == eStyle::CAREFUL && handHolding(waiter, eItemType::DRINK) < 0 &&
            wants(location.getDrinkStation(), TASK_DRINK_READY)) {
            const cTable* table = unhappiestTable(location, TASK_SERVED);
            if (table && table->getGroup() && table->getGroup()->getMood() < cPeople::kMaxMood)
                return click(location.getDrinkStation());
        }
    }
    if (style == eStyle::CAREFUL && wants(location.getPodium(), TASK_PERFORM) && lineMoodSags(location))
        return click(location.getPodium());
    // Dirty plates with no table left to clear.
    if (trashOpen && handHolding(waiter, eItemType::DIRTY_PLATE) >= 0) return click(trash);
    // A drink or a snack fetched for a group that has left since, with nobody else to take it:
    // the level can't end while it is carried.
    if (trashOpen && ((handHolding(waiter, eItemType::DRINK) >= 0 && !unhappiestTable(location, TASK_SERVED)) ||
                      (handHolding(waiter, eItemType::SNACK) >= 0 && !unhappiestTable(location, TASK_SNACK_WANTED))))
        return click(trash);
    return sMove();
}

// The best table for a group from the line: VIP groups first, then the most colour matches,
// then the fewest empty chairs, then the first in line and the first table. With firstFree, that
// group goes to the first table that fits instead, as a hurried player drops it.
sMove seatMove(const cGMLocation& location, bool firstFree) {
    cPeopleList* line = location.getPeopleList();
    if (!line || line->isLocked()) return sMove();
    sMove best;
    i32 bestScore[3] = {};
    for (u32 slot = 0; slot < line->getCapacity(); ++slot) {
        cPeople* group = line->getSlot(slot);
        if (!group || !isWaitingInLine(*group)) continue;
        for (cTable* table : location.getTables()) {
            if (!fits(*group, *table)) continue;
            const i32 score[3] = {group->isVip() ? 1 : 0, colorMatches(*group, *table),
                                  group->getMemberCount() - table->getChairCount()};
            if (best.kind == eMoveKind::SEAT_GROUP && !std::lexicographical_compare(bestScore, bestScore + 3, score, score + 3))
                continue;
            std::copy(score, score + 3, bestScore);
            best.kind = eMoveKind::SEAT_GROUP;
            best.group = group;
            best.target = table;
        }
    }
    if (firstFree && best.kind == eMoveKind::SEAT_GROUP)
        for (cTable* table : location.getTables())
            if (fits(*best.group, *table)) {
                best.target = table;
                break;
            }
    return best;
}

}  // namespace

i32 handHolding(const cWaiter& waiter, i32 type) {
    for (i32 hand = 0; hand < cWaiter::kHands; ++hand)
        if (waiter.getHand(hand).getTaskState() == type) return hand;
    return -1;
}

i32 handHolding(const cWaiter& waiter, eItemType type) { return handHolding(waiter, i32(type)); }

i32 colorMatches(const cPeople& group, const cTable& table) {
    eColor members[cPeople::kMaxMembers];
    eColor chairs[cTable::kMaxChairs];
    for (i32 j = 0; j < group.getMemberCount(); ++j) members[j] = group.getMember(j)->getCustomerColor();
    for (i32 c = 0; c < table.getChairCount(); ++c) chairs[c] = table.getChair(c)->getChairColor();
    return cPeople::bestSeating(members, group.getMemberCount(), chairs, table.getChairCount()).matches;
}

bool fits(const cPeople& group, const cTable& table) {
    if (!table.isVisible() || !table.isEnabled() || table.isLocked() || !table.isFree() ||
        table.getChairCount() < group.getMemberCount())
        return false;
    if (group.isVip() != table.isVipReserved()) return false;
    if (group.isVip() && table.getNumber() != group.getReservedTableNumber()) return false;
    return !table.isColorMatchRequired() || colorMatches(group, table) == group.getMemberCount();
}

bool isWaitingInLine(const cPeople& group) {
    return group.isVisible() && !group.isSeated() && !group.isDragged() && !group.isReturning() &&
           cPeople::isStandingState(group.getState()) && group.getMember(0)->getState() != ePeopleState::SHOWING;
}

bool isWaiterFree(const cWaiter& waiter) {
    return waiter.getQueue().isEmpty() && waiter.getAnimation() != eWaiterAnim::ENTERTAIN;
}

sMove nextMove(const cGMLocation& location, eStyle style, const sHabits& habits) {
    const cWaiter* waiter = location.getWaiter();
    if (!waiter || location.getDraggedGroup()) return sMove();
    // The waiter takes a new target only once he is done with the last; seating needs no waiter,
    // unless the player watches him finish first.
    const bool waiterFree = isWaiterFree(*waiter);
    if (waiterFree) {
        const sMove move = waiterMove(location, style);
        if (move.kind != eMoveKind::WAIT) return move;
    } else if (habits.oneJobAtATime) {
        return sMove();
    }
    return seatMove(location, habits.firstFreeTable);
}

std::string describe(const sMove& move) {
    switch (move.kind) {
    case eMoveKind::WAIT:
        return "wait";
    case eMoveKind::SEAT_GROUP:
        return "seat a group of " + std::to_string(move.group->getMemberCount()) + " at table " +
               std::to_string(static_cast<const cTable*>(move.target)->getNumber());
    case eMoveKind::CLICK:
        break;
    }
    std::string what = enumNames<eObjectKind>().getName(move.target->getKind()).toUtf8();
    if (move.target->getKind() == eObjectKind::TABLE)
        what += " " + std::to_string(static_cast<const cTable*>(move.target)->getNumber());
    return "click the " + what + " (task " + std::to_string(move.target->getTaskState()) + ")";
}

// ---- geometry ----

bool pointInside(const cPolygon& area, sVector2& point, const std::function<bool(const sVector2&)>& open) {
    if (area.getPointCount() < 3) return false;
    sVector2 low = area.getPoints().front(), high = low, sum;
    for (const sVector2& corner : area.getPoints()) {
        sum += corner;
        low = sVector2(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = sVector2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    point = sum / f32(area.getPointCount());
    if (pointInPolygon(point, area) && (!open || open(point))) return true;
    for (int y = 1; y < 16; ++y)
        for (int x = 1; x < 16; ++x) {
            point = sVector2(low.x + (high.x - low.x) * f32(x) / 16.0f, low.y + (high.y - low.y) * f32(y) / 16.0f);
            if (pointInPolygon(point, area) && (!open || open(point))) return true;
        }
    return false;
}

// The area is in the object's own frame for the hover test and in its parent's, offset by its
// position, for the table's hit test; both agree for an object of unit scale.
bool clickPoint(iGMObject& object, sVector2& point) {
    sVector2 inside;
    if (!pointInside(object.getClickArea(), inside)) return false;
    point = (inside + object.getClickAreaOffset()) * object.getWorldMatrix();
    return true;
}

// As a player clicks what is in sight: a point of the object that no other object's thought cloud
// covers (a cloud takes the clicks on it); failing that, any point of it.
bool clickPoint(cGMLocation& location, iGMObject& object, sVector2& point) {
    sMatrix3 toLocation;
    location.getWorldMatrix().inverse(toLocation);
    const sMatrix3 toScreen = object.getWorldMatrix();
    const auto open = [&](const sVector2& inside) {
        const sVector2 at = (inside + object.getClickAreaOffset()) * toScreen * toLocation;
        for (iGMObject* other : location.getObjects())
            if (other != &object && other->cloudHitTest(at)) return false;
        return true;
    };
    sVector2 inside;
    if (!pointInside(object.getClickArea(), inside, open)) return clickPoint(object, point);
    point = (inside + object.getClickAreaOffset()) * toScreen;
    return true;
}

sVector2 grabPoint(cPeople& group) {
    const cHuman& member = *group.getMember(0);
    const sRect& rect = member.getCollisionRect();
    const sVector2 middle((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
    return (member.getPosition() + middle) * group.getWorldMatrix();
}

bool dropPoint(cTable& table, sVector2& point) { return clickPoint(table, point); }

// ---- panels ----

namespace {

// The first button of the tree that is not hidden.
UI::iButton* firstButton(UI::cControl& control) {
    for (UI::cControl* child : control.getChildren()) {
        if (!child->isVisibleOwn()) continue;
        if (child->isType(UI::CONTROL_TYPE_BUTTON_BASE)) return static_cast<UI::iButton*>(child);
        if (UI::iButton* button = firstButton(*child)) return button;
    }
    return nullptr;
}

}  // namespace

UI::iButton* panelButton(UI::cControl& panel, ePanelChoice choice) {
    if (cGMTutorialHint* hint = dynamic_cast<cGMTutorialHint*>(&panel)) return hint->getCloseButton();
    if (cGMStartEndlessPanel* start = dynamic_cast<cGMStartEndlessPanel*>(&panel)) return start->getButton();
    if (cGMUpgradePanel* upgrades = dynamic_cast<cGMUpgradePanel*>(&panel)) {
        for (i32 i = 0; i < kUpgradeOffers; ++i)
            if (upgrades->getOffer(i)->isVisibleOwn()) return upgrades->getOffer(i)->getButton();
        return upgrades->getCloseButton();
    }
    if (cLevelPanel* levelPanel = dynamic_cast<cLevelPanel*>(&panel)) {
        const UI::cControlMap& controls = levelPanel->getControls();
        const char* const names[] = {choice == ePanelChoice::QUIT ? "BUTTON_QUIT" : "BUTTON_TRY_AGAIN", "BUTTON"};
        for (const char* name : names) {
            UI::cControl* control = controls.find(LMH::String(name));
            if (control && control->isType(UI::CONTROL_TYPE_BUTTON_BASE)) return static_cast<UI::iButton*>(control);
        }
    }
    return firstButton(panel);
}

cGMTutorialHint* closableHint() {
    for (cGMTutorialHint* hint : cGMTutorialHint::getLiveHints())
        if (!hint->isCloseRequested() && hint->getCloseButton() && isClickable(*hint->getCloseButton())) return hint;
    return nullptr;
}

bool isClickable(UI::iButton& button) {
    if (!button.isVisible() || !button.isEnabled() || !button.isActive()) return false;
    for (UI::cControl* up = button.getParent(); up; up = up->getParent())
        if (const cGamePanel* panel = dynamic_cast<const cGamePanel*>(up)) return panel->isIdle();
    return true;
}

sVector2 buttonPoint(UI::iButton& button) {
    sVector2 inside;
    if (!pointInside(button.getHitPolygon(), inside)) inside = sVector2();
    return inside * button.getWorldMatrix();
}

}  // namespace scriptedplayer
