#include "restaurant/effects/Progress.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Vector.h"
#include "ui/CurveController.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"

namespace {

// Runs on past its end on the game timer: the effect loops while the level plays.
const u32 kEffectFlags = CURVE_USE_GAME_TIMER | CURVE_ENDLESS;

}  // namespace

cGMProgress::cGMProgress(UI::cControl* parent) : UI::cControl(parent) {}

void cGMProgress::init() {
    UI::cControl::init();
    m_picture = new UI::cPicture(this);
    m_picture->init();
}

void cGMProgress::load(const iIni& ini, const LMH::String& section) {
    m_picture->load(ini, section);
    sVector2 offset;
    LMH::fromString(ini.getValue("COMMON", "offset"), offset);
    LMH::fromString(ini.getValue(section, "effect_start_progress"), m_effectStartProgress);

    // A second load must not leave the first effect on the picture.
    UI::releaseControl(m_effect);
    m_effect = nullptr;
    const LMH::String& curve = ini.getValue(section, "curve");
    const LMH::String& folder = ini.getValue(section, "folder");
    if (!curve.isEmpty() && !folder.isEmpty()) {
        m_effect = createCurveController(m_picture, kEffectFlags);
        m_effect->setCurve(curve, folder);
        m_effect->deactivate();
    }
    setPosition(offset);
    enable();
    activate();
}

void cGMProgress::setProgress(f32 fraction) {
    m_picture->setAnimationTime(m_picture->getAnimationLength() * fraction);
    if (m_effect && fraction > m_effectStartProgress) m_effect->activate();
}
