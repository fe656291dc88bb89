// A cut-scene stage on a moved clock: its script, its timeline between the fades, its sounds, and
// the ways its pictures play their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "SceneFixture.h"
#include "shell/SceneLayers.h"
#include "shell/SceneStage.h"
#include "ui/CurveController.h"

namespace {

// 100 ms frames, the longest step the clock gives; times are chosen clear of the frame edges.
const u32 kStageFrame = 100;

class SceneStageTest : public scenefixture::SceneTest {
protected:
    // Registers the script as stage.ini, builds the stage over the fixture's root and sound spy,
    // and loads it without starting, so nothing is shown yet.
    cSceneStage* make(const std::string& script) {
        resources->addIni("stage.ini", script);
        cSceneStage* stage = new cSceneStage(root(), sounds);
        stage->init();
        stage->loadScript(LMH::String("stage.ini"));
        return stage;
    }
    // start begins the timeline; each frame after it advances the stage by the frame's time.
    cSceneStage* started(const std::string& script) {
        cSceneStage* stage = make(script);
        stage->start();
        return stage;
    }
    // "brightness flags" after a frame: i fading in, e ending, f finished.
    std::string state(const cSceneStage& stage) const {
        std::ostringstream out;
        out << fade->getBrightness() << ' ';
        if (stage.isFadingIn()) out << 'i';
        if (stage.isEnding()) out << 'e';
        if (stage.isFinished()) out << 'f';
        // '-' marks a stage that is idle but not finished, showing at full brightness between its
        // fades.
        if (stage.isIdle() && !stage.isFinished()) out << '-';
        return out.str();
    }
};

TEST_F(SceneStageTest, ReadsTheScriptUpToEachSeriesFirstGap) {
    // Each series is read from 1 up to its first missing number: PICTURE_4 after the gap at 3 is
    // dropped, as are TEXT_3 and SOUND_3.
    cSceneStage* stage = make(
        "[COMMON]\nstage_time = 2\nfade_in = 0.5\n"
        "[PICTURE_1]\n[PICTURE_2]\n[PICTURE_4]\n[TEXT_1]\n[TEXT_3]\n"
        "[SOUND_1]\nname = BELL\ntime_start = 0.5\n[SOUND_3]\nname = DOOR\n");
    EXPECT_EQ(stage->getPictures().size(), 2u);
    EXPECT_EQ(stage->getTexts().size(), 1u);
    ASSERT_EQ(stage->getSoundNames().size(), 1u);
    EXPECT_EQ(stage->getSoundNames()[0].toUtf8(), "BELL");
    EXPECT_EQ(stage->getStageTime(), 2.0f);
    EXPECT_FALSE(stage->hasNextButton()) << "a missing key hides the button";
    EXPECT_FALSE(stage->hasSkipButton());
    EXPECT_FALSE(stage->isVisible()) << "nothing shows before the start";
    // Loading a script that is not registered throws, and messageOf returns its message.
    EXPECT_EQ(testsupport::messageOf([&] { make("")->loadScript(LMH::String("missing.ini")); }),
              "Resource 'missing.ini' is not loaded.");
}

TEST_F(SceneStageTest, TimelineBetweenTheFades) {
    const struct {
        const char* name;
        const char* common;
        int nextAfterFrame;  // 0: none
        const char* trace;
    } cases[] = {
        {"no stage time, no fades", "", 0, "0 f"},
        {"all fades 0: full brightness, then a cut to black", "stage_time = 0.25", 0, "255 - | 255 - | 0 f"},
        {"fade in, stay, fade out", "stage_time = 0.45\nfade_in = 0.2\nfade_out = 0.2", 0,
         "127.5 i | 255 - | 255 - | 255 - | 255 e | 127.5 e | 0 f"},
        {"no stage time cuts the fade-in short", "fade_in = 0.2", 0, "0 e | 0 f"},
        {"next during the fade-in fades out from full brightness",
         "stage_time = 10\nfade_in = 0.2\nfade_out = 0.2", 1, "127.5 i | 255 e | 127.5 e | 0 f"},
        {"next while fading out changes nothing", "stage_time = 0.05\nfade_out = 0.2", 2,
         "255 e | 127.5 e | 127.5 e | 0 f"},
    };
    // With 100 ms frames and fade_in 0.2, the first frame shows 127.5, half of 255; with
    // stage_time 0.45 the fade-out starts on the fifth frame at 0.5 s, halves to 127.5 and ends
    // black and finished on the seventh. A stage_time of 0 ends at once, cutting any fade-in
    // short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from black, whatever the previous case's fade left.
        fade->setBrightness(0.0f);
        cSceneStage* stage = started(std::string("[COMMON]\n") + c.common + "\n");
        EXPECT_TRUE(stage->isVisible());
        std::string trace;
        // At most 8 frames, enough for every case, stopping at the first finished frame.
        for (int i = 0; i < 8 && !stage->isFinished(); ++i) {
            frame(kStageFrame);
            trace += (i ? " | " : "") + state(*stage);
            // nextAfterFrame counts from 1, so the press comes right after that frame and its
            // state goes into the trace before the next frame runs; next during the fade-in jumps
            // to full brightness and fades out from there, while next during the fade-out leaves
            // the brightness where it is.
            if (i + 1 == c.nextAfterFrame) {
                stage->next();
                trace += " | " + state(*stage);
            }
        }
        EXPECT_EQ(trace, c.trace);
        EXPECT_FALSE(stage->isVisible());
        EXPECT_FALSE(fade->isFading());
        UI::releaseControl(stage);
        UI::flushPendingReleases();
    }
}

TEST_F(SceneStageTest, SoundsPlayOnceEachWhenTheirTimeHasPassed) {
    cSceneStage* stage = started(
        "[COMMON]\nstage_time = 1\n"
        "[SOUND_1]\nname = BELL\n[SOUND_2]\nname = DOOR\ntime_start = 0.25\n");
    std::vector<std::string> heard;
    // BELL has no start time and plays on the first frame; DOOR's 0.25 s start first passes on the
    // third frame at 0.3 s. The 1 s stage finishes within the twelve frames without either sound
    // playing again.
    for (int i = 1; i <= 12; ++i) {
        frame(kStageFrame);
        for (const std::string& call : sounds.calls) heard.push_back(std::to_string(i) + " " + call);
        sounds.calls.clear();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"1 play BELL", "3 play DOOR"}))
        << "due after their start, nothing again when the stage finishes";
    EXPECT_TRUE(stage->isFinished());
    // Once finished, the stage's started flags are all back to false.
    EXPECT_EQ(stage->getSoundsStarted(), (std::vector<bool>{false, false}));
}

TEST_F(SceneStageTest, PicturesPlayTheirFramesByMode) {
    // The curve maps time 0 to 0 and time 1 to 0.5, so under anim_curve a picture's animation time
    // is half the stage's: 0.1 s gives 0.05.
    resources->addCurve("test.curve", "frames", {sVector2(0.0f, 0.0f), sVector2(1.0f, 0.5f)});
    // anim_length 0.42 lies past the 0.4 s that four 100 ms frames reach, so looping shows in the
    // trace: 0.5 s wraps to 0.08 and 0.6 s to 0.18.
    const std::string frames = "anim_sequence = 1-4\nanim_length = 0.42\nanim_looped = 1\n";
    const std::string framesOnce = "anim_sequence = 1-4\nanim_length = 0.42\nanim_looped = 0\n";
    const struct {
        const char* name;
        std::string keys;
        i32 mode;
        const char* times;
        std::size_t warnings;
    } cases[] = {
        {"still", "", cScenePicture::MODE_STILL, "0 0 0 0", 0},
        {"frames without a delay advance every frame", frames, cScenePicture::MODE_ANIMATION,
         "0.1 0.2 0.3 0.4 0.08 0.18", 0},
        {"delay 0 and loops 0 play once", frames + "anim_delay = 0\nanim_loops = 0\n",
         cScenePicture::MODE_DELAYED_LOOPS, "0.1 0.2 0.3 0.4 0.4 0.4", 0},
        {"loops -1 never play", frames + "anim_delay = 0\nanim_loops = -1\n", cScenePicture::MODE_DELAYED_LOOPS,
         "0 0 0 0", 0},
        {"each of loops + 1 plays waits the delay and plays whole, looped or not",
         framesOnce + "anim_delay = 0.15\nanim_loops = 1\n", cScenePicture::MODE_DELAYED_LOOPS,
         "0 0 0.1 0.2 0.3 0.4 0.08 0.08 0.08 0.18 0.28 0.38 0.38 0.38", 0},
        {"a curve chooses the frame at the stage's time", frames + "anim_curve = frames\n",
         cScenePicture::MODE_CURVE, "0.05 0.1 0.15 0.2", 0},
        {"a curve the set lacks keeps the frames playing", frames + "anim_curve = nothing\n",
         cScenePicture::MODE_ANIMATION, "0.1 0.2 0.3", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Logged lines are cleared so the warning count below is this case's alone; only the
        // missing-curve case warns, once, and falls back to frame animation.
        testsupport::loggedLines().clear();
        cSceneStage* stage = started("[COMMON]\nstage_time = 10\ncurve = test.curve\n[PICTURE_1]\n" + c.keys);
        cScenePicture& picture = *stage->getPictures()[0];
        EXPECT_EQ(picture.getMode(), c.mode);
        EXPECT_TRUE(picture.isAutoFiltering());
        std::ostringstream times;
        const std::string expected = c.times;
        // One frame per expected value: values are separated by single spaces, so their count is
        // the spaces plus one.
        const int count = int(std::count(expected.begin(), expected.end(), ' ')) + 1;
        for (int i = 0; i < count; ++i) {
            frame(kStageFrame);
            times << (i ? " " : "") << picture.getAnimationTime();
        }
        EXPECT_EQ(times.str(), c.times);
        EXPECT_EQ(testsupport::textsOf("game", LEVEL_WARNING).size(), c.warnings);
        UI::releaseControl(stage);
        UI::flushPendingReleases();
    }
}

TEST_F(SceneStageTest, MovingLayersNeverHoldTheStageBack) {
    const struct {
        const char* name;
        const char* layer;
        bool moves;
    } cases[] = {
        {"a picture without curves", "[PICTURE_1]\npicture = cutscenes/cutscene01/backdrop.png\n", false},
        {"a picture on a curve far longer than the stage",
         "[PICTURE_1]\npicture = cutscenes/cutscene01/backdrop.png\ncurve_folder = bob\n", true},
        {"a text on that curve", "[TEXT_1]\ncurve_folder = bob\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cSceneStage* stage =
            started(std::string("[COMMON]\nstage_time = 0.45\ncurve = cutscenes/cutscene01/scene.curve\n") + c.layer);
        // Takes the text when the case has no picture, otherwise the first picture.
        UI::cControl* layer = stage->getPictures().empty() ? static_cast<UI::cControl*>(stage->getTexts()[0])
                                                           : static_cast<UI::cControl*>(stage->getPictures()[0]);
        const f32 startY = layer->getPosition().y;
        int frames = 0;
        while (!stage->isFinished() && frames < 20) {
            frame(kStageFrame);
            ++frames;
        }
        EXPECT_EQ(frames, 5) << "finished at the stage time";
        EXPECT_EQ(layer->getPosition().y != startY, c.moves);
        UI::releaseControl(stage);
        UI::flushPendingReleases();
    }
}

}  // namespace
