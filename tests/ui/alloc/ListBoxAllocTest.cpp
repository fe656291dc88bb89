// The list box's layout allocates nothing of its own once its pools have grown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../UiFixture.h"
#include "AllocationCounter.h"
#include "ui/ListBox.h"
#include "ui/ScrollBar.h"

namespace {

class cPlainItem : public UI::cListBox::iItem {
public:
    explicit cPlainItem(UI::cControl* parent) : iItem(parent) {}
    void select() override { selected = true; }
    void deselect() override { selected = false; }
    bool isSelected() const override { return selected; }
    bool selected = false;
};

class ListBoxAllocTest : public uifixture::UiTest {
protected:
    // 40 items in a vertical 2 x 2 grid.
    void SetUp() override {
        uifixture::UiTest::SetUp();
        const iIni& ini = *resources->addIni(
            "list.ini",
            "[list]\ncontainer_pos = 10, 10\ncontainer_size = 40, 40\nitem_size = 20, 20\nscroll_section = SCROLL\n"
            "[SCROLL]\n[BACKGROUND]\n[COMMON]\n[BUTTON_SLIDER]\nposition_begin = 0, 0\nposition_end = 0, 100\n");
        list = static_cast<UI::cListBox*>(UI::createListBoxControl(root()));
        list->load(ini, "list");
        list->show();
        list->enable();
        list->activate();
        for (int i = 0; i < 40; ++i) {
            items.push_back(new cPlainItem(root()));
            list->addItem(items.back());
        }
        frame();
        frame();
    }

    UI::cListBox* list = nullptr;
    std::vector<cPlainItem*> items;
};

TEST_F(ListBoxAllocTest, RelayoutWithTheSameCellsAllocatesNothing) {
    // Removing items out of view makes every frame lay out again; the first removals grow the
    // release queues.
    list->removeItem(items[39]);
    frame();
    list->removeItem(items[38]);
    frame();
    const std::uint64_t before = alloccount::allocations();
    for (int i = 37; i > 27; --i) {
        list->removeItem(items[std::size_t(i)]);
        frame();
    }
    EXPECT_EQ(alloccount::allocations(), before);
    EXPECT_EQ(list->getScrollBar()->getMaximum(), 12);  // 28 items in rows of two, two shown
    EXPECT_FALSE(list->isLayoutDirty());
}

TEST_F(ListBoxAllocTest, ScrollingBackAndForthAllocatesNothing) {
    UI::cScrollBar* bar = list->getScrollBar();
    bar->setValue(1);
    frame();
    bar->setValue(0);
    frame();
    const std::uint64_t before = alloccount::allocations();
    for (int round = 0; round < 5; ++round) {
        bar->setValue(1);  // items 4 and 5 come into view
        frame();
        bar->setValue(0);  // items 0 and 1
        frame();
    }
    // The draw set reuses the entries of the items that left the view.
    EXPECT_EQ(alloccount::allocations(), before);
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[4]->isVisible());
}

TEST_F(ListBoxAllocTest, SteadyFramesAllocateNothing) {
    const std::uint64_t before = alloccount::allocations();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(alloccount::allocations(), before);
}

}  // namespace
