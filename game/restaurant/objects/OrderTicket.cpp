/*
 * The order desk always offers a ticket. When a visit empties the task, the next update re-offers
 * the ticket and plays WORK once; otherwise the desk shows hover, active or idle.
 */
#include "restaurant/objects/OrderTicket.h"

void cOrder::create() {
    iGMObject::create();
    resetTask(TASK_ORDER_TICKET, 1);
}

void cOrder::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    setVisualState(eVisualState::IDLE);
    animate(0.0f);
}

void cOrder::update() {
    iGMObject::update();
    animate(getGameTimeDelta());

    if (getTaskState() == TASK_NONE) {
        // The waiter has been: play WORK once (a visit during WORK keeps it going) and wait again.
        setVisualState(eVisualState::WORK);
        resetTask(TASK_ORDER_TICKET, 1);
        return;
    }
    // WORK is held until its animation ends, so hover and highlight do not cut it short.
    if (getVisualState() == i32(eVisualState::WORK)) {
        if (isAnimationFinished()) setVisualState(eVisualState::IDLE);
        return;
    }
    if (isHovered())
        setVisualState(eVisualState::HOVER);
    else if (isHighlighted())
        setVisualState(eVisualState::ACTIVE);
    else
        setVisualState(eVisualState::IDLE);
}
