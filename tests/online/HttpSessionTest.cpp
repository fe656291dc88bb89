/*
 * Tests the HTTP session's connection cache and its logging. connect hands out one record per
 * scheme, host and port text and counts its users, and closeConnection gives a use back, dropping
 * the record with its last user. The client behind the session is opened through an optional
 * factory. Requests sent while a session exists use it and are driven frame by frame with
 * waitForActivity. A slow name look-up must hold up neither deleting a request nor closing the
 * session.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeldResolver.h"
#include "OnlinePlatform.h"
#include "TestSupport.h"
#include "online/HttpRequest.h"
#include "online/HttpSession.h"

using namespace online;
using namespace testsupport;

namespace {

TEST(HttpSession, SharesOneConnectionPerSchemeHostAndPort) {
    // The expected key keeps the scheme, host and any explicit port as written, with path and
    // query dropped.
    struct Case {
        const char* first;
        const char* second;
        bool shared;
        const char* firstKey;
        int firstPort;
        const char* secondKey;
        int secondPort;
    };
    const Case cases[] = {
        {"http://a.test/x?q=1", "http://a.test/y", true, "http://a.test", 80, "http://a.test", 80},
        {"https://a.test/x", "a.test:443/x", false, "https://a.test", 443, "a.test:443", 443},
        {"http://a.test:8080/x", "http://a.test/x", false, "http://a.test:8080", 80, "http://a.test", 80},
        {"HTTPS://a.test/x", "http://A.test/x", false, "HTTPS://a.test", 443, "http://A.test", 80},
    };
    // A fresh session for each case, so counts start at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        HttpSession session;
        sHttpConnection* first = session.connect(sUrl(LMH::String(c.first)));
        sHttpConnection* second = session.connect(sUrl(LMH::String(c.second)));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Case two: the key text differs, so no sharing, though both end on port 443. Case four:
        // the key keeps its case, and "HTTPS" still gets port 443.
        EXPECT_EQ(first == second, c.shared);
        EXPECT_EQ(first->key.toUtf8(), c.firstKey);
        EXPECT_EQ(first->port, c.firstPort);
        EXPECT_EQ(second->key.toUtf8(), c.secondKey);
        EXPECT_EQ(second->port, c.secondPort);
        // One connect per address, so a shared record has two users and separate ones have one
        // each.
        EXPECT_EQ(session.connectionCount(), c.shared ? 1u : 2u);
        EXPECT_EQ(session.useCount(first), c.shared ? 2u : 1u);

        // The record goes with its last user, and a new one is made afterwards.
        session.closeConnection(first);
        EXPECT_EQ(session.connectionCount(), 1u);
        session.closeConnection(second);
        EXPECT_EQ(session.connectionCount(), 0u);
        // Connecting again after both closes makes a new record with a count of one, not a revived
        // one.
        sHttpConnection* again = session.connect(sUrl(LMH::String(c.first)));
        EXPECT_EQ(session.useCount(again), 1u);
        session.closeConnection(again);
    }
}

TEST(HttpSession, GivingBackUnknownConnectionsWarnsOncePerCall) {
    ScopedLogHook capture(&captureLine);
    HttpSession session;
    // A null connection is ignored without a warning.
    session.closeConnection(nullptr);
    EXPECT_TRUE(loggedLines().empty());

    sHttpConnection stranger;
    // A pointer the session never handed out warns on each call.
    session.closeConnection(&stranger);
    session.closeConnection(&stranger);
    // One use given back twice: the second call finds no record.
    sHttpConnection* known = session.connect(sUrl(LMH::String("http://a.test/")));
    session.closeConnection(known);
    session.closeConnection(known);
    // Two warnings for the stranger and one for the second close of known; the total of three
    // shows that connect and the first close logged nothing.
    const std::vector<std::string> warning(3, "HTTP: closing undefined connection");
    EXPECT_EQ(textsOf("game", LEVEL_WARNING), warning);
    EXPECT_EQ(loggedLines().size(), 3u);
}

TEST(HttpSession, FailedOpeningIsTriedAgainAtEachConnect) {
    int openings = 0;
    bool fail = true;
    // The factory counts its calls; returning null makes connect fail and caches nothing.
    HttpSession session([&]() -> std::unique_ptr<Host::HttpClient> {
        ++openings;
        return fail ? nullptr : std::make_unique<Host::HttpClient>();
    });
    const sUrl url(LMH::String("http://a.test/"));
    // Each failed connect calls the factory again, so openings reaches 2 with no record kept.
    EXPECT_EQ(session.connect(url), nullptr);
    EXPECT_EQ(session.connect(url), nullptr);
    EXPECT_EQ(openings, 2);
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.connectionCount(), 0u);

    fail = false;
    sHttpConnection* connection = session.connect(url);
    EXPECT_NE(connection, nullptr);
    EXPECT_TRUE(session.isOpen());
    session.connect(url);
    // After a success the client is kept: the second connect doesn't call the factory, and it
    // reuses the record, giving a count of 2.
    EXPECT_EQ(openings, 3);  // open once opened
    EXPECT_EQ(session.useCount(connection), 2u);
}

// Gets the address through a session of its own, frame by frame; the session is closed on return.
u32 getThroughNewSession(onlinetest::cOnlinePlatform& platform, std::vector<std::string> connectTo,
                         const char* url) {
    // Locals go in reverse order, so the request is destroyed before the session.
    HttpSession session;
    session.setConnectTo(std::move(connectTo));
    std::unique_ptr<HttpRequest> request(createHttpRequest(LMH::String(url)));
    if (!request->send()) return request->state;
    // At most 400 frames, each waiting up to 50 ms for activity; a send that fails returns its
    // state at once.
    for (int frame = 0; frame < 400 && request->state < HTTP_REQUEST_COMPLETED; ++frame) {
        platform.frame();
        session.waitForActivity(50);
    }
    return request->state;
}

TEST(HttpSession, LogsTheConnectionsProgress) {
    PvTest::LoopbackServer& server = onlinetest::loopbackServer();
    ASSERT_TRUE(server.ok());
    ScopedLogHook capture(&captureLine);
    onlinetest::cOnlinePlatform platform;
    // Closing the session closes the cached connection.
    EXPECT_EQ(getThroughNewSession(platform, onlinetest::loopbackConnectTo(server), "http://loopback.test/status/200"),
              HTTP_REQUEST_COMPLETED);
    // The six notices in order, with nothing else at any level, since the line count must match.
    const std::vector<std::string> expected = {"Resolving name for loopback.test",
                                               "Name for loopback.test are resolved",
                                               "Connecting to server 127.0.0.1",
                                               "Connected to server 127.0.0.1",
                                               "Closing connection...",
                                               "Connection closed"};
    EXPECT_EQ(textsOf("http", LEVEL_NOTICE), expected);
    EXPECT_EQ(linesOf("http").size(), expected.size());

    // An IPv6 server address is not told.
    loggedLines().clear();
    // Any end state passes; the check is only that no server address is logged for the IPv6
    // target.
    EXPECT_GE(getThroughNewSession(platform, {"v6.test:80:[::1]:9"}, "http://v6.test/"), HTTP_REQUEST_COMPLETED);
    EXPECT_TRUE(wasLogged("http", LEVEL_NOTICE, "Name for v6.test are resolved"));  // a socket was opened
    for (const std::string& line : textsOf("http", LEVEL_NOTICE)) {
        EXPECT_EQ(line.find("Connecting to server"), std::string::npos) << line;
        EXPECT_EQ(line.find("Connected to server"), std::string::npos) << line;
    }
}

// Deleting a request whose name is still being looked up, or closing the session then, returns at
// once: the look-up goes on alone.
TEST(HttpSession, ASlowNameLookUpHoldsUpNeitherADeleteNorTheShutDown) {
    // Both ways out are run: deleting the request, then dropping the session with the request
    // still live.
    for (const bool closeSession : {false, true}) {
        SCOPED_TRACE(closeSession ? "session closed" : "request deleted");
        ScopedLogHook quiet(&dropLine);
        onlinetest::cOnlinePlatform platform;
        auto session = std::make_unique<HttpSession>();
        PvTest::HeldResolver resolver;
        HttpRequest* request = createHttpRequest(LMH::String("http://ads.held.test/x.png"));
        ASSERT_TRUE(request->send());
        // The look-up is blocked in the resolver before the delete or close is tried.
        ASSERT_TRUE(resolver.waitUntilHeld());
        EXPECT_TRUE(resolver.returnsWhileHeld([&] {
            if (closeSession) {
                session.reset();
            } else {
                delete request;
            }
        }));
        // The look-up is still held afterwards, yet no request is left, so closing the session
        // also deleted the request.
        EXPECT_EQ(resolver.heldNow(), 1);
        EXPECT_EQ(liveHttpRequestCount(), 0u);
    }
}

}  // namespace
