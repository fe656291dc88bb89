/*
 * Checks how cGMProgress loaded from an ini section maps a progress fraction onto its picture and
 * when it starts its curve effect. SetUp registers the bar texture and a "pulse.scale" curve that
 * makeBar's sections name. Each test then drives setProgress and 100 ms frames, reading back the
 * picture's animation time, its frame and the effect's time.
 */
#include <gtest/gtest.h>

#include "restaurant/LevelFixture.h"
#include "restaurant/effects/Progress.h"
#include "ui/CurveController.h"
#include "ui/Picture.h"

namespace {

using levelfixture::LevelTest;

// A ten-frame bar of one second, placed by "COMMON" "offset".
const char kBarIni[] =
    "[COMMON]\noffset = 0,-70\n"
    "[MOOD]\npicture = bar.png\nanim_frame_size = 10,4\nanim_frame_count = 10\nanim_frame_delay = 0.1\n"
    "curve = bar\nfolder = pulse\neffect_start_progress = 0.75\n"
    "[NO_FOLDER]\npicture = bar.png\nanim_frame_size = 10,4\nanim_frame_count = 10\nanim_frame_delay = 0.1\n"
    "curve = bar\neffect_start_progress = 0.1\n";

class ProgressTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        resources->addTexture("bar.png", 100, 4);
        resources->addCurve("bar", "pulse.scale", {{0.0f, 100.0f}, {0.5f, 120.0f}, {1.0f, 100.0f}});
    }
    // Calls init, load and show in that order, on the fixture's location, and returns the shown
    // bar.
    cGMProgress* makeBar(const char* section) {
        const iIni* ini = resources->addIni("bar.ini", kBarIni);
        cGMProgress* bar = new cGMProgress(location);
        bar->init();
        bar->load(*ini, section);
        bar->show();
        return bar;
    }
};

TEST_F(ProgressTest, TheFractionPicksTheFrameAndOnlyAFractionPastTheThresholdStartsTheEffect) {
    cGMProgress* bar = makeBar("MOOD");
    EXPECT_FLOAT_EQ(bar->getPosition().y, -70.0f);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(bar->isActive());
    cCurveController* effect = bar->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getTarget(), static_cast<UI::cControl*>(bar->getPicture()));
    // The effect is driven by the game timer and repeats without end once started.
    EXPECT_EQ(effect->getFlags(), u32(CURVE_USE_GAME_TIMER | CURVE_ENDLESS));

    // With ten 0.1 s frames, a fraction f shows frame floor(f / 0.1) + 1: 0.5 gives 6 and 0.75
    // gives 8. The effect starts only strictly above the 0.75 threshold, so 0.75 stays still and
    // 0.76 starts it.
    const struct {
        f32 fraction;
        u32 frame;  // 1-based
        bool running;
    } steps[] = {
        {0.0f, 1, false}, {0.5f, 6, false}, {0.75f, 8, false}, {0.76f, 8, true},
        {0.2f, 3, true},  // once started it runs on
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.fraction);
        bar->setProgress(s.fraction);
        EXPECT_FLOAT_EQ(bar->getPicture()->getAnimationTime(), s.fraction);
        EXPECT_EQ(bar->getPicture()->getCurrentFrameIndex(), s.frame);
        // The effect's time is taken before the frame, so it counts as running only if that frame
        // moved its time forward.
        const f32 before = effect->getCurrentTime();
        frame(100);
        EXPECT_EQ(effect->isActive(), s.running);
        EXPECT_EQ(effect->getCurrentTime() > before, s.running);
    }
}

// The section has a curve but no folder, so no effect is made, yet setProgress still sets the
// picture's animation time.
TEST_F(ProgressTest, ABarWithoutBothCurveAndFolderHasNoEffect) {
    cGMProgress* bar = makeBar("NO_FOLDER");
    EXPECT_EQ(bar->getEffect(), nullptr);
    bar->setProgress(1.0f);
    frame();
    EXPECT_FLOAT_EQ(bar->getPicture()->getAnimationTime(), 1.0f);
}

}  // namespace
