#pragma once
// A platform whose frames the test fires itself, and one loopback server per test program that
// the session reaches as "loopback.test" on the ports 80 and 443.
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "TestPlatform.h"

namespace onlinetest {

class cOnlinePlatform : public testsupport::cQuietPlatform {
public:
    // One frame: the steps posted meanwhile join the frame event, which then fires.
    void frame() {
        takePostedSteps();
        frameEvent.fire();
        ++frames;
    }
    int frames = 0;
};

constexpr char kLoopbackHost[] = "loopback.test";

// Started by its first user (1-2 s), stopped at the program's end.
inline PvTest::LoopbackServer& loopbackServer() {
    static PvTest::LoopbackServer* server = [] {
        setenv("no_proxy", "*", 1);  // never through a proxy, whatever the machine's settings
        return new PvTest::LoopbackServer();
    }();
    static struct Stopper {
        ~Stopper() { delete server; }
    } stopper;
    return *server;
}

// Connect-to entries that send "loopback.test" on the ports 80 and 443 to the server.
inline std::vector<std::string> loopbackConnectTo(const PvTest::LoopbackServer& server) {
    const std::string host = kLoopbackHost;
    return {host + ":80:127.0.0.1:" + std::to_string(server.httpPort()),
            host + ":443:127.0.0.1:" + std::to_string(server.httpsPort())};
}

}  // namespace onlinetest
