#pragma once
// A stand-in for the name look-up of the test program: names ending in ".held.test" do not
// resolve until the test lets them go (then they fail as unknown); every other name resolves as
// usual. libcurl's resolver thread calls getaddrinfo, so this is the look-up it makes.
#include <functional>

namespace PvTest {

class HeldResolver {
public:
    // Holds the look-ups of held names from now on.
    HeldResolver();
    // Lets every held look-up go.
    ~HeldResolver();
    HeldResolver(const HeldResolver&) = delete;
    HeldResolver& operator=(const HeldResolver&) = delete;

    // Waits until a look-up of a held name has started and is held. False when none came (a
    // safety bound for a broken test, not a measure of speed).
    bool waitUntilHeld();
    // Look-ups that entered the hold and have not come out of it.
    int heldNow() const;
    // Runs action on this thread. Should it not return on its own, the look-ups are let go after a
    // generous safety bound so that the test can end and report it. True when action returned
    // while every held look-up was still held.
    bool returnsWhileHeld(const std::function<void()>& action);
    // Lets the held look-ups go and waits until they came out.
    void release();
};

}  // namespace PvTest
