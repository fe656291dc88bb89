// The shipped audio content, read from the repository's assets/ folder through the engine's own
// readers: every effect and music track named by the audio ini files exists and decodes in a
// format the player accepts, every sound id the code plays is there, and the music fade curve
// rises from silence to full volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedAssets.h"
#include "core/Ini.h"
#include "media/Curve.h"
#include "media/DataSource.h"
#include "media/ResourceManager.h"
#include "media/SoundDecoder.h"

namespace {

struct sDecoded {
    sSoundFormat format;
    int peak = 0;  // largest absolute 16-bit sample
};

sDecoded decodeWhole(const LMH::String& name) {
    sDecoded out;
    std::unique_ptr<iSoundDecoder> decoder(
        createSoundDecoder(name, new sDataReader(new DataSourceFile(name), true)));
    if (!decoder) return out;
    out.format = decoder->open();
    if (out.format.bytesPerSample != 2) return out;
    std::vector<i16> block(8192);
    for (;;) {
        const u32 got = decoder->read(block.data(), u32(block.size() * 2));
        if (got == 0) break;
        for (u32 i = 0; i < got / 2; ++i) out.peak = std::max(out.peak, std::abs(int(block[i])));
    }
    return out;
}

// The keys key1, key2, ... up to the first missing number.
std::vector<LMH::String> numbered(const iIni& ini, const LMH::String& section, const std::string& key) {
    std::vector<LMH::String> values;
    for (int i = 1;; ++i) {
        const LMH::String name((key + std::to_string(i)).c_str());
        if (!ini.hasKey(section, name) || ini.getValue(section, name).isEmpty()) break;
        values.push_back(ini.getValue(section, name));
    }
    return values;
}

class ShippedAudioTest : public shippedassets::ShippedAssetsTest {
protected:
    void SetUp() override {
        shippedassets::ShippedAssetsTest::SetUp();
        useShippedAssets();
        files = makeManager();
        for (const char* name : {shippedassets::kSounds, shippedassets::kAmbient, shippedassets::kMusic,
                                 shippedassets::kStereo, shippedassets::kMusicCurve}) {
            resources.load(LMH::String(name));
        }
    }

    const iIni& ini(const char* name) { return *resources.getIni(LMH::String(name)); }

    // Exists, decodes, at most stereo and 44100 Hz, and is not silent.
    void expectPlayable(const LMH::String& name, const std::string& where, sDecoded& decoded) {
        ASSERT_TRUE(files->exists(name)) << where << ": " << name.toUtf8() << " is missing";
        decoded = decodeWhole(name);
        EXPECT_GE(decoded.format.channels, 1u) << where << ": " << name.toUtf8() << " does not decode";
        EXPECT_LE(decoded.format.channels, 2u) << where << ": " << name.toUtf8();
        EXPECT_GT(decoded.format.sampleRate, 0u) << where << ": " << name.toUtf8();
        EXPECT_LE(decoded.format.sampleRate, 44100u) << where << ": " << name.toUtf8();
        EXPECT_GT(decoded.format.length, 0.0f) << where << ": " << name.toUtf8();
        EXPECT_GT(decoded.peak, 8000) << where << ": " << name.toUtf8() << " is nearly silent";
    }

    cResourceManager resources;
};

TEST_F(ShippedAudioTest, EveryEffectPathDecodesAndPositionalOnesAreMono) {
    for (const char* file : {shippedassets::kSounds, shippedassets::kAmbient}) {
        std::vector<LMH::String> sections;
        ini(file).getSectionNames(sections);
        EXPECT_FALSE(sections.empty()) << file;
        for (const LMH::String& section : sections) {
            const std::string where = std::string(file) + " [" + section.toUtf8() + "]";
            const std::vector<LMH::String> paths = numbered(ini(file), section, "path");
            EXPECT_FALSE(paths.empty()) << where << " has no path1";
            // Played at a position: OpenAL spatialises mono sources only.
            const bool positional = section == LMH::String("CAT") || ini(file).hasKey(section, LMH::String("position"));
            for (const LMH::String& path : paths) {
                sDecoded decoded;
                expectPlayable(path, where, decoded);
                if (positional) {
                    EXPECT_EQ(decoded.format.channels, 1u) << where << ": " << path.toUtf8();
                }
            }
        }
    }
    // The drive's engine loop is named by path and played at the car.
    sDecoded engine;
    expectPlayable(LMH::String("sound/sfx/car_engine_loop.ogg"), "engine loop", engine);
    EXPECT_EQ(engine.format.channels, 1u);
}

TEST_F(ShippedAudioTest, EverySoundIdTheGamePlaysIsDefined) {
    const char* const ids[] = {
        "CLOSE_TIME", "CAT", "LEVEL_BAD", "LEVEL_GOOD", "GAME_OVER", "GOAL", "EXPERT", "UPGRADE", "COMBO_ACTION",
        "WAITER_FOOD_TAKE", "WAITER_CLEAR", "WAITER_ORDER_BRING", "WAITER_ORDER_TAKE", "WAITER_SNACK_TAKE",
        "WAITER_DRINK_TAKE", "WAITER_SNACK_BRING", "WAITER_SPEAK", "WAITER_SING_0", "WAITER_SING_1", "WAITER_SING_2",
        "WAITER_SING_3", "WAITER_THROW", "PEOPLE_APPEAR_F", "PEOPLE_APPEAR_M", "PEOPLE_ANGRY_F", "PEOPLE_ANGRY_M",
        "PEOPLE_HAPPY_F_1", "PEOPLE_HAPPY_M_1", "PEOPLE_HAPPY_F_2", "PEOPLE_HAPPY_M_2", "PEOPLE_SIT", "PEOPLE_EAT",
        "PEOPLE_DRINK", "PEOPLE_MENU_DOWN", "PEOPLE_EXIT_HAPPY_F", "PEOPLE_EXIT_HAPPY_M", "PEOPLE_EXIT_ANGRY_F",
        "PEOPLE_EXIT_ANGRY_M", "PEOPLE_APPLAUSE_1", "PEOPLE_APPLAUSE_2", "KITCHEN", "KITCHEN_FOOD_APPEAR",
        "PHONE_RING", "CAR_SIGNAL_1", "CAR_SIGNAL_2", "CAR_PAY", "CHEAT", "ERROR", "UI_HOVER", "UI_CLICK",
        "UI_PANEL_OPEN", "UI_PANEL_CLOSE", "TROPHY"};
    const iIni& sounds = ini(shippedassets::kSounds);
    for (const char* id : ids) {
        EXPECT_TRUE(sounds.hasKey(LMH::String(id), LMH::String("path1"))) << id;
    }
    // A podium at upgrade level 0 sings the first song.
    EXPECT_EQ(numbered(sounds, LMH::String("WAITER_SING_0"), "path"),
              numbered(sounds, LMH::String("WAITER_SING_1"), "path"));
    // The jingles duck the music.
    for (const char* id : {"LEVEL_GOOD", "LEVEL_BAD", "GAME_OVER", "TROPHY", "WAITER_SING_1"}) {
        EXPECT_FALSE(sounds.getValue(LMH::String(id), LMH::String("muffle_volume")).isEmpty()) << id;
    }
}

TEST_F(ShippedAudioTest, MusicSetsStreamStereoTracksWithTheSmoothFade) {
    const iIni& music = ini(shippedassets::kMusic);
    for (const char* set : {"MENU", "GAME"}) {
        const std::vector<LMH::String> tracks = numbered(music, LMH::String(set), "track_");
        EXPECT_GE(tracks.size(), 2u) << set;
        for (const LMH::String& track : tracks) {
            sDecoded decoded;
            expectPlayable(track, set, decoded);
            EXPECT_EQ(decoded.format.channels, 2u) << track.toUtf8();
            EXPECT_EQ(decoded.format.sampleRate, 44100u) << track.toUtf8();
            // Streamed, not held in memory.
            EXPECT_GE(decoded.format.length, 3.0f) << track.toUtf8();
        }
        const LMH::String curveSet = music.getValue(LMH::String(set), LMH::String("smooth"));
        EXPECT_EQ(curveSet, LMH::String(shippedassets::kMusicCurve)) << set;
    }

    // Per cent over seconds: silent at the start, full at the end, never falling on the way.
    iCurve* smooth = resources.getCurveSet(LMH::String(shippedassets::kMusicCurve), LMH::String("smooth"));
    ASSERT_NE(smooth, nullptr);
    EXPECT_FLOAT_EQ(smooth->getStart(), 0.0f);
    EXPECT_FLOAT_EQ(smooth->getEnd(), 1.5f);
    EXPECT_NEAR(smooth->evaluate(0.0f), 0.0f, 0.01f);
    EXPECT_NEAR(smooth->evaluate(1.5f), 100.0f, 0.01f);
    EXPECT_NEAR(smooth->evaluate(0.75f), 50.0f, 5.0f);
    EXPECT_NEAR(smooth->evaluate(5.0f), 100.0f, 0.01f);
    f32 last = -1.0f;
    for (int i = 0; i <= 150; ++i) {
        const f32 value = smooth->evaluate(f32(i) / 100.0f);
        EXPECT_GE(value, last) << "at " << i / 100.0;
        last = value;
    }
}

}  // namespace
