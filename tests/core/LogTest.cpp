/*
 * Drives cLogManager through its outputs: the logMask startup setting routes lines to a log file
 * under the user folder, to standard error, to both or to neither. StderrCapture sends descriptor
 * 2 to a file so that text can be counted. Each test keeps the manager in an inner scope, so it is
 * gone before any file is read. Also covered: fresh versus append opening, the line format,
 * exception logging through the debug hook, a channel whose file can't be opened, and two threads
 * writing at once.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FileSystemFixture.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Log.h"
#include "core/StartupConfig.h"

namespace {

using fsfixture::FileSystemTest;

// Sends standard error (descriptor 2) to a file until finish().
class StderrCapture {
public:
    // Flushing first sends text buffered before the redirect to the old stderr. A duplicate of
    // descriptor 2 is kept for restore(), then 2 is pointed at the truncated file. The descriptor
    // from open is closed because 2 now refers to the same file.
    explicit StderrCapture(const std::string& path) : m_path(path) {
        std::fflush(stderr);
        m_saved = dup(2);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    // Restores descriptor 2 before reading, so everything written is in the file and later output
    // reaches the real stderr again.
    std::string finish() {
        restore();
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    // Runs at most once: m_saved is -1 after the first call, so finish() followed by the
    // destructor restores only once.
    void restore() {
        if (m_saved < 0) return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    std::string m_path;
    int m_saved = -1;
};

// Each search resumes one character past the last hit, so overlapping matches count: "aaa" holds
// "aa" twice.
size_t countOf(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

// The file header: a CRLF, then day.month.year with a time of day, then an empty line.
// kTimePattern is the <h:mm:ss> prefix and tab that open each line.
const char kHeaderPattern[] = "\r\n--- Log started at [1-3]?[0-9]\\.[01][0-9]\\.[0-9]{4}, [12]?[0-9]:[0-5][0-9]:[0-5][0-9] ---\r\n\r\n";
const char kTimePattern[] = "<[12]?[0-9]:[0-5][0-9]:[0-5][0-9]>\t";

class LogTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        m_files = makeManager();
    }
    void TearDown() override {
        m_files.reset();
        FileSystemTest::TearDown();
    }
    // game.log is the file the "game" channel writes in the user folder.
    std::string gameLog() const { return readDisk(userFolder() + "game.log"); }

    std::unique_ptr<cFileManager> m_files;
};

// Mask value 2 turns on the file and value 1 the debugger output, which appears on standard error;
// the four rows cover each combination. The header goes only to the file, and both NOTICE and
// DEBUG lines pass.
TEST_F(LogTest, MaskChoosesFileAndDebuggerOutput) {
    struct Case {
        u32 mask;
        bool file;
        bool debugger;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        std::remove((userFolder() + "game.log").c_str());
        cPlatformConfig::getStartupConfig().logMask = c.mask;
        StderrCapture capture(path("stderr.txt"));
        {
            cLogManager logs;
            iLog* log = logs.getLog(LMH::String("game"), true);
            log->write(LEVEL_NOTICE, LMH::String("hello"));
            log->write(LEVEL_DEBUG, LMH::String("detail"));
        }
        const std::string errors = capture.finish();
        EXPECT_EQ(fsfixture::fs::exists(userFolder() + "game.log"), c.file);
        if (c.file) {
            EXPECT_EQ(countOf(gameLog(), "--- Log started at "), 1u);
            EXPECT_EQ(countOf(gameLog(), "\tNOTICE\thello\r\n"), 1u);
            EXPECT_EQ(countOf(gameLog(), "\tDEBUG\tdetail\r\n"), 1u);
        }
        EXPECT_EQ(countOf(errors, "\tNOTICE\thello\r\n"), c.debugger ? 1u : 0u);
        EXPECT_EQ(countOf(errors, "\tDEBUG\tdetail\r\n"), c.debugger ? 1u : 0u);
        EXPECT_EQ(countOf(errors, "Log started"), 0u);
    }
}

// The bool given to getLog matters only when it creates the channel: true starts the file afresh,
// false appends. A later request for a live channel returns the same object. Trace: the first
// manager writes one and two. A second, opened with false, adds a header and three, giving two
// headers. A third, with true, leaves one header and no old lines.
TEST_F(LogTest, OnlyTheCreatingRequestChoosesFreshOrAppend) {
    cPlatformConfig::getStartupConfig().logMask = 2;
    {
        cLogManager logs;
        iLog* first = logs.getLog(LMH::String("game"), true);
        first->write(LEVEL_NOTICE, LMH::String("one"));
        EXPECT_EQ(logs.getLog(LMH::String("game"), true), first);
        first->write(LEVEL_NOTICE, LMH::String("two"));
        // Channel names are case-sensitive; both land in files named in lower case.
        EXPECT_NE(logs.getLog(LMH::String("Sound"), true), first);
    }
    EXPECT_EQ(countOf(gameLog(), "--- Log started at "), 1u);
    EXPECT_EQ(countOf(gameLog(), "\tone\r\n") + countOf(gameLog(), "\ttwo\r\n"), 2u);
    EXPECT_TRUE(fsfixture::fs::exists(userFolder() + "sound.log"));
    {
        cLogManager logs;
        logs.getLog(LMH::String("game"), false)->write(LEVEL_NOTICE, LMH::String("three"));
    }
    EXPECT_EQ(countOf(gameLog(), "--- Log started at "), 2u);
    EXPECT_EQ(countOf(gameLog(), "\tone\r\n") + countOf(gameLog(), "\tthree\r\n"), 2u);
    {
        cLogManager logs;
        logs.getLog(LMH::String("game"), true);
    }
    EXPECT_EQ(countOf(gameLog(), "--- Log started at "), 1u);
    EXPECT_EQ(countOf(gameLog(), "\tone\r\n"), 0u);
}

TEST_F(LogTest, LinesHaveTimeLevelMessageAndCrLf) {
    cPlatformConfig::getStartupConfig().logMask = 2;
    {
        cLogManager logs;
        iLog* log = logs.getLog(LMH::String("game"), true);
        log->write(LEVEL_ERROR, LMH::String("broken"));
        log->write(LEVEL_WARNING, LMH::String("odd"));
        log->write(LEVEL_NOTICE, LMH::String("Initializing timer..."));
        log->write(LEVEL_NOTICE, LMH::String("  complete.\r\n"));
        log->write(LEVEL_DEBUG, LMH::String::fromUtf8("Caf\xC3\xA9"));
    }
    const std::string t = kTimePattern;
    // Anchored at both ends, so the file holds exactly the header and these five lines. A
    // message's own trailing CRLF is kept and another is added, which makes the empty line after
    // "complete.". The UTF-8 text comes back byte for byte.
    const std::regex expected(std::string("^") + kHeaderPattern + t + "ERROR\tbroken\r\n" + t + "WARNING\todd\r\n" + t +
                              "NOTICE\tInitializing timer\\.\\.\\.\r\n" + t + "NOTICE\t  complete\\.\r\n\r\n" + t +
                              "DEBUG\tCaf\xC3\xA9\r\n$");
    EXPECT_TRUE(std::regex_match(gameLog(), expected)) << gameLog();
}

// Merely constructing a Debug::Exception logs it, with no throw. While a manager lives it has
// installed the log hook, so two ERROR lines reach game.log; destroying the manager clears the
// hook.
TEST_F(LogTest, ExceptionsAreLoggedToGameWhileTheManagerLives) {
    cPlatformConfig::getStartupConfig().logMask = 2;
    {
        cLogManager logs;
        EXPECT_NE(Debug::getLogHook(), nullptr);
        Debug::Exception thrown(LMH::String("boom"));
    }
    EXPECT_EQ(Debug::getLogHook(), nullptr);
    EXPECT_EQ(countOf(gameLog(), "\tERROR\tGame has thrown an error:\r\n"), 1u);
    EXPECT_EQ(countOf(gameLog(), "\tERROR\tboom\r\n"), 1u);
}

// A folder named game.log keeps the file from opening. The channel is still returned, both by the
// first and by a later getLog. Its lines and the exception's still reach standard error, and the
// "writes no file" notice appears once despite two writes. The second row resets m_files without
// recreating it, so it must stay last.
TEST_F(LogTest, ChannelWithoutAFileKeepsWorkingAndReportsOnce) {
    struct Case {
        const char* what;
        bool withFileManager;
    } cases[] = {{"a folder is in the way of the file", true}, {"there is no file manager", false}};
    // Opening fails even for root: the log's name is taken by a folder.
    fsfixture::fs::create_directories(userFolder() + "game.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.withFileManager) m_files.reset();
        StderrCapture capture(path("stderr.txt"));
        {
            cLogManager logs;
            iLog* log = logs.getLog(LMH::String("game"), true);
            ASSERT_NE(log, nullptr);
            log->write(LEVEL_NOTICE, LMH::String("still here"));
            EXPECT_EQ(logs.getLog(LMH::String("game"), false), log);
            log->write(LEVEL_NOTICE, LMH::String("still here"));
            Debug::Exception later(LMH::String("later"));
        }
        const std::string errors = capture.finish();
        EXPECT_EQ(countOf(errors, "Log channel 'game' writes no file: "), 1u) << errors;
        EXPECT_EQ(countOf(errors, "\tNOTICE\tstill here\r\n"), 2u) << errors;
        EXPECT_EQ(countOf(errors, "\tERROR\tlater\r\n"), 1u) << errors;
        if (c.withFileManager) {
            EXPECT_EQ(countOf(errors, "game.log' cannot be created."), 1u) << errors;
        }
    }
}

// Each line must match the pattern on its own and each thread/line pair must appear once, so a
// mixed or lost line fails. Each writer looks the channel up by name on every call, after the main
// thread has created it.
TEST_F(LogTest, LinesFromTwoThreadsStayWhole) {
    cPlatformConfig::getStartupConfig().logMask = 2;
    const int perThread = 1000;
    {
        cLogManager logs;
        logs.getLog(LMH::String("game"), true);
        auto writer = [&logs](int thread) {
            for (int i = 0; i < perThread; ++i) {
                logs.getLog(LMH::String("game"))->write(
                    LEVEL_NOTICE, LMH::String::format("thread %d line %d with some padding text", thread, i));
            }
        };
        std::thread a(writer, 0), b(writer, 1);
        a.join();
        b.join();
    }
    const std::string text = gameLog();
    const std::regex line(std::string(kTimePattern) + "NOTICE\tthread ([01]) line ([0-9]+) with some padding text");
    std::set<std::string> seen;
    size_t lines = 0;
    // Skips the header by finding its closing "---" plus two CRLFs, seven characters in all.
    size_t start = std::string(text).find("---\r\n\r\n") + 7;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string one = text.substr(start, end - start);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(one, match, line)) << one;
        seen.insert(match[1].str() + "/" + match[2].str());
        ++lines;
        start = end + 2;
    }
    EXPECT_EQ(lines, size_t(2 * perThread));
    EXPECT_EQ(seen.size(), size_t(2 * perThread));
}

}  // namespace
