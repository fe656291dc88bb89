/*
 * Drives HttpRequest and HttpSession end to end against the program's loopback server, and checks
 * the header-block parser and the request bookkeeping that has no server. The fixture's session
 * builds clients that read the time from m_nowMs, so time-outs pass only when a test advances it.
 * runUntil alternates platform frames with waits on the network. A request reports its states to
 * listeners in later frames, and Recorder logs each report with the frame number. The cases check
 * the state order (1 sending, 2 receiving, 3 completed, 4 failed, as the cancel cases name them),
 * the warnings logged, and that deleted or cancelled requests run no pending step. useServer must
 * be called before a request to loopback.test is sent.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OnlinePlatform.h"
#include "TestSupport.h"
#include "online/HttpRequest.h"
#include "online/HttpSession.h"

using namespace online;
using namespace testsupport;

namespace {

// Warnings are compared as whole lines, so these texts must match the logged ones exactly.
const char kChangeRefused[] = "HTTP: can't change request parameters after sending";
const char kCancelUnsent[] = "HTTP: can't cancel request before sending";
const char kCancelCompleted[] = "HTTP: can't cancel completed request";

// What a request's listener was told: the state and the frame it happened in.
class Recorder {
public:
    explicit Recorder(const onlinetest::cOnlinePlatform& platform) : m_platform(platform) {}

    void listenTo(HttpRequest* request) {
        // The delegate points at this Recorder, so each case deletes its request before the
        // Recorder leaves scope.
        request->addListener(new MethodDelegate1<Recorder, void, HttpRequest*>(this, &Recorder::onEvent));
    }
    std::vector<u32> states() const {
        std::vector<u32> list;
        for (const Seen& seen : m_seen) list.push_back(seen.state);
        return list;
    }
    // The frame of the first notification of the state; -1 when none.
    int frameOf(u32 state) const {
        // Only the first report of a state counts, so a repeated report doesn't move the frame.
        for (const Seen& seen : m_seen)
            if (seen.state == state) return seen.frame;
        return -1;
    }

private:
    struct Seen {
        u32 state;
        int frame;
    };
    void onEvent(HttpRequest* request) {
        // The frame counter at the time of the report lets tests show that reports come in frames
        // after send.
        m_seen.push_back({request->state, m_platform.frames});
    }

    const onlinetest::cOnlinePlatform& m_platform;
    std::vector<Seen> m_seen;
};

std::string bodyOf(const HttpRequest& request) {
    const cMemoryBlock& response = request.response;
    // getData is read only when the size is nonzero.
    return response.getSize() ? std::string(reinterpret_cast<const char*>(response.getData()), response.getSize())
                              : std::string();
}

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_session = std::make_unique<HttpSession>([this] {
            // No log function is given. The clock lambda returns m_nowMs, so time-outs depend only
            // on the test's own clock.
            return std::make_unique<Host::HttpClient>(Host::HttpClient::LogFn(), [this] { return m_nowMs; });
        });
    }
    void TearDown() override { m_session.reset(); }  // deletes the requests still alive

    // Routes "loopback.test" to the program's loopback server and trusts its certificate.
    PvTest::LoopbackServer& useServer() {
        PvTest::LoopbackServer& server = onlinetest::loopbackServer();
        EXPECT_TRUE(server.ok());
        // The connect-to entries send loopback.test to the server, and its certificate file
        // becomes the trusted CA.
        m_session->setConnectTo(onlinetest::loopbackConnectTo(server));
        m_session->setCaFile(server.certificateFile());
        return server;
    }

    cHttpRequest* request(const std::string& url) {
        // The cast reaches calls used by the tests, such as timeoutMs and the onTransfer reports.
        return static_cast<cHttpRequest*>(createHttpRequest(LMH::String(url)));
    }

    // Frames until done() holds; between frames, waits on the network rather than the clock.
    void runUntil(const std::function<bool()>& done, int maxFrames = 300) {
        // done() is checked before each frame. The 300-frame bound, at up to 20 ms of waiting
        // each, caps a hung request at about 6 s, so the assertion fails instead of the test
        // hanging.
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            m_platform.frame();
            // The network wait is skipped once the frame has finished the job.
            if (!done()) m_session->waitForActivity(20);
        }
    }
    void runUntilEnded(const HttpRequest* request) {
        // Failed is numbered after completed, so this waits for either end.
        runUntil([request] { return request->state >= HTTP_REQUEST_COMPLETED; });
    }
    void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            m_platform.frame();
            // This always waits, so nothing that would still arrive is missed when checking that
            // nothing more comes.
            m_session->waitForActivity(20);
        }
    }

    // Log lines are captured so that textsOf can read the warnings.
    ScopedLogHook m_log{&captureLine};
    onlinetest::cOnlinePlatform m_platform;
    std::int64_t m_nowMs = 1000;
    std::unique_ptr<HttpSession> m_session;
};

typedef std::vector<u32> States;

TEST_F(HttpRequestTest, CompletedRequestsGiveStatusHeadersAndBody) {
    useServer();
    struct Case {
        const char* path;
        u32 status;
        std::string body;
    };
    const Case cases[] = {
        {"/headers", 200, "h"},
        {"/empty", 200, ""},
        {"/status/404", 404, "status 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        cHttpRequest* get = request(std::string("http://loopback.test") + c.path);
        Recorder seen(m_platform);
        seen.listenTo(get);
        const int sentAt = m_platform.frames;
        ASSERT_TRUE(get->send());
        EXPECT_EQ(get->state, HTTP_REQUEST_CREATED);  // reports come as steps of later frames
        EXPECT_TRUE(seen.states().empty());
        runUntilEnded(get);

        // Each state is reported once and in order: sending, receiving, completed.
        EXPECT_EQ(seen.states(), (States{1, 2, 3}));
        // Even the first report comes in a later frame than send.
        EXPECT_GT(seen.frameOf(1), sentAt);
        EXPECT_LE(seen.frameOf(1), seen.frameOf(2));
        EXPECT_GT(seen.frameOf(3), seen.frameOf(2));  // the body is read in a frame of its own
        EXPECT_EQ(get->statusCode, c.status);
        EXPECT_EQ(bodyOf(*get), c.body);
        if (c.body.empty()) {
            EXPECT_EQ(get->response.getSize(), 0u);
        }
        if (std::string(c.path) == "/headers") {
            // A repeated name gives its first value, names match with case ("x-case" finds
            // nothing), and an unknown name gives an empty string.
            EXPECT_EQ(get->getHeader(LMH::String("X-Dup")).toUtf8(), "first");
            EXPECT_EQ(get->getHeader(LMH::String("X-Case")).toUtf8(), "Value");
            EXPECT_EQ(get->getHeader(LMH::String("x-case")).toUtf8(), "");
            EXPECT_EQ(get->getHeader(LMH::String("X-Absent")).toUtf8(), "");
            tHttpHeaders headers;
            get->getHeaders(headers);
            // The status line is kept as a header name with no value.
            EXPECT_EQ(headers.count(LMH::String("HTTP/1.1 200 OK")), 1u);  // the status line
        }
        delete get;
    }
    // Even the 404 leaves no warning on "game".
    EXPECT_TRUE(textsOf("game", LEVEL_WARNING).empty());
}

TEST(HttpHeaderBlock, FirstValueOfEachNameWins) {
    const std::string block =
        "HTTP/1.1 302 Found\r\n"
        "Location: http://a.test:8080/x?y=1\r\n"
        "X-Dup:  first \t\r\n"
        "X-Dup: second\r\n"
        "x-dup: lower\r\n"
        "\r\n"
        "  no colon  \r\n"
        "Empty:\r\n"
        "Last: end";
    // Values lose surrounding spaces and tabs. The second X-Dup is dropped, but x-dup stays as a
    // different name. Blank lines are skipped, a line without a colon becomes a trimmed name with
    // no value, and a last line without CRLF is still read.
    const tHttpHeaders expected = {
        {LMH::String("HTTP/1.1 302 Found"), LMH::String()},
        {LMH::String("Location"), LMH::String("http://a.test:8080/x?y=1")},
        {LMH::String("X-Dup"), LMH::String("first")},
        {LMH::String("x-dup"), LMH::String("lower")},
        {LMH::String("no colon"), LMH::String()},
        {LMH::String("Empty"), LMH::String()},
        {LMH::String("Last"), LMH::String("end")},
    };
    EXPECT_EQ(parseHttpHeaderBlock(block), expected);
    // A block of blank lines yields no headers.
    EXPECT_TRUE(parseHttpHeaderBlock("\r\n\r\n").empty());
}

// The server's record of the request with this target.
PvTest::RecordedRequest recorded(const PvTest::LoopbackServer& server, const std::string& target) {
    for (const PvTest::RecordedRequest& request : server.requests())
        if (request.target == target) return request;
    // With no match the record is empty, so later field checks fail instead of reading nothing.
    return {};
}

// The recorded header lines whose names are listed, in the order they came.
std::vector<std::string> headerLines(const std::string& block, const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < block.size()) {
        // Lines end at '\n'. The last line may have none, and then it runs to the end of the
        // block.
        std::size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        const std::string line = block.substr(start, end - start);
        for (const std::string& name : names)
            if (line.compare(0, name.size() + 1, name + ":") == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST_F(HttpRequestTest, RequestsGoOutAsSet) {
    PvTest::LoopbackServer& server = useServer();
    cHttpRequest* get = request("http://loopback.test/echo?case=get");
    // Names keep their case and go out in byte order of the names, capitals first: A-First,
    // Accept, X-R, a-third, b-Second.
    get->setHeader(LMH::String("b-Second"), LMH::String("2"));
    get->setHeader(LMH::String("A-First"), LMH::String("1"));
    get->setHeader(LMH::String("a-third"), LMH::String("3"));
    get->setHeader(LMH::String("Accept"), LMH::String("a"));
    // setHeader on an existing name appends, which gives "Accept: a, b". replaceHeader overwrites,
    // which leaves X-R at 2.
    get->setHeader(LMH::String("Accept"), LMH::String("b"));
    get->replaceHeader(LMH::String("X-R"), LMH::String("1"));
    get->replaceHeader(LMH::String("X-R"), LMH::String("2"));
    // 3.0 s is stored as 3000 ms, as checked after the refused setTimeout(9.0f).
    get->setTimeout(3.0f);
    ASSERT_TRUE(get->send());

    // Sent: every setter is refused with the warning and changes nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"setHeader", [&] { get->setHeader(LMH::String("X-R"), LMH::String("3")); }},
        {"replaceHeader", [&] { get->replaceHeader(LMH::String("X-R"), LMH::String("3")); }},
        {"setHeaders", [&] { get->setHeaders(tHttpHeaders()); }},
        {"setTimeout", [&] { get->setTimeout(9.0f); }},
    };
    for (const auto& setter : setters) {
        loggedLines().clear();
        setter.second();
        // Each refused setter logs exactly one warning.
        EXPECT_EQ(textsOf("game", LEVEL_WARNING), std::vector<std::string>{kChangeRefused}) << setter.first;
    }
    EXPECT_EQ(get->getHeader(LMH::String("X-R")).toUtf8(), "2");
    EXPECT_EQ(get->timeoutMs(), 3000);

    cHttpRequest* post = request("http://loopback.test/echo?case=post");
    // With an explicit length the bytes after the embedded zero byte are kept, along with the CR
    // LF and 0xFF. A C-string constructor would stop at the zero.
    const std::string body("name=a&b\r\n\0\xff end", 17);
    cMemoryBlock block;
    // The block wraps the string's own bytes, and the server's record and the echo are both
    // compared with body.
    block.attach(reinterpret_cast<u8*>(const_cast<char*>(body.data())), static_cast<u32>(body.size()), false);
    ASSERT_TRUE(post->post(block));
    // Both requests are under way at once, and the loop runs until both have ended.
    runUntil([&] { return get->state >= HTTP_REQUEST_COMPLETED && post->state >= HTTP_REQUEST_COMPLETED; });
    ASSERT_EQ(get->state, HTTP_REQUEST_COMPLETED);
    ASSERT_EQ(post->state, HTTP_REQUEST_COMPLETED);

    const PvTest::RecordedRequest sentGet = recorded(server, "/echo?case=get");
    EXPECT_EQ(sentGet.method, "GET");
    EXPECT_EQ(headerLines(sentGet.headers, {"A-First", "Accept", "X-R", "a-third", "b-Second"}),
              (std::vector<std::string>{"A-First: 1", "Accept: a, b", "X-R: 2", "a-third: 3", "b-Second: 2"}));
    EXPECT_EQ(headerLines(sentGet.headers, {"User-Agent"}), std::vector<std::string>{"User-Agent: LM5-Simple-http"});
    const PvTest::RecordedRequest sentPost = recorded(server, "/echo?case=post");
    EXPECT_EQ(sentPost.method, "POST");
    // The server got the exact bytes, and its echo came back whole.
    EXPECT_EQ(sentPost.body, body);
    EXPECT_EQ(bodyOf(*post), body);

    // Ended: the setters work again.
    loggedLines().clear();
    // Once the request has ended, setters work without a warning.
    get->replaceHeader(LMH::String("X-New"), LMH::String("1"));
    EXPECT_EQ(get->getHeader(LMH::String("X-New")).toUtf8(), "1");
    EXPECT_TRUE(textsOf("game", LEVEL_WARNING).empty());
}

TEST_F(HttpRequestTest, TimeOutIsTruncatedToMilliseconds) {
    // Seconds are multiplied and truncated: 0.0015 s is 1.5 ms and gives 1, while 0.0009 s gives
    // 0. A new request starts at 15000 ms.
    const std::pair<float, long> cases[] = {{0.0015f, 1}, {2.5f, 2500}, {0.0f, 0}, {0.0009f, 0}};
    cHttpRequest* made = request("http://a.test/");
    EXPECT_EQ(made->timeoutMs(), 15000);
    for (const auto& c : cases) {
        made->setTimeout(c.first);
        EXPECT_EQ(made->timeoutMs(), c.second) << c.first;
    }
    delete made;
}

TEST_F(HttpRequestTest, CancelOnlyStopsARequestUnderWay) {
    useServer();
    // Positive cancelAt values are state numbers, as the case names show: 1 sending, 2 receiving,
    // 3 completed, 4 failed.
    const int kBeforeSend = -1, kAfterSend = 0;
    struct Case {
        const char* name;
        const char* path;
        int cancelAt;  // kBeforeSend, kAfterSend, or once the request is in that state
        const char* warning;
        States states;
    };
    // Cases with a warning leave the reports unchanged. Cancelling while sending or receiving ends
    // with 4 and logs nothing.
    const Case cases[] = {
        {"before send", "/status/200", kBeforeSend, kCancelUnsent, {}},
        {"right after send", "/status/200", kAfterSend, kCancelCompleted, {1, 2, 3}},
        {"sending", "/hold", 1, nullptr, {1, 4}},
        {"receiving", "/stall", 2, nullptr, {1, 2, 4}},
        {"completed", "/status/200", 3, kCancelUnsent, {1, 2, 3}},
        {"failed", "/short", 4, kCancelUnsent, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cHttpRequest* get = request(std::string("http://loopback.test") + c.path);
        Recorder seen(m_platform);
        seen.listenTo(get);
        loggedLines().clear();
        if (c.cancelAt == kBeforeSend) {
            get->cancel();
        } else {
            ASSERT_TRUE(get->send());
            if (c.cancelAt == kAfterSend) get->cancel();
            // A cancel right after send is refused, so that request runs to completion.
            const u32 target = c.cancelAt == kAfterSend ? HTTP_REQUEST_COMPLETED : static_cast<u32>(c.cancelAt);
            // Stopping at any end keeps a request that ends before the wanted state from spinning
            // all 300 frames; the assertion then reports it.
            runUntil([&] { return get->state == target || get->state >= HTTP_REQUEST_COMPLETED; });
            ASSERT_EQ(get->state, target);
            if (c.cancelAt == 1 || c.cancelAt == 2) {
                get->onTransferReceiving();  // a report that came in the frame just run: its step waits
                get->cancel();
            } else if (c.cancelAt != kAfterSend) {
                get->cancel();
            }
            runFrames(3);  // nothing comes after the end
        }
        EXPECT_EQ(seen.states(), c.states);
        EXPECT_EQ(textsOf("game", LEVEL_WARNING),
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
        if (!c.warning) {
            // A cancelled request holds no connection: sending again fails at once.
            EXPECT_FALSE(get->holdsConnection());
            EXPECT_EQ(m_session->connectionCount(), 0u);
            // After a cancel, a new send fails at once and reports 4 once more.
            EXPECT_FALSE(get->send());
            EXPECT_EQ(get->state, HTTP_REQUEST_FAILED);
            States again = c.states;
            again.push_back(4);
            EXPECT_EQ(seen.states(), again);
        }
        delete get;
    }
}

// A port on the loopback interface that refuses connections while the object lives.
class RefusingPort {
public:
    RefusingPort() {
        // The socket is bound to port 0 on loopback, so the system picks a free port. It never
        // listens, so connections to it are refused while it stays open. m_port stays 0 if bind or
        // getsockname fails.
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() { close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

TEST_F(HttpRequestTest, FailuresEndInTheFailedState) {
    PvTest::LoopbackServer& server = useServer();
    RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    std::vector<std::string> connectTo = onlinetest::loopbackConnectTo(server);
    // This routes refused.test port 80 to the refusing port, next to the loopback entries.
    connectTo.push_back("refused.test:80:127.0.0.1:" + std::to_string(refusing.port()));
    m_session->setConnectTo(connectTo);

    struct Case {
        const char* url;
        bool idle;  // silent after the headers until the clock passes the time-out
        States states;
        u32 status;
    };
    // A refused connection reports only 4, with status 0. The cut-off and idle replies had status
    // 200 in their headers, and the status stays after the failure.
    const Case cases[] = {
        {"http://refused.test/status/200", false, {4}, 0},
        {"http://loopback.test/short", false, {1, 2, 4}, 200},  // cut short after its headers
        {"http://loopback.test/stall", true, {1, 2, 4}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        cHttpRequest* get = request(c.url);
        get->setTimeout(1.0f);
        Recorder seen(m_platform);
        seen.listenTo(get);
        ASSERT_TRUE(get->send());
        if (c.idle) {
            runUntil([&] { return get->state == HTTP_REQUEST_RECEIVING; });
            // With a 1 s time-out, 999 ms of silence still leaves the request receiving. One more
            // ms reaches 1000 and ends it.
            m_nowMs += 999;
            runFrames(3);
            EXPECT_EQ(get->state, HTTP_REQUEST_RECEIVING);
            m_nowMs += 1;
        }
        runUntilEnded(get);
        EXPECT_EQ(seen.states(), c.states);
        EXPECT_EQ(get->statusCode, c.status);
        EXPECT_EQ(get->response.getSize(), 0u);
        tHttpHeaders headers;
        get->getHeaders(headers);
        // A failed request keeps no headers or body, even when they had arrived.
        EXPECT_TRUE(headers.empty());
        delete get;
    }
}

TEST_F(HttpRequestTest, SecureRequestsTrustTheirCaAndNeverFallBackToPlainHttp) {
    useServer();
    struct Case {
        const char* url;
        bool trustServer;
        u32 state;
    };
    // /goto sends the request on to the address in its query. http to https is followed, https to
    // http fails, and a file address fails. Without the CA, https fails.
    const Case cases[] = {
        {"https://loopback.test/status/200", true, HTTP_REQUEST_COMPLETED},
        {"https://loopback.test/status/200", false, HTTP_REQUEST_FAILED},
        {"http://loopback.test/goto?https://loopback.test/status/200", true, HTTP_REQUEST_COMPLETED},
        {"https://loopback.test/goto?http://loopback.test/status/200", true, HTTP_REQUEST_FAILED},
        {"http://loopback.test/goto?file:///etc/hostname", true, HTTP_REQUEST_FAILED},
    };
    const std::string caFile = onlinetest::loopbackServer().certificateFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.trustServer ? "" : " (untrusted)"));
        // An empty CA file name leaves the server's certificate untrusted.
        m_session->setCaFile(c.trustServer ? caFile : std::string());
        cHttpRequest* get = request(c.url);
        ASSERT_TRUE(get->send());
        runUntilEnded(get);
        EXPECT_EQ(get->state, c.state);
        if (c.state == HTTP_REQUEST_COMPLETED) {
            EXPECT_EQ(bodyOf(*get), "status 200");
        }
        delete get;
    }
}

// Schemes are compared without regard to case: an upper-case https address goes out over TLS to
// port 443, and a scheme other than http and https is never sent.
TEST_F(HttpRequestTest, SchemesOfAnyCaseKeepTheirMeaning) {
    useServer();
    struct Case {
        const char* url;
        bool trustServer;
        bool sent;
        u32 state;
        const char* body;  // how the server saw it come
    };
    // The /scheme body tells how the server received the request. Upper-case HTTPS goes over TLS
    // and fails without the CA. Unknown schemes are refused in send and fail at once.
    const Case cases[] = {
        {"HTTPS://loopback.test/scheme", true, true, HTTP_REQUEST_COMPLETED, "https"},
        {"Https://loopback.test/scheme", true, true, HTTP_REQUEST_COMPLETED, "https"},
        {"HTTPS://loopback.test/scheme", false, true, HTTP_REQUEST_FAILED, ""},
        {"HTTP://loopback.test/scheme", true, true, HTTP_REQUEST_COMPLETED, "http"},
        {"https://loopback.test/scheme", true, true, HTTP_REQUEST_COMPLETED, "https"},
        {"ftp://loopback.test/scheme", true, false, HTTP_REQUEST_FAILED, ""},
        {"FILE://loopback.test/scheme", true, false, HTTP_REQUEST_FAILED, ""},
        {"httpx://loopback.test/scheme", true, false, HTTP_REQUEST_FAILED, ""},
    };
    const std::string caFile = onlinetest::loopbackServer().certificateFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + (c.trustServer ? "" : " (untrusted)"));
        m_session->setCaFile(c.trustServer ? caFile : std::string());
        cHttpRequest* get = request(c.url);
        EXPECT_EQ(get->send(), c.sent);
        // An unsent request has already ended, so there is nothing to run.
        if (c.sent) runUntilEnded(get);
        EXPECT_EQ(get->state, c.state);
        EXPECT_EQ(bodyOf(*get), c.body);
        delete get;
    }
}

// Each failed request leaves one warning on "http" with its address, without the query that may
// carry keys, and the reason; requests that end well, even with an error status, leave none.
TEST_F(HttpRequestTest, EachFailureIsLoggedOnceWithItsAddressAndReason) {
    useServer();
    struct Case {
        const char* url;
        std::size_t cap;
        bool trustServer;
        bool idle;  // silent after the headers until the clock passes the time-out
        const char* address;  // in the warning; null: no warning
    };
    // Warnings come from an untrusted certificate, a 2000-byte reply over a 1000-byte cap, an
    // https-to-http redirect, an idle time-out and an unknown scheme. The 404 and the 200 end well
    // and log nothing.
    const Case cases[] = {
        {"https://loopback.test/status/200?key=s1", Host::kHttpReplyCap, false, false, "https://loopback.test/status/200"},
        {"http://loopback.test/huge/2000?key=s2", 1000, true, false, "http://loopback.test/huge/2000"},
        {"https://loopback.test/goto?http://loopback.test/status/200&key=s3", Host::kHttpReplyCap, true, false,
         "https://loopback.test/goto"},
        {"http://loopback.test/stall?key=s4", Host::kHttpReplyCap, true, true, "http://loopback.test/stall"},
        {"ftp://loopback.test/x?key=s5", Host::kHttpReplyCap, true, false, "ftp://loopback.test/x"},
        {"http://loopback.test/status/404?key=s6", Host::kHttpReplyCap, true, false, nullptr},
        {"http://loopback.test/status/200?key=s7", Host::kHttpReplyCap, true, false, nullptr},
    };
    const std::string caFile = onlinetest::loopbackServer().certificateFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        m_session->setCaFile(c.trustServer ? caFile : std::string());
        loggedLines().clear();
        // The second argument caps the size of the reply.
        cHttpRequest* get = static_cast<cHttpRequest*>(createHttpRequest(LMH::String(c.url), c.cap));
        get->setTimeout(1.0f);
        if (get->send()) {
            if (c.idle) {
                runUntil([&] { return get->state == HTTP_REQUEST_RECEIVING; });
                // One jump of 1000 ms reaches the 1 s time-out.
                m_nowMs += 1000;
            }
            runUntilEnded(get);
        }
        EXPECT_EQ(get->state, c.address ? HTTP_REQUEST_FAILED : HTTP_REQUEST_COMPLETED);
        const std::vector<std::string> warnings = textsOf("http", LEVEL_WARNING);
        if (!c.address) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            const std::string start = "HTTP request to " + std::string(c.address) + " failed: ";
            // rfind at position 0 returns 0 only when the warning begins with start.
            EXPECT_EQ(warnings[0].rfind(start, 0), 0u) << warnings[0];
            EXPECT_GT(warnings[0].size(), start.size()) << "a reason";
            // The query is cut from the address, so "key=" never shows.
            EXPECT_EQ(warnings[0].find("key="), std::string::npos) << warnings[0];
        }
        delete get;
    }
}

TEST_F(HttpRequestTest, DeletedRequestsRunNoPendingStep) {
    struct Case {
        const char* name;
        bool readingBody;  // the body's reading step pending rather than the reports
        bool all;          // through deleteAllHttpRequests
    };
    const Case cases[] = {
        {"reports, delete", false, false},
        {"reports, delete all", false, true},
        {"body, delete", true, false},
        {"body, delete all", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cHttpRequest* made = request("http://a.test/");
        Recorder seen(m_platform);
        seen.listenTo(made);
        if (c.readingBody) {
            // The status, header block and body come in as a finished transfer. Since nothing is
            // reported, the frame run next still leaves the body's reading step pending.
            made->onTransferComplete(200, "HTTP/1.1 200 OK\r\n", "body");
            m_platform.frame();
        } else {
            made->onTransferSending();
            made->onTransferReceiving();
            made->onTransferSending();  // a report may come twice
            // The reports come straight from the transfer side with no frame run, so their steps
            // are all still queued.
            made->onTransferFailed(0);
        }
        if (c.all) {
            deleteAllHttpRequests();
        } else {
            delete made;
        }
        // The request is gone at once. The two frames show that no queued step reaches the
        // Recorder afterwards.
        EXPECT_EQ(liveHttpRequestCount(), 0u);
        m_platform.frame();
        m_platform.frame();
        EXPECT_TRUE(seen.states().empty());
    }
}

TEST_F(HttpRequestTest, DeferredDeletionDeletesOnce) {
    struct Case {
        const char* name;
        std::function<void(HttpRequest*)> release;
    };
    const Case cases[] = {
        {"twice",
         [](HttpRequest* r) {
             deferDeleteHttpRequest(r);
             deferDeleteHttpRequest(r);
         }},
        {"then deleted",
         [](HttpRequest* r) {
             deferDeleteHttpRequest(r);
             delete r;
         }},
        {"then all deleted",
         [](HttpRequest* r) {
             deferDeleteHttpRequest(r);
             deleteAllHttpRequests();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest* made = createHttpRequest(LMH::String("http://a.test/"));
        // A null pointer is passed in every case and must do nothing.
        deferDeleteHttpRequest(nullptr);
        c.release(made);
        // Two frames let the deferred deletion run.
        m_platform.frame();
        m_platform.frame();
        // In each combination no request is left and no connection stays open.
        EXPECT_EQ(liveHttpRequestCount(), 0u);
        EXPECT_EQ(m_session->connectionCount(), 0u);
    }
}

}  // namespace
