/*
 * Checks the time service's step arithmetic over a hand-moved clock, and the lifecycle of the real
 * system clock. ManualTime overrides the clock reading and calls update on each step. Each test
 * sets scales or fixed frames, steps by chosen milliseconds, and reads the raw, scaled and
 * per-timer deltas, the frame rate and the last time. The system tests check singleton
 * registration and the log lines of a real cTime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/LogHook.h"
#include "core/Time.h"
#include "host/HostClock.h"

namespace {

// The time service over a clock the test moves by hand.
class ManualTime : public iTime {
public:
    // startClock runs in the constructor body, where virtual calls already reach this override, so
    // it reads the start value.
    explicit ManualTime(u32 start = 1000) : m_now(start) { startClock(); }
    u32 getCurrentTime() const override { return m_now; }
    void step(u32 ms) {
        m_now += ms;
        update();
    }

private:
    u32 m_now;
};

TEST(TimeStep, ClockStepTable) {
    struct Case {
        const char* what;
        u32 start;
        f32 speed, secondSpeed;
        u32 elapsed;
        f32 raw, delta, secondDelta;
    };
    // The step is the elapsed milliseconds over 1000, capped at 0.1 before scaling: 400 ms gives
    // raw 0.4, capped to 0.1, times speed 3 is 0.3. The wrap case starts 16 ms below the u32 limit
    // and still yields 32 ms, and the expected last time wraps the same way.
    const Case cases[] = {
        {"long first frame is clamped", 5000, 1.0f, 1.0f, 250, 0.25f, 0.1f, 0.1f},
        {"speeds scale the step", 5000, 2.0f, 0.5f, 16, 0.016f, 0.032f, 0.008f},
        {"speeds scale the clamped step", 5000, 3.0f, 1.0f, 400, 0.4f, 0.3f, 0.1f},
        {"clock wrap", 0xFFFFFFF0u, 1.0f, 1.0f, 32, 0.032f, 0.032f, 0.032f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualTime time(c.start);
        EXPECT_FLOAT_EQ(time.getDelta(), 0.004f);
        time.setGameScale(c.speed);
        time.setScale(c.secondSpeed);
        time.step(c.elapsed);
        EXPECT_EQ(time.getLastTime(), c.start + c.elapsed);
        EXPECT_FLOAT_EQ(time.getRawDelta(), c.raw);
        EXPECT_FLOAT_EQ(time.getDelta(), c.delta);
        EXPECT_FLOAT_EQ(time.getSecondDelta(), c.secondDelta);
        EXPECT_FLOAT_EQ(time.getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(time.getSecondSpeed(), c.secondSpeed);
    }
}

TEST(TimeStep, FpsCountsFramesOnceASecondIsExceeded) {
    {
        ManualTime time;
        // 58 × 17 = 986 ms, still under a second, so no rate has been counted yet.
        for (int frame = 1; frame <= 58; ++frame) time.step(17);
        EXPECT_EQ(time.getFps(), 0u);
        time.step(17);  // 1003 ms
        // 59 × 17 = 1003 ms, so all 59 frames count, and the 3 ms past 1000 are kept for the next
        // count.
        EXPECT_EQ(time.getFps(), 59u);
        time.step(17);
        time.step(17);
        EXPECT_EQ(time.getFps(), 59u);
        // 3 ms carried + 34 + 964 = 1001: passes only because the remainder was kept.
        time.step(964);
        EXPECT_EQ(time.getFps(), 3u);
    }
    ManualTime exact;
    exact.step(1000);  // reaching 1000 is not exceeding it
    EXPECT_EQ(exact.getFps(), 0u);
    exact.step(1);
    EXPECT_EQ(exact.getFps(), 2u);
}

TEST(TimeStep, FixedDeltaFramesCoverTheImmediateUpdateAndNMore) {
    for (u32 n : {0u, 2u}) {
        SCOPED_TRACE(n);
        ManualTime time;
        Timer* timer = time.getTimer("game");
        // The fixed 0.0001 takes effect at once and holds through n steps. For n = 2 the checks
        // see it before the first step and after the first and second, and the third step brings
        // back 0.016.
        time.setFixedDeltaFrames(n);
        for (u32 i = 0; i <= n; ++i) {
            EXPECT_FLOAT_EQ(time.getDelta(), 0.0001f);
            EXPECT_FLOAT_EQ(time.getSecondDelta(), 0.0001f);
            EXPECT_FLOAT_EQ(timer->getDelta(), 0.0001f);
            time.step(16);
            EXPECT_FLOAT_EQ(time.getRawDelta(), 0.016f);  // the raw step is never fixed
        }
        EXPECT_FLOAT_EQ(time.getDelta(), 0.016f);
    }
}

TEST(TimeTimers, NamedCaseSensitiveAndScaled) {
    ManualTime time;
    Timer* kitchen = time.getTimer("Kitchen");
    EXPECT_EQ(time.getTimer("Kitchen"), kitchen);
    Timer* other = time.getTimer("kitchen");
    EXPECT_NE(other, kitchen);

    time.setSpeed(2.0f);
    time.setSecondSpeed(0.5f);
    time.step(50);  // delta 0.1, second delta 0.025
    EXPECT_FLOAT_EQ(kitchen->getDelta(), 0.1f);
    EXPECT_FLOAT_EQ(kitchen->getUnpausedDelta(), 0.025f);

    // Each setter updates the deltas at once.
    kitchen->setSpeed(3.0f);
    // 0.1 × 3 = 0.3: a timer's delta is the service delta times the timer's speed.
    EXPECT_FLOAT_EQ(kitchen->getDelta(), 0.3f);
    kitchen->setUnpausedSpeed(4.0f);
    // 0.025 × 4 = 0.1: the unpaused delta is the second delta times the unpaused speed.
    EXPECT_FLOAT_EQ(kitchen->getUnpausedDelta(), 0.1f);
    kitchen->setPaused(true);
    EXPECT_TRUE(kitchen->isPaused());
    // Pausing zeroes only the delta; the unpaused delta keeps following the clock.
    EXPECT_FLOAT_EQ(kitchen->getDelta(), 0.0f);
    EXPECT_FLOAT_EQ(kitchen->getUnpausedDelta(), 0.1f);

    time.step(20);  // delta 0.04, second delta 0.01
    EXPECT_FLOAT_EQ(kitchen->getDelta(), 0.0f);
    // 0.01 × 4, while the paused delta stays 0 and the unpaused timer named in lower case gets the
    // plain 0.04.
    EXPECT_FLOAT_EQ(kitchen->getUnpausedDelta(), 0.04f);
    EXPECT_FLOAT_EQ(other->getDelta(), 0.04f);
    kitchen->setPaused(false);
    // Unpausing restores the latest step times the speed: 0.04 × 3 = 0.12. Both speeds are kept
    // through the pause.
    EXPECT_FLOAT_EQ(kitchen->getDelta(), 0.12f);
    EXPECT_FLOAT_EQ(kitchen->getSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(kitchen->getUnpausedSpeed(), 4.0f);
}

TEST(SystemTime, LogsItsLifeAndReadsTheMonotonicClock) {
    testsupport::ScopedLogHook capture(&testsupport::captureLine);
    {
        cTime time;
        // A live cTime registers itself as the instance, and its destruction clears that again.
        EXPECT_EQ(iTime::getInstance(), &time);
        time.getTimer("menu");
        // The service's time lies between two readings of the monotonic clock taken around it.
        const u32 before = hostClockMs();
        time.update();
        const u32 taken = time.getLastTime();
        const u32 current = time.getCurrentTime();
        const u32 after = hostClockMs();
        // Unsigned differences keep these order checks right even if the millisecond counter wraps
        // between readings.
        EXPECT_LE(taken - before, after - before);
        EXPECT_LE(current - taken, after - taken);
    }
    EXPECT_EQ(iTime::getInstance(), nullptr);
    // Exactly these three lines in this order; the getTimer call adds none.
    const std::vector<std::string> expected = {"game/2/  initialize system timer parameters",
                                               "game/2/  destroy all timers",
                                               "game/2/  restore system timer parameters"};
    EXPECT_EQ(testsupport::loggedTexts(), expected);
}

TEST(SystemTime, LinesAreDroppedWithoutALog) {
    // With no hook installed, the lifecycle lines must not fall back to stdout or stderr.
    testsupport::ScopedLogHook noLog(nullptr);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    { cTime time; }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
