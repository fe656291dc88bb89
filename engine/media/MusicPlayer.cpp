#include "media/MusicPlayer.h"

#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "media/AudioCommon.h"
#include "media/Curve.h"
#include "media/Music.h"
#include "media/ResourceManager.h"
#include "media/SoundManager.h"

namespace {

const char* const kMusicIni = "config/audio/music.ini";

// t / duration kept within 0..1; a fade of no length is over at once.
f32 fadeFraction(f32 t, f32 duration) {
    if (duration <= 0.0f) return 1.0f;
    return std::min(1.0f, std::max(0.0f, t / duration));
}

}  // namespace

// ---- sMuffle ----

void sMuffle::update(u32 now) {
    const f32 t = f32(now - startTime) / 1000.0f;
    switch (state) {
    case FADING_DOWN:
        factor = 1.0f + (duckVolume - 1.0f) * fadeFraction(t, fadeTime);
        if (t >= fadeTime) {
            state = HOLDING;
            startTime = now;
        }
        break;
    case HOLDING:
        factor = duckVolume;
        // Without a restore delay the effect keeps no handle: the record holds until the set
        // changes.
        if (restoreDelay > 0.0f && t >= restoreDelay) {
            state = RESTORING;
            startTime = now;
        }
        break;
    case RESTORING:
        factor = duckVolume + (1.0f - duckVolume) * fadeFraction(t, restoreTime);
        if (t >= restoreTime) state = DONE;
        break;
    default:
        factor = 1.0f;
        break;
    }
}

// ---- cMusicSetFiles ----

cMusicSetFiles::cMusicSetFiles(const iIni& ini, const LMH::String& section)
    : m_provider(this, &cMusicSetFiles::nextTrackName) {
    LMH::fromString(ini.getValue(section, LMH::String("looped")), m_looped);

    const LMH::String curveSet = ini.getValue(section, LMH::String("smooth"));
    m_curve = iResourceManager::getInstance()->getCurveSet(curveSet, LMH::String("smooth"));
    if (!m_curve) {
        throw Debug::Exception(LMH::format(LMH::String("The curve set '%1%' has no curve \"smooth\"."), curveSet));
    }
    m_curveEnd = m_curve->getEnd();
    m_curveStart = m_curve->getStart();

    for (int i = 1;; ++i) {
        const LMH::String key = "track_" + LMH::toString(i);
        if (!ini.hasKey(section, key)) break;
        m_tracks.push_back(ini.getValue(section, key));
    }
    // The provider runs on the sound thread; the draw is made here so that the generator's
    // sequence on the main thread does not depend on when the stream asks.
    if (!m_tracks.empty()) m_firstTrack = u32(randomNext()) % u32(m_tracks.size());

    if (iSoundManager* manager = iSoundManager::getInstance()) m_music = manager->createMusic(&m_provider);
}

cMusicSetFiles::~cMusicSetFiles() {
    m_state = STOPPED;
    if (m_music) m_music->stop();
    stopEvent.fire();
    delete m_music;
    m_music = nullptr;
}

void cMusicSetFiles::rewind() {
    cScopedLock lock(m_trackLock);
    if (!m_tracks.empty()) m_restart = true;
}

LMH::String cMusicSetFiles::nextTrackName() {
    cScopedLock lock(m_trackLock);
    const u32 count = u32(m_tracks.size());
    if (count == 0) {
        m_exhausted = true;
        return LMH::String();
    }
    if (m_restart) {
        m_restart = false;
        m_track = 0;
    } else if (m_track == 0xFFFFFFFFu) {
        m_track = m_firstTrack;
    } else if (m_track + 1 < count) {
        ++m_track;
    } else if (m_looped) {
        m_track = 0;
    } else {
        m_exhausted = true;
        return LMH::String();
    }
    return m_tracks[m_track];
}

void cMusicSetFiles::applyVolume() {
    f32 factor = 1.0f;
    if (m_state == FADING_IN || m_state == FADING_IN_ON_RESUME || m_state == FADING_TO_PAUSE ||
        m_state == FADING_TO_STOP) {
        factor = m_curve->evaluate(m_position) / 100.0f;
    }
    if (m_music) m_music->setVolume(factor * m_lastVolume);
}

void cMusicSetFiles::update(f32 volume) {
    // The stream has ended on its own; only the state and the event are left to do.
    if (takeExhausted() && m_state != STOPPED) {
        m_state = STOPPED;
        stopEvent.fire();
    }

    m_lastVolume = volume;
    const f32 step = audio::frameStep();
    if (m_state == FADING_IN || m_state == FADING_IN_ON_RESUME) m_position += step;
    else if (m_state == FADING_TO_PAUSE || m_state == FADING_TO_STOP) m_position -= step;
    applyVolume();

    if ((m_state == FADING_IN || m_state == FADING_IN_ON_RESUME) && m_position >= m_curveEnd) enterState(PLAYING);
    else if (m_state == FADING_TO_PAUSE && m_position <= m_curveStart) enterState(PAUSED);
    else if (m_state == FADING_TO_STOP && m_position <= m_curveStart) enterState(STOPPED);
}

void cMusicSetFiles::enterState(u32 state) {
    m_state = state;
    switch (state) {
    case FADING_IN:
        // From the curve's start, so the fade begins where the curve does.
        m_position = m_curveStart;
        applyVolume();
        if (m_music) m_music->play();
        break;
    case PLAYING:
        applyVolume();
        if (m_music) m_music->play();
        break;
    case FADING_TO_PAUSE:
    case FADING_TO_STOP:
        m_position = m_curveEnd;
        applyVolume();
        break;
    case PAUSED:
        applyVolume();
        if (m_music) m_music->pause();
        break;
    case FADING_IN_ON_RESUME:
        m_position = m_curveStart;
        applyVolume();
        if (m_music) m_music->resume();
        break;
    case STOPPED:
        if (m_music) m_music->stop();
        stopEvent.fire();
        break;
    default:
        break;
    }
}

bool cMusicSetFiles::takeExhausted() {
    cScopedLock lock(m_trackLock);
    const bool exhausted = m_exhausted;
    m_exhausted = false;
    return exhausted;
}

bool cMusicSetFiles::stopWhenExhausted() {
    if (!takeExhausted() || m_state == STOPPED) return false;
    enterState(STOPPED);
    return true;
}

void cMusicSetFiles::play(bool smooth) {
    // A stream that ran out of tracks has ended: the set starts afresh.
    stopWhenExhausted();
    if (m_state == FADING_TO_STOP) {
        // Brought back while it fades out: it fades in again from where it is, on the stream
        // that still plays, instead of fading on to silence while it is the current set.
        if (smooth) {
            m_state = FADING_IN;
            applyVolume();
        } else {
            enterState(PLAYING);
        }
        return;
    }
    if (m_state == STOPPED) enterState(smooth ? FADING_IN : PLAYING);
}

void cMusicSetFiles::stop(bool smooth) {
    // A stream that ran out of tracks has ended: the set stops now, and that end can't stop a
    // later play.
    if (stopWhenExhausted()) return;
    // A stopped set stays as it is (no second stop event), and a fade-out asked for again goes
    // on where it is instead of jumping back to full volume.
    if (m_state == STOPPED || (smooth && m_state == FADING_TO_STOP)) return;
    enterState(smooth ? FADING_TO_STOP : STOPPED);
}

void cMusicSetFiles::pause(bool smooth) {
    if (m_state == FADING_IN || m_state == PLAYING) enterState(smooth ? FADING_TO_PAUSE : PAUSED);
}

void cMusicSetFiles::resume(bool smooth) {
    if (m_state != FADING_TO_PAUSE && m_state != PAUSED) return;
    enterState(FADING_IN_ON_RESUME);
    // The next update ends the fade at once.
    if (!smooth) m_position = m_curveEnd;
}

// ---- cMusicPlayer ----

cMusicPlayer::cMusicPlayer() {
    m_sets[0] = nullptr;
    m_sets[1] = nullptr;
    m_sets[2] = nullptr;
}

cMusicPlayer::~cMusicPlayer() {
    m_ducking.clear();
    stopAll();
    for (auto& entry : m_sets) delete entry.second;
    m_sets.clear();
}

void cMusicPlayer::loadSet(u32 number) {
    const char* section = number == MENU_SET ? "MENU" : number == GAME_SET ? "GAME" : nullptr;
    if (!section) return;
    const iIni* ini = iResourceManager::getInstance()->getIni(LMH::String(kMusicIni));
    iMusicSet*& slot = m_sets[number];
    delete slot;
    slot = nullptr;
    slot = new cMusicSetFiles(*ini, LMH::String(section));
}

void cMusicPlayer::playSet(u32 number) {
    if (number == m_current) return;
    m_ducking.clear();
    if (iMusicSet* current = getSet(m_current)) current->stop(true);
    if (iMusicSet* next = getSet(number)) next->play(true);
    m_current = number;
}

void cMusicPlayer::stopAll() {
    for (auto& entry : m_sets) {
        if (entry.second) entry.second->stop(false);
    }
}

void cMusicPlayer::update() {
    const bool muted = audio::isMuted();
    const u32 now = audio::nowMs();
    f32 ducking = 1.0f;
    for (auto it = m_ducking.begin(); it != m_ducking.end();) {
        sMuffle& record = *it->second;
        record.update(now);
        ducking = std::min(ducking, record.factor);
        if (record.state == sMuffle::DONE) it = m_ducking.erase(it);
        else ++it;
    }
    const f32 volume = audio::isSilenced(muted) ? 0.0f : m_volumeFactor * ducking * audio::musicVolume();
    for (u32 number = 0; number <= 2; ++number) {
        if (iMusicSet* set = getSet(number)) set->update(volume);
    }
}

sMuffle* cMusicPlayer::duck(f32 fadeTime, f32 restoreDelay, f32 restoreTime, f32 duckVolume) {
    std::unique_ptr<sMuffle> record(new sMuffle);
    record->duckVolume = duckVolume;
    record->startTime = audio::nowMs();
    record->fadeTime = fadeTime;
    record->restoreDelay = restoreDelay;
    record->restoreTime = restoreTime;
    sMuffle* handle = record.get();
    m_ducking[handle] = std::move(record);
    return handle;
}

void cMusicPlayer::restore(sMuffle* handle) {
    auto found = m_ducking.find(handle);
    if (found == m_ducking.end()) return;
    found->second->state = sMuffle::RESTORING;
    found->second->startTime = audio::nowMs();
}

iMusicSet* cMusicPlayer::getSet(u32 number) const {
    auto found = m_sets.find(number);
    return found != m_sets.end() ? found->second : nullptr;
}
