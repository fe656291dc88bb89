// A button in a real window, clicked through the X server's test extension: the click travels the
// event pump, the input service and the update pass, and reaches the click listeners once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiWindowFixture.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "platform/XdoTool.h"
#include "platform/Input.h"
#include "ui/Button.h"
#include "ui/UIPasses.h"

namespace {

using uifixture::kPatience;

struct sCounter {
    int presses = 0;
    int releases = 0;
    int clicks = 0;
    void onPress(UI::iButton*) { ++presses; }
    void onRelease(UI::iButton*) { ++releases; }
    void onClick(UI::iButton*) { ++clicks; }
};

typedef uifixture::UiWindowTest ButtonWindow;

TEST_F(ButtonWindow, AClickOnTheButtonFiresItsClickEventOnce) {
    cIni ini(LMH::String("window_button.ini"), false);
    const std::string text = "[OK]\nbutton_type = button\nposition = 160, 120\nsize = 100, 60\n";
    ini.parse(text.data(), text.size());
    UI::iButton* button = UI::createButton(ini, "OK", m_root);
    sCounter counter;
    button->pressListeners.subscribe(makeDelegate(&counter, &sCounter::onPress));
    button->releaseListeners.subscribe(makeDelegate(&counter, &sCounter::onRelease));
    button->clickListeners.subscribe(makeDelegate(&counter, &sCounter::onClick));

    focusWindow();
    if (HasFatalFailure()) return;

    // The pointer comes to rest on the button first: a click acts on where the pointer was seen.
    movePointer(170, 125);
    if (HasFatalFailure()) return;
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
