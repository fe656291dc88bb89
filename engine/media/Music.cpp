/*
 * Music drives one sound source that belongs to a SoundManager. Starting and stopping go through
 * the manager; pause and resume call OpenAL directly. Once detachManager clears the pointer, every
 * control call returns false, setVolume only stores the value, and the destructor leaves the
 * source alone.
 */
#include "media/Music.h"

#include <AL/al.h>

#include "media/SoundManager.h"

Music::Music(SoundManager* manager, u32 source) : m_manager(manager), m_source(source) {
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
}

Music::~Music() {
    if (m_manager) m_manager->destroySource(m_source);
}

void Music::detachManager() { m_manager = nullptr; }

bool Music::play() {
    // Calls while playing or paused do nothing and report success; a paused stream comes back only
    // through resume().
    if (m_state != MUSIC_NEW && m_state != MUSIC_STOPPED) return true;
    if (!m_manager || !m_manager->playSource(m_source, m_state == MUSIC_STOPPED)) return false;
    m_state = MUSIC_PLAYING;
    return true;
}

bool Music::pause() {
    if (m_state != MUSIC_PLAYING || !m_manager) return false;
    alSourcePause(m_source);
    m_state = MUSIC_PAUSED;
    return true;
}

bool Music::resume() {
    if (m_state != MUSIC_PAUSED || !m_manager) return false;
    alSourcePlay(m_source);
    m_state = MUSIC_PLAYING;
    return true;
}

bool Music::stop() {
    if (!m_manager || !m_manager->stopSource(m_source)) return false;
    m_state = MUSIC_STOPPED;
    return true;
}

void Music::setVolume(f32 volume) {
    m_volume = volume;
    if (m_manager) alSourcef(m_source, AL_GAIN, volume);
}

bool Music::next() { return m_manager && m_manager->switchStream(m_source); }
