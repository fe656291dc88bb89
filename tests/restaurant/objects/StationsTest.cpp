/*
 * Tests the drink, snack and trash stations by stepping the level fixture's 100 ms frames and
 * simulating waiter arrivals. Each object is built from the same generated INI, so the frame
 * counts in the tests follow from its animation lengths. The drink station's brewing time shrinks
 * with the endless-mode upgrade level. The snack station accepts every task code and restarts
 * WORK. The trash plays one sound per throw. Visual states are checked at once, while the texture
 * is checked a frame later because it lags behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "restaurant/LevelFixture.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Stations.h"
#include "ui/Picture.h"

namespace {

using levelfixture::LevelTest;
using levelfixture::playedSounds;

// A looped IDLE of 0.15 s (it comes round in the second 100 ms frame), a WORK of 0.4 s played
// once, and HOVER and ACTIVE; each state has its own texture.
std::string stationIni(const std::string& common) {
    // The MOOD section gives every station made from this text an inc_mood_point of 2, which the
    // drink-station test reads back.
    std::string text = "[COMMON]\n" + common + "[MOOD]\ninc_mood_point = 2\n";
    text += "[IDLE]\npicture = st/idle.png\nanim_frame_size = 32,32\nanim_frame_count = 3\n"
            "anim_frame_delay = 0.05\nanim_looped = 1\n";
    text += "[WORK]\npicture = st/work.png\nanim_frame_size = 32,32\nanim_frame_count = 4\n"
            "anim_frame_delay = 0.1\nanim_looped = 0\n";
    // The HOVER and ACTIVE paths are built from the section name, so they match the upper-case
    // texture names registered in SetUp.
    for (const char* state : {"HOVER", "ACTIVE"})
        text += std::string("[") + state + "]\npicture = st/" + state + ".png\nanim_frame_size = 32,32\n";
    return text;
}

class StationsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The drink station's upgrade step is 0.2 s; the expected times in
        // DrinkTimeFollowsTheModeAndTheUpgradeLevel are derived from it.
        resources->addIni(kUpgradesIni, "[DRINK_STATION]\nupgrade_value = 0.2\n");
        // Each texture is 128 px wide, which holds four 32 px frames, enough for WORK's four-frame
        // strip.
        for (const char* texture : {"st/idle.png", "st/work.png", "st/HOVER.png", "st/ACTIVE.png"})
            resources->addTexture(texture, 128, 32);
    }
    cDrinkStation* makeDrinkStation(f32 timeComplete) {
        // std::to_string writes six decimals, so 0.25 becomes "0.250000" in the INI text.
        return makeObject<cDrinkStation>("drink_station.ini",
                                         stationIni("time_complete = " + std::to_string(timeComplete) + "\n"));
    }
    // The texture on the body: a change of state reaches the picture at the next frame.
    static std::string shown(const iGMObject& object) {
        return object.getPicture()->getAnimation().getSource().toUtf8();
    }
    // Checks state, table and count together, so a failure shows which of the three task integers
    // is off.
    static void expectTask(const iGMObject& object, i32 state, i32 table, i32 count) {
        EXPECT_EQ(object.getTaskState(), state);
        EXPECT_EQ(object.getTaskTable(), table);
        EXPECT_EQ(object.getTaskCount(), count);
    }
};

TEST_F(StationsTest, DrinkTimeFollowsTheModeAndTheUpgradeLevel) {
    struct sCase {
        const char* name;
        eGameMode mode;
        i32 level;
        f32 timeComplete;
        f32 drinkTime;
        int readyFrame;  // 100 ms frames; brewing stops in the frame after the timer reaches the time
    };
    // The upgrade step is 0.2 s.
    const sCase cases[] = {
        {"career ignores the level", eGameMode::CAREER, 3, 0.65f, 0.65f, 8},
        {"endless level 1", eGameMode::ENDLESS, 1, 0.65f, 0.65f, 8},
        {"endless level 2", eGameMode::ENDLESS, 2, 0.65f, 0.45f, 6},
        {"endless level 3", eGameMode::ENDLESS, 3, 0.65f, 0.25f, 4},
        {"endless time 0", eGameMode::ENDLESS, 3, 0.4f, 0.0f, 1},
        {"endless time below 0", eGameMode::ENDLESS, 3, 0.3f, -0.1f, 1},
        {"career time 0", eGameMode::CAREER, 1, 0.0f, 0.0f, 1},
    };
    // In endless mode the time is time_complete minus 0.2 per level above 1. For example, level 3
    // gives 0.65 - 0.4 = 0.25; the timer passes it at 0.3 s in frame 3, so the drink is ready in
    // frame 4. A time of 0 or below is ready in the first frame.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        userData->mode = c.mode;
        // Mode and level are set before the station is made, so each case's station is built with
        // its own values.
        userData->upgradeLevels[i32(eUpgrade::DRINK_STATION)] = c.level;
        cDrinkStation* station = makeDrinkStation(c.timeComplete);
        EXPECT_NEAR(station->getDrinkTime(), c.drinkTime, 1e-5f);
        for (int f = 1; f < c.readyFrame; ++f) {
            frame(100);
            // ASSERT stops the whole test at the first frame that turns ready too early.
            ASSERT_EQ(station->getTaskState(), TASK_NONE) << "frame " << f;
        }
        frame(100);
        expectTask(*station, TASK_DRINK_READY, 0, 1);
        // This case's station is released before the next case makes its own.
        UI::releaseControl(station);
    }
}

TEST_F(StationsTest, DrinkStationShowsWorkWhileBrewingAndTheNextBrewStartsFromZero) {
    cDrinkStation* station = makeDrinkStation(0.25f);
    EXPECT_EQ(station->getIncMoodPoint(), 2);
    expectTask(*station, TASK_NONE, 0, 1);
    EXPECT_EQ(station->getVisualState(), i32(eVisualState::IDLE));

    // Brewing: WORK, even under the mouse.
    station->setHovered(true);
    // With 0.25 s to brew, frames 1 to 3 (timer 0.1, 0.2, 0.3) keep WORK, and frame 4 makes the
    // drink ready.
    frame(100);
    EXPECT_EQ(station->getVisualState(), i32(eVisualState::WORK));
    station->setHovered(false);
    frame(100);
    EXPECT_EQ(shown(*station), "st/work.png");
    frame(100);
    EXPECT_EQ(station->getTaskState(), TASK_NONE);

    // Ready: ACTIVE, HOVER under the mouse; the timer stands.
    frame(100);
    expectTask(*station, TASK_DRINK_READY, 0, 1);
    EXPECT_EQ(station->getVisualState(), i32(eVisualState::ACTIVE));
    EXPECT_EQ(station->getBrewTime(), 0.0f);
    station->setHovered(true);
    frame(100);
    EXPECT_EQ(station->getVisualState(), i32(eVisualState::HOVER));
    station->setHovered(false);
    frame(100);
    // The texture still shows HOVER because the picture follows the state one frame late, while
    // the state is already back to ACTIVE.
    EXPECT_EQ(shown(*station), "st/HOVER.png");
    EXPECT_EQ(station->getVisualState(), i32(eVisualState::ACTIVE));
    EXPECT_EQ(station->getBrewTime(), 0.0f);

    // The waiter takes the drink: the next one brews from 0 for the whole time.
    waiterArrives(*station);
    frame(100);
    EXPECT_EQ(station->getVisualState(), i32(eVisualState::WORK));
    // The timer shows 0.1, not a value carried over from the first brew, so the drink is again
    // ready in the fourth frame.
    EXPECT_NEAR(station->getBrewTime(), 0.1f, 1e-5f);
    frame(100);
    frame(100);
    EXPECT_EQ(station->getTaskState(), TASK_NONE);
    frame(100);
    EXPECT_EQ(station->getTaskState(), TASK_DRINK_READY);
}

TEST_F(StationsTest, AnyCodeOnTheSnackStationKeepsSnacksAndReplaysWork) {
    cSnackStation* station = makeObject<cSnackStation>("snack_station.ini", stationIni(""));
    EXPECT_EQ(station->getTaskState(), TASK_SNACK);
    EXPECT_EQ(station->getVisualState(), i32(eVisualState::IDLE));
    // From the second code on WORK is already playing: it must start over.
    for (i32 code : {i32(TASK_NONE), i32(TASK_FOOD_READY), i32(TASK_SNACK), i32(TASK_SERVED), 99}) {
        SCOPED_TRACE(code);
        station->setTaskTable(4);
        // Every code, even TASK_NONE and the unknown 99, is accepted and turned back into
        // TASK_SNACK with table 0 and count 1.
        EXPECT_TRUE(station->setTaskState(code));
        expectTask(*station, TASK_SNACK, 0, 1);
        EXPECT_EQ(station->getVisualState(), i32(eVisualState::WORK));
        frame(100);
        EXPECT_EQ(shown(*station), "st/work.png");
        // An animation time of 0.1 after one frame shows WORK restarted; without the restart,
        // later codes would see 0.3, since two frames pass per code.
        EXPECT_NEAR(station->getPicture()->getAnimationTime(), 0.1f, 1e-5f);
        frame(100);
    }
}

TEST_F(StationsTest, WorkPlaysOnceThenIdleAndOnlyTheSnackStationShowsHoverOrActive) {
    struct sCase {
        const char* name;
        bool trash;
        bool hovered, highlighted;
        eVisualState after;
        const char* texture;
    };
    const sCase cases[] = {
        {"snack station", false, false, false, eVisualState::IDLE, "st/idle.png"},
        {"snack station hovered", false, true, true, eVisualState::HOVER, "st/HOVER.png"},
        {"snack station highlighted", false, false, true, eVisualState::ACTIVE, "st/ACTIVE.png"},
        {"trash hovered and highlighted", true, true, true, eVisualState::IDLE, "st/idle.png"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives both branches of the conditional the same pointer type.
        iGMObject* object = c.trash ? static_cast<iGMObject*>(makeObject<cTrash>("trash.ini", stationIni("")))
                                    : makeObject<cSnackStation>("snack_station.ini", stationIni(""));
        object->setHovered(c.hovered);
        object->setHighlighted(c.highlighted);
        waiterArrives(*object);
        // Three frames (0.3 s) keep the 0.4 s WORK playing; three more (0.6 s) end it.
        for (int f = 0; f < 3; ++f) frame(100);
        EXPECT_EQ(object->getVisualState(), i32(eVisualState::WORK));
        for (int f = 0; f < 3; ++f) frame(100);
        // For the snack station, hovered wins over highlighted; the trash goes back to IDLE
        // whatever its flags.
        EXPECT_EQ(object->getVisualState(), i32(c.after));
        EXPECT_EQ(shown(*object), c.texture);
        UI::releaseControl(object);
    }
}

TEST_F(StationsTest, TwoThrowsInConsecutiveFramesPlayTwoSoundsAndKeepWork) {
    // After one idle frame the throw lands in the frame the idle loop comes round.
    for (int idleFrames : {0, 1}) {
        SCOPED_TRACE(idleFrames);
        playedSounds().clear();
        cTrash* trash = makeObject<cTrash>("trash.ini", stationIni(""));
        expectTask(*trash, TASK_TRASH, 0, 1);
        for (int f = 0; f < idleFrames; ++f) frame(100);
        for (int throwNumber = 1; throwNumber <= 2; ++throwNumber) {
            waiterArrives(*trash);
            frame(100);
            // Each throw adds exactly one WAITER_THROW, so after throw n the list holds n copies.
            EXPECT_EQ(playedSounds(), std::vector<std::string>(size_t(throwNumber), "WAITER_THROW"));
            expectTask(*trash, TASK_TRASH, 0, 1);
            EXPECT_EQ(trash->getVisualState(), i32(eVisualState::WORK));
        }
        frame(100);
        EXPECT_EQ(shown(*trash), "st/work.png");
        EXPECT_EQ(trash->getVisualState(), i32(eVisualState::WORK));
        // The extra frame plays no further sound.
        EXPECT_EQ(playedSounds().size(), 2u);
        UI::releaseControl(trash);
    }
}

}  // namespace
