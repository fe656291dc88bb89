#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "host/HostCrash.h"

namespace {

namespace fs = std::filesystem;

__attribute__((noinline, no_sanitize("null"))) void crashThroughANullPointer() {
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

// The ".info" file's UTF-16 text as UTF-8, for the ASCII the checks look for.
std::string readInfoText(const std::string& path) {
    const std::string bytes = testsupport::readFileBytes(path);
    std::string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned unit = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

// The whole game program as a player starts it, on the shipped assets, on the X display, with
// its own user folders. It is a sanitized build in the test suite, so its exit status also says
// that nothing of ours leaked or misbehaved on the way out.
class GameProgram : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        testsupport::pointUserFoldersInto(m_root, m_saved);
        testsupport::pointRuntimeFolderInto(m_root, m_saved);
        testsupport::saveVariables({"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}, m_saved);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        m_saved.clear();
        TempFolderTest::TearDown();
    }

    testsupport::SavedVariables m_saved;
};

// SIGTERM once the game runs closes it the way its window's close button does: the whole
// shut-down is logged and the program ends with status 0.
TEST_F(GameProgram, TerminatedAfterStartUpClosesCleanly) {
    // Mesa's offscreen EGL is unloaded before the leak check, which then can't tell its own
    // allocations from ours; scripts/test.sh provides a virtual X server.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X display";
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // Sound goes nowhere: an audio server client would leave its own files in the runtime
        // folder, which the test expects empty.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // The log's copy on standard error is what the test reads.
        dup2(output[1], STDERR_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(PV_GAME_PROGRAM, PV_GAME_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    ASSERT_NE(lines, nullptr);

    std::string everything;
    bool terminated = false;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, lines)) {
        everything += buffer;
        if (!terminated && everything.find("Engine is created.") != std::string::npos) {
            kill(game, SIGTERM);
            terminated = true;
        }
    }
    std::fclose(lines);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);

    EXPECT_TRUE(terminated) << "the game never finished its start-up:\n" << everything;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                : "exit status " + std::to_string(WEXITSTATUS(status)))
        << "\n" << everything;
    EXPECT_NE(everything.find("Release command line data..."), std::string::npos) << everything;
    EXPECT_EQ(everything.find("Sanitizer"), std::string::npos) << everything;
    EXPECT_TRUE(fs::is_empty(m_root + "/runtime")) << "the instance lock's socket file was left behind";
}

// A start that fails ends with status 1, so scripts and launchers can tell; its report (kept:
// the dialogs are off) gives the reason.
TEST_F(GameProgram, FailedStartEndsWithStatusOne) {
    testsupport::writeFileBytes(m_root + "/broken/config/config.ini", "[Game]\r\nlanguage = en\r\n");
    testsupport::writeFileBytes(m_root + "/broken/config/app.path", "..");
    fs::create_directories(m_root + "/empty");
    // The shipped assets but for the window manager's layout, which the start-up reads.
    fs::copy(std::string(PV_SOURCE_DIR) + "/assets", m_root + "/no_layout", fs::copy_options::recursive);
    fs::remove(m_root + "/no_layout/config/common/window_manager.ini");
    struct Case {
        const char* what;
        std::string assets;  // the -assets option; empty: the shipped assets
        bool display;
        const char* reason;
    } cases[] = {
        {"no configuration", m_root + "/empty", true, "File 'config/config.ini' has not found."},
        {"game folder", m_root + "/broken", true, "\"config/app.path\" must hold one folder name"},
        {"no display", "", false, "No display is available."},
        {"missing layout", m_root + "/no_layout", true, "config/common/window_manager.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string temporary = m_root + "/tmp-" + std::to_string(&c - cases);
        fs::create_directories(temporary);
        const std::string option = "-assets=" + c.assets;
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) {
            setenv("PV_NO_CRASH_DIALOG", "1", 1);
            setenv("TMPDIR", temporary.c_str(), 1);
            if (!c.display) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
            }
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            dup2(quiet, STDOUT_FILENO);
            if (c.assets.empty()) execl(PV_GAME_PROGRAM, PV_GAME_PROGRAM, static_cast<char*>(nullptr));
            else execl(PV_GAME_PROGRAM, PV_GAME_PROGRAM, option.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
            << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                    : "exit status " + std::to_string(WEXITSTATUS(status)));
        std::string info;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(temporary))
            if (file.path().extension() == ".info") info = file.path().string();
        ASSERT_FALSE(info.empty()) << "no report was kept";
        const std::string text = readInfoText(info);
        EXPECT_NE(text.find(c.reason), std::string::npos)
            << text << "\ngame.log:\n" << testsupport::readFileBytes(m_root + "/data/Plattervale/game.log");
    }
}

// A fault in a running program: the handler writes the dump and starts the game program as the
// report helper, which names the frames and writes the report beside the dump (the dialogs are
// off, as in all tests); the faulting process then ends by its signal, without waiting for the
// report. The helper holds the write end of a pipe it inherited: its end is when the pipe closes.
TEST_F(GameProgram, CrashIsReportedByTheHelper) {
    int helperAlive[2];
    ASSERT_EQ(pipe(helperAlive), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(helperAlive[0]);
        setenv("PV_NO_CRASH_DIALOG", "1", 1);
        Host::CrashSetup setup;
        setup.temporaryParent = m_root;
        setup.baseNamePrefix = "lh_crash_test_";
        setup.helperArguments = {PV_GAME_PROGRAM};
        std::string error;
        if (!Host::installCrashHandler(setup, error)) _exit(3);
        crashThroughANullPointer();
        _exit(4);
    }
    close(helperAlive[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "status " << status;
    char byte;
    while (read(helperAlive[0], &byte, 1) > 0) {
    }
    close(helperAlive[0]);

    std::string info;
    for (const fs::directory_entry& folder : fs::directory_iterator(m_root))
        if (folder.is_directory())
            for (const fs::directory_entry& file : fs::directory_iterator(folder.path()))
                if (file.path().extension() == ".info") info = file.path().string();
    ASSERT_FALSE(info.empty()) << "the helper wrote no report";
    EXPECT_EQ((fs::status(info).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = readInfoText(info);
    EXPECT_NE(text.find("Exception: Access Violation\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Operation: writing\r\n"), std::string::npos) << text;
    const std::size_t stack = text.find("Call stack: \r\n\r\n");
    ASSERT_NE(stack, std::string::npos) << text;
    EXPECT_NE(text.find("crashThroughANullPointer", stack), std::string::npos) << "the faulting frame is named:\n" << text;
}

}  // namespace
