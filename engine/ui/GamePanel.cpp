/*
 * Runs a panel through its appear and disappear phases. show and hide either start a curve
 * controller over the curve set and a folder, or complete the change at once. The controller's
 * finished event then returns the panel to idle. m_idle guards both entry points, so a show or
 * hide that arrives while a curve runs is dropped. m_runningCurve holds that controller for
 * stopCurve. load takes the base scale, angle and alpha only when their keys are present, and
 * align refreshes the base position on every show.
 */
#include "ui/GamePanel.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "ui/CurveController.h"
#include "ui/UISettings.h"

namespace {

typedef MethodDelegate1<cGamePanel, void, cCurveController*> CurveListener;

// True only for a non-empty value, so load keeps the member defaults (scale 1,1, angle 0, alpha 1)
// when a key is absent.
bool hasValue(const iIni& ini, const LMH::String& section, const char* key) {
    return !ini.getValue(section, LMH::String(key)).isEmpty();
}

}  // namespace

cGamePanel::cGamePanel(UI::cControl* parent) : cAlignedPanel(parent) {}

cGamePanel::~cGamePanel() {}

void cGamePanel::load(const iIni& ini, const LMH::String& section) {
    // Aligning stores the base position.
    cAlignedPanel::load(ini, section);
    // Read back after the aligned-panel load has applied the key, so the loaded value becomes the
    // base for the curves.
    if (hasValue(ini, section, "scale")) m_baseScale = getScale();
    if (hasValue(ini, section, "angle")) m_baseAngle = getAngle();
    if (hasValue(ini, section, "alpha")) m_baseAlpha = getAlpha();
    LMH::assignIfNotEmpty(m_curveSet, ini.getValue(section, LMH::String("curve")));
    LMH::assignIfNotEmpty(m_appearFolder, ini.getValue(section, LMH::String("appear_folder")));
    LMH::assignIfNotEmpty(m_disappearFolder, ini.getValue(section, LMH::String("disappear_folder")));
    LMH::assignIfNotEmpty(m_appearSound, ini.getValue(section, LMH::String("appear_sound")));
    LMH::assignIfNotEmpty(m_disappearSound, ini.getValue(section, LMH::String("disappear_sound")));
    LMH::fromString(ini.getValue(section, LMH::String("bounds")), m_bounds);
}

void cGamePanel::init() {
    cAlignedPanel::init();
    setFinished(false);
}

void cGamePanel::align() {
    cAlignedPanel::align();
    // Captured after alignment; show calls align first, so the appear curve runs over the position
    // alignment has just given.
    m_basePosition = getPosition();
}

void cGamePanel::setCurves(const LMH::String& curveSet, const LMH::String& appearFolder,
                           const LMH::String& disappearFolder) {
    m_curveSet = curveSet;
    m_appearFolder = appearFolder;
    m_disappearFolder = disappearFolder;
}

cCurveController* cGamePanel::startCurve(const LMH::String& folder) {
    // Created with the panel as its parent; init must run before setCurve picks the folder.
    cCurveController* controller = new cCurveController(this, CURVE_SET_END | CURVE_AUTO_DESTROY, m_curveSet);
    controller->init();
    controller->setCurve(m_curveSet, folder);
    return controller;
}

void cGamePanel::show(bool playSound) {
    // A show during a running disappear curve is dropped, not queued.
    if (isVisible() || !m_idle) return;
    align();
    UI::cControl::show();
    activate();
    // Kept disabled while the appear curve runs; onAppearFinished enables it.
    disable();
    setFinished(false);
    if (!m_curveSet.isEmpty() && !m_appearFolder.isEmpty()) {
        cCurveController* controller = startCurve(m_appearFolder);
        controller->setBase(m_basePosition, m_baseScale, m_baseAngle, m_baseAlpha);
        // The first state again, now over the panel's own base rather than where it was left.
        controller->rewind();
        // Until this listener fires, m_idle stays false and blocks both show and hide.
        controller->finishedEvent.subscribe(new CurveListener(this, &cGamePanel::onAppearFinished));
        m_idle = false;
        m_runningCurve = controller;
    } else {
        enable();
        m_idle = true;
        m_runningCurve = nullptr;
        onAppeared();
    }
    // The sound plays on both paths, curve or not.
    if (playSound && !m_appearSound.isEmpty()) UI::getSoundHook()(m_appearSound);
}

void cGamePanel::onAppearFinished(cCurveController*) {
    enable();
    m_idle = true;
    m_runningCurve = nullptr;
    onAppeared();
}

void cGamePanel::hide(bool playSound) {
    // A hide during the appear curve is ignored; stopCurve ends that curve first so the panel is
    // idle again.
    if (!isVisible() || !m_idle) return;
    disable();
    if (!m_curveSet.isEmpty() && !m_disappearFolder.isEmpty()) {
        cCurveController* controller = startCurve(m_disappearFolder);
        controller->finishedEvent.subscribe(new CurveListener(this, &cGamePanel::onDisappearFinished));
        m_idle = false;
        m_runningCurve = controller;
    } else {
        completeDisappear();
    }
    if (playSound && !m_disappearSound.isEmpty()) UI::getSoundHook()(m_disappearSound);
}

void cGamePanel::onDisappearFinished(cCurveController*) { completeDisappear(); }

void cGamePanel::completeDisappear() {
    disable();
    deactivate();
    UI::cControl::hide();
    m_runningCurve = nullptr;
    onDisappeared();
    // Set after onDisappeared. After a curve, m_idle is still false inside onDisappeared, so a
    // show called from it returns early. On the immediate path m_idle was already true.
    m_idle = true;
    setFinished(true);
}

void cGamePanel::stopCurve() {
    // Does nothing when no curve is running.
    if (m_runningCurve) m_runningCurve->finish();
}

bool cGamePanel::containsPoint(const sVector2& point) {
    if (!isVisible()) return false;
    // Only the world position is subtracted, so the panel's rotation and scale are not applied to
    // the point before the bounds test.
    return pointInPolygon(point - getWorldPosition(), m_bounds);
}
