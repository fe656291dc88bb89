/*
 * Plays named sound effects that are read from ini sections, and keeps their instances in step
 * with the game's volume and listener. cSoundPlayer owns one cExtendedSound per section name,
 * looks effects up by name and passes play, stop, pause and resume on to them. Its update, called
 * each frame, pushes a changed effective volume to every effect through the pointer each effect
 * holds. cExtendedSound::play filters by instance count, minimal delay and probability, then
 * creates an iSound from a random path, may duck the music, and registers onFinished, which later
 * drops the instance and gives the music back.
 */
#include "media/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "media/AudioCommon.h"
#include "media/MusicPlayer.h"
#include "media/ResourceManager.h"
#include "media/Sound.h"
#include "media/SoundManager.h"

namespace {

const char* const kStereoScheme = "config/audio/stereo_scheme.ini";

// Keys absent or empty keep the target.
template <class T>
bool readKey(const iIni& ini, const LMH::String& section, const char* key, T& target) {
    return LMH::fromString(ini.getValue(section, LMH::String(key)), target);
}

// A per-cent key as a fraction.
void readPercent(const iIni& ini, const LMH::String& section, const char* key, f32& target) {
    f32 percent = 0.0f;
    // The value is divided by 100, so "volume=50" gives 0.5. A key that does not parse leaves the
    // target as it was.
    if (readKey(ini, section, key, percent)) target = percent / 100.0f;
}

}  // namespace

// ---- cExtendedSound ----

sVector2 cExtendedSound::noPosition() {
    // Infinity marks "no position"; play compares the point against it with ==, and infinities
    // compare equal.
    const f32 inf = std::numeric_limits<f32>::infinity();
    return sVector2(inf, inf);
}

cExtendedSound::cExtendedSound(const iIni& ini, const LMH::String& section, f32 radiusDefault, f32 referenceDefault,
                               const f32* effectiveVolume)
    : m_radius(radiusDefault),
      m_referenceDistance(referenceDefault),
      m_position(noPosition()),
      m_pause(0.0f, 0.0f),
      m_effectiveVolume(effectiveVolume) {
    // Reads path1, path2 and so on until the first missing number, so a gap (no path3) hides every
    // later path.
    for (int i = 1;; ++i) {
        const LMH::String key = "path" + LMH::toString(i);
        if (!ini.hasKey(section, key)) break;
        m_paths.push_back(ini.getValue(section, key));
    }
    readPercent(ini, section, "volume", m_volume);
    readKey(ini, section, "radius", m_radius);
    readKey(ini, section, "max_inst", m_maxInstances);
    readKey(ini, section, "position", m_position);
    readPercent(ini, section, "probability", m_probability);
    readKey(ini, section, "ref_distance", m_referenceDistance);
    readKey(ini, section, "pause", m_pause);
    // Ducking is switched on only when muffle_volume has a non-empty value; the other ducking keys
    // are read only then.
    if (!ini.getValue(section, LMH::String("muffle_volume")).isEmpty()) {
        m_duckingOn = true;
        readPercent(ini, section, "muffle_volume", m_duckVolume);
        readKey(ini, section, "muffle_time", m_duckTime);
        readKey(ini, section, "restore_delay", m_restoreDelay);
        readKey(ini, section, "restore_time", m_restoreTime);
    }
    f32 minDelay = 0.0f;
    // min_delay is in seconds and is stored in milliseconds: 0.25 becomes 250. A zero or negative
    // value keeps no delay.
    if (readKey(ini, section, "min_delay", minDelay) && minDelay > 0.0f) m_minDelay = u32(std::lround(minDelay * 1000.0f));
}

cExtendedSound::~cExtendedSound() {
    cMusicPlayer* music = cMusicPlayer::getInstance();
    // Every subscribed instance is unsubscribed before anything is stopped, including ones already
    // stopped but not yet finished, so a later end report never reaches this deleted object.
    for (iSound* sound : m_subscribed) unsubscribe(sound);
    m_subscribed.clear();
    // Because the handlers are already removed, a stop that reports its end at once cannot edit
    // m_instances while this loop walks it.
    for (iSound* sound : m_instances) sound->stop();
    m_instances.clear();
    // The instances will never report their end to us: give the music back now.
    if (music) {
        for (const auto& entry : m_ducking) music->restore(entry.second);
    }
    m_ducking.clear();
}

void cExtendedSound::unsubscribe(iSound* sound) {
    sound->removeFinishedHandler(makeDelegate(this, &cExtendedSound::onFinished));
}

f32 cExtendedSound::play(const sVector2& point) {
    if (m_instances.size() >= m_maxInstances) return 0.0f;
    const u32 now = audio::nowMs();
    // Unsigned subtraction stays correct when the millisecond clock wraps. With a 250 ms delay, a
    // call 100 ms after the last start is refused.
    if (now - m_lastStart < m_minDelay) return 0.0f;
    // A probability of 0.5 refuses every draw above 16383.5, that is, above half of 32767.
    if (f32(randomNext()) / 32767.0f > m_probability) return 0.0f;

    // The time is recorded before the path and manager checks, so a start that fails after this
    // point still counts toward the minimal delay.
    m_lastStart = now;
    if (m_paths.empty()) return 0.0f;
    iSoundManager* manager = iSoundManager::getInstance();
    if (!manager) return 0.0f;
    const LMH::String& path = m_paths[u32(randomNext()) % m_paths.size()];
    iSound* sound = manager->createSound(path);
    if (!sound) return 0.0f;

    sMuffle* handle = nullptr;
    cMusicPlayer* music = m_duckingOn ? cMusicPlayer::getInstance() : nullptr;
    // The music is ducked before the sound plays; each failure path below must restore the handle.
    if (music) handle = music->duck(m_duckTime, m_restoreDelay, m_restoreTime, m_duckVolume);

    if (point == noPosition()) {
        sound->setRelative(true);
        sound->setPosition(sVector3(0.0f, 0.0f, 0.0f));
    } else {
        sound->setRelative(false);
        // Only x is used: the effect lies on the listener's horizontal axis, and the point's y is
        // dropped.
        sound->setPosition(sVector3(point.x, 0.0f, 0.0f));
        sound->setReferenceDistance(m_referenceDistance);
        sound->setMaxDistance(m_radius);
        sound->setRolloffFactor(m_rolloff);
    }

    // The handler is added before play so that an end reported during or right after starting is
    // not missed.
    sound->addFinishedHandler(makeDelegate(this, &cExtendedSound::onFinished));
    setInstanceVolume(sound);
    if (!sound->play()) {
        // Never played, so never reported as finished: tracking it would hold an instance slot
        // (and the music's ducking) for good.
        unsubscribe(sound);
        if (handle) music->restore(handle);
        delete sound;
        return 0.0f;
    }
    const f32 length = sound->getLength();
    m_instances.push_back(sound);
    m_subscribed.insert(sound);
    // The handle is kept for restoring at the end only when the restore delay is positive.
    if (handle && m_restoreDelay > 0.0f) m_ducking[sound] = handle;
    // The pointer stays in m_instances and m_subscribed until onFinished removes it.
    sound->setAutoDelete(true);
    return length;
}

void cExtendedSound::onFinished(iSound* sound) {
    // Removes the instance from all three containers and gives back its music ducking, if it has
    // any.
    unsubscribe(sound);
    m_subscribed.erase(sound);
    m_instances.remove(sound);
    auto found = m_ducking.find(sound);
    if (found != m_ducking.end()) {
        if (cMusicPlayer* music = cMusicPlayer::getInstance()) music->restore(found->second);
        m_ducking.erase(found);
    }
}

void cExtendedSound::stopAll() {
    // Stopping may report the end at once (the handler then edits the list): work on a copy.
    const std::list<iSound*> instances = m_instances;
    // m_subscribed is left untouched, so each stopped instance still unsubscribes itself when it
    // reports its end.
    m_instances.clear();
    for (iSound* sound : instances) sound->stop();
}

void cExtendedSound::pauseAll() {
    for (iSound* sound : m_instances) sound->pause();
}

void cExtendedSound::resumeAll() {
    for (iSound* sound : m_instances) sound->resume();
}

void cExtendedSound::setInstanceVolume(iSound* sound) {
    // The player's effective volume is -1 until its first update; clamping it makes instances
    // started before then silent.
    sound->setVolume(std::max(0.0f, *m_effectiveVolume) * m_volume);
}

void cExtendedSound::applyVolume() {
    for (iSound* sound : m_instances) setInstanceVolume(sound);
}

// ---- cSoundPlayer ----

cSoundPlayer::cSoundPlayer() {
    const f32 inf = std::numeric_limits<f32>::infinity();
    // An infinite listener differs from any finite point, so the first update always sends the
    // listener to the manager.
    m_listener = sVector3(inf, inf, inf);
    const iIni* scheme = iResourceManager::getInstance()->getIni(LMH::String(kStereoScheme));
    const LMH::String section("STEREO_SCHEME");
    readKey(*scheme, section, "default_radius", m_defaultRadius);
    readKey(*scheme, section, "listener_offset", m_listenerOffset);
    if (iSoundManager* manager = iSoundManager::getInstance()) manager->setDistanceModel(DISTANCE_LINEAR, true);
    iPrefs* prefs = iPrefs::getInstance();
    // Writes a mute preference of "0" only when none exists, so a stored choice survives.
    if (prefs && !prefs->hasKey(audio::muteKey(), -1)) prefs->setString(audio::muteKey(), LMH::String("0"), -1);
}

cSoundPlayer::~cSoundPlayer() {
    // Instances are stopped while their effects still exist; the effects are deleted afterwards.
    stopAll();
    for (auto& entry : m_sounds) delete entry.second;
    m_sounds.clear();
}

void loadExtendedSounds(const LMH::String& file, std::map<LMH::String, cExtendedSound*>& sounds, f32 radiusDefault,
                        f32 referenceDefault, const f32* effectiveVolume) {
    const iIni* ini = iResourceManager::getInstance()->getIni(file);
    std::vector<LMH::String> sections;
    ini->getSectionNames(sections);
    for (const LMH::String& name : sections) {
        // A name that is already loaded keeps its first definition; later files cannot override
        // it.
        if (sounds.count(name)) continue;
        sounds[name] = new cExtendedSound(*ini, name, radiusDefault, referenceDefault, effectiveVolume);
    }
}

void cSoundPlayer::load(const LMH::String& file) {
    loadExtendedSounds(file, m_sounds, m_listenerOffset, m_defaultRadius, &m_effectiveVolume);
}

void cSoundPlayer::update(const sVector2& point) {
    const bool muted = audio::isMuted();
    // A silenced game gives an effective volume of 0, which is pushed to every live instance.
    const f32 volume = audio::isSilenced(muted) ? 0.0f : audio::soundVolume();
    // Volumes are re-applied only on a change, not on every frame.
    if (volume != m_effectiveVolume) {
        m_effectiveVolume = volume;
        for (auto& entry : m_sounds) entry.second->applyVolume();
    }

    // The listener follows the x of the given point at a fixed height, which is the scheme's
    // listener_offset.
    const sVector3 listener(point.x, m_listenerOffset, 0.0f);
    if (listener != m_listener) {
        m_listener = listener;
        if (iSoundManager* manager = iSoundManager::getInstance()) {
            manager->setListenerPosition(listener);
            manager->setListenerOrientation(sVector3(0.0f, 1.0f, 0.0f), sVector3(0.0f, 0.0f, 1.0f));
        }
    }
}

f32 cSoundPlayer::play(const LMH::String& name) {
    cExtendedSound* sound = getSound(name);
    // Uses the effect's configured position, which is noPosition (listener-relative) when the ini
    // gives none.
    return sound ? playAt(name, sound->getPosition()) : 0.0f;
}

f32 cSoundPlayer::playAt(const LMH::String& name, const sVector2& point) {
    // While silenced or at zero volume, nothing is created and the delay and probability state is
    // not touched.
    if (audio::isSilenced(audio::isMuted()) || audio::soundVolume() == 0.0f) return 0.0f;
    cExtendedSound* sound = getSound(name);
    return sound ? sound->play(point) : 0.0f;
}

void cSoundPlayer::stopAll() {
    for (auto& entry : m_sounds) entry.second->stopAll();
}

void cSoundPlayer::pauseAll() {
    for (auto& entry : m_sounds) entry.second->pauseAll();
}

void cSoundPlayer::resumeAll() {
    for (auto& entry : m_sounds) entry.second->resumeAll();
}

cExtendedSound* cSoundPlayer::getSound(const LMH::String& name) const {
    auto found = m_sounds.find(name);
    return found != m_sounds.end() ? found->second : nullptr;
}
