#pragma once
// Stand-ins for the sound service in the audio players' tests: a sound manager that records what
// it is asked and hands out sounds and music streams that record their calls, a time service the
// test sets, a platform whose activity the test switches, and a fixture that brings them up over
// a temporary asset folder with the real resource manager and preferences.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "core/Time.h"
#include "media/AmbientPlayer.h"
#include "media/AudioClosing.h"
#include "media/Music.h"
#include "media/MusicPlayer.h"
#include "media/Sound.h"
#include "media/SoundManager.h"
#include "media/SoundPlayer.h"
#include "platform/Platform.h"

namespace fakesound {

class cFakeSoundManager;

// A sound whose play result the manager chose. Calls that change the playback are kept in
// calls(); finish() does what the real service does when a sound ends.
class cFakeSound : public iSound {
public:
    cFakeSound(cFakeSoundManager& owner, const LMH::String& name, f32 length, bool playWorks);
    ~cFakeSound() override;

    bool play() override {
        m_calls.push_back("play");
        if (!m_playWorks) return false;
        m_state = SOUND_PLAYING;
        return true;
    }
    bool pause() override {
        m_calls.push_back("pause");
        m_state = SOUND_PAUSED;
        return true;
    }
    bool resume() override {
        m_calls.push_back("resume");
        m_state = SOUND_PLAYING;
        return true;
    }
    bool stop() override {
        m_calls.push_back("stop");
        m_state = SOUND_STOPPED;
        return true;
    }
    void setVolume(f32 volume) override {
        m_volume = volume;
        ++m_volumeSets;
    }
    f32 getVolume() const override { return m_volume; }
    void setGainRange(f32 minimum, f32 maximum) override { m_gain = sVector2(minimum, maximum); }
    void setGainRange(const sVector2& range) override { m_gain = range; }
    sVector2 getGainRange() const override { return m_gain; }
    f32 getMinGain() const override { return m_gain.x; }
    f32 getMaxGain() const override { return m_gain.y; }
    void setPitch(f32 pitch) override { m_pitch = pitch; }
    f32 getPitch() const override { return m_pitch; }
    void setLooping(bool looping) override { m_looping = looping; }
    bool isLooping() const override { return m_looping; }
    void setAutoDelete(bool autoDelete) override { m_autoDelete = autoDelete; }
    bool isAutoDelete() const override { return m_autoDelete; }
    void setRolloffFactor(f32 factor) override { m_rolloff = factor; }
    f32 getRolloffFactor() const override { return m_rolloff; }
    void setReferenceDistance(f32 distance) override { m_reference = distance; }
    f32 getReferenceDistance() const override { return m_reference; }
    void setMaxDistance(f32 distance) override { m_maxDistance = distance; }
    f32 getMaxDistance() const override { return m_maxDistance; }
    void setPosition(const sVector3& position) override { m_position = position; }
    const sVector3& getPosition() const override { return m_position; }
    void setRelative(bool relative) override { m_relative = relative; }
    bool isRelative() const override { return m_relative; }
    void setDirection(const sVector3& direction) override { m_direction = direction; }
    const sVector3& getDirection() const override { return m_direction; }
    void setConeInnerAngle(f32 angle) override { m_coneInner = angle; }
    f32 getConeInnerAngle() const override { return m_coneInner; }
    void setConeOuterAngle(f32 angle) override { m_coneOuter = angle; }
    f32 getConeOuterAngle() const override { return m_coneOuter; }
    void setConeOuterGain(f32 gain) override { m_coneGain = gain; }
    f32 getConeOuterGain() const override { return m_coneGain; }
    f32 getLength() override { return m_length; }
    eSoundState getState() const override { return m_state; }

    // The end of the sound as the service reports it: the handlers, then auto-delete. The
    // sound may be gone afterwards.
    void finish() {
        m_state = SOUND_STOPPED;
        m_finishedEvent.fire(this);
        if (m_autoDelete) delete this;
    }
    bool hasFinishedHandler() const { return !m_finishedEvent.empty(); }
    const LMH::String& getName() const { return m_name; }
    const std::vector<std::string>& calls() const { return m_calls; }
    u32 volumeSets() const { return m_volumeSets; }

private:
    cFakeSoundManager& m_owner;
    LMH::String m_name;
    f32 m_length;
    bool m_playWorks;
    std::vector<std::string> m_calls;
    eSoundState m_state = SOUND_NEW;
    f32 m_volume = 1.0f;
    u32 m_volumeSets = 0;
    sVector2 m_gain{0.0f, 1.0f};
    f32 m_pitch = 1.0f;
    bool m_looping = false;
    bool m_autoDelete = false;
    f32 m_rolloff = 1.0f;
    f32 m_reference = 1.0f;
    f32 m_maxDistance = 3.4e38f;
    sVector3 m_position;
    bool m_relative = false;
    sVector3 m_direction;
    f32 m_coneInner = 360.0f;
    f32 m_coneOuter = 360.0f;
    f32 m_coneGain = 0.0f;
};

// A music stream: its calls ("play", "pause", "resume", "stop") and its volume.
class cFakeMusic : public iMusic {
public:
    cFakeMusic(cFakeSoundManager& owner, iSoundManager::NameProvider* provider) : m_owner(owner), m_provider(provider) {}
    ~cFakeMusic() override;

    bool play() override {
        m_calls.push_back("play");
        m_state = MUSIC_PLAYING;
        return true;
    }
    bool pause() override {
        m_calls.push_back("pause");
        m_state = MUSIC_PAUSED;
        return true;
    }
    bool resume() override {
        m_calls.push_back("resume");
        m_state = MUSIC_PLAYING;
        return true;
    }
    bool stop() override {
        m_calls.push_back("stop");
        m_state = MUSIC_STOPPED;
        return true;
    }
    void setVolume(f32 volume) override { m_volume = volume; }
    f32 getVolume() const override { return m_volume; }
    bool next() override { return !m_provider->invoke().isEmpty(); }
    eMusicState getState() const override { return m_state; }

    // The calls so far, emptied.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> taken;
        taken.swap(m_calls);
        return taken;
    }
    iSoundManager::NameProvider* provider() const { return m_provider; }

private:
    cFakeSoundManager& m_owner;
    iSoundManager::NameProvider* m_provider;
    std::vector<std::string> m_calls;
    eMusicState m_state = MUSIC_NEW;
    f32 m_volume = 1.0f;
};

class cFakeSoundManager : public iSoundManager {
public:
    ~cFakeSoundManager() override {
        // Sounds nobody finished (a test that stops early) go with the service, as real ones do.
        while (!m_sounds.empty()) delete m_sounds.back();
    }

    iSound* createSoundFromData(NameProvider*) override { return nullptr; }
    iSound* createSound(const LMH::String& name) override {
        m_created.push_back(name.toUtf8());
        if (failCreate) return nullptr;
        auto length = lengths.find(name.toUtf8());
        cFakeSound* sound = new cFakeSound(*this, name, length != lengths.end() ? length->second : 1.5f, !failPlay);
        m_sounds.push_back(sound);
        return sound;
    }
    iMusic* createMusic(NameProvider* provider) override {
        cFakeMusic* music = new cFakeMusic(*this, provider);
        m_musics.push_back(music);
        return music;
    }
    void setListenerPosition(const sVector3& position) override {
        m_listener = position;
        m_log.push_back("position " + vector(position));
    }
    const sVector3& getListenerPosition() const override { return m_listener; }
    void setListenerOrientation(const sVector3& at, const sVector3& up) override {
        m_at = at;
        m_up = up;
        m_log.push_back("orientation " + vector(at) + " " + vector(up));
    }
    const sVector3& getListenerAt() const override { return m_at; }
    const sVector3& getListenerUp() const override { return m_up; }
    void setMasterGain(f32 gain) override { m_gain = gain; }
    f32 getMasterGain() const override { return m_gain; }
    void setDistanceModel(u32 model, bool clamped) override {
        m_model = model;
        m_clamped = clamped;
        m_log.push_back("model " + std::to_string(model) + (clamped ? " clamped" : ""));
    }
    u32 getDistanceModel() const override { return m_model; }
    bool isDistanceClamped() const override { return m_clamped; }

    // The sounds alive now, oldest first.
    const std::vector<cFakeSound*>& sounds() const { return m_sounds; }
    cFakeSound* lastSound() const { return m_sounds.empty() ? nullptr : m_sounds.back(); }
    const std::vector<cFakeMusic*>& musics() const { return m_musics; }
    // Names asked of createSound, and the listener and model calls; both emptied.
    std::vector<std::string> takeCreated() { return take(m_created); }
    std::vector<std::string> takeLog() { return take(m_log); }
    u32 deletedSounds() const { return m_deletedSounds; }

    void forget(cFakeSound* sound) {
        m_sounds.erase(std::remove(m_sounds.begin(), m_sounds.end(), sound), m_sounds.end());
        ++m_deletedSounds;
    }
    void forget(cFakeMusic* music) { m_musics.erase(std::remove(m_musics.begin(), m_musics.end(), music), m_musics.end()); }

    bool failCreate = false;
    bool failPlay = false;
    // Lengths by file name; 1.5 s otherwise.
    std::map<std::string, f32> lengths;

private:
    static std::string number(f32 value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(value));
        return text;
    }
    static std::string vector(const sVector3& v) { return number(v.x) + "," + number(v.y) + "," + number(v.z); }
    static std::vector<std::string> take(std::vector<std::string>& list) {
        std::vector<std::string> taken;
        taken.swap(list);
        return taken;
    }

    std::vector<cFakeSound*> m_sounds;
    std::vector<cFakeMusic*> m_musics;
    std::vector<std::string> m_created;
    std::vector<std::string> m_log;
    u32 m_deletedSounds = 0;
    sVector3 m_listener, m_at, m_up;
    f32 m_gain = 1.0f;
    u32 m_model = 0;
    bool m_clamped = false;
};

inline cFakeSound::cFakeSound(cFakeSoundManager& owner, const LMH::String& name, f32 length, bool playWorks)
    : m_owner(owner), m_name(name), m_length(length), m_playWorks(playWorks) {}
inline cFakeSound::~cFakeSound() { m_owner.forget(this); }
inline cFakeMusic::~cFakeMusic() { m_owner.forget(this); }

// The time service over a clock and a frame step the test sets.
class cFakeTime : public iTime {
public:
    explicit cFakeTime(u32 now) : m_now(now) { startClock(); }
    u32 getCurrentTime() const override { return m_now; }
    f32 getSecondDelta() const override { return m_step; }
    void setNow(u32 now) { m_now = now; }
    void advance(u32 ms) { m_now += ms; }
    void setStep(f32 seconds) { m_step = seconds; }

private:
    u32 m_now;
    f32 m_step = 0.0f;
};

// A platform whose window the test activates and deactivates.
typedef resourcefixture::cTestPlatform cFakePlatform;

// The sound manager, time (10 s on the clock), preferences and, once started, the resource
// manager over the asset files written so far. Players the test keeps in the members are
// deleted before the services.
class AudioTest : public resourcefixture::ResourceManagerTest {
protected:
    void SetUp() override {
        resourcefixture::ResourceManagerTest::SetUp();
        randomSeed(1);
        time = std::make_unique<cFakeTime>(10000);
        sounds = std::make_unique<cFakeSoundManager>();
        prefs = std::make_unique<cPrefs>(false);
    }
    void TearDown() override {
        ambientPlayer.reset();
        soundPlayer.reset();
        musicPlayer.reset();
        platform.reset();
        setAudioClosingQuery(nullptr);
        prefs.reset();
        sounds.reset();
        time.reset();
        resourcefixture::ResourceManagerTest::TearDown();
    }

    void writeAsset(const std::string& relative, const std::string& text) const { writeFile("assets/" + relative, text); }

    // The resource manager with the named documents loaded.
    void startResources(const std::vector<std::string>& names) {
        start();
        for (const std::string& name : names) m_manager->load(LMH::String(name.c_str()));
    }

    // A fresh sound manager: the sounds a finished case left behind go with the old one.
    void renewSounds() {
        sounds.reset();
        sounds = std::make_unique<cFakeSoundManager>();
    }
    void setMute(bool muted) { prefs->setString(LMH::String("Sound::mute"), LMH::String(muted ? "1" : "0"), -1); }
    cFakePlatform& makePlatform() {
        platform = std::make_unique<cFakePlatform>();
        return *platform;
    }

    std::unique_ptr<cFakeTime> time;
    std::unique_ptr<cFakeSoundManager> sounds;
    std::unique_ptr<cPrefs> prefs;
    std::unique_ptr<cFakePlatform> platform;
    std::unique_ptr<cMusicPlayer> musicPlayer;
    std::unique_ptr<cSoundPlayer> soundPlayer;
    std::unique_ptr<cAmbientPlayer> ambientPlayer;
};

}  // namespace fakesound
