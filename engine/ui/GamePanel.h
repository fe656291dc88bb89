#pragma once
// The base of every screen, dialog and in-level panel: an aligned panel that opens and closes
// along the appear and disappear curves of a curve set, with optional sounds, answers hit tests
// through its "bounds" polygon and reports through iLoop: idle while no curve runs, finished once
// a hide has completed.
#include "core/Polygon.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/AlignedPanel.h"
#include "ui/Loop.h"

class cCurveController;
class iIni;

class cGamePanel : public cAlignedPanel, public iLoop {
public:
    explicit cGamePanel(UI::cControl* parent);
    ~cGamePanel() override;

    // The aligned-panel keys; the base state from "position", "scale", "angle", "alpha"; "curve",
    // "appear_folder", "disappear_folder", "appear_sound", "disappear_sound" (each only when not
    // empty); "bounds" (float pairs).
    void load(const iIni& ini, const LMH::String& section) override;
    // Aligned-panel init; not finished.
    void init() override;
    // Also makes the aligned position the base position of the appear curve.
    void align() override;

    // The plain control flags stay reachable beside the animated forms below.
    using UI::cControl::hide;
    using UI::cControl::show;
    // Opens the panel: nothing while it is visible or not idle; otherwise it is placed, shown and
    // activated, runs its appear curve disabled (or is enabled and onAppeared runs at once), and
    // plays the appear sound when asked.
    virtual void show(bool playSound);
    // Closes the panel: nothing unless it is visible and idle; otherwise it is disabled and runs
    // its disappear curve, after which it is hidden, onDisappeared runs and it is finished.
    virtual void hide(bool playSound);
    // Visible and the point, relative to the panel's world position, inside the bounds.
    virtual bool containsPoint(const sVector2& point);
    // Ends a running curve at once (it jumps to its end state).
    virtual void stopCurve();
    // Opening and closing work of the panels that derive from this one.
    virtual void onAppeared() {}
    virtual void onDisappeared() {}

    bool isIdle() const override { return m_idle; }

    // The curve set and the two folders; a panel without both a set and a folder opens or closes
    // at once.
    void setCurves(const LMH::String& curveSet, const LMH::String& appearFolder, const LMH::String& disappearFolder);
    const LMH::String& getCurveSetName() const { return m_curveSet; }
    const LMH::String& getAppearFolder() const { return m_appearFolder; }
    const LMH::String& getDisappearFolder() const { return m_disappearFolder; }
    const LMH::String& getAppearSound() const { return m_appearSound; }
    const LMH::String& getDisappearSound() const { return m_disappearSound; }
    const cPolygon& getBounds() const { return m_bounds; }
    void setBounds(const cPolygon& bounds) { m_bounds = bounds; }
    const sVector2& getBasePosition() const { return m_basePosition; }
    const sVector2& getBaseScale() const { return m_baseScale; }
    f32 getBaseAngle() const { return m_baseAngle; }
    f32 getBaseAlpha() const { return m_baseAlpha; }
    // The appear or disappear controller while it runs.
    cCurveController* getRunningCurve() const { return m_runningCurve; }

private:
    cCurveController* startCurve(const LMH::String& folder);
    void onAppearFinished(cCurveController* controller);
    void onDisappearFinished(cCurveController* controller);
    void completeDisappear();

    LMH::String m_curveSet;
    LMH::String m_appearFolder;
    LMH::String m_disappearFolder;
    LMH::String m_appearSound;
    LMH::String m_disappearSound;
    bool m_idle = true;
    cPolygon m_bounds;
    sVector2 m_basePosition;
    sVector2 m_baseScale{1.0f, 1.0f};
    f32 m_baseAngle = 0.0f;
    f32 m_baseAlpha = 1.0f;
    cCurveController* m_runningCurve = nullptr;
};

namespace UI {
// The closed outline of a polygon offset by the position, as debug lines of the graphics service
// (colour 0xFFFF00FF).
void drawOutline(const cPolygon& polygon, const sVector2& position);
}  // namespace UI
