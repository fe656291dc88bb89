#pragma once
// Scheduling priority of the calling thread. An ordinary user may always lower a thread's
// priority (raise its nice value) but may only take it back as far as RLIMIT_NICE allows, so
// it is lowered only where the way back is open.
#include <cstdint>

namespace Host {

// How much nicer a lowered thread gets: about a third of a normal thread's share of the
// processor.
constexpr int kBelowNormalNiceStep = 5;

enum class PriorityChange {
    Lowered,        // done; restore with the nice value handed back
    NotRestorable,  // nothing done: RLIMIT_NICE would not let the priority come back
    Failed,         // nothing done: the system refused
};

// Whether a thread at niceValue could return to it after being made nicer: the soft
// RLIMIT_NICE value niceLimit allows nice values down to 20 - niceLimit (UINT64_MAX for
// no limit).
bool canReturnToNice(int niceValue, std::uint64_t niceLimit);

// Lowers the calling thread by kBelowNormalNiceStep (up to nice 19), only when the limit lets it
// come back; previousNice receives the value to restore.
PriorityChange lowerThreadPriority(int& previousNice);
// The same, deciding by the given soft limit instead of the process's own (tests).
PriorityChange lowerThreadPriority(int& previousNice, std::uint64_t niceLimit);
// Sets the calling thread's nice value back; false when the system refuses.
bool restoreThreadPriority(int previousNice);
// The calling thread's nice value.
int currentThreadNice();

}  // namespace Host
