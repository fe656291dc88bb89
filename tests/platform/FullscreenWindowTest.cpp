// Full screen and back on a real window, on an X server of this test's own (so the window
// manager it starts disturbs no other test), once without a window manager and once with one:
// the picture fills the window as the desktop really sized it, and a click on a button's place on
// screen reaches the button.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Capture.h"
#include "core/Color.h"
#include "core/Event.h"
#include "core/Matrix3.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "host/InputDevices.h"
#include "platform/GraphicsFixture.h"
#include "platform/GraphicsLibraries.h"
#include "platform/ImageHelper.h"
#include "platform/Input.h"
#include "platform/Texture.h"
#include "platform/XdoTool.h"

// Last: Xlib defines None and Bool, which GoogleTest's headers use as names.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using gameprogram::cCapture;
using gameprogram::sRgb;

// Rounds of pumping (each waits at most 100 ms for an event) before a wait counts as failed: far
// more than a working run takes.
const int kFullscreenPatience = 300;
// The longest the X server or the window manager may take to come up.
const int kServerStartMs = 60000;

// The program's path when it is on PATH; empty otherwise.
std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= paths.size()) {
        std::size_t to = paths.find(':', from);
        if (to == std::string::npos) to = paths.size();
        const std::string candidate = paths.substr(from, to - from) + "/" + name;
        if (to > from && access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return std::string();
}

// Output to /dev/null; other open descriptors are inherited (Xvfb's -displayfd pipe).
pid_t spawnQuiet(const std::vector<std::string>& arguments) {
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stopProcess(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

// A 4 x 4 white image made in code, tinted by the vertex colour.
class cWhiteImage : public iImageHelper {
public:
    cWhiteImage(ImageSizeCallback* size, ImagePixelCallback* pixels) : m_size(size), m_pixels(pixels) {
        m_texels.fill(255);
    }
    ~cWhiteImage() override {
        delete m_size;
        delete m_pixels;
    }
    void decode(sPoint& imageSize, sPoint& textureSize) override {
        m_size->invoke(this, 4, 4, TF_BGRA_8);
        m_pixels->invoke(this, 0, 0, 4, 4, m_texels.data());
        imageSize = textureSize = sPoint(4, 4);
    }

private:
    std::array<u8, 64> m_texels;
    ImageSizeCallback* m_size;
    ImagePixelCallback* m_pixels;
};

iImageHelper* makeWhiteImage(const LMH::String&, ImageSizeCallback* size, ImagePixelCallback* pixels) {
    return new cWhiteImage(size, pixels);
}

struct sButtonPresses {
    cInput* input = nullptr;
    int downs = 0;
    sVector2 downAt;
    void onLeftDown() {
        ++downs;
        downAt = input->getMousePosition();
    }
};

struct sWindowManagerCase {
    const char* name;
    const char* windowManager;  // empty: none
};

// The case's name in test listings, not its bytes.
void PrintTo(const sWindowManagerCase& c, std::ostream* out) { *out << c.name; }

class FullscreenWindowTest : public graphicsfixture::GraphicsTest,
                             public ::testing::WithParamInterface<sWindowManagerCase> {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        const std::string server = findProgram("Xvfb");
        if (server.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
        std::string manager;
        if (*GetParam().windowManager) {
            manager = findProgram(GetParam().windowManager);
            if (manager.empty())
                GTEST_SKIP() << "the window manager " << GetParam().windowManager
                             << " is not installed (scripts/deps.sh installs it)";
        }
        startServer(server);
        if (HasFatalFailure()) return;
        if (!manager.empty()) startWindowManager(manager);
        if (HasFatalFailure()) return;

        std::string why;
        ASSERT_TRUE(startTestVideo(why)) << why;
        m_videoStarted = true;
        ASSERT_EQ(std::string(SDL_GetCurrentVideoDriver()), "x11");
        setImageSourceFactory(&makeWhiteImage);

        set("Graphics", "width", "1024");
        set("Graphics", "height", "768");
        prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String("0"), -1);
        ASSERT_TRUE(m_window.create("fullscreen test", 1024, 768, why)) << why;
        m_window.show();
        SDL_Window* native = m_window.native();
        graphics = std::make_unique<cGraphics>(
            [native](std::string& reason) { return Host::createGlGraphicsDevice(native, reason); });
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(native, &info)) << SDL_GetError();
        m_display = info.info.x11.display;
        m_xWindow = info.info.x11.window;
        m_windowId = std::to_string(m_xWindow);

        Host::EventPump* pump = &m_pump;
        m_input.reset(new cInput(m_deactivate, [pump] {
            return Host::createPumpInputDevices(
                [pump](std::vector<Host::InputRecord>& records) { pump->takeInput(records); }, false);
        }));
        m_textureData = std::make_unique<cTextureData>(LMH::String("white"));
        ASSERT_NE(m_textureData->getDeviceTexture(), nullptr);
        m_texture = std::make_unique<cTexture>(LMH::String("white"), m_textureData.get(), sPoint(4, 4), sVector2(),
                                               sVector2(4, 4), sVector2(), sVector2(4, 4), false);
    }

    void TearDown() override {
        m_input.reset();
        m_texture.reset();
        m_textureData.reset();
        setImageSourceFactory(nullptr);
        graphics.reset();
        m_window.destroy();
        if (m_videoStarted) Host::quitSdl();
        stopProcess(m_windowManager);
        stopProcess(m_server);
        if (!m_oldDisplay.empty()) setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        GraphicsTest::TearDown();
    }

    // A 1280 x 1024 true-colour screen on a display number the server picks itself; it never
    // resets (a reset when the last client leaves drops one that is just connecting).
    void startServer(const std::string& server) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        m_server = spawnQuiet({server, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"});
        close(fds[1]);
        ASSERT_GT(m_server, 0) << "Xvfb could not be started";
        std::string number;
        pollfd wait = {fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, kServerStartMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb reported no display";
        if (const char* old = std::getenv("DISPLAY")) m_oldDisplay = old;
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    // Started before SDL's video, which asks at start-up whether a window manager is there.
    void startWindowManager(const std::string& manager) {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const Window root = DefaultRootWindow(display);
        XSelectInput(display, root, PropertyChangeMask);
        XSync(display, False);
        m_windowManager = spawnQuiet({manager, "--sm-disable"});
        ASSERT_GT(m_windowManager, 0);
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServerStartMs);
        bool ready = false;
        while (!ready && std::chrono::steady_clock::now() < deadline) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, root, check, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                                   &data) == Success) {
                ready = count > 0;
                if (data) XFree(data);
            }
            if (ready) break;
            // Woken by the next property change on the root window.
            pollfd wait = {ConnectionNumber(display), POLLIN, 0};
            if (XPending(display) == 0) poll(&wait, 1, 1000);
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
        XCloseDisplay(display);
        ASSERT_TRUE(ready) << GetParam().windowManager << " did not come up";
    }

    // One round of the main loop: the window's messages (a size change told to the graphics
    // service, as the platform does), the input, and a frame of the test picture shown.
    void runFrame() {
        SDL_WaitEventTimeout(nullptr, 100);
        Host::Event event;
        while (m_pump.poll(event)) {
            if (event.kind == Host::EventKind::Resized) graphics->windowResized();
            if (event.kind == Host::EventKind::FocusGained) m_focused = true;
            if (event.kind == Host::EventKind::FocusLost) m_focused = false;
            if (event.kind == Host::EventKind::MouseMove) m_pointer = sPoint(event.x, event.y);
        }
        m_input->update();
        drawPicture();
    }

    template <class Condition>
    bool runUntil(const Condition& done) {
        for (int i = 0; i < kFullscreenPatience; ++i) {
            if (done()) return true;
            runFrame();
        }
        return done();
    }

    // The window's size as the X server has it.
    sPoint realWindowSize() {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, m_xWindow, &attributes)) return sPoint(0, 0);
        return sPoint(attributes.width, attributes.height);
    }

    sVector2 logicalSize() const {
        return sVector2(static_cast<f32>(graphics->getWidth()), static_cast<f32>(graphics->getHeight()));
    }
    // The button: 200 x 100 logical units to the right of the centre and down.
    sRect buttonRect() const {
        const sVector2 size = logicalSize();
        return sRect(size.x * 0.5f + 100.0f, size.y * 0.5f + 80.0f, size.x * 0.5f + 300.0f, size.y * 0.5f + 180.0f);
    }

    void quad(f32 x0, f32 y0, f32 x1, f32 y1, const sColor& colour) {
        const sMatrix3 transform(sVector2((x0 + x1) / 2, (y0 + y1) / 2));
        sSpriteSource source;
        source.texture = m_texture.get();
        sSpriteGeometry geometry;
        geometry.x1 = x1 - x0;
        geometry.y1 = y1 - y0;
        geometry.transform = &transform;
        geometry.r = colour.r;
        geometry.g = colour.g;
        geometry.b = colour.b;
        geometry.a = colour.a;
        graphics->drawSprite(source, geometry);
    }

    // Grey over the whole logical screen, a coloured 32-unit square in each corner and the
    // button in magenta.
    void drawPicture() {
        const sVector2 size = logicalSize();
        const sRect button = buttonRect();
        graphics->beginFrame();
        graphics->lockBatch();
        quad(0, 0, size.x, size.y, sColor(0.5f, 0.5f, 0.5f, 1));
        quad(0, 0, 32, 32, sColor(1, 0, 0, 1));
        quad(size.x - 32, 0, size.x, 32, sColor(0, 1, 0, 1));
        quad(0, size.y - 32, 32, size.y, sColor(0, 0, 1, 1));
        quad(size.x - 32, size.y - 32, size.x, size.y, sColor(1, 1, 0, 1));
        quad(button.left, button.top, button.right, button.bottom, sColor(1, 0, 1, 1));
        graphics->unlockBatch();
        graphics->present();
    }

    void switchTo(bool fullscreen) {
        prefs->setString(LMH::String("Graphics::fullscreen"), LMH::String(fullscreen ? "1" : "0"), -1);
        graphics->requestReset();
        // A window manager carries the switch out in its own time (and the graphics service
        // follows the size change); without one nothing more happens after the reset.
        const bool managed = *GetParam().windowManager != 0;
        const sPoint wanted = fullscreen ? sPoint(1280, 1024) : sPoint(1024, 768);
        const bool settled = runUntil([&] {
            const sPoint real = realWindowSize();
            return graphics->isFullscreen() == fullscreen && graphics->isDeviceReady() &&
                   (!managed || (real == wanted && graphics->getBackBufferSize() == real));
        });
        ASSERT_TRUE(settled) << "the window is " << realWindowSize().x << " x " << realWindowSize().y
                             << ", the back buffer " << graphics->getBackBufferWidth() << " x "
                             << graphics->getBackBufferHeight();
    }

    // The picture as the X server shows it fills the window: each corner's colour lands at that
    // corner of the logical screen fitted into the window's real size, the middle is grey.
    void expectPictureFillsTheWindow() {
        runFrame();
        const sPoint real = realWindowSize();
        cCapture shot;
        std::string error;
        const sVector2 size = logicalSize();
        ASSERT_TRUE(gameprogram::captureWindow(m_display, m_xWindow,
                                               sPoint(static_cast<i32>(size.x), static_cast<i32>(size.y)), shot,
                                               error))
            << error;
        ASSERT_EQ(shot.getWidth(), real.x);
        ASSERT_EQ(shot.getHeight(), real.y);
        const struct {
            const char* where;
            sVector2 point;
            sRgb colour;
        } spots[] = {
            {"top left", sVector2(16, 16), sRgb{255, 0, 0}},
            {"top right", sVector2(size.x - 16, 16), sRgb{0, 255, 0}},
            {"bottom left", sVector2(16, size.y - 16), sRgb{0, 0, 255}},
            {"bottom right", sVector2(size.x - 16, size.y - 16), sRgb{255, 255, 0}},
            {"middle", sVector2(size.x / 2, size.y / 2), sRgb{128, 128, 128}},
        };
        for (const auto& spot : spots) {
            const sRgb seen = shot.at(spot.point);
            EXPECT_TRUE(gameprogram::isNear(seen, spot.colour, 2))
                << spot.where << ": " << gameprogram::toText(seen) << " in a window of " << real.x << " x " << real.y;
        }
    }

    // A click where the button shows on screen reaches the button.
    void expectClickReachesTheButton() {
        if (!m_focused) {
            ASSERT_EQ(graphicsfixture::xdotool(m_display, {"windowfocus", "--sync", m_windowId}), 0)
                << "xdotool is needed (scripts/deps.sh installs it)";
            ASSERT_TRUE(runUntil([&] { return m_focused; })) << "the window never got the focus";
        }
        const sRect button = buttonRect();
        const gameprogram::sScreenMapping mapping =
            gameprogram::sScreenMapping::fit(realWindowSize(), sPoint(static_cast<i32>(logicalSize().x),
                                                                      static_cast<i32>(logicalSize().y)));
        const sPoint target = mapping.toPixel(sVector2((button.left + button.right) / 2, (button.top + button.bottom) / 2));
        // Not xdotool's --sync: it waits for a move that never comes when the pointer is there already.
        if (m_pointer != target) {
            ASSERT_EQ(graphicsfixture::xdotool(m_display, {"mousemove", "--window", m_windowId,
                                                           std::to_string(target.x), std::to_string(target.y)}),
                      0);
            ASSERT_TRUE(runUntil([&] { return m_pointer == target; })) << "the pointer's move never arrived";
        }
        sButtonPresses presses;
        presses.input = m_input.get();
        m_input->addButtonHandler(CONTROL_LEFT_DOWN,
                                  new MethodDelegate0<sButtonPresses, void>(&presses, &sButtonPresses::onLeftDown));
        ASSERT_EQ(graphicsfixture::xdotool(m_display, {"click", "1"}), 0);
        const bool clicked = runUntil([&] { return presses.downs > 0; });
        m_input->clearButtonHandlers(CONTROL_LEFT_DOWN);
        ASSERT_TRUE(clicked) << "the click never arrived";
        EXPECT_TRUE(presses.downAt.x >= button.left && presses.downAt.x < button.right &&
                    presses.downAt.y >= button.top && presses.downAt.y < button.bottom)
            << "clicked at window pixel " << target.x << ", " << target.y << ": the input saw " << presses.downAt.x
            << ", " << presses.downAt.y << "; the button spans " << button.left << ", " << button.top << " to "
            << button.right << ", " << button.bottom;
    }

    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_oldDisplay;
    bool m_videoStarted = false;
    Host::Window m_window;
    Display* m_display = nullptr;
    unsigned long m_xWindow = 0;
    std::string m_windowId;
    Host::EventPump m_pump;
    cEvent m_deactivate;
    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cTextureData> m_textureData;
    std::unique_ptr<cTexture> m_texture;
    bool m_focused = false;
    sPoint m_pointer = sPoint(-1, -1);
};

TEST_P(FullscreenWindowTest, ThePictureFillsTheRealWindowAndClicksReachTheirButtons) {
    ASSERT_TRUE(runUntil([&] { return m_window.isVisible() && realWindowSize() == sPoint(1024, 768); }));
    expectPictureFillsTheWindow();
    expectClickReachesTheButton();

    {
        SCOPED_TRACE("full screen");
        switchTo(true);
        if (HasFatalFailure()) return;
        expectPictureFillsTheWindow();
        expectClickReachesTheButton();
    }
    {
        SCOPED_TRACE("back to the window");
        switchTo(false);
        if (HasFatalFailure()) return;
        EXPECT_EQ(realWindowSize(), sPoint(1024, 768));
        expectPictureFillsTheWindow();
        expectClickReachesTheButton();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, FullscreenWindowTest,
                         ::testing::Values(sWindowManagerCase{"WithoutAWindowManager", ""},
                                           sWindowManagerCase{"WithOpenbox", "openbox"}),
                         [](const ::testing::TestParamInfo<sWindowManagerCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
