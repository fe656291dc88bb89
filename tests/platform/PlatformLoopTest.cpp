/*
 * Checks cPlatform's loop and window handling against the fakes of PlatformFixture. It covers the
 * static choice of pacing and the sleep arithmetic, and how runMessageLoop sleeps, throttles and
 * changes the thread priority over a clock that wraps. It also checks the order of services in
 * processFrame and when drawing is skipped, steps posted from other threads, how windowProc
 * changes flags and calls services, SDL events pushed into the queue, the window made from the
 * settings, and a second start raising the window. Tests steer the loop through gameUpdateAction,
 * which runs inside each frame to move the clock, change the window's state or quit.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/Prefs.h"
#include "host/HostEvents.h"
#include "platform/InstanceGuard.h"
#include "platform/PlatformFixture.h"

namespace {

using namespace platformfixture;

// ---- pacing ----

struct sPacingCase {
    const char* name;
    bool minimized, active, throttling, hasGraphics, deviceReady;
    u32 period;
    bool throttled;
};

void PrintTo(const sPacingCase& c, std::ostream* out) { *out << c.name; }

class PlatformPacing : public ::testing::TestWithParam<sPacingCase> {};

TEST_P(PlatformPacing, PeriodAndPriorityFollowTheWindow) {
    const sPacingCase& c = GetParam();
    // Indexed normal, minimized, inactive, lost device, as the expected periods of the cases show.
    const u32 periods[cPlatform::PERIOD_COUNT] = {16, 100, 50, 200};
    // Minimized wins over inactive, and inactive wins over a lost device. Without throttling,
    // minimized and inactive fall back to the normal period, but a lost device still slows the
    // loop. Without graphics the device flag is ignored.
    const cPlatform::sPacing pacing =
        cPlatform::choosePacing(c.minimized, c.active, c.throttling, c.hasGraphics, c.deviceReady, periods);
    EXPECT_EQ(pacing.period, c.period);
    EXPECT_EQ(pacing.throttled, c.throttled);
}

INSTANTIATE_TEST_SUITE_P(
    Choice, PlatformPacing,
    ::testing::Values(sPacingCase{"Normal", false, true, true, true, true, 16, false},
                      sPacingCase{"Minimized", true, true, true, true, true, 100, true},
                      sPacingCase{"MinimizedWinsOverInactive", true, false, true, true, true, 100, true},
                      sPacingCase{"Inactive", false, false, true, true, true, 50, true},
                      sPacingCase{"MinimizedWithoutThrottling", true, true, false, true, true, 16, false},
                      sPacingCase{"InactiveWithoutThrottling", false, false, false, true, true, 16, false},
                      sPacingCase{"LostDeviceWithoutThrottling", false, true, false, true, false, 200, true},
                      sPacingCase{"InactiveWinsOverLostDevice", false, false, true, true, false, 50, true},
                      sPacingCase{"NoGraphicsHasNoDevice", false, true, true, false, false, 16, false}),
    [](const ::testing::TestParamInfo<sPacingCase>& info) { return std::string(info.param.name); });

// The elapsed time is now - start in unsigned 32-bit arithmetic, and the rest is period minus
// elapsed, or 0 once elapsed reaches the period. From 0xFFFFFFFA to 3 is 6 ticks to the wrap plus
// 3, which is 9, so the sleep is 16 - 9 = 7.
TEST(PlatformSleep, RestOfThePeriodAcrossTheClocksWrap) {
    struct sCase {
        u32 start, now, period, sleep;
    };
    const sCase cases[] = {
        {1000, 1005, 16, 11},              // a 5 ms frame at 60 frames a second
        {1000, 1016, 16, 0},               // the frame took the whole period
        {1000, 1030, 16, 0},               // and longer
        {1000, 1000, 0, 0},                // rate 0: never sleeps
        {0xFFFFFFFAu, 3, 16, 7},           // 9 ms across the wrap
        {0xFFFFFFF0u, 0x20, 16, 0},        // 48 ms across the wrap
        {5, 5, 1000, 1000},
    };
    for (const sCase& c : cases) EXPECT_EQ(cPlatform::sleepTime(c.start, c.now, c.period), c.sleep) << c.start;
}

// ---- the running loop ----

TEST_F(PlatformTest, LoopSleepsTheRestOfEachPeriodAndThrottlesInTheBackground) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    cPlatform* p = platform.get();
    // Periods of the configuration: 16 normal, 100 minimized, 50 inactive, 200 lost device.
    struct sFrame {
        const char* change;
        u32 frameMs;
    };
    const sFrame frames[] = {
        {"", 5},               // 16 - 5
        {"minimize", 3},       // 100 - 3, priority lowered
        {"", 120},             // longer than the period: no sleep, priority stays low
        {"restore", 0},        // back to normal: priority restored
        {"no throttling", 4},  // inactive and minimized no longer slow the loop
        {"lose device", 10},   // 200 - 10 even without throttling, priority lowered
        {"quit", 6},           // device back: 16 - 6, priority restored
    };
    std::size_t frame = 0;
    // The run's frames add up to 148 ms, so the clock passes zero during the first frames.
    fakes().now = 0xFFFFFFF0u;  // the clock wraps during the run
    // Changes made inside a frame already decide that frame's rest. The 120 ms frame is longer
    // than its 100 ms period and records no sleep, so a zero rest calls no sleep at all. Priority
    // entries appear only when the choice changes, which gives four of them.
    gameUpdateAction() = [&] {
        ASSERT_LT(frame, sizeof(frames) / sizeof(frames[0]));
        const std::string change = frames[frame].change;
        if (change == "minimize") p->windowProc(Host::Event{Host::EventKind::Minimized, 0, 0, 0});
        if (change == "restore") p->windowProc(Host::Event{Host::EventKind::Restored, 0, 0, 0});
        if (change == "no throttling") {
            p->disableBackgroundThrottle();
            p->windowProc(Host::Event{Host::EventKind::FocusLost, 0, 0, 0});
            p->windowProc(Host::Event{Host::EventKind::Minimized, 0, 0, 0});
        }
        if (change == "lose device") fakes().graphics->ready = false;
        if (change == "quit") {
            fakes().graphics->ready = true;
            p->windowProc(Host::Event{Host::EventKind::Restored, 0, 0, 0});
            p->quit();
        }
        fakes().now += frames[frame].frameMs;
        ++frame;
    };
    p->runMessageLoop();

    EXPECT_EQ(frame, sizeof(frames) / sizeof(frames[0]));
    // The quitting frame still gets its rest of 16 - 6 = 10.
    EXPECT_EQ(fakes().sleeps, (std::vector<u32>{11, 97, 16, 12, 190, 10}));
    EXPECT_EQ(fakes().priorities, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(p->isThrottled());
}

// A hurried frame skips its sleep for that frame only. The second frame sleeps 16 - 5 = 11, and
// the third is hurried but minimized, so it still sleeps 100 - 5 = 95. The fourth is restored and
// hurried, so it does not sleep.
TEST_F(PlatformTest, AHurriedFrameIsFollowedAtOnceUnlessTheLoopIsThrottled) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    cPlatform* p = platform.get();
    int frame = 0;
    gameUpdateAction() = [&] {
        ++frame;
        // Hurried, then not asked again, then hurried while minimized, then hurried to the end.
        if (frame == 1 || frame == 3 || frame == 4) p->hurryNextFrame();
        if (frame == 3) p->windowProc(Host::Event{Host::EventKind::Minimized, 0, 0, 0});
        if (frame == 4) {
            p->windowProc(Host::Event{Host::EventKind::Restored, 0, 0, 0});
            p->quit();
        }
        fakes().now += 5;
    };
    p->runMessageLoop();
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(fakes().sleeps, (std::vector<u32>{11, 95}));
}

TEST_F(PlatformTest, LoopEndingWhileThrottledRestoresThePriority) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    cPlatform* p = platform.get();
    int frame = 0;
    // The clock is not moved, so each inactive frame sleeps its whole 50 ms.
    gameUpdateAction() = [&] {
        if (++frame == 1) p->windowProc(Host::Event{Host::EventKind::FocusLost, 0, 0, 0});
        if (frame == 2) p->quit();
    };
    p->runMessageLoop();
    EXPECT_EQ(frame, 2);
    // The priority is set back to normal when the loop ends, even though the window is still
    // inactive.
    EXPECT_EQ(fakes().priorities, (std::vector<bool>{true, false}));
    EXPECT_EQ(fakes().sleeps, (std::vector<u32>{50, 50}));
}

TEST_F(PlatformTest, QuitBeforeAWindowExistsEndsTheLoopAtOnce) {
    wantedConfig().enableGraphics = 0;
    std::unique_ptr<cPlatform> platform = makePlatform();
    EXPECT_EQ(platform->getWindow(), nullptr);
    // The quit flag is read through a static, so it belongs to the class rather than to this
    // object.
    EXPECT_FALSE(cPlatform::isQuitFlagSet());
    platform->quit();
    EXPECT_TRUE(cPlatform::isQuitFlagSet());
    calls().clear();
    platform->runMessageLoop();
    EXPECT_TRUE(calls().empty()) << "no frame ran";
}

// The flag is checked after each frame, so the frame that sets it runs to its end.
TEST_F(PlatformTest, QuitFlagEndsTheLoopAfterTheFrameThatSetIt) {
    wantedConfig().enableGraphics = 0;
    std::unique_ptr<cPlatform> platform = makePlatform();
    cPlatform* p = platform.get();
    int frames = 0;
    gameUpdateAction() = [&] {
        if (++frames == 3) p->quit();
    };
    p->runMessageLoop();
    EXPECT_EQ(frames, 3);
}

// ---- one frame ----

struct sFrameCase {
    const char* name;
    bool fullscreen;
    std::vector<Host::EventKind> events;
    bool draws;
};

void PrintTo(const sFrameCase& c, std::ostream* out) { *out << c.name; }

// A free function, so makeDelegate can wrap it without an object.
void recordFrameEvent() { record("frameEvent"); }

class PlatformFrame : public PlatformTest, public ::testing::WithParamInterface<sFrameCase> {};

TEST_P(PlatformFrame, ServicesRunInOrderAndDrawingFollowsTheWindow) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    platform->frameEvent.subscribe(makeDelegate(&recordFrameEvent));
    fakes().graphics->fullscreen = GetParam().fullscreen;
    // The events are fed in before calls() is emptied, so their own calls do not count against the
    // frame.
    for (Host::EventKind kind : GetParam().events) platform->windowProc(Host::Event{kind, 0, 0, 0});
    calls().clear();
    platform->processFrame();
    // Drawing steps follow only when the case draws.
    std::vector<std::string> expected = {"frameEvent", "input.update", "sound.update", "gameUpdate",
                                         "debugText.updateText"};
    if (GetParam().draws) {
        for (const char* step : {"beginFrame", "lockBatch", "gameDraw", "unlockBatch", "present"})
            expected.push_back(step);
    }
    EXPECT_EQ(calls(), expected);
}

// Drawing stops when the window is minimized, or when it is fullscreen and inactive; a windowed
// inactive window still draws. Restoring it or giving it focus again brings drawing back.
INSTANTIATE_TEST_SUITE_P(
    Window, PlatformFrame,
    ::testing::Values(sFrameCase{"WindowedActive", false, {}, true}, sFrameCase{"FullscreenActive", true, {}, true},
                      sFrameCase{"WindowedInactive", false, {Host::EventKind::FocusLost}, true},
                      sFrameCase{"FullscreenInactive", true, {Host::EventKind::FocusLost}, false},
                      sFrameCase{"Minimized", false, {Host::EventKind::Minimized}, false},
                      sFrameCase{"Restored", false, {Host::EventKind::Minimized, Host::EventKind::Restored}, true},
                      sFrameCase{"FullscreenActiveAgain",
                                 true,
                                 {Host::EventKind::FocusLost, Host::EventKind::FocusGained},
                                 true}),
    [](const ::testing::TestParamInfo<sFrameCase>& info) { return std::string(info.param.name); });

// With graphics and sound off, input and debug text are absent too, and only the game's update
// runs.
TEST_F(PlatformTest, FrameWithoutOptionalServicesRunsTheGameOnly) {
    wantedConfig().enableGraphics = 0;
    wantedConfig().enableSound = 0;
    std::unique_ptr<cPlatform> platform = makePlatform();
    calls().clear();
    platform->processFrame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"gameUpdate"}));
}

// A step handed over from another thread that runs once on the main thread.
struct sOneShot {
    int runs = 0;
    std::thread::id thread;
    // Removes itself while frameEvent is firing, so a step runs once even though frames keep
    // coming; the thread id shows where it ran.
    void run() {
        ++runs;
        thread = std::this_thread::get_id();
        iPlatform::getInstance()->frameEvent.remove(makeDelegate(this, &sOneShot::run));
    }
};

TEST_F(PlatformTest, StepsPostedFromOtherThreadsRunOnceInTheNextFrame) {
    wantedConfig().enableGraphics = 0;
    std::unique_ptr<cPlatform> platform = makePlatform();
    const int threads = 4;
    const int perThread = 50;
    // Sized before the threads start, so the addresses handed to makeDelegate stay valid.
    std::vector<sOneShot> steps(threads * perThread);
    std::atomic<int> posted{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                platform->postToFrameEvent(makeDelegate(&steps[t * perThread + i], &sOneShot::run));
                ++posted;
            }
        });
    }
    // Frames run while the other threads post.
    for (int frame = 0; frame < 10000 && posted.load() < threads * perThread; ++frame) platform->processFrame();
    for (std::thread& poster : posters) poster.join();
    // The first extra frame takes in steps posted after the last loop frame. The second shows that
    // none of them runs again.
    platform->processFrame();
    platform->processFrame();
    for (const sOneShot& step : steps) {
        EXPECT_EQ(step.runs, 1);
        EXPECT_EQ(step.thread, std::this_thread::get_id());
    }

    // A step posted now runs in the next frame, not before; a cancelled one never.
    sOneShot later;
    sOneShot cancelled;
    platform->postToFrameEvent(makeDelegate(&later, &sOneShot::run));
    platform->postToFrameEvent(makeDelegate(&cancelled, &sOneShot::run));
    EXPECT_EQ(later.runs, 0);
    // Found by delegate equality: a delegate made from the same object and method matches the one
    // that was posted.
    platform->cancelPostedSteps(makeDelegate(&cancelled, &sOneShot::run));
    platform->processFrame();
    EXPECT_EQ(later.runs, 1);
    EXPECT_EQ(cancelled.runs, 0);

    // Steps still waiting when the platform goes are deleted with it.
    platform->postToFrameEvent(makeDelegate(&cancelled, &sOneShot::run));
}

// ---- the window's messages ----

TEST_F(PlatformTest, WindowMessagesChangeTheFlagsAndReachTheServices) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    cPlatform* p = platform.get();
    int activations = 0;
    int deactivations = 0;
    struct sCounter {
        int* count;
        void add() { ++*count; }
    } activated{&activations}, deactivated{&deactivations};
    p->activateEvent.subscribe(makeDelegate(&activated, &sCounter::add));
    p->deactivateEvent.subscribe(makeDelegate(&deactivated, &sCounter::add));

    p->windowProc(Host::Event{Host::EventKind::Minimized, 0, 0, 0});
    EXPECT_TRUE(p->isMinimized());
    p->windowProc(Host::Event{Host::EventKind::Maximized, 0, 0, 0});
    EXPECT_FALSE(p->isMinimized());
    p->windowProc(Host::Event{Host::EventKind::FocusLost, 0, 0, 0});
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(deactivations, 1);
    p->windowProc(Host::Event{Host::EventKind::FocusGained, 0, 0, 0});
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(activations, 1);
    // A window restored, refocused or uncovered shows its picture again at the next frame.
    ASSERT_NE(fakes().graphics, nullptr);
    // Two so far: one from Maximized, which restores the window, and one from FocusGained.
    EXPECT_EQ(fakes().graphics->invalidations, 2);
    p->windowProc(Host::Event{Host::EventKind::Exposed, 0, 0, 0});
    EXPECT_EQ(fakes().graphics->invalidations, 3);

    calls().clear();
    // A display change asks graphics for a reset, and the character arrives as unit 233. A mouse
    // move before createCursor reaches nothing.
    p->windowProc(Host::Event{Host::EventKind::DisplayChanged, 0, 0, 0});
    p->windowProc(Host::Event{Host::EventKind::Char, 0xE9, 0, 0});
    p->windowProc(Host::Event{Host::EventKind::MouseMove, 0, 10, 20});  // no cursor yet
    p->createCursor();
    p->windowProc(Host::Event{Host::EventKind::MouseMove, 0, 11, 20});
    EXPECT_EQ(calls(), (std::vector<std::string>{"requestReset", "queueChar 233", "create cursor",
                                                 "cursor.onMouseMove"}));
}

// The desktop resized the window (or carried out a fullscreen switch late): the graphics service
// is told, and decides itself whether the back buffer has to follow.
TEST_F(PlatformTest, AResizedWindowIsReportedToTheGraphicsService) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    calls().clear();
    // A resize reaches graphics as windowResized and nothing else.
    platform->windowProc(Host::Event{Host::EventKind::Resized, 0, 1280, 1024});
    EXPECT_EQ(calls(), (std::vector<std::string>{"windowResized"}));
}

// Events the desktop sends, through SDL's queue and the loop.
void pushText(const char* utf8) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    // Copied with a bound of the event's text buffer, so a long text is cut rather than
    // overflowing it.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
void pushKey(SDL_Keycode key) {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    // The scan code matches the key, as it would for a real key press.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The calls whose names begin with one of the prefixes; SDL may hold pushed events back until the
// next pass, so frames can come between them.
std::vector<std::string> callsOf(std::initializer_list<const char*> prefixes) {
    std::vector<std::string> chosen;
    for (const std::string& call : calls())
        for (const char* prefix : prefixes)
            if (call.rfind(prefix, 0) == 0) chosen.push_back(call);
    return chosen;
}

TEST_F(PlatformTest, TypedTextReachesInputInTheLoadedLayout) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    // With a text field focused, each character is preceded by reactivating the layout; backspace
    // arrives as unit 8.
    fakes().input->charHandlers = true;
    pushText("\xC3\xA9");
    pushKey(SDLK_BACKSPACE);
    // Quit is asked for before the loop starts, yet the queued events are still handled before it
    // ends.
    platform->quit();
    calls().clear();
    platform->runMessageLoop();
    EXPECT_EQ(callsOf({"keyboard", "queueChar"}), (std::vector<std::string>{"keyboard layout.reactivate", "queueChar 233",
                                                 "keyboard layout.reactivate", "queueChar 8"}));

    // Without a focused text field the layout is left alone.
    fakes().input->charHandlers = false;
    pushText("a");
    platform->quit();
    calls().clear();
    platform->runMessageLoop();
    EXPECT_EQ(callsOf({"keyboard", "queueChar"}), (std::vector<std::string>{"queueChar 97"}));
}

TEST_F(PlatformTest, CloseRequestRunsTheHookHidesTheWindowAndEndsTheLoop) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    // Ctrl+C, SIGTERM and the session's end arrive as SDL_QUIT, like the close button.
    SDL_Event close;
    SDL_zero(close);
    close.type = SDL_QUIT;
    // Handled like the close button: the hook runs, the window is hidden, and the loop ends.
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    calls().clear();
    platform->runMessageLoop();
    EXPECT_EQ(callsOf({"onWindowClose", "window."}), (std::vector<std::string>{"onWindowClose", "window.hide"}));
    EXPECT_NE(platform->getWindow(), nullptr) << "kept until graphics is released";
    platform.reset();
    const std::vector<std::string>& all = calls();
    const auto graphicsGone = std::find(all.begin(), all.end(), "delete graphics");
    const auto windowGone = std::find(all.begin(), all.end(), "delete window");
    ASSERT_NE(windowGone, all.end());
    // The window outlives graphics: "delete graphics" comes before "delete window".
    EXPECT_LT(graphicsGone, windowGone);
}

TEST_F(PlatformTest, AltEnterFlipsTheStoredFullscreenChoice) {
    std::unique_ptr<cPlatform> platform = makePlatform();
    const LMH::String key("Graphics::fullscreen");
    iPrefs* prefs = iPrefs::getInstance();

    // When the window cannot fit the desktop, the toggle does nothing: no setting is stored and no
    // reset is asked for.
    fakes().graphics->canFit = false;
    calls().clear();
    platform->windowProc(Host::Event{Host::EventKind::ToggleFullscreen, 0, 0, 0});
    EXPECT_FALSE(prefs->hasKey(key, -1));
    EXPECT_TRUE(calls().empty());

    // No "Graphics"/"fullscreen" setting: fullscreen by default, so the first switch is to a window.
    fakes().graphics->canFit = true;
    platform->windowProc(Host::Event{Host::EventKind::ToggleFullscreen, 0, 0, 0});
    EXPECT_EQ(prefs->getString(key, -1).toUtf8(), "0");
    platform->toggleFullscreen();
    EXPECT_EQ(prefs->getString(key, -1).toUtf8(), "1");
    // Each switch that goes through asks graphics for a reset.
    EXPECT_EQ(calls(), (std::vector<std::string>{"requestReset", "requestReset"}));
}

TEST_F(PlatformTest, FullscreenSettingIsTheStartingPoint) {
    // The stored 0 is the start, so the first toggle gives 1.
    writeFile("assets/config/config.ini", "[Game]\r\nlanguage = en\r\n[Graphics]\r\nfullscreen = 0\r\n");
    std::unique_ptr<cPlatform> platform = makePlatform();
    platform->toggleFullscreen();
    EXPECT_EQ(iPrefs::getInstance()->getString(LMH::String("Graphics::fullscreen"), -1).toUtf8(), "1");
}

struct sWindowCase {
    const char* name;
    const char* config;
    const char* commandLine;
    const char* created;
};

void PrintTo(const sWindowCase& c, std::ostream* out) { *out << c.name; }

class PlatformWindow : public PlatformTest, public ::testing::WithParamInterface<sWindowCase> {};

TEST_P(PlatformWindow, TitleAndClientSizeComeFromTheSettings) {
    writeFile("assets/config/config.ini", GetParam().config);
    // Any file named icon.bmp will do; the fake only keeps the path it is given.
    writeFile("assets/icon.bmp", "BM");
    std::unique_ptr<cPlatform> platform = makePlatform(GetParam().commandLine);
    const std::vector<std::string>& all = calls();
    const auto created = std::find_if(all.begin(), all.end(),
                                      [](const std::string& call) { return call.rfind("window.create", 0) == 0; });
    ASSERT_NE(created, all.end());
    EXPECT_EQ(*created, GetParam().created);
    // The window is shown right after it is created.
    EXPECT_EQ(*(created + 1), "window.show");
    EXPECT_EQ(fakes().window->iconPath, m_root + "/assets/icon.bmp");
}

// 800x600 is the default. A scale of 1.5 gives 1200x900, and 1001 and 777 at 0.5 give 500.5 and
// 388.5, cut to 500x388. -forced_scale without a value leaves the size alone, and window_title_id
// picks another string as the title.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlatformWindow,
    ::testing::Values(
        sWindowCase{"Defaults", "[Game]\r\nlanguage = en\r\n", "", "window.create Plattervale 800x600"},
        sWindowCase{"ForcedScale", "[Game]\r\nlanguage = en\r\n", "-forced_scale=1.5",
                    "window.create Plattervale 1200x900"},
        sWindowCase{"SizeAndScaleCutTowardZero",
                    "[Game]\r\nlanguage = en\r\n[Graphics]\r\nwidth = 1001\r\nheight = 777\r\n",
                    "-forced_scale=0.5", "window.create Plattervale 500x388"},
        sWindowCase{"ScaleWithoutValue", "[Game]\r\nlanguage = en\r\n[Graphics]\r\nwidth = 640\r\nheight = 480\r\n",
                    "-forced_scale", "window.create Plattervale 640x480"},
        sWindowCase{"TitleId", "[Game]\r\nlanguage = en\r\nwindow_title_id = other_title\r\n", "",
                    "window.create Pl\xC3\xA4ttervale Test 800x600"}),
    [](const ::testing::TestParamInfo<sWindowCase>& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, WindowThatCannotBeMadeStopsTheStartWithTheReason) {
    // Set before makePlatform, so the window the platform makes fails with this reason.
    cFakeWindow::nextFailure() = "no display";
    sPlatformServices services = fakeServices();
    services.createFontManager = nullptr;
    try {
        makePlatform(std::string(), services);
        FAIL() << "the start-up went on without a window";
    } catch (const Debug::Exception& exception) {
        EXPECT_EQ(exception.getMessage().toUtf8(), "The game window (800 x 600) could not be created: no display");
    }
    // A failed start registers no platform object and makes no graphics.
    EXPECT_EQ(cPlatform::getPlatformObject(), nullptr);
    EXPECT_EQ(fakes().graphics, nullptr) << "graphics never sees a missing window";
    releaseServicesOfFailedStart();
}

// ---- a second start ----

TEST_F(PlatformTest, ASecondStartBringsTheWindowToTheFront) {
    const LMH::String program = LMH::String::fromUtf8("/opt/games/PlatformRaise-" + std::to_string(getpid()));
    // A null error box and acquire(false) keep the lock local and show no message.
    cInstanceGuard running(program, &Host::readPeerUid, nullptr);
    ASSERT_TRUE(running.acquire(false));
    std::unique_ptr<cPlatform> platform = makePlatform();
    platform->setInstanceGuard(&running);

    // While the guard is set, each loop pass picks up the raise request. A minimized window is
    // restored; otherwise the window is raised.
    for (bool minimized : {true, false}) {
        fakes().window->minimized = minimized;
        cInstanceGuard second(program, &Host::readPeerUid, nullptr);
        EXPECT_FALSE(second.acquire(false));
        platform->quit();
        calls().clear();
        platform->runMessageLoop();
        EXPECT_EQ(callsOf({"window."}), (std::vector<std::string>{minimized ? "window.restore" : "window.raise"}));
    }
    // Detached before the guard on the stack goes, so the platform keeps no pointer to it.
    platform->setInstanceGuard(nullptr);
}

}  // namespace
