#pragma once
// The per-frame time step shared by the whole engine, and named timers that scale or pause it.
// Main thread only, except getCurrentTime, which any thread may call.
#include <map>
#include <memory>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

class iTime;

// A named time scale kept by the time service. Every setter updates the deltas at once.
class Timer {
public:
    explicit Timer(const iTime& time);
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // delta = (0 when paused, else speed) x the service's delta;
    // unpaused delta = the service's second delta x unpaused speed.
    virtual void update();
    virtual f32 getDelta() const { return m_delta; }
    virtual f32 getUnpausedDelta() const { return m_unpausedDelta; }
    virtual f32 getSpeed() const { return m_speed; }
    virtual void setSpeed(f32 speed);
    virtual f32 getUnpausedSpeed() const { return m_unpausedSpeed; }
    virtual void setUnpausedSpeed(f32 speed);
    virtual void setPaused(bool paused);
    virtual bool isPaused() const { return m_paused; }

private:
    const iTime* m_time;
    bool m_paused = false;
    f32 m_unpausedSpeed = 1.0f;
    f32 m_speed = 1.0f;
    f32 m_delta = 0.0f;
    f32 m_unpausedDelta = 0.0f;
};

// The time service. A derived class supplies the clock; its constructor calls startClock.
class iTime : public Singleton<iTime> {
public:
    virtual ~iTime();
    iTime(const iTime&) = delete;
    iTime& operator=(const iTime&) = delete;

    // One frame step: the elapsed milliseconds become a delta in seconds, clamped to the
    // maximum delta and scaled by the speeds; fps and the timers follow.
    virtual void update();
    virtual u32 getLastTime() const { return m_lastTime; }
    virtual u32 getFps() const { return m_fps; }
    virtual f32 getRawDelta() const { return m_rawDelta; }
    virtual f32 getDelta() const { return m_delta; }
    virtual f32 getSecondDelta() const { return m_secondDelta; }
    virtual f32 getSpeed() const { return m_speed; }
    virtual void setSpeed(f32 speed) { m_speed = speed; }
    virtual f32 getSecondSpeed() const { return m_secondSpeed; }
    virtual void setSecondSpeed(f32 speed) { m_secondSpeed = speed; }
    // The update made here at once and the next n updates use the fixed delta.
    virtual void setFixedDeltaFrames(u32 n);
    // The timer of that name (case-sensitive), created on first use; owned by the service.
    virtual Timer* getTimer(const LMH::String& name);
    // The clock now, in milliseconds; wraps at 32 bits.
    virtual u32 getCurrentTime() const = 0;

    // Names used by the interface layer: the game step's and the interface step's scale.
    void setGameScale(f32 scale) { setSpeed(scale); }
    void setScale(f32 scale) { setSecondSpeed(scale); }

protected:
    iTime();
    // Records the clock as both start and last time.
    void startClock();

private:
    u32 m_startTime = 0;
    u32 m_lastTime = 0;
    u32 m_fps = 0;
    u32 m_frameCounter = 0;
    u32 m_accumulatedMs = 0;
    f32 m_speed = 1.0f;
    f32 m_secondSpeed = 1.0f;
    f32 m_rawDelta = 0.004f;
    f32 m_delta = 0.004f;
    f32 m_secondDelta = 0.004f;
    u32 m_fixedDeltaFrames = 0;
    f32 m_fixedDelta = 0.0001f;
    f32 m_maxDelta = 0.1f;
    std::map<LMH::String, std::unique_ptr<Timer>> m_timers;
};

// The time service over the system's monotonic clock.
class cTime : public iTime {
public:
    cTime();
    ~cTime() override;

    u32 getCurrentTime() const override;
};
