/*
 * The iTime service and its named Timers. Each iTime::update reads the clock and turns the elapsed
 * milliseconds into clamped, scaled deltas. It then counts fps and finally updates every Timer,
 * which reads the new deltas back through its iTime pointer.
 */
#include "core/Time.h"

#include "core/LogHook.h"
#include "host/HostClock.h"

Timer::Timer(const iTime& time) : m_time(&time) { update(); }

Timer::~Timer() = default;

void Timer::update() {
    // The unpaused delta ignores m_paused and scales the service's second delta, not its game
    // delta.
    m_delta = (m_paused ? 0.0f : m_speed) * m_time->getDelta();
    m_unpausedDelta = m_time->getSecondDelta() * m_unpausedSpeed;
}

void Timer::setSpeed(f32 speed) {
    m_speed = speed;
    update();
}

void Timer::setUnpausedSpeed(f32 speed) {
    m_unpausedSpeed = speed;
    update();
}

void Timer::setPaused(bool paused) {
    m_paused = paused;
    update();
}

iTime::iTime() { Debug::logLine("game", LEVEL_NOTICE, "  initialize system timer parameters"); }

iTime::~iTime() {
    Debug::logLine("game", LEVEL_NOTICE, "  destroy all timers");
    m_timers.clear();
    Debug::logLine("game", LEVEL_NOTICE, "  restore system timer parameters");
}

void iTime::startClock() {
    m_startTime = getCurrentTime();
    m_lastTime = m_startTime;
}

void iTime::update() {
    const u32 now = getCurrentTime();
    const u32 elapsed = now - m_lastTime;  // unsigned: right across the clock's wrap
    m_lastTime = now;

    m_rawDelta = static_cast<f32>(elapsed) * 0.001f;
    // A 250 ms stall gives a raw delta of 0.25 but a step of 0.1, so the game advances at most the
    // maximum per frame while the raw delta keeps the true value.
    const f32 step = m_rawDelta < m_maxDelta ? m_rawDelta : m_maxDelta;
    m_delta = m_speed * step;
    m_secondDelta = m_secondSpeed * step;

    m_accumulatedMs += elapsed;
    ++m_frameCounter;
    // fps is the frame count of each window just over one second, and the remainder carries on:
    // 1016 ms leaves 16 ms toward the next window.
    if (m_accumulatedMs > 1000) {
        m_fps = m_frameCounter;
        m_frameCounter = 0;
        m_accumulatedMs %= 1000;
    }

    // This comes after the fps count, so fixed frames still count toward fps. It overrides both
    // deltas, ignoring the speeds and the clamp.
    if (m_fixedDeltaFrames != 0) {
        m_delta = m_fixedDelta;
        m_secondDelta = m_fixedDelta;
        --m_fixedDeltaFrames;
    }

    for (auto& entry : m_timers) entry.second->update();
}

void iTime::setFixedDeltaFrames(u32 n) {
    m_fixedDeltaFrames = n + 1;
    update();
}

Timer* iTime::getTimer(const LMH::String& name) {
    auto found = m_timers.find(name);
    if (found != m_timers.end()) return found->second.get();
    // The map owns the new timer, so the returned pointer stays valid until the service's
    // destructor clears the map.
    std::unique_ptr<Timer> timer(new Timer(*this));
    Timer* result = timer.get();
    m_timers.emplace(name, std::move(timer));
    return result;
}

cTime::cTime() { startClock(); }

// The system clock needs no resolution change to restore here.
cTime::~cTime() = default;

u32 cTime::getCurrentTime() const { return hostClockMs(); }
