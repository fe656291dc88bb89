// The debug overlay with the files the game ships (its ini, the system font, the background
// picture), loaded by the real resource and font managers, drawn on OpenGL and read back.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/Device.h"
#include "core/FileSystemFixture.h"
#include "core/Prefs.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostWindow.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "platform/GraphicsFixture.h"
#include "platform/VideoFilesFixture.h"
#include "UiGlStage.h"
#include "ui/DebugText.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"

namespace {

typedef graphicsfixture::VideoFilesTest DebugTextGlTest;

// Resolves the repository root as three directories above this source file and reads the asset
// whole, in binary. A file that cannot be opened gives an empty string, and the caller's
// ASSERT_FALSE then stops the test.
std::string shippedFile(const std::string& relative) {
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "assets" / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Assumes four bytes per pixel in packed rows and averages the first three channels with integer
// division, so 128,128,128 gives 128 and white gives 255. x and y are not range-checked.
int greyAt(const sFrameCapture& capture, int x, int y) {
    const u8* p = &capture.pixels[(std::size_t(y) * capture.width + std::size_t(x)) * 4];
    return (p[0] + p[1] + p[2]) / 3;
}

TEST_F(DebugTextGlTest, ShippedOverlayDrawsItsTextOnTheBackground) {
    // Copies each shipped file under assets/ in the fixture's file tree and stops at the first one
    // that is missing or empty.
    for (const char* name : {"config/common/debug_text.ini", "config/fonts.ini", "fonts/system.lnf", "fonts/system.png",
                             "common/debug_back.png"}) {
        const std::string bytes = shippedFile(name);
        ASSERT_FALSE(bytes.empty()) << name;
        writeFile(std::string("assets/") + name, bytes);
    }
    // Held until the end of the test, though it is never used again by name.
    std::unique_ptr<cFileManager> files = makeManager();

    uifixture::cUiGlStage stage;
    // Set before open, so the overlay built afterwards finds debug features and custom lines on.
    stage.settings.values[{"Debug", "enable_debug_features"}] = "1";
    stage.settings.values[{"Debug", "show_custom_info"}] = "1";
    std::string error;
    ASSERT_TRUE(stage.open("debug text", error)) << error;
    {
        cResourceManager resources;
        cFontManager fonts;
        Debug::DebugText overlay;
        overlay.toggle();
        overlay.addLine(LMH::String("Hello, overlay"));
        overlay.addLine(LMH::String("a second line"));

        // Builds the overlay's text for this frame, then draws and captures it. Each capture is
        // read before the next frame is drawn.
        auto drawFrame = [&]() -> const sFrameCapture& {
            overlay.updateText(&Debug::DebugText::updateControl);
            return stage.drawFrame();
        };
        // The lines are only there for one frame: keep them for the second.
        const sFrameCapture& translucent = drawFrame();
        ASSERT_EQ(translucent.width, 800u);
        const sVector2 size = overlay.getBackgroundSize();
        const sVector2 textSize = overlay.getText()->getTextSize();
        ASSERT_GT(textSize.x, 20.0f);
        ASSERT_GT(textSize.y, 20.0f);
        // Five pixels of margin on each side, which matches the 5 offset of the scan below. A 120
        // by 30 text gives a 130 by 40 background.
        EXPECT_EQ(size.x, textSize.x + 10.0f);
        EXPECT_EQ(size.y, textSize.y + 10.0f);

        // White at alpha 0.5 over black inside the margin, black beyond the background.
        EXPECT_NEAR(greyAt(translucent, 2, 2), 128, 3);
        EXPECT_NEAR(greyAt(translucent, int(size.x) - 2, int(size.y) - 2), 128, 3);
        EXPECT_EQ(greyAt(translucent, int(size.x) + 2, 2), 0);
        EXPECT_EQ(greyAt(translucent, 2, int(size.y) + 2), 0);
        // The glyphs change pixels inside the text's rectangle.
        int changed = 0;
        // Counts pixels inside the text rectangle that differ from the translucent grey by more
        // than 20. More than 20 such pixels means glyphs were drawn.
        for (int y = 5; y < 5 + int(textSize.y); ++y)
            for (int x = 5; x < 5 + int(textSize.x); ++x)
                if (std::abs(greyAt(translucent, x, y) - 128) > 20) ++changed;
        EXPECT_GT(changed, 20);

        // Opaque, then none.
        overlay.cycleBackground();
        // Re-added because the frame already drawn used up the earlier lines.
        overlay.addLine(LMH::String("Hello, overlay"));
        const sFrameCapture& opaque = drawFrame();
        EXPECT_NEAR(greyAt(opaque, 2, 2), 255, 3);
        overlay.cycleBackground();
        overlay.addLine(LMH::String("Hello, overlay"));
        const sFrameCapture& none = drawFrame();
        EXPECT_EQ(greyAt(none, 2, 2), 0);
    }
    // Runs after the scope, so anything queued for release while the overlay and managers were
    // destroyed is flushed before the test ends.
    UI::flushPendingReleases();
}

}  // namespace
