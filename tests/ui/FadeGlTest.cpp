// The shipped fade over a red square, drawn through the real sprite batch on OpenGL and read back
// while it darkens to black and brightens again over its "fade_time", on a clock the test moves.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "UiFakes.h"
#include "UiGlStage.h"
#include "core/Conversions.h"
#include "core/Ini.h"
#include "media/ResourceManager.h"
#include "platform/ImageFiles.h"
#include "platform/VideoFilesFixture.h"
#include "ui/ControlFactory.h"
#include "ui/Fade.h"
#include "ui/UIPasses.h"

namespace {

using uifixture::expectColour;
using uifixture::sRgb;

typedef graphicsfixture::VideoFilesTest FadeGlTest;

// Reads an asset from the source tree's assets folder as raw bytes; a file that cannot be opened
// gives an empty string, which the caller's ASSERT_FALSE turns into a failure naming the file.
std::string shipped(const std::string& relative) {
    std::ifstream in(std::string(PV_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FadeGlTest, TheShippedFadeDarkensToBlackAndBrightensBackOverItsFadeTime) {
    // The fade's own files as shipped, beside a scene of its own.
    for (const char* file : {"config/common/fade.ini", "common/fade.png"}) {
        const std::string bytes = shipped(file);
        ASSERT_FALSE(bytes.empty()) << file;
        // Each shipped file is copied under the same relative path into the test's own assets, so
        // the resource manager finds the fade's real config and texture beside the test scene.
        writeFile(std::string("assets/") + file, bytes);
    }
    writeFile("assets/scene/red.png", imagefiles::makeSolidPng(40, 255, 0, 0));
    writeFile("assets/config/scene.ini", "[square]\ncontrol=picture\npicture=scene/red.png\nposition=400,300\n");
    // The manager is made only after every file is written.
    std::unique_ptr<cFileManager> files = makeManager();

    uifixture::cUiGlStage stage;
    std::string error;
    ASSERT_TRUE(stage.open("fade", error)) << error;
    {
        uifixture::cManualTime time;
        cResourceManager resources;
        resources.load(LMH::String("scene"));
        resources.load(LMH::String("config/scene.ini"));
        resources.load(LMH::String("common/fade.png"));
        resources.load(LMH::String("config/common/fade.ini"));
        // The frame length below is derived from this value, so it must parse and be above zero;
        // with zero every frame would be 0 ms and the fade would never advance.
        f32 fadeTime = 0.0f;
        ASSERT_TRUE(LMH::fromString(
            resources.getIni(LMH::String("config/common/fade.ini"))->getValue("COMMON", "fade_time"), fadeTime));
        ASSERT_GT(fadeTime, 0.0f);
        // The control creators are reset and the built-in ones registered before loading, so
        // "control=picture" in scene.ini can be built; they are unregistered again at the end of
        // the block.
        UI::clearControlCreators();
        UI::registerBuiltinControls();
        Fade::setRateOverride(0.0f);

        uifixture::cScopedRoot scopedRoot;
        UI::cControl* root = scopedRoot.control;
        UI::loadControls(root, *resources.getIni(LMH::String("config/scene.ini")));
        // The fade is created after the scene is loaded, under the same root as the square.
        Fade* fade = new Fade(root);
        fade->init();

        // Frames of a tenth of the fade time: the step ends in the tenth.
        const u32 frameMs = u32(fadeTime * 100.0f + 0.5f);
        // The expected half-way colour is the red channel at brightness 127.5 of 255, rounded to
        // 128.
        const sRgb black{0, 0, 0}, red{255, 0, 0}, halfRed{128, 0, 0};
        // Moves the manual clock, updates every control and draws; each capture is read inside its
        // own block before the next step.
        auto step = [&](u32 milliseconds) -> const sFrameCapture& {
            time.step(milliseconds);
            UI::updateAll();
            return stage.drawFrame();
        };

        {
            // A step of 0 ms draws the current state without moving the clock.
            const sFrameCapture& capture = step(0);
            ASSERT_EQ(capture.width, 800u);
            expectColour(capture, 400, 300, red, "the scene before the fade");
            expectColour(capture, 100, 100, black, "beside the square");
        }

        // Full brightness is set first so the darken starts from 255; four frames then leave the
        // fifth exactly half way through the ten.
        fade->setBrightness(255.0f);
        fade->startDarken(0.0f);
        for (int i = 0; i < 4; ++i) step(frameMs);
        EXPECT_TRUE(fade->isFading());
        {
            // Half way: brightness 127.5 over red.
            const sFrameCapture& capture = step(frameMs);
            EXPECT_NEAR(fade->getBrightness(), 127.5f, 0.5f);
            expectColour(capture, 400, 300, halfRed, "half way to black");
        }
        // The rest of the step: about as many frames again (float steps may need one more).
        int frames = 5;
        while (fade->isFading() && frames < 20) {
            step(frameMs);
            ++frames;
        }
        EXPECT_NEAR(frames, 10, 1) << "darkens over the fade time";
        {
            // Redraws once more after the fade has ended, without moving the clock, to read the
            // final colour.
            const sFrameCapture& capture = step(0);
            EXPECT_EQ(fade->getBrightness(), 0.0f);
            expectColour(capture, 400, 300, black, "darkened");
            expectColour(capture, 10, 10, black, "darkened, the corner");
        }

        fade->startBrighten(0.0f);
        // The count starts again for the brighten, which runs from the brightness of 0 left by the
        // darken.
        frames = 0;
        while (fade->isFading() && frames < 20) {
            step(frameMs);
            ++frames;
        }
        EXPECT_NEAR(frames, 10, 1) << "brightens over the fade time";
        {
            const sFrameCapture& capture = step(0);
            EXPECT_EQ(fade->getBrightness(), 255.0f);
            expectColour(capture, 400, 300, red, "brightened: the scene under the fade");
            expectColour(capture, 100, 100, black, "brightened, beside the square");
        }
        UI::unregisterBuiltinControls();
    }
}

}  // namespace
