#include "restaurant/objects/Plate.h"

#include "core/Ini.h"
#include "progress/EnumNames.h"
#include "ui/CurveController.h"
#include "ui/UIPasses.h"
#include "ui/UISettings.h"

cPlate::cPlate(UI::cControl* parent) : cGMItem(parent) {}

cPlate::~cPlate() = default;

void cPlate::load(const iIni& ini, const LMH::String& section) {
    cGMItem::load(ini, "PLATE_COMMON");
    cGMItem::load(ini, section);
    const LMH::String curves("PLATE");
    m_appearCurve = ini.getValue(curves, "appear_curve");
    m_appearFolder = ini.getValue(curves, "appear_folder");
    m_disappearCurve = ini.getValue(curves, "disappear_curve");
    m_disappearFolder = ini.getValue(curves, "disappear_folder");
    m_idleCurve = ini.getValue(curves, "idle_curve");
    m_idleFolder = ini.getValue(curves, "idle_folder");
    m_loadedPosition = getPosition();
    m_loadedAlpha = getAlpha();
    m_loadedAngle = getAngle();
    m_loadedScale = getScale();
}

bool cPlate::setTaskState(i32 code) {
    // The waiter took the dish: nobody starts the disappear curve, so the loops stop here, or
    // they would run on the empty plate and the next dish would add its own on top.
    if (code == kNoItem && getTaskState() == i32(eItemType::FOOD) && !m_disappearing) {
        releaseDishCurves();
        restoreLoadedTransform();
    }
    return cGMItem::setTaskState(code);
}

void cPlate::startAppear() {
    m_appearController = createCurveController(this, CURVE_USE_GAME_TIMER);
    m_appearController->setCurve(m_appearCurve, m_appearFolder);
    m_appearController->finishedEvent.subscribe(makeDelegate(this, &cPlate::onAppearDone));
}

void cPlate::onAppearDone(cCurveController*) {
    releaseController(m_appearController);
    m_idleController = createCurveController(this, CURVE_USE_GAME_TIMER | CURVE_ENDLESS);
    m_idleController->setCurve(m_idleCurve, m_idleFolder);
    // Made once: a name built for every dish would allocate in the frame.
    static const LMH::String appearSound("KITCHEN_FOOD_APPEAR");
    UI::getSoundHook()(appearSound);
}

void cPlate::startDisappear() {
    if (m_disappearing) return;
    if (m_idleController) m_idleController->rewind();
    // A dish taken away while it still appears must not go on to its idle loop and sound.
    releaseDishCurves();
    m_disappearController = createCurveController(this, CURVE_USE_GAME_TIMER);
    m_disappearController->setCurve(m_disappearCurve, m_disappearFolder);
    m_disappearController->finishedEvent.subscribe(makeDelegate(this, &cPlate::onDisappearDone));
    m_disappearing = true;
}

void cPlate::onDisappearDone(cCurveController*) {
    releaseController(m_disappearController);
    m_disappearing = false;
    // The place is empty: nothing of the dish may run on or bob under the next one.
    releaseDishCurves();
    // The next dish starts from here: a faded or shrunk end state would hide it.
    restoreLoadedTransform();
    resetTask(kNoItem, 0);
}

void cPlate::releaseDishCurves() {
    releaseController(m_appearController);
    releaseController(m_idleController);
}

void cPlate::restoreLoadedTransform() {
    setPosition(m_loadedPosition);
    setScale(m_loadedScale);
    setAngle(m_loadedAngle);
    setAlpha(m_loadedAlpha);
}

void cPlate::releaseController(cCurveController*& controller) {
    UI::releaseControl(controller);
    controller = nullptr;
}
