/*
 * Reads a monotonic millisecond clock and sleeps the calling thread, yielding instead when asked
 * for 0 ms.
 */
#include "host/HostClock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

std::uint32_t hostClockMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void hostSleepMs(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // When a signal interrupts nanosleep, the loop sleeps again for the time that remained, so the
    // full duration is still slept.
    timespec request{};
    request.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    request.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}
