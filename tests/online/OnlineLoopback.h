#pragma once
// The online tests' frame loop: a platform whose frame event the test fires, the connection
// service routed to the one loopback server of the test program, and in-memory files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "OnlineFakes.h"
#include "OnlinePlatform.h"
#include "TestSupport.h"
#include "online/HttpRequest.h"
#include "online/HttpSession.h"

namespace onlinetest {

// Requests go to "http://loopback.test/..." and reach the loopback server.
class cLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loopbackServer().ok());
        session.setConnectTo(loopbackConnectTo(loopbackServer()));
    }
    void TearDown() override {
        online::deleteAllHttpRequests();
        // Deferred deletions and steps of the deleted requests go with the frame event.
        platform.frameEvent.clear();
    }

    static LMH::String url(const std::string& path) {
        return LMH::String("http://" + std::string(kLoopbackHost) + path);
    }

    // Fires frames until done() holds, waiting for network activity between them; false when
    // it never did within the frames given.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            platform.frameEvent.fire();
            if (done()) return true;
            session.waitForActivity(20);
        }
        return false;
    }
    void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame) platform.frameEvent.fire();
    }
    // The targets the server received, oldest first.
    static std::vector<std::string> receivedTargets() {
        std::vector<std::string> targets;
        for (const auto& request : loopbackServer().requests()) targets.push_back(request.target);
        return targets;
    }

    cOnlinePlatform platform;
    cMemoryFiles files;
    testsupport::ScopedLogHook quiet{&testsupport::dropLine};
    online::HttpSession session;
};

}  // namespace onlinetest
