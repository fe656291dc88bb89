// A button in a real window, clicked through the X server's test extension: the click travels the
// event pump, the input service and the update pass, and reaches the click listeners once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "host/InputDevices.h"
#include "platform/GraphicsLibraries.h"
#include "platform/XdoTool.h"
#include "platform/Input.h"
#include "ui/Button.h"
#include "ui/UIPasses.h"

namespace {

using graphicsfixture::xdotool;

struct sCounter {
    int presses = 0;
    int releases = 0;
    int clicks = 0;
    void onPress(UI::iButton*) { ++presses; }
    void onRelease(UI::iButton*) { ++releases; }
    void onClick(UI::iButton*) { ++clicks; }
};

// Rounds of frame() before a test gives up: far more than a working run takes.
const int kPatience = 300;

class ButtonWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!startTestVideo(why)) GTEST_SKIP() << "no display: " << why;
        m_videoStarted = true;
        if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "the X test extension needs X11";
        ASSERT_TRUE(m_window.create("button", 320, 240, why)) << why;
        m_window.show();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(m_window.native(), &info)) << SDL_GetError();
        m_windowId = std::to_string(static_cast<unsigned long>(info.info.x11.window));

        Host::EventPump* pump = &m_pump;
        m_input.reset(new cInput(m_deactivate, [pump] {
            return Host::createPumpInputDevices(
                [pump](std::vector<Host::InputRecord>& records) { pump->takeInput(records); }, false);
        }));
        m_root = new UI::cControl(nullptr);
        m_root->show();
        m_root->enable();
        m_root->activate();
        UI::setRootControl(m_root);
    }
    void TearDown() override {
        if (m_root) {
            UI::setRootControl(nullptr);
            UI::releaseControl(m_root);
            UI::flushPendingReleases();
        }
        m_input.reset();
        m_window.destroy();
        if (m_videoStarted) Host::quitSdl();
    }

    // One frame of the main loop: the window's events handed out (waiting up to 100 ms for one,
    // which bounds a failing test only), the input service's step, then the update and draw
    // passes.
    void frame() {
        SDL_WaitEventTimeout(nullptr, 100);
        Host::Event event;
        while (m_pump.poll(event)) {
            if (event.kind == Host::EventKind::FocusGained) m_focused = true;
            if (event.kind == Host::EventKind::FocusLost) m_focused = false;
        }
        m_input->update();
        UI::updateAll();
        UI::drawAll();
    }

    testsupport::ScopedLogHook m_quiet{&testsupport::dropLine};
    bool m_videoStarted = false;
    Host::Window m_window;
    std::string m_windowId;
    Host::EventPump m_pump;
    cEvent m_deactivate;
    std::unique_ptr<cInput> m_input;
    UI::cControl* m_root = nullptr;
    bool m_focused = false;
};

TEST_F(ButtonWindow, AClickOnTheButtonFiresItsClickEventOnce) {
    cIni ini(LMH::String("window_button.ini"), false);
    const std::string text = "[OK]\nbutton_type = button\nposition = 160, 120\nsize = 100, 60\n";
    ini.parse(text.data(), text.size());
    UI::iButton* button = UI::createButton(ini, "OK", m_root);
    sCounter counter;
    button->pressListeners.subscribe(makeDelegate(&counter, &sCounter::onPress));
    button->releaseListeners.subscribe(makeDelegate(&counter, &sCounter::onRelease));
    button->clickListeners.subscribe(makeDelegate(&counter, &sCounter::onClick));

    ASSERT_EQ(xdotool({"windowfocus", "--sync", m_windowId}), 0) << "xdotool is needed (scripts/deps.sh installs it)";
    for (int i = 0; i < kPatience && !m_focused; ++i) frame();
    ASSERT_TRUE(m_focused) << "the window never got the focus";

    // The pointer comes to rest on the button first: a click acts on where the pointer was seen.
    ASSERT_EQ(xdotool({"mousemove", "--window", m_windowId, "--sync", "170", "125"}), 0);
    for (int i = 0; i < kPatience && !button->isHovered(); ++i) frame();
    ASSERT_TRUE(button->isHovered()) << "pointer at " << m_input->getMousePosition().x << ", "
                                     << m_input->getMousePosition().y;

    ASSERT_EQ(xdotool({"click", "1"}), 0);
    for (int i = 0; i < kPatience && counter.releases == 0; ++i) frame();
    // A few more frames: nothing may come late or twice.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(counter.releases, 1);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(button->isHovered());
}

}  // namespace
