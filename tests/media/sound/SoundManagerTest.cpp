// The sound manager over OpenAL's null output: stream-or-cache choice, buffer sharing, finished
// reporting, the listener, format errors, the update thread and shut-down.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <atomic>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "core/Log.h"
#include "core/StartupConfig.h"
#include "core/Thread.h"
#include "media/Music.h"
#include "media/Sound.h"

using soundfixture::FinishedCounter;
using soundfixture::NameList;
using soundfixture::SoundTest;
using soundfixture::sourceOf;

namespace {


// Samples alternate between 200 and 56 so the data is not silent; mono 8-bit is one byte a frame,
// so 800 frames are 800 bytes and, at 8000 Hz, 0.1 s.
std::string monoWav8(u32 rate, u32 frames) {
    return soundfiles::makeWav(1, rate, 8, frames, [](u32 f, u32) { return f % 2 ? 200 : 56; });
}

// A WAV whose data goes on for extra bytes after its last whole frame.
std::string withPartialFrame(std::string wav, u32 extra) {
    // Reads the little-endian 32-bit field at the offset, adds to it and writes it back.
    auto add = [&wav](size_t at, u32 more) {
        u32 value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | u8(wav[at + size_t(i)]);
        value += more;
        for (int i = 0; i < 4; ++i) wav[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    // Offsets 4 and 40 are the RIFF and data size fields of makeWav's 44-byte header; both grow by
    // the extra 0x11 bytes appended.
    add(4, extra);   // RIFF size
    add(40, extra);  // data size
    return wav + std::string(extra, '\x11');
}

// Waits between file-open attempts counted instead of slept, while it lives.
int g_retryWaits = 0;
struct CountedRetryWaits {
    // Swaps in a counter and zeroes it; the destructor puts the saved wait back, so the swap lasts
    // only for this object's scope.
    CountedRetryWaits() : saved(iFileManager::setRetryWait([](u32) { ++g_retryWaits; })) { g_retryWaits = 0; }
    ~CountedRetryWaits() { iFileManager::setRetryWait(saved); }
    iFileManager::RetryWait saved;
};

}  // namespace

// Files at the stream threshold and at the buffer budget. Prefilled sounds are 2.9 s of 44100 Hz
// stereo 16-bit (511560 bytes of PCM each) and stay cached.
TEST_F(SoundTest, StreamOrCacheThresholds) {
    struct Case {
        const char* what;
        u32 prefill;  // cached sounds played before
        u32 rate;
        u32 frames;  // mono 8-bit
        bool streamed;
    };
    // 127890 frames × 2 channels × 2 bytes = 511560 bytes a fill; eight fills leave 4194304 -
    // 4092480 = 101824 bytes of the budget.
    const u32 prefillBytes = 8 * 511560;  // 4092480
    // 24000 frames at 8000 Hz are exactly 3.0 s. The budget cases are 101824 and 101825 frames at
    // 44100 Hz, about 2.3 s, under the length threshold, so only the byte total decides whether
    // they stream.
    const Case cases[] = {
        {"exactly 3.0 s", 0, 8000, 24000, true},
        {"just under 3.0 s", 0, 8000, 23999, false},
        {"total PCM exactly the budget", 8, 44100, 4194304 - prefillBytes, false},
        {"one byte over the budget", 8, 44100, 4194304 - prefillBytes + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (u32 i = 0; i < c.prefill; ++i) {
            // Silent fills, written again for each case under the same names.
            writeAsset("fill" + std::to_string(i) + ".wav", soundfiles::makeWav(2, 44100, 16, 127890, [](u32, u32) { return 0; }));
        }
        writeAsset("probe.wav", monoWav8(c.rate, c.frames));
        // The file manager is rebuilt after the writes, so it knows this case's files.
        start();
        std::vector<iSound*> fills;
        for (u32 i = 0; i < c.prefill; ++i) {
            iSound* fill = manager->createSound(LMH::String(("fill" + std::to_string(i) + ".wav").c_str()));
            ASSERT_NE(fill, nullptr);
            fill->setAutoDelete(false);
            ASSERT_TRUE(fill->play());
            // A non-zero buffer shows each fill was cached, not streamed.
            ASSERT_NE(manager->getSourceBuffer(sourceOf(fill)), 0u);
            fills.push_back(fill);
        }
        EXPECT_EQ(manager->getBufferTotal(), c.prefill * 511560u);
        iSound* probe = manager->createSound(LMH::String("probe.wav"));
        ASSERT_NE(probe, nullptr);
        probe->setAutoDelete(false);
        ASSERT_TRUE(probe->play());
        // A streamed probe has a streamer and no buffer, a cached one the reverse.
        EXPECT_EQ(manager->getSourceStreamer(sourceOf(probe)) != nullptr, c.streamed);
        EXPECT_EQ(manager->getSourceBuffer(sourceOf(probe)) == 0, c.streamed);
        // A cached probe adds its PCM bytes, which equal its frames for mono 8-bit.
        EXPECT_EQ(manager->getBufferTotal(), c.prefill * 511560u + (c.streamed ? 0 : c.frames));
        delete probe;
        for (iSound* fill : fills) delete fill;
        EXPECT_EQ(manager->getBufferTotal(), 0u);
        // Both managers go at the end of each case, so the next one starts from a new manager with
        // its totals at zero.
        manager.reset();
        files.reset();
    }
}

// Streamed files of up to 524288 bytes are held in memory while the bytes held stay within
// 4194304; a larger file, and any file past that budget, is read from the disk.
TEST_F(SoundTest, StreamedFilesHeldInMemory) {
    const u32 limit = 524288;
    // The 44-byte header is taken off so the file is exactly that size; 24044 bytes are 24000
    // frames, 3 s at 8000 Hz, so every file here streams.
    auto wavOfSize = [](u32 bytes) { return monoWav8(8000, bytes - 44); };  // 3 s and more: streamed
    writeAsset("large.wav", wavOfSize(limit + 1));
    for (int i = 0; i < 8; ++i) writeAsset("m" + std::to_string(i) + ".wav", wavOfSize(limit));
    writeAsset("over.wav", wavOfSize(24044));
    start();
    std::vector<iSound*> sounds;
    auto play = [&](const std::string& name) {
        iSound* sound = manager->createSound(LMH::String(name.c_str()));
        ASSERT_NE(sound, nullptr);
        sound->setAutoDelete(false);
        ASSERT_TRUE(sound->play());
        ASSERT_NE(manager->getSourceStreamer(sourceOf(sound)), nullptr);
        sounds.push_back(sound);
    };
    // One byte over the per-file limit: read from the disk, so nothing is held.
    play("large.wav");
    EXPECT_EQ(manager->getMemoryDataTotal(), 0u);
    for (u32 i = 0; i < 8; ++i) {
        play("m" + std::to_string(i) + ".wav");
        EXPECT_EQ(manager->getMemoryDataTotal(), (i + 1) * limit);
    }
    EXPECT_EQ(manager->getMemoryDataTotal(), 4194304u);  // exactly the budget is allowed
    // Small enough by itself, but it would take the total past the budget, so it is read from the
    // disk.
    play("over.wav");
    EXPECT_EQ(manager->getMemoryDataTotal(), 4194304u);
    // sounds[1] is m0.wav; deleting it gives back its 524288 bytes.
    delete sounds[1];
    EXPECT_EQ(manager->getMemoryDataTotal(), 7 * limit);
    for (size_t i = 2; i < sounds.size(); ++i) delete sounds[i];
    delete sounds[0];
    EXPECT_EQ(manager->getMemoryDataTotal(), 0u);
}

// OpenAL takes whole frames only: a cached sound keeps the whole frames of data that ends inside
// one, instead of ending up an empty buffer.
TEST_F(SoundTest, ACachedSoundKeepsTheWholeFramesOfItsData) {
    struct Case {
        u32 channels;
        u32 bits;
        u32 extra;
    };
    // Each extra is less than one frame: 1 byte of a 2-byte mono 16-bit frame, 1 or 3 of a 4-byte
    // stereo 16-bit frame, 1 of a 2-byte stereo 8-bit frame; the last case has no partial frame.
    const Case cases[] = {{1, 16, 1}, {2, 16, 1}, {2, 16, 3}, {2, 8, 1}, {1, 8, 0}};
    // 0.1 s at 8000 Hz, as makeToneWav rounds it.
    const u32 frames = 800;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        writeAsset("cut" + std::to_string(i) + ".wav",
                   withPartialFrame(soundfiles::makeToneWav(c.channels, 8000, c.bits, 0.1f), c.extra));
    }
    start();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits, " << c.extra << " more");
        iSound* sound = manager->createSound(LMH::String(("cut" + std::to_string(i) + ".wav").c_str()));
        ASSERT_NE(sound, nullptr);
        sound->setAutoDelete(false);
        ASSERT_TRUE(sound->play());
        const u32 buffer = manager->getSourceBuffer(sourceOf(sound));
        ASSERT_NE(buffer, 0u);
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        // Only whole frames reach the buffer: stereo 16-bit keeps 800 × 4 = 3200 bytes and drops
        // the extra 3.
        EXPECT_EQ(u32(size), frames * c.channels * c.bits / 8);
        delete sound;
    }
}

// The sound manager opens its files while it holds the lock its update thread needs: a file
// that can't be opened fails at once, with no wait for a retry.
TEST_F(SoundTest, AFileThatCantBeOpenedFailsWithoutWaiting) {
    writeAsset("gone.wav", monoWav8(8000, 800));
    start();
    iSound* first = manager->createSound(LMH::String("gone.wav"));
    // This first play reads the file, so its information is already known when the file goes.
    ASSERT_TRUE(first->play());  // its information stays known
    delete first;
    // Deleted from the disk only, so the failure comes at the open itself.
    fsfixture::fs::remove(path("assets/gone.wav"));  // still in the index

    CountedRetryWaits counted;
    iSound* second = manager->createSound(LMH::String("gone.wav"));
    ASSERT_NE(second, nullptr);
    second->setAutoDelete(false);
    EXPECT_EQ(testsupport::messageOf([&] { second->play(); }), "Can't open file '" + path("assets/gone.wav") + "'.");
    EXPECT_EQ(g_retryWaits, 0);
    // The file manager's own retries do wait for such a file.
    EXPECT_EQ(files->openFileWithRetries(LMH::String("gone.wav"), 0), nullptr);
    // The same missing file through openFileWithRetries waits 10 times between attempts.
    EXPECT_EQ(g_retryWaits, 10);
    delete second;
}

TEST_F(SoundTest, TwoSoundsOnOneShortFileShareOneBuffer) {
    writeAsset("click.wav", monoWav8(8000, 800));
    start();
    iSound* first = manager->createSound(LMH::String("click.wav"));
    iSound* second = manager->createSound(LMH::String("click.wav"));
    ASSERT_TRUE(first && second);
    first->setAutoDelete(false);
    second->setAutoDelete(false);
    ASSERT_TRUE(first->play());
    ASSERT_TRUE(second->play());
    const u32 buffer = manager->getSourceBuffer(sourceOf(first));
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(manager->getSourceBuffer(sourceOf(second)), buffer);
    // Both sources share the buffer with a use count of 2, and its 800 bytes are counted once.
    EXPECT_EQ(manager->getBufferUseCount(buffer), 2u);
    EXPECT_EQ(manager->getBufferTotal(), 800u);

    delete first;
    // The buffer outlives the first sound because the second still uses it; the last user's
    // deletion frees it.
    EXPECT_TRUE(alIsBuffer(buffer));
    EXPECT_EQ(manager->getBufferUseCount(buffer), 1u);
    delete second;
    EXPECT_FALSE(alIsBuffer(buffer));
    EXPECT_EQ(manager->getBufferTotal(), 0u);
}

TEST_F(SoundTest, StopThenPlayBeforeTheFrameIsReportedOnlyOnceReallyStopped) {
    writeAsset("blip.wav", monoWav8(8000, 800));  // 0.1 s
    start();
    iSound* sound = manager->createSound(LMH::String("blip.wav"));
    ASSERT_NE(sound, nullptr);
    sound->setAutoDelete(false);
    FinishedCounter counter;
    sound->addFinishedHandler(counter.handler());
    ASSERT_TRUE(sound->play());
    const u32 buffer = manager->getSourceBuffer(sourceOf(sound));
    ASSERT_TRUE(sound->stop());
    // Stop and play again with no update between: the stop's finished report is queued but not yet
    // delivered.
    ASSERT_TRUE(sound->play());
    EXPECT_EQ(manager->getSourceBuffer(sourceOf(sound)), buffer);  // resumed on the same buffer
    // The source is playing again at this update, so the queued report is held back rather than
    // delivered, and stays counted until the sound really stops.
    manager->update();
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(manager->getFinishedCount(), 1u);
    ASSERT_TRUE(waitFor([&] { return counter.count > 0; }));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(sound->getState(), SOUND_STOPPED);
    EXPECT_EQ(manager->getFinishedCount(), 0u);
    delete sound;
}

TEST_F(SoundTest, ACachedSoundPlayedAgainReportsItsSecondNaturalEnd) {
    writeAsset("blip.wav", monoWav8(8000, 800));
    start();
    iSound* sound = manager->createSound(LMH::String("blip.wav"));
    ASSERT_NE(sound, nullptr);
    sound->setAutoDelete(false);
    FinishedCounter counter;
    sound->addFinishedHandler(counter.handler());
    // The second round shows that a cached sound played again after its natural end reports that
    // end again.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(sound->play());
        EXPECT_EQ(sound->getState(), SOUND_PLAYING);
        ASSERT_TRUE(waitFor([&] { return counter.count == round; }));
        EXPECT_EQ(sound->getState(), SOUND_STOPPED);
    }
    delete sound;
}

// The owner deletes another finished sound while it is told: the update goes on safely and the
// deleted one is not reported.
TEST_F(SoundTest, AnOwnerMayDestroySoundsWhileTold) {
    // 400 frames: 0.05 s at 8000 Hz.
    writeAsset("blip.wav", monoWav8(8000, 400));
    start();
    iSound* first = manager->createSound(LMH::String("blip.wav"));
    iSound* second = manager->createSound(LMH::String("blip.wav"));
    ASSERT_TRUE(first && second);
    second->setAutoDelete(false);
    struct Killer {
        iSound* victim;
        int calls = 0;
        void onFinished(iSound*) {
            ++calls;
            delete victim;
            victim = nullptr;
        }
    } killer{second};
    // first keeps auto-delete, so the manager deletes it after telling its handler.
    first->addFinishedHandler(makeDelegate(&killer, &Killer::onFinished));  // first auto-deletes
    FinishedCounter secondCounter;
    second->addFinishedHandler(secondCounter.handler());
    ASSERT_TRUE(first->play());
    ASSERT_TRUE(second->play());
    // Both stop before the update, so both are queued as finished; first's handler deletes second
    // during that same update.
    ASSERT_TRUE(first->stop());
    ASSERT_TRUE(second->stop());
    manager->update();
    EXPECT_EQ(killer.calls, 1);
    EXPECT_EQ(secondCounter.count, 0);
    EXPECT_EQ(manager->getFinishedCount(), 0u);
}

TEST_F(SoundTest, ListenerEventsAndDistanceModels) {
    start();
    int fired = 0;
    struct Counter {
        int* fired;
        void onChange() { ++*fired; }
    } counter{&fired};
    manager->getListenerChangedEvent().subscribe(makeDelegate(&counter, &Counter::onChange));

    // The listener already sits at the origin: an unchanged position fires no event.
    manager->setListenerPosition(sVector3(0, 0, 0));
    EXPECT_EQ(fired, 0);
    manager->setListenerPosition(sVector3(1, 2, 3));
    EXPECT_EQ(fired, 1);
    manager->setListenerPosition(sVector3(1, 2, 3));
    EXPECT_EQ(fired, 1);
    ALfloat position[3] = {};
    alGetListenerfv(AL_POSITION, position);
    EXPECT_EQ(position[1], 2.0f);
    // Orientation changes reach OpenAL but fire no event.
    manager->setListenerOrientation(sVector3(0, 1, 0), sVector3(0, 0, 1));
    EXPECT_EQ(fired, 1);
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(orientation[1], 1.0f);
    EXPECT_EQ(orientation[5], 1.0f);

    struct Case {
        u32 model;
        bool clamped;
        ALenum expected;
    };
    // Models 1 to 3 give linear, inverse and exponent, each with a clamped form; 0 and 7 give
    // AL_NONE whatever the clamp flag.
    const Case cases[] = {
        {1, false, AL_LINEAR_DISTANCE},     {1, true, AL_LINEAR_DISTANCE_CLAMPED},
        {2, false, AL_INVERSE_DISTANCE},    {2, true, AL_INVERSE_DISTANCE_CLAMPED},
        {3, false, AL_EXPONENT_DISTANCE},   {3, true, AL_EXPONENT_DISTANCE_CLAMPED},
        {0, true, AL_NONE},                 {7, false, AL_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + (c.clamped ? " clamped" : ""));
        const int before = fired;
        manager->setDistanceModel(c.model, c.clamped);
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), c.expected);
        EXPECT_EQ(ALenum(SoundManager::mapDistanceModel(c.model, c.clamped)), c.expected);
        // Each new setting fires once and repeating it fires nothing; {0, true} after {3, true}
        // still counts as a change.
        EXPECT_EQ(fired, before + 1);
        manager->setDistanceModel(c.model, c.clamped);
        EXPECT_EQ(fired, before + 1);
    }
    manager->setMasterGain(0.5f);
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.5f);
}

TEST_F(SoundTest, FormatErrors) {
    // Three channels and 48000 Hz each break a format limit; song.mp3 is 1000 bytes in no format a
    // decoder is made for.
    writeAsset("three.wav", soundfiles::makeWav(3, 8000, 8, 80, [](u32, u32) { return 128; }));
    writeAsset("fast.wav", soundfiles::makeWav(1, 48000, 16, 480, [](u32, u32) { return 0; }));
    writeAsset("song.mp3", std::string(1000, '\x55'));
    start();
    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"three.wav", "Error while opening the sound \"three.wav\":\nThe number of channels is too high (3). Only mono "
                      "and stereo sounds are supported."},
        {"fast.wav", "Error while opening the sound \"fast.wav\":\nThe sample rate is too high (48000 Hz). The maximum "
                     "sample rate is 44100 Hz."},
    };
    for (const Case& c : cases) {
        iSound* sound = manager->createSound(LMH::String(c.name));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(testsupport::messageOf([&] { sound->play(); }), c.message);
        // A format error leaves the sound new, never started.
        EXPECT_EQ(sound->getState(), SOUND_NEW);
        delete sound;
    }

    testsupport::loggedLines().clear();
    iSound* mp3 = manager->createSound(LMH::String("song.mp3"));
    ASSERT_NE(mp3, nullptr);
    // With no decoder, play returns false and logs an error instead of throwing.
    EXPECT_FALSE(mp3->play());
    EXPECT_EQ(mp3->getState(), SOUND_NEW);
    EXPECT_NE(sourceState(sourceOf(mp3)), AL_PLAYING);
    EXPECT_EQ(testsupport::textsOf("sound", LEVEL_ERROR), std::vector<std::string>{"Can't create sound decoder."});
    delete mp3;
}

TEST_F(SoundTest, ReleasingAnUncachedDataSourceWarns) {
    start();
    testsupport::loggedLines().clear();
    // Neither name was ever cached: the two calls log one warning in all, and nothing held is
    // counted.
    SoundManagerTestAccess::releaseSource(*manager, LMH::String("never.ogg"));
    SoundManagerTestAccess::releaseSource(*manager, LMH::String());
    EXPECT_EQ(testsupport::textsOf("sound", LEVEL_WARNING),
              std::vector<std::string>{"SoundManager::releaseSource() : remove unused sound source"});
    EXPECT_EQ(manager->getMemoryDataTotal(), 0u);
}

TEST_F(SoundTest, StartUpLogsTheDeviceAndTheSourceLimit) {
    start();
    const std::vector<std::string> notices = testsupport::textsOf("sound", LEVEL_NOTICE);
    const char* prefixes[] = {"Sound devices list: ", "Default sound device: ", "Sound Renderer: ", "Sound Vendor: ",
                              "Sound Version: ", "Supported OpenAL extensions: ", "Max Sound Sources: "};
    ASSERT_EQ(notices.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(notices[i].rfind(prefixes[i], 0), 0u) << notices[i];
    EXPECT_EQ(notices[6], "Max Sound Sources: " + std::to_string(manager->getMaxSources()));
    EXPECT_GT(manager->getMaxSources(), 0u);
    // A second manager while one exists throws.
    EXPECT_THROW(SoundManager(false), Debug::Exception);
}

TEST_F(SoundTest, TheSoundLogStartsAnewEachRun) {
    cPlatformConfig::getStartupConfig().logMask = 2;
    // A line from the run before, which the new run must not keep.
    writeFile("data/Plattervale/sound.log", "a line of the run before\r\n");
    files = makeManager();
    {
        cLogManager logs;
        SoundManager sounds(false);
    }
    const std::string log = readDisk(userFolder() + "sound.log");
    EXPECT_EQ(log.find("the run before"), std::string::npos);
    EXPECT_NE(log.find("\tNOTICE\tMax Sound Sources: "), std::string::npos);
}

// Without a device nothing is created and nothing crashes. OpenAL reads its driver list once per
// process, so this runs in a child process of its own.
TEST_F(SoundTest, NoDevice) {
    // The threadsafe style runs the child from a fresh start of the test program, so its OpenAL
    // has read nothing yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            testsupport::captureLog();
            files = makeManager();
            bool fine = true;
            {
            SoundManager silent(true);
            NameList names({"a.wav"});
            fine = !silent.hasDevice() && !silent.hasContext();
            fine = fine && testsupport::wasLogged("game", LEVEL_WARNING, "   No sound device specified.");
            fine = fine && testsupport::textsOf("sound", LEVEL_NOTICE).size() == 2;  // the device list lines only
            fine = fine && !silent.createSound(LMH::String("a.wav")) && !silent.createSoundFromData(names.provider()) &&
                   !silent.createMusic(names.provider());
            silent.setListenerPosition(sVector3(1, 1, 1));
            silent.setDistanceModel(1, true);
            silent.setMasterGain(0.2f);
            silent.update();
            silent.runUpdatePass();
            fine = fine && !silent.playSource(0, false) && silent.getSoundLength(5) == 0.0f;
            }
            files.reset();
            std::exit(fine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The update thread itself notices the end of a sound; the main thread only runs frames.
TEST_F(SoundTest, TheUpdateThreadReportsFinishedSounds) {
    writeAsset("blip.wav", monoWav8(8000, 800));
    writeAsset("tune.ogg", soundfiles::makeToneOgg(1, 22050, 0.3f));
    // start(true) runs the update thread; waitFor is told not to run passes, so only that thread
    // can notice the ends.
    start(true);
    iSound* sound = manager->createSound(LMH::String("blip.wav"));
    ASSERT_NE(sound, nullptr);
    sound->setAutoDelete(false);
    FinishedCounter counter;
    sound->addFinishedHandler(counter.handler());
    NameList names({"tune.ogg"});
    iMusic* music = manager->createMusic(names.provider());
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(sound->play());
    ASSERT_TRUE(music->play());
    ASSERT_TRUE(waitFor([&] { return counter.count == 1 && music->getState() == MUSIC_STOPPED; }, false));
    delete music;
    delete sound;
}

// Shut-down with the thread running, a stream, a looping cached sound, a sound that deletes
// itself and one the test still owns: no hang, no leak, and the owned one can go afterwards.
TEST_F(SoundTest, ShutDownWithLiveSourcesAndStreams) {
    writeAsset("loop.wav", monoWav8(8000, 800));
    writeAsset("tune.ogg", soundfiles::makeToneOgg(2, 44100, 4.0f));
    start(true);
    NameList names({"tune.ogg"});
    // Looping the names keeps the music going until shut-down.
    names.setLoop(true);
    iMusic* music = manager->createMusic(names.provider());
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->play());
    iSound* looping = manager->createSound(LMH::String("loop.wav"));
    looping->setLooping(true);
    ASSERT_TRUE(looping->play());  // auto-delete: belongs to nobody else
    iSound* owned = manager->createSound(LMH::String("loop.wav"));
    owned->setAutoDelete(false);
    ASSERT_TRUE(owned->play());
    // The provider's next name is tune.ogg again, from the looping list.
    iSound* fromData = manager->createSoundFromData(names.provider());
    ASSERT_TRUE(fromData->play());  // streamed from the provider's name
    ASSERT_TRUE(manager->getSourceStreamer(sourceOf(music)));
    // The manager goes while its thread, the streams and the sounds are live; the owned sound then
    // reports a length of 0 and can still be deleted.
    manager.reset();
    EXPECT_EQ(owned->getLength(), 0.0f);
    delete owned;
    delete music;
}
