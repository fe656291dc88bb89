#pragma once
// A list of item controls laid out in a grid of cells inside a container rectangle, scrolled by
// its own scroll bar and the mouse wheel, with click selection of one or several items. Items are
// the application's own controls; the list box takes them over as children and releases them.
#include <vector>

#include "ui/Picture.h"

namespace UI {

class cScrollBar;

class cListBox : public cPicture {
public:
    // The base of list items: they know how to show themselves selected.
    class iItem : public cControl {
    public:
        explicit iItem(cControl* parent) : cControl(parent) {}
        virtual void select() = 0;
        virtual void deselect() = 0;
        virtual bool isSelected() const = 0;
    };
    typedef std::vector<iItem*> Items;

    explicit cListBox(cControl* parent);
    ~cListBox() override;

    u32 getTypeId() const override { return CONTROL_TYPE_LIST_BOX; }
    bool isType(u32 id) const override {
        return id == CONTROL_TYPE_LIST_BOX || id == CONTROL_TYPE_PICTURE || id == CONTROL_TYPE_CONTROL;
    }
    // Creates the scroll bar.
    void init() override;
    // The picture keys, the container and selection keys and the scroll bar from
    // "scroll_section"; a list box without "item_size" throws.
    void load(const iIni& ini, const LMH::String& section) override;
    // Lays the items out after the children's update when something changed.
    void update() override;
    void onShow() override;
    void onEnable() override;
    void onDisable() override;

    // ---- own virtual operations ----
    // Moves the item under the list box at the end of the frame and appends it.
    virtual void addItem(iItem* item);
    // Before `before`; at the front for null, at the end when `before` is not listed.
    virtual void insertItem(iItem* before, iItem* item);
    // Releases a listed item; anything else changes nothing.
    virtual void removeItem(iItem* item);
    // Releases every item.
    virtual void clear();
    virtual bool hasItem(iItem* item) const;
    virtual const Items& getItems() const { return m_items; }
    // The first selected item in list order, or null.
    virtual iItem* getSelectedItem() const;
    // Appends every selected item in list order.
    virtual void getSelectedItems(Items& out) const;
    virtual void deselectAll();
    virtual void setClickProcessing(bool on) { m_clickProcessing = on; }
    virtual bool isClickProcessing() const { return m_clickProcessing; }
    virtual void setMaxSelected(i32 count) { m_maxSelected = count; }
    virtual i32 getMaxSelected() const { return m_maxSelected; }
    virtual void setToggleSelection(bool on) { m_toggleSelection = on; }
    virtual bool isToggleSelection() const { return m_toggleSelection; }

    cScrollBar* getScrollBar() const { return m_scrollBar; }
    const sVector2& getContainerPos() const { return m_containerPos; }
    void setContainerPos(const sVector2& pos) { m_containerPos = pos; m_layoutDirty = true; }
    const sVector2& getItemSize() const { return m_itemSize; }
    void setItemSize(const sVector2& size) { m_itemSize = size; m_layoutDirty = true; }
    const sVector2& getContainerSize() const { return m_containerSize; }
    void setContainerSize(const sVector2& size) { m_containerSize = size; m_layoutDirty = true; }
    i32 getFirstVisible() const { return m_firstVisible; }
    i32 getEndVisible() const { return m_endVisible; }
    i32 getWheelMove() const { return m_wheelMove; }
    void setWheelMove(i32 steps) { m_wheelMove = steps; }
    bool isLayoutDirty() const { return m_layoutDirty; }

private:
    void layout();
    bool isVertical() const;
    bool inContainer(const sVector2& local) const;
    sVector2 mouseIn(cControl* control) const;
    void adopt(iItem* item);
    void onScrollChanged(cScrollBar* bar);
    void onLeftDown();
    void onAxis(eMouseAxis axis, int value);
    void subscribeInput();
    void unsubscribeInput();

    cScrollBar* m_scrollBar = nullptr;
    Items m_items;
    sVector2 m_containerPos;
    sVector2 m_itemSize;
    sVector2 m_containerSize;
    i32 m_firstVisible = 0;
    i32 m_endVisible = 0;
    bool m_layoutDirty = false;
    i32 m_lastScrollValue = -1;
    i32 m_wheelMove = 3;
    bool m_clickProcessing = true;
    bool m_toggleSelection = false;
    i32 m_maxSelected = 1;
    bool m_subscribed = false;
};

// The factory's creator for "list_box".
cControl* createListBoxControl(cControl* parent);

}  // namespace UI
