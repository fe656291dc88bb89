#pragma once
// What the gameplay objects need of the running level beyond their own control tree. The
// location implements it and registers itself for its lifetime; tests put in a fake.
#include <vector>

#include "core/Types.h"

class cDrinkStation;
class cFigureLooks;
class cGMWaypointQueue;
class cPathfind;
class iGMObject;
class cPeople;
class cTable;
class iSeatedGroup;
namespace UI {
class cControl;
}

class iLevelContext {
public:
    virtual ~iLevelContext() {}
    // The speed the timers of customer groups, the waiting line, the phone and the drive-through
    // run at: the running game speed times the tutorial's factor.
    virtual f32 getGameSpeed() const = 0;

    // The seating's view of the level. Each answers "nothing" by default, so a level without
    // tables (a bench scene) needs none of them.

    // The control every gameplay object lives under; effects that rise over the floor go there,
    // in its coordinates. Null when the context is not a control.
    virtual UI::cControl* getLocationControl() { return nullptr; }
    // The tables of the level, in table-number order.
    virtual const std::vector<cTable*>& getTables() const;
    // The group the player drags, the table under it, and the group previewed on that table's
    // chairs. A group sets itself as dragged when its drag starts; the line clears it at the drop.
    virtual iSeatedGroup* getDraggedGroup() const { return nullptr; }
    virtual void setDraggedGroup(cPeople* group) { (void)group; }
    virtual cTable* getHoveredTable() const { return nullptr; }
    // Works out again what lies under the pointer: the hovered table (at the dragged group's drop
    // point), its lit chairs and the hovered object.
    virtual void updateHover() {}
    virtual cPeople* getDroppedGroup() const { return nullptr; }
    virtual void setDroppedGroup(cPeople* group) { (void)group; }
    // The tutorial holds the level's time: arrivals and the customers' patience stop.
    virtual bool isTimeFrozen() const { return false; }
    virtual bool isTutorialRunning() const { return false; }
    // The waiter performs at the podium; the customers forget to lose patience meanwhile.
    virtual bool isWaiterEntertaining() const { return false; }
    // The waiter's pending targets; null without a waiter.
    virtual const cGMWaypointQueue* getWaiterQueue() const { return nullptr; }
    // A panel is open over the level (the engine sounds fall silent).
    virtual bool isWindowOpen() const { return false; }
    // Null when the level has no drink station.
    virtual cDrinkStation* getDrinkStation() const { return nullptr; }
    // The drive-through, null when the level has none, and its car's state (6: at the window).
    virtual iGMObject* getDrive() const { return nullptr; }
    virtual i32 getDriveCarState() const { return 0; }
    // The level's walk grid the waiter finds his ways over; null when there is none.
    virtual cPathfind* getPathfind() { return nullptr; }
    // The customers' looks, read once for the level; null: each figure reads its own.
    virtual cFigureLooks* getFigureLooks() { return nullptr; }
};

// Null while no level runs.
iLevelContext* getLevelContext();
void setLevelContext(iLevelContext* context);

// The control's game-time step at the level's game speed (at speed 1 while no level runs): what
// the timers of customer groups, the waiting line, the phone and the drive-through count.
f32 getLevelTimeStep(const UI::cControl& control);

// The gameplay debug drawing switch (click areas, hover marks, path marks), process-wide and
// off at start; the debug cheats flip it.
bool isGameplayDebugDraw();
void setGameplayDebugDraw(bool on);
