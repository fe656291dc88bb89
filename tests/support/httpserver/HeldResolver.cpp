/*
 * Replaces getaddrinfo for the whole test program: look-ups of names ending in the held suffix
 * wait on one shared gate while a HeldResolver holds it, then fail with EAI_NONAME; all other
 * names go to the next getaddrinfo the dynamic linker finds. The class's methods set and read the
 * gate's state under its mutex, and each change is signalled on its one condition variable.
 */
#include "HeldResolver.h"

#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

const char kHeldSuffix[] = ".held.test";
// Only for a test that would otherwise hang: a passing test never comes near it.
const auto kSafetyBound = std::chrono::seconds(10);

// holding: held look-ups wait; inside: look-ups between entering and leaving; entered: look-ups
// since the last HeldResolver was made.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    int inside = 0;
    int entered = 0;
};

Gate& gate() {
    static Gate* shared = new Gate;  // resolver threads may outlive the test's objects
    return *shared;
}

bool isHeldName(const char* node) {
    if (!node) return false;
    const std::size_t length = std::strlen(node);
    const std::size_t suffix = sizeof kHeldSuffix - 1;
    // With a suffix of 10 characters, "api.held.test" matches, while "held.test" (9 characters) is
    // too short.
    return length >= suffix && std::strcmp(node + length - suffix, kHeldSuffix) == 0;
}

typedef int (*GetAddrInfo)(const char*, const char*, const addrinfo*, addrinfo**);

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
    if (isHeldName(node)) {
        Gate& g = gate();
        std::unique_lock<std::mutex> lock(g.mutex);
        ++g.inside;
        ++g.entered;
        g.changed.notify_all();
        // A held name looked up while nothing holds still passes the counters and fails at once.
        g.changed.wait(lock, [&] { return !g.holding; });
        --g.inside;
        g.changed.notify_all();
        return EAI_NONAME;
    }
    // Looked up once, on the first name that is not held.
    static const GetAddrInfo next = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next(node, service, hints, result);
}

namespace PvTest {

HeldResolver::HeldResolver() {
    Gate& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.holding = true;
    // Only entered is reset; inside still counts look-ups leaving an earlier hold.
    g.entered = 0;
}

HeldResolver::~HeldResolver() { release(); }

bool HeldResolver::waitUntilHeld() {
    Gate& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    // True at once when a look-up already waits.
    return g.changed.wait_for(lock, kSafetyBound, [&] { return g.inside > 0; });
}

int HeldResolver::heldNow() const {
    Gate& g = gate();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.inside;
}

bool HeldResolver::returnsWhileHeld(const std::function<void()>& action) {
    Gate& g = gate();
    std::mutex doneMutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool letGo = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(doneMutex);
        // Returns early once action has finished inside the bound.
        if (doneChanged.wait_for(lock, kSafetyBound, [&] { return done; })) return;
        lock.unlock();
        std::lock_guard<std::mutex> gateLock(g.mutex);
        // letGo is set only when this thread ended the hold itself.
        if (g.holding) {
            g.holding = false;
            letGo = true;
            g.changed.notify_all();
        }
    });
    action();
    bool stillHeld = false;
    {
        std::lock_guard<std::mutex> gateLock(g.mutex);
        stillHeld = g.holding;
    }
    {
        std::lock_guard<std::mutex> lock(doneMutex);
        done = true;
    }
    doneChanged.notify_all();
    watchdog.join();
    // False when action ended the hold or the watchdog had to.
    return stillHeld && !letGo;
}

void HeldResolver::release() {
    Gate& g = gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    g.holding = false;
    g.changed.notify_all();
    // Waits with no bound until every look-up has left the gate.
    g.changed.wait(lock, [&] { return g.inside == 0; });
}

}  // namespace PvTest
