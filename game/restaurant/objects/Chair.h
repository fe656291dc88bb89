#pragma once
// One chair of a table. It remembers the colour of the last customer who sat on it; seating a
// customer of that colour again is a colour combo that pays more at each level (up to 4). While
// its table is free it shows its combo badge and glows under the pointer.
#include "core/Color.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "restaurant/objects/GameplayObject.h"

class cTable;

class cChair : public iGMObject {
public:
    static constexpr i32 kColors = i32(eColor::VIP) + 1;
    static constexpr i32 kCombos = i32(eCombo::COMBO_4) + 1;
    static constexpr i32 kMaxComboLevel = 4;

    // Under its table, at the position (its offset from the table) with the depth; facing 1 is
    // mirrored. The delay number (3, 2, 1 along a row) staggers its flying texts.
    cChair(UI::cControl* parent, const sVector2& position, f32 deep, eColor color, i32 facing, i32 delayNumber);

    eObjectKind getKind() const override { return eObjectKind::CHAIR; }
    // The three pictures, then "COMMON" of the world's chair file.
    void create() override;
    // The colour and badge pictures, the effect keys and the combo score.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;

    // A customer of that colour sits down; true on a colour combo, which pays and raises the level.
    bool seat(eColor customer);

    eColor getChairColor() const { return m_color; }
    i32 getFacing() const { return m_facing; }
    i32 getComboLevel() const { return m_comboLevel; }
    // Below 1 gives 1, above 4 gives 4.
    void setComboLevel(i32 level);
    i32 getDelayNumber() const { return m_delayNumber; }
    f32 getEffectDelay() const { return m_effectDelay; }
    cTable* getTable() const { return m_table; }
    void setTable(cTable* table) { m_table = table; }

    UI::cPicture* getBase() const { return m_base; }
    UI::cPicture* getGlow() const { return m_glow; }
    UI::cPicture* getBadge() const { return m_badge; }
    const LMH::String& getColorPicture(eColor color) const { return m_colorPictures[i32(color)]; }
    const LMH::String& getComboPicture(eCombo combo) const { return m_comboPictures[i32(combo)]; }

    // The world's chair file.
    static LMH::String iniName();

private:
    bool isTableFree() const;
    void applyMirror();

    eColor m_color;
    i32 m_facing;
    i32 m_comboLevel = 1;
    i32 m_comboScore = 0;
    LMH::String m_colorPictures[kColors];
    LMH::String m_comboPictures[kCombos];
    UI::cPicture* m_base = nullptr;
    UI::cPicture* m_glow = nullptr;
    UI::cPicture* m_badge = nullptr;
    sVector2 m_badgePosition;
    cTable* m_table = nullptr;
    sVector2 m_comboTextOffset;
    sVector2 m_scoreOffset;
    f32 m_effectDelay = 0.0f;
    i32 m_delayNumber;
};
