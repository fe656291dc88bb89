// What is played reaches OpenAL's output: a named effect and a streamed Ogg track played through its
// wave-file writer leave audible samples in the file.
#include <gtest/gtest.h>

#include <string>

#include "ShippedAssets.h"
#include "SoundFixture.h"
#include "WaveOutput.h"
#include "media/Music.h"
#include "media/ResourceManager.h"
#include "media/SoundPlayer.h"

using soundfixture::NameList;
using soundfixture::SoundTest;
using waveoutput::fileSize;
using waveoutput::waveFile;

TEST_F(SoundTest, WaveOutputEffectAndStreamedMusicAreAudible) {
    if (!waveoutput::isEnabled()) GTEST_SKIP() << "runs as its own CTest entry with PV_WAVE_OUTPUT=1";
    const std::string wav = waveFile();

    writeAsset("effect.wav", soundfiles::makeToneWav(1, 44100, 16, 0.3f));
    writeAsset("music.ogg", soundfiles::makeToneOgg(2, 44100, 3.0f, 330.0f));
    writeAsset("config/audio/stereo_scheme.ini", "[STEREO_SCHEME]\ndefault_radius = 400\nlistener_offset = 500\n");
    writeAsset("config/audio/sounds.ini", "[chime]\npath1 = effect.wav\nvolume = 100\n");
    start(true);
    {
        // The effect is played by name, as the game plays it.
        cResourceManager resources;
        resources.load(LMH::String("config/audio/stereo_scheme.ini"));
        resources.load(LMH::String("config/audio/sounds.ini"));
        cSoundPlayer player;
        player.load(LMH::String("config/audio/sounds.ini"));
        player.update(sVector2(0.0f, 0.0f));
        ASSERT_GT(player.play(LMH::String("chime")), 0.29f);
        cExtendedSound* chime = player.getSound(LMH::String("chime"));
        ASSERT_NE(chime, nullptr);
        ASSERT_TRUE(waitFor([&] { return chime->getInstances().empty(); }, false));
    }

    NameList names({"music.ogg"});
    iMusic* music = manager->createMusic(names.provider());
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->play());
    ASSERT_TRUE(waitFor([&] { return music->getState() == MUSIC_STOPPED; }, false));
    delete music;
    manager.reset();  // closes the device: the file is complete

    waveoutput::sLevels levels;
    ASSERT_TRUE(waveoutput::scanWav(readDisk(wav), 2, 3000, levels));
    EXPECT_GT(levels.peak, 10000);
    // 0.3 s of effect and 3 s of music, less the zero crossings of the sines.
    EXPECT_GT(levels.loudFrames, u32(44100 * 2.5));
}

// The shipped content: an effect played by its id from the shipped sounds.ini, then a shipped
// music track streamed for about a second of output.
class ShippedWaveOutputTest : public shippedassets::ShippedAssetsTest {};

TEST_F(ShippedWaveOutputTest, WaveOutputShippedEffectAndMusicAreAudible) {
    if (!waveoutput::isEnabled()) GTEST_SKIP() << "runs as its own CTest entry with PV_WAVE_OUTPUT=1";
    const std::string wav = waveFile();
    useShippedAssets();
    start(true);
    u64 effectEnd = 0;
    {
        cResourceManager resources;
        resources.load(LMH::String(shippedassets::kStereo));
        resources.load(LMH::String(shippedassets::kSounds));
        cSoundPlayer player;
        player.load(LMH::String(shippedassets::kSounds));
        player.update(sVector2(0.0f, 0.0f));
        ASSERT_GT(player.play(LMH::String("KITCHEN")), 0.5f);
        cExtendedSound* bell = player.getSound(LMH::String("KITCHEN"));
        ASSERT_NE(bell, nullptr);
        ASSERT_TRUE(waitFor([&] { return bell->getInstances().empty(); }, false));
        effectEnd = fileSize(wav);
    }

    // Stopped once the device has written a second of frames past the track's start (16-bit
    // stereo at 44100 Hz), however fast the machine runs.
    NameList names({"sound/music/menu_1.ogg"});
    iMusic* music = manager->createMusic(names.provider());
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->play());
    const u64 musicStart = fileSize(wav);
    ASSERT_TRUE(waitFor([&] { return fileSize(wav) >= musicStart + 44100 * 4; }, false));
    EXPECT_EQ(music->getState(), MUSIC_PLAYING);
    music->stop();
    delete music;
    manager.reset();  // closes the device: the file is complete

    const std::string bytes = readDisk(wav);
    ASSERT_GT(effectEnd, 44u);
    ASSERT_GT(bytes.size(), musicStart);
    waveoutput::sLevels levels;
    // The effect alone: the file as it stood when the bell finished.
    ASSERT_TRUE(waveoutput::scanWav(bytes, 2, 3000, levels, 0, size_t(effectEnd)));
    EXPECT_GT(levels.peak, 10000);
    EXPECT_GT(levels.loudFrames, u32(44100 * 0.2));
    // The music alone: the frames written after the track started.
    ASSERT_TRUE(waveoutput::scanWav(bytes, 2, 3000, levels, size_t(musicStart)));
    EXPECT_GT(levels.peak, 10000);
    EXPECT_GT(levels.loudFrames, u32(44100 * 0.4));
}
