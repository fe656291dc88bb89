#include "restaurant/objects/ThoughtCloud.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Matrix3.h"
#include "ui/CurveController.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace {

// Endless on the game timer: the thought moves while shown and freezes behind the pause panel.
const u32 kThoughtCurveFlags = CURVE_ENDLESS | CURVE_USE_GAME_TIMER;

}  // namespace

const char* const cGMCloud::kIni = "config/game/clouds.ini";

cGMCloud::cGMCloud(UI::cControl* parent) : UI::cPicture(parent) {}

void cGMCloud::create() {
    const iIni& ini = UI::requireIni(LMH::String(kIni));
    m_thoughtPicture = static_cast<UI::cPicture*>(UI::createPicture(this));
    m_cloudPicture = static_cast<UI::cPicture*>(UI::createPicture(this));
    hide();
    disable();
    deactivate();
    load(ini, "COMMON");
    clearThought();
}

void cGMCloud::load(const iIni& ini, const LMH::String& section) {
    UI::cPicture::load(ini, section);
    LMH::fromString(ini.getValue("COMMON", "click_area"), m_clickArea);
    m_cloudPicture->load(ini, "CLOUD");
    m_thoughtPicture->load(ini, "BASE");
    for (i32 t = 0; t < kThoughtCount; ++t) {
        const LMH::String& name = enumNames<eThought>().getName(eThought(t));
        m_thoughtImages[t] = ini.getValue(name, "picture");
        LMH::fromString(ini.getValue(name, "position"), m_thoughtOffsets[t]);
    }

    // A second load must not leave the first curve running on the same picture.
    UI::releaseControl(m_thoughtCurve);
    m_thoughtCurve = nullptr;
    const LMH::String curve = ini.getValue(section, "curve");
    const LMH::String folder = ini.getValue(section, "folder");
    if (!curve.isEmpty() && !folder.isEmpty()) {
        m_thoughtCurve = createCurveController(m_thoughtPicture, kThoughtCurveFlags);
        m_thoughtCurve->setCurve(curve, folder);
        m_thoughtCurve->deactivate();
    }
    enable();
    activate();
}

void cGMCloud::showThought(eThought thought) {
    const i32 t = i32(thought);
    if (t == m_thought || t < 0 || t >= kThoughtCount) return;
    m_thought = t;
    show();
    m_thoughtPicture->setTextureName(m_thoughtImages[t]);
    m_thoughtPicture->setPosition(m_thoughtOffsets[t]);
    if (m_thoughtCurve) {
        // The curve moves the picture about the thought's own place, not the one it was loaded at.
        m_thoughtCurve->setBase(m_thoughtOffsets[t], m_thoughtCurve->getBaseScale(), m_thoughtCurve->getBaseAngle(),
                                m_thoughtCurve->getBaseAlpha());
        m_thoughtCurve->activate();
    }
}

void cGMCloud::clearThought() {
    if (m_thought == kNoThought) return;
    m_thought = kNoThought;
    hide();
}

bool cGMCloud::hitTest(const sVector2& point) {
    if (!isVisible() || !isEnabled() || m_clickArea.getPointCount() < 3) return false;
    // Through the cloud's own transform: a table mirrors it for a group on the first side, and
    // the polygon must turn with the drawn bubble.
    sMatrix3 inverse;
    getLocalMatrix().inverse(inverse);
    return pointInPolygon(point * inverse, m_clickArea);
}
