/*
 * Implements the single full-screen fade. Construction refuses a second instance before the panel
 * exists, init loads the configuration and takes the rate from fade_time, and update moves
 * brightness toward 255 or 0 until the step ends. A static rate override, while non-zero, takes
 * precedence over the configured rate.
 */
#include "ui/Fade.h"

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "media/ResourceManager.h"
#include "ui/UIResources.h"

namespace {

const char kConfiguration[] = "config/common/fade.ini";
const f32 kFull = 255.0f;

// Every start sets this, so starting with duration 0 resets it and falls back to the configured
// rate.
f32 s_rateOverride = 0.0f;

// Checked before the panel is built: a refused second fade must not leave a half-made child in
// the parent's list.
UI::cControl* firstFadeOnly(UI::cControl* parent) {
    if (Fade::getInstance()) throw Debug::Exception(LMH::String("Object already exists."));
    return parent;
}

// A duration of 2 gives 127.5 units per second; 0 or less gives 0, meaning no override.
f32 rateFor(f32 duration) { return duration > 0.0f ? kFull / duration : 0.0f; }

}  // namespace

Fade::Fade(UI::cControl* parent) : cAlignedPanel(firstFadeOnly(parent)) {
    setAlign(PANEL_ALIGN_NONE, PANEL_ALIGN_NONE);
    setOffset(sVector2(0.0f, 0.0f));
}

Fade::~Fade() {}

f32 Fade::getRateOverride() { return s_rateOverride; }

void Fade::setRateOverride(f32 rate) { s_rateOverride = rate; }

void Fade::init() {
    cAlignedPanel::init();
    const LMH::String name(kConfiguration);
    iResourceManager& resources = UI::requireResources(name);
    resources.load(name);
    // Set before the panel is loaded: release owes the unload even when loading throws.
    m_configurationLoaded = true;
    const iIni& ini = *resources.getIni(name);
    const LMH::String common("COMMON");
    load(ini, common);

    f32 fadeTime = 1.0f;
    // A time of 0 or less would make the rate meaningless; keep the default then.
    if (!LMH::fromString(ini.getValue(common, LMH::String("fade_time")), fadeTime) || !(fadeTime > 0.0f))
        fadeTime = 1.0f;
    // For example, fade_time 0.5 gives 510.
    m_rate = kFull / fadeTime;
    setAlpha(0.0f);
}

void Fade::release() {
    if (m_configurationLoaded) {
        m_configurationLoaded = false;
        if (iResourceManager* resources = iResourceManager::getInstance())
            resources->unload(LMH::String(kConfiguration));
    }
    cAlignedPanel::release();
}

f32 Fade::getBrightness() const { return kFull * (1.0f - getAlpha()); }

// Example: 191.25 gives alpha 0.25.
void Fade::setBrightness(f32 value) {
    f32 alpha = (kFull - value) / kFull;
    if (alpha < 0.0f) alpha = 0.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    setAlpha(alpha);
}

void Fade::startBrighten(f32 duration) {
    setRateOverride(rateFor(duration));
    m_step = STEP_BRIGHTEN;
}

void Fade::startDarken(f32 duration) {
    setRateOverride(rateFor(duration));
    m_step = STEP_DARKEN;
}

void Fade::update() {
    if (m_step != STEP_NONE) {
        const f32 rate = s_rateOverride != 0.0f ? s_rateOverride : m_rate;
        const f32 change = getTimeDelta() * rate;
        if (m_step == STEP_BRIGHTEN) {
            f32 brightness = getBrightness() + change;
            // The step ends at the bound: brightening from 200 at 255 per second over a 0.3 delta
            // reaches 276.5 and stops at 255.
            if (brightness >= kFull) {
                brightness = kFull;
                m_step = STEP_NONE;
            }
            setBrightness(brightness);
        } else {
            const f32 brightness = getBrightness() - change;
            if (brightness <= 0.0f) {
                m_step = STEP_NONE;
                setBrightness(0.0f);
            } else {
                setBrightness(brightness);
            }
        }
    }
    cAlignedPanel::update();
}
