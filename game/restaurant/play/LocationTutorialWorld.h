#pragma once
// The tutorial's view of the running level: the location and its objects. The location hands it
// to the tutorial (setLevelTutorialWorld), which stands below it.
#include <vector>

#include "restaurant/tutorial/TutorialScripts.h"

class cGMLocation;
class cTable;

// The location of the running level and its objects.
class cLocationTutorialWorld : public iTutorialWorld {
public:
    // Takes this frame's copy of the location's tables.
    void bind(cGMLocation& location);

    UI::cControl* getHintParent() override;
    i32 getTableCount() const override { return i32(m_tables.size()); }
    i32 getTableNumber(i32 table) const override;
    bool hasGroup(i32 table) const override;
    ePeopleState getGroupState(i32 table) const override;
    f32 getGroupTimer(i32 table) const override;
    void setGroupTimer(i32 table, f32 seconds) override;
    bool isTableFree(i32 table) const override;
    sVector2 getTablePlace(i32 table) const override;
    bool isTableReserved(i32 table) const override;
    bool isTableLocked(i32 table) const override;
    void setTableLocked(i32 table, bool on) override;
    void setKeepDirtyPlates(i32 table, bool on) override;
    void setColorMatchRequired(i32 table, bool on) override;
    bool hasObject(eTutorialObject object) const override;
    void setLocked(eTutorialObject object, bool on) override;
    i32 getLineGroupCount() const override;
    void setArrivalsHeld(bool on) override;
    void callNextGroup() override;
    void activateLine() override;
    bool isGroupDragged() const override;
    bool findVipGroupInLine(sVector2& place) const override;
    bool findHeadGroupInLine(sVector2& place) const override;
    i32 getDragTargetTable() const override;
    i32 getHandItem(i32 hand) const override;
    i32 getHandsToHold(i32 item) const override;
    bool isWaiterEntertaining() const override;
    void setSingleTarget(bool on) override;
    void setNoRepeatTarget(bool on) override;
    bool hasKitchenFood() const override;
    bool findDishOnPlate(i32 plate, sVector2& place) const override;
    i32 getDriveCarState() const override;
    i32 getDriveTaskState() const override;
    i32 getPhoneState() const override;
    void holdRinging(bool on) override;
    i32 getPodiumState() const override;
    f32 getTimeLeft() const override;
    void setGameSpeedFactor(f32 factor) override;
    i32 getUpgradePicks() const override;
    void decideTutorialPatience() override;

private:
    iGMObject* object(eTutorialObject kind) const;
    // The control's point in the location's units, whatever its parent.
    sVector2 placeInLocation(UI::cControl& control) const;
    sVector2 worldToLocation(const sVector2& point) const;

    cGMLocation* m_location = nullptr;
    // The scripts' actions may change the location's list while they run.
    std::vector<cTable*> m_tables;
};

// The running location's world, bound for this frame; null while no location runs.
iTutorialWorld* runningLocationTutorialWorld();
