/*
 * Reads its pictures and effect settings from the current world's chair file and its combo pay
 * from the score file. create must make the base, glow and badge pictures before load, because
 * load reads sections into them. update shows the glow and badge only while the table has no
 * group. seat either repaints the chair with the customer's colour or, on a match, pays a combo
 * and raises the level.
 */
#include "restaurant/objects/Chair.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/StringManager.h"
#include "progress/UserData.h"
#include "restaurant/effects/SeatingFx.h"
#include "restaurant/objects/CustomerTint.h"
#include "restaurant/objects/Table.h"
#include "ui/Picture.h"
#include "ui/UIResources.h"

namespace {

const char kScoreIni[] = "config/game/score.ini";

}  // namespace

cChair::cChair(UI::cControl* parent, const sVector2& position, f32 deep, eColor color, i32 facing, i32 delayNumber)
    : iGMObject(parent), m_color(color), m_facing(facing), m_delayNumber(delayNumber) {
    setPosition(position);
    setDeep(deep);
}

LMH::String cChair::iniName() {
    return "config/game/objects/world_" + cUserData::getInstance()->getWorldNumberText() + "/chair.ini";
}

void cChair::create() {
    iGMObject::create();
    const iIni& ini = UI::requireIni(iniName());
    // Made before load, which reads CHAIR_BASE, CHAIR_GLOW and COMBO_BASE into them; the badge
    // offset is kept apart in m_badgePosition and applied in update.
    m_base = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_glow = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_badge = static_cast<UI::cPicture*>(UI::createPicture(this));
    load(ini, "COMMON");
    m_base->setTextureName(m_colorPictures[i32(m_color)]);
    applyMirror();
    m_glow->hide();
    m_badge->hide();
}

void cChair::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    // Each colour up to VIP needs a section "CHAIR_" followed by its enum name.
    for (i32 c = 0; c < kColors; ++c)
        m_colorPictures[c] = ini.getValue("CHAIR_" + enumNames<eColor>().getName(eColor(c)), "picture");
    for (i32 k = 0; k < kCombos; ++k)
        m_comboPictures[k] = ini.getValue(enumNames<eCombo>().getName(eCombo(k)), "picture");
    m_base->load(ini, "CHAIR_BASE");
    m_glow->load(ini, "CHAIR_GLOW");
    m_badge->load(ini, "COMBO_BASE");
    LMH::fromString(ini.getValue("COMBO_BASE", "position"), m_badgePosition);
    LMH::fromString(ini.getValue("COMMON", "effect_delay"), m_effectDelay);
    LMH::fromString(ini.getValue("COMMON", "effect_combo_offset"), m_comboTextOffset);
    LMH::fromString(ini.getValue("COMMON", "effect_score_offset"), m_scoreOffset);
    LMH::fromString(UI::requireIni(LMH::String(kScoreIni)).getValue("SCORE", "chair_color_combo"), m_comboScore);
}

void cChair::setComboLevel(i32 level) {
    m_comboLevel = level < 1 ? 1 : (level > kMaxComboLevel ? kMaxComboLevel : level);
}

// Without a table the chair counts as busy, so it never glows or shows a badge.
bool cChair::isTableFree() const { return m_table && !m_table->getGroup(); }

void cChair::applyMirror() {
    m_base->setTransformFlag(UI::TRANSFORM_MIRROR_Y, m_facing == 1);
    m_glow->setTransformFlag(UI::TRANSFORM_MIRROR_Y, m_facing == 1);
}

void cChair::update() {
    iGMObject::update();
    const bool free = isTableFree();
    if (free && isHovered())
        m_glow->show();
    else
        m_glow->hide();
    applyMirror();
    // A held group previewed on the chairs stands where the badge would cover its faces.
    if (free && m_comboLevel > 1 && !m_table->hasSeatingPreview()) {
        // A chair facing the other way negates the badge x: (12, -30) becomes (-12, -30).
        const sVector2 place(m_facing != 0 ? -m_badgePosition.x : m_badgePosition.x, m_badgePosition.y);
        m_badge->setPosition(place);
        // Level 2 shows combo picture 1 and level 4 shows picture 3; level 1 shows no badge.
        const LMH::String& picture = m_comboPictures[m_comboLevel - 1];
        if (m_badge->getTextureName() != picture) m_badge->setTextureName(picture);
        m_badge->show();
    } else {
        m_badge->hide();
    }
}

bool cChair::seat(eColor customer) {
    bool combo = false;
    // An uncoloured chair takes any non-VIP colour without paying; a VIP leaves it uncoloured.
    if (m_color == eColor::NO_COLOR) {
        if (customer != eColor::VIP) {
            m_color = customer;
            m_comboLevel = 1;
        }
    } else if (customer == eColor::NO_COLOR || customer == eColor::VIP) {
        // Neither paints a coloured chair.
    } else if (customer != m_color) {
        // Another colour repaints the chair and restarts the streak at level 1, with no pay.
        m_color = customer;
        m_comboLevel = 1;
    } else {
        const sColor colour = customerTint(m_color);
        // Pays at the current level before it rises: a combo score of 50 pays 150 at level 3, then
        // 200 at level 4 and on every later match.
        const i32 score = m_comboScore * m_comboLevel;
        cUserData& user = *cUserData::getInstance();
        user.cash += score;
        if (user.cash < 0) user.cash = 0;

        // Chairs numbered 3, 2, 1 wait 2, 1 and 0 effect delays, so with 0.25 s chair 3's texts
        // come 0.5 s late.
        const f32 delay = f32(m_delayNumber - 1) * m_effectDelay;
        const f32 side = m_facing != 0 ? -1.0f : 1.0f;
        const sVector2 scoreAt = toLocation(*this, sVector2(m_scoreOffset.x * side, m_scoreOffset.y));
        const sVector2 comboAt = toLocation(*this, sVector2(m_comboTextOffset.x * side, m_comboTextOffset.y));
        spawnFlyScore(LMH::toString(score), scoreAt, colour, delay);
        // Shows the level just paid, before setComboLevel raises it.
        spawnFlyScore(getText("fly_score_color") + LMH::toString(m_comboLevel), comboAt, colour, delay);
        setComboLevel(m_comboLevel + 1);
        combo = true;
    }
    m_base->setTextureName(m_colorPictures[i32(m_color)]);
    return combo;
}
