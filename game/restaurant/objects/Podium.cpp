/*
 * Drives the podium's cycle and tints its lights. Each update runs step by the game time step,
 * picks the visual state, moves the three item pictures to the places the slide animations
 * computed, and hands the state and its timer to every light. The state goes charging, ready,
 * performing, closing and back to charging. startPerformance enters the song, whose end and single
 * mood raise are timed on a separate performance timer.
 */
#include "restaurant/objects/Podium.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "media/Curve.h"
#include "media/ResourceManager.h"
#include "progress/UserData.h"
#include "restaurant/level/Upgrades.h"

namespace {

// Mode order: charging, ready, performing, closing.
const char* const kFolderKeys[cLight::kModes] = {"appear_folder", "idle_folder", "active_folder", "disappear_folder"};
// A mode's delay, times the light's phase, is how far that light lags the podium's timer, so the
// lights run one after another.
const char* const kDelayKeys[cLight::kModes] = {"appear_delay", "idle_delay", "active_delay", "disappear_delay"};
// Appended to a mode's folder to name a curve; index 0 is alpha, which applyPhase passes last to
// sColor.
const char* const kChannelNames[cLight::kChannels] = {".alpha", ".red", ".green", ".blue"};

f32 readFloat(const iIni& ini, const char* section, const char* key) {
    f32 value = 0.0f;
    LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value);
    return value;
}

// Curve values are on a 0..255 scale: 127.5 gives 0.5 and 300 gives 1. A missing curve leaves its
// channel at full strength.
f32 channel(const iCurve* curve, f32 t) {
    if (!curve) return 1.0f;
    return std::min(1.0f, std::max(0.0f, curve->evaluate(t) / 255.0f));
}

}  // namespace

// ---- light ----

void cLight::load(const iIni& ini, const LMH::String& section) {
    // Curves are looked up only when there is a resource manager, a curve set and the mode's
    // folder; otherwise they stay null, and channel reads a null curve as 1.
    const LMH::String set = ini.getValue(section, LMH::String("curve"));
    iResourceManager* resources = iResourceManager::getInstance();
    for (i32 mode = 0; mode < kModes; ++mode) {
        const LMH::String folder = ini.getValue(section, LMH::String(kFolderKeys[mode]));
        for (i32 c = 0; c < kChannels; ++c)
            m_curves[mode][c] = resources && !set.isEmpty() && !folder.isEmpty()
                                    ? resources->getCurve(set, folder + kChannelNames[c])
                                    : nullptr;
        LMH::fromString(ini.getValue(section, LMH::String(kDelayKeys[mode])), m_delays[mode]);
    }
    const LMH::String pictureSection("PICTURE_LIGHT");
    UI::cPicture::load(ini, pictureSection);
    sVector2 offset;
    // Phase 0 reads v1 and phase 10 reads v11. The offset is added to the position the picture
    // load set, so it is relative to that position.
    LMH::fromString(ini.getValue(pictureSection, LMH::String("v") + LMH::toString(m_phase + 1)), offset);
    setPosition(getPosition() + offset);
}

void cLight::applyPhase(i32 mode, f32 timer) {
    m_mode = std::min(kModes - 1, std::max(0, mode));
    // Example: delay 0.2, phase 3 and timer 1.0 give t 0.4, so light 3 shows what light 0 showed
    // 0.6 seconds earlier.
    const f32 t = timer - m_delays[m_mode] * f32(m_phase);
    const iCurve* const* curves = m_curves[m_mode];
    setColor(sColor(channel(curves[1], t), channel(curves[2], t), channel(curves[3], t), channel(curves[0], t)));
}

// ---- podium ----

void cPodium::create() {
    iGMObject::create();
    for (UI::cPicture*& item : m_items) {
        item = static_cast<UI::cPicture*>(UI::createPicture(this));
        item->init();
    }
    m_timer = 0.0f;
}

void cPodium::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    LMH::fromString(ini.getValue(LMH::String("MOOD"), LMH::String("inc_mood_point")), m_incMoodPoint);
    m_readyTime = readFloat(ini, "COMMON", "ready_time");
    m_appearTime = readFloat(ini, "COMMON", "appear_effect_time");
    m_disappearTime = readFloat(ini, "COMMON", "disappear_effect_time");
    m_raiseTime = readFloat(ini, "COMMON", "generic_time");
    m_songTime = readFloat(ini, "COMMON", "bear_song");

    for (i32 k = 0; k < kItems; ++k) {
        const LMH::String itemSection = LMH::String("PICTURE_ITEM_") + LMH::toString(k + 1);
        m_items[k]->load(ini, itemSection);
        LMH::fromString(ini.getValue(itemSection, LMH::String("position")), m_itemPositions[k]);
        LMH::fromString(ini.getValue(itemSection, LMH::String("position_out_of_screen")), m_itemHidden[k]);
        m_itemCurrent[k] = m_itemHidden[k];
        m_items[k]->setPosition(m_itemCurrent[k]);
    }
    m_upgradeStep = getUpgradeValue(eUpgrade::PODIUM);
    // The appear animation ends just as the podium turns ready: ready 10 and appear 1.5 start it
    // at 8.5, with 0.5 seconds per item.
    m_appearStart = m_readyTime - m_appearTime;
    m_appearSlice = m_appearTime / f32(kItems);
    m_disappearSlice = m_disappearTime / f32(kItems);

    for (i32 phase = 0; phase < kLights; ++phase) {
        if (!m_lights[phase]) {
            m_lights[phase] = new cLight(this, phase);
            m_lights[phase]->init();
        }
        m_lights[phase]->load(ini, LMH::String("LIGHT_EFFECT"));
    }
    setVisualState(eVisualState::IDLE);
    animate(0.0f);
}

f32 cPodium::endlessShortening() const {
    const cUserData& user = *cUserData::getInstance();
    if (user.mode != eGameMode::ENDLESS) return 0.0f;
    // Level 1 takes nothing off; level 3 with a step of 0.5 takes 1.0 off.
    return f32(user.upgradeLevels[i32(eUpgrade::PODIUM)] - 1) * m_upgradeStep;
}

// Both points lose the same amount, so the gap between the raise and the end stays the same.
f32 cPodium::getSongLength() const { return m_songTime - endlessShortening(); }

f32 cPodium::getRaisePoint() const { return m_raiseTime - endlessShortening(); }

void cPodium::startPerformance() {
    // The performance timer is not zeroed here; the song's end and cancelPerformance zero it.
    m_timer = 0.0f;
    m_state = PERFORMING;
}

void cPodium::cancelPerformance() {
    m_performanceTimer = 0.0f;
    m_moodRaised = false;
}

void cPodium::placeItems(f32 elapsed, f32 slice, bool showing) {
    for (i32 k = 0; k < kItems; ++k) {
        // A slice of 0 has passed at once.
        const f32 part = slice > 0.0f ? std::min(1.0f, std::max(0.0f, (elapsed - slice * f32(k)) / slice)) : 1.0f;
        const sVector2& from = showing ? m_itemHidden[k] : m_itemPositions[k];
        const sVector2& to = showing ? m_itemPositions[k] : m_itemHidden[k];
        m_itemCurrent[k] = from + (to - from) * part;
    }
}

void cPodium::runAppear(f32 dt) {
    if (m_appearTimer >= m_appearTime) return;
    m_appearTimer += dt;
    placeItems(m_appearTimer, m_appearSlice, true);
}

bool cPodium::runDisappear(f32 dt) {
    if (m_disappearTimer < m_disappearTime) m_disappearTimer += dt;
    placeItems(m_disappearTimer, m_disappearSlice, false);
    return m_disappearTimer >= m_disappearTime;
}

void cPodium::step(f32 dt) {
    switch (m_state) {
    case CHARGING:
        m_timer += dt;
        if (m_timer >= m_readyTime) {
            // The waiter's task appears as the podium turns ready, and the timer restarts to drive
            // the ready lights.
            resetTask(TASK_PERFORM, 1);
            m_timer = 0.0f;
            setHighlighted(true);
            m_state = READY;
        }
        if (m_timer >= m_appearStart) runAppear(dt);
        break;
    case READY:
        m_timer += dt;
        break;
    case PERFORMING:
        m_performanceTimer += dt;
        // A raise point at or past the song's end never comes.
        if (m_performanceTimer >= getSongLength()) {
            resetTask(TASK_NONE, 1);
            m_timer = 0.0f;
            m_performanceTimer = 0.0f;
            setHighlighted(false);
            m_moodRaised = false;
            m_appearTimer = 0.0f;
            m_disappearTimer = 0.0f;
            // The slide timers are zeroed here for the closing and for the next charging.
            m_state = CLOSING;
        } else if (m_performanceTimer >= getRaisePoint() && !m_moodRaised) {
            m_moodRaised = true;
            if (m_line) m_line->changeMood(m_incMoodPoint, false);
        }
        break;
    case CLOSING:
        m_timer += dt;
        if (runDisappear(dt)) {
            m_state = CHARGING;
            m_timer = 0.0f;
        }
        break;
    default:
        break;
    }
}

void cPodium::update() {
    iGMObject::update();
    const f32 dt = getGameTimeDelta();
    step(dt);
    if (isHovered())
        setVisualState(eVisualState::HOVER);
    else
        setVisualState(m_state == READY ? eVisualState::ACTIVE : eVisualState::IDLE);
    animate(dt);
    for (i32 k = 0; k < kItems; ++k) m_items[k]->setPosition(m_itemCurrent[k]);
    for (cLight* light : m_lights)
        if (light) light->applyPhase(m_state, m_timer);
}
