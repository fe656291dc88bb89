// The menus' background: its pictures and panel keys from the ini file, and its sound schedule on
// a moved clock.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../restaurant/ShippedAssets.h"
#include "shell/MenuStage.h"
#include "ui/ControlFactory.h"
#include "ui/UiFixture.h"

namespace {

const char kStageFile[] = "config/menu/menu_stage.ini";

struct sSoundLog : iMenuStageSounds {
    std::vector<std::string> played;
    std::vector<std::string> stopped;
    void play(const LMH::String& name) override { played.push_back(name.toUtf8()); }
    void stopAll(const LMH::String& name) override { stopped.push_back(name.toUtf8()); }
};

std::string soundSection(int number, const std::string& name, const std::string& start, const std::string& loop) {
    return "[SOUND_" + std::to_string(number) + "]\nname = " + name + "\ntime_start = " + start +
           "\ntime_loop = " + loop + "\n";
}

class MenuStageTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
    }
    void TearDown() override {
        uifixture::UiTest::TearDown();
        UI::unregisterBuiltinControls();
    }

    cMenuStage* make(const std::string& ini) {
        resources->addIni(kStageFile, "[COMMON]\n" + ini);
        cMenuStage* stage = new cMenuStage(root(), sounds);
        stage->init();
        stage->loadStages(LMH::String(kStageFile));
        return stage;
    }

    sSoundLog sounds;
};

TEST_F(MenuStageTest, BuildsItsPicturesFromTheFile) {
    resources->addTexture("menu/stage/street.png", 1024, 768);
    resources->addTexture("menu/stage/awning.png", 300, 80);
    cMenuStage* stage = make(
        "position = 5, 7\nalign_hor = LEFT\nalign_ver = TOP\n"
        "[BACKGROUND]\ncontrol = picture\npicture = menu/stage/street.png\n"
        "[AWNING]\ncontrol = picture\nparent = BACKGROUND\npicture = menu/stage/awning.png\nposition = 10, 20\n");
    frame();
    EXPECT_EQ(stage->getHorizontalAlign(), u32(PANEL_ALIGN_LEFT));
    EXPECT_EQ(stage->getOffset(), sVector2(5.0f, 7.0f));
    ASSERT_EQ(stage->getChildren().size(), 1u);
    const UI::cControl* background = stage->getChildren()[0];
    EXPECT_EQ(background->getTextureName().toUtf8(), "menu/stage/street.png");
    ASSERT_EQ(background->getChildren().size(), 1u);
    EXPECT_EQ(background->getChildren()[0]->getTextureName().toUtf8(), "menu/stage/awning.png");
    EXPECT_EQ(stage->getSoundCount(), 0u);
}

TEST_F(MenuStageTest, SoundListEndsAtTheFirstSectionWithoutName) {
    const struct {
        const char* name;
        std::string sections;
        std::size_t count;
    } cases[] = {
        {"two", soundSection(1, "BELL", "1", "0") + soundSection(2, "DOOR", "2", "3"), 2},
        {"gap", soundSection(1, "BELL", "1", "0") + soundSection(3, "DOOR", "2", "3"), 1},
        {"first missing", soundSection(2, "DOOR", "2", "3"), 0},
        {"first nameless", soundSection(1, "", "1", "0") + soundSection(2, "DOOR", "2", "3"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cMenuStage* stage = make(c.sections);
        EXPECT_EQ(stage->getSoundCount(), c.count);
        UI::releaseControl(stage);
        UI::flushPendingReleases();
    }
}

// Frames of the given milliseconds, count times each.
typedef std::vector<std::pair<u32, int>> Frames;

TEST_F(MenuStageTest, SoundsPlayAfterTheirStartAndEveryPeriod) {
    const struct {
        const char* name;
        const char* start;
        const char* loop;
        Frames frames;
        std::vector<int> plays;  // the frames (from 0) on which the sound started
    } cases[] = {
        {"start 0 waits for a step", "0", "0", {{0, 2}, {16, 3}}, {2}},
        {"once", "0.05", "0", {{16, 20}}, {3}},
        {"negative period: once", "0", "-1", {{16, 20}}, {0}},
        {"periodic", "0.045", "0.13", {{30, 12}}, {1, 5, 10}},
        {"period below start never sounds", "5", "2", {{16, 700}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cMenuStage* stage = make(soundSection(1, "BELL", c.start, c.loop));
        std::vector<int> plays;
        int index = 0;
        for (const auto& run : c.frames) {
            for (int i = 0; i < run.second; ++i, ++index) {
                sounds.played.clear();
                frame(run.first);
                if (!sounds.played.empty()) plays.push_back(index);
            }
        }
        EXPECT_EQ(plays, c.plays);
        UI::releaseControl(stage);
        UI::flushPendingReleases();
    }
}

TEST_F(MenuStageTest, PeriodicSoundKeepsItsBeatOverUnevenFrames) {
    const double start = 0.3, period = 0.7;
    make(soundSection(1, "BELL", "0.3", "0.7"));
    std::mt19937 random(20261213);
    std::uniform_int_distribution<u32> milliseconds(1, 100);
    double elapsed = 0.0;
    int beats = 0;
    for (int i = 0; i < 400; ++i) {
        const u32 step = milliseconds(random);
        sounds.played.clear();
        frame(step);
        elapsed += step / 1000.0;
        if (sounds.played.empty()) continue;
        // The k-th play comes on the frame that carries the time past start + k periods (within
        // what the stage's own float sums may drift).
        const double due = start + beats * period;
        EXPECT_GT(elapsed, due - 1e-3) << "play " << beats;
        EXPECT_LE(elapsed - step / 1000.0, due + 1e-3) << "play " << beats;
        ++beats;
    }
    EXPECT_EQ(beats, int(std::floor((elapsed - start) / period)) + 1);
}

TEST_F(MenuStageTest, ReleaseStopsEveryScheduleSound) {
    cMenuStage* stage = make(soundSection(1, "BELL", "0", "1") + soundSection(2, "DOOR", "9", "0"));
    frame();
    EXPECT_EQ(sounds.played, std::vector<std::string>{"BELL"});
    UI::releaseControl(stage);
    EXPECT_EQ(sounds.stopped, (std::vector<std::string>{"BELL", "DOOR"}));
}

TEST_F(MenuStageTest, ShippedStageBuildsAndPlaysItsStreetSounds) {
    shippedassets::addShippedTextures(*resources, "menu/stage");
    resources->addIni(kStageFile, shippedassets::readShipped(kStageFile));
    cMenuStage* stage = new cMenuStage(root(), sounds);
    stage->init();
    stage->loadStages(LMH::String(kStageFile));
    stage->show();
    ASSERT_EQ(stage->getChildren().size(), 1u) << "the street";
    std::vector<const UI::cPicture*> animated;
    for (const UI::cControl* child : stage->getChildren()[0]->getChildren()) {
        const UI::cPicture* picture = static_cast<const UI::cPicture*>(child);
        if (picture->getFrameCount() > 1) animated.push_back(picture);
    }
    EXPECT_GE(animated.size(), 2u);
    for (int i = 0; i < 300; ++i) frame(100);
    EXPECT_GE(sounds.played.size(), stage->getSoundCount()) << "every sound within half a minute";
    EXPECT_GT(stage->getSoundCount(), 0u);
}

}  // namespace
