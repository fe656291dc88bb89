#include "ui/PictureVariants.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "platform/Graphics.h"
#include "ui/CurveController.h"

// ---- cPictureHL ----

cPictureHL::cPictureHL(UI::cControl* parent) : UI::cPicture(parent) {}

void cPictureHL::load(const iIni& ini, const LMH::String& section) {
    UI::cPicture::load(ini, section);
    LMH::fromString(ini.getValue(section, LMH::String("hl_alpha")), m_highlightAlpha);
}

void cPictureHL::draw() {
    UI::cPicture::draw();
    if (!m_highlighted) return;
    const bool additive = isDrawFlag(DF_ADDITIVE);
    const f32 alpha = getAlpha();
    setAlpha(m_highlightAlpha);
    setDrawFlag(DF_ADDITIVE, true);
    UI::cPicture::draw();
    setAlpha(alpha);
    setDrawFlag(DF_ADDITIVE, additive);
}

// ---- cPictureStack ----

cPictureStack::cPictureStack(UI::cControl* parent) : UI::cPicture(parent) {}

void cPictureStack::load(const iIni& ini, const LMH::String& section) {
    UI::cPicture::load(ini, section);
    LMH::fromString(ini.getValue(section, LMH::String("stack_offset")), m_stackOffset);
    LMH::fromString(ini.getValue(section, LMH::String("angle_offset")), m_angleOffset);
}

void cPictureStack::draw() {
    const sVector2 position = getPosition();
    const f32 angle = getAngle();
    for (u32 i = 0; i < m_count; ++i) {
        // Each move marks the world matrix stale, so the draw below recomputes it for this copy.
        // The first copy stands where the stack does: moving it there would make every frame
        // recompute the matrix.
        if (i > 0) {
            setPosition(position + m_stackOffset * f32(i));
            setAngle(angle + m_angleOffset * f32(i));
        }
        UI::cPicture::draw();
    }
    if (m_count < 2) return;
    setPosition(position);
    setAngle(angle);
}

// ---- cPictureFX ----

cPictureFX::cPictureFX(UI::cControl* parent) : UI::cPicture(parent) {}

void cPictureFX::init() {
    UI::cPicture::init();
    setAutoFiltering(true);
    setAutoFilteringExplicit(true);
    setFinished(false);
    hide();
    disable();
    deactivate();
    m_controller = createCurveController(this, CURVE_AUTO_DESTROY);
    m_controller->finishedEvent.subscribe(makeDelegate(this, &cPictureFX::onCurveFinished));
}

void cPictureFX::load(const iIni& ini, const LMH::String& section) {
    setFinished(false);
    UI::cPicture::load(ini, section);
    if (m_controller) m_controller->load(ini, section);
    show();
    enable();
    activate();
    m_idle = false;
}

void cPictureFX::onCurveFinished(cCurveController* controller) {
    // It releases itself right after its listeners.
    if (controller == m_controller) m_controller = nullptr;
}

UI::cControl* createPictureHLControl(UI::cControl* parent) {
    cPictureHL* picture = new cPictureHL(parent);
    picture->init();
    return picture;
}

UI::cControl* createPictureStackControl(UI::cControl* parent) {
    cPictureStack* picture = new cPictureStack(parent);
    picture->init();
    return picture;
}
