// A list box in a real window, scrolled with the wheel through the X server's test extension: each
// wheel click travels the event pump, the input service and the axis handlers, and moves the list
// one step.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>
#include <string>
#include <vector>

#include "UiWindowFixture.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "host/HostEvents.h"
#include "host/HostWindow.h"
#include "host/InputDevices.h"
#include "platform/GraphicsLibraries.h"
#include "platform/XdoTool.h"
#include "platform/Input.h"
#include "ui/ListBox.h"
#include "ui/ScrollBar.h"
#include "ui/UIPasses.h"

namespace {

using uifixture::kPatience;

class cRow : public UI::cListBox::iItem {
public:
    explicit cRow(UI::cControl* parent) : iItem(parent) {}
    void select() override { selected = true; }
    void deselect() override { selected = false; }
    bool isSelected() const override { return selected; }
    bool selected = false;
};

struct sChanges {
    int count = 0;
    void onChanged(UI::cScrollBar*) { ++count; }
};

typedef uifixture::UiWindowTest ListBoxWindow;

TEST_F(ListBoxWindow, EachWheelClickScrollsOneStep) {
    cIni ini(LMH::String("window_list.ini"), false);
    // Ten rows of 20 pixels, two shown: values 0..8.
    const std::string text =
        "[LIST]\ncontainer_pos = 10, 10\ncontainer_size = 300, 40\nitem_size = 300, 20\nwheel_move = 1\n"
        "scroll_section = SCROLL\n"
        "[SCROLL]\n[BACKGROUND]\n[COMMON]\n[BUTTON_SLIDER]\nposition_begin = 0, 0\nposition_end = 0, 100\n";
    ini.parse(text.data(), text.size());
    UI::cListBox* list = static_cast<UI::cListBox*>(UI::createListBoxControl(m_root));
    list->load(ini, "LIST");
    list->show();
    list->enable();
    list->activate();
    for (int i = 0; i < 10; ++i) list->addItem(new cRow(m_root));
    frame();
    UI::cScrollBar* bar = list->getScrollBar();
    ASSERT_EQ(bar->getMaximum(), 8);
    bar->setValue(4);
    sChanges changes;
    bar->changed.subscribe(makeDelegate(&changes, &sChanges::onChanged));

    focusWindow();
    if (HasFatalFailure()) return;
    // The wheel scrolls only over the container: the pointer is seen there first.
    movePointer(100, 30);
    if (HasFatalFailure()) return;

    // Button 4 turns the wheel away from the user (back toward the first row), 5 toward.
    const struct {
        const char* button;
        i32 expected;
    } clicks[] = {{"4", 3}, {"5", 4}, {"5", 5}, {"5", 6}, {"4", 5}};
    int expectedChanges = 0;
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.button);
        ASSERT_EQ(xdotool({"click", click.button}), 0);
        ++expectedChanges;
        for (int i = 0; i < kPatience && changes.count < expectedChanges; ++i) frame();
        // A few more frames: nothing may come late or twice.
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(bar->getValue(), click.expected);
        EXPECT_EQ(changes.count, expectedChanges);
        EXPECT_EQ(list->getFirstVisible(), click.expected);
    }
}

}  // namespace
