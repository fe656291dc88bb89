/*
 * Re-triggers ambient effects loaded from ini documents. Each frame, update counts down a per-name
 * delay for every active name, then plays the effect at its position once the delay runs out,
 * provided no instance still sounds and the name is not held. Loaded effects receive the address
 * of m_effectiveVolume, so a volume change only needs applyVolume on each.
 */
#include "media/AmbientPlayer.h"

#include <vector>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "media/AudioCommon.h"
#include "media/ResourceManager.h"
#include "media/SoundPlayer.h"

namespace {
// The sound player's listener offset default: ambient effects reach as far as its effects.
const f32 kRadiusDefault = 500.0f;
}  // namespace

cAmbientPlayer::cAmbientPlayer() {
    const iIni* scheme = iResourceManager::getInstance()->getIni(LMH::String("Config/Audio/stereo_scheme.ini"));
    LMH::fromString(scheme->getValue(LMH::String("STEREO_SCHEME"), LMH::String("default_radius")), m_defaultRadius);
    m_lastUpdate = audio::nowMs();
}

cAmbientPlayer::~cAmbientPlayer() {
    reset();
    for (auto& entry : m_sounds) delete entry.second;
    m_sounds.clear();
}

void cAmbientPlayer::load(const LMH::String& file) {
    loadExtendedSounds(file, m_sounds, kRadiusDefault, m_defaultRadius, &m_effectiveVolume);
}

void cAmbientPlayer::update() {
    const bool muted = audio::isMuted();
    const f32 volume = audio::isSilenced(muted) ? 0.0f : audio::ambientVolume();

    const u32 now = audio::nowMs();
    // Unsigned subtraction keeps the step right when the millisecond clock wraps.
    const f32 elapsed = f32(now - m_lastUpdate) / 1000.0f;
    m_lastUpdate = now;

    for (const LMH::String& name : m_active) {
        cExtendedSound* sound = getSound(name);
        if (!sound || !sound->getInstances().empty() || m_held.count(name)) continue;
        // A name with no delay yet gets 0 here, so it triggers on its first update.
        f32& delay = m_delays[name];
        delay -= elapsed;
        if (delay > 0.0f) continue;
        const sVector2& pause = sound->getPause();
        // The next pause lies between pause.x and pause.y: 2 and 6 with a random fraction of 0.5
        // give 4 seconds.
        delay = pause.x + (pause.y - pause.x) * (f32(randomNext()) / 32767.0f);
        sound->play(sound->getPosition());
    }

    if (volume != m_effectiveVolume) {
        m_effectiveVolume = volume;
        for (auto& entry : m_sounds) entry.second->applyVolume();
    }
}

void cAmbientPlayer::reset() {
    for (auto& entry : m_sounds) entry.second->stopAll();
    m_active.clear();
    m_held.clear();
    m_delays.clear();
}

cExtendedSound* cAmbientPlayer::getSound(const LMH::String& name) const {
    auto found = m_sounds.find(name);
    return found != m_sounds.end() ? found->second : nullptr;
}
