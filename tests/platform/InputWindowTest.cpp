// A key press and a mouse click sent to a real window through the X server's test extension
// reach the input service as engine codes, by way of the event pump.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GraphicsLibraries.h"
#include "TestSupport.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "host/InputDevices.h"
#include "platform/Input.h"
#include "platform/XdoTool.h"

namespace {

using graphicsfixture::xdotool;

struct Recorder {
    std::vector<u32> codes;
    std::vector<int> chars;
    void onKey(eControl code) { codes.push_back(code); }
    void onChar(int c) { chars.push_back(c); }
    void onLeftDown() { codes.push_back(CONTROL_LEFT_DOWN); }
    void onLeftUp() { codes.push_back(CONTROL_LEFT_UP); }
    bool has(u32 code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

class InputWindow : public ::testing::Test {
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

    testsupport::ScopedLogHook m_quiet{&testsupport::dropLine};
    bool m_videoStarted = false;
    Host::Window m_window;
    std::string m_windowId;
    Host::EventPump m_pump;
    cEvent m_deactivate;
    std::unique_ptr<cInput> m_input;
    bool m_focused = false;
};

// Rounds of pump() before a test gives up: far more than a working run takes.
const int kPatience = 300;

TEST_F(InputWindow, KeyAndClickArriveAsEngineCodes) {
    Host::EventPump* pumpPointer = &m_pump;
    m_input.reset(new cInput(m_deactivate, [pumpPointer] {
        return Host::createPumpInputDevices(
            [pumpPointer](std::vector<Host::InputRecord>& records) { pumpPointer->takeInput(records); }, false);
    }));
    Recorder recorder;
    m_input->addKeyHandler(new MethodDelegate1<Recorder, void, eControl>(&recorder, &Recorder::onKey));
    m_input->addCharHandler(new MethodDelegate1<Recorder, void, int>(&recorder, &Recorder::onChar), true);
    m_input->addButtonHandler(CONTROL_LEFT_DOWN, new MethodDelegate0<Recorder, void>(&recorder, &Recorder::onLeftDown));
    m_input->addButtonHandler(CONTROL_LEFT_UP, new MethodDelegate0<Recorder, void>(&recorder, &Recorder::onLeftUp));

    ASSERT_EQ(xdotool({"windowfocus", "--sync", m_windowId}), 0) << "xdotool is needed (scripts/deps.sh installs it)";
    for (int i = 0; i < kPatience && !m_focused; ++i) pump();
    ASSERT_TRUE(m_focused) << "the window never got the focus";
    m_input->update();  // acquires the devices now that the window has the focus

    ASSERT_EQ(xdotool({"mousemove", "--window", m_windowId, "--sync", "60", "40"}), 0);
    ASSERT_EQ(xdotool({"key", "a"}), 0);
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    const u32 wanted[] = {KEY_A, CONTROL_KEY_UP + KEY_A, CONTROL_LEFT_DOWN, CONTROL_LEFT_UP};
    auto complete = [&] {
        for (u32 code : wanted)
            if (!recorder.has(code)) return false;
        return true;
    };
    for (int i = 0; i < kPatience && !complete(); ++i) {
        pump();
        m_input->update();
    }
    EXPECT_TRUE(recorder.has(KEY_A)) << "A down";
    EXPECT_TRUE(recorder.has(CONTROL_KEY_UP + KEY_A)) << "A up";
    EXPECT_TRUE(recorder.has(CONTROL_LEFT_DOWN));
    EXPECT_TRUE(recorder.has(CONTROL_LEFT_UP));
    EXPECT_EQ(recorder.chars, std::vector<int>{'a'});
    const auto down = std::find(recorder.codes.begin(), recorder.codes.end(), u32(CONTROL_LEFT_DOWN));
    const auto up = std::find(recorder.codes.begin(), recorder.codes.end(), u32(CONTROL_LEFT_UP));
    EXPECT_LT(down, up) << "the press comes before the release";
    const sVector2 position = m_input->getMousePosition();
    EXPECT_EQ(position.x, 60.0f);
    EXPECT_EQ(position.y, 40.0f);
}

}  // namespace
