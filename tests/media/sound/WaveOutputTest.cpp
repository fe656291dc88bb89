// What is played reaches OpenAL's output: a named effect and a streamed Ogg track played through its
// wave-file writer leave audible samples in the file. OpenAL reads its configuration once per
// process, so this runs as a CTest entry of its own (PV_WAVE_OUTPUT=1) and is skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "SoundFixture.h"
#include "media/Music.h"
#include "media/ResourceManager.h"
#include "media/SoundPlayer.h"

using soundfixture::NameList;
using soundfixture::SoundTest;

namespace {

// Peak absolute value of the 16-bit samples in the "data" chunk, and the count of frames over
// the threshold.
bool scanWav(const std::string& bytes, u32 channels, int threshold, int& peak, u32& loudFrames) {
    peak = 0;
    loudFrames = 0;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        u32 size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            const size_t end = std::min(bytes.size(), at + 8 + size_t(size));
            for (size_t p = at + 8; p + 2 * channels <= end; p += 2 * channels) {
                bool loud = false;
                for (u32 c = 0; c < channels; ++c) {
                    i16 v = 0;
                    std::memcpy(&v, bytes.data() + p + 2 * c, 2);
                    const int a = std::abs(int(v));
                    peak = std::max(peak, a);
                    loud = loud || a > threshold;
                }
                if (loud) ++loudFrames;
            }
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace

TEST_F(SoundTest, WaveOutputEffectAndStreamedMusicAreAudible) {
    if (!std::getenv("PV_WAVE_OUTPUT")) GTEST_SKIP() << "runs as its own CTest entry with PV_WAVE_OUTPUT=1";
    const std::string wav = path("out.wav");
    const std::string conf = path("alsoft.conf");
    soundfiles::writeFile(conf, "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = " +
                                    wav + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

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

    int peak = 0;
    u32 loud = 0;
    ASSERT_TRUE(scanWav(readDisk(wav), 2, 3000, peak, loud));
    EXPECT_GT(peak, 10000);
    // 0.3 s of effect and 3 s of music, less the zero crossings of the sines.
    EXPECT_GT(loud, u32(44100 * 2.5));
}
