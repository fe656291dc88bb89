#pragma once
// Monotonic clock and sleeping of the calling thread.
#include <cstdint>

// Milliseconds of a monotonic clock, truncated to 32 bits (wraps after about 49.7 days;
// differences taken as unsigned 32-bit values stay right across the wrap).
std::uint32_t hostClockMs();

// Sleeps the calling thread for at least the given milliseconds (0 just yields).
void hostSleepMs(std::uint32_t milliseconds);
