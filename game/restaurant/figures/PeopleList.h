#pragma once
// The waiting line: the level's arrival schedule, the slots groups stand in, VIP reservations
// booked over the phone, the groups the endless mode deals itself, and the drag and drop that
// seats a group at a table. It tells the rest of the level how many groups wait and how much
// faster the level runs for that.
#include <list>
#include <vector>

#include "core/Singleton.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/GameplayObject.h"
#include "restaurant/objects/WaitingLine.h"

class cPeople;
class cTable;

// The singleton comes first: a second line throws before it joins the location.
class cPeopleList : public Singleton<cPeopleList>, public iGMObject, public iWaitingLine {
public:
    static constexpr i32 kEndlessEntries = 16;
    static const char* const kIni;

    // Under the location; a second line throws "Object already exists.".
    explicit cPeopleList(UI::cControl* parent);
    ~cPeopleList() override;

    eObjectKind getKind() const override { return eObjectKind::PEOPLE_LIST; }
    // Shown, enabled and active; the line file.
    void create() override;
    // Capacity, speeds, slots; in the endless mode the world's "PEOPLE_LINE" table.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    // The group arrives after that many seconds (all times count down together).
    void scheduleGroup(cPeople* group, f32 seconds);
    // Books a VIP group of that many members for the table; with a snack, one of its two snack
    // flags is set.
    void addReservation(i32 memberCount, i32 tableNumber, bool withSnack) override;
    // The phone was answered: the first pending reservation is confirmed; nothing when none waits.
    void confirmReservation() override;
    // The phone's call was missed: the first pending reservation is dropped and released.
    void dropReservation() override;
    // Free slots take confirmed reservations, then at most one due scheduled group.
    void fillLine();
    // Every waiting group but the VIPs: mood + delta (0..9), happy or angry faces, applause.
    void changeMood(i32 delta, bool quiet) override;
    // Every dragged group flies back to its slot.
    void cancelDrag();
    bool isEmpty() const { return getGroupCount() == 0; }
    i32 getGroupCount() const;
    // The level runs this much faster with n groups waiting; 1 with none.
    f32 getTimeFactor() const;

    // Set by the location from the level data; clamped to 0..9 when a group steps in.
    void setStartMood(i32 mood) { m_startMood = mood; }
    bool isArrivalDue() const { return m_arrivalDue; }
    void setArrivalDue(bool on) { m_arrivalDue = on; }
    bool areArrivalsHeld() const { return m_arrivalsHeld; }
    void setArrivalsHeld(bool on) { m_arrivalsHeld = on; }
    // Raised at each endless level-up, up to 5.
    i32 getHighestColor() const { return m_highestColor; }
    void setHighestColor(i32 color) { m_highestColor = color; }
    u32 getCapacity() const { return m_capacity; }
    cPeople* getSlot(u32 index) const { return index < m_slots.size() ? m_slots[index] : nullptr; }
    const sVector2& getSlotPosition(u32 index) const { return m_slotPositions[index]; }
    const std::list<cPeople*>& getSchedule() const { return m_schedule; }
    const std::list<f32>& getArrivalTimes() const { return m_arrivalTimes; }
    const std::list<cPeople*>& getPendingReservations() const { return m_pending; }
    const std::list<cPeople*>& getConfirmedReservations() const { return m_confirmed; }
    f32 getMoveSpeed() const { return m_moveSpeed; }
    f32 getFlySpeed() const { return m_flySpeed; }

    // The endless tables' deal: each entry once before any repeats.
    i32 pickEndlessGroupSize();
    f64 pickEndlessInterval();

    // Mouse handlers.
    void onPress();
    void onRelease();

private:
    void stepArrivals();
    void generateEndless();
    void leaveLine();
    void compact();
    void hoverPass();
    void move();
    void drop(cPeople* group);
    cTable* findTable(i32 number) const;

    std::list<cPeople*> m_schedule;
    std::vector<cPeople*> m_slots;
    std::list<cPeople*> m_pending;
    std::list<cPeople*> m_confirmed;
    std::list<f32> m_arrivalTimes;
    i32 m_startMood = 0;
    bool m_arrivalDue = false;
    i32 m_highestLook = 3;
    i32 m_highestColor = 2;
    f32 m_moveSpeed = 0.0f;
    f32 m_flySpeed = 0.0f;
    std::vector<sVector2> m_slotPositions;
    i32 m_endlessSizes[kEndlessEntries];
    bool m_sizeUsed[kEndlessEntries] = {};
    f64 m_endlessIntervals[kEndlessEntries] = {};
    bool m_intervalUsed[kEndlessEntries] = {};
    std::vector<f32> m_timeFactors;
    u32 m_capacity = 0;
    bool m_arrivalsHeld = false;
};
