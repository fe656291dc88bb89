#pragma once
// A real window whose events reach the input service through the event pump: for tests that send
// keys, clicks and typing through the X server with xdotool.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Event.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "host/InputDevices.h"
#include "platform/GraphicsLibraries.h"
#include "platform/Input.h"
#include "platform/XdoTool.h"

namespace graphicsfixture {

// Rounds of pump() before a test gives up: far more than a working run takes.
const int kPatience = 300;

class InputWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!startTestVideo(why)) GTEST_SKIP() << "no display: " << why;
        m_videoStarted = true;
        if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "the X test extension needs X11";
        ASSERT_TRUE(m_window.create("input", 320, 240, why)) << why;
        m_window.show();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(m_window.native(), &info)) << SDL_GetError();
        m_windowId = std::to_string(static_cast<unsigned long>(info.info.x11.window));
        m_windowDisplay = info.info.x11.display;

        Host::EventPump* pump = &m_pump;
        m_input.reset(new cInput(m_deactivate, [pump] {
            return Host::createPumpInputDevices(
                [pump](std::vector<Host::InputRecord>& records) { pump->takeInput(records); }, false);
        }));
    }
    void TearDown() override {
        m_input.reset();
        m_window.destroy();
        if (m_videoStarted) Host::quitSdl();
    }

    // Hands the window's events out as the main loop does: characters to the service, focus
    // changes noted. Waits up to 100 ms for one to come; this bounds a failing test only.
    void pump() {
        SDL_WaitEventTimeout(nullptr, 100);
        Host::Event event;
        while (m_pump.poll(event)) {
            if (event.kind == Host::EventKind::Char && m_input) m_input->queueChar(event.code);
            if (event.kind == Host::EventKind::FocusGained) m_focused = true;
            if (event.kind == Host::EventKind::FocusLost) m_focused = false;
        }
    }

    // xdotool's input, in the window's events by the next pump.
    int xdotool(const std::vector<std::string>& arguments) {
        return graphicsfixture::xdotool(m_windowDisplay, arguments);
    }
    // Once an xdotool started on its own has ended: its input in the window's events by the next
    // pump.
    void awaitServer() { XSync(m_windowDisplay, False); }

    // Moves the pointer to the window's pixel (x, y) and waits until the input service has seen it
    // move there, running step each round, wherever the pointer was before. A move to where it is
    // already (an earlier test left it there) makes no event, and a step aside and back within one
    // frame moves it by nothing: the window sees it a pixel aside first.
    template <class Step>
    void movePointer(int x, int y, const Step& step) {
        for (const int atX : {x + 1, x}) {
            ASSERT_EQ(xdotool({"mousemove", "--window", m_windowId, std::to_string(atX), std::to_string(y)}), 0)
                << "xdotool is needed (scripts/deps.sh installs it)";
            const auto there = [&] {
                const sVector2 at = m_input->getMousePosition();
                return at.x == f32(atX) && at.y == f32(y);
            };
            for (int i = 0; i < kPatience && !there(); ++i) step();
            ASSERT_TRUE(there()) << "pointer at " << m_input->getMousePosition().x << ", "
                                 << m_input->getMousePosition().y << ", not " << atX << ", " << y;
        }
    }

    // Gives the window the keyboard focus and waits for it to arrive, running step each round.
    template <class Step>
    void focusWindow(const Step& step) {
        ASSERT_EQ(xdotool({"windowfocus", "--sync", m_windowId}), 0) << "xdotool is needed (scripts/deps.sh installs it)";
        for (int i = 0; i < kPatience && !m_focused; ++i) step();
        ASSERT_TRUE(m_focused) << "the window never got the focus";
    }

    testsupport::ScopedLogHook m_quiet{&testsupport::dropLine};
    bool m_videoStarted = false;
    Host::Window m_window;
    std::string m_windowId;
    // SDL's connection to the X server, which the window's events come through.
    Display* m_windowDisplay = nullptr;
    Host::EventPump m_pump;
    cEvent m_deactivate;
    std::unique_ptr<cInput> m_input;
    bool m_focused = false;
};

}  // namespace graphicsfixture
