/*
 * Tests music sets read from sections of an ini file, and the music player that switches and ducks
 * them, through the fake sound manager, time and preferences of the audio fixture. Each test
 * builds sets from music.ini, whose sections name a curve file for the smooth fade. It then drives
 * play, stop, pause, resume and update, and checks the set's state, its fade position, the fake
 * stream's recorded calls and volume, and how often the stop event fired. The fixture's time step
 * sets how far each update moves a fade, so tests set it before stepping. States are the numbers
 * the reach table in SetTransitions produces.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeSound.h"
#include "TestSupport.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "media/AudioClosing.h"
#include "media/MusicPlayer.h"

namespace {

using fakesound::cFakeMusic;
using testsupport::messageOf;
// Stream call lists in the order takeCalls returns them.
typedef std::vector<std::string> Calls;

const char* const kMusic = "config/audio/music.ini";
const char* const kFade = "config/audio/fade.curve";
const char* const kPlain = "config/audio/plain.curve";

// A straight curve from (0, 0) to (1, 100), flat outside: the fade factor is the position.
std::string curveSet(const char* curveName) {
    // Builds the curve-set text with one two-point curve under the given name, so a set can find
    // its curve or, for the broken one, fail to.
    return std::string("<CurveSet folder_count=\"0\" count=\"1\"><Curve1 name=\"") + curveName +
           "\" left_extension=\"Constant\" right_extension=\"Constant\" point_count=\"2\">"
           "<Point1 position=\"0,0\" left_anchor=\"0,0\" right_anchor=\"0,0\"/>"
           "<Point2 position=\"1,100\" left_anchor=\"0,0\" right_anchor=\"0,0\"/></Curve1></CurveSet>";
}

// Counts stop events; each test subscribes one and clears the subscription before the counter
// leaves scope.
struct sCounter {
    int count = 0;
    void hit() { ++count; }
};

class MusicPlayerTest : public fakesound::AudioTest {
protected:
    void SetUp() override {
        fakesound::AudioTest::SetUp();
        writeAsset(kFade, curveSet("smooth"));
        writeAsset(kPlain, curveSet("other"));
        // MENU lists track_1 to track_3 and track_5, GAME turns looping off, EMPTY has no tracks,
        // and BROKEN points at plain.curve, whose only curve is named "other".
        writeAsset(kMusic,
                   "[MENU]\nsmooth = config/audio/fade.curve\ntrack_1 = m1.ogg\ntrack_2 = m2.ogg\ntrack_3 = m3.ogg\n"
                   "track_5 = m5.ogg\n"
                   "[GAME]\nsmooth = config/audio/fade.curve\nlooped = 0\ntrack_1 = g1.ogg\ntrack_2 = g2.ogg\n"
                   "[EMPTY]\nsmooth = config/audio/fade.curve\n"
                   "[BROKEN]\nsmooth = config/audio/plain.curve\ntrack_1 = b.ogg\n");
        // Must run before makeSet, which dereferences the ini that getIni returns for kMusic.
        startResources({kMusic, kFade, kPlain});
    }

    std::unique_ptr<cMusicSetFiles> makeSet(const char* section) {
        // A set over one section of the loaded music.ini; a section whose curve file lacks
        // "smooth" makes this throw.
        return std::make_unique<cMusicSetFiles>(*m_manager->getIni(LMH::String(kMusic)), LMH::String(section));
    }
    static cFakeMusic& stream(const iMusicSet* set) {
        // The downcast holds because the fixture's fake sound manager makes a cFakeMusic for every
        // createMusic call.
        return *static_cast<cFakeMusic*>(static_cast<const cMusicSetFiles*>(set)->getMusic());
    }
    static std::string name(const LMH::String& text) { return text.toUtf8(); }
};

TEST_F(MusicPlayerTest, SetTransitions) {
    // The op value printed in the trace is this enum's index: 0 play, 1 stop, 2 pause, 3 resume.
    enum eOp { PLAY, STOP, PAUSE, RESUME };
    // How each starting state is reached from a new (stopped) set.
    const std::vector<std::function<void(cMusicSetFiles&)>> reach = {
        [](cMusicSetFiles& s) { s.play(true); },                                // 0
        [](cMusicSetFiles& s) { s.play(false); },                               // 1
        [](cMusicSetFiles& s) { s.play(false); s.pause(true); },                // 2
        [](cMusicSetFiles& s) { s.play(false); s.pause(false); },               // 3
        [](cMusicSetFiles& s) { s.play(false); s.pause(false); s.resume(true); },  // 4
        [](cMusicSetFiles& s) { s.play(false); s.stop(true); },                 // 5
        [](cMusicSetFiles&) {},                                                 // 6
    };
    // One transition: start state, operation, whether it fades, expected state, stream calls, fade
    // position and number of stop events.
    struct sCase {
        u32 from;
        eOp op;
        bool smooth;
        u32 to;
        Calls calls;
        f32 position;  // -1: not checked
        int events;
    };
    const sCase cases[] = {
        {6, PLAY, true, 0, {"play"}, 0.0f, 0},
        {6, PLAY, false, 1, {"play"}, -1.0f, 0},
        {1, PLAY, true, 1, {}, -1.0f, 0},
        {5, PLAY, true, 0, {}, 1.0f, 0},  // fades in again from where it is, on the stream that plays
        {5, PLAY, false, 1, {"play"}, -1.0f, 0},
        {1, STOP, true, 5, {}, 1.0f, 0},
        {1, STOP, false, 6, {"stop"}, -1.0f, 1},
        {3, STOP, false, 6, {"stop"}, -1.0f, 1},
        {0, STOP, true, 5, {}, 1.0f, 0},
        {6, STOP, false, 6, {}, -1.0f, 0},  // already stopped: no second stop event
        {6, STOP, true, 6, {}, -1.0f, 0},
        {5, STOP, true, 5, {}, -1.0f, 0},   // the fade-out goes on, no jump back to full volume
        {5, STOP, false, 6, {"stop"}, -1.0f, 1},
        {0, PAUSE, true, 2, {}, 1.0f, 0},
        {1, PAUSE, false, 3, {"pause"}, -1.0f, 0},
        {5, PAUSE, true, 5, {}, -1.0f, 0},
        {3, PAUSE, true, 3, {}, -1.0f, 0},
        {2, RESUME, true, 4, {"resume"}, 0.0f, 0},
        {3, RESUME, true, 4, {"resume"}, 0.0f, 0},
        {3, RESUME, false, 4, {"resume"}, 1.0f, 0},  // the next update ends the fade
        {1, RESUME, true, 1, {}, -1.0f, 0},
        {6, RESUME, false, 6, {}, -1.0f, 0},
    };
    // Every case gets a fresh MENU set, so no state carries over between cases.
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " op " << c.op << " smooth " << c.smooth);
        std::unique_ptr<cMusicSetFiles> set = makeSet("MENU");
        reach[c.from](*set);
        // Guards the reach table itself: each lambda must land in the state its index names.
        ASSERT_EQ(set->getState(), c.from);
        // Drops the calls made while reaching the start state, so only the operation's own calls
        // are compared.
        stream(set.get()).takeCalls();
        sCounter stops;
        set->stopEvent.subscribe(makeDelegate(&stops, &sCounter::hit));
        switch (c.op) {
        case PLAY: set->play(c.smooth); break;
        case STOP: set->stop(c.smooth); break;
        case PAUSE: set->pause(c.smooth); break;
        case RESUME: set->resume(c.smooth); break;
        }
        EXPECT_EQ(set->getState(), c.to);
        EXPECT_EQ(stream(set.get()).takeCalls(), c.calls);
        if (c.position >= 0.0f) {
            EXPECT_EQ(set->getPosition(), c.position);
        }
        EXPECT_EQ(stops.count, c.events);
        // stops is declared after set and so is destroyed first; clearing leaves the set no
        // delegate to a dead counter.
        set->stopEvent.clear();
    }
}

TEST_F(MusicPlayerTest, FadesFollowTheCurve) {
    struct sStep {
        std::function<void(cMusicSetFiles&)> action;
        u32 state;
        f32 volume;
        Calls calls;
    };
    // Passes 0.5 as the level; the volumes below match position times 0.5, e.g. two updates of
    // 0.25 s give position 0.5 and volume 0.25.
    auto update = [](cMusicSetFiles& s) { s.update(0.5f); };
    const sStep steps[] = {
        {[](cMusicSetFiles& s) { s.play(true); }, 0, 0.0f, {"play"}},
        {update, 0, 0.125f, {}},
        {update, 0, 0.25f, {}},
        {update, 0, 0.375f, {}},
        {update, 1, 0.5f, {"play"}},  // the curve's end
        {update, 1, 0.5f, {}},
        {[](cMusicSetFiles& s) { s.pause(true); }, 2, 0.5f, {}},
        {update, 2, 0.375f, {}},
        {update, 2, 0.25f, {}},
        {update, 2, 0.125f, {}},
        {update, 3, 0.5f, {"pause"}},  // the curve's start
        {[](cMusicSetFiles& s) { s.resume(true); }, 4, 0.0f, {"resume"}},
        {update, 4, 0.125f, {}},
        {[](cMusicSetFiles& s) { s.pause(false); }, 4, 0.125f, {}},  // only from 0 and 1
        {[](cMusicSetFiles& s) { s.resume(false); }, 4, 0.125f, {}},
        {update, 4, 0.25f, {}},
        {update, 4, 0.375f, {}},
        {update, 1, 0.5f, {"play"}},
        {[](cMusicSetFiles& s) { s.pause(false); }, 3, 0.5f, {"pause"}},
        {[](cMusicSetFiles& s) { s.resume(false); }, 4, 0.0f, {"resume"}},
        {update, 1, 0.5f, {"play"}},  // a resume without fade ends at the next update
        {[](cMusicSetFiles& s) { s.stop(true); }, 5, 0.5f, {}},
        {update, 5, 0.375f, {}},
        {update, 5, 0.25f, {}},
        {update, 5, 0.125f, {}},
        {update, 6, 0.0f, {"stop"}},
    };
    // Each update moves the fade 0.25 along the curve, so four updates cover it from 0 to 1.
    time->setStep(0.25f);
    std::unique_ptr<cMusicSetFiles> set = makeSet("MENU");
    sCounter stops;
    set->stopEvent.subscribe(makeDelegate(&stops, &sCounter::hit));
    int index = 0;
    for (const sStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        step.action(*set);
        EXPECT_EQ(set->getState(), step.state);
        EXPECT_FLOAT_EQ(stream(set.get()).getVolume(), step.volume);
        EXPECT_EQ(stream(set.get()).takeCalls(), step.calls);
    }
    EXPECT_EQ(stops.count, 1);
    set->stopEvent.clear();
}

TEST_F(MusicPlayerTest, NextTrackNameRandomFirstThenInOrder) {
    randomSeed(7);
    // Reseeding to 7 before makeSet lets the set draw the same first number, so first predicts its
    // starting track.
    const u32 first = u32(randomNext()) % 3;
    randomSeed(7);
    std::unique_ptr<cMusicSetFiles> menu = makeSet("MENU");
    const char* const names[] = {"m1.ogg", "m2.ogg", "m3.ogg"};  // track_5 is past the gap
    ASSERT_EQ(menu->getTracks().size(), 3u);
    // Five calls wrap past the end: with first = 2 the names are m3, m1, m2, m3, m1.
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(name(menu->nextTrackName()), names[(first + i) % 3]) << i;
    menu->rewind();
    // After rewind the list starts at the first track, with no random pick.
    EXPECT_EQ(name(menu->nextTrackName()), "m1.ogg");
    EXPECT_EQ(name(menu->nextTrackName()), "m2.ogg");
}

TEST_F(MusicPlayerTest, ExhaustedListStopsTheSetOnTheNextUpdate) {
    struct sCase {
        const char* section;
        u32 seed;
    };
    // Seeds that pick each of GAME's two tracks first, and the empty set.
    std::vector<sCase> cases;
    for (u32 wanted = 0; wanted < 2; ++wanted) {
        // Searches upward from seed 1 for the first seed whose first draw modulo 2 picks the
        // wanted track; it relies on such a seed existing.
        for (u32 seed = 1;; ++seed) {
            randomSeed(seed);
            if (u32(randomNext()) % 2 == wanted) {
                cases.push_back({"GAME", seed});
                break;
            }
        }
    }
    cases.push_back({"EMPTY", 1});
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " seed " << c.seed);
        randomSeed(c.seed);
        std::unique_ptr<cMusicSetFiles> set = makeSet(c.section);
        sCounter stops;
        set->stopEvent.subscribe(makeDelegate(&stops, &sCounter::hit));
        set->play(false);
        stream(set.get()).takeCalls();

        // The stream asks on the sound thread until the list runs out.
        std::vector<std::string> asked;
        // Asks for names on another thread until an empty name comes back, and checks that this
        // alone does not change the set's state or fire events.
        std::thread soundThread([&] {
            for (;;) {
                asked.push_back(name(set->nextTrackName()));
                if (asked.back().empty()) break;
            }
        });
        soundThread.join();
        std::vector<std::string> expected;
        // Rebuilds the list the set should hand out: from the random first track to the end, no
        // wrap since GAME is not looped. First = 1 gives g2.ogg then "", first = 0 gives g1.ogg,
        // g2.ogg, "".
        for (u32 i = 0; i < set->getTracks().size(); ++i) {
            randomSeed(c.seed);
            const u32 first = u32(randomNext()) % u32(set->getTracks().size());
            if (first + i < set->getTracks().size()) expected.push_back(name(set->getTracks()[first + i]));
        }
        expected.push_back("");
        EXPECT_EQ(asked, expected);
        EXPECT_EQ(set->getState(), 1u);  // nothing changes on that thread
        EXPECT_EQ(stops.count, 0);

        // Only an update on the caller's thread acts on the exhausted list, moving the set to 6
        // and firing one stop event.
        set->update(1.0f);
        EXPECT_EQ(set->getState(), 6u);
        EXPECT_EQ(stops.count, 1);
        EXPECT_TRUE(stream(set.get()).takeCalls().empty());  // the stream ended by itself
        // A second update must not fire the stop event again.
        set->update(1.0f);
        EXPECT_EQ(stops.count, 1);

        set->rewind();
        EXPECT_EQ(name(set->nextTrackName()), set->getTracks().empty() ? "" : "g1.ogg");
        set->stopEvent.clear();
    }
}

// A track list that ran out before a stop or a play does not stop the set at a later update.
TEST_F(MusicPlayerTest, AnEndedTrackListDoesNotStopALaterPlay) {
    // Reads names until the empty one, so the track list has ended.
    auto exhaust = [](cMusicSetFiles& s) {
        while (!s.nextTrackName().isEmpty()) {
        }
    };
    struct sCase {
        const char* what;
        std::function<void(cMusicSetFiles&)> action;  // on a playing set
        u32 state;
        Calls calls;
    };
    const sCase cases[] = {
        {"stopped and played again",
         [&](cMusicSetFiles& s) { exhaust(s); s.stop(false); s.play(false); }, 1, {"stop", "play"}},
        {"faded out and in again",
         [&](cMusicSetFiles& s) { exhaust(s); s.stop(true); s.play(true); }, 0, {"stop", "play"}},
        {"played again while it fades out",
         [&](cMusicSetFiles& s) { s.stop(true); exhaust(s); s.play(true); }, 0, {"stop", "play"}},
    };
    time->setStep(0.25f);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // GAME is not looped, so exhaust really reaches the end of its list.
        std::unique_ptr<cMusicSetFiles> set = makeSet("GAME");  // not looped
        set->play(false);
        stream(set.get()).takeCalls();
        sCounter stops;
        set->stopEvent.subscribe(makeDelegate(&stops, &sCounter::hit));
        c.action(*set);
        set->update(1.0f);
        EXPECT_EQ(set->getState(), c.state);
        EXPECT_EQ(stream(set.get()).takeCalls(), c.calls);
        // The one expected stop event comes from the stop call; the update after the new play must
        // not add a second.
        EXPECT_EQ(stops.count, 1);
        set->stopEvent.clear();
    }
}

TEST_F(MusicPlayerTest, SmoothSetWithoutItsCurve) {
    // BROKEN's curve file defines only "other", so building its set throws this message.
    EXPECT_EQ(messageOf([this] { makeSet("BROKEN"); }),
              "The curve set 'config/audio/plain.curve' has no curve \"smooth\".");
}

TEST_F(MusicPlayerTest, LoadAndSwitchSets) {
    musicPlayer = std::make_unique<cMusicPlayer>();
    // No set is loaded yet, including number 0.
    for (u32 number = 0; number <= 3; ++number) EXPECT_EQ(musicPlayer->getSet(number), nullptr);
    musicPlayer->loadSet(1);
    musicPlayer->loadSet(2);
    musicPlayer->loadSet(3);
    // Loading 3 leaves no set there, and only two streams exist afterwards.
    EXPECT_EQ(musicPlayer->getSet(3), nullptr);
    ASSERT_EQ(sounds->musics().size(), 2u);
    auto* menu = static_cast<cMusicSetFiles*>(musicPlayer->getSet(1));
    auto* game = static_cast<cMusicSetFiles*>(musicPlayer->getSet(2));
    EXPECT_EQ(menu->getTracks().size(), 3u);
    EXPECT_EQ(game->getTracks().size(), 2u);

    // Loading a number again replaces its set.
    musicPlayer->loadSet(2);
    // The count stays 2 because the fake drops a stream from musics() when it is deleted, so the
    // replaced set's stream is gone.
    EXPECT_EQ(sounds->musics().size(), 2u);
    game = static_cast<cMusicSetFiles*>(musicPlayer->getSet(2));

    time->setStep(0.25f);
    musicPlayer->playSet(1);
    EXPECT_EQ(menu->getState(), 0u);
    EXPECT_EQ(stream(menu).takeCalls(), Calls{"play"});
    musicPlayer->update();
    musicPlayer->playSet(1);  // the current set: nothing happens
    EXPECT_EQ(menu->getState(), 0u);
    // The repeated playSet did not restart the fade: one 0.25 s update left position at 0.25.
    EXPECT_EQ(menu->getPosition(), 0.25f);
    EXPECT_TRUE(stream(menu).takeCalls().empty());
    for (int i = 0; i < 3; ++i) musicPlayer->update();
    EXPECT_EQ(menu->getState(), 1u);

    // Switching cross-fades: the old set fades out (5) while the new one fades in (0).
    musicPlayer->playSet(2);
    EXPECT_EQ(musicPlayer->getCurrentSet(), 2u);
    EXPECT_EQ(menu->getState(), 5u);
    EXPECT_EQ(game->getState(), 0u);
    for (f32 expected : {0.25f, 0.5f, 0.75f}) {
        musicPlayer->update();
        // Both follow the same curve, so their volumes always add up to 1 during the cross-fade.
        EXPECT_FLOAT_EQ(stream(menu).getVolume(), 1.0f - expected);
        EXPECT_FLOAT_EQ(stream(game).getVolume(), expected);
    }
    musicPlayer->update();
    EXPECT_EQ(menu->getState(), 6u);
    EXPECT_EQ(game->getState(), 1u);
    // The menu stream got its stop only when its fade-out ended, after the fourth update.
    EXPECT_EQ(stream(menu).takeCalls(), (Calls{"play", "stop"}));
}

// Brought back while it fades out, a set fades in again from the volume it has reached.
TEST_F(MusicPlayerTest, ReturningToASetThatFadesOutFadesItBackIn) {
    musicPlayer = std::make_unique<cMusicPlayer>();
    musicPlayer->loadSet(1);
    musicPlayer->loadSet(2);
    auto* menu = static_cast<cMusicSetFiles*>(musicPlayer->getSet(1));
    time->setStep(0.25f);
    musicPlayer->playSet(1);
    for (int i = 0; i < 4; ++i) musicPlayer->update();
    ASSERT_EQ(menu->getState(), 1u);
    musicPlayer->playSet(2);
    // Two 0.25 s updates take the fading menu from 1 down to 0.5.
    musicPlayer->update();
    musicPlayer->update();
    EXPECT_FLOAT_EQ(stream(menu).getVolume(), 0.5f);
    stream(menu).takeCalls();

    // Going back starts a fade-in from 0.5, so two more updates reach 1.
    musicPlayer->playSet(1);
    EXPECT_EQ(menu->getState(), 0u);
    EXPECT_FLOAT_EQ(stream(menu).getVolume(), 0.5f);
    for (f32 expected : {0.75f, 1.0f}) {
        musicPlayer->update();
        EXPECT_FLOAT_EQ(stream(menu).getVolume(), expected);
    }
    EXPECT_EQ(menu->getState(), 1u);
    EXPECT_EQ(stream(menu).takeCalls(), Calls{"play"});  // never stopped
    EXPECT_EQ(static_cast<cMusicSetFiles*>(musicPlayer->getSet(2))->getState(), 5u);  // the other fades out
}

TEST_F(MusicPlayerTest, VolumeIsSilencedWhenInactiveClosingOrMuted) {
    struct sCase {
        const char* what;
        std::function<void()> setup;
        f32 volume;
    };
    // Each case starts from a set playing at the music volume of 0.5 and adds one cause of
    // silence.
    const sCase cases[] = {
        {"playing", [] {}, 0.5f},
        {"inactive", [this] { makePlatform().active = false; }, 0.0f},
        {"closing", [] { setAudioClosingQuery([] { return true; }); }, 0.0f},
        {"muted", [this] { setMute(true); }, 0.0f},
    };
    musicPlayer = std::make_unique<cMusicPlayer>();
    musicPlayer->loadSet(1);
    musicPlayer->playSet(1);
    time->setStep(1.0f);
    // A single 1 s update finishes the fade-in before the volume is set.
    musicPlayer->update();
    prefs->setMusicVolume(0.5f, -1);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        musicPlayer->update();
        EXPECT_EQ(stream(musicPlayer->getSet(1)).getVolume(), c.volume);
        // Undoes every case's setup, so the next case starts from plain playing.
        platform.reset();
        setAudioClosingQuery(nullptr);
        setMute(false);
    }
}

TEST_F(MusicPlayerTest, Ducking) {
    musicPlayer = std::make_unique<cMusicPlayer>();
    musicPlayer->loadSet(1);
    musicPlayer->playSet(1);
    time->setStep(1.0f);
    musicPlayer->update();  // faded in
    // A zero step keeps fades still; from here the clock alone drives ducking.
    time->setStep(0.0f);
    prefs->setMusicVolume(0.5f, -1);
    const cFakeMusic& music = stream(musicPlayer->getSet(1));
    auto volumeAt = [&](u32 ms) {
        time->setNow(ms);
        musicPlayer->update();
        return music.getVolume();
    };

    // Down over 1 s to 0.5, held 2 s, back over 0.5 s.
    time->setNow(20000);
    // Starts at 20000: factor 1, falls to 0.5 by 21000, holds until 23000, back to 1 at 23500.
    musicPlayer->duck(1.0f, 2.0f, 0.5f, 0.5f);
    struct sPoint {
        u32 ms;
        f32 factor;
        u32 records;
    };
    // At 20500 the fall is halfway, 1 - 0.5 × 0.5 = 0.75; at 23500 the record is done, so the
    // count drops to 0.
    const sPoint single[] = {
        {20000, 1.0f, 1}, {20500, 0.75f, 1}, {21000, 0.5f, 1},  {22000, 0.5f, 1},
        {23000, 0.5f, 1}, {23250, 0.75f, 1}, {23500, 1.0f, 0},
    };
    for (const sPoint& p : single) {
        SCOPED_TRACE(p.ms);
        EXPECT_FLOAT_EQ(volumeAt(p.ms), 0.5f * p.factor);
        EXPECT_EQ(musicPlayer->getDuckingCount(), p.records);
    }

    // Two at once: the lower factor wins; restore brings one back early.
    time->setNow(30000);
    // Zero fall time, so this one is at 0.5 at once.
    sMuffle* quick = musicPlayer->duck(0.0f, 10.0f, 1.0f, 0.5f);
    musicPlayer->duck(1.0f, 10.0f, 1.0f, 0.25f);
    // The second is halfway down its 1 s fall: 1 - 0.75 × 0.5 = 0.625, so the quick one's 0.5 is
    // lower.
    EXPECT_FLOAT_EQ(volumeAt(30500), 0.5f * 0.5f);    // 0.5 against 0.625
    EXPECT_FLOAT_EQ(volumeAt(31000), 0.5f * 0.25f);   // 0.5 against 0.25
    // Restoring the quick record early leaves the 0.25 one in control.
    musicPlayer->restore(quick);
    EXPECT_FLOAT_EQ(volumeAt(32000), 0.5f * 0.25f);
    EXPECT_EQ(musicPlayer->getDuckingCount(), 1u);    // the restored one is done

    // Without a restore delay a record holds until the set changes; the other one restores
    // (one state per update) and is gone.
    time->setNow(40000);
    // A zero restore delay keeps this record held; the older one, long past its hold, needs two
    // updates to finish.
    musicPlayer->duck(0.5f, 0.0f, 0.5f, 0.5f);
    // The first update moves the old record on; only the held one remains after the second.
    volumeAt(499000);
    EXPECT_FLOAT_EQ(volumeAt(500000), 0.5f * 0.5f);
    EXPECT_EQ(musicPlayer->getDuckingCount(), 1u);
    // playSet drops all ducking records even though no set 2 is loaded.
    musicPlayer->playSet(2);  // no set 2 loaded: only the records go
    EXPECT_EQ(musicPlayer->getDuckingCount(), 0u);
}

}  // namespace
