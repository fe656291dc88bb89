#include <gtest/gtest.h>

#include <SDL.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GraphicsLibraries.h"
#include "host/HostInstance.h"
#include "host/HostWindow.h"
#include "platform/InstanceGuard.h"
#include "platform/PlatformFixture.h"
#include "services/DefaultServices.h"

namespace {

using namespace platformfixture;

class PlatformRun : public PlatformTest {
protected:
    LMH::String program() const {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return LMH::String::fromUtf8("/opt/games/Run-" + std::string(info->name()).substr(0, 24) + "-" +
                                     std::to_string(getpid()));
    }
    // True when a new copy could take the guard, i.e. nothing of the run's guard is left.
    bool guardIsFree() const {
        cInstanceGuard probe(program(), &Host::readPeerUid, nullptr);
        const bool free = probe.acquire(true);
        probe.release();
        return free;
    }
};

TEST_F(PlatformRun, GameRunsBetweenStartUpAndShutDown) {
    wantedConfig().enableGraphics = 0;
    int frames = 0;
    gameUpdateAction() = [&frames] {
        if (++frames == 2) iPlatform::getInstance()->quit();
    };
    cInstanceGuard guard(program(), &Host::readPeerUid, nullptr);
    runPlatform(LMH::String("-x"), 666, fakeHooks(), fakeServices(), &guard);

    const std::vector<std::string> expected = {
        "getAssetFolders", "create sound", "create resource manager", "create HttpSession", "gameInit", "sound.update",
        "gameUpdate", "sound.update", "gameUpdate", "gameShutdown", "flushPendingReleases", "delete HttpSession", "delete resource manager",
        "delete sound"};
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(iPlatform::getInstance(), nullptr);
    EXPECT_EQ(cPlatform::getPlatformObject(), nullptr);
    EXPECT_TRUE(guardIsFree());
}

TEST_F(PlatformRun, AnotherRunningCopyEndsTheRunAtOnce) {
    cInstanceGuard running(program(), &Host::readPeerUid, nullptr);
    ASSERT_TRUE(running.acquire(true));
    cInstanceGuard second(program(), &Host::readPeerUid, nullptr);
    runPlatform(LMH::String(), 666, fakeHooks(), fakeServices(), &second);
    EXPECT_TRUE(calls().empty()) << "nothing was started";
    EXPECT_EQ(iPlatform::getInstance(), nullptr);
    EXPECT_TRUE(running.pollRaise()) << "the running copy was asked to come to the front";
}

TEST_F(PlatformRun, FailingServiceLeavesThroughTheGuardToTheHandler) {
    wantedConfig().enableGraphics = 0;
    wantedConfig().enableSound = 0;
    sPlatformServices services = fakeServices();
    services.createResourceManager = []() -> std::unique_ptr<iPlatformService> {
        throw Debug::Exception(LMH::String("The resource manager broke."));
    };
    cInstanceGuard guard(program(), &Host::readPeerUid, nullptr);
    try {
        runPlatform(LMH::String(), 666, fakeHooks(), services, &guard);
        FAIL() << "the exception did not reach the handler";
    } catch (const Debug::Exception& exception) {
        EXPECT_EQ(exception.getMessage().toUtf8(), "The resource manager broke.");
    }
    EXPECT_EQ(cPlatform::getPlatformObject(), nullptr) << "the error report must not use a half-built platform";
    EXPECT_EQ(iPlatform::getInstance(), nullptr);
    EXPECT_TRUE(guardIsFree());
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "gameInit"), 0);
    // The services made before stay for the error report.
    EXPECT_NE(iFileManager::getInstance(), nullptr);
    EXPECT_NE(iLogManager::getInstance(), nullptr);
    releaseServicesOfFailedStart();
}

// A loop of the caller's runs in place of the paced one: each step is one frame with no sleep,
// the game's time follows the loop's clock, and the step that meets the quit message runs none.
TEST_F(PlatformRun, ACallersLoopStepsFramesOnTheLoopsClock) {
    sPlatformServices services = fakeServices();
    std::vector<f32> deltas;
    bool lastStep = true;
    services.mainLoop = [&](cPlatform& platform) {
        record("mainLoop");
        for (u32 frameMs : {40u, 25u}) {
            fakes().now += frameMs;
            EXPECT_TRUE(platform.stepFrame());
            deltas.push_back(iTime::getInstance()->getRawDelta());
        }
        platform.quit();
        lastStep = platform.stepFrame();
    };
    cInstanceGuard guard(program(), &Host::readPeerUid, nullptr);
    runPlatform(LMH::String(), 666, fakeHooks(), services, &guard);

    std::vector<std::string> game;
    for (const std::string& call : calls())
        if (call.rfind("game", 0) == 0 || call == "mainLoop") game.push_back(call);
    EXPECT_EQ(game, (std::vector<std::string>{"gameInit", "mainLoop", "gameUpdate", "gameDraw", "gameUpdate",
                                              "gameDraw", "gameShutdown"}));
    EXPECT_FALSE(lastStep);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_FLOAT_EQ(deltas[0], 0.04f);
    EXPECT_FLOAT_EQ(deltas[1], 0.025f);
    EXPECT_TRUE(fakes().sleeps.empty());
    EXPECT_TRUE(guardIsFree());
}

TEST_F(PlatformRun, FailingFrameKeepsThePlatformForTheReport) {
    wantedConfig().enableGraphics = 0;
    gameUpdateAction() = [] { throw Debug::Exception(LMH::String("A frame broke.")); };
    cInstanceGuard guard(program(), &Host::readPeerUid, nullptr);
    EXPECT_THROW(runPlatform(LMH::String(), 666, fakeHooks(), fakeServices(), &guard), Debug::Exception);
    EXPECT_TRUE(guardIsFree());
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "gameShutdown"), 0);
    ASSERT_NE(cPlatform::getPlatformObject(), nullptr);
    delete cPlatform::getPlatformObject();
}

// Ctrl+C, SIGTERM or SIGHUP between taking the lock and SDL's start ends the run at once and
// leaves no socket file behind for the next start to step over.
TEST_F(PlatformRun, StopBeforeSdlStartsLetsGoOfTheLocks) {
    wantedConfig().enableGraphics = 0;
    const std::string runtime = m_root + "/runtime";
    for (int stop : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(stop));
        const LMH::String name = program();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sPlatformServices services = fakeServices();
            services.instanceLocked = [stop] {
                // The lock is taken: its socket file exists now.
                if (std::filesystem::is_empty(std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")))) _exit(98);
                raise(stop);
            };
            cInstanceGuard guard(name, &Host::readPeerUid, nullptr);
            runPlatform(LMH::String(), 666, fakeHooks(), services, &guard);
            _exit(99);  // the signal did not end the run
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + stop)
            << (WIFSIGNALED(status) ? "killed by the signal" : "exit status " + std::to_string(WEXITSTATUS(status)));
        EXPECT_TRUE(std::filesystem::is_empty(runtime)) << "the local lock's socket file was left behind";
        EXPECT_TRUE(guardIsFree());
    }
}

// ---- a real window ----

enum class eClose { Button, Interrupt, Terminate, HangUp };

struct sWindowRun {
    int frames = 0;
    std::string title;
    int width = 0;
    int height = 0;
    bool shown = false;
    bool noSignalHandler = false;
};

sWindowRun& windowRun() {
    static sWindowRun run;
    return run;
}

// The handler that guards the locks before SDL starts, read by putting it in place for a moment;
// first called outside a run.
using SignalHandler = void (*)(int);
SignalHandler earlyStopHandler() {
    static const SignalHandler handler = [] {
        const int stops[] = {SIGINT, SIGTERM, SIGHUP};
        struct sigaction before[3] {}, early {};
        for (int i = 0; i < 3; ++i) sigaction(stops[i], nullptr, &before[i]);
        Host::catchEarlyStopSignals();
        sigaction(SIGTERM, nullptr, &early);
        for (int i = 0; i < 3; ++i) sigaction(stops[i], &before[i], nullptr);
        return early.sa_handler;
    }();
    return handler;
}

void pushCloseButton() {
    cPlatform* platform = cPlatform::getPlatformObject();
    ASSERT_NE(platform->getWindow(), nullptr);
    Host::Window* window = platform->getWindow()->hostWindow();
    ASSERT_NE(window, nullptr);
    SDL_Event close;
    SDL_zero(close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = window->id();
    ASSERT_EQ(SDL_PushEvent(&close), 1);
}

// Runs the whole program with the driver; false (with the reason) when the driver can't run here.
bool runWithWindow(const char* driver, eClose how, const LMH::String& program, std::string& reason) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    earlyStopHandler();
    windowRun() = sWindowRun();
    calls().clear();
    gameUpdateAction() = [how] {
        sWindowRun& run = windowRun();
        if (++run.frames == 1) {
            SDL_Window* window = cPlatform::getPlatformObject()->getWindow()->hostWindow()->native();
            run.title = SDL_GetWindowTitle(window);
            SDL_GetWindowSize(window, &run.width, &run.height);
            run.shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
        }
        if (run.frames == 3) {
            if (how == eClose::Button) pushCloseButton();
            if (how != eClose::Button) {
                // SDL turns Ctrl+C and SIGTERM into a close request while it runs, and the event
                // pump SIGHUP; without their handler the signal would end the test program.
                const int stop = how == eClose::Interrupt ? SIGINT : how == eClose::Terminate ? SIGTERM : SIGHUP;
                struct sigaction current {};
                sigaction(stop, nullptr, &current);
                const bool sdlHandler = current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN &&
                                        current.sa_handler != earlyStopHandler();
                if (!sdlHandler) {
                    run.noSignalHandler = true;
                    pushCloseButton();
                } else {
                    raise(stop);
                }
            }
        }
        // Never hang when the request gets lost.
        if (run.frames == 500) iPlatform::getInstance()->quit();
    };
    sPlatformServices services = makeDefaultPlatformServices();
    cInstanceGuard guard(program, &Host::readPeerUid, nullptr);
    try {
        runPlatform(LMH::String(), 666, fakeHooks(), services, &guard);
    } catch (const Debug::Exception& exception) {
        reason = exception.getMessage().toUtf8();
        releaseServicesOfFailedStart();
        return false;
    }
    return true;
}

void expectClosedRun(const char* driver, const std::vector<std::string>& log) {
    const sWindowRun& run = windowRun();
    EXPECT_GE(run.frames, 3) << driver;
    EXPECT_LT(run.frames, 500) << driver << ": the close request did not end the run";
    EXPECT_EQ(run.title, "Plattervale") << driver;
    EXPECT_EQ(run.width, 800) << driver;
    EXPECT_EQ(run.height, 600) << driver;
    EXPECT_TRUE(run.shown) << driver;
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "onWindowClose"), 1) << driver;
    EXPECT_EQ(calls().back(), "gameShutdown") << driver;
    // The log names the video driver that runs.
    const std::string found = std::string("  OpenGL has been found, SDL video driver ") + driver + ".\r\n";
    EXPECT_NE(std::find(log.begin(), log.end(), found), log.end()) << driver;
    EXPECT_EQ(log.back(), "  complete.\r\n") << driver;
    EXPECT_EQ(log[log.size() - 2], "Release command line data...") << driver;
}

TEST_F(PlatformRun, RealWindowOpensRunsFramesAndClosesOnRequest) {
    keepGraphicsLibrariesLoaded();
    // The default sleep of 60 frames a second; the rest of the configuration as shipped.
    writeFile("assets/icon.bmp", "not a bitmap");
    std::vector<std::pair<const char*, eClose>> runs = {{"offscreen", eClose::Button}};
    const char* display = std::getenv("DISPLAY");
    if (display && *display) runs.push_back({"x11", eClose::Button});
    int ran = 0;
    std::string notes;
    for (const auto& entry : runs) {
        std::string reason;
        if (!runWithWindow(entry.first, entry.second, program(), reason)) {
            // Only a machine without video or OpenGL is a reason to skip; any other start-up
            // failure is a fault of ours.
            const bool noVideo = reason.find("OpenGL") != std::string::npos ||
                                 reason.find("No display is available") != std::string::npos ||
                                 reason.find("The game window") != std::string::npos;
            if (!noVideo) ADD_FAILURE() << entry.first << ": " << reason;
            notes += std::string(entry.first) + ": " + reason + "; ";
            continue;
        }
        ++ran;
        notes += std::string(entry.first) + ": ran; ";
        expectClosedRun(entry.first, gameLog());
        EXPECT_EQ(iPlatform::getInstance(), nullptr);
        EXPECT_TRUE(guardIsFree());

        // Ctrl+C and SIGTERM take the same road, through SDL's signal handler, and SIGHUP (the
        // terminal went away) through the event pump's.
        for (eClose stop : {eClose::Interrupt, eClose::Terminate, eClose::HangUp}) {
            ASSERT_TRUE(runWithWindow(entry.first, stop, program(), reason)) << reason;
            EXPECT_FALSE(windowRun().noSignalHandler) << entry.first;
            expectClosedRun(entry.first, gameLog());
            EXPECT_TRUE(guardIsFree());
        }
    }
    gameUpdateAction() = nullptr;
    if (ran == 0) GTEST_SKIP() << "no video driver can run here: " << notes;
    std::printf("window run: %s\n", notes.c_str());
}

}  // namespace
