#include "restaurant/tutorial/TutorialScripts.h"

#include <algorithm>
#include <vector>

#include "core/Conversions.h"
#include "progress/UserData.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"

const char* const kTutorialVipGroupTarget = "VIP_GROUP";
const char* const kTutorialHeadGroupTarget = "HEAD_GROUP";
const char* const kTutorialDishTarget = "DISH";
const char* const kTutorialPlateDishTarget = "DISH_ON_PLATE_";
const char* const kTutorialFreeTableTarget = "FREE_TABLE_";
const char* const kTutorialUnservedTableTarget = "UNSERVED_TABLE_";
const char* const kTutorialUnpaidTableTarget = "UNPAID_TABLE_";
const char* const kTutorialDirtyTableTarget = "DIRTY_TABLE_";

// ---- the scripts ----

namespace {

// What a kind of table or plate arrow follows, by number, built once: a step that follows them
// allocates nothing.
class cNumberedTargets {
public:
    explicit cNumberedTargets(const char* prefix) : m_prefix(prefix) {}
    const LMH::String& name(i32 number) {
        while (i32(m_names.size()) <= number) m_names.push_back(m_prefix + LMH::toString(i32(m_names.size())));
        return m_names[std::size_t(number)];
    }

private:
    LMH::String m_prefix;
    std::vector<LMH::String> m_names;
};

// One set of names for each kind.
template <const char* const& Prefix>
cNumberedTargets& targets() {
    static cNumberedTargets names(Prefix);
    return names;
}

// The target's arrows point at the place while it is there, and are out of sight while not.
void follow(const LMH::String& target, bool there, const sVector2& place) {
    cGMTutorialArrow::followTarget(target, there ? &place : nullptr);
}

typedef eTutorialStep S;

constexpr i32 step(S value) { return i32(value); }

// What every row reads and does, over the manager and the level.
class cScript {
public:
    cScript(cTutorialManager& manager, iTutorialWorld& world) : m(manager), w(world) {}

    // Shows a changed step (when it is one the script shows); false: nothing else this frame.
    bool runsRow(i32 lastShown) {
        if (!m.isStepChanged()) return true;
        if (m.getStep() > -1 && m.getStep() <= lastShown) m.showStep();
        return false;
    }

    i32 tables() const { return w.getTableCount(); }
    i32 tableIndex(i32 number) const {
        for (i32 t = 0; t < tables(); ++t)
            if (w.getTableNumber(t) == number) return t;
        return -1;
    }
    void lockTable(i32 number, bool on) {
        const i32 t = tableIndex(number);
        if (t >= 0) w.setTableLocked(t, on);
    }
    void keepDirtyPlates(i32 number, bool on) {
        const i32 t = tableIndex(number);
        if (t >= 0) w.setKeepDirtyPlates(t, on);
    }
    void lockAllTables(bool on) {
        for (i32 t = 0; t < tables(); ++t) w.setTableLocked(t, on);
    }
    // Every table that is not free is locked; true when there is one.
    bool lockTakenTables() {
        bool taken = false;
        for (i32 t = 0; t < tables(); ++t) {
            if (w.isTableFree(t)) continue;
            w.setTableLocked(t, true);
            taken = true;
        }
        return taken;
    }
    // The level has the table and it is free.
    bool tableFree(i32 number) const {
        const i32 t = tableIndex(number);
        return t >= 0 && w.isTableFree(t);
    }
    // A table's arrows point at it while it still waits for what the step asks; a done table's go.
    template <class Waits>
    void pointAtTables(cNumberedTargets& targets, Waits waits) {
        for (i32 t = 0; t < tables(); ++t) {
            const i32 number = w.getTableNumber(t);
            if (number < 0) continue;
            follow(targets.name(number), waits(t), w.getTablePlace(t));
        }
    }
    // Until a group sits there.
    void pointAtFreeTables() {
        pointAtTables(targets<kTutorialFreeTableTarget>(), [this](i32 t) { return w.isTableFree(t); });
    }
    // While its group has ordered and waits for the food.
    void pointAtUnservedTables() {
        pointAtTables(targets<kTutorialUnservedTableTarget>(), [this](i32 t) { return inState(t, ePeopleState::SIT_WAIT); });
    }
    // From when its group sits until it has paid and leaves.
    void pointAtUnpaidTables() {
        pointAtTables(targets<kTutorialUnpaidTableTarget>(), [this](i32 t) { return unpaid(t); });
    }
    // From when its group has paid or left until its dishes are taken.
    void pointAtDirtyTables() {
        pointAtTables(targets<kTutorialDirtyTableTarget>(), [this](i32 t) { return !w.isTableFree(t) && !unpaid(t); });
    }
    // A group that has paid or walked out stays at its table through its fade-out and until the
    // table lets it go: it never owes again.
    bool unpaid(i32 t) const { return w.hasGroup(t) && !cPeople::hasLeftTable(w.getGroupState(t)); }
    // The group at the head of the line, while one stands there.
    void pointAtHeadGroup() {
        static const LMH::String target(kTutorialHeadGroupTarget);
        sVector2 place;
        follow(target, w.findHeadGroupInLine(place), place);
    }
    // A dish on the counter, while one waits there.
    void pointAtDish() {
        static const LMH::String target(kTutorialDishTarget);
        sVector2 place;
        bool there = false;
        for (i32 i = 0; i < cKitchen::kPlateCount && !there; ++i) there = w.findDishOnPlate(i, place);
        follow(target, there, place);
    }
    // Each plate's dish, while it waits there.
    void pointAtEachDish() {
        for (i32 i = 0; i < cKitchen::kPlateCount; ++i) {
            sVector2 place;
            follow(targets<kTutorialPlateDishTarget>().name(i + 1), w.findDishOnPlate(i, place), place);
        }
    }
    bool inState(i32 t, ePeopleState state) const { return w.hasGroup(t) && w.getGroupState(t) == state; }
    bool anyGroupIn(ePeopleState state) const {
        for (i32 t = 0; t < tables(); ++t)
            if (inState(t, state)) return true;
        return false;
    }
    // Every seated group (skipping locked tables when asked) is in the state; each that is gets
    // its table locked in the same pass. Tables without a group don't count.
    bool everyGroupInLocking(ePeopleState state, bool unlockedOnly) {
        bool all = true;
        for (i32 t = 0; t < tables(); ++t) {
            if (!w.hasGroup(t) || (unlockedOnly && w.isTableLocked(t))) continue;
            if (w.getGroupState(t) == state) {
                w.setTableLocked(t, true);
            } else {
                all = false;
            }
        }
        return all;
    }
    bool allTablesFree() const {
        for (i32 t = 0; t < tables(); ++t)
            if (!w.isTableFree(t)) return false;
        return true;
    }
    bool handHolds(eItemType type) const {
        return w.getHandItem(0) == i32(type) || w.getHandItem(1) == i32(type);
    }
    bool bothHandsHold(i32 item) const { return w.getHandItem(0) == item && w.getHandItem(1) == item; }
    bool bothHandsHold(eItemType type) const { return bothHandsHold(i32(type)); }
    bool handsEmpty() const { return bothHandsHold(kNoItem); }
    bool noHint() const { return getLiveTutorialHints().empty(); }
    void freeze(bool on) { m.getHost().setTimeFrozen(on); }
    void lock(eTutorialObject object, bool on) { w.setLocked(object, on); }
    void next() { m.nextStep(); }
    void go(S target) { m.setStep(step(target)); }
    void finish() {
        m.nextStep();
        m.setFinished(true);
    }

    cTutorialManager& m;
    iTutorialWorld& w;
};

void endFirstLevel(cScript& s) {
    s.w.setSingleTarget(false);
    s.finish();
}

void level0(cScript& s) {
    iTutorialWorld& w = s.w;
    if (w.getTimeLeft() < 4.0f) w.activateLine();
    if (!s.runsRow(step(S::L1_WELL_DONE))) return;
    switch (s.m.getStep()) {
        case -1:
            if (w.getLineGroupCount() == 0) return;
            s.lockTable(1, true);
            s.lockTable(2, true);
            w.setArrivalsHeld(true);
            s.lock(eTutorialObject::LINE, true);
            s.lock(eTutorialObject::TRASH, true);
            s.lock(eTutorialObject::ORDER, true);
            w.setSingleTarget(true);
            s.next();
            s.freeze(true);
            return;
        case step(S::L1_WELCOME):
            if (s.noHint()) s.next();
            return;
        case step(S::L1_HERE_ARE_TWO_TABLES):
            if (!s.noHint()) return;
            s.next();
            s.lock(eTutorialObject::LINE, false);
            s.lockTable(2, false);
            return;
        case step(S::L1_CUSTOMERS_DRAG):
            // A group grabbed and dropped within one frame is never seen dragged: it is seen seated.
            if (s.lockTakenTables()) {
                s.go(S::L1_CUSTOMERS_WAIT_FOR_MENU);
            } else if (w.isGroupDragged()) {
                s.next();
            }
            return;
        case step(S::L1_CUSTOMERS_SIT):
            if (s.lockTakenTables()) {
                s.next();
            } else if (!w.isGroupDragged()) {
                // Dropped back in the line: drag again.
                s.go(S::L1_CUSTOMERS_DRAG);
            }
            return;
        case step(S::L1_CUSTOMERS_WAIT_FOR_MENU):
            for (i32 t = 0; t < s.tables(); ++t) {
                if (!s.inState(t, ePeopleState::SIT_HELLO)) continue;
                w.setTableLocked(t, false);
                s.next();
            }
            return;
        case step(S::L1_CUSTOMERS_TAKE_ORDER):
            if (!s.handHolds(eItemType::ORDER)) return;
            s.next();
            s.lock(eTutorialObject::ORDER, false);
            return;
        case step(S::L1_TAKE_ORDER_TO_STATION):
            if (s.handsEmpty()) s.next();
            return;
        case step(S::L1_WAIT_FOR_FOOD):
            if (w.hasKitchenFood()) s.next();
            return;
        case step(S::L1_TAKE_FOOD):
            if (!s.handHolds(eItemType::FOOD)) return;
            s.lock(eTutorialObject::TRASH, true);
            s.next();
            return;
        case step(S::L1_SERVE_FOOD):
            if (!s.handsEmpty()) return;
            s.lock(eTutorialObject::TRASH, true);
            s.lockTable(1, true);
            s.lockTable(2, true);
            s.next();
            return;
        case step(S::L1_WAIT_FOR_EAT):
            for (i32 t = 0; t < s.tables(); ++t) {
                if (!s.inState(t, ePeopleState::SIT_HELLO)) continue;
                s.lockTable(1, false);
                s.lockTable(2, false);
                s.keepDirtyPlates(1, true);
                s.keepDirtyPlates(2, true);
                s.next();
            }
            return;
        case step(S::L1_COLLECT_MONEY):
            s.pointAtUnpaidTables();
            if (!s.anyGroupIn(ePeopleState::EXIT_HAPPY)) return;
            s.lockAllTables(true);
            s.next();
            return;
        case step(S::L1_TIP):
            for (i32 t = 0; t < s.tables(); ++t)
                if (w.hasGroup(t)) return;
            if (!s.noHint()) return;
            s.lockTable(2, false);
            s.keepDirtyPlates(1, false);
            s.keepDirtyPlates(2, false);
            s.next();
            return;
        case step(S::L1_TAKE_DIRTY_DISHES):
            if (!s.handHolds(eItemType::DIRTY_PLATE)) return;
            s.lockAllTables(true);
            s.lock(eTutorialObject::TRASH, false);
            s.next();
            return;
        case step(S::L1_DROP_OFF_DISHES):
            if (!s.handsEmpty()) return;
            s.lockAllTables(false);
            s.next();
            s.freeze(false);
            return;
        case step(S::L1_NEXT_CUSTOMERS):
            // The arrow points at the group from when it stands in the line until the player takes
            // it, as for the first group; one grabbed and dropped within one frame is seen seated.
            s.pointAtHeadGroup();
            w.setArrivalsHeld(false);
            if (!s.lockTakenTables() && !w.isGroupDragged()) return;
            s.lock(eTutorialObject::ORDER, true);
            s.next();
            return;
        case step(S::L1_CUSTOMERS_SIT_2): {
            s.pointAtFreeTables();
            bool all = true;
            for (i32 t = 0; t < s.tables(); ++t) {
                if (w.hasGroup(t)) {
                    w.setTableLocked(t, true);
                } else {
                    all = false;
                }
            }
            if (!all) return;
            // The two groups call the waiter together: the one still reading is not waited for.
            f32 shortest = 1.0f;
            for (i32 t = 0; t < s.tables(); ++t)
                shortest = std::min(shortest, s.inState(t, ePeopleState::SIT_ORDER_FOOD) ? w.getGroupTimer(t) : 0.0f);
            for (i32 t = 0; t < s.tables(); ++t)
                if (s.inState(t, ePeopleState::SIT_ORDER_FOOD)) w.setGroupTimer(t, shortest);
            s.next();
            return;
        }
        case step(S::L1_WAIT_FOR_CUSTOMERS_ORDER):
            for (i32 t = 0; t < s.tables(); ++t)
                if (w.hasGroup(t) && w.getGroupState(t) != ePeopleState::SIT_HELLO) return;
            s.lockTable(2, false);
            s.next();
            return;
        case step(S::L1_TAKE_FIRST_ORDER):
            if (!s.handHolds(eItemType::ORDER)) return;
            s.lockTable(1, false);
            s.next();
            return;
        case step(S::L1_TAKE_SECOND_ORDER):
            if (!s.bothHandsHold(eItemType::ORDER)) return;
            s.lock(eTutorialObject::KITCHEN, true);
            s.next();
            return;
        case step(S::L1_COMBO):
            if (!s.noHint()) return;
            s.next();
            s.lock(eTutorialObject::ORDER, false);
            s.lockAllTables(true);
            return;
        case step(S::L1_TAKE_BOTH_ORDERS_TO_STATION):
            if (s.handsEmpty()) s.next();
            return;
        case step(S::L1_WAIT_FOR_BOTH_FOOD):
            if (!w.hasKitchenFood()) return;
            s.lock(eTutorialObject::KITCHEN, false);
            s.lock(eTutorialObject::TRASH, true);
            // From the two dishes on, clicks queue as in the rest of the game: a quick second
            // click is not lost. The locks still keep the order of the lesson.
            w.setSingleTarget(false);
            s.next();
            return;
        case step(S::L1_TAKE_BOTH_FOOD):
            s.pointAtEachDish();
            // The tables open once both dishes are clicked, so that a table clicked right after
            // them is queued; the step goes on once both are in hand.
            if (w.getHandsToHold(i32(eItemType::FOOD)) < 2) return;
            s.lockAllTables(false);
            if (s.bothHandsHold(eItemType::FOOD)) s.next();
            return;
        case step(S::L1_SERVE_BOTH_FOOD):
            s.pointAtUnservedTables();
            for (i32 t = 0; t < s.tables(); ++t)
                if (s.inState(t, ePeopleState::SIT_EAT)) w.setTableLocked(t, true);
            if (!s.handsEmpty()) return;
            s.next();
            s.lockAllTables(true);
            return;
        case step(S::L1_BONUS_POINTS_FOR_ACTION): {
            bool all = true;
            for (i32 t = 0; t < s.tables(); ++t) {
                if (s.inState(t, ePeopleState::SIT_HELLO)) {
                    w.setTableLocked(t, true);
                } else {
                    all = false;
                }
            }
            if (!all) return;
            for (i32 t = 0; t < s.tables(); ++t) {
                w.setTableLocked(t, false);
                w.setKeepDirtyPlates(t, true);
            }
            s.next();
            return;
        }
        case step(S::L1_COLLECT_BOTH_MONEY):
            s.pointAtUnpaidTables();
            if (!s.everyGroupInLocking(ePeopleState::EXIT_HAPPY, false)) return;
            for (i32 t = 0; t < s.tables(); ++t) {
                w.setTableLocked(t, false);
                w.setKeepDirtyPlates(t, false);
            }
            s.lock(eTutorialObject::TRASH, true);
            s.next();
            return;
        case step(S::L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES):
            s.pointAtDirtyTables();
            // The same for the bin once both tables' dishes are clicked.
            if (w.getHandsToHold(i32(eItemType::DIRTY_PLATE)) < 2) return;
            s.lock(eTutorialObject::TRASH, false);
            if (!s.bothHandsHold(eItemType::DIRTY_PLATE)) return;
            s.next();
            // Past closing time "keep serving" no longer fits, and its open hint would hold the
            // day's end: the lesson ends here.
            if (w.getTimeLeft() <= 0.0f) endFirstLevel(s);
            return;
        case step(S::L1_WELL_DONE):
            if (s.noHint()) endFirstLevel(s);
            return;
        default:
            return;
    }
}

// What the colour lesson holds while the customers stand still.
const eTutorialObject kColorLessonLocks[] = {eTutorialObject::TRASH, eTutorialObject::KITCHEN, eTutorialObject::ORDER,
                                             eTutorialObject::LINE};

void level2(cScript& s) {
    iTutorialWorld& w = s.w;
    if (!s.runsRow(step(S::L3_NOW_TRY_ON_YOUR_OWN))) return;
    switch (s.m.getStep()) {
        case -1:
            for (eTutorialObject object : kColorLessonLocks) s.lock(object, true);
            s.lockAllTables(true);
            s.lockTable(1, false);
            w.setGameSpeedFactor(0.0f);
            s.freeze(true);
            w.callNextGroup();
            s.go(S::L3_LETS_PRACTICE_COLOR_COMBOS);
            return;
        case step(S::L3_LETS_PRACTICE_COLOR_COMBOS):
            if (!s.noHint()) return;
            s.lock(eTutorialObject::LINE, false);
            s.next();
            return;
        case step(S::L3_DRAG_BLUE_CUSTOMERS_1):
            // Seated within one frame, the group was never seen over the table.
            if (!s.tableFree(1)) {
                s.go(S::L3_COLOR_COMBO_1);
            } else if (w.isGroupDragged() && w.getDragTargetTable() == 1) {
                s.next();
            }
            return;
        case step(S::L3_WILL_GET_100_POINTS):
            if (w.isGroupDragged()) return;
            s.go(s.tableFree(1) ? S::L3_DRAG_BLUE_CUSTOMERS_1 : S::L3_COLOR_COMBO_1);
            return;
        case step(S::L3_COLOR_COMBO_1):
            if (!s.noHint()) return;
            s.lockTable(2, false);
            w.callNextGroup();
            s.next();
            return;
        case step(S::L3_DRAG_BLUE_CUSTOMERS_2):
            if (!s.tableFree(2)) {
                s.go(S::L3_COLOR_COMBO_2);
            } else if (w.isGroupDragged() && w.getDragTargetTable() == 2) {
                s.next();
            }
            return;
        case step(S::L3_WILL_GET_200_POINTS):
            if (w.isGroupDragged()) return;
            s.go(s.tableFree(2) ? S::L3_DRAG_BLUE_CUSTOMERS_2 : S::L3_COLOR_COMBO_2);
            return;
        case step(S::L3_COLOR_COMBO_2):
            if (s.noHint()) s.next();
            return;
        case step(S::L3_NOW_TRY_ON_YOUR_OWN):
            if (!s.noHint()) return;
            for (eTutorialObject object : kColorLessonLocks) s.lock(object, false);
            s.lockAllTables(false);
            w.setGameSpeedFactor(1.0f);
            s.freeze(false);
            s.finish();
            return;
        default:
            return;
    }
}

void level4(cScript& s) {
    iTutorialWorld& w = s.w;
    if (!s.runsRow(step(S::L5_NOW_REPEAT))) return;
    switch (s.m.getStep()) {
        case -1:
            s.lock(eTutorialObject::LINE, true);
            if (w.getLineGroupCount() < 4) return;
            s.freeze(true);
            s.lock(eTutorialObject::LINE, false);
            s.go(S::L5_SEAT_ALL_CUSTOMERS);
            return;
        case step(S::L5_SEAT_ALL_CUSTOMERS): {
            // The groups behind walk up as each is seated, bigger ones among them.
            s.pointAtHeadGroup();
            bool full = true;
            for (i32 t = 0; t < s.tables(); ++t) {
                if (w.isTableFree(t)) {
                    full = false;
                } else {
                    w.setTableLocked(t, true);
                }
            }
            if (!full) return;
            s.lockAllTables(false);
            s.lock(eTutorialObject::KITCHEN, true);
            s.next();
            return;
        }
        case step(S::L5_WAIT_FOR_ORDERS):
        case step(S::L5_WAIT_FOR_MONEY):
            if (!s.anyGroupIn(ePeopleState::SIT_HELLO)) return;
            s.lockAllTables(false);
            if (s.m.getStep() == step(S::L5_WAIT_FOR_MONEY)) w.setNoRepeatTarget(true);
            s.next();
            return;
        case step(S::L5_TAKE_ALL_ORDERS):
            if (!s.everyGroupInLocking(ePeopleState::SIT_WAIT, false)) return;
            s.lockAllTables(false);
            s.lock(eTutorialObject::KITCHEN, false);
            s.lock(eTutorialObject::TRASH, true);
            s.next();
            return;
        case step(S::L5_WAIT_FOR_FOOD):
            if (w.hasKitchenFood()) s.next();
            return;
        case step(S::L5_SERVE_ALL_FOOD):
            // The dishes are taken from any plate, and the kitchen fills the first free one.
            s.pointAtDish();
            if (!s.everyGroupInLocking(ePeopleState::SIT_EAT, true)) return;
            s.lockAllTables(false);
            s.lock(eTutorialObject::TRASH, false);
            s.lockAllTables(true);
            s.lock(eTutorialObject::LINE, true);
            s.next();
            return;
        case step(S::L5_COLLECT_ALL_MONEY):
            s.pointAtUnpaidTables();
            if (!s.everyGroupInLocking(ePeopleState::EXIT_HAPPY, true)) return;
            s.lockAllTables(false);
            s.lock(eTutorialObject::LINE, true);
            s.next();
            return;
        case step(S::L5_CLEAR_ALL_TABLES):
            if (!s.allTablesFree()) return;
            s.freeze(false);
            w.setArrivalsHeld(false);
            w.setNoRepeatTarget(false);
            s.next();
            return;
        case step(S::L5_NOW_REPEAT):
            if (!s.noHint()) return;
            s.freeze(false);
            s.lock(eTutorialObject::LINE, false);
            s.finish();
            return;
        default:
            return;
    }
}

void level10(cScript& s) {
    iTutorialWorld& w = s.w;
    if (!s.runsRow(step(S::L11_SERVE_DRIVE_THRU_CUSTOMER))) return;
    if (!w.hasObject(eTutorialObject::DRIVE)) return;
    if (s.m.getStep() == -1) {
        if (w.getDriveCarState() == cDrive::CAR_AT_WINDOW) s.go(S::L11_SERVE_DRIVE_THRU_CUSTOMER);
    } else if (s.m.getStep() == step(S::L11_SERVE_DRIVE_THRU_CUSTOMER)) {
        if (w.getDriveTaskState() == TASK_DRIVE_FOOD_DUE || w.getDriveCarState() == cDrive::CAR_LEAVING_ANGRY)
            s.finish();
    }
}

void level12(cScript& s) {
    iTutorialWorld& w = s.w;
    if (!s.runsRow(step(S::L13_DONE))) return;
    if (!w.hasObject(eTutorialObject::PHONE)) return;
    switch (s.m.getStep()) {
        case -1:
            if (w.getPhoneState() != PHONE_RINGING) return;
            s.go(S::L13_PICK_UP_THE_PHONE);
            s.lock(eTutorialObject::LINE, true);
            w.holdRinging(true);
            return;
        case step(S::L13_PICK_UP_THE_PHONE):
            if (w.getPhoneState() != PHONE_IDLE) return;
            s.go(w.getLineGroupCount() == 0 ? S::L13_SEAT_VIP_CUSTOMERS_1 : S::L13_SEAT_VIP_CUSTOMERS_2);
            s.lock(eTutorialObject::LINE, false);
            w.holdRinging(false);
            return;
        case step(S::L13_SEAT_VIP_CUSTOMERS_1):
        case step(S::L13_SEAT_VIP_CUSTOMERS_2): {
            // The pair walks up the line as the groups ahead are seated.
            sVector2 pair;
            static const LMH::String vipGroup(kTutorialVipGroupTarget);
            follow(vipGroup, w.findVipGroupInLine(pair), pair);
            // A level without table 2 has nothing to teach here.
            const i32 t = s.tableIndex(2);
            if (t >= 0 && w.isTableFree(t) && w.isTableReserved(t)) return;
            s.go(S::L13_DONE);
            s.m.setFinished(true);
            return;
        }
        case step(S::L13_DONE):
            // The note stays until the player closes it.
            if (s.noHint()) s.next();
            return;
        default:
            return;
    }
}

void level13(cScript& s) {
    iTutorialWorld& w = s.w;
    if (!s.runsRow(step(S::L14_RUN_AND_SING))) return;
    if (!w.hasObject(eTutorialObject::PODIUM)) return;
    if (s.m.getStep() == -1) {
        if (w.getPodiumState() == cPodium::READY && w.getLineGroupCount() > 0) s.go(S::L14_RUN_AND_SING);
    } else if (s.m.getStep() == step(S::L14_RUN_AND_SING)) {
        if (w.isWaiterEntertaining() || w.getLineGroupCount() == 0) s.finish();
    }
}

}  // namespace

bool runCareerTutorialScript(i32 level, cTutorialManager& manager, iTutorialWorld& world) {
    cScript script(manager, world);
    switch (level) {
        case 0: level0(script); return true;
        case 2: level2(script); return true;
        case 4: level4(script); return true;
        case 10: level10(script); return true;
        case 12: level12(script); return true;
        case 13: level13(script); return true;
        default: return false;
    }
}

void runEndlessTutorialScript(cTutorialManager& manager, iTutorialWorld& world) {
    cScript s(manager, world);
    if (!s.runsRow(step(S::ENDLESS_UPGRADE))) return;
    switch (manager.getStep()) {
        case -1:
            s.go(S::ENDLESS_WELCOME);
            world.setArrivalsHeld(true);
            s.lock(eTutorialObject::LINE, true);
            s.freeze(true);
            return;
        case step(S::ENDLESS_WELCOME):
            if (s.noHint()) s.next();
            return;
        case step(S::ENDLESS_STARS):
            if (!s.noHint()) return;
            // The step between waits for the first level-up and shows nothing.
            s.next();
            manager.clearStepChanged();
            world.setArrivalsHeld(false);
            s.lock(eTutorialObject::LINE, false);
            s.freeze(false);
            return;
        case step(S::ENDLESS_STARS) + 1:
            if (world.getUpgradePicks() > 0) s.next();
            return;
        case step(S::ENDLESS_UPGRADE):
            if (!s.noHint()) return;
            s.next();
            manager.storeEndlessComplete();
            manager.setFinished(true);
            return;
        default:
            return;
    }
}

void releaseTutorialHolds(cTutorialManager& manager, iTutorialWorld& world) {
    for (eTutorialObject object : {eTutorialObject::TRASH, eTutorialObject::KITCHEN, eTutorialObject::DRIVE,
                                   eTutorialObject::PODIUM, eTutorialObject::SNACK, eTutorialObject::DRINK,
                                   eTutorialObject::ORDER, eTutorialObject::PHONE})
        world.setLocked(object, false);
    // Kept plates would leave their tables taken for good, and the level would never end.
    for (i32 t = 0; t < world.getTableCount(); ++t) {
        world.setTableLocked(t, false);
        world.setKeepDirtyPlates(t, false);
        world.setColorMatchRequired(t, false);
    }
    world.holdRinging(false);
    world.setGameSpeedFactor(1.0f);
    world.setLocked(eTutorialObject::LINE, false);
    manager.getHost().setTimeFrozen(false);
    world.setArrivalsHeld(false);
    world.setSingleTarget(false);
    world.setNoRepeatTarget(false);
}
