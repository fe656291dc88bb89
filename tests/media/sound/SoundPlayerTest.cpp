/*
 * Exercises the sound-effect, ambient and music players against a fake sound backend, fake clock
 * and fake preferences, using ini assets written fresh by each test. A typical test writes the
 * stereo scheme and a sounds file, starts resources on them, builds a player, loads the file and
 * then checks one of four things: the parsed effect keys, whether play calls are allowed, where
 * and how loud created instances are, or how instances end through finish handlers, stop-all and
 * teardown. Tests that loop over cases undo all shared state at the end of each pass, so one
 * case's settings never reach the next. Ducking tests create a music player first, so that played
 * effects register ducking records with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FakeSound.h"
#include "TestSupport.h"
#include "core/Random.h"
#include "media/AmbientPlayer.h"
#include "media/AudioClosing.h"
#include "media/MusicPlayer.h"
#include "media/SoundPlayer.h"

namespace {

using fakesound::cFakeSound;
using testsupport::messageOf;

// Asset paths passed to writeAsset and to startResources; a cSoundPlayer reads the scheme when it
// is constructed, before any load call.
const char* const kScheme = "config/audio/stereo_scheme.ini";
const char* const kSounds = "config/audio/sounds.ini";
const char* const kAmbient = "config/audio/ambient.ini";

// Fixture that builds a loaded sound player from given ini text and reads its effects back by
// name.
class SoundPlayerTest : public fakesound::AudioTest {
protected:
    // The sound player over the given sounds.ini (and music.ini when given, for ducking).
    cSoundPlayer& startPlayer(const std::string& soundsIni,
                              const std::string& scheme = "[STEREO_SCHEME]\ndefault_radius = 300\nlistener_offset = 450\n") {
        writeAsset(kScheme, scheme);
        writeAsset(kSounds, soundsIni);
        // Resources must know both files before the player is constructed, because construction
        // already reads the scheme.
        startResources({kScheme, kSounds});
        soundPlayer = std::make_unique<cSoundPlayer>();
        soundPlayer->load(LMH::String(kSounds));
        // The first update at the origin sends the listener and the volumes once, so later tests
        // start from a known baseline; its log lines are checked in UpdateVolumeMuteAndListener.
        soundPlayer->update(sVector2(0.0f, 0.0f));
        return *soundPlayer;
    }
    // Returns the started clip's length in seconds, or 0 when no instance starts; in these tests
    // that length is 1.5 unless sounds->lengths sets another value.
    f32 play(const char* name) { return soundPlayer->play(LMH::String(name)); }
    cExtendedSound& effect(const char* name) {
        cExtendedSound* sound = soundPlayer->getSound(LMH::String(name));
        EXPECT_NE(sound, nullptr) << name;
        return *sound;
    }
    // A seed whose first draw is at most 0.5 of the range, or above it.
    static u32 seedWithDraw(bool low) {
        // Reseeds and takes the first draw for each seed from 1 upward; for example, a draw of
        // 10000 gives 10000/32767 ≈ 0.305, which counts as low. The search uses up the draw, so
        // callers must seed again with the returned value.
        for (u32 seed = 1;; ++seed) {
            randomSeed(seed);
            const bool drawLow = f32(randomNext()) / 32767.0f <= 0.5f;
            if (drawLow == low) return seed;
        }
    }
};

TEST_F(SoundPlayerTest, SectionKeys) {
    const f32 inf = INFINITY;
    struct sCase {
        const char* section;
        std::vector<std::string> paths;
        f32 volume, radius, reference, probability;
        u32 maxInstances, minDelay;
        sVector2 position, pause;
        bool ducking;
        f32 duckVolume, duckTime, restoreDelay, restoreTime;
    };
    // Expected values after parsing: volume and probability percentages become fractions (50 →
    // 0.5, 25 → 0.25), muffle_volume 40 becomes 0.4, and min_delay seconds become rounded
    // milliseconds (0.2496 → 250, 0.2494 → 249). An infinite position means the effect has no
    // fixed point, and max_inst defaults to 4.
    const sCase cases[] = {
        {"full", {"a.wav", "b.ogg"}, 0.5f, 900.0f, 80.0f, 0.25f, 2, 250, {120.0f, 7.0f}, {1.5f, 3.0f}, true, 0.4f, 0.5f,
         2.0f, 1.0f},
        // Empty keys keep the defaults: radius = listener offset, reference = default radius.
        {"empty", {}, 1.0f, 450.0f, 300.0f, 1.0f, 4, 0, {inf, inf}, {0.0f, 0.0f}, false, 1.0f, 0.0f, 0.0f, 0.0f},
        {"round_down", {"x.wav"}, 1.0f, 450.0f, 300.0f, 1.0f, 4, 249, {inf, inf}, {0.0f, 0.0f}, false, 1.0f, 0.0f, 0.0f,
         0.0f},
        // Ducking keys count only when "muffle_volume" has a value.
        {"muffle_empty", {"x.wav"}, 1.0f, 450.0f, 300.0f, 1.0f, 4, 0, {inf, inf}, {0.0f, 0.0f}, false, 1.0f, 0.0f, 0.0f,
         0.0f},
    };
    // path4 is absent from the expected paths because path3 is missing: paths are read only up to
    // the first gap in the numbering.
    startPlayer(
        "[full]\npath1 = a.wav\npath2 = b.ogg\npath4 = d.wav\nvolume = 50\nradius = 900\nref_distance = 80\n"
        "probability = 25\nmax_inst = 2\nmin_delay = 0.2496\nposition = 120,7\npause = 1.5,3\n"
        "muffle_volume = 40\nmuffle_time = 0.5\nrestore_delay = 2\nrestore_time = 1\n"
        "[empty]\nvolume =\nradius =\nref_distance =\nprobability =\nmax_inst =\nmin_delay =\nposition =\npause =\n"
        "[round_down]\npath1 = x.wav\nmin_delay = 0.2494\n"
        "[muffle_empty]\npath1 = x.wav\nmuffle_volume =\nmuffle_time = 3\n");
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.section);
        // effect() looks each section up by name, so a missing section fails here under its
        // SCOPED_TRACE label.
        const cExtendedSound& s = effect(c.section);
        std::vector<std::string> paths;
        for (const LMH::String& path : s.getPaths()) paths.push_back(path.toUtf8());
        EXPECT_EQ(paths, c.paths);
        EXPECT_FLOAT_EQ(s.getVolume(), c.volume);
        EXPECT_FLOAT_EQ(s.getRadius(), c.radius);
        EXPECT_FLOAT_EQ(s.getReferenceDistance(), c.reference);
        EXPECT_FLOAT_EQ(s.getProbability(), c.probability);
        EXPECT_EQ(s.getMaxInstances(), c.maxInstances);
        EXPECT_EQ(s.getMinDelay(), c.minDelay);
        EXPECT_EQ(s.getPosition(), c.position);
        EXPECT_EQ(s.getPause(), c.pause);
        EXPECT_EQ(s.isDucking(), c.ducking);
        EXPECT_FLOAT_EQ(s.getDuckVolume(), c.duckVolume);
        EXPECT_FLOAT_EQ(s.getDuckTime(), c.duckTime);
        EXPECT_FLOAT_EQ(s.getRestoreDelay(), c.restoreDelay);
        EXPECT_FLOAT_EQ(s.getRestoreTime(), c.restoreTime);
    }
}

TEST_F(SoundPlayerTest, ConstructionSetsTheSchemeModelAndMuteKey) {
    // default_radius is left empty, so the player falls back to 400; listener_offset is taken as
    // written.
    writeAsset(kScheme, "[STEREO_SCHEME]\ndefault_radius =\nlistener_offset = 620\n");
    startResources({kScheme});
    prefs->setString(LMH::String("Sound::mute"), LMH::String("1"), -1);
    soundPlayer = std::make_unique<cSoundPlayer>();
    EXPECT_FLOAT_EQ(soundPlayer->getDefaultRadius(), 400.0f);
    EXPECT_FLOAT_EQ(soundPlayer->getListenerOffset(), 620.0f);
    // Construction alone sets the distance model, which the fake logs as "model 1 clamped".
    EXPECT_EQ(sounds->takeLog(), std::vector<std::string>{"model 1 clamped"});
    EXPECT_EQ(prefs->getString(LMH::String("Sound::mute"), -1).toUtf8(), "1");  // an existing key stays

    // The old player has to go first, since only one cSoundPlayer may exist at a time.
    soundPlayer.reset();
    prefs->removeKey(LMH::String("Sound::mute"), -1);
    soundPlayer = std::make_unique<cSoundPlayer>();
    // Once the key is removed, a new player writes it back with "0".
    EXPECT_EQ(prefs->getString(LMH::String("Sound::mute"), -1).toUtf8(), "0");
}

TEST_F(SoundPlayerTest, EachPlayerExistsOnce) {
    writeAsset(kScheme, "[STEREO_SCHEME]\n");
    startResources({kScheme});
    // Each lambda builds a second instance of a player type while the first one is still alive.
    const std::vector<std::function<void()>> second = {
        [] { cSoundPlayer again; },
        [] { cAmbientPlayer again; },
        [] { cMusicPlayer again; },
    };
    soundPlayer = std::make_unique<cSoundPlayer>();
    ambientPlayer = std::make_unique<cAmbientPlayer>();
    musicPlayer = std::make_unique<cMusicPlayer>();
    // messageOf runs the lambda and returns the failure message it produced.
    for (const auto& make : second) EXPECT_EQ(messageOf(make), "Object already exists.");
}

TEST_F(SoundPlayerTest, Gating) {
    struct sStep {
        u32 advanceMs;
        bool starts;
    };
    struct sCase {
        const char* what;
        const char* name;
        std::function<void()> setup;
        std::vector<sStep> steps;
    };
    auto none = [] {};
    // Each step moves the clock, then plays once. For "spaced", starts happen at 0 ms and at 250
    // ms, while 100 and 249 fall inside the 250 ms minimum delay. For "single", even 5000 ms later
    // the slot is still taken, because the fake instance only ends when finish() is called.
    // "nopath" has path2 but no path1, so it has no paths at all.
    const sCase cases[] = {
        {"max_inst 1", "single", none, {{0, true}, {0, false}, {5000, false}}},
        {"min_delay 0.25", "spaced", none, {{0, true}, {100, false}, {149, false}, {1, true}}},
        {"probability 100", "always", none, {{0, true}, {0, true}, {0, true}}},
        {"probability 50, low draw", "half", [] { randomSeed(seedWithDraw(true)); }, {{0, true}}},
        {"probability 50, high draw", "half", [] { randomSeed(seedWithDraw(false)); }, {{0, false}}},
        {"no path1", "nopath", none, {{0, false}}},
        {"unknown name", "nothing", none, {{0, false}}},
        {"muted", "always", [this] { setMute(true); }, {{0, false}}},
        {"inactive", "always", [this] { makePlatform().active = false; }, {{0, false}}},
        {"closing", "always", [] { setAudioClosingQuery([] { return true; }); }, {{0, false}}},
        {"sound volume 0", "always", [this] { prefs->setSoundVolume(0.0f, -1); }, {{0, false}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        startPlayer(
            "[single]\npath1 = s.wav\nmax_inst = 1\n[spaced]\npath1 = s.wav\nmin_delay = 0.25\n"
            "[always]\npath1 = s.wav\nprobability = 100\n[half]\npath1 = s.wav\nprobability = 50\n"
            "[nopath]\npath2 = s.wav\n");
        // A length other than the default 1.5 proves that the returned value is the clip length.
        sounds->lengths["s.wav"] = 2.25f;
        c.setup();
        for (const sStep& step : c.steps) {
            time->advance(step.advanceMs);
            EXPECT_EQ(play(c.name), step.starts ? 2.25f : 0.0f);
        }
        // Every accepted play must leave exactly one live sound and one creation record, and a
        // refused play must leave neither.
        u32 started = 0;
        for (const sStep& step : c.steps) started += step.starts ? 1 : 0;
        EXPECT_EQ(sounds->sounds().size(), started);
        EXPECT_EQ(sounds->takeCreated().size(), started);
        // Undo every kind of setup the cases use (player, platform, closing query, volume, mute)
        // and take a fresh fake backend, so the next case starts clean.
        soundPlayer.reset();
        platform.reset();
        setAudioClosingQuery(nullptr);
        prefs->setSoundVolume(1.0f, -1);
        setMute(false);
        renewSounds();
    }
}

TEST_F(SoundPlayerTest, PlacesAnInstanceAtItsPointOrRelativeAtTheOrigin) {
    startPlayer("[here]\npath1 = a.wav\nvolume = 50\nradius = 900\nref_distance = 80\nposition = 120,7\n"
                "[anywhere]\npath1 = b.wav\n");
    // The update after the volume change is needed because volume preferences are applied on
    // update, not on play.
    prefs->setSoundVolume(0.5f, -1);
    soundPlayer->update(sVector2(0.0f, 0.0f));

    // Volume combines as effect 0.5 × sound volume 0.5 = 0.25. Only x of the configured point
    // (120,7) is used, so y comes out as 0, and radius and ref_distance become the max and
    // reference distances.
    EXPECT_EQ(play("here"), 1.5f);
    cFakeSound* placed = sounds->lastSound();
    EXPECT_FALSE(placed->isRelative());
    EXPECT_EQ(placed->getPosition().x, 120.0f);
    EXPECT_EQ(placed->getPosition().y, 0.0f);
    EXPECT_EQ(placed->getReferenceDistance(), 80.0f);
    EXPECT_EQ(placed->getMaxDistance(), 900.0f);
    EXPECT_EQ(placed->getVolume(), 0.25f);
    EXPECT_TRUE(placed->isAutoDelete());
    EXPECT_EQ(placed->calls(), std::vector<std::string>{"play"});

    // playAt replaces the configured point with the given one.
    EXPECT_EQ(soundPlayer->playAt(LMH::String("here"), sVector2(-30.0f, 5.0f)), 1.5f);
    EXPECT_EQ(sounds->lastSound()->getPosition().x, -30.0f);

    // An effect without a position plays relative to the listener at the origin, at volume 1 ×
    // 0.5.
    EXPECT_EQ(play("anywhere"), 1.5f);
    cFakeSound* relative = sounds->lastSound();
    EXPECT_TRUE(relative->isRelative());
    EXPECT_EQ(relative->getPosition().x, 0.0f);
    EXPECT_EQ(relative->getVolume(), 0.5f);
}

TEST_F(SoundPlayerTest, UpdateVolumeMuteAndListener) {
    startPlayer("[fx]\npath1 = a.wav\nvolume = 50\n");
    // The model line comes from construction; the position and orientation lines come from the
    // first update, where the listener stands at x with a height of listener_offset 450.
    EXPECT_EQ(sounds->takeLog(), (std::vector<std::string>{"model 1 clamped", "position 0,450,0", "orientation 0,1,0 0,0,1"}));
    ASSERT_EQ(play("fx"), 1.5f);
    cFakeSound* sound = sounds->lastSound();
    const u32 sets = sound->volumeSets();

    // Nothing changed: neither volume nor listener is sent again.
    soundPlayer->update(sVector2(0.0f, 0.0f));
    EXPECT_EQ(sound->volumeSets(), sets);
    EXPECT_TRUE(sounds->takeLog().empty());

    // y is ignored, so only the change of x from 0 to 64 resends the listener.
    soundPlayer->update(sVector2(64.0f, 900.0f));  // only x moves the listener
    EXPECT_EQ(sounds->takeLog(), (std::vector<std::string>{"position 64,450,0", "orientation 0,1,0 0,0,1"}));

    // Mute, like volume, reaches live instances only at the next update, as one more volume set of
    // 0.
    setMute(true);
    EXPECT_EQ(sound->getVolume(), 0.5f);  // not before the next update
    soundPlayer->update(sVector2(64.0f, 0.0f));
    EXPECT_EQ(sound->getVolume(), 0.0f);
    EXPECT_EQ(sound->volumeSets(), sets + 1);
    EXPECT_EQ(play("fx"), 0.0f);

    setMute(false);
    // Unmuting at sound volume 0.5 gives 0.5 × 0.5 = 0.25; the listener has not moved, so nothing
    // is logged.
    prefs->setSoundVolume(0.5f, -1);
    soundPlayer->update(sVector2(64.0f, 0.0f));
    EXPECT_EQ(sound->getVolume(), 0.25f);
    EXPECT_TRUE(sounds->takeLog().empty());
}

TEST_F(SoundPlayerTest, FinishedInstanceLeavesItsEffect) {
    startPlayer("[fx]\npath1 = a.wav\nmax_inst = 1\n");
    ASSERT_EQ(play("fx"), 1.5f);
    // With max_inst 1, the second play is refused while the first instance is still live.
    EXPECT_EQ(play("fx"), 0.0f);
    cFakeSound* sound = sounds->lastSound();
    ASSERT_TRUE(sound->hasFinishedHandler());
    // The finished handler takes the instance out of its effect and auto-deletes the sound, which
    // frees the slot for the next play.
    sound->finish();  // auto-delete
    EXPECT_EQ(sounds->deletedSounds(), 1u);
    EXPECT_TRUE(effect("fx").getInstances().empty());
    EXPECT_EQ(play("fx"), 1.5f);
}

TEST_F(SoundPlayerTest, StopPauseResumeAllAndTeardownWithLiveInstances) {
    startPlayer("[a]\npath1 = a.wav\n[b]\npath1 = b.wav\n");
    ASSERT_EQ(play("a"), 1.5f);
    ASSERT_EQ(play("b"), 1.5f);
    std::vector<cFakeSound*> live = sounds->sounds();
    soundPlayer->pauseAll();
    soundPlayer->resumeAll();
    soundPlayer->stopAll();
    // pauseAll, resumeAll and stopAll reach every live instance in call order.
    for (cFakeSound* sound : live) EXPECT_EQ(sound->calls(), (std::vector<std::string>{"play", "pause", "resume", "stop"}));
    // stopAll empties the effect's instance list right away, even though the stopped sounds live
    // on until they report their end.
    EXPECT_TRUE(effect("a").getInstances().empty());
    // A stopped instance reports its end at the next frame; its effect still hears it.
    live[0]->finish();
    EXPECT_EQ(sounds->sounds().size(), 1u);

    ASSERT_EQ(play("a"), 1.5f);
    cFakeSound* playing = sounds->lastSound();
    cFakeSound* stopped = live[1];
    // The player is destroyed with one playing and one stopped instance still alive.
    soundPlayer.reset();
    // Both now end without their effects: no handler is left to run into a deleted effect.
    EXPECT_EQ(playing->calls().back(), "stop");
    EXPECT_FALSE(playing->hasFinishedHandler());
    EXPECT_FALSE(stopped->hasFinishedHandler());
    playing->finish();
    stopped->finish();
    EXPECT_TRUE(sounds->sounds().empty());
}

// The "delayed" effect keeps a handle because it has restore_delay 60, and "held" has none.
TEST_F(SoundPlayerTest, DuckingHandleKeptOnlyWithARestoreDelay) {
    struct sCase {
        const char* name;
        u32 keptHandles;
        // Ducking records still held long after the instance finished.
        u32 recordsLater;
    };
    const sCase cases[] = {
        {"delayed", 1, 0},  // finished: restored at once, done after the restore time
        {"held", 0, 1},     // no handle: the record holds until the set changes
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        musicPlayer = std::make_unique<cMusicPlayer>();
        startPlayer("[delayed]\npath1 = a.wav\nmuffle_volume = 30\nmuffle_time = 0.5\nrestore_delay = 60\n"
                    "restore_time = 0.5\n[held]\npath1 = a.wav\nmuffle_volume = 30\nmuffle_time = 0.5\n");
        ASSERT_EQ(play(c.name), 1.5f);
        EXPECT_EQ(musicPlayer->getDuckingCount(), 1u);
        EXPECT_EQ(effect(c.name).getDuckingHandleCount(), c.keptHandles);
        // Finishing releases any handle. With a handle, restoring starts at once, and its 0.5 s
        // restore time has passed by the time the clock is 1000 ms on.
        sounds->lastSound()->finish();
        EXPECT_EQ(effect(c.name).getDuckingHandleCount(), 0u);
        time->advance(1000);
        musicPlayer->update();
        EXPECT_EQ(musicPlayer->getDuckingCount(), c.recordsLater);
        soundPlayer.reset();
        musicPlayer.reset();
        renewSounds();
    }
}

TEST_F(SoundPlayerTest, FailedPlayHoldsNoSlot) {
    struct sCase {
        const char* what;
        bool failCreate, failPlay;
    };
    const sCase cases[] = {
        {"no sound", true, false},
        {"play refused", false, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        musicPlayer = std::make_unique<cMusicPlayer>();
        // No restore delay: a kept ducking record would hold the music down for good.
        startPlayer("[fx]\npath1 = a.wav\nmax_inst = 1\nmuffle_volume = 30\nmuffle_time = 0\n");
        // The fake backend fails either at creating the sound or at starting it.
        sounds->failCreate = c.failCreate;
        sounds->failPlay = c.failPlay;
        EXPECT_EQ(play("fx"), 0.0f);
        EXPECT_TRUE(sounds->sounds().empty());  // deleted, with no handler left on it
        EXPECT_TRUE(effect("fx").getInstances().empty());
        // The music update shows that the failed play left no ducking record behind.
        musicPlayer->update();
        EXPECT_EQ(musicPlayer->getDuckingCount(), 0u);

        sounds->failCreate = false;
        sounds->failPlay = false;
        // After the failures are cleared, the slot is free and the play ducks the music once.
        EXPECT_EQ(play("fx"), 1.5f);
        EXPECT_EQ(musicPlayer->getDuckingCount(), 1u);
        soundPlayer.reset();
        musicPlayer.reset();
        renewSounds();
    }
}

// The ambient player with the name sets filled in by the test (nothing in the game fills them).
class cTestAmbientPlayer : public cAmbientPlayer {
public:
    // Adds a name to the set of active ambient names; hold adds one to the held set.
    void activate(const char* name) { m_active.insert(LMH::String(name)); }
    void hold(const char* name) { m_held.insert(LMH::String(name)); }
    // Adds up the active, held and delay sets, so 0 means a reset cleared all three.
    u32 activeCount() const { return u32(m_active.size() + m_held.size() + m_delays.size()); }
};

TEST_F(SoundPlayerTest, AmbientRetriggersAfterItsPause) {
    // The scheme sets only default_radius, and that value becomes the reference distance of
    // ambient sounds.
    writeAsset("config/audio/stereo_scheme.ini", "[STEREO_SCHEME]\ndefault_radius = 250\n");
    writeAsset(kAmbient, "[birds]\npath1 = birds.wav\npause = 2,2\nposition = 40,0\n[wind]\npath1 = wind.wav\n"
                         "[rain]\npath1 = rain.wav\n");
    startResources({kScheme, kAmbient});
    auto* player = new cTestAmbientPlayer;
    ambientPlayer.reset(player);
    player->load(LMH::String(kAmbient));
    ASSERT_NE(player->getSound(LMH::String("wind")), nullptr);
    EXPECT_FLOAT_EQ(player->getSound(LMH::String("birds"))->getReferenceDistance(), 250.0f);
    prefs->setAmbientVolume(0.5f, -1);
    player->activate("birds");
    player->activate("wind");
    // wind is both active and held, and only birds starts on the first update, so a held name does
    // not play; rain is never activated.
    player->hold("wind");

    player->update();  // no delay yet: plays at once
    ASSERT_EQ(sounds->sounds().size(), 1u);
    cFakeSound* birds = sounds->lastSound();
    EXPECT_EQ(birds->getName().toUtf8(), "birds.wav");
    EXPECT_EQ(birds->getPosition().x, 40.0f);
    EXPECT_EQ(birds->getVolume(), 0.5f);
    // While the instance is still sounding, updates start no new one, however much time passes.
    time->advance(5000);
    player->update();  // still sounding
    birds->finish();

    // The pause of 2,2 counts from the finish: 1500 ms later nothing has started, and 500 ms after
    // that birds plays again.
    time->advance(1500);
    player->update();
    EXPECT_TRUE(sounds->sounds().empty());
    time->advance(500);
    player->update();  // the 2 s pause is over
    EXPECT_EQ(sounds->sounds().size(), 1u);

    // Mute reaches the live ambient instance at the next update.
    setMute(true);
    player->update();
    EXPECT_EQ(sounds->lastSound()->getVolume(), 0.0f);

    // reset stops the live instance and empties all name sets, so even 10 s after the finish no
    // sound starts again.
    player->reset();
    EXPECT_EQ(sounds->lastSound()->calls().back(), "stop");
    EXPECT_EQ(player->activeCount(), 0u);
    sounds->lastSound()->finish();
    time->advance(10000);
    player->update();
    EXPECT_TRUE(sounds->sounds().empty());
}

}  // namespace
