#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OnlineLoopback.h"
#include "core/Device.h"
#include "core/Prefs.h"
#include "media/ResourceManager.h"
#include "online/MetricsRecords.h"

using namespace online;

namespace {

tMetricsRecord record(const char* value) {
    tMetricsRecord r;
    r[LMH::String("k")] = LMH::String(value);
    return r;
}

// Builds the INI text: a [METRICS] section with a quoted url key and CRLF line ends.
std::string configFor(const std::string& address) { return "[METRICS]\r\nurl = \"" + address + "\"\r\n"; }

// The metrics service's own collaborators: configuration through the resource manager, the
// device id and the current player.
struct sMetricsWorld {
    // The members are built before this body runs, so the reset happens while the resources, prefs
    // and device exist. The destructor resets again before they are destroyed.
    sMetricsWorld() {
        device.machineId = LMH::String("PC:{id 1}");
        prefs.setCurrentUser(prefs.addUser(LMH::String("Ann & Bo")));
        resetMetrics();
    }
    ~sMetricsWorld() { resetMetrics(); }

    cResourceManager resources{sResourceFactories()};
    cPrefs prefs{false};
    cDevice device;
};

class MetricsUploadTest : public onlinetest::cLoopbackTest {
protected:
    // Metrics is reset before the base TearDown deletes all HTTP requests and clears the frame
    // event.
    void TearDown() override {
        resetMetrics();
        cLoopbackTest::TearDown();
    }
    // The requests the server received whose target holds the text.
    static std::vector<PvTest::RecordedRequest> receivedWith(const std::string& text) {
        std::vector<PvTest::RecordedRequest> found;
        // The server is shared by the whole test program, so each test filters by its own tag to
        // ignore earlier tests' requests.
        for (const auto& request : onlinetest::loopbackServer().requests()) {
            if (request.target.find(text) != std::string::npos) found.push_back(request);
        }
        return found;
    }

    sMetricsWorld world;
};

TEST_F(MetricsUploadTest, OlderRecordFirstAndTheNextAfterItsSuccess) {
    files.put("config/metrics.ini",
              configFor("http://loopback.test/status/200?tag=flow&d=%udid%&u=%user%&p=%product%&v=%ver%"));
    initMetrics(LMH::String("Game One"), LMH::String("1.2"));
    addMetricsRecord(record("older"));
    addMetricsRecord(record("newer"));

    runFrames(1);
    // Two records are pending, but one frame starts exactly one upload.
    EXPECT_EQ(liveHttpRequestCount(), 1u);  // one step, one upload
    // After the first success, the queue and the file both hold only the newer record.
    ASSERT_TRUE(runUntil([] { return pendingMetricsRecords().size() == 1; }));
    EXPECT_EQ(receivedWith("tag=flow").size(), 1u);
    EXPECT_EQ(files.bytesOf("user:metrics.dat"), writeMetricsFile({formatMetricsRecord(record("newer"))}));

    ASSERT_TRUE(runUntil([] { return pendingMetricsRecords().empty(); }));
    const auto sent = receivedWith("tag=flow");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "POST");
    // The target carries the device id, player, product and version, each percent-encoded.
    EXPECT_EQ(sent[0].target, "/status/200?tag=flow&d=PC%3A%7Bid%201%7D&u=Ann%20%26%20Bo&p=Game%20One&v=1.2");
    EXPECT_EQ(sent[0].body, formatMetricsRecord(record("older")));
    EXPECT_EQ(sent[1].body, formatMetricsRecord(record("newer")));
    // The multipart headers must name the same boundary that the body uses.
    for (const char* header :
         {"Accept: */*", "Content-Type: multipart/form-data; boundary=DeLiMiteR", "MIME-version: 1.0"}) {
        EXPECT_NE(sent[0].headers.find(header), std::string::npos) << header;
    }
    // Once the queue is empty, both queue files are removed.
    EXPECT_FALSE(files.has("user:metrics.dat"));
    EXPECT_FALSE(files.has("user:metrics.dat.tmp"));
    // Further frames start no request once nothing is pending.
    runFrames(2);
    EXPECT_EQ(liveHttpRequestCount(), 0u);
}

// A failed answer keeps the record and nothing is tried again until the next start; an upload
// still running at shut-down is dropped and its record kept.
TEST_F(MetricsUploadTest, RecordStaysAfterAFailureUntilTheNextStart) {
    files.put("config/metrics.ini", configFor("http://loopback.test/status/500?tag=fail"));
    initMetrics(LMH::String("Game"), LMH::String("1"));
    addMetricsRecord(record("kept"));
    const std::string stored = files.bytesOf("user:metrics.dat");
    // Waits for the upload to start and then finish, with the 500 answer.
    ASSERT_TRUE(runUntil([] { return liveHttpRequestCount() == 1; }));
    ASSERT_TRUE(runUntil([] { return liveHttpRequestCount() == 0; }));
    // A second initMetrics in the same run does not retry: the server still sees one request after
    // three frames.
    initMetrics(LMH::String("Game"), LMH::String("1"));
    runFrames(3);
    EXPECT_EQ(liveHttpRequestCount(), 0u);
    EXPECT_EQ(receivedWith("tag=fail").size(), 1u);
    EXPECT_EQ(pendingMetricsRecords().size(), 1u);
    EXPECT_EQ(files.bytesOf("user:metrics.dat"), stored);

    // resetMetrics followed by initMetrics counts as a new start, so the kept record is posted to
    // the stalling address.
    files.put("config/metrics.ini", configFor("http://loopback.test/stall?tag=shut"));
    resetMetrics();
    initMetrics(LMH::String("Game"), LMH::String("1"));
    ASSERT_TRUE(runUntil([] { return receivedWith("tag=shut").size() == 1; }));
    // Shutting down while the request is stalled drops it after one frame, keeping both the record
    // and the file unchanged.
    shutdownMetrics();
    runFrames(1);
    EXPECT_EQ(liveHttpRequestCount(), 0u);
    EXPECT_EQ(pendingMetricsRecords().size(), 1u);
    EXPECT_EQ(files.bytesOf("user:metrics.dat"), stored);
}

// Without a session every request fails as it is posted.
class MetricsOffline : public ::testing::Test {
protected:
    onlinetest::cOnlinePlatform platform;
    onlinetest::cMemoryFiles files;
    testsupport::ScopedLogHook quiet{&testsupport::dropLine};
    // The client factory returns an empty pointer, so the session has no client to send with.
    HttpSession session{[] { return std::unique_ptr<Host::HttpClient>(); }};
    // world is declared last, so it is destroyed first, and its resetMetrics runs while the
    // session and files still exist.
    sMetricsWorld world;
};

// The failed request is released by its listener; the step must not release it again.
TEST_F(MetricsOffline, RefusedPostReleasesTheRequestOnce) {
    files.put("config/metrics.ini", configFor("http://none.test/m"));
    initMetrics(LMH::String("Game"), LMH::String("1"));
    addMetricsRecord(record("kept"));
    // The first frame posts the one record. Later frames must find the request already released by
    // its failure listener, leaving none live and the record queued.
    platform.frameEvent.fire();
    EXPECT_EQ(liveHttpRequestCount(), 1u);
    platform.frameEvent.fire();
    platform.frameEvent.fire();
    EXPECT_EQ(liveHttpRequestCount(), 0u);
    EXPECT_EQ(pendingMetricsRecords().size(), 1u);
}

TEST_F(MetricsOffline, WithoutAnAddressRecordsOnlyAccumulate) {
    // No config file, an empty url, and a url under another section.
    const char* configs[] = {nullptr, "[METRICS]\r\nurl =\r\n", "[OTHER]\r\nurl = \"http://none.test/m\"\r\n"};
    for (const char* config : configs) {
        resetMetrics();
        // Clearing the files stops the previous iteration's queue file from being loaded.
        files.files.clear();
        if (config) files.put("config/metrics.ini", config);
        initMetrics(LMH::String("Game"), LMH::String("1"));
        addMetricsRecord(record("one"));
        platform.frameEvent.fire();
        addMetricsRecord(record("two"));
        platform.frameEvent.fire();
        EXPECT_EQ(liveHttpRequestCount(), 0u) << (config ? config : "no file");
        EXPECT_EQ(pendingMetricsRecords().size(), 2u);
        // Even without an address, every add is still written to disk.
        EXPECT_TRUE(files.has("user:metrics.dat"));
    }
}

}  // namespace
