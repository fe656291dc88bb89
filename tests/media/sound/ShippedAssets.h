#pragma once
// Sound tests over the repository's own assets/ folder (the shipped content) instead of a
// temporary one; the user folders stay in the temporary root.
#include "SoundFixture.h"
#include "core/StartupConfig.h"

namespace shippedassets {

const char* const kSounds = "config/audio/sounds.ini";
const char* const kAmbient = "config/audio/ambient.ini";
const char* const kMusic = "config/audio/music.ini";
const char* const kStereo = "config/audio/stereo_scheme.ini";
const char* const kMusicCurve = "config/curves/music.curve";

class ShippedAssetsTest : public soundfixture::SoundTest {
protected:
    // Before makeManager or start; the fixture restores the start-up record afterwards.
    static void useShippedAssets() {
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String(PV_SOURCE_DIR "/assets");
    }
};

}  // namespace shippedassets
