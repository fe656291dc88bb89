// What is played reaches OpenAL's output: a named effect and a streamed Ogg track played through its
// wave-file writer leave audible samples in the file. OpenAL reads its configuration once per
// process, so this runs as a CTest entry of its own (PV_WAVE_OUTPUT=1) and is skipped otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ShippedAssets.h"
#include "SoundFixture.h"
#include "media/Music.h"
#include "media/ResourceManager.h"
#include "media/SoundPlayer.h"

using soundfixture::NameList;
using soundfixture::SoundTest;

namespace {

// Peak absolute value of the 16-bit samples in the "data" chunk, and the count of frames over
// the threshold; only the frames that lie within the byte range [from, to) of the file.
bool scanWav(const std::string& bytes, u32 channels, int threshold, int& peak, u32& loudFrames, size_t from = 0,
             size_t to = std::string::npos) {
    peak = 0;
    loudFrames = 0;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE")) return false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        u32 size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) {
            const size_t frame = 2 * channels;
            const size_t end = std::min({bytes.size(), at + 8 + size_t(size), to});
            size_t begin = at + 8;
            if (from > begin) begin += (from - begin + frame - 1) / frame * frame;
            for (size_t p = begin; p + frame <= end; p += frame) {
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

// OpenAL reads its configuration once per process, so every test of this entry writes to one
// wave file outside the tests' temporary roots; each device opened rewrites it from the start.
const std::string& waveFile() {
    static const std::string wav = [] {
        char pattern[] = "/tmp/pv_wave_XXXXXX";
        const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
        const std::string file = folder + "/out.wav";
        const std::string conf = folder + "/alsoft.conf";
        soundfiles::writeFile(conf, "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                                    "[wave]\nfile = " + file + "\n");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        static const std::string remove = folder;
        std::atexit([] {
            std::error_code ignored;
            if (remove != "/tmp") std::filesystem::remove_all(remove, ignored);
        });
        return file;
    }();
    return wav;
}

u64 fileSize(const std::string& name) {
    std::error_code error;
    const auto size = std::filesystem::file_size(name, error);
    return error ? 0 : u64(size);
}

}  // namespace

TEST_F(SoundTest, WaveOutputEffectAndStreamedMusicAreAudible) {
    if (!std::getenv("PV_WAVE_OUTPUT")) GTEST_SKIP() << "runs as its own CTest entry with PV_WAVE_OUTPUT=1";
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

    int peak = 0;
    u32 loud = 0;
    ASSERT_TRUE(scanWav(readDisk(wav), 2, 3000, peak, loud));
    EXPECT_GT(peak, 10000);
    // 0.3 s of effect and 3 s of music, less the zero crossings of the sines.
    EXPECT_GT(loud, u32(44100 * 2.5));
}

// The shipped content: an effect played by its id from the shipped sounds.ini, then a shipped
// music track streamed for about a second of output.
class ShippedWaveOutputTest : public shippedassets::ShippedAssetsTest {};

TEST_F(ShippedWaveOutputTest, WaveOutputShippedEffectAndMusicAreAudible) {
    if (!std::getenv("PV_WAVE_OUTPUT")) GTEST_SKIP() << "runs as its own CTest entry with PV_WAVE_OUTPUT=1";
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
    int peak = 0;
    u32 loud = 0;
    // The effect alone: the file as it stood when the bell finished.
    ASSERT_TRUE(scanWav(bytes, 2, 3000, peak, loud, 0, size_t(effectEnd)));
    EXPECT_GT(peak, 10000);
    EXPECT_GT(loud, u32(44100 * 0.2));
    // The music alone: the frames written after the track started.
    ASSERT_TRUE(scanWav(bytes, 2, 3000, peak, loud, size_t(musicStart)));
    EXPECT_GT(peak, 10000);
    EXPECT_GT(loud, u32(44100 * 0.4));
}
