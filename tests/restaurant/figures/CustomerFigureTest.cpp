/*
 * Drives single customer figures on a stub level. The fixture registers ini text and blank
 * textures for two looks, makeFigure builds a shown figure in a chosen state, and frame() advances
 * the game by 100 ms on a timer running 1.25 times as fast. The cases check the hello wave's timer
 * and how its strip is read back, which body and leg pictures each state picks, when queued states
 * are taken, mask tints, mirroring for facing, and the loaded values, hit rectangle and release of
 * one figure. Tests that build a figure per case release it with UI::releaseControl before the
 * next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Random.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/FigureLooks.h"
#include "ui/Picture.h"

namespace {

using levelfixture::LevelTest;

// Every state's strip (body and mask each their own texture) has 3 frames over 0.3 s, played
// once, and waits 0.25 s between cycles. GIRL_1 waves for 0.5 s; MAN_1 has no hello length.
const f32 kStrip = 0.3f;
// Matches the anim_length that figureIni writes for STAND_HELLO when given true; the wave's timer
// is clamped to this value.
const f32 kHelloLength = 0.5f;
// Frames of 100 ms on a game timer running 1.25 times as fast: 0.125 s of game time, exact in
// binary, so timers reach 0 exactly.
const u32 kFigureFrameMs = 100;
// These mirror the LEGS, LEGS_GLOW and LEGS_MASK offsets in figureIni; the facing test expects
// their x to be negated when the figure is mirrored.
const sVector2 kLegsOffset(4.0f, 20.0f), kGlowOffset(5.0f, 21.0f), kLegsMaskOffset(6.0f, 22.0f);

// The state's enum name is also its ini section name and its texture's file stem, so one string
// serves both.
std::string name(ePeopleState state) { return enumNames<ePeopleState>().getName(state).toUtf8(); }

// Writes a section for a 3-frame, 10 by 10 strip at 0.1 s a frame, not looped. The 30 by 10
// textures from SetUp hold exactly these three frames, so one pass of the strip lasts 0.3 s
// (kStrip).
std::string strip(const std::string& section, const std::string& texture) {
    return "[" + section + "]\npicture = f/" + texture +
           ".png\nanim_frame_size = 10,10\nanim_frame_count = 3\nanim_frame_delay = 0.1\nanim_looped = 0\n";
}

// Writes one section per animated state with a 0.25 s wait between cycles, then a body strip and a
// mask strip for each of five directions. Every strip reads the state's own texture, so the
// picture's source names the state it shows.
std::string figureIni(bool helloLength) {
    std::string text = "[COMMON]\ntime_appear = 0.5\ntime_disappear = 0.75\n";
    for (i32 s = 0; s < cHuman::kAnimatedStates; ++s) {
        const std::string state = name(ePeopleState(s));
        text += "[" + state + "]\nanim_delay = 0.25,0.25\n";
        if (helloLength && ePeopleState(s) == ePeopleState::STAND_HELLO) text += "anim_length = 0.5\n";
        for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"}) {
            text += strip(state + direction, state);
            text += strip(state + "_MASK" + direction, state + "_MASK");
        }
    }
    // Writes empty base sections, the three leg pictures, and the chair offset and collision
    // rectangle that LoadsItsLookAndTestsItsRectangle reads back.
    text += "[BODY_BASE]\n[BODY_MASK_BASE]\n"
            "[LEGS]\npicture = f/legs.png\noffset = 4,20\n"
            "[LEGS_GLOW]\npicture = f/glow.png\noffset = 5,21\n"
            "[LEGS_MASK]\npicture = f/legs_mask.png\noffset = 6,22\n"
            "[OFFSET]\noffset_of_chair = 0,-10\ncollision_rect = -20,-100,20,0\n";
    return text;
}

class CustomerFigureTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // A fixed seed gives the same sequence to any random draw in every run.
        randomSeed(7);
        // At 1.25, a 100 ms frame is 0.125 s of game time, and every timer step in these tests
        // counts in that unit.
        gameTimer->setSpeed(1.25f);
        // Only red gets a colour key, so the tint test can show what a missing key produces.
        resources->addIni(cHuman::kPeopleIni, "[COLORS]\ncolor_red = 1,0,0,1\n");
        // Only GIRL_1 gets a hello length; MAN_1 is the look without a wave.
        resources->addIni("config/game/characters/girl_1.ini", figureIni(true));
        resources->addIni("config/game/characters/man_1.ini", figureIni(false));
        for (i32 s = 0; s < cHuman::kAnimatedStates; ++s) {
            resources->addTexture("f/" + name(ePeopleState(s)) + ".png", 30, 10);
            resources->addTexture("f/" + name(ePeopleState(s)) + "_MASK.png", 30, 10);
        }
        for (const char* texture : {"f/legs.png", "f/glow.png", "f/legs_mask.png"}) resources->addTexture(texture, 10, 10);
    }

    // Shown and in the state, as its group makes it appear.
    cHuman* makeFigure(ePeopleState state, eHumanLook look = eHumanLook::GIRL_1, eColor color = eColor::RED) {
        cHuman* figure = new cHuman(location, look, color);
        figure->init();
        // Passing through SHOWING first makes the figure active, as the loading test checks,
        // before it enters the target state.
        figure->setState(ePeopleState::SHOWING);
        figure->setState(state);
        return figure;
    }
    // The state whose strip the picture shows.
    static std::string shown(const UI::cPicture* picture) {
        // The animation source is the texture path, for example f/STAND_HELLO.png, so it
        // identifies the state whose strip is playing.
        return picture->getAnimation().getSource().toUtf8();
    }
    void hoveredFrames(cHuman& figure, int count) {
        for (int i = 0; i < count; ++i) {
            // Hover is set again before each frame, so the figure is hovered during every one of
            // the count frames.
            figure.setHovered(true);
            frame(kFigureFrameMs);
        }
    }
};

TEST_F(CustomerFigureTest, HelloWaveClampsWhileHoveredAndRunsBackToWhereItCameFrom) {
    struct sCase {
        const char* name;
        int hovered;  // frames
        std::vector<ePeopleState> queued;  // pushed once the pointer has gone
        ePeopleState back;
    };
    // At 0.125 s a frame, 8 hovered frames make 1.0 s, which is past the 0.5 s wave; 2 frames make
    // 0.25 s, half of the wave.
    const sCase cases[] = {
        {"longer than the wave: clamps, back to the previous state", 8, {}, ePeopleState::STAND_ANGRY_1},
        {"part of the wave, then the last queued state",
         2,
         {ePeopleState::STAND_ANGRY_2, ePeopleState::STAND_HAPPY},
         ePeopleState::STAND_HAPPY},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cHuman* figure = makeFigure(ePeopleState::STAND_ANGRY_1);
        hoveredFrames(*figure, c.hovered);
        EXPECT_EQ(figure->getState(), ePeopleState::STAND_HELLO);
        EXPECT_EQ(figure->getPreviousState(), ePeopleState::STAND_ANGRY_1);
        EXPECT_EQ(shown(figure->getBody()), "f/STAND_HELLO.png");
        // Computes the expected timer: 8 × 0.125 = 1.0 is clamped to 0.5, while 2 × 0.125 = 0.25
        // is kept as is.
        const f32 waved = std::min(f32(c.hovered) * 0.125f, kHelloLength);
        EXPECT_FLOAT_EQ(figure->getHelloTimer(), waved);
        if (c.hovered * 0.125f > kHelloLength) {
            // Once the timer is clamped, the strip stays on its last moment, 0.3 s, until the
            // pointer leaves.
            EXPECT_FLOAT_EQ(figure->getBody()->getAnimationTime(), kStrip) << "held at the wave's end";
        }

        // The states are queued during the wave; the second case queues two states and expects
        // only the last one to be taken, with the queue left empty.
        for (ePeopleState state : c.queued) figure->pushState(state);
        // The wave follows the timer down: in each frame the body starts from timer / length of
        // the strip, then plays on by the frame.
        const int down = int(waved / 0.125f + 0.5f);
        for (int i = 1; i <= down; ++i) {
            const f32 timer = figure->getHelloTimer();
            frame(kFigureFrameMs);
            ASSERT_EQ(figure->getState(), ePeopleState::STAND_HELLO) << "frame " << i;
            EXPECT_FLOAT_EQ(figure->getHelloTimer(), timer - 0.125f);
            // A worked example for the clamped case: timers of 0.5 and 0.375 give 0.425 and 0.35,
            // both held at 0.3; a timer of 0.25 gives 0.275, and 0.125 gives 0.2.
            EXPECT_NEAR(figure->getBody()->getAnimationTime(), std::min(timer / kHelloLength * kStrip + 0.125f, kStrip),
                        1e-5f);
            // The mask must read exactly the same moment as the body.
            EXPECT_EQ(figure->getBodyMask()->getAnimationTime(), figure->getBody()->getAnimationTime());
        }
        // The frame after the timer reaches 0 leaves the wave, ending in the state the case
        // expects in back.
        frame(kFigureFrameMs);
        EXPECT_EQ(figure->getState(), c.back);
        EXPECT_EQ(shown(figure->getBody()), "f/" + name(c.back) + ".png");
        EXPECT_EQ(shown(figure->getBodyMask()), "f/" + name(c.back) + "_MASK.png");
        EXPECT_TRUE(figure->getQueuedStates().empty());
        UI::releaseControl(figure);
    }
}

TEST_F(CustomerFigureTest, WithoutAHelloLengthThereIsNoWave) {
    cHuman* figure = makeFigure(ePeopleState::STAND_WAIT, eHumanLook::MAN_1);
    // MAN_1's ini has no anim_length, so the loaded hello length is 0.
    EXPECT_EQ(figure->getHelloLength(), 0.0f);
    hoveredFrames(*figure, 3);
    EXPECT_EQ(figure->getState(), ePeopleState::STAND_WAIT) << "hovering starts no wave";

    // Sent the wave all the same, it shows the strip's start and goes back.
    figure->setState(ePeopleState::STAND_HELLO);
    // With a length of 0, the timer / length reading of the wave would divide by zero; this frame
    // checks that the figure still returns at once and keeps a finite animation time.
    frame(kFigureFrameMs);
    EXPECT_EQ(figure->getState(), ePeopleState::STAND_WAIT);
    EXPECT_TRUE(std::isfinite(figure->getBody()->getAnimationTime()));
    EXPECT_EQ(figure->getHelloTimer(), 0.0f);
}

// What the pictures show for a state, by the held mark and the chair.
// With the level's looks, every figure of a look shares one reading of its file.
TEST_F(CustomerFigureTest, StatesChooseTheirAnimationAndLegs) {
    struct sCase {
        ePeopleState state;
        bool held;
        i32 chair;
        ePeopleState shows;
        bool legs, glow, legsMask;
    };
    // A held figure shows the wave when standing and the glow strip when seated, and only the
    // seated glow case swaps the legs for the glow picture. Exits pick STAND_VERY_ANGRY without a
    // chair and the seated ending with one; the case on chair 2 shows no leg pictures.
    const sCase cases[] = {
        {ePeopleState::STAND_WAIT, false, -1, ePeopleState::STAND_WAIT, false, false, false},
        {ePeopleState::STAND_ANGRY_2, true, -1, ePeopleState::STAND_HELLO, false, false, false},
        {ePeopleState::SIT_EAT, false, 1, ePeopleState::SIT_EAT, true, false, true},
        {ePeopleState::SIT_WAIT, true, 1, ePeopleState::SIT_GLOW, false, true, true},
        {ePeopleState::EXIT_ANGRY, false, -1, ePeopleState::STAND_VERY_ANGRY, false, false, false},
        {ePeopleState::EXIT_ANGRY, false, 2, ePeopleState::SIT_ANGRY, false, false, false},
        {ePeopleState::EXIT_HAPPY, false, 0, ePeopleState::SIT_HAPPY, true, false, true},
    };
    cFigureLooks looks;
    // The same cases run twice, first with each figure reading its own file and then with the
    // level's shared looks.
    for (const bool levelLooks : {false, true})
    for (const sCase& c : cases) {
        SCOPED_TRACE(name(c.state) + (c.held ? " held" : "") + " chair " + std::to_string(c.chair) +
                     (levelLooks ? " with the level's looks" : ""));
        location->figureLooks = levelLooks ? &looks : nullptr;
        cHuman* figure = makeFigure(ePeopleState::STAND_WAIT);
        figure->setHeld(c.held);
        figure->setChairIndex(c.chair);
        figure->setState(c.state);
        EXPECT_EQ(shown(figure->getBody()), "f/" + name(c.shows) + ".png");
        EXPECT_EQ(shown(figure->getBodyMask()), "f/" + name(c.shows) + "_MASK.png");
        EXPECT_TRUE(figure->getBody()->isVisible());
        EXPECT_TRUE(figure->getBodyMask()->isVisible());
        EXPECT_EQ(figure->getLegs()->isVisible(), c.legs);
        EXPECT_EQ(figure->getLegsGlow()->isVisible(), c.glow);
        EXPECT_EQ(figure->getLegsMask()->isVisible(), c.legsMask);
        const bool leaving = c.state == ePeopleState::EXIT_ANGRY || c.state == ePeopleState::EXIT_HAPPY;
        // time_disappear (0.75) is loaded into the timer only when the state is an exit.
        EXPECT_EQ(figure->getDisappearTimer(), leaving ? 0.75f : 0.0f);
        frame(kFigureFrameMs);
        // After one frame, an exit moves on to HIDING but keeps the exit's strip on screen.
        if (leaving) {
            EXPECT_EQ(figure->getState(), ePeopleState::HIDING);
            EXPECT_EQ(figure->getPreviousState(), c.state);
            EXPECT_EQ(shown(figure->getBody()), "f/" + name(c.shows) + ".png") << "hides with the exit's look";
        }
        UI::releaseControl(figure);
    }
    // Seven GIRL_1 figures were built with the shared looks, and they all used a single reading of
    // the file.
    EXPECT_EQ(looks.getCount(), 1u);
    // Reset so that no later code keeps a pointer to this local cFigureLooks.
    location->figureLooks = nullptr;
}

// A state queued behind the current one: the idle step takes it at once, after the idle wait,
// or never, in which case the animation's end takes it (0.25 s wait, then 0.3 s strip: the end
// shows in frame 5 and its event comes at the start of frame 6).
TEST_F(CustomerFigureTest, QueuedStatesAreTakenInTheIdleStepOrAtTheAnimationsEnd) {
    struct sCase {
        ePeopleState state;
        int before;  // frames played before the state is queued
        int takenIn; // frames after queuing
    };
    // kAtEnd is derived as follows: a cycle takes 0.25 s of wait plus 0.3 s of strip, 0.55 s in
    // all. Frame 4 ends at 0.5 s and frame 5 at 0.625 s, so the end shows in frame 5 and its event
    // arrives in frame 6.
    const int kAtOnce = 1, kAtEnd = 6;
    const sCase cases[] = {
        {ePeopleState::STAND_WAIT, 0, kAtOnce},
        {ePeopleState::STAND_ANGRY_1, 0, kAtOnce},
        {ePeopleState::STAND_ANGRY_2, 0, kAtOnce},
        {ePeopleState::SIT_WAIT, 0, kAtOnce},
        {ePeopleState::SIT_ORDER_FOOD, 0, kAtOnce},
        {ePeopleState::SIT_EAT, 0, kAtOnce},
        // Only once the idle wait has run out: the wait ends into the cycle, so at its end.
        {ePeopleState::STAND_VERY_ANGRY, 0, kAtEnd},
        {ePeopleState::STAND_HAPPY, 0, kAtEnd},
        {ePeopleState::SIT_ANGRY, 0, kAtEnd},
        {ePeopleState::SIT_HAPPY, 0, kAtEnd},
        // Its cycle ended with nothing queued: played on from there, it ends again a frame later.
        {ePeopleState::STAND_HAPPY, 6, 2},
        {ePeopleState::SIT_DRINK, 6, 2},
        // Never in the idle step.
        {ePeopleState::SIT_ORDER_SNACK, 0, kAtEnd},
        {ePeopleState::SIT_DRINK, 0, kAtEnd},
        // The wave runs back down first: 0.25 s into its strip, two frames.
        {ePeopleState::SIT_HELLO, 4, 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(name(c.state) + " queued after " + std::to_string(c.before) + " frames");
        cHuman* figure = makeFigure(c.state);
        for (int i = 0; i < c.before; ++i) frame(kFigureFrameMs);
        ASSERT_EQ(figure->getState(), c.state);
        // The queued state always differs from the current one, so a change of state proves that
        // the queue was read.
        const ePeopleState next = c.state == ePeopleState::SIT_WAIT ? ePeopleState::SIT_EAT : ePeopleState::SIT_WAIT;
        figure->pushState(next);
        // The state must hold for takenIn - 1 frames and change exactly on the takenIn-th frame.
        for (int i = 1; i < c.takenIn; ++i) {
            frame(kFigureFrameMs);
            ASSERT_EQ(figure->getState(), c.state) << "frame " << i;
        }
        frame(kFigureFrameMs);
        EXPECT_EQ(figure->getState(), next);
        EXPECT_TRUE(figure->getQueuedStates().empty());
        UI::releaseControl(figure);
    }
}

TEST_F(CustomerFigureTest, AHeldFigureTakesNothingFromItsQueue) {
    cHuman* figure = makeFigure(ePeopleState::STAND_WAIT);
    figure->setHeld(true);
    figure->pushState(ePeopleState::STAND_ANGRY_1);
    // Eight frames make 1.0 s, past the 0.55 s cycle end, so neither the idle step nor the
    // animation's end takes a queued state while the figure is held.
    for (int i = 0; i < 8; ++i) frame(kFigureFrameMs);
    EXPECT_EQ(figure->getState(), ePeopleState::STAND_WAIT);
    figure->setHeld(false);
    frame(kFigureFrameMs);
    EXPECT_EQ(figure->getState(), ePeopleState::STAND_ANGRY_1);
}

TEST_F(CustomerFigureTest, MasksTakeTheColoursTintWhiteWhenTheKeyIsMissing) {
    struct sCase {
        eColor color;
        sColor tint;
    };
    // people.ini has color_red only.
    const sCase cases[] = {{eColor::RED, sColor(1.0f, 0.0f, 0.0f, 1.0f)}, {eColor::GREEN, sColor(1.0f, 1.0f, 1.0f, 1.0f)}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(enumNames<eColor>().getName(c.color).toUtf8());
        cHuman* figure = makeFigure(ePeopleState::SIT_WAIT, eHumanLook::GIRL_1, c.color);
        for (UI::cPicture* mask : {figure->getBodyMask(), figure->getLegsMask()}) {
            const sColor& color = mask->getColor();
            EXPECT_EQ(color.r, c.tint.r);
            EXPECT_EQ(color.g, c.tint.g);
            EXPECT_EQ(color.b, c.tint.b);
            EXPECT_EQ(color.a, c.tint.a);
        }
        // A green channel of 1 shows that the red tint was not applied to the body.
        EXPECT_EQ(figure->getBody()->getColor().g, 1.0f) << "the body keeps its own colours";
        UI::releaseControl(figure);
    }
}

TEST_F(CustomerFigureTest, FacingLeftMirrorsBodyAndLegsAndNegatesTheLegOffsets) {
    cHuman* figure = makeFigure(ePeopleState::SIT_WAIT);
    struct sLeg {
        UI::cPicture* picture;
        sVector2 offset;
    };
    const sLeg legs[] = {{figure->getLegs(), kLegsOffset},
                         {figure->getLegsGlow(), kGlowOffset},
                         {figure->getLegsMask(), kLegsMaskOffset}};
    // Only a facing of 1 mirrors; 0 and -1 do not, and going from 1 to 0 checks that the mirroring
    // is cleared again.
    for (i32 facing : {1, 0, 1, -1}) {
        SCOPED_TRACE("facing " + std::to_string(facing));
        figure->setFacing(facing);
        const bool left = facing == 1;
        EXPECT_EQ(figure->getBody()->isTransformFlag(UI::TRANSFORM_MIRROR_Y), left);
        EXPECT_EQ(figure->getBodyMask()->isTransformFlag(UI::TRANSFORM_MIRROR_Y), left);
        for (const sLeg& leg : legs) {
            EXPECT_EQ(leg.picture->isTransformFlag(UI::TRANSFORM_MIRROR_Y), left);
            // When mirrored, each leg picture's x offset is negated and its y offset is kept.
            EXPECT_EQ(leg.picture->getPosition().x, left ? -leg.offset.x : leg.offset.x);
            EXPECT_EQ(leg.picture->getPosition().y, leg.offset.y);
        }
    }
    // A new state keeps the facing.
    figure->setFacing(1);
    // A state change rebuilds the pictures, and the mirroring and the negated offsets must survive
    // it.
    figure->setState(ePeopleState::SIT_EAT);
    EXPECT_TRUE(figure->getBody()->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
    EXPECT_EQ(figure->getLegs()->getPosition().x, -kLegsOffset.x);
}

TEST_F(CustomerFigureTest, LoadsItsLookAndTestsItsRectangle) {
    cHuman* figure = new cHuman(location, eHumanLook::GIRL_1, eColor::RED);
    figure->init();
    // Before any setState, a figure is DELETED, has no chair (-1) and is inactive.
    EXPECT_EQ(figure->getState(), ePeopleState::DELETED);
    EXPECT_EQ(figure->getChairIndex(), -1);
    EXPECT_FALSE(figure->isActive()) << "active from SHOWING on";
    EXPECT_EQ(figure->getAppearTime(), 0.5f);
    EXPECT_EQ(figure->getDisappearTime(), 0.75f);
    EXPECT_EQ(figure->getOffsetOfChair().y, -10.0f);
    figure->setState(ePeopleState::SHOWING);
    EXPECT_TRUE(figure->isActive());
    EXPECT_EQ(figure->getStateName().toUtf8(), "SHOWING");

    figure->setPosition(sVector2(100.0f, 200.0f));
    const f32 depth = figure->getDeep();
    // The depth set by setPosition must not change when the figure is moved with
    // setPositionKeepDepth.
    figure->setPositionKeepDepth(sVector2(150.0f, 300.0f));
    EXPECT_EQ(figure->getDeep(), depth);
    // The rectangle -20,-100 .. 20,0 around (150, 300), edges included.
    struct sCase {
        sVector2 point;
        bool hit;
    };
    // The rectangle spans x 130 to 170 and y 200 to 300. The corners (130, 200) and (170, 300)
    // hit; 129, 301 and 199 each lie one unit outside.
    const sCase cases[] = {{{150.0f, 250.0f}, true},  {{130.0f, 200.0f}, true},  {{170.0f, 300.0f}, true},
                           {{129.0f, 250.0f}, false}, {{150.0f, 301.0f}, false}, {{150.0f, 199.0f}, false}};
    for (const sCase& c : cases) EXPECT_EQ(figure->hitTest(c.point), c.hit) << c.point.x << "," << c.point.y;

    UI::cPicture* body = figure->getBody();
    figure->release();
    // After release, the body's animationEnd has no handler left from the figure.
    EXPECT_TRUE(body->animationEnd.empty()) << "released, it no longer listens to its body";
}

}  // namespace
