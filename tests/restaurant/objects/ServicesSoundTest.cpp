// The services heard through OpenAL's wave-file output in mono, with the shipped sounds: the
// phone's ring played by name, the waiter's song at the podium, and the engine loop of a car driving in to the drive-through
// window, positional (louder at the stand than where it starts) and silent once the car stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <stdlib.h>

#include "TestSupport.h"
#include "core/FileManager.h"
#include "core/StartupConfig.h"
#include "media/SoundManager.h"
#include "media/SoundPlayer.h"
#include "media/sound/WaveOutput.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/WaiterScene.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/ThoughtCloud.h"

namespace {

const char kStereo[] = "config/audio/stereo_scheme.ini";
const char kSounds[] = "config/audio/sounds.ini";

using testsupport::readFileBytes;

// The played names reach the sound player, as the shell's hook sends them.
void playThroughPlayer(const LMH::String& name) {
    levelfixture::recordSound(name);
    if (cSoundPlayer* player = cSoundPlayer::getInstance()) player->play(name);
}

class ServicesSoundTest : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        if (!waveoutput::isEnabled()) GTEST_SKIP() << "runs as its own CTest entry with PV_WAVE_OUTPUT=1";
        wav = waveoutput::waveFile(true);
        LevelTest::SetUp();
        char pattern[] = "/tmp/pv_services_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        testsupport::pointUserFoldersInto(root, savedVariables);
        savedConfig = cPlatformConfig::getStartupConfig();
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String(PV_SOURCE_DIR "/assets");
        files.reset(new cFileManager(LMH::String("fqk"), LMH::String(root.c_str())));
        manager.reset(new SoundManager(true));
        ASSERT_TRUE(manager->hasContext());
        // The player reads the shipped audio files through the level's resources.
        for (const char* name : {kStereo, kSounds})
            resources->addIni(name, readFileBytes(std::string(PV_SOURCE_DIR "/assets/") + name));
        player.reset(new cSoundPlayer());
        player->load(LMH::String(kSounds));
        player->update(sVector2(0.0f, 0.0f));
        UI::setSoundHook(&playThroughPlayer);
        resources->addIni(cGMCloud::kIni, "[COMMON]\n[CLOUD]\n[BASE]\n[THINK_ORDER]\n[THINK_PHONE]\n");
        resources->addIni("config/game/people.ini", "[COLORS]\n");
        resources->addIni("config/game/locations/common.ini",
                          std::string(levelfixture::kCommonIniText) + "[TEXT_DRIVE_IN]\n");
    }
    void TearDown() override {
        if (!waveoutput::isEnabled()) return;
        if (!torn) closeDevice();
        files.reset();
        cPlatformConfig::getStartupConfig() = savedConfig;
        savedVariables.clear();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Waits until the device has written the seconds of output past the file's size now; the
    // file's size then. The manager's own thread keeps the sounds going meanwhile.
    u64 listen(f32 seconds) {
        const u64 until = waveoutput::fileSize(wav) + u64(seconds * waveoutput::kRate) * 2;  // mono, 16 bits
        EXPECT_TRUE(waveoutput::waitForSize(wav, until)) << "the wave file can't be watched";
        return waveoutput::fileSize(wav);
    }
    // The device closed (the file complete), the levels of the bytes [from, to).
    waveoutput::sLevels levels(u64 from, u64 to) {
        waveoutput::sLevels result;
        EXPECT_TRUE(waveoutput::scanWav(readFileBytes(wav), 1, 2000, result, size_t(from), size_t(to)));
        return result;
    }
    // The objects release their sounds before the player and the device go.
    void closeDevice() {
        LevelTest::TearDown();
        player.reset();
        manager.reset();
        torn = true;
    }

    std::string wav;
    std::string root;
    testsupport::SavedVariables savedVariables;
    sStartupConfig savedConfig;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<SoundManager> manager;
    std::unique_ptr<cSoundPlayer> player;
    bool torn = false;
};

TEST_F(ServicesSoundTest, WaveOutputThePhoneRings) {
    cPhone* phone = makeObject<cPhone>("config/game/objects/world_1/phone.ini",
                                       "[COMMON]\nring_time = 100\ndelay_ring = 0.5\n[CLOUD]\n[PROGRESS_BAR]\n"
                                       "[IDLE]\n[ACTIVE]\n");
    phone->addCall(0.1);
    const u64 before = waveoutput::fileSize(wav);
    for (int i = 0; i < 200 && levelfixture::playedSounds().empty(); ++i) frame(16);
    ASSERT_EQ(levelfixture::playedSounds(), std::vector<std::string>{"PHONE_RING"});
    cExtendedSound* ring = player->getSound(LMH::String("PHONE_RING"));
    ASSERT_NE(ring, nullptr);
    ASSERT_FALSE(ring->getInstances().empty()) << "the ring started";
    const u64 after = listen(0.6f);
    closeDevice();

    const waveoutput::sLevels heard = levels(before, after);
    EXPECT_GT(heard.peak, 4000);
    EXPECT_GT(heard.loudFrames, u32(waveoutput::kRate / 10));
}

TEST_F(ServicesSoundTest, WaveOutputTheWaiterSingsAtTheReadyPodium) {
    resources->addTexture("w/body.png", 40, 80);
    resources->addTexture("w/marker.png", 10, 10);
    resources->addIni(cGMItem::kItemsIni, "[COMMON]\n[PICTURE_NUMBER]\n");
    resources->addIni(cGMWaypoint::kIni, "[COMMON]\npicture = w/marker.png\n");
    resources->addIni(kScoreIni, waiterscene::kWaiterScoreIni);
    resources->addIni(kUpgradesIni, "[WAITER]\nupgrade_value = 50\n");
    resources->addIni(cWaiter::kIniName, waiterscene::waiterIni());
    cGMItem::loadItemPictures();
    cWaiter* waiter = new cWaiter(location);
    waiter->init();
    waiter->show();
    cPodium* podium = makeObject<cPodium>("config/game/objects/world_1/podium.ini",
                                          "[COMMON]\nready_time = 0.05\nappear_effect_time = 0\n"
                                          "disappear_effect_time = 0\ngeneric_time = 5\nbear_song = 5\n[MOOD]\n");
    for (int i = 0; i < 20 && podium->getTaskState() != TASK_PERFORM; ++i) frame(16);
    ASSERT_EQ(podium->getTaskState(), TASK_PERFORM);
    waiter->addTarget(*podium);
    const u64 before = waveoutput::fileSize(wav);
    for (int i = 0; i < 10 && levelfixture::playedSounds().empty(); ++i) frame(16);
    ASSERT_EQ(levelfixture::playedSounds(), std::vector<std::string>{"WAITER_SING_1"});
    EXPECT_EQ(waiter->getAnimation(), eWaiterAnim::ENTERTAIN);
    const u64 after = listen(0.6f);
    closeDevice();

    const waveoutput::sLevels heard = levels(before, after);
    EXPECT_GT(heard.peak, 4000);
    EXPECT_GT(heard.loudFrames, u32(waveoutput::kRate / 10));
}

TEST_F(ServicesSoundTest, WaveOutputACarsEngineIsLouderAtTheStandAndStopsWithTheCar) {
    // The shipped keys: the stand 296 px right of where cars start, the listener 500 in front.
    cDrive* drive = makeObject<cDrive>(
        "config/game/objects/world_1/drive.ini",
        "[COMMON]\ntime_wait_order = 100\ntime_wait_food = 100\ncar_speed = 240\ncar_decor_speed = 300\n"
        "car_generation_time_interval = 1000, 1000\n"
        "[CAR_STAND]\nposition = 1496, 240\n[CAR_1_START]\nposition = 1200, 240\n[CAR_2_START]\nposition = 1800, 200\n"
        "[MOOD]\n[CLOUD]\n[IDLE]\n"
        "[CAR_ENGINE_SOUND]\npath = sound/sfx/car_engine_loop.ogg\nvolume = 60\nradius = 900\nref_distance = 150\n"
        "rolloff = 1\n");
    drive->setInUse(true);
    drive->addCarTime(0.01);
    // 16 ms frames at this speed are 1/60 s of game time: 4 px a frame.
    gameTimer->setSpeed(1000.0f / 960.0f);
    auto run = [&] {
        frame(16);
        drive->step();
    };
    for (int i = 0; i < 20 && drive->getCarState() != cDrive::CAR_DRIVING_IN; ++i) run();
    ASSERT_EQ(drive->getCarState(), cDrive::CAR_DRIVING_IN);
    run();  // the engine starts with the frame's sounds
    ASSERT_LT(drive->getCarPosition().x, 1210.0f);
    const u64 startFrom = listen(0.1f);  // past what was mixed before the engine started
    const u64 startTo = listen(0.5f);

    while (drive->getCarPosition().x < 1486.0f) run();
    ASSERT_EQ(drive->getCarState(), cDrive::CAR_DRIVING_IN);
    const u64 standFrom = listen(0.1f);
    const u64 standTo = listen(0.5f);

    while (drive->getCarState() == cDrive::CAR_DRIVING_IN) run();
    run();  // the frame's pictures and sounds follow the step before
    const u64 stoppedFrom = listen(0.2f);
    const u64 stoppedTo = listen(0.3f);
    closeDevice();

    const waveoutput::sLevels start = levels(startFrom, startTo);
    const waveoutput::sLevels stand = levels(standFrom, standTo);
    const waveoutput::sLevels stopped = levels(stoppedFrom, stoppedTo);
    EXPECT_GT(stand.peak, 1000) << "the engine is heard at the stand";
    // The linear model from 150 to 900 px: gain 0.53 at the stand, 0.43 at the start, so 1.57
    // times the power.
    ASSERT_GT(start.meanSquare, 0.0) << "heard where it starts";
    EXPECT_NEAR(stand.meanSquare / start.meanSquare, 1.57, 0.2);
    EXPECT_LT(stopped.peak, 50) << "silent once the car stops (no more than rounding)";
}

}  // namespace
