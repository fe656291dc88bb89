#pragma once
// A customer group as the floor's objects see it: the table it sits at and the kitchen cooking
// its meal read and move it through this. The group itself stands among the figures, above the
// objects.
#include "core/Types.h"
#include "progress/EnumNames.h"
#include "restaurant/objects/GameplayObject.h"

class cTable;

class iSeatedGroup : public iGMObject {
public:
    using iGMObject::iGMObject;

    virtual ePeopleState getState() const = 0;
    virtual void setState(ePeopleState state, bool queued) = 0;
    virtual i32 getMood() const = 0;
    // Clamped to 0..9; nothing else happens.
    virtual void setMood(i32 mood) = 0;
    virtual i32 getMemberCount() const = 0;
    // Whether the group, dragged over the table, may sit at it.
    virtual bool acceptsTable(const cTable* table) const = 0;
    virtual i32 getReservedTableNumber() const = 0;
    virtual bool hasSnackOrder() const = 0;
    virtual void setSnackOrder(bool on) = 0;
    virtual f32 getTimerLeft() const = 0;
    virtual f32 getTimerLength() const = 0;
    virtual void setBonusWindow(f32 seconds) = 0;
    virtual bool isFoodWindowArmed() const = 0;
    virtual void setFoodWindowArmed(bool on) = 0;
    // inc_mood_food.
    virtual f32 getIncMoodFood() const = 0;
};
