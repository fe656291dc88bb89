#pragma once
// The one full-screen fade: a picture over everything whose alpha follows a brightness from 0
// (black) to 255 (nothing covered). A step brightens to 255 or darkens to 0 at a rate in
// brightness units per second and ends by itself; loops wait for it with isFading.
#include "core/Singleton.h"
#include "core/Types.h"
#include "ui/AlignedPanel.h"

class Fade : public cAlignedPanel, public Singleton<Fade> {
public:
    enum eStep : u32 { STEP_NONE = 0, STEP_BRIGHTEN = 1, STEP_DARKEN = 2 };

    // Both alignments none, offset (0, 0). A second fade throws "Object already exists.".
    explicit Fade(UI::cControl* parent);
    ~Fade() override;

    // Aligned-panel init; loads "config/common/fade.ini" (kept until release), the panel from its
    // section "COMMON" and its "fade_time" (seconds, default 1); fully bright.
    void init() override;
    // Unloads "config/common/fade.ini", then the aligned-panel release.
    void release() override;
    // Runs the current step, then the children.
    void update() override;

    // 255 × (1 − alpha).
    f32 getBrightness() const;
    // alpha := (255 − value) / 255, within 0..1.
    void setBrightness(f32 value);
    // Brighten to 255 or darken to 0 over the duration in seconds from 0 or 255; a duration of
    // 0 takes "fade_time". Callers set the starting brightness themselves.
    void startBrighten(f32 duration);
    void startDarken(f32 duration);
    bool isFading() const { return m_step != STEP_NONE; }
    u32 getStep() const { return m_step; }
    // 255 / "fade_time".
    f32 getRate() const { return m_rate; }

    // The rate every fade started since uses when not 0 (brightness units per second).
    static f32 getRateOverride();
    static void setRateOverride(f32 rate);

private:
    u32 m_step = STEP_NONE;
    f32 m_rate = 255.0f;
    bool m_configurationLoaded = false;
};
