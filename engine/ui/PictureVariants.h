#pragma once
// Pictures with a twist: one drawn a second time additively while highlighted, one drawn several
// times with a growing offset and turn, and one driven by its own curve controller that answers
// iLoop.
#include <vector>

#include "core/Matrix3.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Loop.h"
#include "ui/Picture.h"

class cCurveController;
class iIni;

class cPictureHL : public UI::cPicture {
public:
    explicit cPictureHL(UI::cControl* parent);
    // The picture keys, then "hl_alpha".
    void load(const iIni& ini, const LMH::String& section) override;
    // Once; while highlighted once more, additive at the highlight alpha.
    void draw() override;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on) { m_highlighted = on; }
    f32 getHighlightAlpha() const { return m_highlightAlpha; }
    void setHighlightAlpha(f32 alpha) { m_highlightAlpha = alpha; }

private:
    bool m_highlighted = false;
    f32 m_highlightAlpha = 1.0f;
};

class cPictureStack : public UI::cPicture {
public:
    explicit cPictureStack(UI::cControl* parent);
    // The picture keys, then "stack_offset" and "angle_offset".
    void load(const iIni& ini, const LMH::String& section) override;
    // count copies at position + offset × i turned by angle offset × i; the stack itself stays
    // where it is.
    void draw() override;
    void invalidateLocalTransform() override;
    void invalidateWorldTransform() override;

    u32 getCount() const { return m_count; }
    void setCount(u32 count) { m_count = count; }
    const sVector2& getStackOffset() const { return m_stackOffset; }
    void setStackOffset(const sVector2& offset);
    f32 getAngleOffset() const { return m_angleOffset; }
    void setAngleOffset(f32 offset);

private:
    sVector2 m_stackOffset;
    u32 m_count = 0;
    f32 m_angleOffset = 0.0f;
    // The world matrices of copies 1 and up, kept while the stack and its parents stand still.
    std::vector<sMatrix3> m_copies;
    sMatrix3 m_copiesWorld;
    bool m_copiesValid = false;
};

class cPictureFX : public UI::cPicture, public iLoop {
public:
    explicit cPictureFX(UI::cControl* parent);
    // Automatic filtering; hidden, disabled and inactive; makes its controller (auto_destroy).
    void init() override;
    // The picture keys and the controller's keys from the same section; shown, enabled and
    // activated; no longer idle.
    void load(const iIni& ini, const LMH::String& section) override;

    bool isIdle() const override { return m_idle; }
    void setIdle(bool idle) { m_idle = idle; }
    // Null once it has finished and released itself.
    cCurveController* getCurveController() const { return m_controller; }

private:
    void onCurveFinished(cCurveController* controller);

    cCurveController* m_controller = nullptr;
    bool m_idle = true;
};

UI::cControl* createPictureHLControl(UI::cControl* parent);
UI::cControl* createPictureStackControl(UI::cControl* parent);
