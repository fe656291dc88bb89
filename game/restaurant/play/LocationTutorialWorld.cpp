/*
 * Adapts the running cGMLocation to the tutorial scripts' iTutorialWorld interface. Each query or
 * switch forwards to the location, to one of its tables, to its line, waiter, kitchen, drive,
 * phone or podium, or to the cUserData singleton. bind must run before any other call, because
 * every method dereferences m_location and the table methods index m_tables, the copy of the
 * location's tables taken at bind time. Table methods take an index into that copy, not a table
 * number. Places come back in the location's own units, found by inverting the location's world
 * matrix.
 */
#include "restaurant/play/LocationTutorialWorld.h"

#include "core/Matrix3.h"
#include "progress/UserData.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Table.h"
#include "restaurant/play/Location.h"

void cLocationTutorialWorld::bind(cGMLocation& location) {
    m_location = &location;
    // Copied, so a script action that changes the location's list leaves the indices the script
    // holds unchanged until the next bind.
    m_tables.assign(location.getTables().begin(), location.getTables().end());
}

UI::cControl* cLocationTutorialWorld::getHintParent() { return m_location; }

// table must lie in 0 to getTableCount()-1, which is not checked here; the number returned comes
// from the table itself.
i32 cLocationTutorialWorld::getTableNumber(i32 table) const { return m_tables[table]->getNumber(); }

bool cLocationTutorialWorld::hasGroup(i32 table) const { return m_tables[table]->getGroup() != nullptr; }

// Dereferences the table's group, so the table must have one (hasGroup); the same holds for the
// timer getter and setter below.
ePeopleState cLocationTutorialWorld::getGroupState(i32 table) const {
    return m_tables[table]->getGroup()->getState();
}

f32 cLocationTutorialWorld::getGroupTimer(i32 table) const { return m_tables[table]->getGroup()->getTimerLeft(); }

void cLocationTutorialWorld::setGroupTimer(i32 table, f32 seconds) {
    // The timer is set through cPeople's setTimerLeft after a static cast, so the table's group
    // must be a cPeople.
    static_cast<cPeople*>(m_tables[table]->getGroup())->setTimerLeft(seconds);
}

bool cLocationTutorialWorld::isTableFree(i32 table) const { return m_tables[table]->isFree(); }

sVector2 cLocationTutorialWorld::getTablePlace(i32 table) const { return placeInLocation(*m_tables[table]); }

bool cLocationTutorialWorld::isTableReserved(i32 table) const { return m_tables[table]->isVipReserved(); }

bool cLocationTutorialWorld::isTableLocked(i32 table) const { return m_tables[table]->isLocked(); }

void cLocationTutorialWorld::setTableLocked(i32 table, bool on) { m_tables[table]->setLocked(on); }

void cLocationTutorialWorld::setKeepDirtyPlates(i32 table, bool on) { m_tables[table]->setKeepDirtyPlates(on); }

void cLocationTutorialWorld::setColorMatchRequired(i32 table, bool on) {
    m_tables[table]->setColorMatchRequired(on);
}

// Each listed kind maps to the location getter of that kind; a kind not in the switch falls
// through to null, and hasObject and setLocked treat null as absent.
iGMObject* cLocationTutorialWorld::object(eTutorialObject kind) const {
    switch (kind) {
        case eTutorialObject::LINE: return m_location->getPeopleList();
        case eTutorialObject::TRASH: return m_location->getTrash();
        case eTutorialObject::ORDER: return m_location->getOrder();
        case eTutorialObject::KITCHEN: return m_location->getKitchen();
        case eTutorialObject::DRIVE: return m_location->getDriveObject();
        case eTutorialObject::PODIUM: return m_location->getPodium();
        case eTutorialObject::SNACK: return m_location->getSnackStation();
        case eTutorialObject::DRINK: return m_location->getDrinkStation();
        case eTutorialObject::PHONE: return m_location->getPhone();
    }
    return nullptr;
}

bool cLocationTutorialWorld::hasObject(eTutorialObject kind) const { return object(kind) != nullptr; }

void cLocationTutorialWorld::setLocked(eTutorialObject kind, bool on) {
    if (iGMObject* found = object(kind)) found->setLocked(on);
}

i32 cLocationTutorialWorld::getLineGroupCount() const {
    const cPeopleList* line = m_location->getPeopleList();
    // A location without a line counts as zero groups instead of failing.
    return line ? line->getGroupCount() : 0;
}

void cLocationTutorialWorld::setArrivalsHeld(bool on) {
    if (cPeopleList* line = m_location->getPeopleList()) line->setArrivalsHeld(on);
}

void cLocationTutorialWorld::callNextGroup() {
    if (cPeopleList* line = m_location->getPeopleList()) {
        // The arrival is marked due before fillLine runs, so the fill sees it.
        line->setArrivalDue(true);
        line->fillLine();
    }
}

void cLocationTutorialWorld::activateLine() {
    if (cPeopleList* line = m_location->getPeopleList()) line->activate();
}

bool cLocationTutorialWorld::isGroupDragged() const { return m_location->getDraggedGroup() != nullptr; }

sVector2 cLocationTutorialWorld::placeInLocation(UI::cControl& control) const {
    return worldToLocation(control.getWorldPosition());
}

// Applies the inverse of the location's world matrix to the point, row-vector style. For example,
// if that matrix is only a translation by (100, 50), world (130, 70) becomes (30, 20).
sVector2 cLocationTutorialWorld::worldToLocation(const sVector2& point) const {
    sMatrix3 inverse;
    m_location->getWorldMatrix().inverse(inverse);
    return point * inverse;
}

namespace {

// In the line and neither picked up nor on its way to a table.
bool standsInLine(const cPeople* group) {
    return group && !group->isSeated() && !group->isDragged() && cPeople::isStandingState(group->getState());
}

}  // namespace

bool cLocationTutorialWorld::findVipGroupInLine(sVector2& place) const {
    const cPeopleList* line = m_location->getPeopleList();
    if (!line) return false;
    // Scans every slot up to capacity. Empty slots, and groups that are seated, dragged or not in
    // a standing state, are skipped. The first standing VIP wins; with none, the result is false
    // and place is untouched.
    for (u32 i = 0; i < line->getCapacity(); ++i) {
        cPeople* group = line->getSlot(i);
        if (!standsInLine(group) || !group->isVip()) continue;
        // The line's groups may live under the line rather than the location.
        place = placeInLocation(*group);
        return true;
    }
    return false;
}

bool cLocationTutorialWorld::findHeadGroupInLine(sVector2& place) const {
    const cPeopleList* line = m_location->getPeopleList();
    // Only slot 0 is looked at. A missing line, an empty slot, a group not standing or one with no
    // members gives false and leaves place as it was.
    cPeople* group = line ? line->getSlot(0) : nullptr;
    if (!standsInLine(group) || group->getMemberCount() == 0) return false;
    // The group lays its first member out farthest from its point, toward the tables.
    place = placeInLocation(*group->getMember(0));
    return true;
}

i32 cLocationTutorialWorld::getDragTargetTable() const {
    // Gives 0 when no group is dragged or when the dragged group hovers over no table.
    const cTable* table = m_location->getDraggedGroup() ? m_location->getHoveredTable() : nullptr;
    return table ? table->getNumber() : 0;
}

i32 cLocationTutorialWorld::getHandItem(i32 hand) const {
    const cWaiter* waiter = m_location->getWaiter();
    // Without a waiter the hand reports kNoItem; otherwise the item is the hand's task state.
    return waiter ? waiter->getHand(hand).getTaskState() : kNoItem;
}

i32 cLocationTutorialWorld::getHandsToHold(i32 item) const {
    const cWaiter* waiter = m_location->getWaiter();
    return waiter ? waiter->countHandsToHold(item) : 0;
}

bool cLocationTutorialWorld::isWaiterEntertaining() const { return m_location->isWaiterEntertaining(); }

void cLocationTutorialWorld::setSingleTarget(bool on) {
    if (cWaiter* waiter = m_location->getWaiter()) waiter->setSingleTarget(on);
}

void cLocationTutorialWorld::setNoRepeatTarget(bool on) {
    if (cWaiter* waiter = m_location->getWaiter()) waiter->setNoRepeatTarget(on);
}

bool cLocationTutorialWorld::hasKitchenFood() const {
    const cKitchen* kitchen = m_location->getKitchen();
    return kitchen && !kitchen->hasNoWaitingFood();
}

bool cLocationTutorialWorld::findDishOnPlate(i32 index, sVector2& place) const {
    const cKitchen* kitchen = m_location->getKitchen();
    // Any index outside 0 to cKitchen::kPlateCount-1 gives false, as does a plate not in
    // TASK_FOOD_READY.
    if (!kitchen || index < 0 || index >= cKitchen::kPlateCount) return false;
    cPlate* plate = kitchen->getPlate(index);
    if (plate->getTaskState() != TASK_FOOD_READY) return false;
    // Where the plate rests: the dish bobs over it while it waits.
    place = worldToLocation(plate->getLoadedPosition() * plate->getParent()->getWorldMatrix());
    return true;
}

// Unlike holdRinging, these getters dereference the drive, phone and podium without a null check,
// so they need the object to exist (hasObject).
i32 cLocationTutorialWorld::getDriveCarState() const { return m_location->getDriveObject()->getCarState(); }

i32 cLocationTutorialWorld::getDriveTaskState() const { return m_location->getDriveObject()->getTaskState(); }

i32 cLocationTutorialWorld::getPhoneState() const { return m_location->getPhone()->getPhoneState(); }

void cLocationTutorialWorld::holdRinging(bool on) {
    if (cPhone* phone = m_location->getPhone()) phone->holdRinging(on);
}

i32 cLocationTutorialWorld::getPodiumState() const { return m_location->getPodium()->getState(); }

// These level-wide values live on the cUserData singleton, not on the location.
f32 cLocationTutorialWorld::getTimeLeft() const { return cUserData::getInstance()->timeLeft; }

void cLocationTutorialWorld::setGameSpeedFactor(f32 factor) { cUserData::getInstance()->gameSpeedFactor = factor; }

i32 cLocationTutorialWorld::getUpgradePicks() const { return cUserData::getInstance()->upgradePicks; }

namespace {

// The level's groups live under the location, and the line's own (reservations, the endless
// deal) under the line.
void decideGroupsPatience(UI::cControl& control) {
    // Recurses into every child that is not a cPeople, so groups at any depth below the location
    // are reached; a group's own children are not searched.
    for (UI::cControl* child : control.getChildren()) {
        if (cPeople* group = dynamic_cast<cPeople*>(child)) {
            group->decideTutorialPatience();
        } else {
            decideGroupsPatience(*child);
        }
    }
}

}  // namespace

void cLocationTutorialWorld::decideTutorialPatience() { decideGroupsPatience(*m_location); }

iTutorialWorld* runningLocationTutorialWorld() {
    cGMLocation* location = cGMLocation::getInstance();
    // With no running location there is nothing to bind, so the caller gets null.
    if (!location) return nullptr;
    // One world serves every manager: each use binds it to the frame's tables first.
    static cLocationTutorialWorld world;
    world.bind(*location);
    return &world;
}
