/*
 * Wraps one OpenAL source per Sound and mirrors every parameter in a member, so getters keep
 * answering after detachManager(). OpenAL does not attenuate stereo sources, so computeAttenuation
 * reproduces its distance models. applyGain recomputes the attenuation whenever a dirty flag is
 * set, and a stereo sound sets that flag from the manager's listener-changed event. The state goes
 * from NEW to PLAYING through play, between PLAYING and PAUSED through pause and resume, and to
 * STOPPED through stop or the manager's onFinished call.
 */
#include "media/Sound.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "media/SoundManager.h"

// Linear example: reference 1, maximum 11 and rolloff 1 at distance 6 give 1 - 5/10 = 0.5. The
// distance is capped at the maximum even when unclamped, and an empty or inverted range gives 0.
f32 computeAttenuation(u32 model, bool clamped, f32 distance, f32 reference, f32 maximum, f32 rolloff) {
    switch (model) {
    case DISTANCE_LINEAR: {
        if (clamped) distance = std::max(distance, reference);
        distance = std::min(distance, maximum);
        if (maximum - reference <= 0.0f) return 0.0f;
        // A rolloff above 1 would go below zero beyond the maximum; OpenAL refuses a negative gain.
        return std::max(0.0f, 1.0f - rolloff * (distance - reference) / (maximum - reference));
    }
    // Inverse example: reference 1, rolloff 1 and distance 4 give 1 / (1 + 3) = 0.25. With rolloff
    // 2 and an unclamped distance 0, the divisor is -1, so the result is 0.
    case DISTANCE_INVERSE: {
        if (clamped) distance = std::min(std::max(distance, reference), maximum);
        const f32 divisor = reference + rolloff * (distance - reference);
        if (divisor <= 0.0f) return 0.0f;
        return std::max(0.0f, reference / divisor);
    }
    // Exponent example: reference 1, rolloff 2 and distance 4 give 4^-2 = 0.0625.
    case DISTANCE_EXPONENT: {
        if (clamped) distance = std::min(std::max(distance, reference), maximum);
        if (reference <= 0.0f) return 0.0f;
        return std::max(0.0f, std::pow(distance / reference, -rolloff));
    }
    // Model 0 and any unknown number leave the gain unattenuated.
    default:
        return 1.0f;
    }
}

Sound::Sound(SoundManager* manager, u32 source) : m_manager(manager), m_source(source) {}

Sound::~Sound() {
    // A detached sound's source went with its manager, so nothing is left to unsubscribe or
    // destroy.
    if (!m_manager) return;
    if (m_subscribed) m_manager->getListenerChangedEvent().remove(makeDelegate(this, &Sound::onListenerChanged));
    m_manager->destroySource(m_source);
}

void Sound::detachManager() {
    if (m_manager && m_subscribed) m_manager->getListenerChangedEvent().remove(makeDelegate(this, &Sound::onListenerChanged));
    m_subscribed = false;
    m_manager = nullptr;
}

bool Sound::play() {
    // A paused sound stays paused here; only resume() continues it. The manager learns whether the
    // sound had stopped before, and the state changes only if the manager accepts.
    if (m_state == SOUND_PAUSED || m_state == SOUND_PLAYING) return true;
    if (!m_manager) return false;
    if (!m_manager->playSource(m_source, m_state == SOUND_STOPPED)) return false;
    m_state = SOUND_PLAYING;
    return true;
}

bool Sound::pause() {
    if (m_state != SOUND_PLAYING || !m_manager) return false;
    alSourcePause(m_source);
    m_state = SOUND_PAUSED;
    return true;
}

bool Sound::resume() {
    if (m_state != SOUND_PAUSED || !m_manager) return false;
    alSourcePlay(m_source);
    m_state = SOUND_PLAYING;
    return true;
}

bool Sound::stop() {
    // The state follows the manager's answer; no finished handler fires from here.
    if (!m_manager || !m_manager->stopSource(m_source)) return false;
    m_state = SOUND_STOPPED;
    return true;
}

void Sound::onFinished() {
    m_state = SOUND_STOPPED;
    m_finishedEvent.fire(this);
    // Deleting comes last so that handlers run on a live object; no member may be touched after
    // this.
    if (m_autoDelete) delete this;
}

void Sound::setStereo(bool stereo) {
    if (stereo != m_stereo) {
        m_stereo = stereo;
        m_attenuationDirty = true;
        // Only a stereo sound needs listener moves, since only its attenuation is computed here.
        // Going back to mono drops the subscription and resets the attenuation to 1, leaving
        // distance to OpenAL.
        if (stereo && !m_subscribed && m_manager) {
            m_manager->getListenerChangedEvent().subscribe(makeDelegate(this, &Sound::onListenerChanged));
            m_subscribed = true;
        } else if (!stereo) {
            m_attenuation = 1.0f;
            if (m_subscribed && m_manager)
                m_manager->getListenerChangedEvent().remove(makeDelegate(this, &Sound::onListenerChanged));
            m_subscribed = false;
        }
        applyGain();
    }
}

void Sound::onListenerChanged() {
    m_attenuationDirty = true;
    applyGain();
}

void Sound::applyGain() {
    if (m_stereo && m_attenuationDirty && m_manager) {
        sVector3 offset = m_position;
        // A relative position is already an offset from the listener. Otherwise the listener is
        // subtracted: (3,4,0) with the listener at the origin gives distance 5.
        if (!m_relative) offset = m_position - m_manager->getListenerPosition();
        const f32 distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        m_attenuation = computeAttenuation(m_manager->getDistanceModel(), m_manager->isDistanceClamped(), distance,
                                           m_referenceDistance, m_maxDistance, m_rolloff);
        m_attenuationDirty = false;
    }
    // Mono sounds keep attenuation 1, so their gain is just the volume.
    if (m_manager) alSourcef(m_source, AL_GAIN, m_attenuation * m_volume);
}

void Sound::setVolume(f32 volume) {
    if (volume == m_volume) return;
    m_volume = volume;
    m_attenuationDirty = true;
    applyGain();
}

void Sound::setGainRange(f32 minimum, f32 maximum) {
    m_gainRange = sVector2(minimum, maximum);
    setGainRange(m_gainRange);
}

void Sound::setGainRange(const sVector2& range) {
    m_gainRange = range;
    if (!m_manager) return;
    alSourcef(m_source, AL_MIN_GAIN, range.x);
    alSourcef(m_source, AL_MAX_GAIN, range.y);
}

void Sound::setPitch(f32 pitch) {
    m_pitch = pitch;
    if (m_manager) alSourcef(m_source, AL_PITCH, pitch);
}

void Sound::setLooping(bool looping) {
    m_looping = looping;
    if (m_manager) alSourcei(m_source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void Sound::setRolloffFactor(f32 factor) {
    // An unchanged value returns early. The value goes to OpenAL for mono playback and feeds the
    // stereo computation, as the reference and maximum distance setters do too.
    if (factor == m_rolloff) return;
    m_rolloff = factor;
    if (m_manager) alSourcef(m_source, AL_ROLLOFF_FACTOR, factor);
    m_attenuationDirty = true;
    applyGain();
}

void Sound::setReferenceDistance(f32 distance) {
    if (distance == m_referenceDistance) return;
    m_referenceDistance = distance;
    if (m_manager) alSourcef(m_source, AL_REFERENCE_DISTANCE, distance);
    m_attenuationDirty = true;
    applyGain();
}

void Sound::setMaxDistance(f32 distance) {
    if (distance == m_maxDistance) return;
    m_maxDistance = distance;
    if (m_manager) alSourcef(m_source, AL_MAX_DISTANCE, distance);
    m_attenuationDirty = true;
    applyGain();
}

void Sound::setPosition(const sVector3& position) {
    if (!(position != m_position)) return;
    m_position = position;
    if (m_manager) alSource3f(m_source, AL_POSITION, position.x, position.y, position.z);
    m_attenuationDirty = true;
    applyGain();
}

void Sound::setRelative(bool relative) {
    if (relative == m_relative) return;
    m_relative = relative;
    if (m_manager) alSourcei(m_source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
    m_attenuationDirty = true;
    applyGain();
}

void Sound::setDirection(const sVector3& direction) {
    m_direction = direction;
    if (m_manager) alSource3f(m_source, AL_DIRECTION, direction.x, direction.y, direction.z);
}

void Sound::setConeInnerAngle(f32 angle) {
    m_coneInnerAngle = angle;
    if (m_manager) alSourcef(m_source, AL_CONE_INNER_ANGLE, angle);
}

void Sound::setConeOuterAngle(f32 angle) {
    m_coneOuterAngle = angle;
    if (m_manager) alSourcef(m_source, AL_CONE_OUTER_ANGLE, angle);
}

void Sound::setConeOuterGain(f32 gain) {
    m_coneOuterGain = gain;
    if (m_manager) alSourcef(m_source, AL_CONE_OUTER_GAIN, gain);
}

// A detached sound reports 0.
f32 Sound::getLength() { return m_manager ? m_manager->getSoundLength(m_source) : 0.0f; }
