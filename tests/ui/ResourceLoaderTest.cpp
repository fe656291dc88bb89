// The resource loader walked frame by frame on the manual clock, with a loading screen that
// records what it is told; then the real loading screen built from its ini document.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFileManager.h"
#include "UiFixture.h"
#include "media/ResourceManagerFixture.h"
#include "ui/ControlFactory.h"
#include "ui/Fade.h"
#include "ui/ProgressBar.h"
#include "ui/ResourceLoader.h"

namespace {

// A loading screen whose curves end when the test says so.
class cFakeVisualizer : public iLoadVisualizer {
public:
    // Each report is kept twice: as text in the shared call log, so its order against show and
    // hide can be checked, and as the bare loaded count, so pacing tables can compare counts
    // alone.
    void setProgress(u32 loaded, u32 total) override {
        calls.push_back("progress " + std::to_string(loaded) + "/" + std::to_string(total));
        loadedReports.push_back(loaded);
    }
    void show() override { calls.push_back("show"); }
    void hide() override { calls.push_back("hide"); }
    // The loader learns that a curve has ended only through these two answers, so setting a flag
    // to false holds the loader in the showing or hiding state for as many frames as the test
    // wants.
    bool isShown() override { return shownReady; }
    bool isHidden() override { return hiddenReady; }

    // Both flags start true, so by default each curve ends at once and the showing and hiding
    // states each last one frame.
    bool shownReady = true;
    bool hiddenReady = true;
    std::vector<std::string> calls;
    std::vector<u32> loadedReports;
};

// Counts the throttle calls so tests can check that the loader enables the throttle once, as
// loading ends, and never disables it in these runs.
class cCountingPlatform : public resourcefixture::cTestPlatform {
public:
    void enableBackgroundThrottle() override { ++throttleOn; }
    void disableBackgroundThrottle() override { ++throttleOff; }
    int throttleOn = 0;
    int throttleOff = 0;
};

// Keeps the order of the names, which decides the order in which the loader queues and loads them.
std::vector<LMH::String> namesOf(const std::vector<std::string>& names) {
    std::vector<LMH::String> list;
    for (const std::string& name : names) list.push_back(LMH::String::fromUtf8(name));
    return list;
}

// For a count of 3 this gives pics/file0.png, pics/file1.png and pics/file2.png, in that order.
std::vector<std::string> numberedFiles(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("pics/file" + std::to_string(i) + ".png");
    return names;
}

class ResourceLoaderTest : public uifixture::UiTest {
protected:
    // Every test starts from a loader that is already shown, enabled and active, built by the same
    // path restart uses.
    void SetUp() override {
        UiTest::SetUp();
        platform = std::make_unique<cCountingPlatform>();
        loader = makeLoader();
    }
    // The base teardown runs first, so the counting platform is still alive while the base fixture
    // tears down, and is only destroyed afterwards.
    void TearDown() override {
        UiTest::TearDown();
        platform.reset();
    }

    // The loader is a control parented to the root; restart releases it explicitly before building
    // the next one.
    cResourceLoader* makeLoader() {
        cResourceLoader* made = new cResourceLoader(root());
        made->show();
        made->enable();
        made->activate();
        return made;
    }
    // For the next row of a table: a new loader, screen and records.
    void restart() {
        // The flush makes the old loader's release happen now, so a new loader never exists side
        // by side with the previous table row's loader.
        UI::releaseControl(loader);
        UI::flushPendingReleases();
        loader = makeLoader();
        // Assigning a fresh screen puts both ready flags back to true and empties its records,
        // while the loader keeps the same address for setVisualizer.
        screen = cFakeVisualizer();
        resources->loads.clear();
        resources->aheads.clear();
        resources->onLoad = nullptr;
        // Only the enable counter is zeroed; no table-driven test checks the disable counter.
        platform->throttleOn = 0;
    }

    // Requests the load with the fake screen and brings it to the loading state (two frames).
    void startLoad(const std::vector<std::string>& names) {
        // The two frames take the loader from idle to showing and then, with the screen ready at
        // once, to waiting. An ASSERT failing here returns only from this helper; the calling test
        // keeps running.
        loader->setVisualizer(&screen);
        loader->addGroups(namesOf(names), true);
        frame();
        frame();
        ASSERT_EQ(loader->getState(), cResourceLoader::STATE_WAITING);
        loader->startLoading();
        ASSERT_EQ(loader->getState(), cResourceLoader::STATE_LOADING);
    }
    // Frames until the loader leaves the loading state; the number of frames spent loading.
    int loadToEnd() {
        // The frame count includes the frame on which the loader leaves loading, so a load
        // reported in steps {3, 6, 9, 10} returns 5. The cap of 100 ends the loop if the loader
        // never leaves.
        int frames = 0;
        while (loader->getState() == cResourceLoader::STATE_LOADING && frames < 100) {
            frame();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<cCountingPlatform> platform;
    cResourceLoader* loader = nullptr;
    cFakeVisualizer screen;
};

// The whole cycle, with both curves held open: idle, showing, waiting, loading, hiding and back to
// idle. Only startLoading moves the loader from waiting to loading.
TEST_F(ResourceLoaderTest, WalksItsStatesWaitingForTheScreenAndTheOwner) {
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_IDLE);
    // All-at-once pacing with no budget loads every queued file on the first loading frame.
    loader->setPacing(cResourceLoader::PACING_ALL, 0);
    loader->setVisualizer(&screen);
    screen.shownReady = false;
    screen.hiddenReady = false;
    loader->addGroups(namesOf({"a.png", "b.png"}), true);
    EXPECT_TRUE(loader->isRequested());
    EXPECT_EQ(loader->getTotal(), 2u);
    EXPECT_EQ(loader->getVisualizer(), &screen);

    // The first frame after the request asks the screen to show and enters showing, even though
    // the screen is not yet ready.
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_SHOWING);
    EXPECT_EQ(screen.calls, std::vector<std::string>({"show"}));
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_SHOWING) << "the screen's appear curve still runs";
    loader->startLoading();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_SHOWING) << "only a waiting loader is taken over";

    screen.shownReady = true;
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_WAITING);
    frame();
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_WAITING) << "only the owner moves on";
    EXPECT_TRUE(resources->loads.empty());
    EXPECT_TRUE(loader->isRequested());

    loader->startLoading();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_LOADING);
    EXPECT_FALSE(loader->isRequested());
    // One frame loads both files, yet the loader stays in loading; leaving takes the next frame.
    frame();
    EXPECT_EQ(resources->loads, std::vector<std::string>({"a.png", "b.png"}));
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_LOADING);
    EXPECT_EQ(platform->throttleOn, 0);

    // The frame that leaves loading is also the one that turns the background throttle back on,
    // exactly once.
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_HIDING);
    EXPECT_EQ(platform->throttleOn, 1) << "the throttle comes back as loading ends";
    frame();
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_HIDING) << "the screen's disappear curve still runs";

    screen.hiddenReady = true;
    // Coming back to idle drops the queue total and forgets the screen, so a later request has to
    // set a screen again.
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_IDLE);
    EXPECT_EQ(loader->getTotal(), 0u);
    EXPECT_EQ(loader->getVisualizer(), nullptr);
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_IDLE);
    // A single progress report of 2/2 for one all-at-once step; idle frames add no more calls.
    EXPECT_EQ(screen.calls, std::vector<std::string>({"show", "progress 2/2", "hide"}));
    EXPECT_EQ(platform->throttleOn, 1);
    EXPECT_EQ(platform->throttleOff, 0);
}

// The state values follow the order the loader walks: 0 idle, 1 showing, 2 waiting, 3 loading, 4
// hiding. With nothing queued, the frame after startLoading goes straight from waiting to hiding,
// so 3 is never sampled and no progress is reported, yet the throttle still comes back.
TEST_F(ResourceLoaderTest, AnEmptyRequestStillShowsAndHidesTheScreen) {
    loader->setVisualizer(&screen);
    loader->addGroups({}, true);
    std::vector<u32> states;
    for (int i = 0; i < 6; ++i) {
        if (loader->getState() == cResourceLoader::STATE_WAITING) loader->startLoading();
        frame();
        states.push_back(loader->getState());
    }
    EXPECT_EQ(states, std::vector<u32>({1, 2, 4, 0, 0, 0}));
    EXPECT_EQ(screen.calls, std::vector<std::string>({"show", "hide"}));
    EXPECT_TRUE(resources->loads.empty());
    EXPECT_EQ(platform->throttleOn, 1);
}

// Without a screen every state lasts exactly one frame, the showing and waiting states included.
// The loader still waits in waiting until startLoading is called.
TEST_F(ResourceLoaderTest, WithoutAScreenNoStateWaitsForOne) {
    loader->addGroups(namesOf({"a.png"}), false);
    EXPECT_EQ(loader->getVisualizer(), nullptr) << "no screen asked for, none made by init";
    std::vector<u32> states;
    for (int i = 0; i < 5; ++i) {
        if (loader->getState() == cResourceLoader::STATE_WAITING) loader->startLoading();
        frame();
        states.push_back(loader->getState());
    }
    EXPECT_EQ(states, std::vector<u32>({1, 2, 3, 4, 0}));
    EXPECT_EQ(resources->loads, std::vector<std::string>({"a.png"}));
}

// Count pacing of one file per step keeps the loader in loading for two frames, which is why 3
// shows up twice among the states seen.
TEST_F(ResourceLoaderTest, RequestsOutsideIdleAreIgnored) {
    loader->setPacing(cResourceLoader::PACING_COUNT, 1);
    loader->setVisualizer(&screen);
    loader->addGroups(namesOf({"a.png", "b.png"}), true);
    std::vector<u32> seen;
    for (int i = 0; i < 10; ++i) {
        frame();
        const u32 state = loader->getState();
        if (state == cResourceLoader::STATE_IDLE) break;
        seen.push_back(state);
        const std::size_t queued = loader->getQueueLength();
        // A request made in any state other than idle changes neither the queue length nor the
        // total of 2.
        loader->addGroups(namesOf({"late.png"}), true);
        EXPECT_EQ(loader->getQueueLength(), queued) << "state " << state;
        EXPECT_EQ(loader->getTotal(), 2u) << "state " << state;
        if (state == cResourceLoader::STATE_WAITING) loader->startLoading();
        // A late request must not be left over for the next load.
        if (state >= cResourceLoader::STATE_LOADING) {
            EXPECT_FALSE(loader->isRequested()) << "state " << state;
        }
    }
    EXPECT_EQ(seen, std::vector<u32>({1, 2, 3, 3, 4}));
    EXPECT_EQ(resources->loads, std::vector<std::string>({"a.png", "b.png"}));
    // One progress report per loading step: one file after the first step, both after the second.
    EXPECT_EQ(screen.loadedReports, std::vector<u32>({1, 2}));

    // Idle again: the next request is taken.
    loader->addGroups(namesOf({"late.png"}), true);
    // After the cycle ends, a request is taken again and the total counts only the new name.
    EXPECT_EQ(loader->getTotal(), 1u);
    EXPECT_TRUE(loader->isRequested());
}

// Each row times the same ten files under one pacing mode and checks how many files each step
// loads.
TEST_F(ResourceLoaderTest, EachPacingModeSpendsItsBudgetPerStep) {
    struct sCase {
        const char* what;
        u32 mode;
        i64 budget;
        // Time charged to the fake clock for each load, through the resource manager's load hook.
        u32 millisecondsPerLoad;
        u32 clockStart;
        // Size of each in-memory file; only the byte pacing rows read it.
        u32 bytesPerFile;
        std::vector<u32> reports;
        // The files of each step decoded ahead: only where the step knows them.
        std::vector<u32> aheads;
    };
    // Byte rows: with 1000 bytes and 400-byte files, 1000, 600 and 200 bytes are left before the
    // loads, so the third load overdraws and each step loads three files. With a budget of 100
    // every file overdraws, yet each step still loads one, so ten steps are needed.
    const sCase cases[] = {
        {"all at once", cResourceLoader::PACING_ALL, 0, 5, 1000, 0, {10}, {10}},
        {"three a step", cResourceLoader::PACING_COUNT, 3, 0, 1000, 0, {3, 6, 9, 10}, {3, 3, 3, 1}},
        // 20 ms: 20000, 12000, 4000 left before the loads; the third overdraws and still loads.
        {"time, the last load overdraws", cResourceLoader::PACING_TIME, 20000, 8, 1000, 0, {3, 6, 9, 10}, {}},
        // 16 ms: nothing left after two loads, so a third does not start.
        {"time, spent exactly", cResourceLoader::PACING_TIME, 16000, 8, 1000, 0, {2, 4, 6, 8, 10}, {}},
        // The first load starts 4 ms before the clock wraps (three 16 ms frames come first).
        {"time across the clock's wrap", cResourceLoader::PACING_TIME, 20000, 8, 0xFFFFFFCCu, 0, {3, 6, 9, 10}, {}},
        // Loads within one tick of the millisecond clock cost nothing.
        {"time, loads under a tick", cResourceLoader::PACING_TIME, 20000, 0, 1000, 0, {10}, {}},
        {"bytes", cResourceLoader::PACING_BYTES, 1000, 0, 1000, 400, {3, 6, 9, 10}, {}},
        {"bytes, a file over the budget", cResourceLoader::PACING_BYTES, 100, 0, 1000, 400, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
    };
    // Each row gets its own loader, screen and records from restart, so no report carries over
    // between rows.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        fuzzsupport::cMemoryFileManager files;
        const std::vector<std::string> names = numberedFiles(10);
        for (const std::string& name : names)
            files.files[LMH::String::fromUtf8(name)] = std::vector<u8>(c.bytesPerFile, u8(7));
        time->now = c.clockStart;
        const u32 ms = c.millisecondsPerLoad;
        // Time pacing measures each load by this hook moving the manual clock forward; a cost of 0
        // leaves the clock still, which is the under-a-tick row.
        resources->onLoad = [this, ms](const std::string&) { time->now += ms; };
        loader->setPacing(c.mode, c.budget);
        EXPECT_EQ(loader->getPacingMode(), c.mode);

        startLoad(names);
        const int frames = loadToEnd();
        EXPECT_EQ(screen.loadedReports, c.reports);
        // One loading step per frame, plus the frame that leaves loading.
        EXPECT_EQ(frames, int(c.reports.size()) + 1) << "one step a frame, then the frame that leaves";
        EXPECT_EQ(resources->loads, names);
        EXPECT_EQ(resources->aheads, c.aheads);
        // Every progress report carries the full total of ten, whatever the pacing mode.
        for (const std::string& call : screen.calls) {
            if (call.rfind("progress", 0) == 0) {
                EXPECT_EQ(call.substr(call.find('/')), "/10");
            }
        }
    }
}

// A step every N frames: both 0 and 1 give a step on every frame, while 3 loads on frames 1, 4 and
// 7.
TEST_F(ResourceLoaderTest, StepsRunEveryGivenNumberOfFrames) {
    struct sCase {
        i32 framesPerStep;
        std::vector<int> loadFrames;
    };
    const sCase cases[] = {{0, {1, 2, 3}}, {1, {1, 2, 3}}, {3, {1, 4, 7}}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.framesPerStep);
        restart();
        int frameNumber = 0;
        std::vector<int> loadFrames;
        resources->onLoad = [&](const std::string&) { loadFrames.push_back(frameNumber); };
        loader->setPacing(cResourceLoader::PACING_COUNT, 1, c.framesPerStep);
        startLoad(numberedFiles(3));
        // The frame number goes up before each frame, so the first loading frame is counted as
        // frame 1. The cap of 20 stops a loader that never finishes.
        while (loader->getState() == cResourceLoader::STATE_LOADING && frameNumber < 20) {
            ++frameNumber;
            frame();
        }
        EXPECT_EQ(loadFrames, c.loadFrames);
        EXPECT_EQ(screen.loadedReports, std::vector<u32>({1, 2, 3})) << "progress only on the frames that load";
        // The hook captures this row's locals by reference, so it is cleared before they go out of
        // scope.
        resources->onLoad = nullptr;
    }
}

// Behind a loading screen each loading step first has the graphics prepare drawing states (while
// the step's images decode ahead), so that the first frame after the load has none left to build:
// a timed step while its time lasts, counting it; any other step one. Without a screen, none.
TEST_F(ResourceLoaderTest, StepsBehindALoadingScreenPrepareDrawStatesBeforeTheirLoads) {
    struct sPrepareCase {
        const char* what;
        u32 mode;
        i64 budget;
        u32 msPerState;
        bool screen;
        std::vector<u32> reports;
        // The files loaded when each state was prepared.
        std::vector<std::size_t> loadsAtPrepare;
    };
    // Count pacing prepares one state at the start of each step, before that step's three loads,
    // so states are prepared with 0, 3 and 6 files already loaded.
    const sPrepareCase cases[] = {
        // 20 ms with 8 ms a load: states of 8 ms take a whole step (the third overdraws), then loads.
        {"time, states while the step lasts", cResourceLoader::PACING_TIME, 20000, 8, true, {0, 3, 6, 9, 10}, {0, 0, 0}},
        // States of 4 ms: all three, and the 8 ms left go to one load.
        {"time, the states run out and loads follow", cResourceLoader::PACING_TIME, 20000, 4, true, {1, 4, 7, 10}, {0, 0, 0}},
        {"count, one a step", cResourceLoader::PACING_COUNT, 3, 8, true, {3, 6, 9, 10}, {0, 3, 6}},
        {"no loading screen", cResourceLoader::PACING_COUNT, 3, 8, false, {}, {}},
    };
    for (const sPrepareCase& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Three drawing states are waiting to be prepared; each one prepared runs the hook below.
        graphics->drawStatesToPrepare = 3;
        graphics->preparedDrawStates = 0;
        std::vector<std::size_t> loadsAtPrepare;
        // The hook records how many files were loaded at the moment of preparation and charges the
        // state's cost to the clock, so timed steps see preparation as spent time.
        graphics->onPrepareDrawState = [&] {
            loadsAtPrepare.push_back(resources->loads.size());
            time->now += c.msPerState;
        };
        resources->onLoad = [this](const std::string&) { time->now += 8; };
        loader->setPacing(c.mode, c.budget);
        if (c.screen) {
            startLoad(numberedFiles(10));
        } else {
            loader->addGroups(namesOf(numberedFiles(10)), false);
            frame();
            frame();
            loader->startLoading();
            ASSERT_EQ(loader->getState(), cResourceLoader::STATE_LOADING);
        }
        // Preparation happens only inside loading steps; the showing and waiting frames prepare
        // nothing.
        EXPECT_EQ(graphics->preparedDrawStates, 0u) << "nothing before the loading starts";
        loadToEnd();
        EXPECT_EQ(screen.loadedReports, c.reports);
        EXPECT_EQ(loadsAtPrepare, c.loadsAtPrepare);
        EXPECT_EQ(resources->loads.size(), 10u);
        // The hook captures this row's locals and the row itself by reference, so it is cleared
        // before the next row.
        graphics->onPrepareDrawState = nullptr;
        graphics->drawStatesToPrepare = 0;
    }
}

// A group name is replaced in the queue by its files, in the group's order and at the place the
// name held. A plain file name stays as it is, so the total counts 5 files and not 3 names.
TEST_F(ResourceLoaderTest, GroupsAreLoadedAsTheirFiles) {
    resources->addGroup("levels/one", {"levels/one/back.png", "levels/one/layout.ini", "levels/one/moves.curve"});
    resources->addGroup("common", {"common/button.png"});
    loader->setPacing(cResourceLoader::PACING_COUNT, 2);
    startLoad({"levels/one", "extra.png", "common"});
    EXPECT_EQ(loader->getTotal(), 5u);
    EXPECT_EQ(std::vector<LMH::String>(loader->getQueue().begin(), loader->getQueue().end()),
              namesOf({"levels/one/back.png", "levels/one/layout.ini", "levels/one/moves.curve", "extra.png",
                       "common/button.png"}));
    loadToEnd();
    EXPECT_EQ(resources->loads, std::vector<std::string>({"levels/one/back.png", "levels/one/layout.ini",
                                                          "levels/one/moves.curve", "extra.png", "common/button.png"}));
    // Count pacing of two files per step over five files gives the steps 2, 4 and then 5.
    EXPECT_EQ(screen.loadedReports, std::vector<u32>({2, 4, 5}));
}

// The missing name costs no bytes, so all three names fit in one step of 1000 bytes (400 + 0 +
// 400). It is still handed to the resource manager in its place, and a warning is logged.
TEST_F(ResourceLoaderTest, InByteModeANameThatIsNoFileIsSkippedWithAWarning) {
    fuzzsupport::cMemoryFileManager files;
    for (const char* name : {"pics/a.png", "pics/b.png"})
        files.files[LMH::String(name)] = std::vector<u8>(400, u8(7));
    loader->setPacing(cResourceLoader::PACING_BYTES, 1000);
    startLoad({"pics/a.png", "pics/missing", "pics/b.png"});
    EXPECT_EQ(loadToEnd(), 2);
    EXPECT_EQ(screen.loadedReports, std::vector<u32>({3}));
    EXPECT_EQ(resources->loads, std::vector<std::string>({"pics/a.png", "pics/missing", "pics/b.png"}));
    EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING),
              std::vector<std::string>({"Resource loader: 'pics/missing' is not a file, skipped."}));
}

TEST_F(ResourceLoaderTest, WithoutAResourceManagerTheNameIsNotLoaded) {
    startLoad({"pics/a.png"});
    // The manager is removed after the loader reached loading, so the next frame's load fails with
    // the message for the first queued name.
    resources.reset();
    EXPECT_EQ(testsupport::messageOf([&] { frame(); }), "Resource 'pics/a.png' is not loaded.");
}

// ---- the loading screen of "config/common/loader.ini" ----

const char kLoaderIniName[] = "config/common/loader.ini";
// The panel starts hidden at the origin; the loader screen shows it when asked to.
const char kPanelSection[] =
    "[COMMON]\nvisible=0\nposition=0,0\n";
// The curve keys name the curve group and the folders for appearing and disappearing; they match
// the curves added to "panels" in SetUp.
const char kCurveKeys[] = "curve=panels\nappear_folder=appear\ndisappear_folder=disappear\n";
// The progress bar control the loading screen looks up by name, with its two pictures and its
// rectangle.
const char kBarSection[] =
    "[PROGRESS_LOADING]\ncontrol=progress_bar\npic_background=loader/bar_back.png\n"
    "pic_progress=loader/bar_fill.png\nrect=10,5,110,25\n";

// Builds the real loading screen from its ini document on top of the loader fixture.
class LoadVisualizerTest : public ResourceLoaderTest {
protected:
    void SetUp() override {
        ResourceLoaderTest::SetUp();
        // The creators are cleared and the built-in controls registered again, so the ini's
        // control=progress_bar key can be turned into a control.
        UI::unregisterBuiltinControls();
        UI::clearControlCreators();
        UI::registerBuiltinControls();
        resources->addTexture("loader/bar_back.png", 120, 30);
        resources->addTexture("loader/bar_fill.png", 120, 30);
        // Opening and closing take 0.1 s each.
        resources->addCurve("panels", "appear.alpha", {{0.0f, 0.0f}, {0.1f, 255.0f}});
        resources->addCurve("panels", "disappear.alpha", {{0.0f, 255.0f}, {0.1f, 0.0f}});
    }
    // The base teardown runs first, while the controls are still registered; the registrations are
    // then removed so no later test inherits them.
    void TearDown() override {
        ResourceLoaderTest::TearDown();
        UI::unregisterBuiltinControls();
        UI::clearControlCreators();
    }

    // The ini is stored under the fixed name before init reads it; the screen's parent is the
    // fixture's loader.
    cLoadVisualizer* makeScreen(const std::string& ini) {
        resources->addIni(kLoaderIniName, ini);
        cLoadVisualizer* made = new cLoadVisualizer(loader);
        made->init();
        return made;
    }
    int countOf(const std::vector<std::string>& list, const std::string& name) {
        return int(std::count(list.begin(), list.end(), name));
    }
};

TEST_F(LoadVisualizerTest, ProgressIsTheLoadedShareInFloatingPoint) {
    cLoadVisualizer* visualizer = makeScreen(std::string(kPanelSection) + kBarSection);
    UI::cProgressBar* bar = visualizer->getProgressBar();
    ASSERT_NE(bar, nullptr);
    struct sCase {
        u32 loaded, total;
        f32 value;
    };
    // Progress is loaded divided by total. With a total of 0 the bar reads 1.0, so an empty load
    // shows as complete rather than dividing by zero.
    const sCase cases[] = {{1, 4, 0.25f}, {3, 4, 0.75f}, {0, 5, 0.0f}, {4, 4, 1.0f}, {0, 0, 1.0f}};
    for (const sCase& c : cases) {
        visualizer->setProgress(c.loaded, c.total);
        EXPECT_FLOAT_EQ(bar->getValue(), c.value) << c.loaded << " of " << c.total;
    }
    // Showing the screen resets the bar to empty, whatever the last report was.
    visualizer->show();
    EXPECT_FLOAT_EQ(bar->getValue(), 0.0f) << "a screen that comes up starts empty";
}

TEST_F(LoadVisualizerTest, AMissingOrWrongProgressBarNamesTheIniFile) {
    struct sCase {
        const char* what;
        std::string ini;
        const char* message;
    };
    // A missing control key means no PROGRESS_LOADING control is found; a control of the wrong
    // type fails the cast. Both messages put the ini file name on the first line, separated by
    // \r\n.
    const sCase cases[] = {
        {"missing", std::string(kPanelSection) + "[PROGRESS_LOADING]\npic_background=loader/bar_back.png\n"
                    "pic_progress=loader/bar_fill.png\n",
         "Error in file 'config/common/loader.ini'.\r\nCan't find the control with name 'PROGRESS_LOADING'."},
        {"a picture", std::string(kPanelSection) + "[PROGRESS_LOADING]\ncontrol=picture\n"
                      "pic_background=loader/bar_back.png\npic_progress=loader/bar_fill.png\n",
         "Error in file 'config/common/loader.ini'.\r\nCan't cast the control 'PROGRESS_LOADING' to the desired type."},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        resources->addIni(kLoaderIniName, c.ini);
        // Parented to the root rather than the loader, so releasing it afterwards does not touch
        // the loader.
        cLoadVisualizer* visualizer = new cLoadVisualizer(root());
        EXPECT_EQ(testsupport::messageOf([&] { visualizer->init(); }), c.message);
        // What init loaded before it threw goes with the screen.
        UI::releaseControl(visualizer);
        UI::flushPendingReleases();
        // An empty count map means every picture init loaded before throwing has been unloaded.
        EXPECT_TRUE(resources->counts.empty());
    }
}

// The screen holds one load of each picture. A second release unloads nothing more, and releasing
// the control afterwards does not unload a second time.
TEST_F(LoadVisualizerTest, ItsPicturesStayLoadedUntilItIsReleased) {
    cLoadVisualizer* visualizer = makeScreen(std::string(kPanelSection) + kBarSection);
    EXPECT_EQ(resources->counts["loader/bar_back.png"], 1);
    EXPECT_EQ(resources->counts["loader/bar_fill.png"], 1);
    visualizer->release();
    visualizer->release();
    EXPECT_EQ(countOf(resources->unloads, "loader/bar_back.png"), 1);
    EXPECT_EQ(countOf(resources->unloads, "loader/bar_fill.png"), 1);
    EXPECT_TRUE(resources->counts.empty());
    UI::releaseControl(visualizer);
    UI::flushPendingReleases();
    EXPECT_EQ(resources->unloads.size(), 2u);
}

TEST_F(LoadVisualizerTest, ComingUpMakesTheFadeFullyBright) {
    cLoadVisualizer* visualizer = makeScreen(std::string(kPanelSection) + kBarSection);
    // Showing and hiding without any fade under the root is allowed.
    visualizer->show();  // no fade: nothing to brighten
    visualizer->hide();
    // A fade made after the screen exists, and set fully dark, is still found and brightened to
    // 255 by the next show.
    Fade* fade = new Fade(root());
    fade->setBrightness(0.0f);
    visualizer->show();
    EXPECT_FLOAT_EQ(fade->getBrightness(), 255.0f);
    EXPECT_TRUE(visualizer->isVisible());
}

// Here the loader builds its own screen from loader.ini through init, and the states really wait
// on that screen's curves instead of fake flags.
TEST_F(LoadVisualizerTest, TheLoaderWaitsForItsOwnScreenToOpenAndClose) {
    resources->addIni(kLoaderIniName, std::string(kPanelSection) + kCurveKeys + kBarSection);
    loader->init();
    cLoadVisualizer* own = loader->getOwnVisualizer();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->isVisible());
    EXPECT_TRUE(own->isHidden());

    loader->setPacing(cResourceLoader::PACING_COUNT, 2);
    loader->addGroups(namesOf(numberedFiles(4)), true);
    // A request with true and no screen set picks up the loader's own screen.
    EXPECT_EQ(loader->getVisualizer(), own);
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_SHOWING);
    EXPECT_TRUE(own->isVisible());
    EXPECT_FALSE(own->isShown()) << "the appear curve runs";
    int frames = 1;
    while (loader->getState() == cResourceLoader::STATE_SHOWING && frames < 50) {
        frame();
        ++frames;
    }
    // At 16 ms a frame, the 0.1 s curve takes at least 6 frames (100 / 16 = 6.25) before the
    // loader reaches waiting.
    EXPECT_GE(frames, 6) << "0.1 s of appear curve at 16 ms a frame";
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_WAITING);
    EXPECT_TRUE(own->isShown());

    loader->startLoading();
    frame();
    // Two files per step out of four: the bar reads 2/4 = 0.5 after the first loading frame and
    // 1.0 after the second, and the third frame leaves loading.
    EXPECT_FLOAT_EQ(own->getProgressBar()->getValue(), 0.5f);
    frame();
    EXPECT_FLOAT_EQ(own->getProgressBar()->getValue(), 1.0f);
    frame();
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_HIDING);
    EXPECT_FALSE(own->isHidden()) << "the disappear curve runs";
    frames = 0;
    while (loader->getState() == cResourceLoader::STATE_HIDING && frames < 50) {
        frame();
        ++frames;
    }
    EXPECT_GE(frames, 6);
    EXPECT_EQ(loader->getState(), cResourceLoader::STATE_IDLE);
    EXPECT_TRUE(own->isHidden());
    EXPECT_FALSE(own->isVisible());
    // After the disappear curve the screen is hidden again and the loader forgets it, just as it
    // forgets a fake screen.
    EXPECT_EQ(loader->getVisualizer(), nullptr);
}

}  // namespace
