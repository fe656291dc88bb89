#pragma once
// A table with two, four or six chairs at which one customer group sits. The player drops a
// waiting group on it; the waiter's visits to that group land here, and the table decides what a
// visit means from its own task state: take the order, serve the food, a drink or a snack, take
// the payment, clear the plates. It shows the group's thought cloud, its number while the group
// waits for food, the food while the group eats, the VIP reservation marks, and the combo panel
// while a group is dragged over it.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "restaurant/objects/GameplayObject.h"

class cChair;
class cCurveController;
class cGamePanel;
class cGMCloud;
class iSeatedGroup;
struct sTableRecord;
namespace UI {
class cPicture;
class cText;
}  // namespace UI

class cTable : public iGMObject {
public:
    static constexpr i32 kMaxChairs = 6;
    // Grid cells are this many pixels; a table stands in the middle of its cell.
    static constexpr f32 kCellSize = 41.0f;

    // Under the location, from the level's record (its seat count must be 2, 4 or 6: see
    // createTable); a chair colour past the colour table becomes NO_COLOR with a warning.
    cTable(UI::cControl* parent, const sTableRecord& record, i32 number);
    ~cTable() override;

    eObjectKind getKind() const override { return eObjectKind::TABLE; }
    // The pictures, cloud, plates, combo panel, the size's section of the world's table file,
    // then the chairs; the control point is the record's cell whatever the file says.
    void create() override;
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // The table shown, enabled and not locked; the point minus the table's position inside the
    // hover rectangle (edges included) or on the cloud.
    bool hitTest(const sVector2& point) override;
    // As hitTest without the cloud: where a dragged group is dropped.
    bool hitTestOwnArea(const sVector2& point) const;
    // The waiter's arrival (code 7) moves the group on by the table's state; any other code is
    // stored (a group calling the waiter).
    bool setTaskState(i32 code) override;

    // The chair under the pointer (in the location's coordinates) while a group is dragged that
    // may sit here; -1 otherwise, and always on a locked table.
    void updateHoveredChair(const sVector2& point);
    // No chair lit: the pointer is on another table or on none.
    void clearHoveredChair() { m_hoveredChair = -1; }
    i32 getHoveredChair() const { return m_hoveredChair; }
    // Seats a customer of that colour on chair i; true on a colour combo. An index outside the
    // chairs changes nothing.
    bool occupyChair(i32 index, eColor color);
    bool isChairOccupied(i32 index) const;
    // The drink station's mood bonus on the group (kept within 0..9) and its drink animation;
    // nothing without a group.
    void serveDrink();
    // When a group sits, its snack-order flag becomes whether it is ordering a snack now.
    void markSnackOrder();
    bool hasSnackOrder() const;
    // No group and nothing wanted.
    bool isFree() const;
    // The held group is over the table and may sit there: it stands on the chairs as it would sit.
    bool hasSeatingPreview() const;
    // A chair of the second half is taken.
    bool isSecondSideTaken() const;

    i32 getNumber() const { return m_number; }
    eTableSize getSize() const { return m_size; }
    i32 getChairCount() const { return i32(m_chairs.size()); }
    cChair* getChair(i32 index) const;
    iSeatedGroup* getGroup() const { return m_group; }
    void setGroup(iSeatedGroup* group) { m_group = group; }
    bool isVipReserved() const { return m_vipReserved; }
    void setVipReserved(bool on) { m_vipReserved = on; }
    // Dropping a group whose colours don't all match their chairs is refused while set.
    bool isColorMatchRequired() const { return m_colorMatchRequired; }
    void setColorMatchRequired(bool on) { m_colorMatchRequired = on; }
    // The waiter leaves the plates when he arrives to clear them.
    bool keepDirtyPlates() const { return m_keepDirtyPlates; }
    void setKeepDirtyPlates(bool on) { m_keepDirtyPlates = on; }
    // The combo score the panel shows while a group is dragged over the table.
    i32 getComboCount() const { return m_comboCount; }
    void setComboCount(i32 count) { m_comboCount = count; }

    const sVector2& getChairOffset(i32 index) const { return m_chairOffsets[index]; }
    const sVector2& getPlateOffset(i32 index) const { return m_plateOffsets[index]; }
    const std::vector<UI::cPicture*>& getFoodPictures() const { return m_food; }
    cGMCloud* getCloud() const override { return m_cloud; }
    UI::cPicture* getTablet() const { return m_tablet; }
    UI::cPicture* getActiveTablet() const { return m_activeTablet; }
    UI::cPicture* getFence() const { return m_fence; }
    UI::cPicture* getVipMark() const { return m_vip; }
    UI::cPicture* getActiveVipMark() const { return m_activeVip; }
    UI::cControl* getPlateGroup() const { return m_plateGroup; }
    cCurveController* getPlateCurve() const { return m_plateCurve; }
    cGamePanel* getComboPanel() const { return m_comboPanel; }

    // The world's table file.
    static LMH::String iniName();
    static bool isValidSeatCount(u32 seats);

private:
    void createChairs();
    void placeFood();
    void clearFood();
    void clearChairs();
    void updateComboPanel();
    void updateCloud();
    void updateGroup();
    // The point in the table's own coordinates inside the hover rectangle, edges included.
    bool inHoverRect(const sVector2& local) const;

    i32 m_number;
    eTableSize m_size = eTableSize::TABLE_2;
    eColor m_chairColors[kMaxChairs] = {};
    sPoint m_cell;
    sVector2 m_chairOffsets[kMaxChairs];
    f32 m_chairDeeps[kMaxChairs] = {};
    sVector2 m_plateOffsets[kMaxChairs];
    f32 m_hoverRect[4] = {};
    std::vector<cChair*> m_chairs;
    u32 m_occupied = 0;
    std::vector<UI::cPicture*> m_food;
    i32 m_hoveredChair = -1;
    iSeatedGroup* m_group = nullptr;
    bool m_vipReserved = false;
    bool m_colorMatchRequired = false;
    bool m_keepDirtyPlates = false;
    i32 m_comboCount = 0;

    UI::cPicture* m_tablet = nullptr;
    UI::cPicture* m_activeTablet = nullptr;
    UI::cPicture* m_vip = nullptr;
    UI::cPicture* m_activeVip = nullptr;
    UI::cPicture* m_fence = nullptr;
    cGMCloud* m_cloud = nullptr;
    UI::cControl* m_plateGroup = nullptr;
    cCurveController* m_tabletCurve = nullptr;
    cCurveController* m_plateCurve = nullptr;
    cGamePanel* m_comboPanel = nullptr;
    UI::cText* m_comboText = nullptr;
};

// A table for the record, set up (init), or null with a WARNING when its seat count is not 2, 4
// or 6 (the number still counts).
cTable* createTable(UI::cControl* parent, const sTableRecord& record, i32 number);
