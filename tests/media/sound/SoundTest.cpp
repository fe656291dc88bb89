// Sounds: the stereo attenuation they compute themselves, their gain and their play states.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "SoundFixture.h"
#include "media/Sound.h"

using soundfixture::SoundTest;

// Each expected value is the model's arithmetic on its row: linear is 1 - rolloff × (distance -
// reference) / (maximum - reference), so "linear halfway" gives 1 - 4/8 = 0.5, and distance 0
// unclamped gives 1 - (-2)/8 = 1.25; inverse is reference / (reference + rolloff × (distance -
// reference)), so 2 / (2 + 2) = 0.5; exponent is (distance / reference) to the power -rolloff, so
// (4/2)^-2 = 0.25.
TEST(Attenuation, Table) {
    // Used as the maximum wherever a row must not reach it, so only reference and rolloff shape
    // the result.
    const f32 big = 3.4e38f;
    struct Case {
        const char* what;
        u32 model;
        bool clamped;
        f32 distance, reference, maximum, rolloff;
        f32 expected;
    };
    // Clamped rows first move the distance into [reference, maximum]: "inverse clamped beyond the
    // maximum" computes at 4, giving 2 / (2 + 2) = 0.5, and the exponent row at 8, giving (8/2)^-1
    // = 0.25. A zero divisor or a maximum not above the reference yields 0.
    const Case cases[] = {
        {"none", 0, true, 50, 1, 10, 1, 1.0f},
        {"unknown model is none", 9, false, 50, 1, 10, 1, 1.0f},
        {"linear halfway", 1, false, 6, 2, 10, 1, 0.5f},
        {"linear beyond the maximum gives 1 - rolloff", 1, false, 20, 2, 10, 0.5f, 0.5f},
        {"linear beyond the maximum, rolloff 1", 1, true, 20, 2, 10, 1, 0.0f},
        {"linear rolloff above 1 is clamped at 0", 1, false, 20, 2, 10, 3, 0.0f},
        {"linear inside the reference, clamped", 1, true, 1, 2, 10, 1, 1.0f},
        {"linear inside the reference, unclamped", 1, false, 0, 2, 10, 1, 1.25f},
        {"linear maximum not above reference", 1, false, 5, 10, 10, 1, 0.0f},
        {"inverse at twice the reference", 2, false, 4, 2, big, 1, 0.5f},
        {"inverse clamped inside the reference", 2, true, 1, 2, big, 1, 1.0f},
        {"inverse clamped beyond the maximum", 2, true, 100, 2, 4, 1, 0.5f},
        {"inverse unclamped inside the reference", 2, false, 1, 2, big, 1, 2.0f},
        {"inverse zero divisor", 2, false, 0, 0, big, 1, 0.0f},
        {"exponent at twice the reference", 3, false, 4, 2, big, 2, 0.25f},
        {"exponent clamped beyond the maximum", 3, true, 100, 2, 8, 1, 0.25f},
        {"exponent clamped inside the reference", 3, true, 1, 2, big, 1, 1.0f},
        {"exponent zero reference", 3, false, 4, 0, big, 1, 0.0f},
    };
    for (const Case& c : cases) {
        // c.what names the failing row, since every row runs inside this one test.
        EXPECT_FLOAT_EQ(computeAttenuation(c.model, c.clamped, c.distance, c.reference, c.maximum, c.rolloff), c.expected)
            << c.what;
    }
}

TEST_F(SoundTest, DefaultsAndMaximumDistanceBits) {
    writeAsset("a.wav", soundfiles::makeToneWav(1, 8000, 8, 0.1f));
    start();
    iSound* sound = manager->createSound(LMH::String("a.wav"));
    ASSERT_NE(sound, nullptr);
    const f32 maximum = sound->getMaxDistance();
    u32 bits = 0;
    // The bits are compared rather than the float, so the default must match exactly, not within a
    // tolerance.
    std::memcpy(&bits, &maximum, 4);
    EXPECT_EQ(bits, 0x7F7FC99Eu);
    EXPECT_EQ(sound->getVolume(), 1.0f);
    EXPECT_EQ(sound->getMinGain(), 0.0f);
    EXPECT_EQ(sound->getMaxGain(), 1.0f);
    // Auto delete is on by default, which is why the tests that inspect a sound after playing turn
    // it off.
    EXPECT_TRUE(sound->isAutoDelete());
    EXPECT_EQ(sound->getConeInnerAngle(), 360.0f);
    EXPECT_EQ(sound->getState(), SOUND_NEW);
    EXPECT_FLOAT_EQ(sound->getLength(), 0.1f);  // known by name before any play
    delete sound;
}

// A stereo sound attenuates itself: gain = attenuation x volume, recomputed when the listener
// moves; a mono one leaves it to OpenAL.
TEST_F(SoundTest, StereoGainFollowsTheListener) {
    writeAsset("stereo.wav", soundfiles::makeToneWav(2, 8000, 16, 0.5f));
    writeAsset("mono.wav", soundfiles::makeToneWav(1, 8000, 16, 0.5f));
    start();
    // Linear and clamped: at 60 with reference 10 and maximum 110 the stereo attenuation is 1 -
    // (60 - 10) / (110 - 10) = 0.5.
    manager->setDistanceModel(DISTANCE_LINEAR, true);
    auto gainOf = [](iSound* sound) {
        ALfloat gain = -1.0f;
        alGetSourcef(static_cast<Sound*>(sound)->getSource(), AL_GAIN, &gain);
        return gain;
    };
    iSound* stereo = manager->createSound(LMH::String("stereo.wav"));
    iSound* mono = manager->createSound(LMH::String("mono.wav"));
    ASSERT_TRUE(stereo && mono);
    stereo->setAutoDelete(false);
    mono->setAutoDelete(false);
    for (iSound* sound : {stereo, mono}) {
        sound->setReferenceDistance(10.0f);
        sound->setMaxDistance(110.0f);
        sound->setPosition(sVector3(60.0f, 0.0f, 0.0f));
        sound->setVolume(0.8f);
        ASSERT_TRUE(sound->play());
    }
    EXPECT_TRUE(static_cast<Sound*>(stereo)->isStereo());
    EXPECT_FLOAT_EQ(gainOf(stereo), 0.5f * 0.8f);
    // The mono source's AL_GAIN holds the volume alone, since OpenAL applies its distance itself.
    EXPECT_FLOAT_EQ(gainOf(mono), 0.8f);

    manager->setListenerPosition(sVector3(-50.0f, 0.0f, 0.0f));  // 110 away: the maximum
    // Only the listener moved, yet the stereo gain is already recomputed: 1 - 100/100 = 0.
    EXPECT_FLOAT_EQ(gainOf(stereo), 0.0f);
    stereo->setRelative(true);  // 60 from the listener again
    EXPECT_FLOAT_EQ(gainOf(stereo), 0.5f * 0.8f);
    stereo->setVolume(0.4f);
    EXPECT_FLOAT_EQ(gainOf(stereo), 0.5f * 0.4f);
    // Rolloff 2 gives 1 - 2 × 0.5 = 0; the attenuation itself reads 0, not just the gain.
    stereo->setRolloffFactor(2.0f);
    EXPECT_FLOAT_EQ(gainOf(stereo), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<Sound*>(stereo)->getAttenuation(), 0.0f);
    delete stereo;
    delete mono;
}

TEST_F(SoundTest, PlayStateMachine) {
    writeAsset("a.wav", soundfiles::makeToneWav(1, 8000, 8, 2.0f));
    start();
    iSound* sound = manager->createSound(LMH::String("a.wav"));
    ASSERT_NE(sound, nullptr);
    sound->setAutoDelete(false);
    const u32 source = static_cast<Sound*>(sound)->getSource();
    // A sound never played can be neither paused nor resumed, and both failures leave it new.
    EXPECT_FALSE(sound->pause());
    EXPECT_FALSE(sound->resume());
    EXPECT_EQ(sound->getState(), SOUND_NEW);
    ASSERT_TRUE(sound->play());
    const u32 buffer = manager->getSourceBuffer(source);
    EXPECT_TRUE(sound->play());  // already playing: success, no change
    // The repeated play took no second reference on the buffer.
    EXPECT_EQ(manager->getBufferUseCount(buffer), 1u);
    // Resume applies only to a paused sound, so on a playing one it fails.
    EXPECT_FALSE(sound->resume());
    EXPECT_TRUE(sound->pause());
    EXPECT_EQ(sound->getState(), SOUND_PAUSED);
    EXPECT_EQ(sourceState(source), AL_PAUSED);
    EXPECT_TRUE(sound->play());  // paused: nothing happens
    EXPECT_EQ(sound->getState(), SOUND_PAUSED);
    EXPECT_TRUE(sound->resume());
    EXPECT_EQ(sound->getState(), SOUND_PLAYING);
    EXPECT_EQ(sourceState(source), AL_PLAYING);
    EXPECT_TRUE(sound->stop());
    EXPECT_EQ(sound->getState(), SOUND_STOPPED);
    EXPECT_FLOAT_EQ(sound->getLength(), 2.0f);
    ASSERT_TRUE(sound->play());  // resumed on the same buffer
    EXPECT_EQ(manager->getSourceBuffer(source), buffer);
    // The replay after a stop keeps the buffer's use count at 1, adding no second reference.
    EXPECT_EQ(manager->getBufferUseCount(buffer), 1u);
    EXPECT_EQ(sourceState(source), AL_PLAYING);
    delete sound;
}
