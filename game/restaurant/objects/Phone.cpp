#include "restaurant/objects/Phone.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "progress/UserData.h"
#include "restaurant/effects/Progress.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/objects/AnimationSet.h"
#include "restaurant/objects/EndlessDeal.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "ui/UIResources.h"
#include "ui/UISettings.h"

namespace {

// Refill the endless schedule when fewer calls than this are still to come.
const size_t kRefillBelow = 3;
const i32 kRefillCalls = 10;
// Every endless call books a group of two at a table.
const i32 kEndlessMembers = 2;

}  // namespace

cPhone::cPhone(UI::cControl* parent) : iGMObject(parent) {}

void cPhone::create() {
    iGMObject::create();
    m_cloud = new cGMCloud(this);
    m_cloud->init();
    m_progress = new cGMProgress(this);
    m_progress->init();
    resetTask(TASK_NONE, 1);
}

void cPhone::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    sVector2 cloudPosition;
    f32 cloudDeep = 0.0f;
    LMH::fromString(ini.getValue("CLOUD", "position"), cloudPosition);
    LMH::fromString(ini.getValue("CLOUD", "deep"), cloudDeep);
    m_cloud->setPosition(cloudPosition);
    m_cloud->setDeep(cloudDeep);
    m_progress->load(ini, "PROGRESS_BAR");
    LMH::fromString(ini.getValue("COMMON", "ring_time"), m_ringTime);
    LMH::fromString(ini.getValue("COMMON", "delay_ring"), m_delayRing);
    LMH::fromString(ini.getValue("COMMON", "effect_penalty_offset"), m_effectPenaltyOffset);
    // The bar and the cloud come up with the first ring.
    m_progress->hide();
    setVisualState(eVisualState::IDLE);
    animate(0.0f);

    const cUserData& user = *cUserData::getInstance();
    if (user.mode != eGameMode::ENDLESS) return;
    const iIni& endless = UI::requireIni("config/game/endless_" + user.getWorldNumberText() + ".ini");
    for (i32 i = 0; i < kGapCount; ++i) {
        LMH::fromString(endless.getValue("PHONE", "t" + LMH::toString(i)), m_gaps[i]);
        m_gapUsed[i] = false;
    }
}

void cPhone::update() {
    iGMObject::update();
    const f32 step = getLevelTimeStep(*this);
    const cUserData& user = *cUserData::getInstance();
    const bool endless = user.mode == eGameMode::ENDLESS;
    if (endless && user.lives > 0) refill();
    if (!endless || user.lives > 0) countDown(step);
    if (m_phoneState == PHONE_RINGING) ring(step);

    if (m_ringAnimation) {
        animate(step);
        if (isAnimationFinished()) {
            m_ringAnimation = false;
            m_ringSoundTimer = 0.0f;
        }
    }
    animate(0.0f);
}

void cPhone::refill() {
    // Fired calls stay in the list at 0, so only the calls still to come count.
    size_t pending = 0;
    for (f64 seconds : m_schedule)
        if (seconds > 0.0) ++pending;
    if (pending >= kRefillBelow) return;

    for (i32 n = 0; n < kRefillCalls; ++n) {
        const f64 gap = dealGap();
        m_schedule.push_back(m_schedule.empty() ? gap : gap + m_schedule.back());
        // No table to book (a count of 0 would divide by zero).
        if (m_tableCount < 1) continue;
        i32 table = randomInt(1, m_tableCount);
        if (table == m_lastRandomTable) table = table < m_tableCount ? table + 1 : 1;
        m_lastRandomTable = table;
        if (m_line) m_line->addReservation(kEndlessMembers, table, false);
    }
}

f64 cPhone::dealGap() {
    f64 gap = 0.0;
    dealEndlessEntry(m_gaps, m_gapUsed, gap);
    return gap;
}

void cPhone::countDown(f32 step) {
    // One waiting call at a time, once the last has been answered or missed.
    if (!m_waitingCalls.empty() && m_phoneState == PHONE_IDLE) {
        m_currentCall = m_waitingCalls.front();
        m_waitingCalls.pop_front();
        setPhoneState(PHONE_RINGING);
    }
    for (size_t i = 0; i < m_schedule.size(); ++i) {
        f64& seconds = m_schedule[i];
        if (seconds <= 0.0) continue;
        seconds -= step;
        // Reaching 0 exactly rings too: a call left at 0 would never ring.
        if (seconds <= 0.0) {
            seconds = 0.0;
            // Ringing now would cut into the ringing call or the waiter's talk, whose booking would
            // then be neither confirmed nor dropped: the call waits, behind any that came before
            // it, so each keeps its booking.
            if (m_phoneState != PHONE_IDLE || !m_waitingCalls.empty()) {
                m_waitingCalls.push_back(i32(i));
                continue;
            }
            m_currentCall = i32(i);
            setPhoneState(PHONE_RINGING);
        }
    }
}

void cPhone::ring(f32 step) {
    setVisualState(isHovered() ? eVisualState::HOVER : eVisualState::ACTIVE);
    if (!m_ringAnimation) {
        m_ringSoundTimer += step;
        if (m_ringSoundTimer >= m_delayRing) {
            // Made once: a name built at each ring would allocate in the frame.
            static const LMH::String ringSound("PHONE_RING");
            UI::getSoundHook()(ringSound);
            m_ringSoundTimer = 0.0f;
            getAnimationSet().restart();
            m_ringAnimation = true;
        }
    }
    m_progress->setProgress(m_ringTime > 0.0f ? m_elapsedRing / m_ringTime : 1.0f);
    if (!m_ringingHeld) m_elapsedRing += step;
    if (m_elapsedRing >= m_ringTime) missCall();
}

void cPhone::missCall() {
    if (m_line) m_line->dropReservation();
    m_elapsedRing = 0.0f;
    m_currentCall = -1;
    setPhoneState(PHONE_IDLE);
    cUserData& user = *cUserData::getInstance();
    user.cash += user.lostCustomerCashChange;
    if (user.cash < 0) user.cash = 0;
    user.vipLost += 1;
    user.lives -= 1;
}

void cPhone::hideCloud() {
    if (m_cloud->getThought() != cGMCloud::kNoThought) m_cloud->clearThought();
}

void cPhone::setPhoneState(i32 state) {
    switch (state) {
    case PHONE_IDLE:
        resetTask(TASK_NONE, 1);
        m_progress->hide();
        m_ringAnimation = false;
        setVisualState(eVisualState::IDLE);
        hideCloud();
        break;
    case PHONE_RINGING:
        resetTask(TASK_PHONE_RINGING, 1);
        m_elapsedRing = 0.0f;
        m_progress->show();
        // The first ring sounds at once.
        m_ringSoundTimer = m_delayRing;
        m_ringAnimation = false;
        m_cloud->showThought(eThought::THINK_PHONE);
        break;
    case PHONE_PICKED_UP:
        m_progress->hide();
        m_ringAnimation = false;
        hideCloud();
        setVisualState(eVisualState::WORK);
        break;
    default:
        break;
    }
    m_phoneState = state;
}

bool cPhone::setTaskState(i32 code) {
    if (code == TASK_PHONE_PICKED_UP) {
        if (getTaskState() == TASK_PHONE_RINGING && m_phoneState == PHONE_RINGING) setPhoneState(PHONE_PICKED_UP);
    } else if (code == TASK_NONE && m_phoneState == PHONE_PICKED_UP) {
        setPhoneState(PHONE_IDLE);
        if (m_currentCall >= 0 && m_line) m_line->confirmReservation();
    }
    iGMObject::setTaskState(code);
    return true;
}
