#pragma once
// What the log channels need from the system: the local time of day and a debugger output.
#include <cstddef>

struct HostLocalTime {
    int year = 0;    // four digits
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;
    int second = 0;
};

// The local date and time now (all zero when the system can't tell).
HostLocalTime hostLocalTime();

// Hands bytes to the debugger output: standard error, written whole in one call where the
// system allows it; failures are ignored.
void hostWriteDebugOutput(const char* bytes, std::size_t size);
