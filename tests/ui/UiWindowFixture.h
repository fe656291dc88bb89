#pragma once
// A real window whose events reach the input service through the event pump, with the toolkit's
// passes running under a shown, enabled and active root: for tests that send keys, clicks and
// typing through the X server with xdotool.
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
#include "ui/UIPasses.h"

namespace uifixture {

// Rounds of frame() before a test gives up: far more than a working run takes.
const int kPatience = 300;

class UiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!startTestVideo(why)) GTEST_SKIP() << "no display: " << why;
        m_videoStarted = true;
        if (std::string(SDL_GetCurrentVideoDriver()) != "x11") GTEST_SKIP() << "the X test extension needs X11";
        ASSERT_TRUE(m_window.create("ui window", 320, 240, why)) << why;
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
            m_root = nullptr;
        }
        m_input.reset();
        m_window.destroy();
        if (m_videoStarted) Host::quitSdl();
    }

    // One frame of the main loop: the window's events handed out (waiting up to 100 ms for one,
    // which bounds a failing test only), typed units queued as the platform does, the input
    // service's step, then the update and draw passes.
    void frame() {
        SDL_WaitEventTimeout(nullptr, 100);
        Host::Event event;
        while (m_pump.poll(event)) {
            if (event.kind == Host::EventKind::FocusGained) m_focused = true;
            if (event.kind == Host::EventKind::FocusLost) m_focused = false;
            if (event.kind == Host::EventKind::Char) m_input->queueChar(event.code);
        }
        m_input->update();
        UI::updateAll();
        UI::drawAll();
    }

    // Gives the window the keyboard focus and waits for it to arrive.
    void focusWindow() {
        ASSERT_EQ(graphicsfixture::xdotool({"windowfocus", "--sync", m_windowId}), 0)
            << "xdotool is needed (scripts/deps.sh installs it)";
        for (int i = 0; i < kPatience && !m_focused; ++i) frame();
        ASSERT_TRUE(m_focused) << "the window never got the focus";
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

}  // namespace uifixture
