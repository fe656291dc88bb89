/*
 * Keeps the item controls in m_items and places the visible window of them on a grid whenever
 * m_layoutDirty is set. That layout runs from update only while the box is visible. Changes to
 * items, container geometry, the scroll value or a show only mark the layout dirty. The scroll
 * bar, created in init, picks which line of cells comes first and is hidden when all items fit.
 * Click and wheel handlers stay subscribed while the box is enabled and are removed on disable or
 * destruction; m_subscribed keeps them from being added twice.
 */
#include "ui/ListBox.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "ui/ScrollBar.h"
#include "ui/UIPasses.h"

namespace UI {

cListBox::cListBox(cControl* parent) : cPicture(parent) {}

cListBox::~cListBox() {
    // Released boxes were disabled on the way; one deleted otherwise must not leave handlers behind.
    unsubscribeInput();
}

void cListBox::init() {
    cPicture::init();
    // The static_cast relies on the factory returning a cScrollBar.
    m_scrollBar = static_cast<cScrollBar*>(createScrollBarControl(this));
    // Once, here: a second load must not subscribe twice.
    m_scrollBar->changed.subscribe(makeDelegate(this, &cListBox::onScrollChanged));
}

void cListBox::load(const iIni& ini, const LMH::String& section) {
    cPicture::load(ini, section);
    LMH::fromString(ini.getValue(section, LMH::String("container_pos")), m_containerPos);
    LMH::fromString(ini.getValue(section, LMH::String("item_size")), m_itemSize);
    LMH::fromString(ini.getValue(section, LMH::String("container_size")), m_containerSize);
    LMH::fromString(ini.getValue(section, LMH::String("click_processing")), m_clickProcessing);
    LMH::fromString(ini.getValue(section, LMH::String("toggle_selection")), m_toggleSelection);
    // The value is stored only when parsing succeeds, so an absent key keeps the current limit (1
    // by default).
    unsigned maxSelected = unsigned(m_maxSelected);
    if (LMH::fromString(ini.getValue(section, LMH::String("max_selected")), maxSelected))
        m_maxSelected = i32(maxSelected);
    LMH::fromString(ini.getValue(section, LMH::String("wheel_move")), m_wheelMove);
    // The cell size divides the container: without it there is no grid.
    const sPoint cell(m_itemSize);
    if (cell.x <= 0 || cell.y <= 0) {
        throw Debug::Exception(
            LMH::format(LMH::String("Error in file '%1%'.\r\nThe list box '%2%' has no \"item_size\"."),
                        ini.getName(), section));
    }
    const LMH::String& scrollSection = ini.getValue(section, LMH::String("scroll_section"));
    if (!scrollSection.isEmpty()) m_scrollBar->load(ini, scrollSection);
    // Resets the scroll bar to 0; layout sets the real maximum once the item count is known.
    m_scrollBar->setMaximum(0);
    m_scrollBar->setMinimum(0);
    m_scrollBar->setValue(0);
    m_layoutDirty = true;
}

void cListBox::update() {
    cPicture::update();
    if (isVisible() && m_layoutDirty) layout();
}

void cListBox::onShow() {
    cPicture::onShow();
    m_layoutDirty = true;
}

bool cListBox::isVertical() const {
    const i32 orientation = m_scrollBar->getOrientation();
    return orientation == cScrollBar::ORIENT_UP || orientation == cScrollBar::ORIENT_DOWN;
}

void cListBox::layout() {
    // Truncated and clamped into the int range. A list box never loaded, or a container smaller
    // than a cell (or negative), shows nothing.
    const sPoint area(m_containerSize), cell(m_itemSize);
    // Example: a 300x200 container with 100x50 cells gives 3 columns, 4 rows and a capacity of 12.
    const i32 columns = cell.x > 0 && area.x > 0 ? area.x / cell.x : 0;
    const i32 rows = cell.y > 0 && area.y > 0 ? area.y / cell.y : 0;
    // Wide: a huge container holds more cells than an int counts.
    const i64 capacity = i64(columns) * rows;
    const i32 count = i32(m_items.size());
    const bool vertical = isVertical();
    // With no cells (capacity 0) or with every item fitting, the scroll bar is hidden and its
    // value and maximum are reset to 0.
    if (count <= capacity || capacity <= 0) {
        m_scrollBar->hide();
        m_scrollBar->disable();
        m_scrollBar->deactivate();
        m_scrollBar->setValue(0);
        m_scrollBar->setMaximum(0);
    } else {
        m_scrollBar->show();
        m_scrollBar->enable();
        m_scrollBar->activate();
        // More items than cells: the maximum is below the item count.
        const i64 lines =
            vertical ? (i64(count) + columns - 1) / columns - rows : (i64(count) + rows - 1) / rows - columns;
        m_scrollBar->setMaximum(i32(lines));
    }
    // The first index is the scroll value times the cells per line: columns when vertical, rows
    // when horizontal. Value 3 in the example gives 9, and the end is min(9+12, 20) = 20.
    const i64 first = capacity > 0 ? i64(m_scrollBar->getValue()) * (vertical ? columns : rows) : 0;
    m_firstVisible = i32(std::min<i64>(std::max<i64>(first, 0), count));
    m_endVisible = i32(std::min<i64>(m_firstVisible + capacity, count));
    // Items that stay shown are not hidden in between: showing files a control into the draw set.
    for (i32 i = 0; i < count; ++i) {
        iItem* item = m_items[std::size_t(i)];
        if (i < m_firstVisible || i >= m_endVisible) {
            item->hide();
            item->disable();
            item->deactivate();
            continue;
        }
        const i32 k = i - m_firstVisible;
        // Vertical fills each row left to right, then moves down; horizontal fills each column top
        // to bottom. Example: k=5 with 3 columns gives column 2, row 1.
        const i32 column = vertical ? k % columns : k / rows;
        const i32 row = vertical ? k / columns : k % rows;
        item->setPosition(sVector2(m_containerPos.x + f32(column) * m_itemSize.x,
                                   m_containerPos.y + f32(row) * m_itemSize.y));
        item->show();
        item->enable();
        item->activate();
    }
    m_layoutDirty = false;
}

// ---- items ----

void cListBox::adopt(iItem* item) {
    cControl::moveToParent(item, this);
    // The positions that layout gives an item are in the list box's own space.
    item->setInheritTransform(true);
    item->setInheritDeep(true);
    m_layoutDirty = true;
}

void cListBox::addItem(iItem* item) {
    if (!item) return;
    adopt(item);
    m_items.push_back(item);
}

void cListBox::insertItem(iItem* before, iItem* item) {
    if (!item) return;
    adopt(item);
    // A `before` that is not listed makes find return end, so the item is appended.
    Items::iterator at = before ? std::find(m_items.begin(), m_items.end(), before) : m_items.begin();
    m_items.insert(at, item);
}

void cListBox::removeItem(iItem* item) {
    Items::iterator at = std::find(m_items.begin(), m_items.end(), item);
    if (at == m_items.end()) return;
    releaseControl(item);
    m_items.erase(at);
    m_layoutDirty = true;
}

void cListBox::clear() {
    for (iItem* item : m_items) releaseControl(item);
    m_items.clear();
    m_layoutDirty = true;
}

bool cListBox::hasItem(iItem* item) const {
    return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

cListBox::iItem* cListBox::getSelectedItem() const {
    for (iItem* item : m_items) {
        if (item->isSelected()) return item;
    }
    return nullptr;
}

void cListBox::getSelectedItems(Items& out) const {
    for (iItem* item : m_items) {
        if (item->isSelected()) out.push_back(item);
    }
}

void cListBox::deselectAll() {
    for (iItem* item : m_items) {
        if (item->isSelected()) item->deselect();
    }
}

void cListBox::onScrollChanged(cScrollBar* bar) {
    // Repeated notifications with an unchanged value are ignored. The initial -1 makes the first
    // real value always mark the layout dirty.
    if (bar->getValue() == m_lastScrollValue) return;
    m_lastScrollValue = bar->getValue();
    m_layoutDirty = true;
}

// ---- input ----

void cListBox::onEnable() {
    cPicture::onEnable();
    subscribeInput();
}

void cListBox::onDisable() {
    cPicture::onDisable();
    unsubscribeInput();
}

void cListBox::subscribeInput() {
    if (m_subscribed) return;
    m_subscribed = true;
    addButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cListBox::onLeftDown));
    addAxisHandler(makeDelegate(this, &cListBox::onAxis));
}

void cListBox::unsubscribeInput() {
    if (!m_subscribed) return;
    m_subscribed = false;
    removeButtonHandler(CONTROL_LEFT_DOWN, makeDelegate(this, &cListBox::onLeftDown));
    removeAxisHandler(makeDelegate(this, &cListBox::onAxis));
}

sVector2 cListBox::mouseIn(cControl* control) const {
    sMatrix3 inverse;
    // The inverse world matrix maps the screen mouse into the control's local space.
    control->getWorldMatrix().inverse(inverse);
    sVector2 point = getMousePosition();
    point.transform(inverse);
    return point;
}

bool cListBox::inContainer(const sVector2& local) const {
    // Edges count as inside.
    return local.x >= m_containerPos.x && local.y >= m_containerPos.y &&
           local.x <= m_containerPos.x + m_containerSize.x && local.y <= m_containerPos.y + m_containerSize.y;
}

void cListBox::onLeftDown() {
    // Only the first visible item whose cell holds the mouse is handled, once per click.
    if (!isActive() || !isVisible() || !m_clickProcessing) return;
    if (!inContainer(mouseIn(this))) return;
    for (iItem* item : m_items) {
        if (!item->isVisible()) continue;
        const sVector2 local = mouseIn(item);
        if (local.x < 0.0f || local.y < 0.0f || local.x > m_itemSize.x || local.y > m_itemSize.y) continue;
        // Without toggle_selection, clicking an already selected item changes nothing.
        if (item->isSelected()) {
            if (m_toggleSelection) item->deselect();
        } else if (m_maxSelected == 1) {
            deselectAll();
            item->select();
        } else {
            i32 selected = 0;
            for (iItem* other : m_items) selected += other->isSelected() ? 1 : 0;
            // The count runs over every item, visible or not. A limit of 0 or less blocks every
            // new selection.
            if (selected < m_maxSelected) item->select();
        }
        return;
    }
}

void cListBox::onAxis(eMouseAxis axis, int value) {
    // A part-notch arrives as 0 and has no direction.
    if (axis != MOUSE_AXIS_WHEEL || value == 0) return;
    if (!isActive() || !isVisible() || !inContainer(mouseIn(this))) return;
    m_scrollBar->moveValue(value < 0 ? i64(m_wheelMove) : -i64(m_wheelMove));
}

cControl* createListBoxControl(cControl* parent) {
    cListBox* box = new cListBox(parent);
    // load uses the scroll bar, so init must come before it.
    box->init();
    return box;
}

}  // namespace UI
