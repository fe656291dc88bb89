// A screen built from an ini file by the control factory, drawn by the toolkit's draw pass
// through the real sprite batch on OpenGL, and read back.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Device.h"
#include "core/FileSystemFixture.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "media/ResourceManager.h"
#include "platform/GraphicsFixture.h"
#include "platform/GraphicsLibraries.h"
#include "platform/VideoFilesFixture.h"
#include "UiGlStage.h"
#include "platform/ImageFiles.h"
#include "ui/ControlFactory.h"
#include "ui/UIPasses.h"

namespace {

using imagefiles::makeSolidPng;

// Positions are the controls' centres (pictures are centred by default). The panel moves its
// children by (100, 0) and halves their alpha only for "faded" (which sets its own alpha).
const char kScreen[] =
    "[PANEL]\ncontrol=picture\nposition=100,0\n"
    // Overlapping squares: "over" is deeper in the file's name order but drawn above "under".
    "[over]\ncontrol=picture\nparent=PANEL\npicture=ui/blue.png\nposition=120,100\ndeep=2\n"
    "[under]\ncontrol=picture\nparent=PANEL\npicture=ui/red.png\nposition=100,100\ndeep=1\n"
    "[turned]\ncontrol=picture\nparent=PANEL\npicture=ui/green.png\nposition=300,300\nangle=45\n"
    "[faded]\ncontrol=picture\nparent=PANEL\npicture=ui/white.png\nposition=500,100\nalpha=128\n"
    "[hidden]\ncontrol=picture\nparent=PANEL\npicture=ui/white.png\nposition=500,300\nvisible=0\n";

typedef graphicsfixture::VideoFilesTest UiDrawGlTest;

using uifixture::expectColour;
using uifixture::sRgb;

TEST_F(UiDrawGlTest, AScreenFromAnIniFileIsDrawnWhereItsKeysSay) {
    writeFile("assets/ui/red.png", makeSolidPng(40, 255, 0, 0));
    writeFile("assets/ui/blue.png", makeSolidPng(40, 0, 0, 255));
    writeFile("assets/ui/green.png", makeSolidPng(40, 0, 255, 0));
    writeFile("assets/ui/white.png", makeSolidPng(40, 255, 255, 255));
    writeFile("assets/config/screen.ini", kScreen);
    std::unique_ptr<cFileManager> files = makeManager();

    uifixture::cUiGlStage stage;
    std::string error;
    ASSERT_TRUE(stage.open("ui", error)) << error;
    {
        cResourceManager resources;
        resources.load(LMH::String("ui"));
        resources.load(LMH::String("config/screen.ini"));
        UI::clearControlCreators();
        UI::registerBuiltinControls();

        uifixture::cScopedRoot scopedRoot;
        UI::cControl* root = scopedRoot.control;
        const UI::cControlMap map = UI::loadControls(root, *resources.getIni(LMH::String("config/screen.ini")));
        ASSERT_EQ(map.size(), 6u);
        ASSERT_NE(map.find(LMH::String("turned")), nullptr);

        UI::updateAll();
        const sFrameCapture& capture = stage.drawFrame();
        ASSERT_EQ(capture.width, 800u);

        const sRgb black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
        // Squares of 40 centred on their positions, moved by the panel.
        expectColour(capture, 185, 100, red, "under, left of the overlap");
        expectColour(capture, 210, 100, blue, "the overlap: the deeper control on top");
        expectColour(capture, 235, 100, blue, "over, right part");
        expectColour(capture, 178, 100, black, "left of both");
        // Turned by 45 degrees about its centre (400, 300): the corners of the unturned square
        // are empty, the tips of the diamond (28.3 from the centre) are filled.
        expectColour(capture, 400, 300, green, "turned, centre");
        expectColour(capture, 425, 300, green, "turned, 3 inside the right tip");
        expectColour(capture, 400, 275, green, "turned, 3 inside the top tip");
        expectColour(capture, 417, 317, black, "turned, where the unturned corner would be");
        expectColour(capture, 383, 283, black, "turned, the other unturned corner");
        // Alpha 128 over black.
        expectColour(capture, 600, 100, sRgb{128, 128, 128}, "faded");
        expectColour(capture, 600, 300, black, "hidden");

    }
}

}  // namespace
