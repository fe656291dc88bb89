/*
 * Runs the restaurant's waiting line of customer groups. Scheduled groups count down to their
 * arrivals. Confirmed VIP reservations and due groups step into free slots. Seated or deleted
 * groups leave, and the rest close up and glide toward their slot positions. Each frame's update
 * runs these steps in a fixed order. The mouse handlers drag a group by one member and seat it at
 * the hovered table, which scores the drop.
 */
#include "restaurant/figures/PeopleList.h"

#include <cmath>
#include <cstdlib>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Log.h"
#include "core/Random.h"
#include "progress/UserData.h"
#include "restaurant/effects/SeatingFx.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/objects/Chair.h"
#include "restaurant/objects/EndlessDeal.h"
#include "restaurant/objects/Table.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

const char* const cPeopleList::kIni = "config/game/objects/people_list.ini";

cPeopleList::cPeopleList(UI::cControl* parent) : iGMObject(parent) {
    // Each endless group size starts at 1 and is replaced only when load reads the endless table.
    for (i32& size : m_endlessSizes) size = 1;
}

cPeopleList::~cPeopleList() = default;

void cPeopleList::create() {
    iGMObject::create();
    show();
    enable();
    activate();
    // The line reads its own file with an empty section name.
    load(UI::requireIni(LMH::String(kIni)), LMH::String());
}

void cPeopleList::onEnable() {
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cPeopleList::onPress));
    addButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &cPeopleList::onRelease));
    addButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &cPeopleList::cancelDrag));
}

void cPeopleList::onDisable() {
    // Removal uses the same three delegates that onEnable added, so every enable must be paired
    // with a disable.
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cPeopleList::onPress));
    removeButtonHandler(CONTROL_LEFT_UP, makeDelegate(this, &cPeopleList::onRelease));
    removeButtonHandler(CONTROL_LEFT_CANCEL, makeDelegate(this, &cPeopleList::cancelDrag));
}

void cPeopleList::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    LMH::fromString(ini.getValue("COMMON", "queue_max_size"), m_capacity);
    // Slots, time factors and positions all take the capacity as their size, so each index below
    // queue_max_size is valid in all three.
    m_slots.resize(m_capacity, nullptr);
    m_timeFactors.resize(m_capacity, 1.0f);
    m_slotPositions.resize(m_capacity);
    LMH::fromString(ini.getValue("COMMON", "move_speed"), m_moveSpeed);
    LMH::fromString(ini.getValue("COMMON", "fly_speed"), m_flySpeed);
    // The groups are numbered from 1 in the file: slot 0 reads GROUP_1, and slot capacity-1 reads
    // GROUP_<capacity>.
    for (u32 i = 1; i <= m_capacity; ++i) {
        const LMH::String group = "GROUP_" + LMH::toString(i);
        LMH::fromString(ini.getValue(group, "position"), m_slotPositions[i - 1]);
        LMH::fromString(ini.getValue(group, "time_koef"), m_timeFactors[i - 1]);
    }
    const cUserData& user = *cUserData::getInstance();
    if (user.mode != eGameMode::ENDLESS) return;
    const iIni& endless = UI::requireIni("config/game/endless_" + user.getWorldNumberText() + ".ini");
    for (i32 i = 0; i < kEndlessEntries; ++i) {
        const LMH::String number = LMH::toString(i);
        i32 size = 1;
        LMH::fromString(endless.getValue("PEOPLE_LINE", "n" + number), size);
        // An out-of-range size is clamped to the nearer bound: n3 = 0 becomes 1, and n3 = 9
        // becomes cPeople::kMaxMembers.
        if (size < 1 || size > cPeople::kMaxMembers) {
            Debug::logLine("game", LEVEL_WARNING,
                           "PEOPLE_LINE n" + number + " = " + LMH::toString(size) + " is kept within 1 to 6.");
            size = size < 1 ? 1 : cPeople::kMaxMembers;
        }
        m_endlessSizes[i] = size;
        LMH::fromString(endless.getValue("PEOPLE_LINE", "t" + number), m_endlessIntervals[i]);
        // Both used flags are cleared here, so a reload starts the deal over.
        m_sizeUsed[i] = m_intervalUsed[i] = false;
    }
}

void cPeopleList::scheduleGroup(cPeople* group, f32 seconds) {
    m_schedule.push_back(group);
    m_arrivalTimes.push_back(seconds);
}

i32 cPeopleList::getGroupCount() const {
    i32 count = 0;
    for (const cPeople* group : m_slots)
        if (group) ++count;
    return count;
}

f32 cPeopleList::getTimeFactor() const {
    const i32 n = getGroupCount();
    // With n groups waiting, the factor is time_koef of GROUP_n; for example, two groups read
    // m_timeFactors[1].
    return n > 0 ? m_timeFactors[n - 1] : 1.0f;
}

// ---- frame ----

void cPeopleList::update() {
    iGMObject::update();
    // Arrivals are stepped before the line fills, so a group whose time runs out is placed in the
    // same frame.
    stepArrivals();
    const cUserData& user = *cUserData::getInstance();
    const bool endless = user.mode == eGameMode::ENDLESS;
    if (endless && user.lives > 0) generateEndless();
    // In the endless mode, running out of lives stops both new groups and placement. Leaving,
    // hover and movement still run.
    if (!endless || user.lives > 0) fillLine();
    leaveLine();
    hoverPass();
    move();
}

void cPeopleList::stepArrivals() {
    const cUserData& user = *cUserData::getInstance();
    // Holding arrivals or running out of level time clears any due arrival as well as stopping the
    // countdown.
    if (m_arrivalsHeld || user.timeLeft <= 0.0f) {
        m_arrivalDue = false;
        return;
    }
    iLevelContext* context = getLevelContext();
    // With an empty schedule or frozen time, the due flag keeps its value from earlier frames.
    if (m_schedule.empty() || (context && context->isTimeFrozen())) return;
    m_arrivalDue = false;
    const f32 step = getLevelTimeStep(*this);
    for (f32& time : m_arrivalTimes) {
        time -= step;
        // Times are clamped at 0 and stay there, so the flag is raised again each frame until
        // fillLine takes the front group. For example, times 0.5 and 3 with a 0.6 step become 0
        // and 2.4, and the flag is raised.
        if (time <= 0.0f) {
            time = 0.0f;
            m_arrivalDue = true;
        }
    }
}

void cPeopleList::fillLine() {
    for (u32 i = 0; i < m_capacity; ++i) {
        if (m_slots[i]) continue;
        cPeople* group = nullptr;
        // Confirmed reservations take free slots before any scheduled group.
        if (!m_confirmed.empty()) {
            group = m_confirmed.front();
            m_confirmed.pop_front();
        } else if (!m_schedule.empty() && m_arrivalDue) {
            group = m_schedule.front();
            m_schedule.pop_front();
            m_arrivalTimes.pop_front();
            // Clearing the flag lets at most one scheduled group in per due flag, however many
            // slots are free. It is the front of the schedule that enters, not necessarily the
            // entry whose time ran out.
            m_arrivalDue = false;
        }
        if (!group) continue;
        m_slots[i] = group;
        group->setPosition(m_slotPositions[i]);
        group->setMood(m_startMood);
        group->setState(ePeopleState::STAND_WAIT, false);
        // The group is placed at its slot position directly, so it does not glide in through move.
        group->appear();
    }
}

void cPeopleList::leaveLine() {
    for (u32 i = 0; i < m_capacity; ++i) {
        cPeople* group = m_slots[i];
        if (!group) continue;
        if (group->getState() == ePeopleState::DELETED) {
            // A leaving group can still be grabbed: the floor must not hold it once it is gone.
            group->endDrag();
            UI::releaseControl(group);
            m_slots[i] = nullptr;
            // After compact, slot i may hold a group moved up from behind it; that group is
            // checked on the next frame.
            compact();
        } else if (group->isSeated()) {
            // A seated group leaves the line without being released, since the table now holds it.
            m_slots[i] = nullptr;
            compact();
        }
    }
}

void cPeopleList::compact() {
    // Each gap takes the first group found behind it, so order is kept. For example, [A, -, -, B]
    // becomes [A, B, -, -].
    for (u32 i = 0; i + 1 < m_capacity; ++i) {
        if (m_slots[i]) continue;
        for (u32 j = i + 1; j < m_capacity; ++j) {
            if (!m_slots[j]) continue;
            m_slots[i] = m_slots[j];
            m_slots[j] = nullptr;
            break;
        }
    }
    // Only a group in the last slot is snapped into place; groups moved forward glide there in
    // move.
    if (m_capacity > 0 && m_slots[m_capacity - 1]) m_slots[m_capacity - 1]->setPosition(m_slotPositions[m_capacity - 1]);
}

void cPeopleList::move() {
    const f32 dt = getGameTimeDelta();
    for (u32 i = 0; i < m_capacity; ++i) {
        cPeople* group = m_slots[i];
        // A group held by one of its members follows the pointer, not its slot.
        if (!group || group->getGrabbedMember() >= 0) continue;
        const sVector2 delta = m_slotPositions[i] - group->getPosition();
        const f32 distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        const f32 speed = group->isReturning() ? m_flySpeed : m_moveSpeed;
        const f32 stepLength = speed * dt;
        // When the remaining distance is no longer than one step, or is zero, the group snaps onto
        // the slot and stops returning. At 100 per second and a 0.016 s frame, the step is 1.6, so
        // a distance of 1 snaps.
        if (distance > 0.0f && stepLength <= distance) {
            group->setPosition(group->getPosition() + delta * (stepLength / distance));
        } else {
            group->setPosition(m_slotPositions[i]);
            group->setReturning(false);
        }
    }
}

// ---- endless ----

i32 cPeopleList::pickEndlessGroupSize() {
    i32 size = 1;
    // The size stays 1 if the deal leaves it untouched.
    dealEndlessEntry(m_endlessSizes, m_sizeUsed, size);
    return size;
}

f64 cPeopleList::pickEndlessInterval() {
    f64 interval = 0.0;
    dealEndlessEntry(m_endlessIntervals, m_intervalUsed, interval);
    return interval;
}

void cPeopleList::generateEndless() {
    // The schedule is topped up only when fewer than two groups wait to arrive, and then four are
    // dealt at once.
    if (m_schedule.size() >= 2) return;
    const bool empty = m_schedule.empty();
    // Intervals chain from the last scheduled time, which has already been counting down.
    f64 base = empty ? 0.0 : f64(m_arrivalTimes.back());
    for (i32 g = 0; g < 4; ++g) {
        const i32 size = pickEndlessGroupSize();
        // The first group of an empty schedule arrives after 1 s. For example, with intervals 2.5,
        // 3.2 and 4, the times are 1, 3.5, 6.7 and 10.7. These are stored truncated as 1, 3, 6 and
        // 10, while base keeps the untruncated sums.
        const f64 time = (empty && g == 0) ? 1.0 : base + pickEndlessInterval();
        base = time;
        sGroupRecord record;
        record.memberCount = u32(size);
        record.arrivalTime = u32(time);
        // All members of a dealt group share one look, but each draws its own color.
        const u32 look = u32(randomInt(0, m_highestLook));
        for (i32 m = 0; m < size; ++m) {
            record.looks[m] = look;
            record.colors[m] = u32(randomInt(1, m_highestColor));
        }
        cPeople* group = new cPeople(this, record);
        group->init();
        scheduleGroup(group, f32(record.arrivalTime));
    }
}

// ---- reservations ----

void cPeopleList::addReservation(i32 memberCount, i32 tableNumber, bool withSnack) {
    sGroupRecord record;
    record.memberCount = u32(memberCount);
    // Every member entry up to LevelPackLayout::kMaxMembers is filled, not only memberCount of
    // them.
    for (u32 m = 0; m < LevelPackLayout::kMaxMembers; ++m) {
        record.looks[m] = u32(eHumanLook::MAN_1);
        record.colors[m] = u32(eColor::VIP);
    }
    if (withSnack) {
        // Half of the snack reservations delay the order, and the other half delay eating.
        if (randomNext() % 2 == 0)
            record.hasSnackOrderDelay = 1;
        else
            record.hasSnackEatDelay = 1;
    }
    cPeople* group = new cPeople(this, record);
    group->init();
    group->setReservedTableNumber(tableNumber);
    // The group waits among the pending reservations until the phone is answered or missed.
    m_pending.push_back(group);
}

cTable* cPeopleList::findTable(i32 number) const {
    iLevelContext* context = getLevelContext();
    if (!context) return nullptr;
    for (cTable* table : context->getTables())
        if (table && table->getNumber() == number) return table;
    return nullptr;
}

void cPeopleList::confirmReservation() {
    if (m_pending.empty()) return;
    cPeople* group = m_pending.front();
    m_pending.pop_front();
    // A group whose table number matches no table is still confirmed, just without a reserved
    // table.
    if (cTable* table = findTable(group->getReservedTableNumber())) {
        group->setReservedTable(table);
        table->setVipReserved(true);
    }
    m_confirmed.push_back(group);
}

void cPeopleList::dropReservation() {
    if (m_pending.empty()) return;
    cPeople* group = m_pending.front();
    m_pending.pop_front();
    // A dropped reservation never enters the line; it is released here.
    UI::releaseControl(group);
}

// ---- mood ----

void cPeopleList::changeMood(i32 delta, bool quiet) {
    i32 counted = 0;
    for (cPeople* group : m_slots) {
        // VIP groups are neither counted nor given mood changes.
        if (!group || group->isVip()) continue;
        group->setMood(group->getMood() + delta);
        ++counted;
        const ePeopleState state = group->getState();
        if (delta > 0) {
            // A quiet mood change sets no silent-happy flag and plays no applause.
            if (!quiet) group->setSilentHappy(true);
            if (cPeople::isStandingState(state)) {
                group->setState(ePeopleState::STAND_HAPPY, true);
                group->setState(ePeopleState::STAND_WAIT, true);
            } else if (state == ePeopleState::SIT_WAIT) {
                group->setState(ePeopleState::SIT_HAPPY, false);
                group->setState(ePeopleState::SIT_WAIT, true);
            }
        } else if (delta < 0) {
            if (cPeople::isStandingState(state)) {
                group->setSilentHappy(false);
                group->setState(ePeopleState::STAND_VERY_ANGRY, true);
                group->setState(ePeopleState::STAND_WAIT, true);
            } else if (state == ePeopleState::SIT_WAIT) {
                group->setSilentHappy(false);
                group->setState(ePeopleState::SIT_ANGRY, false);
                group->setState(ePeopleState::SIT_WAIT, true);
            }
        }
    }
    if (quiet || counted == 0) return;
    static const LMH::String many("PEOPLE_APPLAUSE_2");
    static const LMH::String few("PEOPLE_APPLAUSE_1");
    // Four or more non-VIP groups get the bigger applause. One to three get the smaller one.
    UI::getSoundHook()(counted >= 4 ? many : few);
}

// ---- mouse ----

void cPeopleList::hoverPass() {
    // While a member is grabbed, only that group updates its hover, and every other group keeps
    // its hover state.
    for (cPeople* group : m_slots) {
        if (group && group->getGrabbedMember() >= 0) {
            group->updateHover(true);
            return;
        }
    }
    bool taken = false;
    for (cPeople* group : m_slots) {
        if (!group) continue;
        // The first hovered group in slot order claims the pointer, and later groups get false. A
        // locked line lets no group hover.
        const bool hovered = group->updateHover(!taken && !isLocked());
        taken = taken || hovered;
    }
}

void cPeopleList::onPress() {
    // Hover is refreshed first, so beginDrag sees the group under the pointer at the press.
    hoverPass();
    for (cPeople* group : m_slots)
        if (group) group->beginDrag();
}

void cPeopleList::onRelease() {
    for (cPeople* group : m_slots)
        if (group && group->isDragged()) drop(group);
}

void cPeopleList::drop(cPeople* group) {
    iLevelContext* context = getLevelContext();
    // The button handlers run before the frame's update: a release that comes with the last move
    // is decided where the button rose, not where the last frame left the table and the chairs.
    if (context) context->updateHover();
    group->placeAtPointer();
    cTable* table = context ? context->getHoveredTable() : nullptr;
    // Seating needs a grabbed member of a group in SIT_WAIT that is not yet seated, dropped over a
    // table. Otherwise the group only ends its drag.
    if (group->getState() == ePeopleState::SIT_WAIT && !group->isSeated() && group->getGrabbedMember() >= 0 && table) {
        bool refused = false;
        if (table->isColorMatchRequired()) {
            for (i32 j = 0; j < group->getMemberCount(); ++j) {
                const cHuman* member = group->getMember(j);
                const cChair* chair = table->getChair(member->getChairIndex());
                const eColor chairColor = chair ? chair->getChairColor() : eColor::NO_COLOR;
                // Any member whose chair color differs refuses the whole group; a missing chair
                // counts as NO_COLOR.
                if (member->getCustomerColor() != chairColor) refused = true;
            }
        }
        if (!refused) {
            cHuman* grabbed = group->getMember(group->getGrabbedMember());
            grabbed->setHovered(false);
            grabbed->setHeld(false);
            group->setSeated(true);
            if (context) context->setDroppedGroup(nullptr);
            table->setGroup(group);
            group->setTable(table);
            group->setReturning(false);
            cUserData& user = *cUserData::getInstance();
            if (group->isVip()) {
                table->setVipReserved(false);
                spawnFlyScore(LMH::toString(group->getVipSeatScore()),
                              group->getPosition() + group->getVipScoreOffset(), sColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
                spawnFlyScore(group->getVipSeatDescription(), group->getPosition() + group->getVipDescriptionOffset(),
                              sColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
                user.cash += group->getVipSeatScore();
                // Cash never drops below 0 after the VIP seat score.
                if (user.cash < 0) user.cash = 0;
            }
            table->setTaskState(TASK_SERVED);
            i32 matches = 0;
            for (i32 j = 0; j < group->getMemberCount(); ++j) {
                const cHuman* member = group->getMember(j);
                // Each chair whose color the member matches adds 1 to the group's mood.
                if (table->occupyChair(member->getChairIndex(), member->getCustomerColor())) {
                    group->setMood(group->getMood() + 1);
                    ++matches;
                }
            }
            // A single match is enough for the happy order and a colour combo. Every seating
            // counts toward colorComboCount.
            if (matches > 0) {
                for (i32 j = 0; j < group->getMemberCount(); ++j) group->getMember(j)->clearStates();
                group->setState(ePeopleState::SIT_HAPPY, false);
                group->setState(ePeopleState::SIT_ORDER_FOOD, true);
                ++user.colorComboTotal;
            } else {
                group->setState(ePeopleState::SIT_ORDER_FOOD, false);
            }
            ++user.colorComboCount;
        }
    }
    // The drag ends whether or not the group was seated.
    group->endDrag();
}

void cPeopleList::cancelDrag() {
    for (cPeople* group : m_slots)
        if (group && group->isDragged()) group->endDrag();
}
