#pragma once
// Music sets (track lists streamed one after another with fades for play, pause, resume and
// stop) and the music player that switches between them and ducks the music under effects.
#include <map>
#include <memory>
#include <vector>

#include "core/Delegate.h"
#include "core/Event.h"
#include "core/Mutex.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

class iIni;
class iCurve;
class iMusic;

// One ducking of the music: down to the duck volume, held, then back to full.
struct sMuffle {
    enum eState : u32 { FADING_DOWN = 0, HOLDING = 1, RESTORING = 2, DONE = 3 };
    u32 state = FADING_DOWN;
    f32 factor = 1.0f;
    f32 duckVolume = 1.0f;
    // Timer service milliseconds when the current state began; kept in milliseconds (not
    // seconds in a float) so that the fades stay exact after days of uptime.
    u32 startTime = 0;
    f32 fadeTime = 0.0f;
    f32 restoreDelay = 0.0f;
    f32 restoreTime = 0.0f;

    // Advances the factor and the state to the time now (ms).
    void update(u32 now);
};

class iMusicSet {
public:
    // States of a set.
    enum eState : u32 {
        FADING_IN = 0,
        PLAYING = 1,
        FADING_TO_PAUSE = 2,
        PAUSED = 3,
        FADING_IN_ON_RESUME = 4,
        FADING_TO_STOP = 5,
        STOPPED = 6,
    };

    // Fired when the set stops.
    cEvent stopEvent;

    virtual ~iMusicSet() {}
    // The next track request starts again at track 1.
    virtual void rewind() = 0;
    virtual void play(bool smooth) = 0;
    // Once per frame: advances the fade and sets the stream's volume.
    virtual void update(f32 volume) = 0;
    virtual void stop(bool smooth) = 0;
    virtual void pause(bool smooth) = 0;
    virtual void resume(bool smooth) = 0;
};

// A set of track files from an ini section.
class cMusicSetFiles : public iMusicSet {
public:
    // Reads "looped", "smooth" and "track_N". Throws Debug::Exception when the curve set named
    // by "smooth" has no curve "smooth".
    cMusicSetFiles(const iIni& ini, const LMH::String& section);
    // Stops the stream, fires the event and deletes the stream.
    ~cMusicSetFiles() override;
    cMusicSetFiles(const cMusicSetFiles&) = delete;
    cMusicSetFiles& operator=(const cMusicSetFiles&) = delete;

    void rewind() override;
    void play(bool smooth) override;
    void update(f32 volume) override;
    void stop(bool smooth) override;
    void pause(bool smooth) override;
    void resume(bool smooth) override;

    // The stream's name provider. Runs on the sound update thread: it only picks the name;
    // running out of tracks is applied by the next update.
    LMH::String nextTrackName();

    u32 getState() const { return m_state; }
    f32 getPosition() const { return m_position; }
    const std::vector<LMH::String>& getTracks() const { return m_tracks; }
    bool isLooped() const { return m_looped; }
    iMusic* getMusic() const { return m_music; }

private:
    void enterState(u32 state);
    // Whether the stream ran out of tracks since the last call.
    bool takeExhausted();
    // Stops the set, stream included, when its stream ran out of tracks while it still sounded;
    // true when it did.
    bool stopWhenExhausted();
    // Sets the stream's volume for the state and position, without moving the fade.
    void applyVolume();

    std::vector<LMH::String> m_tracks;
    iMusic* m_music = nullptr;
    MethodDelegate0<cMusicSetFiles, LMH::String> m_provider;
    u32 m_state = STOPPED;
    iCurve* m_curve = nullptr;
    f32 m_position = 0.0f;
    f32 m_curveEnd = 0.0f;
    f32 m_curveStart = 0.0f;
    f32 m_lastVolume = 0.0f;
    bool m_looped = true;

    // The fields the provider shares with the main thread.
    cMutex m_trackLock;
    u32 m_track = 0xFFFFFFFFu;
    bool m_restart = false;
    bool m_exhausted = false;
    // Drawn on the main thread when the set is built: the first track.
    u32 m_firstTrack = 0;
};

class cMusicPlayer : public Singleton<cMusicPlayer> {
public:
    enum { MENU_SET = 1, GAME_SET = 2 };

    // Sets 0, 1 and 2, all empty.
    cMusicPlayer();
    // Deletes the ducking records, stops and deletes the sets.
    ~cMusicPlayer();

    // 1: "MENU", 2: "GAME" of "config/audio/music.ini" (a loaded document); other numbers do
    // nothing.
    void loadSet(u32 number);
    // Fades the current set out and the new one in; ducking ends.
    void playSet(u32 number);
    void stopAll();
    void update();
    // A ducking record, owned by the player, that lives until it is done or the set changes.
    sMuffle* duck(f32 fadeTime, f32 restoreDelay, f32 restoreTime, f32 duckVolume);
    // Starts restoring; a record no longer held does nothing.
    void restore(sMuffle* handle);

    u32 getCurrentSet() const { return m_current; }
    // Null for an empty or unknown number.
    iMusicSet* getSet(u32 number) const;
    u32 getDuckingCount() const { return u32(m_ducking.size()); }
    f32 getVolumeFactor() const { return m_volumeFactor; }

private:
    u32 m_current = 0;
    std::map<u32, iMusicSet*> m_sets;
    f32 m_volumeFactor = 1.0f;
    std::map<sMuffle*, std::unique_ptr<sMuffle>> m_ducking;
};
