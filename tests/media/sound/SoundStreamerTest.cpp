// Streams: blocks of one second, the end of a provider's tracks, a track of another format,
// buffers deleted exactly once, and track switches on the thread while files move on the main
// thread.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>
#include <vector>

#include "SoundFixture.h"
#include "core/Prefs.h"
#include "media/Music.h"
#include "media/Sound.h"

using soundfixture::NameList;
using soundfixture::SoundTest;
using soundfixture::sourceOf;

namespace {

// Streams are at least 3 s long; played eight times as fast they end soon in real time.
void speedUp(iMusic* music) { alSourcef(sourceOf(music), AL_PITCH, 8.0f); }

ALint queuedOn(u32 source) {
    ALint queued = -1;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}

ALint frequencyOf(u32 buffer) {
    ALint frequency = 0;
    if (alIsBuffer(buffer)) alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    return frequency;
}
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
    // The last blocks left the source with the stream: none stays queued, none waits to be
    // deleted.
    EXPECT_EQ(queuedOn(sourceOf(music)), 0);
    manager->runUpdatePass();
    EXPECT_EQ(manager->getDeletionQueueSize(), 0u);

    // Played again, the track starts from its beginning: only the new stream's blocks are queued.
    ASSERT_TRUE(music->play());
    EXPECT_EQ(queuedOn(sourceOf(music)), 2);
    delete music;
    manager->runUpdatePass();
    EXPECT_EQ(manager->getDeletionQueueSize(), 0u);
}

// OpenAL queues blocks of one format only: the new track's blocks wait for the old ones to play
// and then both buffers carry the new track.
TEST_F(SoundTest, ATrackOfAnotherRateIsLoggedAndPlaysOnWithBothBuffers) {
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
    auto bothQueuedAtTheNewRate = [&] {
        return queuedOn(source) == 2 && frequencyOf(buffers[0]) == 44100 && frequencyOf(buffers[1]) == 44100;
    };
    ASSERT_TRUE(waitFor([&] { return bothQueuedAtTheNewRate() || music->getState() == MUSIC_STOPPED; }));
    EXPECT_TRUE(bothQueuedAtTheNewRate());
    ASSERT_TRUE(waitFor([&] { return music->getState() == MUSIC_STOPPED; }));
    EXPECT_EQ(names.calls(), 3u);
    EXPECT_EQ(queuedOn(source), 0);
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

// The update thread switches tracks, opening each file through the file manager, while the main
// thread saves the preferences, which adds, moves and removes files of the index. The tracks lie
// in the user folder beside the save file, so that the look-ups meet the changes in the index.
// Both sides run a while; ThreadSanitizer (scripts/test-tsan.sh) judges.
TEST_F(SoundTest, TrackSwitchesOnTheThreadWhileThePreferencesAreSaved) {
    writeAsset("long.wav", soundfiles::makeToneWav(1, 8000, 8, 3.0f));  // streamed
    std::vector<std::string> playlist = {"long.wav"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "music/short" + std::to_string(i) + ".wav";
        writeFile("data/Plattervale/" + name, soundfiles::makeToneWav(1, 8000, 8, 0.05f));  // 20 to a block
        playlist.push_back("user:" + name);
    }
    start(true);
    cPrefs prefs(true);
    NameList names(playlist);
    names.setLoop(true, 1);  // the short tracks, over and over
    iMusic* music = manager->createMusic(names.provider());
    speedUp(music);
    ASSERT_TRUE(music->play());
    const u32 wanted = names.calls() + 40;
    u32 saves = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            prefs.save();
            return ++saves >= 10 && names.calls() >= wanted;
        },
        false));
    delete music;
}
