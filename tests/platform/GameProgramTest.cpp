#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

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

}  // namespace
