/*
 * Tests the metrics module's formatting, its on-disk queue file and its upload address. Records
 * are formatted into a multipart body whose JSON part is checked byte for byte. The queue file is
 * round-tripped through writeMetricsFile and readMetricsFile, including files damaged partway
 * through. substituteMetricsUrl is tested directly and through metricsUploadAddress with a real
 * device and player. The MetricsQueue fixture resets the global metrics state around each test and
 * inspects the in-memory "user:metrics.dat" after calls to initMetrics, addMetricsRecord and
 * saveMetricsRecords.
 */
#include <gtest/gtest.h>

#include "OnlineFakes.h"
#include "TestSupport.h"
#include "core/Device.h"
#include "core/Prefs.h"
#include "online/MetricsRecords.h"

using namespace online;
using namespace testsupport;

namespace {

// The JSON text is expected between kHeader and kClosing: a form-data part named "data" under the
// DeLiMiteR boundary, with the braces split across the two constants.
const std::string kHeader = "\r\n--DeLiMiteR\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n{";
const std::string kClosing = "}\r\n--DeLiMiteR--\r\n";

// Little-endian four bytes, so le32(5) is "\x05\0\0\0", the form of each record's length prefix in
// the queue file.
std::string le32(u32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

TEST(MetricsRecord, GoldenBytes) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string json;
    };
    const Case cases[] = {
        {{{"b", "2"}, {"a", "1"}}, "\"a\":\"1\", \"b\":\"2\""},
        {{}, ""},
        {{{"version", "Dec  4 2026 10:01:02"}, {"trophies", "GREAT_OPENING;FIRST_CUSTOMER;"}},
         "\"trophies\":\"GREAT_OPENING;FIRST_CUSTOMER;\", \"version\":\"Dec  4 2026 10:01:02\""},
        {{{"q\"k", "a\\b\"c"}}, "\"q\\\"k\":\"a\\\\b\\\"c\""},
        {{{"c", std::string("l1\nl2\r\t\x01\x1f", 9)}}, "\"c\":\"l1\\nl2\\r\\t\\u0001\\u001f\""},
    };
    for (const Case& c : cases) {
        tMetricsRecord record;
        for (const auto& pair : c.pairs) record[LMH::String(pair.first)] = LMH::String(pair.second);
        EXPECT_EQ(formatMetricsRecord(record), kHeader + c.json + kClosing) << c.json;
    }
}

TEST(MetricsFile, ReadsWhatIsWrittenAndStopsAtDamage) {
    // The embedded NUL, kept by the explicit length 6, shows that records are delimited by their
    // length and not by a terminator.
    const std::vector<std::string> two = {"first", std::string("sec\0nd", 6)};
    const std::string good = writeMetricsFile(two);
    // Layout: the magic, then for each record its le32 length followed by its bytes; 5 then
    // "first", then 6 then the six bytes with the NUL.
    EXPECT_EQ(good, "LMMT" + le32(5) + "first" + le32(6) + two[1]);
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
        std::vector<std::string> records;
    };
    // complete is true only when the whole buffer parses. The magic alone is a complete, empty
    // file, but an empty buffer or a wrong magic is not. A two-byte length field, or a length of 7
    // with 6 bytes left, stops after "first". A length of 0xFFFFFFF0 with one byte left yields
    // nothing.
    const Case cases[] = {
        {"good", good, true, two},
        {"magic only", "LMMT", true, {}},
        {"empty", "", false, {}},
        {"wrong magic", "LMMX" + le32(5) + "first", false, {}},
        {"short length", "LMMT" + le32(5) + "first" + "\x02\x00", false, {"first"}},
        {"length past the end", "LMMT" + le32(5) + "first" + le32(7) + "second", false, {"first"}},
        {"huge length", "LMMT" + le32(0xFFFFFFF0u) + "x", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> records;
        EXPECT_EQ(readMetricsFile(reinterpret_cast<const u8*>(c.bytes.data()), c.bytes.size(), records), c.complete)
            << c.name;
        EXPECT_EQ(records, c.records) << c.name;
    }
}

TEST(MetricsUrl, ValuesReplacedInOrderAndEncoded) {
    struct Case {
        const char* url;
        const char* user;
        const char* expected;
    };
    // Each placeholder is replaced in a single pass. A user named "%product%" is encoded to
    // %25product%25 and is not replaced again. Reserved characters and spaces are percent-encoded.
    // Wrong-case or unclosed placeholders, and URLs with no placeholders, pass through unchanged.
    const Case cases[] = {
        {"http://stats.test/m?id=%udid%&u=%user%&p=%product%&v=%ver%", "Ann",
         "http://stats.test/m?id=PC%3A%7Bab-12%7D&u=Ann&p=Game%20One&v=1.0"},
        {"http://stats.test/m?u=%user%", "a&b#c?d=e f", "http://stats.test/m?u=a%26b%23c%3Fd%3De%20f"},
        // A name that reads as a placeholder stays the name.
        {"http://stats.test/m?u=%user%&p=%product%", "%product%", "http://stats.test/m?u=%25product%25&p=Game%20One"},
        {"http://stats.test/m?u=%USER%&x=%user", "Ann", "http://stats.test/m?u=%USER%&x=%user"},
        {"http://stats.test/plain?a=1&b=2", "Ann", "http://stats.test/plain?a=1&b=2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(substituteMetricsUrl(LMH::String(c.url), LMH::String("PC:{ab-12}"), LMH::String::fromUtf8(c.user),
                                       LMH::String("Game One"), LMH::String("1.0"))
                      .toUtf8(),
                  c.expected)
            << c.url;
}

// The real program's values: the device's own id, never the raw machine file, and the player
// of the moment.
TEST(MetricsUrl, TakesTheDeviceIdAndCurrentPlayer) {
    // Metrics state is global, so it is reset before initMetrics to make it take this test's
    // device and player.
    resetMetrics();
    onlinetest::cMemoryFiles files;
    ScopedLogHook quiet(&dropLine);
    cPrefs prefs{false};
    cDevice device;
    // The colon, braces and space must come out as %3A, %7B, %20 and %7D.
    device.machineId = LMH::String("PC:{x y}");
    // The two-byte UTF-8 sequence in the name is encoded byte by byte as %C3%AB.
    prefs.setCurrentUser(prefs.addUser(LMH::String::fromUtf8("Zo\xc3\xab & Co")));
    initMetrics(LMH::String("Game"), LMH::String("2.1"));
    EXPECT_EQ(metricsUploadAddress(LMH::String("http://t/?d=%udid%&u=%user%&p=%product%&v=%ver%")).toUtf8(),
              "http://t/?d=PC%3A%7Bx%20y%7D&u=Zo%C3%AB%20%26%20Co&p=Game&v=2.1");
    resetMetrics();
}

class MetricsQueue : public ::testing::Test {
protected:
    void SetUp() override { resetMetrics(); }
    void TearDown() override { resetMetrics(); }

    static tMetricsRecord record(const char* value) {
        tMetricsRecord r;
        r[LMH::String("k")] = LMH::String(value);
        return r;
    }
    // Returns "" when the file does not exist.
    std::string stored() const { return files.bytesOf("user:metrics.dat"); }

    onlinetest::cMemoryFiles files;
    ScopedLogHook quiet{&dropLine};
};

TEST_F(MetricsQueue, RecordsSurviveARestartOldestFirst) {
    initMetrics(LMH::String("game"), LMH::String("1"));
    addMetricsRecord(record("one"));
    addMetricsRecord(record("two"));
    const std::vector<std::string> expected = {formatMetricsRecord(record("one")), formatMetricsRecord(record("two"))};
    // Each add rewrites the whole file, oldest record first, and leaves no .tmp file behind.
    EXPECT_EQ(stored(), writeMetricsFile(expected));
    EXPECT_FALSE(files.has("user:metrics.dat.tmp"));

    // The in-memory files outlive resetMetrics, so the next initMetrics behaves like a fresh start
    // that reloads the file.
    resetMetrics();
    initMetrics(LMH::String("game"), LMH::String("1"));
    EXPECT_EQ(pendingMetricsRecords(), expected);
    // A second start in the same run loads nothing twice.
    initMetrics(LMH::String("other"), LMH::String("2"));
    EXPECT_EQ(pendingMetricsRecords(), expected);
}

TEST_F(MetricsQueue, DamagedFileKeepsItsGoodRecordsAndIsRewritten) {
    const std::string good = formatMetricsRecord(record("kept"));
    // One intact record, then a length of 1000 with only three bytes after it.
    files.put("user:metrics.dat", "LMMT" + le32(u32(good.size())) + good + le32(1000) + "cut");
    initMetrics(LMH::String("game"), LMH::String("1"));
    ASSERT_EQ(pendingMetricsRecords(), std::vector<std::string>{good});
    addMetricsRecord(record("new"));
    // The next save writes only the good record and the new one, so the damaged tail is gone.
    EXPECT_EQ(stored(), writeMetricsFile({good, formatMetricsRecord(record("new"))}));
}

TEST_F(MetricsQueue, WrongMagicLoadsNothingAndIsReplaced) {
    files.put("user:metrics.dat", "XXXX" + le32(3) + "abc");
    initMetrics(LMH::String("game"), LMH::String("1"));
    EXPECT_TRUE(pendingMetricsRecords().empty());
    addMetricsRecord(record("new"));
    EXPECT_EQ(stored(), writeMetricsFile({formatMetricsRecord(record("new"))}));
}

TEST_F(MetricsQueue, EmptyQueueRemovesBothFiles) {
    files.put("user:metrics.dat", "XXXX");
    files.put("user:metrics.dat.tmp", "left over");
    // With an empty queue, saving deletes both the data file and any leftover .tmp file.
    saveMetricsRecords();
    EXPECT_TRUE(files.files.empty());
}

}  // namespace
