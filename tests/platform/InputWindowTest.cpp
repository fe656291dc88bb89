// A key press and a mouse click sent to a real window through the X server's test extension
// reach the input service as engine codes, by way of the event pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/InputWindowFixture.h"

namespace {

// Collects key codes, left-button codes and characters in arrival order. has() searches the whole
// list, so repeats are allowed.
struct Recorder {
    std::vector<u32> codes;
    std::vector<int> chars;
    void onKey(eControl code) { codes.push_back(code); }
    void onChar(int c) { chars.push_back(c); }
    void onLeftDown() { codes.push_back(CONTROL_LEFT_DOWN); }
    void onLeftUp() { codes.push_back(CONTROL_LEFT_UP); }
    bool has(u32 code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

typedef graphicsfixture::InputWindowTest InputWindow;
using graphicsfixture::kPatience;

TEST_F(InputWindow, KeyAndClickArriveAsEngineCodes) {
    Recorder recorder;
    m_input->addKeyHandler(new MethodDelegate1<Recorder, void, eControl>(&recorder, &Recorder::onKey));
    m_input->addCharHandler(new MethodDelegate1<Recorder, void, int>(&recorder, &Recorder::onChar), true);
    m_input->addButtonHandler(CONTROL_LEFT_DOWN, new MethodDelegate0<Recorder, void>(&recorder, &Recorder::onLeftDown));
    m_input->addButtonHandler(CONTROL_LEFT_UP, new MethodDelegate0<Recorder, void>(&recorder, &Recorder::onLeftUp));

    // The window must hold the focus first, because devices of an unfocused window take no input.
    focusWindow([this] { pump(); });
    if (HasFatalFailure()) return;
    m_input->update();  // acquires the devices now that the window has the focus

    // --sync waits until the pointer is really there, so the click lands at (60, 40).
    ASSERT_EQ(xdotool({"mousemove", "--window", m_windowId, "--sync", "60", "40"}), 0);
    ASSERT_EQ(xdotool({"key", "a"}), 0);
    ASSERT_EQ(xdotool({"click", "1"}), 0);
    const u32 wanted[] = {KEY_A, CONTROL_KEY_UP + KEY_A, CONTROL_LEFT_DOWN, CONTROL_LEFT_UP};
    // Order is not required here, only that all four codes have arrived.
    auto complete = [&] {
        for (u32 code : wanted)
            if (!recorder.has(code)) return false;
        return true;
    };
    // Each round pumps the window's events and runs one update, until all codes have come or
    // kPatience rounds have passed.
    for (int i = 0; i < kPatience && !complete(); ++i) {
        pump();
        m_input->update();
    }
    EXPECT_TRUE(recorder.has(KEY_A)) << "A down";
    EXPECT_TRUE(recorder.has(CONTROL_KEY_UP + KEY_A)) << "A up";
    EXPECT_TRUE(recorder.has(CONTROL_LEFT_DOWN));
    EXPECT_TRUE(recorder.has(CONTROL_LEFT_UP));
    // Exactly one character, 'a', reaches the focused handler from the single key press.
    EXPECT_EQ(recorder.chars, std::vector<int>{'a'});
    const auto down = std::find(recorder.codes.begin(), recorder.codes.end(), u32(CONTROL_LEFT_DOWN));
    const auto up = std::find(recorder.codes.begin(), recorder.codes.end(), u32(CONTROL_LEFT_UP));
    // The first press is found before the first release in the arrival order.
    EXPECT_LT(down, up) << "the press comes before the release";
    const sVector2 position = m_input->getMousePosition();
    EXPECT_EQ(position.x, 60.0f);
    EXPECT_EQ(position.y, 40.0f);
}

}  // namespace
