/*
 * Builds cPodium objects from a generated ini and steps them in 100 ms frames on a game timer
 * running at speed 1.25. The tests check the charge, ready, perform and close cycle, the items
 * sliding in and out, and the song length and single mood raise by mode and upgrade level. They
 * also check the light colour of each phase and which speaker pair cSpeakers shows for each mood
 * level. podiumIni fixes every timing and position, so expected values can be worked out by hand;
 * the tests read results through the podium's getters and the sound log.
 */
#include <gtest/gtest.h>

#include <string>

#include "restaurant/SeatingScene.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Speakers.h"

namespace {

using levelfixture::playedSounds;
using seatingscene::groupRecord;
using seatingscene::lineIni;
using seatingscene::SeatingTest;

// 100 ms frames on a game timer running 1.25 times as fast: 0.125 s of game time, exact in
// binary, so every timer meets its thresholds exactly.
const u32 kPodiumFrameMs = 100;
// 0.1 s × 1.25 of game time per frame: 8 frames make 1 s, 80 make 10 s, and 160 make the default
// 20 s charge.
const f32 kDt = 0.125f;

// Items wait 400 px above their places (100, 0), (200, 0), (300, 0). The lights have no curves
// while charging; while ready red climbs 51 a second, green sits below 0 and blue above 255;
// while performing red is 255 at 0 and falls towards -10.
std::string podiumIni(f32 ready, f32 appear, f32 generic, f32 song) {
    // std::to_string writes six decimals, so a ready time of 20 becomes ready_time = 20.000000.
    std::string text = "[COMMON]\nready_time = " + std::to_string(ready) + "\nappear_effect_time = " +
                       std::to_string(appear) + "\ndisappear_effect_time = 1.5\ngeneric_time = " +
                       std::to_string(generic) + "\nbear_song = " + std::to_string(song) + "\n";
    text += "[MOOD]\ninc_mood_point = 2\n";
    // Section k (1 to 3) places its item at (100k, 0), starting from (100k, -400). getItem is
    // 0-based, so index 0 is PICTURE_ITEM_1.
    for (int k = 1; k <= 3; ++k)
        text += "[PICTURE_ITEM_" + std::to_string(k) + "]\npicture = pd/item.png\nposition = " +
                std::to_string(100 * k) + ",0\nposition_out_of_screen = " + std::to_string(100 * k) + ",-400\n";
    // A light's curve time is shifted back by its phase times the delay: 0.5 s while ready, which
    // reads the idle curves, and 0.2 s while performing, which reads the active ones.
    text += "[LIGHT_EFFECT]\ncurve = lights\nidle_folder = idle\nactive_folder = active\ndisappear_folder = idle\n"
            "appear_delay = 0.1\nidle_delay = 0.5\nactive_delay = 0.2\ndisappear_delay = 0\n";
    text += "[PICTURE_LIGHT]\npicture = pd/light.png\nposition = 0,-50\n";
    // Keys v1 to v11 sit at (10v, 5). Added to the light picture's (0, -50), they put light p at
    // (10(p+1), -45).
    for (int v = 1; v <= 11; ++v) text += "v" + std::to_string(v) + " = " + std::to_string(10 * v) + ",5\n";
    text += "[IDLE]\npicture = pd/idle.png\n[ACTIVE]\npicture = pd/active.png\n[HOVER]\npicture = pd/hover.png\n";
    return text;
}

class PodiumTest : public SeatingTest {
protected:
    void SetUp() override {
        SeatingTest::SetUp();
        gameTimer->setSpeed(1.25f);
        // PODIUM's value 2 is the step that endless mode takes off per level above 1: at level 3,
        // 10 - 2 × 2 = 6 s of song.
        resources->addIni(kUpgradesIni, "[MOOD]\nupgrade_value = 0.5\n[PODIUM]\nupgrade_value = 2\n");
        for (const char* name : {"pd/item.png", "pd/light.png", "pd/idle.png", "pd/active.png", "pd/hover.png",
                                 "sp/1l.png", "sp/1r.png", "sp/2l.png", "sp/2r.png", "sp/3l.png", "sp/3r.png"})
            resources->addTexture(name, 16, 16);
        // Red goes from 0 to 510 over 10 s, which is 51 a second on the 0–255 scale, so the
        // light's red is t / 5. Green at -100 and blue at 300 come out as 0 and 1.
        resources->addCurve("lights", "idle.red", {{0.0f, 0.0f}, {10.0f, 510.0f}});
        resources->addCurve("lights", "idle.green", {{0.0f, -100.0f}, {10.0f, -100.0f}});
        resources->addCurve("lights", "idle.blue", {{0.0f, 300.0f}, {10.0f, 300.0f}});
        // Only red has an active curve, running from 0 at t -10 to 255 at t 0, so t -1 gives 0.9.
        // Green stays 1 while performing.
        resources->addCurve("lights", "active.red", {{-10.0f, 0.0f}, {0.0f, 255.0f}});
    }
    cPodium* makePodium(f32 ready = 20.0f, f32 appear = 3.0f, f32 generic = 4.0f, f32 song = 10.0f) {
        return makeObject<cPodium>("podium.ini", podiumIni(ready, appear, generic, song));
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame(kPodiumFrameMs);
    }
    // Frames until the podium is ready, at most the limit.
    void untilReady(cPodium& podium, int limit = 1000) {
        // Stops as soon as READY is reached, so the frames spent here depend on ready_time. The
        // assert fails the test if the limit runs out first.
        for (int i = 0; i < limit && podium.getState() != cPodium::READY; ++i) frame(kPodiumFrameMs);
        ASSERT_EQ(podium.getState(), cPodium::READY);
    }
    static f32 itemY(const cPodium& podium, int k) { return podium.getItem(k)->getPosition().y; }
};

TEST_F(PodiumTest, ChargesShowsItemsOnePerSecondPerformsAndCloses) {
    cPodium* podium = makePodium();
    EXPECT_EQ(podium->getTaskState(), TASK_NONE);
    // 20 s of charging; the items come in during seconds 17 to 20, item k in second 17 + k.
    for (int f = 1; f <= 160; ++f) {
        frame(kPodiumFrameMs);
        const f32 t = f32(f) * kDt;
        // The last frame, 160 × 0.125 = 20 s, already switches to READY, so the charging checks
        // skip it.
        if (f < 160) {
            ASSERT_EQ(podium->getState(), cPodium::CHARGING) << t;
            ASSERT_EQ(podium->getTaskState(), TASK_NONE) << t;
        }
        // The appear timer counts the frames from the one that reaches 17 s.
        const f32 appeared = t >= 17.0f && f < 160 ? t - 17.0f + kDt : (f == 160 ? 3.0f : 0.0f);
        for (int k = 0; k < 3; ++k) {
            // Item k moves during its own second of the 3 s appear. At f 144 (t 18, appeared
            // 1.125), item 0 is at 0, item 1 at -400 + 400 × 0.125 = -350, and item 2 is still at
            // -400.
            const f32 part = std::min(1.0f, std::max(0.0f, appeared - f32(k)));
            ASSERT_FLOAT_EQ(itemY(*podium, k), -400.0f + 400.0f * part) << "item " << k << " at " << t;
        }
    }
    EXPECT_EQ(podium->getState(), cPodium::READY);
    // Readiness hands out a perform task with table 0 and count 1.
    EXPECT_EQ(podium->getTaskState(), TASK_PERFORM);
    EXPECT_EQ(podium->getTaskTable(), 0);
    EXPECT_EQ(podium->getTaskCount(), 1);
    EXPECT_TRUE(podium->isHighlighted());
    EXPECT_EQ(podium->getVisualState(), i32(eVisualState::ACTIVE));
    frames(8);
    // Eight frames since READY give 1 s: the timer counts up from 0 while ready.
    EXPECT_FLOAT_EQ(podium->getStateTimer(), 1.0f);

    podium->startPerformance();
    // 79 frames are 9.875 s. The state timer stays at 0 throughout the performance.
    frames(79);
    EXPECT_EQ(podium->getState(), cPodium::PERFORMING);
    EXPECT_FLOAT_EQ(podium->getStateTimer(), 0.0f);
    frame(kPodiumFrameMs);  // 10 s
    EXPECT_EQ(podium->getState(), cPodium::CLOSING);
    EXPECT_EQ(podium->getTaskState(), TASK_NONE);
    EXPECT_FALSE(podium->isHighlighted());
    EXPECT_EQ(podium->getVisualState(), i32(eVisualState::IDLE));
    // 1.5 s of leaving, item 1 first.
    frames(4);
    // 0.5 s into the 1.5 s leave, the first item is fully out and the second has not moved. Each
    // item takes a third of the time, in order.
    EXPECT_FLOAT_EQ(itemY(*podium, 0), -400.0f);
    EXPECT_FLOAT_EQ(itemY(*podium, 1), 0.0f);
    // 11 frames make 1.375 s, still closing. The 12th reaches 1.5 s, and charging restarts with
    // the timer at 0 and every item back at -400.
    frames(7);
    EXPECT_EQ(podium->getState(), cPodium::CLOSING);
    frame(kPodiumFrameMs);
    EXPECT_EQ(podium->getState(), cPodium::CHARGING);
    EXPECT_FLOAT_EQ(podium->getStateTimer(), 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(itemY(*podium, k), -400.0f);
    // The next charge brings them in again.
    untilReady(*podium);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(itemY(*podium, k), 0.0f);
}

// Each case sets the mode and the PODIUM upgrade level, and builds a podium with a 1 s charge and
// a 0.5 s appear. It then counts the PERFORMING frames and notes the frame where isMoodRaised
// first turns true.
TEST_F(PodiumTest, SongLengthAndOneRaiseByModeAndLevel) {
    struct sCase {
        const char* name;
        eGameMode mode;
        i32 level;
        f32 generic;
        int songFrames;
        int raiseFrame;  // -1 none
    };
    // "bear_song" 10, upgrade step 2.
    const sCase cases[] = {
        {"career ignores the level", eGameMode::CAREER, 3, 4.0f, 80, 32},
        {"endless level 1", eGameMode::ENDLESS, 1, 4.0f, 80, 32},
        {"endless level 3 lasts 6 s", eGameMode::ENDLESS, 3, 5.0f, 48, 8},
        {"raise at the song's end", eGameMode::ENDLESS, 3, 10.0f, 48, -1},
        {"raise past the song's end", eGameMode::CAREER, 1, 12.0f, 80, -1},
    };
    // Career mode and endless level 1 keep the 10 s song (80 frames) and raise at the generic 4 s
    // (frame 32). Endless level 3 takes 4 s off both: a 6 s song (48 frames) and a raise at 5 - 4
    // = 1 s (frame 8). A raise point of 6 s in a 6 s song, or of 12 s in a 10 s song, never fires.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        userData->mode = c.mode;
        userData->upgradeLevels[i32(eUpgrade::PODIUM)] = c.level;
        cPodium* podium = makePodium(1.0f, 0.5f, c.generic);
        untilReady(*podium);
        podium->startPerformance();
        int raises = 0;
        int raisedAt = -1;
        int f = 0;
        // f < 1000 ends the loop if the podium never leaves PERFORMING.
        while (podium->getState() == cPodium::PERFORMING && f < 1000) {
            // Sampling before and after each frame counts only false-to-true changes, so a flag
            // that stays set counts as one raise.
            const bool before = podium->isMoodRaised();
            frame(kPodiumFrameMs);
            ++f;
            if (!before && podium->isMoodRaised()) {
                ++raises;
                raisedAt = f;
            }
        }
        EXPECT_EQ(f, c.songFrames);
        EXPECT_EQ(raisedAt, c.raiseFrame);
        EXPECT_EQ(raises, c.raiseFrame < 0 ? 0 : 1);
        UI::releaseControl(podium);
        UI::flushPendingReleases();
    }
}

// The line has 4 slots and a start mood of 5, and it gets two plain groups and one confirmed
// reservation. After 6 frames three groups stand in it, one of them a VIP.
TEST_F(PodiumTest, TheRaiseLiftsEveryPlainGroupOnceWithApplause) {
    resources->addIni(cPeopleList::kIni, lineIni(4));
    cPeopleList* line = new cPeopleList(location);
    line->init();
    line->setStartMood(5);
    for (int i = 0; i < 2; ++i) {
        cPeople* group = new cPeople(location, groupRecord({eColor::RED, eColor::BLUE}));
        group->init();
        line->scheduleGroup(group, kDt);
    }
    line->addReservation(2, 1, false);
    line->confirmReservation();
    cPodium* podium = makePodium(1.0f, 0.5f, 4.0f, 10.0f);
    podium->setLine(line);
    frames(6);
    ASSERT_EQ(line->getGroupCount(), 3);
    cPeople* dragged = nullptr;
    cPeople* full = nullptr;
    cPeople* vip = nullptr;
    // Slots are scanned in order. The VIP is set aside, the first plain group becomes the dragged
    // one and the second is the one set to mood 9.
    for (u32 i = 0; i < 4; ++i) {
        cPeople* group = line->getSlot(i);
        if (!group) continue;
        if (group->isVip())
            vip = group;
        else if (!dragged)
            dragged = group;
        else
            full = group;
    }
    ASSERT_TRUE(dragged && full && vip);
    // Mood 9 shows the raise leaving this group at 9 while it lifts the other plain group from 5
    // to 7.
    full->setMood(9);
    // A group held by the player still gets the raise.
    input->mouse = dragged->getMember(0)->getWorldPosition() + sVector2(0.0f, -10.0f);
    // Pressing 10 px above the first member picks the group up. It stays held until the final
    // CONTROL_LEFT_UP, so the raise happens during a drag.
    input->fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(dragged->isDragged());

    untilReady(*podium);
    podium->startPerformance();
    // Clearing the log here leaves only the sounds from the performance.
    playedSounds().clear();
    // 31 frames are 3.875 s, just short of generic_time 4.
    frames(31);
    EXPECT_EQ(dragged->getMood(), 5);
    EXPECT_TRUE(playedSounds().empty());
    frame(kPodiumFrameMs);  // 4 s: the raise point
    // inc_mood_point 2 takes the held group from 5 to 7, while the VIP stays at 5.
    EXPECT_EQ(dragged->getMood(), 7);
    EXPECT_EQ(full->getMood(), 9);
    EXPECT_EQ(vip->getMood(), 5);
    ASSERT_EQ(playedSounds().size(), 1u);
    EXPECT_EQ(playedSounds().front(), "PEOPLE_APPLAUSE_1");
    // Nothing more for the rest of the song.
    frames(48);
    // 32 + 48 = 80 frames, the full 10 s song, so the podium is closing and no second raise or
    // applause has come.
    EXPECT_EQ(podium->getState(), cPodium::CLOSING);
    EXPECT_EQ(dragged->getMood(), 7);
    EXPECT_EQ(playedSounds().size(), 1u);
    input->fire(CONTROL_LEFT_UP);
}

// With a 1 s charge, the podium is still charging after its first frame.
TEST_F(PodiumTest, LightsFollowStateTimerAndPhase) {
    cPodium* podium = makePodium(1.0f, 0.5f);
    frame(kPodiumFrameMs);
    for (int p = 0; p < cPodium::kLights; ++p) {
        const cLight& light = *podium->getLight(p);
        // Light p's phase equals its index, and each delay is multiplied by it.
        EXPECT_EQ(light.getPhase(), p);
        // Charging has no curves: every channel 1.
        const sColor& color = light.getColor();
        // Channels are read on a 0–1 scale. With no curves each one is 1, so the four sum to 4.
        EXPECT_EQ(color.r + color.g + color.b + color.a, 4.0f) << p;
        EXPECT_EQ(light.getPosition(), sVector2(10.0f * f32(p + 1), -45.0f));
    }
    untilReady(*podium);
    frames(32);  // ready for 4 s: t = 4 - 0.5 x phase; red = t / 5
    ASSERT_FLOAT_EQ(podium->getStateTimer(), 4.0f);
    // Phase 1 is 4 - 0.5 = 3.5 s in, giving 3.5 / 5 = 0.7. Phase 8 is at 0 s, giving red 0.
    const struct {
        int phase;
        f32 red;
    } ready[] = {{0, 0.8f}, {1, 0.7f}, {4, 0.4f}, {8, 0.0f}};
    for (const auto& c : ready) {
        const sColor& color = podium->getLight(c.phase)->getColor();
        // Each light's mode follows the podium's state, READY here.
        EXPECT_EQ(podium->getLight(c.phase)->getMode(), cPodium::READY);
        EXPECT_NEAR(color.r, c.red, 1e-5f) << c.phase;
        EXPECT_EQ(color.g, 0.0f);
        EXPECT_EQ(color.b, 1.0f);
        EXPECT_EQ(color.a, 1.0f);
    }
    // Performing: the timer stands at 0, so t = -0.2 x phase and the colours hold.
    podium->startPerformance();
    // Phase 5 sits at t -1, nine tenths of the way from 0 at -10 to 255 at 0.
    for (int f = 0; f < 10; ++f) {
        frame(kPodiumFrameMs);
        EXPECT_NEAR(podium->getLight(0)->getColor().r, 1.0f, 1e-5f);
        EXPECT_NEAR(podium->getLight(5)->getColor().r, 0.9f, 1e-5f);
        EXPECT_EQ(podium->getLight(5)->getColor().g, 1.0f);
    }
}

// cSpeakers reads SPEAKER_n_L and SPEAKER_n_R from the kitchen's ini. For MOOD upgrade levels 0 to
// 3, only pair n == level is visible, and level 0 shows none.
TEST_F(PodiumTest, SpeakersShowThePairOfTheMoodLevel) {
    // The kitchen's own file: its place and click area, and its picture, which is the kitchen's.
    std::string text = "[COMMON]\nposition = 300, 200\nclick_area = -50, -50, 50, -50, 50, 0, -50, 0\n"
                       "[IDLE]\npicture = pd/idle.png\n";
    // Builds six sections, SPEAKER_1_L to SPEAKER_3_R, whose pictures sp/1l.png to sp/3r.png match
    // the textures registered in SetUp.
    for (int n = 1; n <= 3; ++n)
        for (const char* side : {"L", "R"})
            text += "[SPEAKER_" + std::to_string(n) + "_" + side + "]\npicture = sp/" + std::to_string(n) +
                    (side[0] == 'L' ? "l" : "r") + ".png\n";
    cSpeakers* speakers = makeObject<cSpeakers>("kitchen.ini", text);
    // getLeft takes the 1-based pair number.
    EXPECT_EQ(speakers->getLeft(2)->getAnimation().getSource().toUtf8(), "sp/2l.png");
    for (i32 level = 0; level <= 3; ++level) {
        // The level is set before the frame, so the visibility checked below comes from that
        // frame's update.
        userData->upgradeLevels[i32(eUpgrade::MOOD)] = level;
        frame(kPodiumFrameMs);
        for (i32 n = 1; n <= 3; ++n) {
            EXPECT_EQ(speakers->getLeft(n)->isVisible(), n == level) << level << " pair " << n;
            EXPECT_EQ(speakers->getRight(n)->isVisible(), n == level) << level << " pair " << n;
        }
        // Decoration beside the kitchen: never a second kitchen, never in the way of its clicks.
        EXPECT_EQ(graphics->sprites.size(), level == 0 ? 0u : 2u) << level;
        // (300, 190) lies inside the click area (x -50 to 50, y -50 to 0 around 300, 200), yet the
        // speakers report no hit.
        EXPECT_FALSE(speakers->hitTest(sVector2(300.0f, 190.0f)));
    }
    EXPECT_EQ(speakers->getPosition(), sVector2(300.0f, 200.0f));
}

}  // namespace
