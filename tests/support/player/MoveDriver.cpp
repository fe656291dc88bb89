#include "MoveDriver.h"

#include <cmath>

#include "Pointers.h"
#include "platform/Input.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Waypoints.h"
#include "restaurant/play/Location.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "ui/Button.h"

namespace scriptedplayer {

namespace {

// How far the pointer the input service reports may be from where it was sent: the window's
// pixels are whole, and a letterbox scales them.
const f32 kPointerSlack = 2.0f;

std::string pointText(const sVector2& at) {
    return "(" + std::to_string(std::lround(at.x)) + ", " + std::to_string(std::lround(at.y)) + ")";
}

bool standsInLine(const cGMLocation& location, const cPeople* group) {
    const cPeopleList* line = location.getPeopleList();
    for (u32 slot = 0; line && slot < line->getCapacity(); ++slot)
        if (line->getSlot(slot) == group) return true;
    return false;
}

}  // namespace

// ---- the driver ----

void cMoveDriver::start(const std::string& what) {
    m_move = what;
    m_steps.clear();
    m_index = 0;
    m_sent = false;
}

void cMoveDriver::add(std::function<bool()> send, std::function<eCheck()> check, const std::string& what) {
    m_steps.push_back(sStep{std::move(send), std::move(check), what});
}

f64 cMoveDriver::travelTime(const sVector2& from, const sVector2& to) const {
    if (m_travelFixed <= 0.0 && m_travelSpeed <= 0.0) return 0.0;
    const f64 distance = std::hypot(f64(to.x) - f64(from.x), f64(to.y) - f64(from.y));
    return m_travelFixed + (m_travelSpeed > 0.0 ? distance / m_travelSpeed : 0.0);
}

void cMoveDriver::addTravel(std::function<bool(sVector2&)> to, std::function<bool()> still) {
    if (m_travelFixed <= 0.0 && m_travelSpeed <= 0.0) return;
    sStep travel;
    // From where the pointer is seen now; a point not found costs no time, its move's own step
    // gives it up.
    travel.send = [this, to] {
        sVector2 at;
        m_arrival = m_now + (to(at) ? travelTime(m_input.getMousePosition(), at) : 0.0);
        return true;
    };
    // What is carried or aimed at may go while the hand is on its way.
    travel.check = [this, still] {
        if (still && !still()) return eCheck::FAILED;
        return m_now >= m_arrival ? eCheck::DONE : eCheck::WAITING;
    };
    travel.what = "the pointer's way there";
    travel.timed = true;
    m_steps.push_back(std::move(travel));
}

void cMoveDriver::addMove(std::function<sVector2()> at, const std::string& what, bool travel) {
    if (travel)
        addTravel([at](sVector2& point) {
            point = at();
            return true;
        });
    add([this, at] { return m_pointer.moveTo(m_target = at()); },
        [this] { return pointerAt(m_target) ? eCheck::DONE : eCheck::WAITING; }, what);
}

void cMoveDriver::addButton(bool down, const std::string& what) {
    add(
        [this, down] {
            m_pressed = down;
            return down ? m_pointer.press() : m_pointer.release();
        },
        [this, down] { return m_input.isButtonDown(CONTROL_LEFT_DOWN) == down ? eCheck::DONE : eCheck::WAITING; },
        what);
}

bool cMoveDriver::pointerAt(const sVector2& at) const {
    const sVector2 seen = m_input.getMousePosition();
    return std::fabs(seen.x - at.x) <= kPointerSlack && std::fabs(seen.y - at.y) <= kPointerSlack;
}

void cMoveDriver::click(const sVector2& at, const std::string& what) {
    start(what);
    addMove([at] { return at; }, "the pointer to be seen at " + pointText(at));
    addButton(true, "the press to arrive");
    addButton(false, "the release to arrive");
}

void cMoveDriver::seat(cGMLocation& location, cPeople& group, cTable& table) {
    sMove move;
    move.kind = eMoveKind::SEAT_GROUP;
    move.group = &group;
    move.target = &table;
    start(describe(move));
    cPeople* const grabbed = &group;
    cGMLocation* const floor = &location;
    // The group may leave the line (angry, or seated by someone else) before it is grabbed; it is
    // looked at only while it still stands there.
    addTravel([grabbed](sVector2& point) {
        point = grabPoint(*grabbed);
        return true;
    }, [floor, grabbed] { return standsInLine(*floor, grabbed); });
    add(nullptr,
        [floor, grabbed] {
            return standsInLine(*floor, grabbed) && isWaitingInLine(*grabbed) ? eCheck::DONE : eCheck::FAILED;
        },
        "the group to stand in line");
    addMove([grabbed] { return grabPoint(*grabbed); }, "the pointer to be seen over the group", false);
    add(
        [this] {
            m_pressed = true;
            return m_pointer.press();
        },
        [this, floor, grabbed] {
            if (!standsInLine(*floor, grabbed)) return eCheck::FAILED;
            if (grabbed->isDragged()) return eCheck::DONE;
            return m_input.isButtonDown(CONTROL_LEFT_DOWN) ? eCheck::FAILED : eCheck::WAITING;
        },
        "the group to be grabbed");
    cTable* const over = &table;
    addTravel([over](sVector2& point) { return dropPoint(*over, point); },
              [floor, grabbed] { return floor->getDraggedGroup() == grabbed; });
    add(
        [this, over] {
            sVector2 at;
            if (!dropPoint(*over, at)) return false;
            return m_pointer.moveTo(m_target = at);
        },
        [this, floor, grabbed, over] {
            // Let go by the floor (its mood ran out, or it has gone): it may be freed already.
            if (floor->getDraggedGroup() != grabbed) return eCheck::FAILED;
            return pointerAt(m_target) && floor->getHoveredTable() == over &&
                           grabbed->getState() == ePeopleState::SIT_WAIT
                       ? eCheck::DONE
                       : eCheck::WAITING;
        },
        "the group to hover the table");
    addButton(false, "the drop to arrive");
}

bool cMoveDriver::apply(cGMLocation& location, const sMove& move) {
    if (move.kind == eMoveKind::SEAT_GROUP) {
        seat(location, *move.group, *static_cast<cTable*>(move.target));
        return true;
    }
    sVector2 at;
    if (move.kind != eMoveKind::CLICK || !clickPoint(location, *move.target, at)) return false;
    click(at, describe(move));
    return true;
}

bool cMoveDriver::sendCurrent() {
    const sStep& current = m_steps[m_index];
    m_sent = true;
    m_frames = 0;
    if (!current.send || current.send()) return true;
    m_error = m_move + ": the input for " + current.what + " could not be sent";
    return false;
}

void cMoveDriver::miss(const std::string& why) {
    ++m_missed;
    m_lastMiss = m_move + ": " + why;
    const bool pressed = m_pressed;
    start(m_move + ", given up");
    // A held button goes up before anything else is tried.
    if (pressed) addButton(false, "the release to arrive");
}

void cMoveDriver::step(f64 now) {
    m_now = now;
    while (isBusy() && m_error.empty()) {
        if (!m_sent) {
            if (!sendCurrent()) return;
            // What was sent shows in the next frame's input.
            if (m_steps[m_index].send) return;
        }
        const sStep& current = m_steps[m_index];
        const eCheck check = current.check();
        if (check == eCheck::DONE) {
            ++m_index;
            m_sent = false;
            continue;
        }
        if (check == eCheck::FAILED) {
            miss("failed waiting for " + current.what);
            continue;
        }
        if (!current.timed && ++m_frames > kStepFrames) {
            miss("waited " + std::to_string(kStepFrames) + " frames for " + current.what);
            continue;
        }
        return;
    }
}

std::string cMoveDriver::waitingFor() const {
    if (!m_error.empty()) return m_error;
    if (!isBusy()) return "nothing";
    return m_move + ": " + m_steps[m_index].what;
}

// ---- the player ----

// True once the move (what it acts on, and how) may start: the player has seen it for the
// reaction time and the last move started the gap before.
bool cAutoPlayer::paced(const void* what, i32 kind, f64 now) {
    if (what != m_seen || kind != m_seenKind) {
        m_seen = what;
        m_seenKind = kind;
        m_seenAt = now;
    }
    if (now - m_seenAt < m_pace.reaction || now - m_lastMoveAt < m_pace.gap) return false;
    m_lastMoveAt = now;
    m_seen = nullptr;
    m_seenKind = -1;
    return true;
}

void cAutoPlayer::setPace(const sPace& pace, u32 seed) {
    m_pace = pace;
    m_driver.setTravel(pace.travelFixed, pace.travelSpeed);
    m_dice.seed(seed);
}

bool cAutoPlayer::drawWorseSeating() {
    if (m_pace.worseSeating <= 0.0) return false;
    // The raw 32-bit draw, the same on every library.
    return f64(m_dice()) < m_pace.worseSeating * 4294967296.0;
}

void cAutoPlayer::step(cGMLocation& location, UI::cControl* panel, f64 now) {
    m_driver.step(now);
    if (m_driver.isBusy() || !m_driver.getError().empty()) return;
    if (panel) {
        UI::iButton* button = panelButton(*panel, m_choice);
        if (!button) {
            m_panelWait = "the open panel to close by itself";
        } else if (!isClickable(*button)) {
            m_panelWait = "the open panel's button to take a press";
        } else if (paced(button, -2, now)) {
            m_panelWait.clear();
            m_driver.click(buttonPoint(*button), "press the open panel's button");
            ++m_moves;
            m_driver.step(now);
        }
        return;
    }
    // As a player reads the next hint before acting, nothing is done while the tutorial has a
    // step still to show: its script may wait on what the move would change at once.
    const cTutorialManager* tutorial = cTutorialManager::getInstance();
    if (tutorial && tutorial->isActive() && !tutorial->isFinished() && tutorial->isStepChanged()) {
        m_panelWait = "the tutorial's next hint";
        return;
    }
    m_panelWait.clear();
    // A hint that can be closed is read and closed before the next move on the floor.
    if (cGMTutorialHint* hint = closableHint()) {
        if (!paced(hint, -3, now)) return;
        m_driver.click(buttonPoint(*hint->getCloseButton()), "close the tutorial hint");
        ++m_moves;
        m_driver.step(now);
        return;
    }
    sHabits habits;
    habits.oneJobAtATime = m_pace.oneJobAtATime;
    sMove move = nextMove(location, m_style, habits);
    if (move.kind == eMoveKind::WAIT) return;
    const void* what = move.kind == eMoveKind::SEAT_GROUP ? static_cast<const void*>(move.group) : move.target;
    if (!paced(what, i32(move.kind), now)) return;
    // The table is chosen as the group is grabbed: now and then the first that fits.
    if (move.kind == eMoveKind::SEAT_GROUP && drawWorseSeating()) {
        habits.firstFreeTable = true;
        move = nextMove(location, m_style, habits);
    }
    if (m_driver.apply(location, move)) {
        ++m_moves;
        m_driver.step(now);
    }
}

std::string cAutoPlayer::waitingFor(const cGMLocation& location) const {
    std::string text = m_driver.isBusy() || !m_driver.getError().empty() ? m_driver.waitingFor()
                       : m_panelWait.empty()                             ? "a move on the floor"
                                                                         : m_panelWait;
    if (!m_driver.getLastMiss().empty()) text += "; last move given up: " + m_driver.getLastMiss();
    return text + "; " + describeFloor(location);
}

std::string describeFloor(const cGMLocation& location) {
    std::string text;
    if (const cWaiter* waiter = location.getWaiter())
        text += "waiter hands " + std::to_string(waiter->getHand(0).getTaskState()) + "/" +
                std::to_string(waiter->getHand(1).getTaskState()) + ", queue " +
                std::to_string(waiter->getQueue().getMarkers().size());
    if (const cPeopleList* line = location.getPeopleList())
        text += ", line " + std::to_string(line->getGroupCount()) + " groups";
    text += ", tables";
    for (const cTable* table : location.getTables()) {
        text += " " + std::to_string(table->getNumber()) + ":" + std::to_string(table->getTaskState());
        if (const iSeatedGroup* group = table->getGroup()) text += "(mood " + std::to_string(group->getMood()) + ")";
    }
    return text;
}

}  // namespace scriptedplayer
