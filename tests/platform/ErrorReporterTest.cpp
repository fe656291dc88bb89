/*
 * Tests the crash and exception reports: building their text from a Debug::Exception or a crash
 * record, mapping signals to exception codes, naming and creating private report files, writing
 * the UTF-16 info file, appending to the zip archive, saving, the dialog flow and the crash
 * helper. ErrorReportTest points every report at a temporary reports/ folder and at fakeFrame, so
 * call stacks come out as fixed "frame 0x…" lines. TearDown restores the reporter factory and
 * clears the static folders and describer for the tests that follow. preparedReport combines
 * partsIn's fixed time and host with two fake frames, so every name shares the base
 * My_Game_crash_PC1_20240601_090507. readZip reads archives back through minizip to check their
 * entry names, order, flags and bytes.
 */
#include "platform/ErrorReporter.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "core/Exception.h"
#include "core/StringManager.h"
#include "GraphicsLibraries.h"
#include "host/HostCrash.h"
#include "host/HostEvents.h"
#include "host/HostReportBoxes.h"
#include "host/HostWindow.h"

namespace {

using Debug::ErrorReporter;
using testsupport::writeFileBytes;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// flag holds the entry's general purpose bit flag as minizip reports it. Its 0x800 bit is checked
// further down.
struct ZipEntry {
    std::string name;
    unsigned long flag;
    std::string data;
};

// Every entry of an archive, in order; false when it can't be read.
bool readZip(const std::string& path, std::vector<ZipEntry>& entries) {
    entries.clear();
    // Returns null when the archive is missing or unreadable, which makes the result false with no
    // entries.
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) return false;
    bool ok = true;
    // The loop ends when unzGoToNextFile reports the end of the list or any other non-OK result.
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[512];
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            break;
        }
        ZipEntry entry{name, info.flag, std::string()};
        char block[4096];
        int got;
        while ((got = unzReadCurrentFile(zip, block, sizeof block)) > 0) entry.data.append(block, got);
        if (got < 0 || unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
        // A damaged entry is still kept, with whatever bytes were read, but the whole result
        // becomes false.
        entries.push_back(entry);
    }
    unzClose(zip);
    return ok;
}

std::vector<std::string> namesOf(const std::vector<ZipEntry>& entries) {
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries) names.push_back(entry.name);
    return names;
}

// Returns only the permission bits. When stat fails it returns 0xFFFF, which no permission mask
// can equal, so a missing file fails any check against 0600 or 0700.
unsigned modeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0xFFFF;
}

// Unpadded hex, so 0x401000 becomes "frame 0x401000\r\n", the exact line the expected texts
// contain.
LMH::String fakeFrame(u64 address) { return "frame " + Debug::formatHex64(address, false) + "\r\n"; }

// tm_year counts from 1900 and tm_mon from zero, so 124 and 5 with the day and clock give
// "20240601_090507". The space in "My Game" becomes an underscore in the name.
Debug::sCrashNameParts partsIn(const std::string& folder, const char* title = "My Game") {
    Debug::sCrashNameParts parts;
    parts.folder = LMH::String::fromUtf8(folder);
    parts.title = LMH::String::fromUtf8(title);
    parts.host = "PC1";
    parts.time.tm_year = 124;
    parts.time.tm_mon = 5;
    parts.time.tm_mday = 1;
    parts.time.tm_hour = 9;
    parts.time.tm_min = 5;
    parts.time.tm_sec = 7;
    return parts;
}

// Reports and their files in a temporary folder; the factory and the describer put back after.
class ErrorReportTest : public testsupport::TempFolderTest {
protected:
    // The factory is saved before any test can replace it, and the report folder exists before any
    // report is prepared into it.
    void SetUp() override {
        TempFolderTest::SetUp();
        m_savedFactory = Debug::getErrorReporterFactory();
        std::filesystem::create_directories(path("reports"));
        ErrorReporter::setReportFolder(LMH::String::fromUtf8(path("reports")));
        ErrorReporter::setFrameDescriber(&fakeFrame);
    }
    // These are process-wide statics; leaving them set would point later tests at a deleted
    // folder.
    void TearDown() override {
        Debug::setErrorReporterFactory(m_savedFactory);
        ErrorReporter::setReportFolder(LMH::String());
        ErrorReporter::setFrameDescriber(nullptr);
        ErrorReporter::setUserFolder(LMH::String());
        TempFolderTest::TearDown();
    }
    // A prepared report of an exception with two frames, its files in reports/.
    std::unique_ptr<ErrorReporter> preparedReport(const char* message = "Texture missing") {
        auto reporter = std::make_unique<ErrorReporter>(Debug::Exception(LMH::String::fromUtf8(message)),
                                                        std::vector<u64>{0x401000, 0x402000});
        reporter->setNameParts(partsIn(path("reports")));
        // prepare writes the .info and .dump files at once, which is what later tests count and
        // delete.
        reporter->prepare();
        return reporter;
    }
    // Sorted because directory_iterator gives no fixed order, and the tests compare whole lists.
    std::vector<std::string> reportFiles() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path("reports")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Debug::ErrorReporterFactory m_savedFactory = nullptr;
};

// --- report texts -----------------------------------------------------------------------------

TEST_F(ErrorReportTest, ExceptionReportTextAndPaths) {
    auto reporter = preparedReport("Texture missing");
    // The text joins a header, the message, blank lines, "Call stack: " with its trailing space,
    // and one describer line per frame, all with CRLF endings.
    EXPECT_EQ(reporter->getReportText().toUtf8(),
              "Generate Debug::Exception with message:\r\nTexture missing\r\n\r\n\r\nCall stack: \r\n\r\n"
              "frame 0x401000\r\nframe 0x402000\r\n");
    const std::string base = path("reports") + "/My_Game_crash_PC1_20240601_090507";
    EXPECT_EQ(reporter->getArchivePath().toUtf8(), base + ".zip");
    EXPECT_EQ(reporter->getArchiveFileName().toUtf8(), "My_Game_crash_PC1_20240601_090507.zip");
    EXPECT_EQ(reporter->getDumpPath().toUtf8(), base + ".dump");
    EXPECT_EQ(reporter->getDiagnosticsPath().toUtf8(), base + ".dxdiag");
    EXPECT_EQ(reporter->getInfoPath().toUtf8(), base + ".info");
    // The info and dump files exist now, private; the dump lists the raw frames.
    EXPECT_EQ(modeOf(base + ".info"), 0600u);
    EXPECT_EQ(modeOf(base + ".dump"), 0600u);
    // The dump lists the raw frames padded to 16 hex digits, unlike the describer's unpadded lines
    // in the info text.
    EXPECT_NE(readBytes(base + ".dump").find("0x0000000000401000"), std::string::npos);
}

// For the Access Violation code, the first parameter picks the operation: 0 reading, 1 writing, 8
// execution, anything else "undefined". For 0xC0000006 a third parameter adds an NTSTATUS line.
// Other codes list their parameters raw, and no parameters add nothing between Address and
// ExceptionFlags.
TEST(ErrorReportText, RecordReports) {
    struct Case {
        u32 code;
        std::vector<u64> parameters;
        const char* message;
        const char* middle;  // between the Address line and the ExceptionFlags line
    };
    const Case cases[] = {
        {0xC0000005, {0, 0}, "Access Violation at address 0x0000000000401a2b. Reading from 0x0000000000000000",
         "Operation: reading\r\nLocation: 0x0000000000000000\r\n"},
        {0xC0000005, {1, 0x7ffd1234}, "Access Violation at address 0x0000000000401a2b. Writing to 0x000000007ffd1234",
         "Operation: writing\r\nLocation: 0x000000007ffd1234\r\n"},
        {0xC0000005, {8, 0x10}, "Access Violation at address 0x0000000000401a2b. Execution at 0x0000000000000010",
         "Operation: execution\r\nLocation: 0x0000000000000010\r\n"},
        {0xC0000005, {3, 0x20},
         "Access Violation at address 0x0000000000401a2b. {undefined operation} 0x0000000000000020",
         "Operation: undefined\r\nLocation: 0x0000000000000020\r\n"},
        {0xC0000006, {1, 0x5000, 0xC000009C}, "",
         "Operation: writing\r\nLocation: 0x0000000000005000\r\nNTSTATUS: 0xc000009c\r\n"},
        {0xE06D7363, {0x19930520, 0xabc}, "",
         "ExceptionInformation parameters: 0x0000000019930520 0x0000000000000abc \r\n"},
        {0xC0000094, {}, "", ""},
    };
    for (const Case& c : cases) {
        Debug::sCrashRecord record;
        record.code = c.code;
        record.address = 0x401a2b;
        record.parameters = c.parameters;
        record.flags = 1;
        // Starts as "stale" to show that recordReportText always overwrites the message, leaving
        // it empty for codes that have no message.
        LMH::String message("stale");
        const std::string text = Debug::recordReportText(record, LMH::String("frame\r\n"), message).toUtf8();
        const std::string name = Debug::exceptionName(c.code).toUtf8();
        EXPECT_EQ(text, "Exception: " + name + "\r\nAddress: 0x0000000000401a2b\r\n" + c.middle +
                            "ExceptionFlags: 0x00000001\r\n\r\n\r\n\r\nCall stack: \r\n\r\nframe\r\n")
            << std::hex << c.code;
        EXPECT_EQ(message.toUtf8(), c.message) << std::hex << c.code;
    }
    // A code without a name of its own falls back to "Undefined Exception".
    EXPECT_EQ(Debug::exceptionName(0xE06D7363).toUtf8(), "Undefined Exception");
    EXPECT_EQ(Debug::exceptionName(0xC0000092).toUtf8(), "Float Stack Overflow of Underflow");
}

// The overflow flag sends the same SIGSEGV / SEGV_MAPERR pair to a different code. Every other
// pair maps on signal and si_code alone.
TEST(ErrorReportText, SignalCodes) {
    struct Case {
        int signal;
        int code;
        bool overflow;
        u32 expected;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGSEGV, SEGV_MAPERR, true, 0xC00000FD},
        {SIGBUS, BUS_ADRALN, false, 0x80000002},   {SIGBUS, BUS_ADRERR, false, 0xC0000006},
        {SIGILL, ILL_ILLOPC, false, 0xC000001D},   {SIGILL, ILL_PRVOPC, false, 0xC0000096},
        {SIGFPE, FPE_INTDIV, false, 0xC0000094},   {SIGFPE, FPE_INTOVF, false, 0xC0000095},
        {SIGFPE, FPE_FLTDIV, false, 0xC000008E},   {SIGFPE, FPE_FLTOVF, false, 0xC0000091},
        {SIGFPE, FPE_FLTUND, false, 0xC0000093},   {SIGFPE, FPE_FLTRES, false, 0xC000008F},
        {SIGFPE, FPE_FLTINV, false, 0xC0000090},   {SIGFPE, FPE_FLTSUB, false, 0xC000008C},
        {SIGTRAP, TRAP_BRKPT, false, 0x80000003},  {SIGTRAP, TRAP_TRACE, false, 0x80000004},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Debug::exceptionCodeForSignal(c.signal, c.code, c.overflow), c.expected) << c.signal << "/" << c.code;
    // SIGABRT maps to a code that has no name, so it reads as "Undefined Exception".
    EXPECT_EQ(Debug::exceptionName(Debug::exceptionCodeForSignal(SIGABRT, 0, false)).toUtf8(), "Undefined Exception");
}

// The errorCode bits choose the operation parameter, as the case comments show. For SIGFPE the
// parameters are the signal and its si_code. "terminate" becomes kUncaughtExceptionCode.
TEST(ErrorReportText, RecordFromDump) {
    struct Case {
        const char* kind;
        int signal;
        u64 errorCode;
        u32 code;
        std::vector<u64> parameters;
    };
    const Case cases[] = {
        {"signal", SIGSEGV, 0x4, 0xC0000005, {0, 0xdead}},   // user-mode read
        {"signal", SIGSEGV, 0x6, 0xC0000005, {1, 0xdead}},   // write
        {"signal", SIGSEGV, 0x14, 0xC0000005, {8, 0xdead}},  // instruction fetch
        {"signal", SIGFPE, 0, 0xC0000094, {SIGFPE, FPE_INTDIV}},
        {"terminate", SIGABRT, 0, Debug::kUncaughtExceptionCode, {SIGABRT, 0}},
    };
    for (const Case& c : cases) {
        Host::CrashDump dump;
        dump.kind = c.kind;
        dump.signal = c.signal;
        // Only the SIGFPE case carries a si_code, so its parameters come out as {SIGFPE,
        // FPE_INTDIV}.
        dump.code = c.signal == SIGFPE ? FPE_INTDIV : 0;
        dump.faultAddress = 0xdead;
        dump.instruction = 0x401a2b;
        dump.errorCode = c.errorCode;
        dump.frames = {0x401a2b, 0x401b00};
        dump.dumpPath = "/x/a.dmp";
        const Debug::sCrashRecord record = Debug::crashRecordFromDump(dump);
        EXPECT_EQ(record.code, c.code) << c.kind << " " << c.signal;
        EXPECT_EQ(record.parameters, c.parameters) << c.kind << " " << c.signal;
        // The address comes from the instruction, not the fault address, and the flags always
        // start at 0.
        EXPECT_EQ(record.address, 0x401a2bu);
        EXPECT_EQ(record.flags, 0u);
        EXPECT_EQ(record.frames, dump.frames);
        EXPECT_EQ(record.dumpPath.toUtf8(), "/x/a.dmp");
    }
}

// kill -SEGV from process 4242 is no access violation at an address made of its id.
TEST(ErrorReportText, SignalSentByAnotherProcessNamesTheSender) {
    Host::CrashDump dump;
    dump.kind = "signal";
    dump.signal = SIGSEGV;
    // SI_USER together with sent marks a kill from another process. The record then carries no
    // access violation made from the sender's id.
    dump.code = SI_USER;
    dump.sent = true;
    dump.sender = 4242;
    dump.instruction = 0x401a2b;
    dump.errorCode = 0x4;
    const Debug::sCrashRecord record = Debug::crashRecordFromDump(dump);
    EXPECT_EQ(Debug::exceptionName(record.code).toUtf8(), "Undefined Exception");
    LMH::String message;
    const std::string text = Debug::recordReportText(record, LMH::String(), message).toUtf8();
    EXPECT_EQ(message.toUtf8(), "SIGSEGV sent by process 4242");
    EXPECT_NE(text.find("\r\nSignal: SIGSEGV sent by process 4242\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Access Violation"), std::string::npos) << text;
}

// With padding true, 32-bit values get 8 digits and 64-bit values 16. Without it, leading zeros
// go, down to a lone "0x0". Digits are always lowercase.
TEST(ErrorReportText, HexFrameLinesAndWaitText) {
    EXPECT_EQ(Debug::formatHex32(0, false).toUtf8(), "0x0");
    EXPECT_EQ(Debug::formatHex32(0, true).toUtf8(), "0x00000000");
    EXPECT_EQ(Debug::formatHex32(0xC0000005, false).toUtf8(), "0xc0000005");
    EXPECT_EQ(Debug::formatHex32(0x1F, true).toUtf8(), "0x0000001f");
    EXPECT_EQ(Debug::formatHex64(0, false).toUtf8(), "0x0");
    EXPECT_EQ(Debug::formatHex64(0x7f00dead, false).toUtf8(), "0x7f00dead");
    EXPECT_EQ(Debug::formatHex64(0x7f00dead, true).toUtf8(), "0x000000007f00dead");
    EXPECT_EQ(Debug::formatHex64(0xffffffffffffffffull, true).toUtf8(), "0xffffffffffffffff");

    // With no symbol and no file, the line is "Address:". A symbol without a file gets <unknown>
    // file and line. Whenever a file is known, a space precedes the comma, and a missing symbol
    // reads "<unknown>".
    EXPECT_EQ(Debug::formatFrameLine(0x4a0, "", "", 0).toUtf8(), "Address: 0x4a0\r\n");
    EXPECT_EQ(Debug::formatFrameLine(0x4a0, "cGame::run()", "", 0).toUtf8(),
              "cGame::run(), File: <unknown>, Line: <unknown>\r\n");
    EXPECT_EQ(Debug::formatFrameLine(0x4a0, "cGame::run()", "game.cpp", 42).toUtf8(),
              "cGame::run() , File: game.cpp, Line: 42\r\n");
    EXPECT_EQ(Debug::formatFrameLine(0x4a0, "", "game.cpp", 7).toUtf8(), "<unknown> , File: game.cpp, Line: 7\r\n");

    // The dots repeat with a period of four: counters 0..3 give zero to three dots, and 4 starts
    // over.
    const char* waits[] = {"Please Wait", "Please Wait.", "Please Wait..", "Please Wait...", "Please Wait"};
    for (u32 counter = 0; counter < 5; ++counter) EXPECT_EQ(Debug::waitText(counter).toUtf8(), waits[counter]);
}

TEST_F(ErrorReportTest, RecordReportBesideItsDump) {
    // The dump already exists, so the .info and .zip paths take its base name, with the title part
    // "lh", instead of a fresh name.
    const std::string dump = path("reports") + "/lh_crash_PC1_20240601_090507.dmp";
    writeFileBytes(dump, "signal dump");
    Debug::sCrashRecord record;
    record.code = 0xC0000005;
    record.address = 0x401a2b;
    record.parameters = {1, 0x10};
    record.frames = {0x401a2b};
    record.dumpPath = LMH::String::fromUtf8(dump);
    ErrorReporter reporter(record);
    // A describer for this report alone, since no static describer serves a record-based reporter
    // here.
    reporter.setFrameDescriberForReport(&fakeFrame);
    reporter.prepare();
    const std::string base = path("reports") + "/lh_crash_PC1_20240601_090507";
    EXPECT_EQ(reporter.getDumpPath().toUtf8(), dump);
    EXPECT_EQ(reporter.getInfoPath().toUtf8(), base + ".info");
    EXPECT_EQ(reporter.getArchivePath().toUtf8(), base + ".zip");
    // The parameters {1, 0x10} select a write at address 0x10.
    EXPECT_EQ(reporter.getMessage().toUtf8(),
              "Access Violation at address 0x0000000000401a2b. Writing to 0x0000000000000010");
    EXPECT_NE(reporter.getReportText().toUtf8().find("Call stack: \r\n\r\nframe 0x401a2b\r\n"), std::string::npos);
    // A little-endian BOM (FF FE) followed by 'E' as one UTF-16 unit: the info file starts
    // "Exception: ".
    EXPECT_EQ(readBytes(base + ".info").substr(0, 4), std::string("\xFF\xFE" "E\0", 4));  // "Exception: "

    // The helper with no dump to read reports the failure and writes nothing.
    EXPECT_EQ(Debug::runCrashReportHelper(path("empty")), 1);
}

// --- file names and files ---------------------------------------------------------------------

TEST_F(ErrorReportTest, FileNames) {
    // The name joins the folder, the title part, "crash", the host, then the date and time, and
    // appends the extension.
    EXPECT_EQ(Debug::makeCrashFileName(LMH::String(".zip"), partsIn("/r")).toUtf8(),
              "/r/My_Game_crash_PC1_20240601_090507.zip");
    const struct {
        const char* title;
        const char* part;
    } titles[] = {{"Chef's Day: 2", "Chef_s_Day__2"}, {"", "lh"}, {"a\\b/c?d*e>f<g\"h", "a_b_c_d_e_f_g_h"},
                  {"Café ☕", "Café_☕"}};
    for (const auto& t : titles)
        EXPECT_EQ(Debug::crashTitlePart(LMH::String::fromUtf8(t.title)).toUtf8(), t.part) << t.title;
    // An empty folder gives an empty name instead of a relative path.
    EXPECT_TRUE(Debug::makeCrashFileName(LMH::String(".zip"), partsIn("")).length() == 0);

    // Without a string manager the real parts give "lh" in the report folder.
    if (iStringManager::getInstance()) GTEST_SKIP() << "a string manager is alive";
    Debug::sCrashNameParts parts;
    ASSERT_TRUE(Debug::gatherCrashNameParts(parts));
    EXPECT_EQ(parts.folder.toUtf8(), path("reports"));
    char host[256] = {0};
    ::gethostname(host, sizeof host - 1);
    const std::string name = Debug::makeCrashFileName(LMH::String(".info")).toUtf8();
    // rfind at position 0 is a starts-with check; the seconds in the name come from the real
    // clock.
    EXPECT_EQ(name.rfind(path("reports") + "/lh_crash_" + host + "_", 0), 0u) << name;
}

TEST_F(ErrorReportTest, PrivateFolderAndFiles) {
    // With no report folder set, privateReportFolder makes its own folder and keeps it for the
    // rest of the process.
    ErrorReporter::setReportFolder(LMH::String());
    const std::string folder = Debug::privateReportFolder().toUtf8();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(Debug::privateReportFolder().toUtf8(), folder);  // once per process
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(Debug::crashTitlePart(LMH::String()).toUtf8(), "lh");

    // A link planted at a report's name is replaced, its target left alone.
    writeFileBytes(path("victim"), "keep");
    ASSERT_EQ(::symlink(path("victim").c_str(), path("planted.info").c_str()), 0);
    // Returns a descriptor to a new file that replaces the planted link instead of writing through
    // it.
    const int fd = Debug::createPrivateFile(LMH::String::fromUtf8(path("planted.info")));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    ::close(fd);
    EXPECT_EQ(readBytes(path("victim")), "keep");
    EXPECT_EQ(readBytes(path("planted.info")), "new");
    EXPECT_EQ(modeOf(path("planted.info")), 0600u);
}

TEST_F(ErrorReportTest, InfoFileIsUtf16WithSurrogates) {
    // The same two frames as the other reports, with a message holding a two-byte and a four-byte
    // UTF-8 character.
    auto reporter = preparedReport("Caf\xC3\xA9 \xF0\x9F\x98\x80");  // "Café 😀"
    const std::u16string text = u"Generate Debug::Exception with message:\r\nCaf\u00e9 \U0001F600\r\n\r\n\r\n"
                                u"Call stack: \r\n\r\nframe 0x401000\r\nframe 0x402000\r\n";
    std::string expected("\xFF\xFE", 2);
    for (char16_t unit : text) {
        // Low byte first, after the FF FE BOM: UTF-16LE.
        expected.push_back(static_cast<char>(unit & 0xFF));
        expected.push_back(static_cast<char>(unit >> 8));
    }
    const std::string bytes = readBytes(reporter->getInfoPath().toUtf8());
    EXPECT_EQ(bytes, expected);
    // The four-byte character must be stored as a surrogate pair, D83D DE00, each unit low byte
    // first.
    EXPECT_NE(bytes.find(std::string("\x3D\xD8\x00\xDE", 4)), std::string::npos);  // D83D DE00
}

// --- the archive ------------------------------------------------------------------------------

TEST_F(ErrorReportTest, ZipCreateAppendAndReadBack) {
    const LMH::String archive = LMH::String::fromUtf8(path("reports/r.zip"));
    // 40000 bytes with the pattern i*7 wrapping at 256. The file is larger than readZip's
    // 4096-byte block, so it is read back in several pieces.
    std::string big(40000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    writeFileBytes(path("user/a.dat"), big);
    writeFileBytes(path("r.info"), "info");

    // The prefix goes before the bare file name. The first call creates the archive, owner-only.
    EXPECT_TRUE(Debug::addFileToZip(archive, LMH::String::fromUtf8(path("user/a.dat")), LMH::String("userdata/")));
    EXPECT_EQ(modeOf(path("reports/r.zip")), 0600u);
    EXPECT_TRUE(Debug::addFileToZip(archive, LMH::String::fromUtf8(path("r.info")), LMH::String()));
    // A missing source returns false and adds no entry, as the two-name list below shows.
    EXPECT_FALSE(Debug::addFileToZip(archive, LMH::String::fromUtf8(path("missing.bin")), LMH::String()));

    std::vector<ZipEntry> entries;
    ASSERT_TRUE(readZip(path("reports/r.zip"), entries));
    ASSERT_EQ(namesOf(entries), (std::vector<std::string>{"userdata/a.dat", "r.info"}));
    EXPECT_EQ(entries[0].data, big);
    EXPECT_EQ(entries[1].data, "info");
    // 0x800 is the ZIP flag marking names as UTF-8; every entry is expected to carry it.
    for (const ZipEntry& entry : entries) EXPECT_TRUE(entry.flag & 0x800) << entry.name;

    // Added again: a second entry of the same name.
    EXPECT_TRUE(Debug::addFileToZip(archive, LMH::String::fromUtf8(path("r.info")), LMH::String()));
    ASSERT_TRUE(readZip(path("reports/r.zip"), entries));
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{"userdata/a.dat", "r.info", "r.info"}));
}

TEST_F(ErrorReportTest, SaveWorkerWithInjectedFolders) {
    auto reporter = preparedReport();
    writeFileBytes(path("user/a.dat"), "A");
    writeFileBytes(path("user/b.dat"), "B");
    writeFileBytes(path("user/sub/c.dat"), "not listed");
    writeFileBytes(path("desk/" + reporter->getArchiveFileName().toUtf8()), "an older archive");
    // The first folder is the user folder: its top-level files go into userdata/, and sub/ is left
    // out. The second is the desktop, which receives a copy of the archive, overwriting any older
    // archive of that name.
    reporter->setSaveFolders({LMH::String::fromUtf8(path("user")), LMH::String::fromUtf8(path("desk"))});
    ::unlink(reporter->getDumpPath().toUtf8().c_str());  // the dump is missing

    // The argument text goes into the .dxdiag entry, beside a "[System]" section.
    ASSERT_TRUE(reporter->saveReport("Video driver: test\n"));
    const std::string archive = reporter->getArchivePath().toUtf8();
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(readZip(archive, entries));
    const std::string base = "My_Game_crash_PC1_20240601_090507";
    EXPECT_EQ(namesOf(entries),
              (std::vector<std::string>{base + ".info", base + ".dxdiag", "userdata/a.dat", "userdata/b.dat"}));
    EXPECT_NE(entries[1].data.find("Video driver: test"), std::string::npos);
    EXPECT_NE(entries[1].data.find("[System]"), std::string::npos);
    EXPECT_EQ(entries[2].data, "A");
    const std::string copy = path("desk/" + base + ".zip");
    EXPECT_EQ(readBytes(copy), readBytes(archive));

    // Saving again appends everything once more and copies again.
    ASSERT_TRUE(reporter->saveReport(std::string()));
    ASSERT_TRUE(readZip(archive, entries));
    EXPECT_EQ(entries.size(), 8u);
    EXPECT_EQ(readBytes(copy), readBytes(archive));
}

TEST_F(ErrorReportTest, SaveWithoutPathsWritesNothing) {
    ErrorReporter reporter(Debug::Exception(LMH::String("x")), {});
    // With no folder, prepare leaves every path empty. saveReport then fails, and the desktop
    // folder is never created.
    reporter.setNameParts(partsIn(""));  // no folder: every path empty
    reporter.prepare();
    EXPECT_EQ(reporter.getInfoPath().length(), 0u);
    EXPECT_EQ(reporter.getDumpPath().length(), 0u);
    reporter.setSaveFolders({LMH::String::fromUtf8(path("user")), LMH::String::fromUtf8(path("desk"))});
    EXPECT_FALSE(reporter.saveReport(std::string()));
    EXPECT_FALSE(std::filesystem::exists(path("desk")));
}

// --- the dialogs ------------------------------------------------------------------------------

TEST_F(ErrorReportTest, DialogsSaveThenCloseDeletesFiles) {
    struct Case {
        // "plain" is made a plain file below, so the desktop "plain/desk" cannot be created and
        // the save fails.
        const char* desktop;  // relative; under a plain file it can't be made
        const char* resultTitle;
        const char* resultStart;
    };
    const Case cases[] = {
        {"desk", "Successfully", "Saved on Your Desktop in file:\nMy_Game_crash_PC1_20240601_090507.zip"},
        {"plain/desk", "Error Report", "The error report could not be saved.\nThe report archive is in:\n"},
    };
    writeFileBytes(path("plain"), "a file, not a folder");
    for (const Case& c : cases) {
        auto reporter = preparedReport("Out of memory");
        reporter->setSaveFolders({LMH::String(), LMH::String::fromUtf8(path(c.desktop))});
        std::vector<Debug::sReportBox> shown;
        // Answers are button indexes, one per box: Show Additional Info on box 0, Save Report on
        // box 1, OK on the result box, Hide Additional Info, Show Additional Info again, and
        // finally Close.
        const int answers[] = {1, 1, 0, 0, 1, 2};  // details, save, OK, hide, details, close
        reporter->runDialogs([&](const Debug::sReportBox& box) {
            shown.push_back(box);
            return answers[shown.size() - 1];
        });
        ASSERT_EQ(shown.size(), 6u);
        EXPECT_EQ(shown[0].title, "Error Report");
        EXPECT_EQ(shown[0].text, "An error has occurred.\n\nOut of memory");
        EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Close", "Show Additional Info"}));
        EXPECT_EQ(shown[1].buttons, (std::vector<std::string>{"Hide Additional Info", "Save Report", "Close"}));
        // The dialog text uses "\n" where the report text has CRLF.
        EXPECT_EQ(shown[1].text.rfind("Generate Debug::Exception with message:\nOut of memory\n", 0), 0u);
        EXPECT_EQ(shown[2].title, c.resultTitle);
        EXPECT_EQ(shown[2].text.rfind(c.resultStart, 0), 0u) << shown[2].text;
        EXPECT_EQ(shown[3].text, shown[1].text);
        EXPECT_EQ(shown[4].text, shown[0].text);
        // Closed: the report's files are gone, a desktop copy stays.
        EXPECT_TRUE(reportFiles().empty()) << c.desktop;
        EXPECT_EQ(std::filesystem::exists(path(c.desktop) + "/My_Game_crash_PC1_20240601_090507.zip"),
                  std::string(c.resultTitle) == "Successfully");
    }
}

TEST_F(ErrorReportTest, EmptyMessageAndCloseWithoutSaving) {
    // An empty message is shown as "Information about error". Escape on the first box closes at
    // once and still deletes the files.
    auto reporter = preparedReport("");
    EXPECT_FALSE(reportFiles().empty());
    std::vector<std::string> texts;
    reporter->runDialogs([&](const Debug::sReportBox& box) {
        texts.push_back(box.text);
        return box.escapeIndex;
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"An error has occurred.\n\nInformation about error"}));
    EXPECT_TRUE(reportFiles().empty());
}

// Without a box that can be shown (SDL's needs X core fonts or zenity) the report is never lost
// unseen: its files stay and their folder is printed.
TEST_F(ErrorReportTest, BoxThatCannotBeShownKeepsTheFiles) {
    auto reporter = preparedReport();
    const std::vector<std::string> files = reportFiles();
    ASSERT_FALSE(files.empty());
    int asked = 0;
    testing::internal::CaptureStderr();
    // kBoxNotShown makes runDialogs stop after one attempt and return false. The files stay, and
    // their folder is printed to stderr.
    const bool closed = reporter->runDialogs([&](const Debug::sReportBox&) {
        ++asked;
        return Debug::kBoxNotShown;
    });
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(closed);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(reportFiles(), files);
    EXPECT_NE(printed.find(path("reports")), std::string::npos) << printed;
}

// The helper's report, shown and closed, takes the handler's private folder with it; one that
// could not be shown leaves it whole.
TEST_F(ErrorReportTest, HelperRemovesTheFolderOnceItsReportIsClosed) {
    // SavedVariable puts the variable back afterwards. It is unset so that the helper shows its
    // dialogs.
    testsupport::SavedVariable saved("PV_NO_CRASH_DIALOG");
    unsetenv("PV_NO_CRASH_DIALOG");
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        const std::string folder = path(shown ? "crash-shown" : "crash-unseen");
        Host::CrashDump dump;
        dump.kind = "signal";
        dump.signal = SIGSEGV;
        dump.code = SEGV_MAPERR;
        dump.frames = {0x401a2b};
        // The dump and a user-folder file give the helper everything a crashed process would have
        // left in its folder.
        writeFileBytes(folder + "/lh_crash_PC1_20240601_090507.dmp", Host::formatCrashDump(dump));
        writeFileBytes(folder + "/user-folder", path("user"));
        testing::internal::CaptureStderr();
        // The helper lets go of its standard input, the crashed process's signal to end.
        EXPECT_EQ(Debug::runCrashReportHelper(folder, [&](const Debug::sReportBox& box) {
                      return shown ? box.escapeIndex : Debug::kBoxNotShown;
                  }),
                  0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::filesystem::exists(folder), !shown);
        if (!shown) {
            EXPECT_TRUE(std::filesystem::exists(folder + "/lh_crash_PC1_20240601_090507.info"));
            EXPECT_TRUE(std::filesystem::exists(folder + "/user-folder"));
        }
    }
}

// A report leaves fullscreen first (a box would sit behind it) and never touches a window gone.
TEST(ErrorReportWindow, LeavesFullscreenAndForgetsDestroyedWindow) {
    keepGraphicsLibrariesLoaded();
    std::string error;
    // Skipped without a display, since a window cannot be made there.
    if (!Host::initEvents(error) || !Host::initVideo(error)) {
        Host::quitSdl();
        GTEST_SKIP() << "no display: " << error;
    }
    {
        Host::Window window;
        ASSERT_TRUE(window.create("Report", 320, 200, error)) << error;
        window.show();
        ASSERT_TRUE(window.setFullscreen(true, error)) << error;
        // Takes the window out of fullscreen, so that a report box would not sit behind it.
        Host::minimizeGameWindowForReport();
        EXPECT_FALSE(window.isFullscreen());
        EXPECT_NE(Host::describeVideoForReport().find("Video driver: "), std::string::npos);
    }
    // The window is destroyed by now; the call must not touch it.
    Host::minimizeGameWindowForReport();  // the window is gone: nothing happens
    Host::quitSdl();
    // After quitSdl there is no video to describe, so the text is empty.
    EXPECT_EQ(Host::describeVideoForReport(), "");
}

// --- reports of thrown exceptions -------------------------------------------------------------

TEST_F(ErrorReportTest, OneReportAtATimeAndNoFilesUntilShown) {
    // Sets the user folder and the reporter factory, so that each thrown Debug::Exception gets a
    // reporter.
    Debug::installCrashReports(LMH::String::fromUtf8(path("user")));
    EXPECT_EQ(ErrorReporter::getUserFolder().toUtf8(), path("user"));
    try {
        throw Debug::Exception(LMH::String("first"));
    } catch (const Debug::Exception& first) {
        ASSERT_TRUE(first.getReporter());
        EXPECT_EQ(ErrorReporter::getCurrent(), first.getReporter().get());
        EXPECT_FALSE(first.getReporter()->getFrames().empty());
        // A second exception while the first report lives gets none, and nothing recurses.
        const Debug::Exception second(LMH::String("second"));
        EXPECT_FALSE(second.getReporter());
        // A copy shares the original's reporter instead of making a new one.
        const Debug::Exception copy(first);
        EXPECT_EQ(copy.getReporter(), first.getReporter());
    }
    // Once the caught exception and its copy are gone, no report is current.
    EXPECT_EQ(ErrorReporter::getCurrent(), nullptr);
    EXPECT_TRUE(reportFiles().empty());  // caught in normal operation: nothing written
}

TEST_F(ErrorReportTest, ReportExceptionWithoutDialogKeepsFiles) {
    testsupport::SavedVariable saved("PV_NO_CRASH_DIALOG");
    // With the variable set, reportException writes the files and shows no dialog, so the files
    // stay.
    setenv("PV_NO_CRASH_DIALOG", "1", 1);
    Debug::installCrashReports(LMH::String());
    try {
        throw Debug::Exception(LMH::String("shown"));
    } catch (const Debug::Exception& e) {
        Debug::reportException(e);
        const std::string info = e.getReporter()->getInfoPath().toUtf8();
        ASSERT_FALSE(info.empty());
        EXPECT_EQ(readBytes(info).substr(0, 2), "\xFF\xFE");
        // Only the info and dump files; the archive is made only when saving.
        EXPECT_EQ(reportFiles().size(), 2u);  // info and dump
    }
    std::filesystem::remove_all(path("reports"));
    std::filesystem::create_directories(path("reports"));
    // An exception made without the factory gets a fresh report.
    Debug::setErrorReporterFactory(nullptr);
    Debug::reportException(Debug::Exception(LMH::String("no factory")));
    EXPECT_EQ(reportFiles().size(), 2u);
}

// Needs the real symbolizer: the first frame of a thrown exception's report is the thrower.
__attribute__((noinline)) void throwFromTheKitchen() {
    throw Debug::Exception(LMH::String("burnt"));
}

TEST_F(ErrorReportTest, StackStartsAtTheThrower) {
    // Cleared so the real symbolizer names the frames.
    ErrorReporter::setFrameDescriber(nullptr);
    Debug::installCrashReports(LMH::String());
    try {
        throwFromTheKitchen();
        FAIL() << "not thrown";
    } catch (const Debug::Exception& e) {
        ASSERT_TRUE(e.getReporter());
        e.getReporter()->setNameParts(partsIn(path("reports")));
        e.getReporter()->prepare();
        const std::string stack = e.getReporter()->getCallStack().toUtf8();
        EXPECT_NE(stack.substr(0, stack.find("\r\n")).find("throwFromTheKitchen"), std::string::npos) << stack;
        // The stack is capped at 25 frames.
        EXPECT_LE(e.getReporter()->getFrames().size(), 25u);
    }
}

}  // namespace
