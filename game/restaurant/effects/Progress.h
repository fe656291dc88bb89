#pragma once
// A small bar over a customer group, the drive-through or the phone: the fraction of a wait shown
// as the frame of an animated picture, with an optional looping effect that starts once the
// fraction passes a threshold and then runs as long as the bar lives.
#include "core/Types.h"
#include "ui/Control.h"

class cCurveController;

namespace UI {
class cPicture;
}

class cGMProgress : public UI::cControl {
public:
    explicit cGMProgress(UI::cControl* parent);

    // The bar's picture.
    void init() override;
    // The picture from the section; the bar's place from "COMMON" "offset"; the effect from the
    // section's "curve" and "folder" (both, or no effect), held still until
    // "effect_start_progress" is passed. Enabled and activated.
    void load(const iIni& ini, const LMH::String& section) override;

    // The frame at that fraction of the animation; a fraction past the threshold starts the
    // effect. The one way to move the bar.
    void setProgress(f32 fraction);

    UI::cPicture* getPicture() const { return m_picture; }
    // Null without an effect.
    cCurveController* getEffect() const { return m_effect; }
    f32 getEffectStartProgress() const { return m_effectStartProgress; }

private:
    UI::cPicture* m_picture = nullptr;
    cCurveController* m_effect = nullptr;
    f32 m_effectStartProgress = 0.0f;
};
