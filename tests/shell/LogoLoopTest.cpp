// The splash screens: which files are found, the fade of each picture on a moved clock, skipping,
// and when the loop reports finished.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../restaurant/ShippedAssets.h"
#include "MemoryFileManager.h"
#include "shell/LogoLoop.h"
#include "ui/Fade.h"
#include "ui/UiFixture.h"

namespace {

// 0.2 s in, 0.25 s held, 0.4 s out: on 100 ms frames the alpha moves in exact halves and quarters.
std::string timedIni(const char* breakable = "1", const char* breakTime = "0.2") {
    // Only the breakable flag and the break time vary between callers; the fade times stay fixed,
    // so each trace below can be read against the same timeline.
    return std::string("[PICTURE]\nalign_hor = center\nalign_ver = center\n"
                       "[TIME]\nappear = 0.2\ndisplay = 0.25\ndisappear = 0.4\nbreak = ") +
           breakTime + "\n[COMMON]\nbreakable = " + breakable + "\n";
}
// The sections are present but hold no keys, and the tests expect missing times to behave as zero.
const char kInstantIni[] = "[PICTURE]\n[TIME]\n[COMMON]\n";

class LogoLoopTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        // Each test gets a new, empty in-memory file set, so a splash exists only if the test
        // names it.
        files = std::make_unique<fuzzsupport::cMemoryFileManager>();
    }
    void TearDown() override {
        uifixture::UiTest::TearDown();
        // The UI tree is torn down first, while the file manager it was built over still exists.
        files.reset();
    }

    cLogoLoop* make(const std::vector<std::string>& present, const std::string& ini = timedIni()) {
        for (const std::string& name : present) {
            // Indexing the map adds an empty entry, which is enough for the name to be found; the
            // matching 64 by 32 texture lets the picture load.
            files->files[LMH::String::fromUtf8(name)];
            resources->addTexture(name, 64, 32);
        }
        resources->addIni("config/logo.ini", ini);
        cLogoLoop* loop = new cLogoLoop(root());
        // The splashes are searched for by the time init returns, since every caller reads
        // getLogos straight after.
        loop->init();
        return loop;
    }

    // "state:alpha" of the splash after each of the frames.
    std::string trace(const cLogo& logo, int frames, u32 milliseconds = 100) {
        std::ostringstream out;
        // Each frame appends one pair, e.g. two 100 ms frames from the start give "2:0 2:0.5".
        for (int i = 0; i < frames; ++i) {
            frame(milliseconds);
            out << (i ? " " : "") << logo.getState() << ":" << logo.getAlpha();
        }
        return out.str();
    }

    // Frames until the loop reports finished, at most the limit.
    int framesToFinish(cLogoLoop& loop, int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            frame(100);
            if (loop.isFinished()) return i;
        }
        return -1;
    }

    std::unique_ptr<fuzzsupport::cMemoryFileManager> files;
};

TEST_F(LogoLoopTest, FindsNumberedSplashesUpToTheFirstGap) {
    // The cases fix the order the loop is expected to keep: png over jpg for splash1, jpg over pvr
    // for splash2, and without splash1 a later number is never reached.
    const struct {
        std::vector<std::string> present;
        std::vector<std::string> shown;
    } cases[] = {
        {{}, {}},
        {{"branding/splash2.png"}, {}},
        {{"branding/splash1.png", "branding/splash3.png"}, {"branding/splash1.png"}},
        {{"branding/splash1.jpg", "branding/splash1.png", "branding/splash2.jpg"},
         {"branding/splash1.png", "branding/splash2.jpg"}},
        {{"branding/splash1.pvr", "branding/splash2.jpg", "branding/splash2.pvr"},
         {"branding/splash1.pvr", "branding/splash2.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.present));
        // The file set is cleared between cases so earlier names cannot fill a gap in a later
        // case.
        files->files.clear();
        cLogoLoop* loop = make(c.present);
        std::vector<std::string> shown;
        for (const cLogo* logo : loop->getLogos()) shown.push_back(logo->getTextureName().toUtf8());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(loop->isShowingLogo(), !c.shown.empty());
        frame(100);
        EXPECT_EQ(loop->isFinished(), c.shown.empty()) << "with nothing found it finishes on the first update";
        // The loop is released and the release flushed so the next case starts without it in the
        // tree.
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
}

TEST_F(LogoLoopTest, SettingSwitchesTheSplashesOff) {
    const struct {
        const char* value;
        bool shows;
    } cases[] = {{"0", false}, {"false", false}, {"", true}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        settings->values[{"game", "show_logo"}] = c.value;
        cLogoLoop* loop = make({"branding/splash1.png"});
        ASSERT_EQ(loop->getLogos().size(), 1u) << "the splashes are made either way";
        frame(100);
        // When switched off the loop finishes on its first update, with the splash left hidden.
        EXPECT_EQ(loop->isFinished(), !c.shows);
        EXPECT_EQ(loop->getLogos()[0]->isVisible(), c.shows);
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
}

TEST_F(LogoLoopTest, EachSplashFadesInHoldsAndFadesOut) {
    Fade* fade = new Fade(root());  // released with the tree
    // Darkening the fade first shows that making the loop brings it back to full brightness.
    fade->setBrightness(0.0f);
    cLogoLoop* loop = make({"branding/splash1.png"});
    EXPECT_EQ(fade->getBrightness(), 255.0f) << "the splash is not hidden behind the fade";
    const cLogo& logo = *loop->getLogos()[0];
    EXPECT_FALSE(logo.isVisible());
    // With 0.2 s in, alpha climbs 0.5 per frame (0, 0.5, 1); state 3 holds for four frames; 0.4 s
    // out drops it 0.25 per frame down to 0, and state 6 follows.
    EXPECT_EQ(trace(logo, 13),
              "2:0 2:0.5 2:1 3:1 3:1 3:1 3:1 4:1 4:0.75 4:0.5 4:0.25 4:0 6:0");
    EXPECT_FALSE(logo.isVisible());
    EXPECT_FALSE(loop->isFinished());
    frame(100);
    EXPECT_TRUE(loop->isFinished()) << "finished on the update after the last splash is done";
    EXPECT_EQ(loop->getResult(), 0);
}

TEST_F(LogoLoopTest, SplashesFollowOneAnother) {
    cLogoLoop* loop = make({"branding/splash1.png", "branding/splash2.jpg"}, kInstantIni);
    const cLogo& first = *loop->getLogos()[0];
    const cLogo& second = *loop->getLogos()[1];
    // All times 0: in, one frame shown, out, done.
    EXPECT_EQ(trace(first, 7), "2:0 2:1 3:1 3:1 4:1 4:0 6:0");
    EXPECT_EQ(second.getState(), cLogo::STATE_START) << "the next one starts as the first is done";
    // The loop's index has moved on to the second splash as the first reaches its last state.
    EXPECT_EQ(loop->getCurrent(), 1u);
    EXPECT_EQ(trace(second, 7), "2:0 2:1 3:1 3:1 4:1 4:0 6:0");
    EXPECT_FALSE(loop->isFinished());
    frame(100);
    EXPECT_TRUE(loop->isFinished());
}

TEST_F(LogoLoopTest, ClicksAndKeysSkipABreakableSplash) {
    // Left and right mouse presses and the Escape, Enter and Space key presses are each tried on a
    // fresh loop.
    const u32 codes[] = {CONTROL_LEFT_DOWN, CONTROL_RIGHT_DOWN, CONTROL_KEY_DOWN + KEY_ESCAPE,
                         CONTROL_KEY_DOWN + KEY_ENTER, CONTROL_KEY_DOWN + KEY_SPACE};
    for (u32 code : codes) {
        SCOPED_TRACE(code);
        cLogoLoop* loop = make({"branding/splash1.png"});
        const cLogo& logo = *loop->getLogos()[0];
        EXPECT_EQ(trace(logo, 2), "2:0 2:0.5");
        // The skip comes at alpha 0.5, halfway through the fade-in.
        input->fire(code);
        // Out from the alpha reached, over the break time.
        EXPECT_EQ(trace(logo, 3), "4:0 6:0 6:0");
        EXPECT_TRUE(loop->isFinished());
        UI::releaseControl(loop);
        UI::flushPendingReleases();
        EXPECT_EQ(input->handlerCount(code), 0u) << "the skip keys are left with the loop";
    }
}

TEST_F(LogoLoopTest, SkipCutsShortOnlyWhereAllowed) {
    const struct {
        const char* name;
        std::string ini;
        std::string after;
    } cases[] = {
        {"not breakable", timedIni("0"), "3:1 3:1 3:1 4:1"},
        {"break time 0", timedIni("1", "0"), "4:0 6:0 6:0 6:0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cLogoLoop* loop = make({"branding/splash1.png"}, c.ini);
        const cLogo& logo = *loop->getLogos()[0];
        EXPECT_EQ(trace(logo, 4), "2:0 2:0.5 2:1 3:1");
        input->fire(CONTROL_LEFT_DOWN);
        EXPECT_EQ(trace(logo, 4), c.after);
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
}

TEST_F(LogoLoopTest, ShippedSplashesPlayInTurnAndEnd) {
    for (const auto& entry : std::filesystem::directory_iterator(shippedassets::assetsFolder() + "branding"))
        files->files[LMH::String::fromUtf8("branding/" + entry.path().filename().string())];
    shippedassets::addShippedTextures(*resources, "branding");
    resources->addIni("config/logo.ini", shippedassets::readShipped("config/logo.ini"));
    cLogoLoop* loop = new cLogoLoop(root());
    loop->init();
    // The shipped folder yields exactly two splashes.
    ASSERT_EQ(loop->getLogos().size(), 2u);
    int frames = 0;
    // At most 200 frames of 100 ms, twenty seconds, before giving up.
    while (!loop->isFinished() && frames < 200) {
        frame(100);
        ++frames;
        int visible = 0;
        for (const cLogo* logo : loop->getLogos()) visible += logo->isVisible() ? 1 : 0;
        EXPECT_LE(visible, 1) << "one splash at a time";
    }
    EXPECT_TRUE(loop->isFinished());
    // More than 20 frames means the two splashes together lasted over two seconds.
    EXPECT_GT(frames, 20) << "each splash stays a while";
}

}  // namespace
