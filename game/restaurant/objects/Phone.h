#pragma once
// The phone: at scheduled moments it rings for a reservation. The waiter picks up and finishes
// the call, and the waiting line confirms its first pending reservation; a call nobody answers
// within the ring time drops it and costs cash, a VIP customer and a life.
#include <deque>
#include <vector>

#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/GameplayObject.h"
#include "restaurant/objects/WaitingLine.h"

class cGMCloud;
class cGMProgress;

enum ePhoneState : i32 { PHONE_IDLE = 0, PHONE_RINGING = 1, PHONE_PICKED_UP = 2 };

class cPhone : public iGMObject {
public:
    static constexpr i32 kGapCount = 16;

    explicit cPhone(UI::cControl* parent);

    eObjectKind getKind() const override { return eObjectKind::PHONE; }
    // The body, the thought cloud and the ring bar; idle.
    void create() override;
    // The object keys, "CLOUD", "PROGRESS_BAR", the ring times; in the endless mode the call gaps
    // of the world's endless file.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // 17 picks up a ringing phone, 7 ends a picked-up call; every code is stored.
    bool setTaskState(i32 code) override;
    // Enters idle, ringing or picked up; any other value is only stored.
    void setPhoneState(i32 state);
    i32 getPhoneState() const { return m_phoneState; }

    // Set by the location.
    void setPeopleList(iWaitingLine* line) { m_line = line; }
    void setTableCount(i32 count) { m_tableCount = count; }
    // A call after that many seconds (career: the level's reservation records).
    void addCall(f64 seconds) { m_schedule.push_back(seconds); }
    // Seconds until each call; a fired call stays at 0 (the current call is an index into it).
    const std::vector<f64>& getSchedule() const { return m_schedule; }
    // Index of the call that rings, -1 when none.
    i32 getCurrentCall() const { return m_currentCall; }
    // The calls that came while another rang or during a talk, oldest first; each rings once the
    // phone is idle again.
    const std::deque<i32>& getWaitingCalls() const { return m_waitingCalls; }
    f32 getElapsedRingTime() const { return m_elapsedRing; }
    f32 getRingTime() const { return m_ringTime; }
    i32 getLastRandomTable() const { return m_lastRandomTable; }
    const sVector2& getEffectPenaltyOffset() const { return m_effectPenaltyOffset; }
    // The tutorial holds the ring while it explains the phone: the call never times out.
    void holdRinging(bool on) { m_ringingHeld = on; }
    bool isRingingHeld() const { return m_ringingHeld; }

    cGMCloud* getCloud() const override { return m_cloud; }
    cGMProgress* getProgressBar() const { return m_progress; }

private:
    void refill();
    void countDown(f32 step);
    void ring(f32 step);
    void missCall();
    void hideCloud();
    f64 dealGap();

    std::vector<f64> m_schedule;
    iWaitingLine* m_line = nullptr;
    i32 m_phoneState = PHONE_IDLE;
    f32 m_elapsedRing = 0.0f;
    f32 m_ringSoundTimer = 0.0f;
    i32 m_currentCall = -1;
    std::deque<i32> m_waitingCalls;
    bool m_ringAnimation = false;
    i32 m_tableCount = 0;
    i32 m_lastRandomTable = 0;
    cGMProgress* m_progress = nullptr;
    cGMCloud* m_cloud = nullptr;
    f32 m_ringTime = 0.0f;
    f32 m_delayRing = 0.0f;
    f64 m_gaps[kGapCount] = {};
    bool m_gapUsed[kGapCount] = {};
    sVector2 m_effectPenaltyOffset;
    bool m_ringingHeld = false;
};
