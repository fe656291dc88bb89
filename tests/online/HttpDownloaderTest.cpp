/*
 * Checks the cache downloader against the loopback server: which outcomes leave a file in
 * user:mk-cache, how many downloads run at once and in what order the rest start, refusal of
 * duplicate URLs and of names outside the cache, and release of each listener. Every download gets
 * a fresh cRecorder that appends (url, success) to the fixture's list and counts its own deletion,
 * so a test can check both what the listener was told and that it was deleted. Frames run by the
 * loopback fixture drive the downloader. The offline fixture's session has a client factory that
 * yields no client, so every send fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OnlineLoopback.h"
#include "online/HttpDownloader.h"

using namespace online;

namespace {

struct sCall {
    std::string url;
    bool success;
    // Equality over both fields lets whole call lists be compared in order with EXPECT_EQ.
    bool operator==(const sCall& other) const { return url == other.url && success == other.success; }
};

// Records its calls in a list the test keeps; says when it is deleted.
class cRecorder : public HttpDownloader::Listener {
public:
    cRecorder(std::vector<sCall>& calls, int& deleted) : m_calls(calls), m_deleted(deleted) {}
    ~cRecorder() override { ++m_deleted; }
    void invoke(const LMH::String& url, bool success) override { m_calls.push_back({url.toUtf8(), success}); }
    // Listeners match only by identity, so two recorders are never equal even with the same
    // targets.
    bool equals(const iDelegate2<void, const LMH::String&, bool>& other) const override { return &other == this; }

private:
    // These refer to the fixture's members, so a recorder must be deleted while the fixture still
    // exists.
    std::vector<sCall>& m_calls;
    int& m_deleted;
};

class HttpDownloaderTest : public onlinetest::cLoopbackTest {
protected:
    void TearDown() override {
        // The downloader goes first, so any listener it still holds is deleted while calls and
        // deleted exist and before the loopback session stops.
        downloader.reset();
        cLoopbackTest::TearDown();
    }
    bool download(const std::string& path, const std::string& file) {
        // Each call hands over a new recorder, accepted or not. The tests count deletions to check
        // that refused recorders are freed too.
        return downloader->download(url(path), LMH::String(file), new cRecorder(calls, deleted));
    }

    std::unique_ptr<HttpDownloader> downloader = std::make_unique<HttpDownloader>();
    std::vector<sCall> calls;
    int deleted = 0;
};

TEST(MkCacheFileName, HexDigestOfTheWholeUrl) {
    // The name is the cache folder, a hex digest of the whole URL and the given extension. An
    // empty URL still yields a full digest name.
    EXPECT_EQ(mkCacheFileName(LMH::String("abc"), LMH::String(".png")).toUtf8(),
              "user:mk-cache/900150983cd24fb0d6963f7d28e17f72.png");
    EXPECT_EQ(mkCacheFileName(LMH::String(""), LMH::String(".jpg")).toUtf8(),
              "user:mk-cache/d41d8cd98f00b204e9800998ecf8427e.jpg");
    // The query is part of the digest, so URLs that differ only in it get different files.
    EXPECT_NE(mkCacheFileName(LMH::String("http://a.test/x?1"), LMH::String(".png")),
              mkCacheFileName(LMH::String("http://a.test/x?2"), LMH::String(".png")));
}

TEST_F(HttpDownloaderTest, ResultDecidesWhetherTheFileIsWritten) {
    const std::string kept = "kept bytes";
    struct sCase {
        const char* path;
        bool success;
        bool hasFile;
        std::string bytes;
    };
    // Each path carries its own query so every URL differs, because the downloader refuses a URL
    // it already has, and the query also names the file.
    const sCase cases[] = {
        {"/status/200?r1", true, true, "status 200"},
        {"/empty?r2", true, true, ""},
        {"/status/404?r3", false, false, ""},
        {"/status/500?r4", false, true, kept},  // an older file stays
        {"/short?r5", false, true, kept},       // the body broke off after 200 headers
        {"/short?r6", false, false, ""},
        {"/huge/5000000?r7", true, true, std::string(5000000, 'x')},  // beyond the cap of a reply
    };
    std::vector<std::string> names;
    for (const sCase& c : cases) {
        // The file is named after the query: "/status/404?r3" gives "user:mk-cache/r3.png".
        names.push_back("user:mk-cache/" + std::string(c.path).substr(std::string(c.path).find('?') + 1) + ".png");
        // Failing cases that expect a file get an older one first, so the test shows a failure
        // leaves existing bytes untouched.
        if (c.hasFile && !c.success) files.put(names.back().c_str(), kept);
        ASSERT_TRUE(download(c.path, names.back())) << c.path;
    }
    const size_t count = sizeof(cases) / sizeof(cases[0]);
    // All seven listeners must answer before any case is checked.
    ASSERT_TRUE(runUntil([&] { return calls.size() == count; }));
    for (size_t i = 0; i < count; ++i) {
        const sCase& c = cases[i];
        bool found = false;
        // Answers arrive in the order downloads end, not the order they were sent, so each case
        // looks up its own URL.
        for (const sCall& call : calls) {
            if (call.url != url(c.path).toUtf8()) continue;
            found = true;
            EXPECT_EQ(call.success, c.success) << c.path;
        }
        EXPECT_TRUE(found) << c.path;
        EXPECT_EQ(files.has(names[i].c_str()), c.hasFile) << c.path;
        const std::string bytes = files.bytesOf(names[i].c_str());
        EXPECT_TRUE(bytes == c.bytes) << c.path << ": " << bytes.size() << " bytes";
        // Whatever the outcome, no ".tmp" file is left beside the target.
        EXPECT_FALSE(files.has((names[i] + ".tmp").c_str())) << c.path;
    }
    // Each listener is deleted exactly once after it has answered.
    EXPECT_EQ(deleted, int(count));
    for (const auto& request : onlinetest::loopbackServer().requests()) {
        if (request.target == "/empty?r2") {
            EXPECT_NE(request.headers.find("Accept: */*"), std::string::npos);
        }
    }
    // One more frame lets the ended requests be released.
    runFrames(1);
    EXPECT_EQ(liveHttpRequestCount(), 0u);
}

TEST_F(HttpDownloaderTest, TenRunAtOnceAndTheRestStartInArrivalOrder) {
    ASSERT_TRUE(download("/status/404?q0", "user:mk-cache/q0.png"));
    for (int i = 1; i < 10; ++i) {
        ASSERT_TRUE(download("/stall?q" + std::to_string(i), "user:mk-cache/q" + std::to_string(i) + ".png"));
    }
    ASSERT_TRUE(download("/empty?q10", "user:mk-cache/q10.png"));
    ASSERT_TRUE(download("/empty?q11", "user:mk-cache/q11.png"));
    // Ten downloads run and the remaining two wait.
    EXPECT_EQ(downloader->activeCount(), 10u);
    EXPECT_EQ(downloader->waitingCount(), 2u);

    // Each end frees one place: the 404, then the 11th, then the 12th.
    ASSERT_TRUE(runUntil([&] { return calls.size() == 3; }));
    const std::vector<sCall> expected = {{url("/status/404?q0").toUtf8(), false},
                                         {url("/empty?q10").toUtf8(), true},
                                         {url("/empty?q11").toUtf8(), true}};
    // The 404 ends first and frees a place for q10. When q10 ends, q11 starts. The nine stalled
    // downloads keep their places.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(downloader->activeCount(), 9u);
    EXPECT_EQ(downloader->waitingCount(), 0u);
}

TEST_F(HttpDownloaderTest, SameUrlWhileActiveOrWaitingIsRefused) {
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(download("/stall?d" + std::to_string(i), "user:mk-cache/d" + std::to_string(i) + ".png"));
    }
    ASSERT_TRUE(download("/empty?waits", "user:mk-cache/w.png"));
    // A URL already active is refused even when it targets another file. The next line refuses a
    // URL that is only waiting.
    EXPECT_FALSE(download("/stall?d3", "user:mk-cache/other.png"));
    EXPECT_FALSE(download("/empty?waits", "user:mk-cache/w.png"));
    // Both refused recorders are deleted at once, without being called.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(downloader->activeCount(), 10u);
    EXPECT_EQ(downloader->waitingCount(), 1u);
    runFrames(2);
    // Stalled downloads give no answer within two frames.
    EXPECT_TRUE(calls.empty());
}

// Without a session every request fails as it is sent.
class HttpDownloaderOffline : public ::testing::Test {
protected:
    bool download(const char* file) {
        return downloader.download(LMH::String("http://none.test/a"), LMH::String(file), new cRecorder(calls, deleted));
    }

    onlinetest::cOnlinePlatform platform;
    onlinetest::cMemoryFiles files;
    testsupport::ScopedLogHook quiet{&testsupport::dropLine};
    HttpSession session{[] { return std::unique_ptr<Host::HttpClient>(); }};
    std::vector<sCall> calls;
    int deleted = 0;
    // Declared last, so it is destroyed first, before the list and counter its recorders refer to.
    HttpDownloader downloader;
};

TEST_F(HttpDownloaderOffline, NamesOutsideTheCacheAreRefusedWithoutARequest) {
    // Refused: another folder, no "user:" prefix, no file name, parent steps with either slash, a
    // trailing slash and the folder name in another case.
    const char* names[] = {"user:other/a.png", "mk-cache/a.png",           "user:mk-cache/",
                           "user:mk-cache/../a.png", "user:mk-cache/x/../../a.png", "user:mk-cache/..\\a.png",
                           "user:mk-cache/x/", "user:MK-CACHE/a.png"};
    for (const char* name : names) {
        EXPECT_FALSE(download(name)) << name;
        EXPECT_EQ(liveHttpRequestCount(), 0u) << name;
    }
    EXPECT_EQ(deleted, int(sizeof(names) / sizeof(names[0])));
    EXPECT_TRUE(calls.empty());
    // A subfolder inside the cache is still accepted.
    EXPECT_TRUE(isMkCacheFileName(LMH::String("user:mk-cache/sub/a.png")));
}

// The failed request has released itself through the listener: it goes once.
TEST_F(HttpDownloaderOffline, RefusedSendReleasesTheRequestOnce) {
    EXPECT_FALSE(download("user:mk-cache/a.png"));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(downloader.activeCount(), 0u);
    // Two further frames show that no later step calls the listener or deletes the request again.
    platform.frameEvent.fire();
    platform.frameEvent.fire();
    EXPECT_EQ(liveHttpRequestCount(), 0u);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
