#pragma once
// The online tests' frame loop: a platform whose frame event the test fires, the connection
// service routed to the one loopback server of the test program, and in-memory files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LoopbackServer.h"
#include "OnlineFakes.h"
#include "TestSupport.h"
#include "online/HttpRequest.h"
#include "online/WinInet.h"
#include "platform/Platform.h"

namespace onlinetest {

// A platform that does nothing but own the frame event.
class cFramePlatform : public iPlatform {
public:
    void quit() override {}
    bool isActive() override { return true; }
    void openUrl(const LMH::String&) override {}
    iPlatformCursor* createCursor() override { return nullptr; }
    bool hasOption(const LMH::String&) override { return false; }
    LMH::String getOption(const LMH::String&) override { return LMH::String(); }
    void enableBackgroundThrottle() override {}
    void disableBackgroundThrottle() override {}
    void setLanguage(const LMH::String&) override {}
};

// Started on first use, shared by every test of the program: starting one takes a second or two.
inline PvTest::LoopbackServer& loopbackServer() {
    static PvTest::LoopbackServer server;
    return server;
}

// Requests go to "http://loop.test/..." and reach the loopback server.
class cLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loopbackServer().ok());
        session.setConnectTo({"loop.test:80:127.0.0.1:" + std::to_string(loopbackServer().httpPort())});
    }
    void TearDown() override {
        online::deleteAllHttpRequests();
        // Deferred deletions and steps of the deleted requests go with the frame event.
        platform.frameEvent.clear();
    }

    static LMH::String url(const std::string& path) { return LMH::String("http://loop.test" + path); }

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

    cFramePlatform platform;
    cMemoryFiles files;
    testsupport::ScopedLogHook quiet{&testsupport::dropLine};
    online::WinInet session;
};

}  // namespace onlinetest
