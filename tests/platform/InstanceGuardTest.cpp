/*
 * Checks cInstanceGuard, the lock that lets one copy of a program run at a time, both with a
 * private runtime folder and without one, through a fixture that takes a bool parameter. Each test
 * makes its guards through makeGuard, which keeps them alive in m_guards until the fixture is
 * destroyed. Error boxes are routed into g_shownErrors, so a test can see which message a refused
 * start shows. The cases cover a second copy that is refused and raises the first through
 * pollRaise, a killed holder whose leftover socket file must not block the next start, a copy held
 * by another account, program names that must not collide, and how the instance name is built from
 * the program path.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/InstanceGuard.h"

namespace {

// Texts passed to recordErrorBox, in order; SetUp empties the list so each test sees only its own
// messages.
std::vector<std::string> g_shownErrors;
void recordErrorBox(const LMH::String& text) { g_shownErrors.push_back(text.toUtf8()); }

// Peer-uid reader that reports a uid one above this process's effective uid and claims success, so
// the guard takes the holder for another account; the int argument is ignored.
bool holderIsAnotherUser(int, uid_t& uid) {
    uid = geteuid() + 1;
    return true;
}

// Each test runs with its own runtime folder (or none) and an executable name of its own; the
// abstract socket names are machine-wide, so the name carries the process id too.
class InstanceGuardTest : public ::testing::TestWithParam<bool> {
protected:
    // Saves XDG_RUNTIME_DIR for TearDown, then points it at a fresh folder or unsets it, depending
    // on the parameter.
    void SetUp() override {
        g_shownErrors.clear();
        // Comma expression: both assignments happen only when the variable is set, so
        // m_hadRuntimeDir tells an unset variable from an empty one.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_oldRuntimeDir = old, m_hadRuntimeDir = true;
        if (usesRuntimeFolder()) {
            // mkdtemp rewrites the XXXXXX in place, so this has to be a writable array and not a
            // pointer to a literal.
            char folder[] = "/tmp/pv-guard-XXXXXX";
            ASSERT_NE(mkdtemp(folder), nullptr);
            m_runtimeDir = folder;
            setenv("XDG_RUNTIME_DIR", folder, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The path contains a space and upper case on purpose. For example, the test
        // "ProgramsWithOtherNamesDoNotMeet" gives ".../Guard-ProgramsWithOtherNam-<pid>.BIN", cut
        // to 20 characters of the name.
        m_program = "/opt/Test Games/Guard-" + std::string(info->name()).substr(0, 20) + "-" +
                    std::to_string(getpid()) + ".BIN";
    }
    void TearDown() override {
        // Also removes a socket file that a killed holder left behind; the folder name made by
        // mkdtemp contains no quote, so the single quotes hold.
        if (!m_runtimeDir.empty()) {
            std::string command = "rm -rf '" + m_runtimeDir + "'";
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
        if (m_hadRuntimeDir)
            setenv("XDG_RUNTIME_DIR", m_oldRuntimeDir.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    bool usesRuntimeFolder() const { return GetParam(); }
    LMH::String program() const { return LMH::String::fromUtf8(m_program); }
    // The real Host::readPeerUid is used unless a test passes another reader. Guards stay owned by
    // m_guards, so their locks last until the fixture object is destroyed.
    cInstanceGuard* makeGuard(Host::PeerUidReader peerUid = &Host::readPeerUid) {
        m_guards.emplace_back(new cInstanceGuard(program(), peerUid, &recordErrorBox));
        return m_guards.back().get();
    }
    // The local socket's file while this test's first copy runs.
    std::string localSocketFile() const {
        // The static makeInstanceName builds the same name the guard uses, so the test can predict
        // where the socket file lies.
        LMH::String name;
        cInstanceGuard::makeInstanceName(program(), name);
        return m_runtimeDir + "/lc_" + name.toUtf8();
    }

    std::string m_runtimeDir;
    std::string m_program;
    std::string m_oldRuntimeDir;
    bool m_hadRuntimeDir = false;
    std::vector<std::unique_ptr<cInstanceGuard>> m_guards;
};

TEST_P(InstanceGuardTest, SecondCopyIsRefusedSilentlyAndRaisesTheFirst) {
    cInstanceGuard* first = makeGuard();
    // true turns on the machine-wide check in addition to the local lock; the test near the end of
    // AnotherUsersCopy… shows the difference.
    ASSERT_TRUE(first->acquire(true));
    // Nobody has asked yet, so no raise request is waiting.
    EXPECT_FALSE(first->pollRaise());
    if (usesRuntimeFolder()) {
        struct stat info {};
        // lstat inspects the entry itself, so S_ISSOCK tests the socket file and not anything it
        // might point to.
        ASSERT_EQ(lstat(localSocketFile().c_str(), &info), 0) << localSocketFile();
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
    }

    cInstanceGuard* second = makeGuard();
    // A copy from the same user is refused without a message, and it sends the holder a raise
    // request.
    EXPECT_FALSE(second->acquire(true));
    second->release();
    EXPECT_TRUE(g_shownErrors.empty()) << "the same user gets no message";
    EXPECT_TRUE(first->pollRaise());
    // Each request is handed out once: the second poll finds nothing.
    EXPECT_FALSE(first->pollRaise()) << "one request, one raise";

    // Once the first lets go, nothing of it is left in the way.
    first->release();
    if (usesRuntimeFolder()) {
        // A clean release removes the socket file.
        EXPECT_NE(access(localSocketFile().c_str(), F_OK), 0);
    }
    cInstanceGuard* third = makeGuard();
    EXPECT_TRUE(third->acquire(true));
}

TEST_P(InstanceGuardTest, KilledHolderLeavesNothingInTheWay) {
    // The child reports its acquire result through the pipe, and the parent's blocking read waits
    // until the lock is really held before it tests anything.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    // The child holds the lock in pause() until it is killed; _exit on a failed write skips the
    // exit handlers of the test runner that was copied into the child.
    if (holder == 0) {
        close(ready[0]);
        cInstanceGuard guard(program(), &Host::readPeerUid, &recordErrorBox);
        const char answer = guard.acquire(true) ? '1' : '0';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, '1');

    EXPECT_FALSE(makeGuard()->acquire(true)) << "the forked copy runs";
    // SIGKILL gives the child no chance to release; waitpid reaps it, so its sockets are closed
    // before the next acquire.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    if (usesRuntimeFolder()) {
        EXPECT_EQ(access(localSocketFile().c_str(), F_OK), 0) << "a killed copy leaves its file";
    }

    cInstanceGuard* next = makeGuard();
    // The next copy gets the lock despite the leftover file, so a socket file that nobody answers
    // on does not count as a holder.
    EXPECT_TRUE(next->acquire(true));
    EXPECT_FALSE(makeGuard()->acquire(true)) << "and the new holder is found in turn";
    // The refused guard of the line above reached the new holder with its raise request.
    EXPECT_TRUE(next->pollRaise());
}

TEST_P(InstanceGuardTest, AnotherUsersCopyIsRefusedWithTheMessage) {
    cInstanceGuard* first = makeGuard();
    ASSERT_TRUE(first->acquire(true));

    cInstanceGuard* other = makeGuard(&holderIsAnotherUser);
    // Refused, and exactly one message is shown.
    EXPECT_FALSE(other->acquire(true));
    ASSERT_EQ(g_shownErrors.size(), 1u);
    EXPECT_EQ(g_shownErrors[0], "Sorry, but the game is already running under another user account");
    // With the holder reported as another account, the refused copy sends no raise request to the
    // local holder.
    EXPECT_FALSE(first->pollRaise()) << "the local check is skipped";

    // Without the machine-wide check only the local lock counts.
    g_shownErrors.clear();
    // acquire(false) skips the machine-wide check, so the fake uid reader has no effect: the local
    // lock refuses silently and raises the first.
    EXPECT_FALSE(makeGuard(&holderIsAnotherUser)->acquire(false));
    EXPECT_TRUE(g_shownErrors.empty());
    EXPECT_TRUE(first->pollRaise());
}

TEST_P(InstanceGuardTest, ProgramsWithOtherNamesDoNotMeet) {
    ASSERT_TRUE(makeGuard()->acquire(true));
    // A different file name gives a different instance name, so both copies get their lock.
    m_program += "2";
    EXPECT_TRUE(makeGuard()->acquire(true));
}

INSTANTIATE_TEST_SUITE_P(Runtime, InstanceGuardTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InRuntimeFolder" : "AbstractName";
                         });

// The name is the file name after the last slash, lower-cased and given a fixed prefix. Paths
// without a folder part, paths ending in a slash and the empty path fail and leave the output
// untouched.
TEST(InstanceName, IsTheLowerCaseProgramFileName) {
    struct Case {
        const char* path;
        bool built;
        const char* name;
    };
    const Case cases[] = {
        {"/x/Game.EXE", true, "Fennimark-game.exe"},
        {"/usr/games/plattervale", true, "Fennimark-plattervale"},
        {"/opt/My Games/Plattervale Deluxe", true, "Fennimark-plattervale deluxe"},
        {"Game.exe", false, ""},  // no folder part
        {"/x/", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // Filled in beforehand, so a failed call can be shown to leave it alone.
        LMH::String name("unchanged");
        EXPECT_EQ(cInstanceGuard::makeInstanceName(LMH::String(c.path), name), c.built) << c.path;
        EXPECT_EQ(name.toUtf8(), c.built ? std::string(c.name) : std::string("unchanged")) << c.path;
    }

    cInstanceGuard guard(LMH::String("/x/Game.EXE"), &Host::readPeerUid, &recordErrorBox);
    // buildInstanceName stores the name where the static getInstanceName reads it.
    EXPECT_TRUE(guard.buildInstanceName());
    EXPECT_EQ(cInstanceGuard::getInstanceName().toUtf8(), "Fennimark-game.exe");
}

TEST(InstanceName, WithoutANameTheLocalCheckIsSkippedAndTheRunGoesOn) {
    // "Game.exe" has no folder part, so no name is built. Both acquires succeed without a lock and
    // no raise request is made.
    cInstanceGuard first(LMH::String("Game.exe"), &Host::readPeerUid, &recordErrorBox);
    cInstanceGuard second(LMH::String("Game.exe"), &Host::readPeerUid, &recordErrorBox);
    EXPECT_TRUE(first.acquire(false));
    EXPECT_TRUE(second.acquire(false));
    EXPECT_FALSE(first.pollRaise());
}

}  // namespace
