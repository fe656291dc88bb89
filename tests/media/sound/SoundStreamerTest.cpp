// Streams: blocks of one second, the end of a provider's tracks, a track of another format, and
// buffers deleted exactly once.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "media/Music.h"
#include "media/Sound.h"

using soundfixture::NameList;
using soundfixture::SoundTest;

namespace {
u32 sourceOf(iMusic* music) { return static_cast<Music*>(music)->getSource(); }

// Streams are at least 3 s long; played eight times as fast they end soon in real time.
void speedUp(iMusic* music) { alSourcef(sourceOf(music), AL_PITCH, 8.0f); }
}  // namespace

TEST_F(SoundTest, AStreamEndsAfterItsLastBlockAndIsReportedFinished) {
    writeAsset("a.ogg", soundfiles::makeToneOgg(2, 22050, 3.2f));
    start();
    NameList names({"a.ogg"});
    iMusic* music = manager->createMusic(names.provider());
    ASSERT_NE(music, nullptr);
    ALint relative = 0;
    alGetSourcei(sourceOf(music), AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_TRUE);
    EXPECT_EQ(music->getState(), MUSIC_NEW);
    speedUp(music);
    ASSERT_TRUE(music->play());
    SoundStreamer* streamer = manager->getSourceStreamer(sourceOf(music));
    ASSERT_NE(streamer, nullptr);
    EXPECT_EQ(streamer->getBlockSize(), 22050u * 2 * 2);  // one second
    EXPECT_EQ(manager->getSourceBuffer(sourceOf(music)), 0u);
    EXPECT_FALSE(streamer->hasEnded());
    // The stream ends when the provider runs out; the thread's pass drops the streamer and lists
    // the source; the frame reports it once the last block has played.
    ASSERT_TRUE(waitFor([&] { return manager->getSourceStreamer(sourceOf(music)) == nullptr; }));
    EXPECT_EQ(names.calls(), 2u);
    ASSERT_TRUE(waitFor([&] { return music->getState() == MUSIC_STOPPED; }));
    EXPECT_EQ(sourceState(sourceOf(music)), AL_STOPPED);
    EXPECT_EQ(manager->getFinishedCount(), 0u);
    delete music;
    manager->runUpdatePass();
    EXPECT_EQ(manager->getDeletionQueueSize(), 0u);
}

TEST_F(SoundTest, ATrackOfAnotherRateIsLoggedAndPlaysOn) {
    writeAsset("slow.ogg", soundfiles::makeToneOgg(1, 22050, 3.2f));
    writeAsset("fast.ogg", soundfiles::makeToneOgg(1, 44100, 1.5f));
    start();
    NameList names({"slow.ogg", "fast.ogg"});
    iMusic* music = manager->createMusic(names.provider());
    ASSERT_NE(music, nullptr);
    speedUp(music);
    ASSERT_TRUE(music->play());
    const u32 source = sourceOf(music);
    ASSERT_NE(manager->getSourceStreamer(source), nullptr);
    EXPECT_EQ(manager->getSourceStreamer(source)->getBlockSize(), 22050u * 2);
    ASSERT_TRUE(waitFor([&] { return names.calls() == 2; }));
    EXPECT_EQ(testsupport::textsOf("sound", LEVEL_ERROR), std::vector<std::string>{"Incorrect sound stream change"});
    SoundStreamer* streamer = manager->getSourceStreamer(source);
    ASSERT_NE(streamer, nullptr);
    EXPECT_EQ(streamer->getSampleRate(), 44100u);
    EXPECT_EQ(streamer->getBlockSize(), 44100u * 2);
    EXPECT_FALSE(streamer->hasEnded());  // the second track goes on
    const u32 buffers[2] = {streamer->getBuffer(0), streamer->getBuffer(1)};
    ALint frequency = 0;
    ASSERT_TRUE(waitFor([&] {
        for (u32 buffer : buffers) {
            ALint f = 0;
            if (alIsBuffer(buffer)) alGetBufferi(buffer, AL_FREQUENCY, &f);
            if (f == 44100) frequency = f;
        }
        return frequency == 44100 || music->getState() == MUSIC_STOPPED;
    }));
    EXPECT_EQ(frequency, 44100);  // the new track's blocks are playing
    ASSERT_TRUE(waitFor([&] { return music->getState() == MUSIC_STOPPED; }));
    EXPECT_EQ(names.calls(), 3u);
    delete music;
}

// Stopping a stream deletes its two buffers once and hands none to the deletion queue; a buffer
// name OpenAL gives out again afterwards stays alive.
TEST_F(SoundTest, MusicStopDeletesStreamBuffersOnce) {
    writeAsset("long.ogg", soundfiles::makeToneOgg(2, 44100, 4.0f));
    writeAsset("blip.wav", soundfiles::makeToneWav(1, 8000, 8, 0.1f));
    start();
    NameList names({"long.ogg"});
    iMusic* music = manager->createMusic(names.provider());
    ASSERT_TRUE(music->play());
    SoundStreamer* streamer = manager->getSourceStreamer(sourceOf(music));
    ASSERT_NE(streamer, nullptr);
    manager->runUpdatePass();
    const u32 buffers[2] = {streamer->getBuffer(0), streamer->getBuffer(1)};
    ASSERT_TRUE(buffers[0] && buffers[1]);
    ASSERT_TRUE(music->stop());
    EXPECT_EQ(music->getState(), MUSIC_STOPPED);
    EXPECT_EQ(manager->getSourceStreamer(sourceOf(music)), nullptr);
    EXPECT_EQ(manager->getDeletionQueueSize(), 0u);
    EXPECT_FALSE(alIsBuffer(buffers[0]));
    EXPECT_FALSE(alIsBuffer(buffers[1]));

    iSound* sound = manager->createSound(LMH::String("blip.wav"));
    sound->setAutoDelete(false);
    ASSERT_TRUE(sound->play());
    const u32 cached = manager->getSourceBuffer(static_cast<Sound*>(sound)->getSource());
    manager->runUpdatePass();
    manager->update();
    EXPECT_TRUE(alIsBuffer(cached));
    EXPECT_EQ(music->getState(), MUSIC_STOPPED);

    ASSERT_TRUE(music->play());  // stopped: starts the same track again
    EXPECT_NE(manager->getSourceStreamer(sourceOf(music)), nullptr);
    delete music;
    EXPECT_EQ(manager->getDeletionQueueSize(), 0u);
    EXPECT_TRUE(alIsBuffer(cached));
    delete sound;
}

// The update thread refills a looping playlist while the main thread runs frames and changes
// volumes: the locking under test (ThreadSanitizer runs this too).
TEST_F(SoundTest, TheThreadRefillsWhileTheMainThreadPlays) {
    writeAsset("one.ogg", soundfiles::makeToneOgg(2, 44100, 3.0f));
    writeAsset("two.ogg", soundfiles::makeToneOgg(2, 44100, 0.5f, 660.0f));
    writeAsset("blip.wav", soundfiles::makeToneWav(2, 8000, 8, 0.05f));
    start(true);
    NameList names({"one.ogg", "two.ogg"});
    names.setLoop(true);
    iMusic* music = manager->createMusic(names.provider());
    speedUp(music);
    ASSERT_TRUE(music->play());
    int played = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            music->setVolume(played % 2 ? 0.5f : 1.0f);
            iSound* sound = manager->createSound(LMH::String("blip.wav"));
            if (sound && sound->play()) ++played;  // deletes itself when finished
            return names.calls() >= 5;
        },
        false));
    EXPECT_TRUE(music->next());
    EXPECT_EQ(music->getState(), MUSIC_PLAYING);
    delete music;
}
