// The list box: grid layout, selection by click, the wheel, the items' moves and their release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Exception.h"
#include "ui/ListBox.h"
#include "ui/ScrollBar.h"

namespace {

// An item that counts its instances and remembers its selection.
class cTestItem : public UI::cListBox::iItem {
public:
    // Counts live and deleted items; TearDown expects every item a test creates to have been
    // deleted by then, by the list or otherwise.
    explicit cTestItem(UI::cControl* parent) : iItem(parent) { ++alive; }
    ~cTestItem() override {
        --alive;
        ++deleted;
    }
    void select() override { selected = true; }
    void deselect() override { selected = false; }
    bool isSelected() const override { return selected; }

    bool selected = false;
    static int alive;
    static int deleted;
};
// Both counters are reset in SetUp, so the counts in each test start from zero.
int cTestItem::alive = 0;
int cTestItem::deleted = 0;

class ListBoxTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        cTestItem::alive = 0;
        cTestItem::deleted = 0;
    }
    void TearDown() override {
        uifixture::UiTest::TearDown();
        // This runs after the fixture's teardown, so items the list still owns at that point must
        // already be deleted.
        EXPECT_EQ(cTestItem::alive, 0);
    }

    // A 2 x 2 grid of 20-pixel cells from (10, 10) unless the keys size the container; the track's
    // direction makes the list vertical or horizontal.
    UI::cListBox* makeList(const std::string& keys, bool vertical = true) {
        // The default size is skipped when the test supplies its own, so the section holds only
        // the test's container_size.
        const bool ownSize = keys.find("container_size") != std::string::npos;
        const std::string text = std::string("[list]\ncontainer_pos = 10, 10\n") +
                                 (ownSize ? "" : "container_size = 40, 40\n") + "scroll_section = SCROLL\n" + keys +
                                 "[SCROLL]\n[BACKGROUND]\n[COMMON]\n[BUTTON_SLIDER]\nposition_begin = 0, 0\n" +
                                 (vertical ? "position_end = 0, 100\n" : "position_end = 100, 0\n");
        // Each list gets its own file name, list1.ini, list2.ini and so on; the counter restarts
        // with each fixture, so the first list of a test is always list1.ini, which the error
        // message test relies on.
        const iIni& ini = *resources->addIni("list" + std::to_string(++m_lists) + ".ini", text);
        // Shown, enabled and activated, so the clicks and wheel turns the tests fire reach it.
        UI::cListBox* list = static_cast<UI::cListBox*>(UI::createListBoxControl(root()));
        list->load(ini, "list");
        list->show();
        list->enable();
        list->activate();
        return list;
    }
    std::vector<cTestItem*> addItems(UI::cListBox* list, int count) {
        std::vector<cTestItem*> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(new cTestItem(root()));
            list->addItem(items.back());
        }
        // The frame lets the list settle: added items are reparented and laid out only at the end
        // of a frame.
        frame();
        return items;
    }
    // The indices of the visible items, each with its cell position.
    static std::string shown(const std::vector<cTestItem*>& items) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i]->isVisible()) continue;
            const sVector2& at = items[i]->getPosition();
            out += (out.empty() ? "" : " ") + std::to_string(i) + "@" + std::to_string(int(at.x)) + "," +
                   std::to_string(int(at.y));
        }
        return out;
    }
    void click(f32 x, f32 y) {
        input->mouse = sVector2(x, y);
        input->fire(CONTROL_LEFT_DOWN);
        input->fire(CONTROL_LEFT_UP);
        // One frame after the press and release lets the list act on the click before the test
        // checks selections.
        frame();
    }
    void wheel(int value) {
        input->fireAxis(MOUSE_AXIS_WHEEL, value);
        frame();
    }

private:
    int m_lists = 0;
};

// Deletes a control and then its parts, which a release would have deleted with it.
void deleteTree(UI::cControl* control) {
    const std::vector<UI::cControl*> children = control->getChildren();
    delete control;
    for (UI::cControl* child : children) deleteTree(child);
}

struct sLayoutCase {
    const char* name;
    bool vertical;
    int items;
    i32 value;
    i32 maximum;
    bool barShown;
    const char* shown;
};

TEST_F(ListBoxTest, LayoutTable) {
    // With 2 x 2 cells and 7 items, a vertical list has 4 rows of 2 with 2 shown, so the maximum
    // is 4 - 2 = 2. Value 2 shows rows 2 and 3, which hold items 4, 5 and 6. A horizontal list
    // fills each column top to bottom and scrolls by columns. Four items fit, so the bar is hidden
    // and its maximum is 0.
    const sLayoutCase cases[] = {
        {"vertical at the top", true, 7, 0, 2, true, "0@10,10 1@30,10 2@10,30 3@30,30"},
        {"vertical one row down", true, 7, 1, 2, true, "2@10,10 3@30,10 4@10,30 5@30,30"},
        {"vertical at the end", true, 7, 2, 2, true, "4@10,10 5@30,10 6@10,30"},
        {"four fit", true, 4, 0, 0, false, "0@10,10 1@30,10 2@10,30 3@30,30"},
        {"horizontal one column on", false, 7, 1, 2, true, "2@10,10 3@10,30 4@30,10 5@30,30"},
        {"horizontal at the end", false, 7, 2, 2, true, "4@10,10 5@10,30 6@30,10"},
    };
    for (const sLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cListBox* list = makeList("item_size = 20, 20\n", c.vertical);
        const std::vector<cTestItem*> items = addItems(list, c.items);
        list->getScrollBar()->setValue(c.value);
        frame();
        EXPECT_EQ(list->getScrollBar()->getMaximum(), c.maximum);
        EXPECT_EQ(list->getScrollBar()->getValue(), c.value);
        EXPECT_EQ(list->getScrollBar()->isVisible(), c.barShown);
        EXPECT_EQ(shown(items), c.shown);
        UI::releaseControl(list);
        // The frame completes the release, so no item of one case is still alive or shown while
        // the next case runs.
        frame();
    }
}

TEST_F(ListBoxTest, ShrinkingToFitHidesTheBarAndResetsTheValue) {
    UI::cListBox* list = makeList("item_size = 20, 20\n");
    const std::vector<cTestItem*> items = addItems(list, 7);
    list->getScrollBar()->setValue(2);
    frame();
    // Removing items 4 to 6 leaves four, which fit; the removed items are deleted by the next
    // frame, hence 3 deletions.
    for (int i = 4; i < 7; ++i) list->removeItem(items[std::size_t(i)]);
    frame();
    EXPECT_FALSE(list->getScrollBar()->isVisible());
    EXPECT_FALSE(list->getScrollBar()->isEnabled());
    EXPECT_EQ(list->getScrollBar()->getValue(), 0);
    EXPECT_EQ(list->getScrollBar()->getMaximum(), 0);
    EXPECT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(cTestItem::deleted, 3);
}

struct sSelectionCase {
    const char* name;
    const char* keys;
    std::vector<int> clicks;  // cells 0..3; -1 outside the container
    std::vector<bool> selected;
};

TEST_F(ListBoxTest, SelectionRules) {
    // The centres of the four 20-pixel cells of the 2 x 2 grid starting at (10, 10).
    const sVector2 cells[] = {{15, 15}, {35, 15}, {15, 35}, {35, 35}};
    // In "toggle frees a place", clicks on 0, 1 and 2 reach the limit of 3. The second click on 1
    // deselects it, leaving room for 3, so 0, 2 and 3 end selected.
    const sSelectionCase cases[] = {
        {"one replaces", "", {0, 1}, {false, true, false, false}},
        {"three stop at three", "max_selected = 3\n", {0, 1, 2, 3}, {true, true, true, false}},
        {"no toggle keeps it", "", {0, 0}, {true, false, false, false}},
        {"toggle deselects", "toggle_selection = 1\n", {0, 0}, {false, false, false, false}},
        {"toggle frees a place", "max_selected = 3\ntoggle_selection = 1\n", {0, 1, 2, 1, 3},
         {true, false, true, true}},
        {"outside the container", "", {-1}, {false, false, false, false}},
        {"clicks switched off", "click_processing = 0\n", {0}, {false, false, false, false}},
    };
    for (const sSelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cListBox* list = makeList(std::string("item_size = 20, 20\n") + c.keys);
        const std::vector<cTestItem*> items = addItems(list, 5);
        // (5, 5) lies left of and above the container, which starts at (10, 10).
        for (int cell : c.clicks) cell < 0 ? click(5.0f, 5.0f) : click(cells[cell].x, cells[cell].y);
        for (std::size_t i = 0; i < c.selected.size(); ++i) EXPECT_EQ(items[i]->isSelected(), c.selected[i]) << i;
        // Item 4 is in the third row, which is scrolled out of view, so no click can reach it.
        EXPECT_FALSE(items[4]->isSelected());
        list->deselectAll();
        EXPECT_EQ(list->getSelectedItem(), nullptr);
        UI::releaseControl(list);
        frame();
    }
}

TEST_F(ListBoxTest, SelectedItemsInListOrder) {
    UI::cListBox* list = makeList("item_size = 20, 20\nmax_selected = 3\n");
    const std::vector<cTestItem*> items = addItems(list, 4);
    // Items 3 and 1 are clicked in that order, yet getSelectedItems returns them in list order, 1
    // before 3.
    click(35.0f, 35.0f);
    click(35.0f, 15.0f);
    EXPECT_EQ(list->getSelectedItem(), items[1]);
    UI::cListBox::Items selected;
    list->getSelectedItems(selected);
    EXPECT_EQ(selected, (UI::cListBox::Items{items[1], items[3]}));
}

TEST_F(ListBoxTest, WheelScrollsByWheelMoveAndIgnoresAZeroStep) {
    UI::cListBox* list = makeList("item_size = 20, 20\nwheel_move = 2\n");
    addItems(list, 11);  // six rows: values 0..4
    UI::cScrollBar* bar = list->getScrollBar();
    input->mouse = sVector2(20.0f, 20.0f);
    bar->setValue(3);
    std::string values;
    // Six rows with two shown give a maximum of 4, and positive steps move towards the start. From
    // 3: 1; 0, clamped from -1; 0; 2; 4; 4, clamped from 6; 4; 2. That gives "10024442".
    for (int step : {1, 1, 0, -1, -1, -1, 0, 1}) {
        wheel(step);
        values += std::to_string(bar->getValue());
    }
    EXPECT_EQ(values, "10024442");
    // The first visible item is reported as an item index, not a row: it is row 2 of 2 columns,
    // item 4, as of the last step that reached value 4.
    EXPECT_EQ(list->getFirstVisible(), 4);
    input->mouse = sVector2(100.0f, 20.0f);  // outside the container
    wheel(1);
    // Over (100, 20), outside the container, the wheel is ignored and the value stays at 2.
    EXPECT_EQ(bar->getValue(), 2);
}

// Content may hold any number: cell counts and wheel sums are taken wide and clamped.
TEST_F(ListBoxTest, ExtremeContentValuesNeitherOverflowNorWrap) {
    struct sCase {
        const char* name;
        const char* keys;
        int wheel;  // 0: no wheel turn
        i32 value;
        const char* shown;
    };
    // A 1e30 cell fits nowhere, and a negative container shows nothing. A wide container puts all
    // 7 items in one row, so no bar is needed. In the wheel cases, 1 + 2147483647 and 1 +
    // 2147483648 would overflow a 32-bit value; they are clamped to the maximum, 2.
    const sCase cases[] = {
        {"a cell beyond the int range", "item_size = 1e30, 1e30\n", 0, 0, ""},
        {"a container beyond the int range", "item_size = 20, 20\ncontainer_size = 1e30, 1e30\n", 0, 0,
         "0@10,10 1@30,10 2@50,10 3@70,10 4@90,10 5@110,10 6@130,10"},
        {"more cells than an int counts", "item_size = 1, 1\ncontainer_size = 2e9, 2e9\n", 0, 0,
         "0@10,10 1@11,10 2@12,10 3@13,10 4@14,10 5@15,10 6@16,10"},
        {"a negative container", "item_size = 20, 20\ncontainer_size = -2e9, -2e9\n", 0, 0, ""},
        {"the largest wheel move towards the user", "item_size = 20, 20\nwheel_move = 2147483647\n", -1, 2,
         "4@10,10 5@30,10 6@10,30"},
        {"the most negative wheel move away", "item_size = 20, 20\nwheel_move = -2147483648\n", 1, 2,
         "4@10,10 5@30,10 6@10,30"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        UI::cListBox* list = makeList(c.keys);
        const std::vector<cTestItem*> items = addItems(list, 7);
        if (c.wheel != 0) {
            list->getScrollBar()->setValue(1);
            input->mouse = sVector2(20.0f, 20.0f);
            wheel(c.wheel);
        }
        EXPECT_EQ(list->getScrollBar()->getValue(), c.value);
        EXPECT_EQ(shown(items), c.shown);
        UI::releaseControl(list);
        frame();
    }
}

// Deleted without a release, as an owner outside the tree may do: no handler may stay behind.
TEST_F(ListBoxTest, AScrollBarOrListBoxDeletedWhileEnabledLeavesNoInputHandlers) {
    UI::cControl* (*const creators[])(UI::cControl*) = {UI::createScrollBarControl, UI::createListBoxControl};
    for (UI::cControl* (*create)(UI::cControl*) : creators) {
        // Created without a parent and later deleted directly rather than released. The fires that
        // follow must find no handler of the deleted control to call.
        UI::cControl* control = create(nullptr);
        control->show();
        control->enable();
        control->activate();
        ASSERT_NE(input->handlerCount(CONTROL_LEFT_DOWN), 0u);
        deleteTree(control);
        EXPECT_EQ(input->handlerCount(CONTROL_LEFT_DOWN), 0u);
        EXPECT_TRUE(input->axes.empty());
        input->mouse = sVector2(20.0f, 20.0f);
        input->fire(CONTROL_LEFT_DOWN);
        input->fireAxis(MOUSE_AXIS_WHEEL, 1);
        input->fireAxis(MOUSE_AXIS_X, 1);
    }
}

TEST_F(ListBoxTest, AddedItemsBecomeChildrenAtTheEndOfTheFrame) {
    UI::cListBox* list = makeList("item_size = 20, 20\n");
    cTestItem* first = new cTestItem(root());
    cTestItem* second = new cTestItem(root());
    cTestItem* third = new cTestItem(root());
    // addItem turns the flag back on, even though the item is reparented only at the frame.
    first->setInheritDeep(false);
    list->addItem(first);
    list->insertItem(nullptr, second);
    // third is not yet in the list, so it cannot serve as an anchor and the item is appended
    // instead.
    list->insertItem(third, third);  // not listed: appended
    EXPECT_EQ(first->getParent(), root());
    EXPECT_TRUE(first->isInheritDeep());
    EXPECT_EQ(list->getItems(), (UI::cListBox::Items{second, first, third}));
    frame();
    EXPECT_EQ(first->getParent(), list);
    const std::vector<UI::cControl*>& children = list->getChildren();
    ASSERT_GE(children.size(), 3u);
    // The three items end up last among the list's children, with first two places before the end
    // and third at the end; the layout follows list order: second, first, third.
    EXPECT_EQ(children[children.size() - 3], first);
    EXPECT_EQ(children.back(), third);
    EXPECT_EQ(shown({second, first, third}), "0@10,10 1@30,10 2@10,30");
}

TEST_F(ListBoxTest, ClearAndRemoveReleaseEachItemOnce) {
    UI::cListBox* list = makeList("item_size = 20, 20\n");
    const std::vector<cTestItem*> items = addItems(list, 6);
    cTestItem stranger(nullptr);
    // Removing an item that was never listed does nothing. Removing items[0] twice deletes it
    // once, and only when the frame runs.
    list->removeItem(&stranger);
    list->removeItem(items[0]);
    list->removeItem(items[0]);
    frame();
    EXPECT_EQ(cTestItem::deleted, 1);
    list->clear();
    // A second clear finds the list already empty; the five remaining items are deleted at the
    // next frame, for 6 in all.
    list->clear();
    EXPECT_TRUE(list->getItems().empty());
    frame();
    EXPECT_EQ(cTestItem::deleted, 6);
    // The stranger is a local object; it is destroyed when the test body ends, before TearDown
    // checks the count.
    EXPECT_EQ(cTestItem::alive, 1);  // the stranger
}

TEST_F(ListBoxTest, MissingItemSizeIsAContentError) {
    std::string message;
    try {
        // Loading a section with no item_size throws a content error naming the file and the
        // section.
        makeList("");
    } catch (const Debug::Exception& e) {
        message = e.getMessage().toUtf8();
    }
    EXPECT_EQ(message, "Error in file 'list1.ini'.\r\nThe list box 'list' has no \"item_size\".");
}

}  // namespace
