#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "host/HostCrash.h"

// The handler is only ever installed in forked children: a crash there must not take gtest (or
// its teardown) with it, so children leave by _exit or by their signal.
//
// AddressSanitizer: the tests run under ASan, which installs its own SIGSEGV and SIGBUS handlers.
// Its sigaction interceptor lets a program replace them (allow_user_segv_handler is on by default
// in this toolchain), so the child's sigaction takes over without extra options; the end-to-end
// tests below would fail with ASan's exit code instead of the signal if that ever changed.

namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A temporary parent folder of the test's own, removed with what is left in it.
class TempParent {
public:
    TempParent() {
        std::string pattern = (fs::temp_directory_path() / "hostcrash-test-XXXXXX").string();
        if (::mkdtemp(&pattern[0])) path_ = pattern;
    }
    ~TempParent() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

    // The private folders the children made inside.
    std::vector<std::string> folders() const {
        std::vector<std::string> result;
        for (const auto& entry : fs::directory_iterator(path_)) {
            if (entry.is_directory()) result.push_back(entry.path().string());
        }
        return result;
    }

private:
    std::string path_;
};

// Runs body in a forked child and returns its wait status.
int runInChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            body();
        } catch (...) {
            ::_exit(98);  // never back into gtest
        }
        ::_exit(0);
    }
    int status = 0;
    if (child < 0) return -1;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

void installOrExit(const std::string& parent) {
    Host::CrashSetup setup;
    setup.temporaryParent = parent;
    setup.baseNamePrefix = "Test_crash_host_";
    std::string error;
    if (!Host::installCrashHandler(setup, error)) ::_exit(3);
}

std::string describe(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

// UBSan would end the child first with its own report of the null store.
__attribute__((noinline, no_sanitize("null"))) void crashByNullPointer() {
    volatile int* volatile pointer = nullptr;
    *pointer = 42;
}

volatile int g_depthLimit = 1 << 30;

__attribute__((noinline)) int recurseWithoutEnd(int depth) {
    volatile char block[1024];
    block[0] = static_cast<char>(depth);
    if (depth > g_depthLimit) return block[0];
    return recurseWithoutEnd(depth + 1) + block[0];
}

[[noreturn]] void throwSeven() { throw 7; }
void (*volatile g_thrower)() = &throwSeven;

// Nobody catches it: a noexcept frame calls terminate (gtest would catch it otherwise).
void throwUncaught() noexcept { g_thrower(); }

__attribute__((noinline)) void namedTestFunction() { asm volatile(""); }

__attribute__((noinline)) int captureHere(std::uintptr_t* addresses, int limit) {
    const int count = Host::captureStack(addresses, limit);
    asm volatile("");
    return count;
}

Host::CrashDump sampleDump() {
    Host::CrashDump dump;
    dump.kind = "signal";
    dump.signal = 11;
    dump.code = -6;
    dump.faultAddress = 0x10;
    dump.instruction = 0x55d0c0ffee12;
    dump.errorCode = 4;
    dump.stackOverflow = true;
    dump.registers = {{"rip", 0x55d0c0ffee12}, {"rsp", 0x7ffc00001000}};
    dump.frames = {0x55d0c0ffee12, 0x55d0c0ffe000, 0x7f0000001234};
    dump.maps = "55d0c0ff0000-55d0c1000000 r-xp 00000000 08:01 42 /usr/bin/game\n";
    return dump;
}

// ---------------------------------------------------------------------------------------------
// The dump format.

TEST(HostCrashDump, WrittenDumpsReadBackWhole) {
    Host::CrashDump terminate;
    terminate.kind = "terminate";
    terminate.exceptionType = "N4Game5ErrorE";
    // An engine exception's report keeps its stack in the same format.
    Host::CrashDump exception;
    exception.kind = "exception";
    exception.frames = {0x401000, 0x402000};
    exception.maps = "00400000-00500000 r-xp 00000000 08:01 42 /opt/game\n";
    Host::CrashDump sent = sampleDump();
    sent.code = SI_USER;
    sent.sent = true;
    sent.sender = 4242;
    for (const Host::CrashDump& dump : {sampleDump(), terminate, exception, sent}) {
        const std::string text = Host::formatCrashDump(dump);
        Host::CrashDump back;
        ASSERT_TRUE(Host::parseCrashDump(text, back)) << text;
        EXPECT_EQ(back.kind, dump.kind);
        EXPECT_EQ(back.signal, dump.signal);
        EXPECT_EQ(back.code, dump.code);
        EXPECT_EQ(back.faultAddress, dump.faultAddress);
        EXPECT_EQ(back.instruction, dump.instruction);
        EXPECT_EQ(back.errorCode, dump.errorCode);
        EXPECT_EQ(back.stackOverflow, dump.stackOverflow);
        EXPECT_EQ(back.sent, dump.sent);
        EXPECT_EQ(back.sender, dump.sender);
        EXPECT_EQ(back.exceptionType, dump.exceptionType);
        EXPECT_EQ(back.registers, dump.registers);
        EXPECT_EQ(back.frames, dump.frames);
        EXPECT_EQ(back.maps, dump.maps);
    }
    // Addresses always take 16 digits.
    EXPECT_NE(Host::formatCrashDump(sampleDump()).find("fault 0x0000000000000010\n"), std::string::npos);
}

TEST(HostCrashDump, DamagedTextsAreRejected) {
    const std::string good = Host::formatCrashDump(sampleDump());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::string manyFrames = good;
    for (int i = 0; i < 257; ++i) manyFrames.insert(manyFrames.find("maps\n"), "frame 0x1\n");
    std::string manyRegisters = good;
    for (int i = 0; i < 257; ++i) manyRegisters.insert(manyRegisters.find("maps\n"), "register r 0x1\n");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"missing header", good.substr(good.find('\n') + 1)},
        {"other version", replaced("crash-dump 1", "crash-dump 2")},
        {"cut in the header", good.substr(0, good.find("frame"))},
        {"cut in the maps", good.substr(0, good.size() - 10)},
        {"cut before the end line", good.substr(0, good.size() - 1)},
        {"bad hex digit", replaced("fault 0x0000000000000010", "fault 0x00000000000000g0")},
        {"hex too long", replaced("fault 0x0000000000000010", "fault 0x00000000000000010")},
        {"hex without digits", replaced("fault 0x0000000000000010", "fault 0x")},
        {"bad decimal", replaced("signal 11", "signal 1x")},
        {"decimal out of range", replaced("code -6", "code 99999999999")},
        {"unknown kind", replaced("kind signal", "kind other")},
        {"unknown key", replaced("kind signal", "kind signal\nwhatever 1")},
        {"repeated key", replaced("kind signal", "kind signal\nkind signal")},
        {"missing key", replaced("error 0x0000000000000004\n", "")},
        {"register without value", replaced("register rsp 0x00007ffc00001000", "register rsp")},
        {"flag not 0 or 1", replaced("stack-overflow 1", "stack-overflow 2")},
        {"bad sender", replaced("stack-overflow 1", "stack-overflow 1\nsender 12x")},
        {"too many frames", manyFrames},
        {"too many registers", manyRegisters},
        {"maps without newline", replaced("/usr/bin/game\n", "/usr/bin/game")},
    };
    for (const auto& c : cases) {
        Host::CrashDump dump;
        EXPECT_FALSE(Host::parseCrashDump(c.text, dump)) << c.what;
    }
    // The bounds themselves still pass.
    std::string fullFrames = good.substr(0, good.find("maps\n"));
    for (int i = 3; i < 256; ++i) fullFrames += "frame 0x1\n";
    fullFrames += "maps\nend\n";
    Host::CrashDump dump;
    ASSERT_TRUE(Host::parseCrashDump(fullFrames, dump));
    EXPECT_EQ(dump.frames.size(), 256u);
    EXPECT_TRUE(dump.maps.empty());
}

// ---------------------------------------------------------------------------------------------
// Naming addresses.

TEST(HostCrashSymbols, FunctionsOfThisProgramGetNameFileAndLine) {
    const std::string maps = Host::readOwnMaps();
    ASSERT_FALSE(maps.empty());
    Host::FrameSymbol symbol;
    ASSERT_TRUE(Host::symbolize(maps, reinterpret_cast<std::uintptr_t>(&namedTestFunction), symbol));
    EXPECT_NE(symbol.function.find("namedTestFunction"), std::string::npos) << symbol.function;
    EXPECT_TRUE(endsWith(symbol.file, "HostCrashTest.cpp")) << symbol.file;
    EXPECT_GT(symbol.line, 0);
    EXPECT_EQ(fs::canonical(symbol.module), fs::canonical("/proc/self/exe"));
}

TEST(HostCrashSymbols, ModuleAndOffsetComeFromTheMapsAlone) {
    // Second mapping of a file that does not exist: no names, but the file offset is known.
    const std::string maps =
        "10000000-10001000 r--p 00000000 08:01 7 /nonexistent/libgone.so (deleted)\n"
        "10001000-10005000 r-xp 00001000 08:01 7 /nonexistent/libgone.so (deleted)\n"
        "20000000-20001000 rw-p 00000000 00:00 0 \n"
        "7ffd0000-7ffd1000 rw-p 00000000 00:00 0 [stack]\n";
    Host::FrameSymbol symbol;
    ASSERT_TRUE(Host::symbolize(maps, 0x10002345, symbol));
    EXPECT_EQ(symbol.module, "/nonexistent/libgone.so");
    EXPECT_EQ(symbol.offset, 0x2345u);
    EXPECT_TRUE(symbol.function.empty());
    EXPECT_EQ(symbol.line, 0);
    for (std::uint64_t outside : {std::uint64_t{0}, std::uint64_t{0x10005000}, std::uint64_t{0x20000010},
                                  std::uint64_t{0x7ffd0010}}) {
        EXPECT_FALSE(Host::symbolize(maps, outside, symbol)) << std::hex << outside;
    }
    EXPECT_FALSE(Host::symbolize(Host::readOwnMaps(), 8, symbol));
    EXPECT_FALSE(Host::symbolize("garbage\n-\n", 0x10, symbol));
}

TEST(HostCrashSymbols, CapturedStackStartsInTheCaller) {
    std::uintptr_t addresses[16] = {};
    const int count = captureHere(addresses, 16);
    ASSERT_GT(count, 1);
    ASSERT_LE(count, 16);
    Host::FrameSymbol symbol;
    ASSERT_TRUE(Host::symbolize(Host::readOwnMaps(), addresses[0], symbol, true));
    EXPECT_NE(symbol.function.find("captureHere"), std::string::npos) << symbol.function;
    EXPECT_TRUE(endsWith(symbol.file, "HostCrashTest.cpp")) << symbol.file;
    EXPECT_EQ(Host::captureStack(addresses, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// The handler, in forked children.

TEST(HostCrashHandler, NullPointerCrashLeavesADumpAndEndsBySegv) {
    TempParent parent;
    ASSERT_FALSE(parent.path().empty());
    const int status = runInChild([&] {
        installOrExit(parent.path());
        crashByNullPointer();
        ::_exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << describe(status);
    const auto folders = parent.folders();
    ASSERT_EQ(folders.size(), 1u);
    Host::CrashDump dump;
    ASSERT_TRUE(Host::readCrashDump(folders[0], dump));
    EXPECT_EQ(dump.kind, "signal");
    EXPECT_EQ(dump.signal, SIGSEGV);
    EXPECT_EQ(dump.code, SEGV_MAPERR);
    EXPECT_EQ(dump.faultAddress, 0u);
    EXPECT_FALSE(dump.stackOverflow);
    EXPECT_FALSE(dump.maps.empty());
    ASSERT_FALSE(dump.frames.empty());
    EXPECT_EQ(dump.frames[0], dump.instruction);
#ifdef __x86_64__
    EXPECT_EQ(dump.registers.size(), 23u);
    EXPECT_EQ(dump.errorCode & 2, 2u) << "a write";
#endif
    EXPECT_TRUE(endsWith(fs::path(dump.dumpPath).filename().string(), ".dmp"));
    EXPECT_EQ(fs::path(dump.dumpPath).filename().string().rfind("Test_crash_host_", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(dump.dumpPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    Host::FrameSymbol first;
    ASSERT_TRUE(Host::symbolize(dump.maps, dump.frames[0], first));
    EXPECT_NE(first.function.find("crashByNullPointer"), std::string::npos) << first.function;
    bool testFrame = false;
    for (std::size_t i = 1; i < dump.frames.size(); ++i) {
        Host::FrameSymbol symbol;
        if (Host::symbolize(dump.maps, dump.frames[i], symbol, true) && endsWith(symbol.file, "HostCrashTest.cpp")) {
            testFrame = true;
        }
    }
    EXPECT_TRUE(testFrame) << "no caller in this file among " << dump.frames.size() << " frames";
}

TEST(HostCrashHandler, EveryHandledSignalIsDumpedAndEndsTheProcess) {
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT}) {
        TempParent parent;
        const int status = runInChild([&] {
            installOrExit(parent.path());
            ::raise(signal);
            ::_exit(4);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << describe(status);
        const auto folders = parent.folders();
        ASSERT_EQ(folders.size(), 1u) << signal;
        Host::CrashDump dump;
        ASSERT_TRUE(Host::readCrashDump(folders[0], dump)) << signal;
        EXPECT_EQ(dump.kind, "signal");
        EXPECT_EQ(dump.signal, signal);
        EXPECT_EQ(dump.code, SI_TKILL);
        EXPECT_EQ(fs::directory_iterator(folders[0])->path(), dump.dumpPath) << "one dump only";
    }
}

TEST(HostCrashHandler, StackOverflowIsReportedFromTheSignalStack) {
    TempParent parent;
    const int status = runInChild([&] {
        installOrExit(parent.path());
        recurseWithoutEnd(0);
        ::_exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << describe(status);
    const auto folders = parent.folders();
    ASSERT_EQ(folders.size(), 1u);
    Host::CrashDump dump;
    ASSERT_TRUE(Host::readCrashDump(folders[0], dump));
    EXPECT_TRUE(dump.stackOverflow);
    EXPECT_FALSE(dump.frames.empty());
}

TEST(HostCrashHandler, UncaughtForeignExceptionLeavesOneTerminateDump) {
    TempParent parent;
    const int status = runInChild([&] {
        installOrExit(parent.path());
        throwUncaught();
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << describe(status);
    const auto folders = parent.folders();
    ASSERT_EQ(folders.size(), 1u);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folders[0])) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "the abort that follows must not add a second dump";
    Host::CrashDump dump;
    ASSERT_TRUE(Host::readCrashDump(folders[0], dump));
    EXPECT_EQ(dump.kind, "terminate");
    EXPECT_EQ(dump.exceptionType, typeid(int).name());
    EXPECT_FALSE(dump.frames.empty());
    EXPECT_FALSE(dump.maps.empty());
}

// kill -SEGV from another process: the dump names the sender, and no fault address is made up
// from the fields that hold the sender's id.
TEST(HostCrashHandler, SignalFromAnotherProcessNamesTheSender) {
    TempParent parent;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        installOrExit(parent.path());
        ::close(ready[1]);  // installed: the test may send
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 0) << "the child never installed the handler";
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGSEGV), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << describe(status);
    const auto folders = parent.folders();
    ASSERT_EQ(folders.size(), 1u);
    Host::CrashDump dump;
    ASSERT_TRUE(Host::readCrashDump(folders[0], dump));
    EXPECT_EQ(dump.signal, SIGSEGV);
    EXPECT_EQ(dump.code, SI_USER);
    EXPECT_TRUE(dump.sent);
    EXPECT_EQ(dump.sender, ::getpid());
    EXPECT_EQ(dump.faultAddress, 0u);
}

// The crashed process waits for the helper only until it has read the dump and let go of its
// standard input, not until its report is closed: a fullscreen window would cover the report.
// The helper, a shell, stays until the test releases it, after the crashed process has ended.
TEST(HostCrashHandler, ProcessEndsOnceTheHelperHasReadTheDump) {
    if (::access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh";
    TempParent parent;
    int release[2], said[2];
    ASSERT_EQ(::pipe(release), 0);
    ASSERT_EQ(::pipe(said), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The helper finds the test's pipes as descriptors 8 and 9 (moved out of the way first:
        // the pipes may have been given those numbers).
        const int saidCopy = ::fcntl(said[1], F_DUPFD, 20);
        const int releaseCopy = ::fcntl(release[0], F_DUPFD, 20);
        for (int fd : {release[0], release[1], said[0], said[1]}) ::close(fd);
        if (saidCopy < 0 || releaseCopy < 0 || ::dup2(saidCopy, 8) < 0 || ::dup2(releaseCopy, 9) < 0) ::_exit(5);
        ::close(saidCopy);
        ::close(releaseCopy);
        Host::CrashSetup setup;
        setup.temporaryParent = parent.path();
        // Standard input is the crashed process's socket only with the fix; otherwise the shell
        // ends at once and says so, and nothing hangs.
        setup.helperArguments = {"/bin/sh", "-c",
                                 "if [ -S /dev/stdin ]; then exec 0</dev/null; read x <&9; echo released >&8; "
                                 "else echo waited-for >&8; fi"};
        std::string error;
        if (!Host::installCrashHandler(setup, error)) ::_exit(3);
        ::raise(SIGSEGV);
        ::_exit(4);
    }
    ::close(release[0]);
    ::close(said[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << describe(status);
    ::close(release[1]);  // the helper may end now
    std::string words;
    char block[64];
    ssize_t got;
    while ((got = ::read(said[0], block, sizeof block)) > 0) words.append(block, static_cast<std::size_t>(got));
    ::close(said[0]);
    EXPECT_EQ(words, "released\n") << "the crashed process ended only after its helper";
}

// echo plays the helper: it prints its arguments, the folder's one included, to the crashed
// child's standard output, which the child pointed at a file.
TEST(HostCrashHandler, HelperIsStartedWithTheFolderAsItsLastArgument) {
    if (::access("/bin/echo", X_OK) != 0) GTEST_SKIP() << "no /bin/echo";
    TempParent parent;
    const std::string output = parent.path() + "/helper.txt";
    const int status = runInChild([&] {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(5);
        Host::CrashSetup setup;
        setup.temporaryParent = parent.path();
        setup.helperArguments = {"/bin/echo", "helper with spaces"};
        std::string error;
        if (!Host::installCrashHandler(setup, error)) ::_exit(3);
        ::raise(SIGFPE);
        ::_exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGFPE) << describe(status);
    const auto folders = parent.folders();
    ASSERT_EQ(folders.size(), 1u);
    std::ifstream file(output);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "helper with spaces -crash-report=" + folders[0]);
}

TEST(HostCrashHandler, PrivateFolderIsOwnerOnlyAndGoesAtANormalExit) {
    TempParent parent;
    const int status = runInChild([&] {
        installOrExit(parent.path());
        const std::string folder = Host::crashFolder();
        struct stat info {};
        if (folder.rfind(parent.path() + "/", 0) != 0 || ::stat(folder.c_str(), &info) != 0) ::_exit(5);
        if ((info.st_mode & 07777) != 0700) ::_exit(6);
        std::string error;
        if (Host::installCrashHandler(Host::CrashSetup(), error)) ::_exit(7);  // only once
        // Something left in the folder goes with it.
        if (FILE* file = std::fopen((folder + "/left.dmp").c_str(), "w")) std::fclose(file);
        Host::uninstallCrashHandler();
        if (!Host::crashFolder().empty() || ::access(folder.c_str(), F_OK) == 0) ::_exit(8);
        // The earlier actions are back (SIGTRAP: ASan leaves it to the default action).
        ::raise(SIGTRAP);
        ::_exit(9);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTRAP) << describe(status);
    EXPECT_TRUE(parent.folders().empty());
}

}  // namespace
