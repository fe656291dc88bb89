/*
 * Lowers and restores the calling thread's nice value. Passing the thread id with PRIO_PROCESS
 * changes only that thread. Lowering is refused when RLIMIT_NICE would block the way back.
 */
#include "host/HostPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace Host {

namespace {

// On Linux the "process" of setpriority may be a thread id, which changes that thread alone.
id_t threadId() { return static_cast<id_t>(syscall(SYS_gettid)); }

}  // namespace

bool canReturnToNice(int niceValue, std::uint64_t niceLimit) {
    if (niceLimit == UINT64_MAX) return true;
    // Capping at 40 keeps the int cast in range, and 20 - 40 = -20 already allows every nice
    // value. Example: a limit of 20 allows a return as far as nice 0.
    if (niceLimit > 40) niceLimit = 40;
    return 20 - static_cast<int>(niceLimit) <= niceValue;
}

int currentThreadNice() {
    // errno is cleared first because getpriority can return -1 as a real nice value.
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, threadId());
    return errno == 0 ? value : 0;
}

PriorityChange lowerThreadPriority(int& previousNice) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0) return PriorityChange::Failed;
    return lowerThreadPriority(
        previousNice, limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(limit.rlim_cur));
}

PriorityChange lowerThreadPriority(int& previousNice, std::uint64_t niceLimit) {
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, threadId());
    if (errno != 0) return PriorityChange::Failed;
    if (!canReturnToNice(current, niceLimit)) return PriorityChange::NotRestorable;
    int lowered = current + kBelowNormalNiceStep;
    // Example: nice 17 plus 5 gives 22, which is capped at 19.
    if (lowered > 19) lowered = 19;
    if (setpriority(PRIO_PROCESS, threadId(), lowered) != 0) return PriorityChange::Failed;
    previousNice = current;
    return PriorityChange::Lowered;
}

bool restoreThreadPriority(int previousNice) { return setpriority(PRIO_PROCESS, threadId(), previousNice) == 0; }

}  // namespace Host
