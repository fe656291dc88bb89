#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Random.h"
#include "media/AudioCommon.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/SeatingScene.h"
#include "restaurant/ShippedAssets.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "restaurant/objects/Waypoints.h"
#include "ui/Picture.h"

namespace {

using levelfixture::LevelTest;
using levelfixture::playedSounds;

// The stand at (400, 300); cars start at x 100 and leave past x 900 at 200 px/s. A mood step every
// second while ordering, every two while waiting for the food.
std::string driveIni(const std::string& extra = "") {
    return "[COMMON]\ntime_wait_order = 1\ntime_wait_food = 2\ncoin_effect_offset = 5, -40\ncar_speed = 200\n"
           "car_decor_speed = 300\ncar_generation_time_interval = 50, 60\n"
           "[CAR_STAND]\nposition = 400, 300\n[CAR_1_START]\nposition = 100, 280\ndeep = 10\n"
           "[CAR_2_START]\nposition = 900, 260\ndeep = 11\n"
           "[MOOD]\npicture = dr/mood.png\nanim_frame_size = 10, 10\nanim_frame_count = 10\nanim_length = 1\n"
           "[CLOUD]\nposition = 0, -60\n[IDLE]\npicture = dr/idle.png\n"
           "[CAR_ENGINE_SOUND]\n" +
           extra;
}

class DriveTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        for (const char* texture : {"dr/mood.png", "dr/idle.png", "tb/cloud.png", "tb/order.png", "tb/snack.png",
                                    "tb/pay.png", "tb/phone.png", "fx/silver.png", "fx/gold.png", "marker.png"})
            resources->addTexture(texture, 100, 10);
        resources->addIni(cGMCloud::kIni, seatingscene::kCloudIni);
        resources->addIni("config/game/people.ini", "[COLORS]\ncolor_red = 1, 0, 0, 1\n");
        resources->addIni("config/game/locations/common.ini",
                          std::string(levelfixture::kCommonIniText) + "[TEXT_DRIVE_IN]\n");
        resources->addIni("config/game/effects/fx_coin.ini", seatingscene::kCoinIni);
        resources->addIni(cGMWaypoint::kIni, "[COMMON]\npicture = marker.png\n");
        resources->addCurve("seat", "fly.alpha", {{0.0f, 255.0f}, {0.25f, 255.0f}});
        std::string endless = "[DRIVE]\n";
        for (int i = 0; i < cDrive::kEndlessTimes; ++i)
            endless += "t" + std::to_string(i) + " = " + std::to_string(100 + i) + "\n";
        resources->addIni("config/game/endless_2.ini", endless);
        // 16 ms frames at this speed are exactly 1/60 s of game time.
        gameTimer->setSpeed(1000.0f / 960.0f);
        randomSeed(7);
    }
    cDrive* makeDrive(const std::string& extra = "") {
        cDrive* drive = makeObject<cDrive>("config/game/objects/world_1/drive.ini", driveIni(extra));
        drive->setInUse(true);
        return drive;
    }
    // One frame as the location runs it: the control tree, then the drive's own step.
    void run(cDrive& drive, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            frame(16);
            drive.step();
        }
    }
    // Frames until the car reaches the state; fails after the limit.
    int runUntil(cDrive& drive, i32 carState, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            run(drive);
            if (drive.getCarState() == carState) return i;
        }
        ADD_FAILURE() << "car state " << carState << " never reached";
        return limit;
    }
    static int count(const std::string& sound) {
        int n = 0;
        for (const std::string& played : playedSounds()) n += played == sound;
        return n;
    }
};

TEST_F(DriveTest, ServedCarOrdersTakesItsFoodPaysAndReturnsToItsLane) {
    userData->goal = 100;
    cDrive* drive = makeDrive();
    drive->addCarTime(0.5);
    const sVector2 stand = drive->getStandPosition();

    runUntil(*drive, cDrive::CAR_DRIVING_IN);
    EXPECT_EQ(drive->getServedCarCount(), 1);
    EXPECT_EQ(drive->getMood(), 9);
    runUntil(*drive, cDrive::CAR_STOPPING);
    EXPECT_EQ(drive->getCarPosition().x, stand.x);
    EXPECT_EQ(drive->getCarPosition().y, stand.y);
    runUntil(*drive, cDrive::CAR_AT_WINDOW);
    // The stop dips and comes back up to the lane.
    EXPECT_NEAR(drive->getCarPosition().y, stand.y, 0.5f);
    EXPECT_EQ(drive->getTaskState(), TASK_TAKE_ORDER);
    EXPECT_EQ(drive->getTaskTable(), cDrive::kNumber);
    EXPECT_EQ(drive->getTaskCount(), 1);
    EXPECT_EQ(count("CAR_SIGNAL_1"), 1);
    run(*drive);
    EXPECT_EQ(drive->getCloud()->getThought(), i32(eThought::THINK_ORDER));

    waiterArrives(*drive);
    EXPECT_EQ(drive->getTaskState(), TASK_DRIVE_FOOD_DUE);
    EXPECT_EQ(drive->getTaskTable(), cDrive::kNumber);
    EXPECT_EQ(drive->getTaskCount(), 1);
    EXPECT_EQ(drive->getCloud()->getThought(), cGMCloud::kNoThought);

    const size_t childrenBefore = location->getChildren().size();
    waiterArrives(*drive);
    EXPECT_EQ(drive->getTaskState(), TASK_NONE);
    EXPECT_EQ(drive->getCarState(), cDrive::CAR_LEAVING_PAID);
    EXPECT_EQ(userData->carsServed, 1);
    EXPECT_EQ(count("CAR_PAY"), 1);
    EXPECT_EQ(location->getChildren().size(), childrenBefore + 3);  // three coins

    runUntil(*drive, cDrive::CAR_DRIVING_OFF);
    EXPECT_NEAR(drive->getCarPosition().y, stand.y, 0.5f);
    runUntil(*drive, cDrive::CAR_NONE);
    EXPECT_EQ(drive->getServedCarCount(), 0);
    run(*drive);
    EXPECT_FALSE(drive->getHappyCar()->isVisible());
}

// The stop and the leave follow the same path at any frame length: a frame that runs past a phase
// or past the end lands on the path, the stop exactly at the window (12.8 on from the stand) and
// the leave back on the stand's lane, 51.2 on from the window when paid, 102.4 when angry.
TEST_F(DriveTest, ManoeuvresLandExactlyOnTheirLaneAtAnyFrameLength) {
    struct sCase {
        u32 milliseconds;
        bool angry;
    };
    // 1/60 s, about 1/85 s, and long frames that skip one phase or the whole move.
    const sCase cases[] = {{16, false}, {12, true}, {100, false}, {144, true}, {144, false}, {250, false}, {400, true}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.milliseconds << " ms, angry " << c.angry);
        cDrive* drive = makeDrive();
        drive->addCarTime(0.0);
        const sVector2 stand = drive->getStandPosition();
        const auto step = [&] {
            frame(c.milliseconds);
            drive->step();
        };
        for (int i = 0; i < 2000 && drive->getCarState() != cDrive::CAR_AT_WINDOW; ++i) step();
        ASSERT_EQ(drive->getCarState(), cDrive::CAR_AT_WINDOW);
        const sVector2 window = drive->getCarPosition();
        EXPECT_FLOAT_EQ(window.x, stand.x + 12.8f);
        EXPECT_EQ(window.y, stand.y);

        if (c.angry) {
            drive->setMood(1);
        } else {
            waiterArrives(*drive);
            waiterArrives(*drive);
        }
        const i32 leaving = c.angry ? cDrive::CAR_LEAVING_ANGRY : cDrive::CAR_LEAVING_PAID;
        for (int i = 0; i < 2000 && drive->getCarState() != leaving; ++i) step();
        ASSERT_EQ(drive->getCarState(), leaving);
        f32 lowest = stand.y;
        while (drive->getCarState() == leaving) {
            step();
            lowest = std::max(lowest, drive->getCarPosition().y);
        }
        ASSERT_EQ(drive->getCarState(), cDrive::CAR_DRIVING_OFF);
        EXPECT_FLOAT_EQ(drive->getCarPosition().x, window.x + (c.angry ? 102.4f : 51.2f));
        EXPECT_EQ(drive->getCarPosition().y, stand.y);
        // The swing towards the street goes no further than its 85 Hz ticks take it.
        EXPECT_LE(lowest, stand.y + (c.angry ? 39.68f : 26.88f) + 0.01f);
        UI::releaseControl(drive);
    }
}

// On the shipped lanes of every world the cars keep their distance: while two cars' pictures
// share any x, the lowest third of each (its wheels, where it stands on the street) is clear of
// the other's, the waiting car's stop and leave included and at any frame length.
TEST_F(DriveTest, CarsOnTheShippedLanesKeepClearOfOneAnother) {
    for (const char* world : {"world_1", "world_2", "world_3"}) {
        const std::string file = std::string("config/game/objects/") + world + "/drive.ini";
        const iIni* shipped = resources->addIni("shipped/drive.ini", shippedassets::readShipped(file));
        const auto value = [&](const char* section, const char* key) {
            return shipped->getValue(LMH::String(section), LMH::String(key)).toUtf8();
        };
        const sPoint size = shippedassets::pngSize(shippedassets::assetsFolder() + value("CAR_HAPPY", "picture"));
        ASSERT_GT(size.y, 0) << file;
        for (u32 milliseconds : {16u, 144u}) {
            SCOPED_TRACE(file + " at " + std::to_string(milliseconds) + " ms");
            // Passing cars every half second, one car after another at the window.
            std::string ini = driveIni();
            ini.replace(ini.find("50, 60"), 6, "0.5, 0.5");
            ini.replace(ini.find("400, 300"), 8, value("CAR_STAND", "position"));
            ini.replace(ini.find("100, 280"), 8, value("CAR_1_START", "position"));
            ini.replace(ini.find("900, 260"), 8, value("CAR_2_START", "position"));
            cDrive* drive = makeObject<cDrive>("config/game/objects/world_1/drive.ini", ini);
            drive->setInUse(true);
            for (int car = 0; car < 4; ++car) drive->addCarTime(2.0 * car);
            // Two cars served after a wait, two left to run out of patience.
            int gone = 0;
            i32 previous = cDrive::CAR_NONE;
            const int frames = int(120 * 960 / milliseconds);
            for (int i = 0; i < frames && gone < 4; ++i) {
                frame(milliseconds);
                drive->step();
                if (drive->getCarState() == cDrive::CAR_AT_WINDOW && gone < 2 && drive->getMood() < 7) {
                    waiterArrives(*drive);
                    waiterArrives(*drive);
                }
                if (previous != cDrive::CAR_NONE && drive->getCarState() == cDrive::CAR_NONE) ++gone;
                previous = drive->getCarState();
                std::vector<sVector2> cars;
                if (drive->getCarState() != cDrive::CAR_NONE) cars.push_back(drive->getCarPosition());
                for (i32 p = 0; p < 2; ++p)
                    if (drive->isPassingCarMoving(p)) cars.push_back(drive->getPassingCarPosition(p));
                for (size_t a = 0; a < cars.size(); ++a)
                    for (size_t b = a + 1; b < cars.size(); ++b) {
                        if (std::fabs(cars[a].x - cars[b].x) >= f32(size.x)) continue;
                        // Each stands on the street from its lower edge up a third of its height.
                        ASSERT_GE(std::fabs(cars[a].y - cars[b].y), f32(size.y) / 3.0f)
                            << "cars at (" << cars[a].x << ", " << cars[a].y << ") and (" << cars[b].x << ", "
                            << cars[b].y << "), car state " << drive->getCarState();
                    }
            }
            EXPECT_EQ(gone, 4);
            UI::releaseControl(drive);
        }
    }
}

TEST_F(DriveTest, AnyOtherVisitSetsTheDriveBackToNothingWanted) {
    cDrive* drive = makeDrive();
    for (i32 state : {i32(TASK_NONE), i32(TASK_FOOD_DUE), i32(TASK_BILL)}) {
        SCOPED_TRACE(state);
        drive->setTaskState(state);
        EXPECT_EQ(drive->getTaskState(), state);
        waiterArrives(*drive);
        EXPECT_EQ(drive->getTaskState(), TASK_NONE);
        EXPECT_EQ(drive->getCarState(), cDrive::CAR_NONE);
    }
    EXPECT_EQ(userData->carsServed, 0);
    EXPECT_TRUE(playedSounds().empty());
}

TEST_F(DriveTest, TheScheduleRunsOncePerFrameAndDueCarsComeOneAfterTheOther) {
    cDrive* drive = makeDrive();
    drive->addCarTime(0.5);
    drive->addCarTime(0.5);
    // The control tree alone moves nothing: the location's step runs the schedule.
    for (int i = 0; i < 60; ++i) frame(16);
    EXPECT_DOUBLE_EQ(drive->getSchedule()[0], 0.5);
    // 0.5 s at 1/60 s: due in the 30th step (within float rounding of it).
    const int due = runUntil(*drive, cDrive::CAR_DRIVING_IN);
    EXPECT_NEAR(due, 30, 1);
    ASSERT_EQ(drive->getSchedule().size(), 1u);
    EXPECT_EQ(drive->getSchedule()[0], 0.0);

    // The second waits at 0 for the window, through the first car's whole wait.
    runUntil(*drive, cDrive::CAR_LEAVING_ANGRY);
    EXPECT_EQ(drive->getSchedule().size(), 1u);
    runUntil(*drive, cDrive::CAR_NONE);
    run(*drive);
    EXPECT_EQ(drive->getCarState(), cDrive::CAR_DRIVING_IN);
    EXPECT_TRUE(drive->getSchedule().empty());
}

TEST_F(DriveTest, ClosedDriveStartsNoCarAndShowsTheClosedWindow) {
    cDrive* drive = makeDrive();
    drive->setInUse(false);
    EXPECT_FALSE(drive->getWindowBack()->isVisible());
    EXPECT_TRUE(drive->getClosedWindowBack()->isVisible());
    drive->addCarTime(0.0);
    run(*drive, 5);
    EXPECT_EQ(drive->getCarState(), cDrive::CAR_NONE);
    drive->setInUse(true);
    EXPECT_TRUE(drive->getWindowBack()->isVisible());
    run(*drive);
    EXPECT_EQ(drive->getCarState(), cDrive::CAR_DRIVING_IN);
}

TEST_F(DriveTest, MoodRunsOutUnlessTheWaiterIsOnHisWay) {
    userData->mode = eGameMode::ENDLESS;
    userData->endlessRestaurant = 1;
    userData->lives = 3;
    userData->cash = 30;
    userData->lostCustomerCashChange = -50;
    cDrive* drive = makeDrive();
    runUntil(*drive, cDrive::CAR_AT_WINDOW, 200 * 60);

    // A marker for the drive holds the wait.
    cGMWaypointQueue queue;
    location->waiterQueue = &queue;
    cGMWaypoint* marker = queue.push(*drive);
    const f32 held = drive->getWaitTimer();
    run(*drive, 120);
    EXPECT_EQ(drive->getWaitTimer(), held);
    EXPECT_EQ(drive->getMood(), 9);
    queue.remove(marker);

    // One mood step a second: mood 5 after four, the angry face and one signal.
    runUntil(*drive, cDrive::CAR_AT_WINDOW, 1);
    while (drive->getMood() > 5) run(*drive);
    EXPECT_EQ(drive->getCarFace(), 1);
    EXPECT_EQ(count("CAR_SIGNAL_2"), 1);
    run(*drive);
    EXPECT_TRUE(drive->getAngryCar()->isVisible());
    EXPECT_FALSE(drive->getHappyCar()->isVisible());

    runUntil(*drive, cDrive::CAR_LEAVING_ANGRY, 6 * 60);
    EXPECT_EQ(drive->getMood(), 0);
    EXPECT_EQ(drive->getTaskState(), TASK_NONE);
    EXPECT_EQ(userData->cash, 0);
    EXPECT_EQ(userData->carsLost, 1);
    EXPECT_EQ(userData->lives, 2);
    EXPECT_EQ(count("CAR_SIGNAL_2"), 1);
    runUntil(*drive, cDrive::CAR_DRIVING_OFF);
    EXPECT_NEAR(drive->getCarPosition().y, drive->getStandPosition().y, 0.5f);
}

TEST_F(DriveTest, EndlessRefillDrawsTheFirstTimeFromTheFirstEightThenAddsOnFromAll) {
    userData->mode = eGameMode::ENDLESS;
    userData->endlessRestaurant = 1;
    userData->lives = 3;
    cDrive* drive = makeDrive();
    run(*drive);
    const std::vector<f64>& schedule = drive->getSchedule();
    ASSERT_EQ(schedule.size(), 4u);
    // The times are 100 + index; each later entry adds on to the one before.
    EXPECT_GE(schedule[0], 100.0 - 0.1);
    EXPECT_LT(schedule[0], 108.0);
    std::vector<int> drawn{int(std::lround(schedule[0] + 1.0 / 60.0)) - 100};
    for (size_t i = 1; i < schedule.size(); ++i) {
        const f64 gap = schedule[i] - schedule[i - 1];
        EXPECT_GE(gap, 100.0);
        EXPECT_LE(gap, 115.0);
        drawn.push_back(int(std::lround(gap)) - 100);
    }
    // No time is drawn twice before the marks are cleared.
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j) EXPECT_NE(drawn[i], drawn[j]);
    // No refill while two or more are scheduled, nor once the chances are gone.
    run(*drive);
    EXPECT_EQ(schedule.size(), 4u);
    userData->lives = 0;
    cDrive* second = makeDrive();
    run(*second);
    EXPECT_TRUE(second->getSchedule().empty());
}

TEST_F(DriveTest, PassingCarsWaitTheirIntervalCrossTheRoadAndWaitAgain) {
    std::string ini = driveIni();
    ini.replace(ini.find("50, 60"), 6, "2, 2");
    cDrive* drive = makeObject<cDrive>("config/game/objects/world_1/drive.ini", ini);
    // 2 s at 60 frames a second, then the first drives right and the second left at 300 px/s.
    run(*drive, 119);
    for (i32 i = 0; i < 2; ++i) {
        EXPECT_FALSE(drive->isPassingCarMoving(i));
        EXPECT_FALSE(drive->getPassingCar(i)->isVisible());
    }
    run(*drive, 2);
    for (i32 i = 0; i < 2; ++i) ASSERT_TRUE(drive->isPassingCarMoving(i)) << i;
    run(*drive, 60);
    EXPECT_NEAR(drive->getPassingCarPosition(0).x, 100.0f + 300.0f, 6.0f);
    EXPECT_NEAR(drive->getPassingCarPosition(1).x, 900.0f - 300.0f, 6.0f);
    EXPECT_EQ(drive->getPassingCarPosition(0).y, 280.0f) << "on its own lane";
    EXPECT_EQ(drive->getPassingCarPosition(1).y, 260.0f);
    // The pictures follow in the next frame's update, a frame's 5 px behind.
    EXPECT_NEAR(drive->getPassingCar(0)->getPosition().x, drive->getPassingCarPosition(0).x - 5.0f, 0.01f);
    EXPECT_TRUE(drive->getPassingCar(1)->isVisible());
    EXPECT_FALSE(drive->getPassingCar(0)->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    EXPECT_TRUE(drive->getPassingCar(1)->isTransformFlag(UI::TRANSFORM_MIRROR_Y)) << "the second faces left";
    // 800 px take 2.67 s: past the other's start each goes back to its own and waits again.
    run(*drive, 110);
    for (i32 i = 0; i < 2; ++i) {
        EXPECT_FALSE(drive->isPassingCarMoving(i)) << i;
        run(*drive);
        EXPECT_FALSE(drive->getPassingCar(i)->isVisible()) << i;
    }
    EXPECT_EQ(drive->getPassingCarPosition(0).x, 100.0f);
    EXPECT_EQ(drive->getPassingCarPosition(1).x, 900.0f);
    // A car at the window keeps no one off the road.
    drive->setInUse(true);
    drive->addCarTime(0.0);
    run(*drive, 121);
    EXPECT_TRUE(drive->isPassingCarMoving(0));
    EXPECT_TRUE(drive->isPassingCarMoving(1));
}

TEST_F(DriveTest, PassingCarsWaitARandomTimeWithinTheInterval) {
    for (int seed : {1, 2, 3}) {
        randomSeed(u32(seed));
        cDrive* drive = makeDrive();  // every 50 to 60 s
        int first = 0;
        while (!drive->isPassingCarMoving(0) && first < 61 * 60) {
            run(*drive);
            ++first;
        }
        EXPECT_GE(first, 50 * 60 - 1) << seed;
        EXPECT_LE(first, 60 * 60 + 1) << seed;
        UI::releaseControl(drive);
    }
}

TEST_F(DriveTest, EngineSoundKeysAndVolumeFactor) {
    struct sCase {
        const char* keys;
        f32 volume;
        f32 referenceDistance;
    };
    // Without a sound player a missing reference distance is 0; a negative one is never kept.
    const sCase cases[] = {
        {"", 1.0f, 0.0f},
        {"volume = 40\nref_distance = 120\n", 0.4f, 120.0f},
        {"ref_distance = -1\n", 1.0f, 0.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.keys);
        cDrive* drive = makeDrive(c.keys);
        EXPECT_FLOAT_EQ(drive->getEngineVolume(), c.volume);
        EXPECT_FLOAT_EQ(drive->getEngineReferenceDistance(), c.referenceDistance);
    }
    EXPECT_EQ(cDrive::engineVolumeFactor(true), 0.0f);
    EXPECT_EQ(cDrive::engineVolumeFactor(false), audio::soundVolume());
}

}  // namespace
