/*
 * Builds a dining table from a level record and runs its side of serving. create makes the child
 * pictures, the thought cloud and the combo panel, loads the layout from the world's table.ini
 * under the section named for the table's size, then builds the chairs from the offsets that load
 * read. setTaskState with TASK_NONE moves the table one step through its tasks: order, food,
 * drinks or snack, bill, clearing. Each update syncs the tablets, VIP pictures, cloud, combo panel
 * and food with the task state, the seated group and the group being dragged.
 */
#include "restaurant/objects/Table.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Log.h"
#include "core/Matrix3.h"
#include "core/Rect.h"
#include "platform/Graphics.h"
#include "progress/UserData.h"
#include "restaurant/effects/SeatingFx.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/objects/Chair.h"
#include "restaurant/objects/SeatedGroup.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "ui/CurveController.h"
#include "ui/GamePanel.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace {

// Line colour of the debug outline drawn around the hover rectangle.
const u32 kHoverRectColor = 0xFFFF0000u;

// A size value v gives 2 + 2v seats: 0 gives 2 and 2 gives 6.
i32 seatsOf(eTableSize size) { return 2 + 2 * i32(size); }

}  // namespace

bool cTable::isValidSeatCount(u32 seats) { return seats == 2 || seats == 4 || seats == 6; }

cTable* createTable(UI::cControl* parent, const sTableRecord& record, i32 number) {
    // Any other count is logged and gives no table, so callers must handle null.
    if (!cTable::isValidSeatCount(record.seats)) {
        Debug::logLine("game", LEVEL_WARNING,
                       "Table " + LMH::toString(number) + " has " + LMH::toString(record.seats) +
                           " seats; only 2, 4 or 6 are built.");
        return nullptr;
    }
    cTable* table = new cTable(parent, record, number);
    table->init();
    return table;
}

LMH::String cTable::iniName() {
    // Each world has its own table.ini; both create and placeFood read it.
    return "config/game/objects/world_" + cUserData::getInstance()->getWorldNumberText() + "/table.ini";
}

cTable::cTable(UI::cControl* parent, const sTableRecord& record, i32 number) : iGMObject(parent), m_number(number) {
    // These go through iGMObject's setters, because cTable's setTaskState treats TASK_NONE as a
    // finished task and advances from the current state.
    iGMObject::setTaskTable(0);
    iGMObject::setTaskCount(0);
    iGMObject::setTaskState(TASK_NONE);
    // createTable lets only 2, 4 or 6 through, and the >= tests map each to its size.
    m_size = record.seats >= 6 ? eTableSize::TABLE_6 : (record.seats >= 4 ? eTableSize::TABLE_4 : eTableSize::TABLE_2);
    // Colours are read for all kMaxChairs seats, used or not; only values up to VIP are kept.
    for (i32 i = 0; i < kMaxChairs; ++i) {
        const u32 value = record.seatValues[i];
        if (value > u32(eColor::VIP)) {
            Debug::logLine("game", LEVEL_WARNING,
                           "Table " + LMH::toString(number) + ", chair " + LMH::toString(i) + ": colour " +
                               LMH::toString(value) + " is unknown; the chair has none.");
            m_chairColors[i] = eColor::NO_COLOR;
        } else {
            m_chairColors[i] = eColor(value);
        }
    }
    m_cell = sPoint(record.controlX, record.controlY);
    setPoint(sVector2(f32(record.controlX), f32(record.controlY)));
}

cTable::~cTable() = default;

void cTable::create() {
    iGMObject::create();
    const iIni& ini = UI::requireIni(iniName());
    m_tablet = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_activeTablet = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_cloud = new cGMCloud(this);
    m_cloud->init();
    m_fence = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_vip = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_activeVip = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_plateGroup = new UI::cControl(this);
    m_plateGroup->show();
    m_plateGroup->enable();
    m_plateGroup->activate();
    m_comboPanel = new cGamePanel(this);
    m_comboPanel->init();
    m_comboText = static_cast<UI::cText*>(UI::createText(m_comboPanel));
    // Every child that load uses is made above; the section is the size's name.
    load(ini, enumNames<eTableSize>().getName(m_size));
    // The waiter's cell is the level's, never the file's.
    setControlPoint(m_cell);
    // This comes after load because the chairs take the offsets and deeps that load read and the
    // colours the constructor stored.
    createChairs();
}

void cTable::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    getPicture()->load(ini, section);

    // A size may stand higher or lower over its cell than the rest, so the waiter's cell stays in
    // front of it.
    sVector2 offset;
    // fromString's result decides: a section without a parsable offset_table takes the one from
    // COMMON.
    if (!LMH::fromString(ini.getValue(section, "offset_table"), offset))
        LMH::fromString(ini.getValue("COMMON", "offset_table"), offset);
    // Example: cell (3, 2) lands at (3 x kCellSize + 20, 2 x kCellSize + 20) plus the offset.
    setPosition(sVector2(f32(m_cell.x) * kCellSize + 20.0f, f32(m_cell.y) * kCellSize + 20.0f) + offset);

    sRect rect;
    // Left, top, right and bottom relative to the table's position; inHoverRect compares points
    // made local by subtracting that position.
    LMH::fromString(ini.getValue(section, "hover_rect"), rect);
    m_hoverRect[0] = rect.left;
    m_hoverRect[1] = rect.top;
    m_hoverRect[2] = rect.right;
    m_hoverRect[3] = rect.bottom;

    const i32 n = seatsOf(m_size);
    for (i32 k = 1; k <= n / 2; ++k) {
        const LMH::String number = LMH::toString(k);
        sVector2 chair, plate;
        f32 deep = 0.0f;
        LMH::fromString(ini.getValue(section, "offset_chair" + number), chair);
        LMH::fromString(ini.getValue(section, "deep_chair" + number), deep);
        LMH::fromString(ini.getValue(section, "offset_plate" + number), plate);
        m_chairOffsets[k - 1] = chair;
        // Chair k-1 and chair n-k mirror each other across the table's middle. With 4 seats, chair
        // 0 pairs with 3 and chair 1 with 2, so the first half of the chairs is one side and the
        // second half the other.
        m_chairOffsets[n - k] = sVector2(-chair.x, chair.y);
        m_chairDeeps[k - 1] = m_chairDeeps[n - k] = deep;
        m_plateOffsets[k - 1] = plate;
        m_plateOffsets[n - k] = sVector2(-plate.x, plate.y);
    }
    sVector2 cloudOffset;
    f32 cloudDeep = 0.0f;
    LMH::fromString(ini.getValue(section, "offset_cloud"), cloudOffset);
    LMH::fromString(ini.getValue(section, "deep_cloud"), cloudDeep);
    m_cloud->setPosition(cloudOffset);
    m_cloud->setDeep(cloudDeep);

    const LMH::String tabletNumber = LMH::toString(m_number);
    m_tablet->load(ini, "TABLE_TABLET");
    m_activeTablet->load(ini, "TABLE_TABLET");
    // Each table shows its own number through the templates' #TABLET_NUM# placeholder.
    m_tablet->setTextureName(ini.getValue("TABLE_TABLET", "picture_template").replaceAll("#TABLET_NUM#", tabletNumber));
    m_activeTablet->setTextureName(
        ini.getValue("TABLE_TABLET", "picture_active_template").replaceAll("#TABLET_NUM#", tabletNumber));
    m_fence->load(ini, "TABLE_FENCE");
    m_vip->load(ini, "TABLE_VIP");
    m_activeVip->load(ini, "TABLE_VIP_ACTIVE");
    // All start hidden; update shows the ones the state needs.
    for (UI::cPicture* picture : {m_tablet, m_activeTablet, m_fence, m_vip, m_activeVip}) picture->hide();

    // A second load replaces the controllers the first one made.
    UI::releaseControl(m_tabletCurve);
    UI::releaseControl(m_plateCurve);
    // It pulses for as long as the dish is pointed at.
    m_tabletCurve = createCurveController(m_tablet, CURVE_USE_GAME_TIMER | CURVE_ENDLESS);
    m_tabletCurve->setCurve(ini.getValue("TABLE_TABLET", "curve"), ini.getValue("TABLE_TABLET", "folder"));
    stopCurve(m_tabletCurve);
    // Plays once over the whole plate group; the bill starts it.
    m_plateCurve = createCurveController(m_plateGroup, CURVE_USE_GAME_TIMER);
    m_plateCurve->setCurve(ini.getValue("PLATE", "curve"), ini.getValue("PLATE", "folder"));
    stopCurve(m_plateCurve);

    m_comboText->load(ini, "COMBO_TEXT");
    sVector2 textOffset;
    LMH::fromString(ini.getValue(section, "offset_combo_text"), textOffset);
    m_comboText->setPosition(textOffset);
    m_comboPanel->load(ini, "COMBO_PANEL");
}

void cTable::createChairs() {
    const i32 n = seatsOf(m_size);
    const i32 half = n / 2;
    for (i32 i = 0; i < n; ++i) {
        const i32 side = i < half ? 0 : 1;
        // Along a row the chairs are numbered 3, 2, 1 from the top of each side.
        const i32 row = side == 0 ? i : n - 1 - i;
        // The last value numbers the chairs by row. With 4 seats, chairs 0 to 3 get 2, 1, 1, 2, so
        // facing chairs share a number.
        cChair* chair = new cChair(this, m_chairOffsets[i], m_chairDeeps[i], m_chairColors[i], side, half - row);
        chair->init();
        chair->setTable(this);
        chair->show();
        chair->enable();
        chair->activate();
        m_chairs.push_back(chair);
    }
}

cChair* cTable::getChair(i32 index) const {
    return index >= 0 && index < getChairCount() ? m_chairs[index] : nullptr;
}

bool cTable::inHoverRect(const sVector2& local) const {
    return local.x >= m_hoverRect[0] && local.x <= m_hoverRect[2] && local.y >= m_hoverRect[1] &&
           local.y <= m_hoverRect[3];
}

bool cTable::hitTestOwnArea(const sVector2& point) const {
    // Counts only while the table is visible, enabled and unlocked; hitTest also accepts the
    // cloud's area.
    return isVisible() && isEnabled() && !isLocked() && inHoverRect(point - getPosition());
}

bool cTable::hitTest(const sVector2& point) { return hitTestOwnArea(point) || cloudHitTest(point); }

bool cTable::setTaskState(i32 code) {
    // Any other code is stored as given. TASK_NONE means the waiter finished the current task, and
    // the switch picks the next one.
    if (code != TASK_NONE) return iGMObject::setTaskState(code);
    // Counted before the switch; without a group it is 0.
    const i32 members = m_group ? m_group->getMemberCount() : 0;
    switch (getTaskState()) {
    case TASK_TAKE_ORDER:
        if (m_group) m_group->setState(ePeopleState::SIT_WAIT, true);
        setTaskTable(m_number);
        setTaskCount(1);
        iGMObject::setTaskState(TASK_FOOD_DUE);
        break;
    case TASK_FOOD_DUE:
        if (m_group) m_group->setState(ePeopleState::SIT_EAT, true);
        setTaskTable(m_number);
        setTaskCount(1);
        placeFood();
        iGMObject::setTaskState(TASK_SERVED);
        break;
    case TASK_SERVED:
        serveDrink();
        setTaskTable(m_number);
        setTaskCount(members);
        // Serving a drink leaves the state at TASK_SERVED.
        break;
    case TASK_SNACK_WANTED:
        if (m_group) m_group->setState(ePeopleState::RETURN_FROM_ORDER_SNACK, true);
        setTaskTable(m_number);
        setTaskCount(members);
        iGMObject::setTaskState(TASK_SERVED);
        break;
    case TASK_BILL: {
        if (m_group) m_group->setState(ePeopleState::EXIT_HAPPY, true);
        m_plateCurve->activate();
        setTaskTable(m_number);
        setTaskCount(members);
        const cUserData& user = *cUserData::getInstance();
        // The coins are told whether the player's cash has reached the goal.
        spawnCoins(getPosition(), user.cash >= user.goal);
        iGMObject::setTaskState(TASK_CLEAR_TABLE);
        break;
    }
    default:
        // TASK_CLEAR_TABLE, TASK_NONE and any other state end here: the table is emptied and
        // becomes free again.
        clearChairs();
        setTaskTable(m_number);
        setTaskCount(1);
        clearFood();
        iGMObject::setTaskState(TASK_NONE);
        break;
    }
    return true;
}

void cTable::placeFood() {
    const iIni& ini = UI::requireIni(iniName());
    for (i32 i = 0; i < getChairCount(); ++i) {
        // One plate per occupied chair, placed under the plate group so the plate curve moves them
        // together.
        if (!isChairOccupied(i)) continue;
        UI::cPicture* food = static_cast<UI::cPicture*>(UI::createPicture(m_plateGroup));
        food->load(ini, "PLATE");
        food->setPosition(m_plateOffsets[i]);
        food->show();
        m_food.push_back(food);
    }
}

void cTable::clearFood() {
    // When nothing was placed, the plate curve is left as it is.
    if (m_food.empty()) return;
    for (UI::cPicture* food : m_food) UI::releaseControl(food);
    m_food.clear();
    stopCurve(m_plateCurve);
}

// Only the bitmask is cleared; the chairs themselves are not told.
void cTable::clearChairs() { m_occupied = 0; }

bool cTable::isChairOccupied(i32 index) const {
    // Bit i stands for chair i: chairs 0 and 2 taken give 0b101.
    return index >= 0 && index < getChairCount() && (m_occupied & (1u << index)) != 0;
}

bool cTable::occupyChair(i32 index, eColor color) {
    if (index < 0 || index >= getChairCount()) return false;
    // The bit is set whatever seat returns.
    m_occupied |= 1u << index;
    return m_chairs[index]->seat(color);
}

void cTable::serveDrink() {
    if (!m_group) return;
    iLevelContext* context = getLevelContext();
    const cDrinkStation* station = context ? context->getDrinkStation() : nullptr;
    // The bonus is 0 without a level context or a drink station; setMood clamps the sum.
    const i32 bonus = station ? station->getIncMoodPoint() : 0;
    m_group->setMood(m_group->getMood() + bonus);
    // Unlike the other state changes here, this one passes queued as false.
    m_group->setState(ePeopleState::SIT_DRINK, false);
}

void cTable::markSnackOrder() {
    // The flag follows the group's state: it clears whenever the group is not in SIT_ORDER_SNACK.
    if (m_group) m_group->setSnackOrder(m_group->getState() == ePeopleState::SIT_ORDER_SNACK);
}

bool cTable::hasSnackOrder() const { return m_group && m_group->hasSnackOrder(); }

bool cTable::isFree() const { return !m_group && getTaskState() == TASK_NONE; }

bool cTable::hasSeatingPreview() const {
    const iLevelContext* context = getLevelContext();
    const iSeatedGroup* dragged = context ? context->getDraggedGroup() : nullptr;
    return dragged && context->getHoveredTable() == this && dragged->acceptsTable(this);
}

bool cTable::isSecondSideTaken() const {
    const i32 n = getChairCount();
    // The second side is chairs n/2 to n - 1.
    for (i32 i = n / 2; i < n; ++i)
        if (isChairOccupied(i)) return true;
    return false;
}

void cTable::updateHoveredChair(const sVector2& point) {
    iLevelContext* context = getLevelContext();
    const iSeatedGroup* dragged = context ? context->getDraggedGroup() : nullptr;
    m_hoveredChair = -1;
    const i32 n = getChairCount();
    // No chair lights where a release would send the group back to the line.
    if (!dragged || n == 0 || isLocked() || !dragged->acceptsTable(this)) return;
    const sVector2 local = point - getPosition();
    if (!inHoverRect(local)) return;
    const f32 x0 = m_hoverRect[0], y0 = m_hoverRect[1], x1 = m_hoverRect[2], y1 = m_hoverRect[3];
    const i32 rows = n / 2;
    // The rect is split into n/2 bands of equal height, one per row; row stays at rows - 1 if no
    // band holds the point.
    const f32 h = (y1 - y0) / f32(rows);
    i32 row = rows - 1;
    for (i32 r = 0; r < rows; ++r) {
        if (y0 + f32(r) * h <= local.y && local.y <= y0 + f32(r + 1) * h) {
            row = r;
            break;
        }
    }
    // The left half gives the second side's chair and the right half the first side's. With 4
    // seats, a rect spanning y 0..100 and a point at y 70 give row 1, so left gives chair 2 and
    // right gives chair 1.
    m_hoveredChair = local.x <= (x0 + x1) * 0.5f ? n - row - 1 : row;
}

void cTable::update() {
    if (isGameplayDebugDraw()) {
        debugDrawClickArea();
        debugDrawHover();
        // Debug only: the hover rect outlined in world coordinates.
        if (iGraphics* graphics = iGraphics::getInstance()) {
            const sMatrix3& world = getWorldMatrix();
            const sVector2 corners[4] = {sVector2(m_hoverRect[0], m_hoverRect[1]), sVector2(m_hoverRect[2], m_hoverRect[1]),
                                         sVector2(m_hoverRect[2], m_hoverRect[3]), sVector2(m_hoverRect[0], m_hoverRect[3])};
            for (i32 i = 0; i < 4; ++i)
                graphics->addDebugLine(corners[i] * world, corners[(i + 1) % 4] * world, kHoverRectColor);
        }
    }
    UI::cControl::update();

    if (getTaskState() == TASK_CLEAR_TABLE) m_plateGroup->activate();
    updateComboPanel();
    // One hovered chair lights every chair of the table.
    for (cChair* chair : m_chairs) chair->setHovered(m_hoveredChair != -1);

    if (getTaskState() == TASK_FOOD_DUE) {
        // The tablet pulses only while the food is due and the table is highlighted; any other
        // state stops it.
        if (isHighlighted()) m_tabletCurve->activate();
    } else {
        stopCurve(m_tabletCurve);
    }

    iLevelContext* context = getLevelContext();
    const iSeatedGroup* dragged = context ? context->getDraggedGroup() : nullptr;
    // Setting the scale moves every chair, plate and cloud again: only when the pulse changed it.
    const sVector2& scale = getScale();
    // The VIP table reserved by the dragged group keeps its scale.
    if (!(m_vipReserved && dragged && dragged->getReservedTableNumber() == m_number) && (scale.x != 1.0f || scale.y != 1.0f))
        setScale(sVector2(1.0f, 1.0f));

    // Without a group, food and chairs are cleared, except while the table waits to be cleared:
    // those plates stay for the waiter.
    if (!m_group && getTaskState() != TASK_CLEAR_TABLE) {
        clearFood();
        clearChairs();
    }
    updateCloud();
    updateGroup();

    const bool waitingFood = getTaskState() == TASK_FOOD_DUE;
    // With food due, the active tablet shows when highlighted and the plain one otherwise; other
    // states show no tablet.
    const bool lit = waitingFood && isHighlighted();
    if (lit) m_activeTablet->show(); else m_activeTablet->hide();
    if (waitingFood && !lit) m_tablet->show(); else m_tablet->hide();

    if (!m_vipReserved) {
        m_vip->hide();
        m_activeVip->hide();
        m_fence->hide();
    } else {
        // The fence shows whenever the table is reserved. The active VIP picture replaces the
        // plain one while the dragged group holds this table's reservation.
        m_fence->show();
        const bool active = dragged && dragged->getReservedTableNumber() == m_number;
        if (active) m_activeVip->show(); else m_activeVip->hide();
        if (active) m_vip->hide(); else m_vip->show();
    }
}

void cTable::updateComboPanel() {
    iLevelContext* context = getLevelContext();
    const bool over = context && context->getDraggedGroup() && context->getHoveredTable() == this;
    // The combo count shows while a group is dragged over this free table and the count is above
    // 0.
    if (over && !m_group && getTaskState() == TASK_NONE && m_comboCount > 0) {
        m_comboText->setText(LMH::toString(m_comboCount));
        // The panel is shown or hidden only while it reports idle.
        if (!m_comboPanel->isVisible() && m_comboPanel->isIdle()) m_comboPanel->show(false);
        return;
    }
    if (m_comboPanel->isVisible() && m_comboPanel->isIdle()) m_comboPanel->hide(false);
    if (!m_comboPanel->isVisible()) {
        m_comboText->setText(LMH::String());
        // The count goes back to 0 once the panel is hidden.
        m_comboCount = 0;
    }
}

void cTable::updateCloud() {
    if (!m_group) {
        m_cloud->clearThought();
        return;
    }
    switch (getTaskState()) {
    case TASK_TAKE_ORDER: m_cloud->showThought(eThought::THINK_ORDER); break;
    case TASK_SNACK_WANTED: m_cloud->showThought(eThought::THINK_SNACK); break;
    case TASK_BILL: m_cloud->showThought(eThought::THINK_PAY); break;
    default: m_cloud->clearThought(); break;
    }
    // The cloud is mirrored while no chair of the second side is taken.
    m_cloud->setTransformFlag(UI::TRANSFORM_MIRROR_Y, !isSecondSideTaken());
}

void cTable::updateGroup() {
    if (!m_group) return;
    switch (m_group->getState()) {
    case ePeopleState::EXIT_ANGRY:
        // An angry exit during the bill or the clearing leaves a table to clear, counted by the
        // group's members; otherwise the task is dropped with count 0.
        if (getTaskState() == TASK_BILL || getTaskState() == TASK_CLEAR_TABLE)
            resetTask(TASK_CLEAR_TABLE, m_group->getMemberCount());
        else
            resetTask(TASK_NONE, 0);
        break;
    case ePeopleState::DELETED:
        // The group is released here, and from then on the table counts as having no group.
        UI::releaseControl(m_group);
        m_group = nullptr;
        break;
    case ePeopleState::SIT_EAT: {
        const f32 length = m_group->getTimerLength();
        // The meal's frames run from full to empty, so the time is the share already eaten.
        const f32 eaten = length > 0.0f ? 1.0f - m_group->getTimerLeft() / length : 0.0f;
        // Example: length 20 with 5 left gives 0.75, so a food whose animation lasts 2 shows time
        // 1.5.
        for (UI::cPicture* food : m_food) food->setAnimationTime(eaten * food->getAnimationLength());
        break;
    }
    default:
        break;
    }
}
