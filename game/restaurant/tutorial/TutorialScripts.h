#pragma once
// The tutorial levels' scripts and the level as they see it. A script waits each frame for one
// condition of the level, then locks or frees objects, holds or lets go of the line and the
// clock, and moves the tutorial on. The level is reached through iTutorialWorld: the location
// for the game, a plain fake in the tests.
#include <vector>

#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"

class iGMObject;
class cTutorialManager;
namespace UI {
class cControl;
}

// The objects a script locks by kind; the level has at most one of each.
enum class eTutorialObject : i32 { LINE, TRASH, ORDER, KITCHEN, DRIVE, PODIUM, SNACK, DRINK, PHONE };

class iTutorialWorld {
public:
    virtual ~iTutorialWorld() {}

    // The hints and arrows are made under it.
    virtual UI::cControl* getHintParent() = 0;

    // The tables of this frame, by index in the location's order.
    virtual i32 getTableCount() const = 0;
    virtual i32 getTableNumber(i32 table) const = 0;
    virtual bool hasGroup(i32 table) const = 0;
    // Of the seated group; only asked when there is one.
    virtual ePeopleState getGroupState(i32 table) const = 0;
    virtual f32 getGroupTimer(i32 table) const = 0;
    virtual void setGroupTimer(i32 table, f32 seconds) = 0;
    // No group and nothing wanted.
    virtual bool isTableFree(i32 table) const = 0;
    // Where the table stands, in the hint parent's units.
    virtual sVector2 getTablePlace(i32 table) const = 0;
    // Kept for a group that phoned in.
    virtual bool isTableReserved(i32 table) const = 0;
    virtual bool isTableLocked(i32 table) const = 0;
    virtual void setTableLocked(i32 table, bool on) = 0;
    virtual void setKeepDirtyPlates(i32 table, bool on) = 0;
    virtual void setColorMatchRequired(i32 table, bool on) = 0;

    virtual bool hasObject(eTutorialObject object) const = 0;
    // Nothing for an object the level lacks.
    virtual void setLocked(eTutorialObject object, bool on) = 0;

    // The line.
    virtual i32 getLineGroupCount() const = 0;
    virtual void setArrivalsHeld(bool on) = 0;
    // The next group of the level steps into the line now.
    virtual void callNextGroup() = 0;
    virtual void activateLine() = 0;
    virtual bool isGroupDragged() const = 0;
    // Where the phoned-in group stands in the line, in the hint parent's units; false while it
    // stands in none (not come yet, dragged, seated, leaving).
    virtual bool findVipGroupInLine(sVector2& place) const = 0;
    // Where the group at the head of the line stands, by its member nearer the tables, in the hint
    // parent's units; false while none stands there (not come yet, dragged).
    virtual bool findHeadGroupInLine(sVector2& place) const = 0;
    // The number of the table under the dragged group; 0 for none.
    virtual i32 getDragTargetTable() const = 0;

    // The waiter: hand 0 or 1 holds an eItemType value, or kNoItem.
    virtual i32 getHandItem(i32 hand) const = 0;
    // Hands that hold the item once the waiter's queued targets are carried out.
    virtual i32 getHandsToHold(i32 item) const = 0;
    virtual bool isWaiterEntertaining() const = 0;
    virtual void setSingleTarget(bool on) = 0;
    virtual void setNoRepeatTarget(bool on) = 0;

    // A kitchen plate holds food for the waiter.
    virtual bool hasKitchenFood() const = 0;
    // Where the counter's plate (from 0) rests while it holds food for the waiter, in the hint
    // parent's units; false while it does not.
    virtual bool findDishOnPlate(i32 plate, sVector2& place) const = 0;
    // Each only asked when the level has the object.
    virtual i32 getDriveCarState() const = 0;
    virtual i32 getDriveTaskState() const = 0;
    virtual i32 getPhoneState() const = 0;
    virtual void holdRinging(bool on) = 0;
    virtual i32 getPodiumState() const = 0;

    // The running level.
    virtual f32 getTimeLeft() const = 0;
    virtual void setGameSpeedFactor(f32 factor) = 0;
    virtual i32 getUpgradePicks() const = 0;

    // The tutorial has started: the groups made so far take the patience it gives them.
    virtual void decideTutorialPatience() = 0;
};

// What an arrow of the tutorial file may follow ("arrow_<n>_follows"): the phoned-in group, the
// group at the head of the line, the first dish waiting on the counter or the dish on one plate,
// and a table while it is free, while its group waits for its food, while its group has not paid
// or while its dirty dishes wait (the prefix and its number, "FREE_TABLE_1", "DISH_ON_PLATE_1").
extern const char* const kTutorialVipGroupTarget;
extern const char* const kTutorialHeadGroupTarget;
extern const char* const kTutorialDishTarget;
extern const char* const kTutorialPlateDishTarget;
extern const char* const kTutorialFreeTableTarget;
extern const char* const kTutorialUnservedTableTarget;
extern const char* const kTutorialUnpaidTableTarget;
extern const char* const kTutorialDirtyTableTarget;

// The script of a career level index of the first world (0, 2, 4, 10, 12, 13); false for any
// other index, which has none.
bool runCareerTutorialScript(i32 level, cTutorialManager& manager, iTutorialWorld& world);
void runEndlessTutorialScript(cTutorialManager& manager, iTutorialWorld& world);
// Every table, object, flag and the clock let go, as when the player skips the tutorial: the
// tables' dirty plates may be cleared again and the phone rings on.
void releaseTutorialHolds(cTutorialManager& manager, iTutorialWorld& world);
