// The mouse cursor in a real window: made under the test's root control from a cursor.ini and
// PNG files written by the test, it changes its look over a hovered, button-like area. In
// software mode the picture drawn through OpenGL is read back at the pointer; in hardware mode
// the cursor SDL was given is checked.
#include <SDL.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Device.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostCursor.h"
#include "host/HostWindow.h"
#include "media/ResourceManager.h"
#include "platform/GraphicsFixture.h"
#include "platform/ImageFiles.h"
#include "platform/VideoFilesFixture.h"
#include "UiGlStage.h"
#include "ui/Cursor.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"

namespace {

using uifixture::pixelAt;
using uifixture::sRgb;

// Builds an in-memory PNG of size × size pixels in one colour.
std::string solidPng(u32 size, sRgb colour) {
    return imagefiles::makeSolidPng(size, u8(colour.r), u8(colour.g), u8(colour.b));
}

// A distinct colour for each cursor look, so one read-back pixel shows which picture is on screen.
// kButton and kBlack are what may lie under a cursor that is not drawn.
const sRgb kNormal{255, 0, 0}, kActive{0, 255, 0}, kPressed{0, 0, 255}, kButton{128, 128, 128}, kBlack{0, 0, 0};

// All three looks share the hotspot 4,4 in both software and hardware mode.
const char kCursorIni[] =
    "[COMMON]\ndeep=1000\n"
    "[NORMAL]\n"
    "software_picture_normal=cursor/normal.png\nsoftware_hotspot_normal=4,4\nhardware_hotspot_normal=4,4\n"
    "software_picture_active=cursor/active.png\nsoftware_hotspot_active=4,4\nhardware_hotspot_active=4,4\n"
    "software_picture_pressed=cursor/pressed.png\nsoftware_hotspot_pressed=4,4\nhardware_hotspot_pressed=4,4\n";

// A button-like area: while the mouse is over its picture it asks for the active cursor, as
// buttons do, in every frame.
class cHoverArea : public UI::cPicture {
public:
    using cPicture::cPicture;
    // The request is made in every update while the pointer is inside the 50-pixel rectangle. In
    // the first frame outside it, the cursor goes back to the normal look.
    void update() override {
        cPicture::update();
        if (hitTestRect(sRect(-50, -50, 50, 50), 0)) iInput::getInstance()->setCursorActive(true);
    }
};

// SDL's back end, with the colour of every cursor made through it remembered.
class cWatchedSdlCursors : public Host::CursorBackend {
public:
    explicit cWatchedSdlCursors(Host::CursorBackend& sdl) : m_sdl(sdl) {}
    Host::Cursor* createSystemArrow() override { return m_sdl.createSystemArrow(); }
    // The colour comes from the first pixel in BGRA order, so index 2 is red. The pictures are
    // solid, so one pixel stands for the whole cursor.
    Host::Cursor* createColorCursor(const std::uint8_t* bgra, int width, int height, int hotX, int hotY) override {
        Host::Cursor* cursor = m_sdl.createColorCursor(bgra, width, height, hotX, hotY);
        colours[cursor] = sRgb{bgra[2], bgra[1], bgra[0]};
        return cursor;
    }
    // lastSet keeps the cursor last handed to SDL, so the hardware test can compare it with
    // SDL_GetCursor.
    void setCursor(Host::Cursor* cursor) override {
        lastSet = cursor;
        m_sdl.setCursor(cursor);
    }
    void hideCursor() override { m_sdl.hideCursor(); }
    bool getWindowSizes(int& w, int& h, int& dw, int& dh) override { return m_sdl.getWindowSizes(w, h, dw, dh); }
    bool clipCursor(const Host::PointerRect& rect) override { return m_sdl.clipCursor(rect); }
    void unclipCursor() override { m_sdl.unclipCursor(); }

    std::map<const Host::Cursor*, sRgb> colours;
    Host::Cursor* lastSet = nullptr;

private:
    Host::CursorBackend& m_sdl;
};

class CursorGlTest : public graphicsfixture::VideoFilesTest {
protected:
    void SetUp() override {
        VideoFilesTest::SetUp();
        // A skipped fixture has no video to write files or build cursors for.
        if (IsSkipped()) return;
        writeFile("assets/cursor/normal.png", solidPng(32, kNormal));
        writeFile("assets/cursor/active.png", solidPng(32, kActive));
        writeFile("assets/cursor/pressed.png", solidPng(32, kPressed));
        writeFile("assets/ui/button.png", solidPng(100, kButton));
        writeFile("assets/config/common/cursor.ini", kCursorIni);
        settings.values[{"Graphics", "width"}] = "800";
        settings.values[{"Graphics", "height"}] = "600";
        settings.values[{"Graphics", "fullscreen"}] = "0";
        // Cleared first, so getCursorBackend yields the SDL back end rather than a watcher left
        // from an earlier test.
        Host::setCursorBackend(nullptr);
        watched = std::make_unique<cWatchedSdlCursors>(Host::getCursorBackend());
        Host::setCursorBackend(watched.get());
    }
    void TearDown() override {
        // Unhooked before the fixture's watcher is destroyed, so no back end pointer outlives it.
        Host::setCursorBackend(nullptr);
        VideoFilesTest::TearDown();
    }

    // Runs the cursor over the area and back in a real window, checking each frame with check.
    template <class Check>
    void runOverTheButton(bool hardware, const Check& check) {
        std::unique_ptr<cFileManager> files = makeManager();
        cPrefs prefs(false);
        cDevice device;
        Host::Window window;
        std::string error;
        ASSERT_TRUE(window.create("cursor", 800, 600, error)) << error;
        window.show();
        {
            SDL_Window* native = window.native();
            cGraphics graphics([native](std::string& reason) { return Host::createGlGraphicsDevice(native, reason); });
            cResourceManager resources;
            resources.load(LMH::String("cursor"));
            resources.load(LMH::String("ui"));
            resources.load(LMH::String("config/common/cursor.ini"));

            // The root is switched on in every flag, so the hover area under it gets updates and
            // input.
            UI::cControl* root = new UI::cControl(nullptr);
            root->show();
            root->enable();
            root->activate();
            UI::setRootControl(root);
            // Made first, so it is updated before the cursor in each frame.
            cHoverArea* button = new cHoverArea(root);
            button->init();
            button->setTextureName(LMH::String("ui/button.png"));
            button->setPosition(sVector2(300, 300));
            button->show();
            button->enable();
            button->activate();

            // The pointer starts away from the button before the cursor is made.
            input.mouse = sVector2(100, 100);
            UI::cCursor* cursor = static_cast<UI::cCursor*>(UI::createPlatformCursor());
            cursor->loadCursorSet(0, LMH::String("NORMAL"));
            cursor->setHardware(hardware);
            cursor->setCursorSet(0);

            // Press and release happen over the button: pressing shows the pressed look, and
            // releasing returns to the active look while the pointer stays over it.
            const struct {
                sVector2 mouse;
                bool press, release;
                sRgb look;
                const char* what;
            } frames[] = {
                {sVector2(100, 100), false, false, kNormal, "away from the button"},
                {sVector2(300, 300), false, false, kActive, "over the button"},
                {sVector2(320, 280), false, false, kActive, "still over it"},
                {sVector2(320, 280), true, false, kPressed, "pressed over it"},
                {sVector2(320, 280), false, true, kActive, "released over it"},
                {sVector2(500, 120), false, false, kNormal, "away again"},
            };
            for (const auto& f : frames) {
                input.mouse = f.mouse;
                if (f.press) input.fire(CONTROL_LEFT_DOWN);
                if (f.release) input.fire(CONTROL_LEFT_UP);
                // Update, then draw, then capture, so each check sees the frame that this mouse
                // position and these events produced.
                UI::updateAll();
                graphics.beginFrame();
                graphics.lockBatch();
                UI::drawAll();
                graphics.unlockBatch();
                graphics.setSkipPresent();
                graphics.present();
                check(graphics.saveTexture(), *cursor, f.mouse, f.look, f.what);
            }

            // The root is unset before it is released, and resources are unloaded in the reverse
            // order of loading.
            UI::setRootControl(nullptr);
            UI::releaseControl(root);
            UI::flushPendingReleases();
            resources.unload(LMH::String("config/common/cursor.ini"));
            resources.unload(LMH::String("ui"));
            resources.unload(LMH::String("cursor"));
        }
        // Runs after the inner block closes, so the graphics device and resources made on this
        // window are already gone.
        window.destroy();
    }

    graphicsfixture::cTableSettings settings;
    uifixture::cFakeInput input;
    std::unique_ptr<cWatchedSdlCursors> watched;
};


// A tolerance of 2 per channel allows for colour rounding in the read-back.
bool near(sRgb a, sRgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

std::string text(sRgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

TEST_F(CursorGlTest, SoftwareCursorIsDrawnAtThePointerWithTheLookOfTheFrame) {
    runOverTheButton(false, [](const sFrameCapture& capture, UI::cCursor&, sVector2 mouse, sRgb look,
                               const char* what) {
        ASSERT_EQ(capture.width, 800u) << what;
        const int x = int(mouse.x), y = int(mouse.y);
        // The hotspot (4, 4) sits on the pointer: the 32 x 32 picture spans -4 to +27 around it.
        EXPECT_TRUE(near(pixelAt(capture, x, y), look)) << what << ": " << text(pixelAt(capture, x, y));
        EXPECT_TRUE(near(pixelAt(capture, x + 26, y + 26), look)) << what;
        EXPECT_TRUE(near(pixelAt(capture, x - 4, y - 4), look)) << what;
        // x - 6 lies beyond the picture's -4 edge and x + 30 beyond its +27 edge.
        EXPECT_FALSE(near(pixelAt(capture, x - 6, y - 6), look)) << what << ": left of the picture";
        EXPECT_FALSE(near(pixelAt(capture, x + 30, y + 30), look)) << what << ": right of the picture";
        // In software mode the desktop pointer must be hidden while the cursor is drawn.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << what << ": the desktop pointer is hidden";
    });
}

TEST_F(CursorGlTest, HardwareCursorIsTheSdlCursorOfTheLookOfTheFrame) {
    cWatchedSdlCursors* cursors = nullptr;
    runOverTheButton(true, [&](const sFrameCapture& capture, UI::cCursor&, sVector2 mouse, sRgb look,
                               const char* what) {
        cursors = watched.get();
        // Every frame must have handed some cursor to SDL.
        ASSERT_NE(cursors->lastSet, nullptr) << what;
        EXPECT_EQ(SDL_GetCursor(), Host::nativeCursor(cursors->lastSet)) << what;
        ASSERT_NE(Host::nativeCursor(cursors->lastSet), nullptr) << what;
        EXPECT_TRUE(near(cursors->colours[cursors->lastSet], look))
            << what << ": " << text(cursors->colours[cursors->lastSet]);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << what;
        // Nothing is drawn for the pointer.
        const sRgb under = pixelAt(capture, int(mouse.x) + 8, int(mouse.y) + 8);
        // No software picture is drawn, so the pixel beside the pointer is either the black
        // background or the grey button.
        EXPECT_TRUE(near(under, kBlack) || near(under, kButton)) << what << ": " << text(under);
    });
}

}  // namespace
