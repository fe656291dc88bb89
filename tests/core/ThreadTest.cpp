/*
 * Exercises the engine thread wrapper, host thread naming and the recursive mutex. A Worker
 * delegate records what it saw and polls the stop flag that cThread hands it. Each thread test
 * starts a cThread on it and waits for the started flag. It then stops the worker by request and
 * join, or by destroying the thread, and checks the recorded fields. The mutex test nests locks on
 * one thread, then races two threads through nested locks on one counter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/Mutex.h"
#include "core/Thread.h"
#include "host/HostThread.h"

namespace {

// A worker in the style of the engine's update threads: polls the stop request.
struct Worker {
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    // Plain fields that the worker writes. They are read only after join or after the thread is
    // destroyed, which orders the writes before the reads.
    void* argument = nullptr;
    std::string systemName;
    int passes = 0;

    void run(void* arg, bool* stopRequest) {
        argument = arg;
        systemName = hostCurrentThreadName();
        started = true;
        // Each pass sleeps 1 ms, so a stop request is seen within about one pass.
        while (!cThread::isStopRequested(stopRequest)) {
            ++passes;
            cThread::sleep(1);
        }
        sawStop = true;
    }
};

// Has no timeout, so a worker that never starts hangs the test.
void waitUntil(const std::atomic<bool>& flag) {
    while (!flag) cThread::sleep(1);
}

TEST(Thread, RunsTheDelegateUntilAskedToStop) {
    Worker worker;
    int payload = 5;
    const char longName[] = "Plattervale Test Worker Thread";  // 30 bytes
    // The name is plain ASCII and longer than the host limit, so the expected system name is just
    // its first kHostThreadNameMax bytes.
    ASSERT_EQ(sizeof longName - 1, 30u);

    cThread thread(makeDelegate(&worker, &Worker::run), &payload, LMH::String(longName));
    waitUntil(worker.started);
    EXPECT_FALSE(worker.sawStop);
    thread.requestStop();
    thread.join();
    EXPECT_TRUE(worker.sawStop);
    EXPECT_EQ(worker.argument, &payload);
    EXPECT_EQ(worker.systemName, std::string(longName, kHostThreadNameMax));
    thread.close();
    thread.close();  // harmless once closed
}

TEST(Thread, DestroyingARunningThreadStopsAndWaitsForIt) {
    Worker worker;
    {
        cThread thread(makeDelegate(&worker, &Worker::run), nullptr, LMH::String("worker"));
        waitUntil(worker.started);
    }
    // Holds only if the destructor requested the stop and joined before returning.
    EXPECT_TRUE(worker.sawStop);
    EXPECT_EQ(worker.systemName, "worker");
}

TEST(HostThreadName, CutNeverSplitsAUtf8Sequence) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"exactly15bytes!", "exactly15bytes!"},
        {"fourteen bytes\xC3\xA9", "fourteen bytes"},  // the 2-byte letter would straddle the limit
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string seen;
        // Runs on a fresh std::thread so the renaming never touches the test's own thread.
        std::thread t([&] {
            hostSetCurrentThreadName(c.name);
            seen = hostCurrentThreadName();
        });
        t.join();
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(Mutex, RecursiveForTheOwnerAndExclusiveAcrossThreads) {
    cMutex mutex;
    {
        cScopedLock outer(mutex);
        cScopedLock inner(&mutex);  // the same thread enters again
        EXPECT_TRUE(mutex.lock());
        EXPECT_TRUE(mutex.unlock());
    }
    int counter = 0;
    auto add = [&] {
        for (int i = 0; i < 20000; ++i) {
            cScopedLock lock(mutex);
            cScopedLock again(mutex);
            ++counter;
        }
    };
    std::thread other(add);
    add();
    other.join();
    // Each of the 40000 increments runs under a lock entered twice; any lost update would leave a
    // smaller count.
    EXPECT_EQ(counter, 40000);
}

}  // namespace
