#pragma once
// The loopback HTTP and HTTPS test server (loopback_server.py) run by the tests themselves.
#include <sys/types.h>

#include <string>
#include <vector>

namespace PvTest {

struct RecordedRequest {
    std::string method;
    std::string target;
    std::string headers;  // as received, one "Name: value" per line
    std::string body;
};

class LoopbackServer {
public:
    LoopbackServer();  // starts it; ok() tells whether it listens
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return httpPort_ != 0; }
    int httpPort() const { return httpPort_; }
    int httpsPort() const { return httpsPort_; }
    std::string httpUrl() const;   // "http://127.0.0.1:PORT"
    std::string httpsUrl() const;  // "https://localhost:PORT"
    // Its self-signed certificate, also for "loopback.test", to trust as the CA.
    std::string certificateFile() const { return dir_ + "/cert.pem"; }
    // Every request received so far, oldest first.
    std::vector<RecordedRequest> requests() const;
    void stop();

private:
    std::string dir_;
    pid_t pid_ = -1;
    int input_ = -1;
    int httpPort_ = 0;
    int httpsPort_ = 0;
};

}  // namespace PvTest
