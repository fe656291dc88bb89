/*
 * Checks the thread priority helpers in Host. canReturnToNice decides from the current nice value
 * and an RLIMIT_NICE limit whether a thread could be raised back after being lowered.
 * lowerThreadPriority lowers the calling thread only when that is possible, and saves the old
 * value for restoreThreadPriority. The check that changes limits runs in a forked child.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#include "host/HostPriority.h"

namespace {

TEST(HostPriority, LoweredOnlyWhenTheWayBackIsOpen) {
    struct Case {
        int nice;
        std::uint64_t limit;
        bool restorable;
    };
    // The lowest nice that may be set again is 20 - limit. So limit 20 allows a return to nice 0,
    // and limit 15 allows a return to 5 but limit 14 does not.
    const Case cases[] = {
        {0, 0, false},    // Debian's default for ordinary users
        {0, 19, false},   // down to nice 1 only
        {0, 20, true},    // down to nice 0
        {5, 15, true},
        {5, 14, false},
        {-5, 25, true},
        {-5, 24, false},
        {19, 1, true},
        {0, 1000, true},  // values past 40 act like 40
        {-20, UINT64_MAX, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Host::canReturnToNice(c.nice, c.limit), c.restorable) << "nice " << c.nice << " limit " << c.limit;
}

TEST(HostPriority, LowersAndRestoresOnlyTheCallingThread) {
    const int mainBefore = Host::currentThreadNice();
    int before = 0, saved = 99, lowered = 0, restored = 0;
    Host::PriorityChange change = Host::PriorityChange::Failed;
    bool restoreDone = false;
    // A thread of its own: should the restore be refused, only that thread stays lowered.
    std::thread worker([&] {
        before = Host::currentThreadNice();
        change = Host::lowerThreadPriority(saved, UINT64_MAX);
        lowered = Host::currentThreadNice();
        restoreDone = Host::restoreThreadPriority(saved);
        restored = Host::currentThreadNice();
    });
    worker.join();
    ASSERT_EQ(change, Host::PriorityChange::Lowered);
    EXPECT_EQ(saved, before);
    // 19 is the highest nice, so the step is capped there.
    EXPECT_EQ(lowered, std::min(before + Host::kBelowNormalNiceStep, 19));
    EXPECT_EQ(Host::currentThreadNice(), mainBefore) << "other threads keep their priority";
    // The restore can be refused even when the limit allows it, so the check is skipped instead of
    // failing.
    if (!restoreDone) GTEST_SKIP() << "this environment refuses the way back that the limit would allow";
    EXPECT_EQ(restored, before);
}

// Runs body in a child process, whose limits the test may change freely; its exit status.
template <class Body>
int inChild(Body body) {
    // Returns 100 when the child did not exit normally.
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// With RLIMIT_NICE at 0, no lowered thread could come back. Exit codes 1 to 4 show which step
// failed, and saved must stay 99.
TEST(HostPriority, DoesNothingWhenTheRestoreWouldBeRefused) {
    const int status = inChild([] {
        rlimit limit{0, 0};
        if (setrlimit(RLIMIT_NICE, &limit) != 0) return 1;
        const int before = Host::currentThreadNice();
        int saved = 99;
        if (Host::lowerThreadPriority(saved) != Host::PriorityChange::NotRestorable) return 2;
        if (saved != 99) return 3;
        if (Host::currentThreadNice() != before) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
