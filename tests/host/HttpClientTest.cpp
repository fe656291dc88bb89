/*
 * These tests drive Host::HttpClient against one loopback server, started once for the whole suite
 * and reached over plain HTTP and HTTPS. Each test gets a fresh client whose log lines go into
 * log_ and whose clock reads nowMs_. Time-outs therefore move only when a test advances nowMs_,
 * never with real time. A test starts transfers with start(), then alternates pump(), which hands
 * out events that onEvent records and passes to the optional hook_, with wait(), which blocks on
 * the sockets. The helpers has, typesOf and last then read back the recorded events of one
 * transfer id.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeldResolver.h"
#include "LoopbackServer.h"
#include "host/HostHttp.h"

namespace {

using Host::HttpClient;
using Host::HttpEvent;
using Host::HttpEventType;
using Host::HttpTransferRequest;

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("no_proxy", "*", 1);  // never through a proxy, whatever the machine's settings
        // The server lives for the whole suite, so later tests see what earlier ones sent, and
        // tests read only the most recent recorded request.
        server_ = new PvTest::LoopbackServer();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // If the server failed to start, the assertion here ends the test before any client is
        // made.
        ASSERT_TRUE(server_->ok());
        // The log callback appends each line to log_. The clock callback returns nowMs_, which
        // starts at 1000 and changes only when a test adds to it.
        client_ = std::make_unique<HttpClient>([this](const std::string& line) { log_.push_back(line); },
                                               [this] { return nowMs_; });
    }
    // client_ is declared before log_, so members are destroyed with log_ first. Without this
    // reset, the client's closing lines would be pushed into an already destroyed vector.
    void TearDown() override { client_.reset(); }  // it logs while closing its connections

    // Returns the id from start(). The tests treat 0 as a refused request, and cap becomes the
    // request's maxBodyBytes.
    std::uint64_t get(const std::string& url, std::size_t cap = Host::kHttpReplyCap) {
        HttpTransferRequest request;
        request.url = url;
        request.maxBodyBytes = cap;
        return client_->start(request);
    }

    // Pumps until every transfer has ended or done() holds; the waits are on the sockets.
    template <typename Done>
    void pumpUntil(Done done, int maxRounds = 400) {
        // maxRounds bounds the loop, so a transfer that never ends fails the test instead of
        // hanging it. done() is checked before each pump, so a condition that already holds costs
        // no pump.
        for (int round = 0; round < maxRounds && !done(); ++round) {
            client_->pump([this](const HttpEvent& event) { onEvent(event); });
            // pumps_ counts only the pumps made here. The extra pump in pumpToEnd and pumps a test
            // makes directly are not counted.
            ++pumps_;
            // No wait after the pump that satisfied done(), so the helper returns at once.
            if (!done()) {
                client_->wait(50);
            }
        }
    }
    void pumpToEnd() {
        pumpUntil([this] { return client_->activeTransfers() == 0; });
        // One more pump after the active count reaches zero, so events still queued at that point
        // are delivered too.
        client_->pump([this](const HttpEvent& event) { onEvent(event); });
    }
    bool has(std::uint64_t id, HttpEventType type) const {
        // Linear scan over every recorded event, in any order.
        for (const HttpEvent& event : events_) {
            if (event.id == id && event.type == type) {
                return true;
            }
        }
        return false;
    }
    std::vector<HttpEventType> typesOf(std::uint64_t id) const {
        // Types come back in the order they arrived, so a test can compare the whole sequence with
        // kCompleted.
        std::vector<HttpEventType> types;
        for (const HttpEvent& event : events_) {
            if (event.id == id) {
                types.push_back(event.type);
            }
        }
        return types;
    }
    const HttpEvent* last(std::uint64_t id) const {
        // Scans from the end to find the latest event. The returned pointer points into events_
        // and stays valid only until events_ grows or is cleared.
        for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
            if (it->id == id) {
                return &*it;
            }
        }
        return nullptr;
    }

    // Called after the event is stored, inside pump(), so a test can call back into client_ from
    // it, as the cancel test does.
    std::function<void(const HttpEvent&)> hook_;
    void onEvent(const HttpEvent& event) {
        events_.push_back(event);
        if (hook_) {
            hook_(event);
        }
    }

    static PvTest::LoopbackServer* server_;
    std::unique_ptr<HttpClient> client_;
    std::vector<HttpEvent> events_;
    std::vector<std::string> log_;
    std::int64_t nowMs_ = 1000;
    int pumps_ = 0;
};

PvTest::LoopbackServer* HttpClientTest::server_ = nullptr;

// The full event sequence of a transfer that succeeds, each type once and in this order.
const std::vector<HttpEventType> kCompleted = {HttpEventType::sending, HttpEventType::receiving,
                                               HttpEventType::complete};

TEST_F(HttpClientTest, CompletedTransfersReportStatusHeadersAndBody) {
    struct Case {
        std::string path;
        long status;
        std::string body;
    };
    // Five redirect hops still complete. The failure test shows that six are one too many.
    const Case cases[] = {
        {"/status/200", 200, "status 200"},
        {"/empty", 200, ""},
        {"/status/404", 404, "status 404"},
        {"/status/500", 500, "status 500"},
        {"/redirect/5", 200, "done"},  // the hops' headers are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        events_.clear();
        const auto id = get(server_->httpUrl() + c.path);
        ASSERT_NE(id, 0u);
        pumpToEnd();
        EXPECT_EQ(typesOf(id), kCompleted);
        const HttpEvent* end = last(id);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->status, c.status);
        EXPECT_EQ(end->body, c.body);
        // rfind with start 0 succeeds only when the headers begin with the status line. For
        // example, "HTTP/1.1 404" at offset 0 for the 404 case.
        EXPECT_EQ(end->headers.rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u) << end->headers;
        // Searching from offset 1 finds no second status line, so only the final reply's header
        // block is kept, even after five redirects.
        EXPECT_EQ(end->headers.find("HTTP/1.1", 1), std::string::npos);
        EXPECT_EQ(end->headers.substr(end->headers.size() - 4), "\r\n\r\n");
    }
}

TEST_F(HttpClientTest, ReplyHeadersKeepOrderCaseAndRepeats) {
    // The header block is kept as raw text, so a repeated header shows up twice and the original
    // case of names and values survives.
    const auto id = get(server_->httpUrl() + "/headers");
    pumpToEnd();
    const HttpEvent* end = last(id);
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(end->type, HttpEventType::complete);
    const auto first = end->headers.find("X-Dup: first\r\n");
    const auto second = end->headers.find("X-Dup: second\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_NE(end->headers.find("X-Case: Value\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, SendsTheHeadersAndBodyAsGiven) {
    HttpTransferRequest request;
    request.post = true;
    request.url = server_->httpUrl() + "/echo?a=1";
    request.headers = {{"X-B", "2"}, {"X-A", "1"}, {"X-Empty", ""}};
    // The length 10 is given explicitly, so the embedded NUL and the trailing CR LF are part of
    // the body. A plain string literal would stop at the NUL.
    request.body = std::string("pay\0load\r\n", 10);
    request.userAgent = "LM5-Simple-http";
    const auto id = client_->start(request);
    pumpToEnd();
    ASSERT_TRUE(has(id, HttpEventType::complete));
    EXPECT_EQ(last(id)->body, request.body);

    const auto received = server_->requests();
    ASSERT_FALSE(received.empty());
    const PvTest::RecordedRequest& got = received.back();
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.target, "/echo?a=1");
    EXPECT_EQ(got.body, request.body);
    for (const char* line : {"X-B: 2\n", "X-A: 1\n", "X-Empty: \n", "User-Agent: LM5-Simple-http\n",
                             "Pragma: no-cache\n"}) {
        EXPECT_NE(got.headers.find(line), std::string::npos) << line << " in\n" << got.headers;
    }
    // Headers go out in the order of request.headers, not sorted.
    EXPECT_LT(got.headers.find("X-B: 2"), got.headers.find("X-A: 1"));
    // Nothing of libcurl's own: no content type, no 100-continue, no Accept.
    for (const char* name : {"Content-Type", "Expect", "Accept"}) {
        EXPECT_EQ(got.headers.find(std::string(name) + ":"), std::string::npos) << name;
    }
}

TEST_F(HttpClientTest, RefusesHeadersThatWouldSplitTheRequest) {
    // The five headers are: a value carrying CR LF plus a second header, a value ending in LF, a
    // name ending in CR, an empty name, and a name containing a colon.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"X-A", "1\r\nX-Injected: 2"}, {"X-A", "1\n"}, {"X-A\r", "1"}, {"", "1"}, {"X:A", "1"}};
    for (const auto& header : bad) {
        HttpTransferRequest request;
        request.url = server_->httpUrl() + "/status/200";
        request.headers = {header};
        // start() refuses each of them outright by returning 0.
        EXPECT_EQ(client_->start(request), 0u) << header.first;
    }
    // A refused start leaves nothing active.
    EXPECT_EQ(client_->activeTransfers(), 0u);
}

int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zero-initialised address has port 0, so bind lets the kernel choose a free loopback
    // port, and getsockname reads that port back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // Closing the socket leaves nothing listening on the port, so a connection to it is refused.
    close(fd);
    return ntohs(address.sin_port);
}

TEST_F(HttpClientTest, UnsafeOrBrokenTransfersFail) {
    struct Case {
        std::string url;
        std::size_t cap;
        long status;
    };
    const std::string http = server_->httpUrl();
    const std::string https = server_->httpsUrl();
    // status is the last reply status seen before the failure: 0 when no reply arrived, otherwise
    // the reply that was cut short or refused to be followed.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", Host::kHttpReplyCap, 0},  // refused
        {http + "/short", Host::kHttpReplyCap, 200},          // body cut short after the headers
        {http + "/huge/1025", 1024, 200},                     // over the cap
        {http + "/endless", Host::kHttpReplyCap, 200},        // never ends: the cap ends it
        {http + "/redirect/6", Host::kHttpReplyCap, 302},     // one hop too many
        {"file:///etc/hostname", Host::kHttpReplyCap, 0},
        {http + "/goto?file:///etc/hostname", Host::kHttpReplyCap, 302},
        {https + "/goto?" + http + "/status/200", Host::kHttpReplyCap, 302},  // https never goes to http
    };
    // Trusting the test server's certificate here means the https cases fail for their redirect,
    // not for TLS.
    client_->setCaFile(server_->certificateFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        events_.clear();
        const auto id = get(c.url, c.cap);
        ASSERT_NE(id, 0u);
        pumpToEnd();
        const HttpEvent* end = last(id);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->type, HttpEventType::failed);
        EXPECT_FALSE(has(id, HttpEventType::complete));
        EXPECT_EQ(end->status, c.status);
        // Every failure carries error text, whether or not a status arrived.
        EXPECT_FALSE(end->error.empty());
    }
    // The same transfers within bounds complete.
    for (const std::string& url : {http + "/huge/1024", http + "/goto?" + https + "/status/200"}) {
        SCOPED_TRACE(url);
        const auto id = get(url, 1024);
        pumpToEnd();
        ASSERT_NE(last(id), nullptr);
        EXPECT_EQ(last(id)->type, HttpEventType::complete);
    }
}

TEST_F(HttpClientTest, TlsNeedsATrustedCertificateForTheHost) {
    struct Case {
        bool trustTestCa;
        std::string url;
        std::vector<std::string> connectTo;
        HttpEventType end;
    };
    const std::string port = std::to_string(server_->httpsPort());
    const Case cases[] = {
        {false, server_->httpsUrl() + "/status/200", {}, HttpEventType::failed},
        {true, server_->httpsUrl() + "/status/200", {}, HttpEventType::complete},
        {true, "https://loopback.test/status/200", {"loopback.test:443:127.0.0.1:" + port}, HttpEventType::complete},
        // The certificate is not for this name.
        {true, "https://other.test/status/200", {"other.test:443:127.0.0.1:" + port}, HttpEventType::failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A separate client per case, made with the default constructor, keeps CA and connect-to
        // settings from leaking between cases.
        HttpClient client;
        // An empty file name leaves the test CA untrusted, so the first case fails the TLS check.
        client.setCaFile(c.trustTestCa ? server_->certificateFile() : "");
        // Each entry maps "name:port" to "address:port". The URL keeps its name, so the
        // certificate is checked against that name while the connection goes to loopback.
        client.setConnectTo(c.connectTo);
        HttpTransferRequest request;
        request.url = c.url;
        const auto id = client.start(request);
        // sending is never a final type, so a case that reports no end at all matches neither
        // expected value.
        HttpEventType end = HttpEventType::sending;
        for (int round = 0; round < 400 && client.activeTransfers() > 0; ++round) {
            client.pump([&](const HttpEvent& event) {
                if (event.id == id) {
                    end = event.type;
                }
            });
            client.wait(50);
        }
        // This last pump accepts events of any id, because this client runs only this one
        // transfer.
        client.pump([&](const HttpEvent& event) { end = event.type; });
        EXPECT_EQ(end, c.end);
    }
}

TEST_F(HttpClientTest, ConnectToHookKeepsTheUrlsHost) {
    // Only the connection is rerouted. The request still carries loopback.test as its Host.
    client_->setConnectTo({"loopback.test:80:127.0.0.1:" + std::to_string(server_->httpPort())});
    const auto id = get("http://loopback.test:80/status/200");
    pumpToEnd();
    ASSERT_TRUE(has(id, HttpEventType::complete));
    EXPECT_NE(server_->requests().back().headers.find("Host: loopback.test"), std::string::npos);
}

TEST_F(HttpClientTest, IdleTimeOutFailsTheTransfer) {
    // Silent before the headers and silent after them.
    for (const std::string path : {"/hold", "/stall"}) {
        SCOPED_TRACE(path);
        events_.clear();
        HttpTransferRequest request;
        request.url = server_->httpUrl() + path;
        request.idleTimeoutMs = 1000;
        const auto id = client_->start(request);
        const HttpEventType waitFor = path == "/stall" ? HttpEventType::receiving : HttpEventType::sending;
        pumpUntil([&] { return has(id, waitFor); });
        ASSERT_TRUE(has(id, waitFor));
        // The fake clock has not moved since the transfer started. 999 ms of silence is therefore
        // one short of idleTimeoutMs = 1000, and the added 1 ms reaches it. For example, 1000 to
        // 1999 keeps the transfer alive, and 2000 fails it.
        nowMs_ += 999;
        client_->pump([this](const HttpEvent& event) { onEvent(event); });
        EXPECT_FALSE(has(id, HttpEventType::failed));
        nowMs_ += 1;
        pumpToEnd();
        ASSERT_NE(last(id), nullptr);
        EXPECT_EQ(last(id)->type, HttpEventType::failed);
    }
}

TEST_F(HttpClientTest, CancelledTransfersReportNothingMore) {
    // Mid-body, between pumps.
    const auto stalled = get(server_->httpUrl() + "/stall");
    pumpUntil([&] { return has(stalled, HttpEventType::receiving); });
    ASSERT_TRUE(has(stalled, HttpEventType::receiving));
    // Events recorded up to this point may belong to the stalled transfer. Any event for it after
    // this index would be a leak.
    const auto seen = events_.size();
    // cancel() takes effect at once: the active count drops before any pump.
    client_->cancel(stalled);
    EXPECT_EQ(client_->activeTransfers(), 0u);
    client_->cancel(stalled);  // twice, and unknown ids, are harmless
    client_->cancel(12345);

    // From a handler, while the other transfer's events are already due in the same pump.
    const auto a = get(server_->httpUrl() + "/empty");
    const auto b = get(server_->httpUrl() + "/empty");
    std::size_t eventsOfBAfterCancel = 0;
    bool cancelled = false;
    hook_ = [&](const HttpEvent& event) {
        if (cancelled && event.id == b) {
            ++eventsOfBAfterCancel;
        }
        if (event.id == a && !cancelled) {
            client_->cancel(b);
            cancelled = true;
        }
    };
    pumpToEnd();
    // Extra rounds after the end, so a late event for b would still be caught.
    for (int round = 0; round < 5; ++round) {
        client_->wait(20);
        client_->pump([this](const HttpEvent& event) { onEvent(event); });
    }
    EXPECT_TRUE(has(a, HttpEventType::complete));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(eventsOfBAfterCancel, 0u);
    for (std::size_t i = seen; i < events_.size(); ++i) {
        EXPECT_NE(events_[i].id, stalled);
    }
}

TEST_F(HttpClientTest, ManyParallelTransfersShareThePumps) {
    constexpr int kCount = 24;
    std::map<std::uint64_t, std::string> expected;
    for (int i = 0; i < kCount; ++i) {
        // Odd i fetches a short status page. Even i fetches a body of 1000 + i bytes, so every
        // body length differs.
        const std::string path = i % 2 ? "/status/200" : "/huge/" + std::to_string(1000 + i);
        const auto id = get(server_->httpUrl() + path);
        ASSERT_NE(id, 0u);
        expected[id] = i % 2 ? "status 200" : std::string(1000 + i, 'x');
    }
    pumpToEnd();
    for (const auto& entry : expected) {
        ASSERT_TRUE(has(entry.first, HttpEventType::complete)) << entry.first;
        EXPECT_EQ(last(entry.first)->body, entry.second);
    }
    // Each pump moves every transfer that is ready, not one at a time.
    EXPECT_LT(pumps_, kCount * 3);
}

// A name look-up that takes long never holds up the caller: cancelling the transfer, its time-out
// and closing the client all return while the look-up is still under way.
TEST_F(HttpClientTest, ASlowNameLookUpNeverHoldsUpTheCaller) {
    // Each step gets a new client with no log callback, and a new resolver that holds the look-up
    // of the .held.test name.
    enum class Step { cancel, timeOut, close };
    const std::pair<const char*, Step> steps[] = {
        {"cancel", Step::cancel}, {"time-out", Step::timeOut}, {"close", Step::close}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.first);
        client_ = std::make_unique<HttpClient>(HttpClient::LogFn(), [this] { return nowMs_; });
        events_.clear();
        PvTest::HeldResolver resolver;
        HttpTransferRequest request;
        request.url = "http://slow.held.test/status/200";
        request.idleTimeoutMs = 1000;
        const auto id = client_->start(request);
        ASSERT_NE(id, 0u);
        // Acting only once the look-up is being held makes sure the action really overlaps a
        // look-up still under way.
        ASSERT_TRUE(resolver.waitUntilHeld());
        std::function<void()> action;
        switch (step.second) {
        case Step::cancel:
            action = [&] { client_->cancel(id); };
            break;
        case Step::timeOut:
            action = [&] {
                // With idleTimeoutMs = 1000 and the clock not moved since start, adding 1000
                // reaches the time-out exactly, and the pump then reports the failure.
                nowMs_ += 1000;
                client_->pump([this](const HttpEvent& event) { onEvent(event); });
            };
            break;
        case Step::close:
            action = [&] { client_.reset(); };
            break;
        }
        // returnsWhileHeld is true when the action came back while the resolver still held the
        // look-up.
        EXPECT_TRUE(resolver.returnsWhileHeld(action));
        EXPECT_EQ(resolver.heldNow(), 1) << "the look-up goes on by itself";
        if (step.second == Step::timeOut) {
            ASSERT_NE(last(id), nullptr);
            EXPECT_EQ(last(id)->type, HttpEventType::failed);
            EXPECT_EQ(client_->activeTransfers(), 0u);
        }
        // After the close step client_ is null, so only the other two steps can be asked about the
        // client.
        if (client_) {
            EXPECT_EQ(client_->activeTransfers(), 0u);
        }
    }
}

// A body that arrives at loopback speed is taken in over several pumps, at most the budget of a
// pump in each (one piece more for each further transfer), and arrives whole.
TEST_F(HttpClientTest, LargeBodiesAreTakenInAtMostABudgetPerPump) {
    // mostPerPump is the most one pump may take in: the budget for one transfer, plus one 16 KiB
    // piece for each further transfer. For 3 transfers that is budget + 2 * 16384.
    struct Case {
        int transfers;
        std::size_t bodyBytes;
        std::uint64_t mostPerPump;
    };
    const std::size_t kPiece = 16u << 10;  // libcurl hands the body over in pieces of at most this
    const Case cases[] = {
        {1, Host::kHttpReplyCap, Host::kHttpBodyBytesPerPump},
        {3, 1u << 20, Host::kHttpBodyBytesPerPump + 2 * kPiece},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transfers);
        events_.clear();
        std::vector<std::uint64_t> ids;
        for (int i = 0; i < c.transfers; ++i) {
            ids.push_back(get(server_->httpUrl() + "/huge/" + std::to_string(c.bodyBytes) + "?t=" + std::to_string(i)));
            ASSERT_NE(ids.back(), 0u);
        }
        std::uint64_t mostInOnePump = 0;
        int pumps = 0;
        for (int round = 0; round < 2000 && client_->activeTransfers() > 0; ++round) {
            // Lets the server fill the socket buffers before the pump.
            for (int i = 0; i < 3; ++i) {
                client_->wait(20);
            }
            // bodyBytesTaken is a running total, so the difference across one pump is what that
            // pump took in.
            const std::uint64_t before = client_->bodyBytesTaken();
            client_->pump([this](const HttpEvent& event) { onEvent(event); });
            mostInOnePump = std::max(mostInOnePump, client_->bodyBytesTaken() - before);
            ++pumps;
        }
        client_->pump([this](const HttpEvent& event) { onEvent(event); });
        EXPECT_LE(mostInOnePump, c.mostPerPump);
        // The fewest pumps that could carry the total at the bound. For example, 3 transfers of 1
        // MiB make 3,145,728 bytes, divided by the case's mostPerPump.
        EXPECT_GE(pumps, int(c.transfers * c.bodyBytes / c.mostPerPump));
        for (const auto id : ids) {
            ASSERT_NE(last(id), nullptr);
            ASSERT_EQ(last(id)->type, HttpEventType::complete) << last(id)->error;
            EXPECT_EQ(last(id)->body.size(), c.bodyBytes);
            // Each body must be whole and made only of 'x'. Pieces lost, repeated or mixed up
            // between the parallel transfers would show here.
            EXPECT_EQ(last(id)->body.find_first_not_of('x'), std::string::npos);
        }
    }
}

TEST(HttpClient, ResolvesNamesWithoutBlocking) {
    // The game pumps transfers from its frame loop: a blocking name look-up would stall frames.
    EXPECT_TRUE(HttpClient::resolvesAsynchronously());
}

TEST_F(HttpClientTest, LogsTheConnectionSteps) {
    const auto id = get(server_->httpUrl() + "/status/200");
    pumpToEnd();
    ASSERT_TRUE(has(id, HttpEventType::complete));
    // The connection stays cached after the transfer, so its closing lines appear only once the
    // client is destroyed.
    client_.reset();  // closes the cached connection
    const std::vector<std::string> expected = {
        "Resolving name for 127.0.0.1", "Name for 127.0.0.1 are resolved", "Connecting to server 127.0.0.1",
        "Connected to server 127.0.0.1", "Closing connection...", "Connection closed"};
    // The whole log must match exactly, so any extra, missing or reordered line fails the test.
    EXPECT_EQ(log_, expected);
}

}  // namespace
