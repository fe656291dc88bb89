/*
 * Runs a real SDL window through its whole life under the offscreen driver and, when DISPLAY is
 * set, under X11. The steps are: hidden creation at a fixed size with OpenGL, icons from a BMP
 * file and from raw RGBA pixels, show, minimize and restore, fullscreen on and off, a pushed close
 * event arriving as Host::EventKind::Close, then hiding and destroying. VideoDriver sets
 * SDL_VIDEODRIVER and starts events and then video for one scope, and its destructor quits SDL, so
 * each driver starts afresh. Two more tests expect a failed video start-up, from an unknown driver
 * or from no display variables, to give a non-empty error and leave SDL's video part
 * uninitialised.
 */
#include <gtest/gtest.h>

#include <SDL.h>


#include <cstdlib>
#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "GraphicsLibraries.h"

namespace {

// SDL started for one test with a chosen video driver, stopped again at its end.
class VideoDriver {
public:
    // Events must start before video, so video is tried only when events started. A video failure
    // is kept as a note rather than failing the test, since a machine may lack the driver.
    explicit VideoDriver(const char* driver) {
        keepGraphicsLibrariesLoaded();
        // The driver is chosen through the environment before SDL starts; the third argument 1
        // overwrites any value already set.
        setenv("SDL_VIDEODRIVER", driver, 1);
        std::string error;
        m_events = Host::initEvents(error);
        EXPECT_TRUE(m_events) << error;
        m_video = m_events && Host::initVideo(m_error);
    }
    // SDL is quit before the variable is cleared, so the next VideoDriver, or the next test, can
    // start SDL again with another driver.
    ~VideoDriver() {
        Host::quitSdl();
        unsetenv("SDL_VIDEODRIVER");
    }
    bool ready() const { return m_video; }
    const std::string& error() const { return m_error; }

private:
    bool m_events = false;
    bool m_video = false;
    std::string m_error;
};

// Drains the queue a few times so the window system's answers come in.
std::vector<Host::Event> pumpFor(Host::EventPump& pump, int passes) {
    std::vector<Host::Event> events;
    for (int i = 0; i < passes; ++i) {
        Host::Event e;
        while (pump.poll(e)) events.push_back(e);
        // Each pass empties the queue and then waits 5 ms, so five passes give the window system
        // about 25 ms to answer show, minimize or restore.
        SDL_Delay(5);
    }
    return events;
}

void exerciseWindow(const char* driver) {
    Host::Window window;
    std::string error;
    // The title holds non-ASCII UTF-8 bytes, and the check below expects SDL to hand them back
    // unchanged.
    ASSERT_TRUE(window.create("Plattervale \xE2\x9C\x93", 320, 200, error)) << driver << ": " << error;
    ASSERT_TRUE(window.isOpen());
    ASSERT_NE(window.native(), nullptr);
    EXPECT_NE(window.id(), 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(window.native()), "Plattervale \xE2\x9C\x93");
    int w = 0, h = 0;
    SDL_GetWindowSize(window.native(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // The window must be fixed in size and made for OpenGL; the sixteen-bit request at the end
    // must keep the OpenGL flag too.
    EXPECT_FALSE(SDL_GetWindowFlags(window.native()) & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(SDL_GetWindowFlags(window.native()) & SDL_WINDOW_OPENGL);
    EXPECT_FALSE(window.isVisible()) << "created hidden, shown by the caller";

    // The icon path is built from PV_SOURCE_DIR; for a name that isn't there, setIconFromBmp must
    // return false rather than throw.
    EXPECT_TRUE(window.setIconFromBmp(std::string(PV_SOURCE_DIR) + "/assets/icon.bmp"));
    EXPECT_FALSE(window.setIconFromBmp(std::string(PV_SOURCE_DIR) + "/assets/no-such-icon.bmp"));
    // 2 * 2 * 4 bytes: four pixels of four channels each, handed to setIcon with their width and
    // height.
    const std::uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};
    EXPECT_TRUE(window.setIcon(pixels, 2, 2));

    Host::EventPump pump;
    // isVisible must turn true straight after show(), without waiting for the queue.
    window.show();
    EXPECT_TRUE(window.isVisible());
    pumpFor(pump, 5);

    // Without a window manager a minimize request may be ignored; a restore must leave the
    // window in its normal state either way.
    window.minimize();
    pumpFor(pump, 5);
    window.restore();
    pumpFor(pump, 5);
    EXPECT_FALSE(window.isMinimized());
    window.raise();

    EXPECT_TRUE(window.setFullscreen(true, error)) << error;
    EXPECT_TRUE(window.isFullscreen());
    EXPECT_TRUE(window.setFullscreen(false, error)) << error;
    EXPECT_FALSE(window.isFullscreen());
    pumpFor(pump, 5);

    // The close button of this window reaches the platform as Close.
    SDL_Event close;
    // SDL_zero clears the whole union, so only type, event and windowID carry values; windowID
    // ties the close to this window.
    SDL_zero(close);
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = window.id();
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    bool closed = false;
    // One pass is enough, since the event was pushed onto the queue directly; closed stays true
    // once any Close has been seen.
    for (const Host::Event& e : pumpFor(pump, 1)) closed = closed || e.kind == Host::EventKind::Close;
    EXPECT_TRUE(closed);

    window.hide();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isOpen()) << "hiding keeps the window for the graphics release";
    // After destroy the window reports no id (0), and the same object can be created again below.
    window.destroy();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.id(), 0u);

    // A 16-bit colour buffer is only a wish: the window opens whatever the desktop offers.
    window.preferSixteenBitColor(true);
    ASSERT_TRUE(window.create("sixteen bits", 320, 200, error)) << driver << ": " << error;
    EXPECT_TRUE(SDL_GetWindowFlags(window.native()) & SDL_WINDOW_OPENGL);
    window.destroy();
}

TEST(HostWindow, RealWindowUnderOffscreenAndX11) {
    int ran = 0;
    std::string notes;
    {
        // The block ends VideoDriver's scope, so SDL is quit before the X11 driver is tried.
        VideoDriver video("offscreen");
        if (video.ready()) {
            exerciseWindow("offscreen");
            ++ran;
        } else {
            notes += "offscreen: " + video.error() + "; ";
        }
    }
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display at all.
    if (display && *display) {
        VideoDriver video("x11");
        if (video.ready()) {
            exerciseWindow("x11");
            ++ran;
        } else {
            notes += "x11: " + video.error() + "; ";
        }
    } else {
        notes += "x11: no DISPLAY; ";
    }
    // The test is skipped only when neither driver ran; if one ran, notes on the other are printed
    // instead.
    if (ran == 0) GTEST_SKIP() << "no video driver can run here: " << notes;
    if (!notes.empty()) std::printf("window test: %s\n", notes.c_str());
}

TEST(HostWindow, FailuresComeWithSdlsReason) {
    // An unknown driver name still lets events start, but initVideo must fail and leave video
    // uninitialised.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    ASSERT_TRUE(Host::initEvents(error)) << error;
    EXPECT_FALSE(Host::initVideo(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));

    Host::Window window;
    error.clear();
    EXPECT_FALSE(window.create("x", 320, 200, error)) << "creating a window can't start video either";
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(window.isOpen());
    error.clear();
    // A zero width fails too, with its own error filled in.
    EXPECT_FALSE(window.create("x", 0, 200, error));
    EXPECT_FALSE(error.empty());
    // A window that never opened can't go fullscreen, so this returns false.
    EXPECT_FALSE(window.setFullscreen(true, error));
    // This test set the variable itself, so it also quits SDL and clears the variable for later
    // tests.
    Host::quitSdl();
    unsetenv("SDL_VIDEODRIVER");
}

// A player without a display gets an error, not a game drawing nowhere.
TEST(HostWindow, NoDisplayIsAnErrorUnlessAHeadlessDriverIsAskedFor) {
    // Each display variable and the driver choice are saved and then removed, so SDL sees no
    // display at all. Values that were set are put back at the end; ones that were unset stay
    // unset.
    std::vector<std::pair<const char*, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = getenv(name);
        if (value) saved.emplace_back(name, value);
        unsetenv(name);
    }
    std::string error;
    ASSERT_TRUE(Host::initEvents(error)) << error;
    EXPECT_FALSE(Host::initVideo(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    Host::quitSdl();
    for (const auto& variable : saved) setenv(variable.first, variable.second.c_str(), 1);
}

}  // namespace
