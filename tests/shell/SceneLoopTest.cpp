// The cut-scene loop over the test cut-scene: which stages it plays, the next and skip buttons
// and Enter, pausing without the focus, when it finishes, and how the general loop makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "shell/CheatManager.h"
#include "shell/GeneralLoop.h"
#include "shell/SceneLayers.h"
#include "shell/SceneLoop.h"
#include "shell/SceneStage.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/ShippedFiles.h"
#include "ui/UIResources.h"

namespace {

// Each frame these tests run moves the clock by 100 ms, so framesToFinish's default limit of 200
// frames gives a loop up to 20 s to finish.
const u32 kLoopFrame = 100;
// The path the scenes ini is registered under with addIni and later fetched by with requireIni.
const char kScenes[] = "cutscenes/cutscenes.ini";

class SceneLoopTest : public scenefixture::SceneTest {
protected:
    // Builds the loop over the fixture's root and sound spy, then runs init, enable, activate and
    // show in that order; the scenes ini and any test option must be in place before the call, as
    // every case here sets them first.
    cSceneLoop* make() {
        cSceneLoop* loop = new cSceneLoop(root(), sounds);
        loop->init();
        loop->enable();
        loop->activate();
        loop->show();
        return loop;
    }
    // The stage times of the loop's stages tell the fixture's scripts apart (3, 2 and 1.5 s).
    static std::vector<f32> stageTimes(const cSceneLoop& loop) {
        std::vector<f32> times;
        for (const cSceneStage* stage : loop.getStages()) times.push_back(stage->getStageTime());
        return times;
    }
    // Returns the 1-based number of the frame on which isFinished first holds, or -1 if it never
    // does within limit; a loop that finishes on its third frame gives 3, so any positive result
    // means it finished.
    int framesToFinish(const cSceneLoop& loop, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            frame(kLoopFrame);
            if (loop.isFinished()) return i;
        }
        return -1;
    }
    // releaseControl only queues the loop; flushing removes it before the next case builds
    // another, and the Enter test checks that its handler is gone after this.
    void release(cSceneLoop* loop) {
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
};

TEST_F(SceneLoopTest, PlaysTheStagesOfItsKeysOrTheOneTheTestAsksFor) {
    // The shipped scenes file lists stage_1 to stage_3; the cases below read it whole or with
    // stage_2 cut out.
    const std::string shipped = shippedassets::readShipped(scenefixture::kScenesFile, scenefixture::fixtureFolder());
    const std::string second = "stage_2 = cutscenes/cutscene01/stage2.ini\n";
    std::string gap = shipped;
    // The shipped text must hold this line verbatim: if find returns npos, erase throws
    // std::out_of_range.
    gap.erase(gap.find(second), second.size());
    const struct {
        const char* name;
        std::string ini;
        const char* testStage;
        std::vector<f32> times;
    } cases[] = {
        {"every key in order", shipped, nullptr, {3.0f, 2.0f, 1.5f}},
        {"stage_1 and stage_3 only", gap, nullptr, {3.0f}},
        {"test stage 3", shipped, "3", {1.5f}},
        {"test stage 3 with a gap before it", gap, "3", {1.5f}},
    };
    // In the gap case the loop stops reading keys at the missing stage_2, so only stage_1 plays,
    // while a test stage is still found past the gap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resources->addIni(kScenes, shippedassets::withoutFonts(c.ini));
        if (c.testStage) setOption("test_cutscene_stage", c.testStage);
        cSceneLoop* loop = make();
        EXPECT_EQ(stageTimes(*loop), c.times);
        EXPECT_TRUE(loop->getStages()[0]->isVisible()) << "the first stage starts at once";
        // Each played stage ends by its own time: the whole run ends with the last one.
        EXPECT_GT(framesToFinish(*loop), 0);
        // After the last stage ends, the current index stands one past it, so it equals the count
        // of stages played.
        EXPECT_EQ(loop->getCurrent(), c.times.size());
        release(loop);
        // Drops the test option so the next case starts without it.
        prefs->removeKey(LMH::String("test_cutscene_stage"), -2);
    }
}

TEST_F(SceneLoopTest, WithoutStagesItFinishesOnceTheFadeIsIdle) {
    // An empty CUTSCENE_2 section is appended and selected through cutsceneNumber, so the loop
    // gets no stages at all.
    resources->addIni(kScenes, shippedassets::withoutFonts(shippedassets::readShipped(scenefixture::kScenesFile, scenefixture::fixtureFolder())) +
                                   "[CUTSCENE_2]\n");
    userData->cutsceneNumber = 2;
    cSceneLoop* loop = make();
    EXPECT_TRUE(loop->getStages().empty());
    EXPECT_EQ(fade->getBrightness(), 0.0f) << "the screen starts black";
    // With no stage, finishing waits only on the fade: a 0.25 s brighten is still running at 0.1 s
    // and 0.2 s and idle by 0.3 s, so the loop finishes on the third 100 ms frame.
    fade->startBrighten(0.25f);
    EXPECT_EQ(framesToFinish(*loop), 3);
    // getInstance reaches the loop made above; asking it to load stage 4 of CUTSCENE_1, which has
    // three stages, throws the resource-not-loaded message caught here.
    EXPECT_EQ(testsupport::messageOf([&] {
                  setOption("test_cutscene_stage", "4");
                  cSceneLoop::getInstance()->load(UI::requireIni(LMH::String(kScenes)), LMH::String("CUTSCENE_1"));
              }),
              "Resource '' is not loaded.")
        << "a test stage the section lacks";
}

TEST_F(SceneLoopTest, NextOnTheLastStageStopsTheSoundsBeforeItsFadeOut) {
    const struct {
        const char* testStage;
        bool last;
    } cases[] = {{"1", true}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        if (c.testStage) setOption("test_cutscene_stage", c.testStage);
        cSceneLoop* loop = make();
        // One frame first, so the stage is running when Next is pressed.
        frame(kLoopFrame);
        f32 brightnessAtStop = -1.0f;
        sounds.calls.clear();
        // The hook records the brightness at the moment stop-all is called; if it equals the
        // brightness before the click, the sounds stopped before the fade-out dimmed anything.
        sounds.onStopAll = [&] { brightnessAtStop = fade->getBrightness(); };
        const f32 before = fade->getBrightness();
        loop->getNextButton()->fireClick();
        EXPECT_EQ(sounds.calls, c.last ? std::vector<std::string>{"stop all"} : std::vector<std::string>{});
        if (c.last) {
            EXPECT_EQ(brightnessAtStop, before) << "stopped before the fade-out began";
        }
        EXPECT_TRUE(loop->getStages()[0]->isEnding());
        EXPECT_FALSE(loop->getNextButton()->isActive()) << "until the next stage starts";
        sounds.onStopAll = nullptr;
        release(loop);
        prefs->removeKey(LMH::String("test_cutscene_stage"), -2);
    }
}

TEST_F(SceneLoopTest, EnterPressesTheNextButtonUnlessAltIsHeldOrTheButtonIsHidden) {
    // Enter's key-down event, the code the loop registers a handler for and the input fake fires.
    const u32 enter = CONTROL_KEY_DOWN + KEY_ENTER;
    const struct {
        const char* name;
        const char* testStage;  // stage 1 shows the next button, stage 2 does not
        bool alt;
        bool ends;
    } cases[] = {
        {"plain Enter", "1", false, true},
        {"Alt+Enter", "1", true, false},
        {"next button hidden", "2", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOption("test_cutscene_stage", c.testStage);
        cSceneLoop* loop = make();
        frame(kLoopFrame);
        // Alt is marked held for this one Enter only and cleared right after, so no case inherits
        // it.
        if (c.alt) input->held.insert(CONTROL_KEY_UP + KEY_ALT);
        input->fire(enter);
        input->held.clear();
        EXPECT_EQ(loop->getStages()[0]->isEnding(), c.ends);
        release(loop);
        EXPECT_EQ(input->handlerCount(enter), 0u) << "Enter is let go with the loop";
    }
}

TEST_F(SceneLoopTest, NothingMovesWhileTheWindowIsInactive) {
    cSceneLoop* loop = make();
    const cSceneStage& stage = *loop->getStages()[0];
    frame(kLoopFrame);
    // From here the platform reports the window as inactive, and the stage's elapsed time must
    // stay put across 40 frames, 4 s of clock that would carry the 3 s stage past its end if they
    // were counted.
    platform.active = false;
    const f32 elapsed = stage.getElapsed();
    for (int i = 0; i < 40; ++i) frame(kLoopFrame);
    EXPECT_EQ(stage.getElapsed(), elapsed);
    EXPECT_FALSE(stage.isEnding()) << "5 s away, the 3 s stage has not ended";
    platform.active = true;
    frame(kLoopFrame);
    // One active frame adds exactly the 100 ms frame, so the paused frames were dropped and not
    // caught up.
    EXPECT_EQ(stage.getElapsed(), elapsed + 0.1f);
}

TEST_F(SceneLoopTest, SkipFinishesOnlyOnceTheFadeHasStopped) {
    const struct {
        const char* name;
        const char* testStage;
        int framesBeforeSkip;
        const char* trace;  // after the skip: brightness and finished per frame
    } cases[] = {
        // Stage 1: skip fade-out 0.25 s.
        {"skip fade-out", "1", 6, "153 | 51 | 0 f"},
        // Stage 2: no skip fade-out, skipped during its fade-in; the screen stays black.
        {"cut to black during the fade-in", "2", 1, "0 f"},
    };
    // In the first case stage 1 is at full brightness after six frames, and its 0.25 s skip
    // fade-out runs from 255: 255 × 0.6 = 153 after 0.1 s, 255 × 0.2 = 51 after 0.2 s, then 0 with
    // the loop finished. In the second, skipping during the fade-in with no skip fade-out leaves
    // the screen black and finishes on the next frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOption("test_cutscene_stage", c.testStage);
        cSceneLoop* loop = make();
        for (int i = 0; i < c.framesBeforeSkip; ++i) frame(kLoopFrame);
        loop->getSkipButton()->fireClick();
        // Skip moves the current index past the last stage at once, before any frame runs.
        EXPECT_EQ(loop->getCurrent(), loop->getStages().size());
        EXPECT_FALSE(loop->getSkipButton()->isActive());
        std::ostringstream trace;
        // Stops early once finished, so a trace holds no frames after the end.
        for (int i = 0; i < 4 && !loop->isFinished(); ++i) {
            frame(kLoopFrame);
            trace << (i ? " | " : "") << fade->getBrightness() << (loop->isFinished() ? " f" : "");
        }
        EXPECT_EQ(trace.str(), c.trace);
        EXPECT_FALSE(fade->isFading());
        release(loop);
    }
}

TEST_F(SceneLoopTest, ReloadForTestReadsTheScenesFilesAndTheConfigurationAgainAndFinishes) {
    uifixture::cShippedFiles files(scenefixture::fixtureFolder() + "," + shippedassets::assetsFolder());
    // The group of the shared folder holds the other cut-scenes' folders too: they stay out.
    resources->addGroup("cutscenes", {"cutscenes/caption.png", "cutscenes/cutscene01/stage1.ini",
                                      "cutscenes/cutscene02/stage1.ini", "cutscenes/cutscenes.ini"});
    resources->addGroup("cutscenes/cutscene01", {"cutscenes/cutscene01/stage1.ini", "cutscenes/cutscene01/pot/01.png"});
    // getResourceGroups keeps the shared group's own files, but of its subfolders only the current
    // cut-scene's, listed as a group by name; cutscene02's file never appears.
    EXPECT_EQ(generalloopfakes::texts(cSceneLoop::getResourceGroups()),
              (std::vector<std::string>{"cutscenes/caption.png", "cutscenes/cutscenes.ini", "cutscenes/cutscene01"}));
    cSceneLoop* loop = make();
    loop->reloadForTest();
    EXPECT_TRUE(loop->isFinished());
    const std::vector<std::string>& reloads = resources->reloads;
    // At least the four scene files plus the fade configuration; the first four come in group
    // order, the shared files before the cut-scene's folder, and files of other cut-scenes are
    // never reloaded.
    ASSERT_GE(reloads.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(reloads.begin(), reloads.begin() + 4),
              (std::vector<std::string>{"cutscenes/caption.png", "cutscenes/cutscenes.ini",
                                        "cutscenes/cutscene01/stage1.ini", "cutscenes/cutscene01/pot/01.png"}));
    EXPECT_EQ(std::find(reloads.begin(), reloads.end(), "cutscenes/cutscene02/stage1.ini"), reloads.end());
    EXPECT_NE(std::find(reloads.begin(), reloads.end(), "config/common/fade.ini"), reloads.end());
}

// With neither a level nor the menu, the cheats' reload letter reloads the cut-scene.
TEST_F(SceneLoopTest, TheCheatsReloadLetterReloadsTheCutScene) {
    uifixture::cShippedFiles files(scenefixture::fixtureFolder() + "," + shippedassets::assetsFolder());
    cSceneLoop* loop = make();
    cCheatManager cheats;
    cheats.setEnabled(true);
    // The reload letter is turned into its key code by its offset from 'A', which needs the letter
    // keys to follow KEY_A in alphabetical order.
    cheats.onKey(eControl(KEY_A + (cCheatManager::LETTER_RELOAD - 'A')));
    // The reload finishes the loop and rereads the fade configuration, as reloadForTest does.
    EXPECT_TRUE(loop->isFinished());
    EXPECT_NE(std::find(resources->reloads.begin(), resources->reloads.end(), "config/common/fade.ini"),
              resources->reloads.end());
    EXPECT_EQ(cheats.getTypedWindow(), std::string(cCheatManager::kWindowSize, '0')) << "the code matched";
}

TEST_F(SceneLoopTest, GeneralLoopMakesItForItsKindWithTheScenesGroups) {
    // The picture and text creators exist only while a general loop does: none before, both while
    // it lives, none after its release.
    ASSERT_EQ(UI::findControlCreator(LMH::String("scene_picture")), nullptr);
    userData->cutsceneNumber = 3;
    {
        cGeneralLoop* general = new cGeneralLoop();
        EXPECT_NE(UI::findControlCreator(LMH::String("scene_picture")), nullptr);
        EXPECT_NE(UI::findControlCreator(LMH::String("scene_text")), nullptr);
        // Without the test option the groups follow the user data's cut-scene number, here 3; the
        // option then takes its place.
        EXPECT_EQ(generalloopfakes::texts(general->getLoopResourceGroups(LOOP_CUTSCENE)),
                  (std::vector<std::string>{"cutscenes", "cutscenes/cutscene03"}));
        setOption("test_cutscene", "1");
        EXPECT_EQ(generalloopfakes::texts(general->getLoopResourceGroups(LOOP_CUTSCENE)),
                  (std::vector<std::string>{"cutscenes", "cutscenes/cutscene01"}))
            << "the tested cut-scene's groups";

        // The loader is set to its hiding state and the switch state to 3 before switchLoop, and
        // from there switchLoop is expected to build the requested cut-scene loop.
        cResourceLoader* loader = new cResourceLoader(general);
        general->setResourceLoader(loader);
        loader->setState(cResourceLoader::STATE_HIDING);
        general->requestLoop(LOOP_CUTSCENE);
        general->setSwitchState(3);
        general->switchLoop();
        cSceneLoop* made = dynamic_cast<cSceneLoop*>(general->getLoopControl());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getStages().size(), 3u) << "cut-scene 1, as the test option says";
        // The release is flushed inside the block so the creators' removal can be checked after
        // it.
        UI::releaseControl(general);
        UI::flushPendingReleases();
    }
    EXPECT_EQ(UI::findControlCreator(LMH::String("scene_picture")), nullptr);
}

}  // namespace
