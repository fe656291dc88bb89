/*
 * Three picture kinds built on cPicture. cPictureHL draws itself a second time, additively at its
 * highlight alpha, then restores the alpha and the additive flag. cPictureStack draws its base
 * quad and then count - 1 copies from world matrices cached in m_copies. The cache is rebuilt only
 * when an offset or the transform was invalidated, the world matrix changed, or more copies are
 * needed. cPictureFX starts hidden and idle, wakes up on load and drops its curve controller when
 * that finishes.
 */
#include "ui/PictureVariants.h"

#include <cstring>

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
    // Saved so the second pass leaves the picture's own alpha and blend flag as they were.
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
    m_copiesValid = false;
}

void cPictureStack::setStackOffset(const sVector2& offset) {
    m_stackOffset = offset;
    m_copiesValid = false;
}

void cPictureStack::setAngleOffset(f32 offset) {
    m_angleOffset = offset;
    m_copiesValid = false;
}

void cPictureStack::invalidateLocalTransform() {
    UI::cPicture::invalidateLocalTransform();
    m_copiesValid = false;
}

void cPictureStack::invalidateWorldTransform() {
    UI::cPicture::invalidateWorldTransform();
    m_copiesValid = false;
}

void cPictureStack::draw() {
    if (m_count == 0) return;
    const sMatrix3& world = getWorldMatrix();
    drawWith(world);
    // The copies take matrices of their own, built again only when the stack or a parent moved
    // (or the stack grew): moving the stack to each copy and back would recompute its transform
    // every frame.
    const bool sameWorld = std::memcmp(&world, &m_copiesWorld, sizeof world) == 0;
    // memcmp compares the raw matrix bytes with the matrix of the last build. m_count - 1 does not
    // wrap here because m_count is at least 1.
    if (!m_copiesValid || !sameWorld || m_copies.size() < m_count - 1) {
        m_copiesWorld = world;
        // The cache only grows: after a smaller count the leading matrices are rebuilt and the
        // rest are kept.
        if (m_copies.size() < m_count - 1) m_copies.resize(m_count - 1);
        const sVector2& position = getPosition();
        const f32 angle = getAngle();
        for (u32 i = 1; i < u32(m_copies.size()) + 1; ++i)
            buildWorldMatrix(m_copies[i - 1], position + m_stackOffset * f32(i), angle + m_angleOffset * f32(i));
        m_copiesValid = true;
    }
    // Only count - 1 copies are drawn, even when more matrices are cached.
    for (u32 i = 1; i < m_count; ++i) drawWith(m_copies[i - 1]);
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
    // Subscribed so m_controller is cleared when the controller finishes.
    m_controller = createCurveController(this, CURVE_AUTO_DESTROY);
    m_controller->finishedEvent.subscribe(makeDelegate(this, &cPictureFX::onCurveFinished));
}

void cPictureFX::load(const iIni& ini, const LMH::String& section) {
    setFinished(false);
    UI::cPicture::load(ini, section);
    // Once the controller has finished it is null, and only the picture keys are read.
    if (m_controller) m_controller->load(ini, section);
    show();
    enable();
    activate();
    // Owners polling isIdle now see the picture as running.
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
