#pragma once
// A place on the kitchen's counter: a dish appears there, bobs while it waits for the waiter and
// is taken away, after which the place is empty (kNoItem, table 0, count 0) again.
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "restaurant/objects/Items.h"

class cCurveController;

class cPlate : public cGMItem {
public:
    explicit cPlate(UI::cControl* parent);
    ~cPlate() override;

    eObjectKind getKind() const override { return eObjectKind::PLATE; }
    // The item from "PLATE_COMMON", then from the given section; the curves from "PLATE"; the
    // transform it ends with is the one the plate returns to.
    void load(const iIni& ini, const LMH::String& section) override;
    // Stores the code. A dish the waiter takes (food emptied while not disappearing) stops its
    // curves and puts the plate back where it was loaded.
    bool setTaskState(i32 code) override;

    // The appear curve, then the idle loop with "KITCHEN_FOOD_APPEAR".
    void startAppear();
    // Stops the appear curve or the idle loop and runs the disappear curve, at whose end the
    // plate is empty. Ignored while disappearing.
    void startDisappear();

    bool isDisappearing() const { return m_disappearing; }
    cCurveController* getAppearController() const { return m_appearController; }
    cCurveController* getIdleController() const { return m_idleController; }
    cCurveController* getDisappearController() const { return m_disappearController; }
    const sVector2& getLoadedPosition() const { return m_loadedPosition; }
    const sVector2& getLoadedScale() const { return m_loadedScale; }
    f32 getLoadedAngle() const { return m_loadedAngle; }
    f32 getLoadedAlpha() const { return m_loadedAlpha; }

private:
    void onAppearDone(cCurveController* controller);
    void onDisappearDone(cCurveController* controller);
    static void releaseController(cCurveController*& controller);
    // The appear curve and the idle loop, whichever runs.
    void releaseDishCurves();
    void restoreLoadedTransform();

    bool m_disappearing = false;
    cCurveController* m_appearController = nullptr;
    LMH::String m_appearCurve;
    LMH::String m_appearFolder;
    cCurveController* m_disappearController = nullptr;
    LMH::String m_disappearCurve;
    LMH::String m_disappearFolder;
    cCurveController* m_idleController = nullptr;
    LMH::String m_idleCurve;
    LMH::String m_idleFolder;
    sVector2 m_loadedPosition;
    sVector2 m_loadedScale{1.0f, 1.0f};
    f32 m_loadedAngle = 0.0f;
    f32 m_loadedAlpha = 1.0f;
};
