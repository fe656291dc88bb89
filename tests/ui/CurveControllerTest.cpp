// cCurveController: what the curves set on the target over its base, the run from start to end
// (natural end, early finish, looping, endless, reversed, the two clocks), delta mode, and the
// ini keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/Delegate.h"
#include "core/Time.h"
#include "ui/CurveController.h"
#include "ui/UIPasses.h"

namespace {

// A target that counts how often the controller sets its position.
class cCountingTarget : public UI::cControl {
public:
    // A control that counts calls to setPosition, so tests can check how often the controller
    // writes the position.
    explicit cCountingTarget(UI::cControl* parent) : UI::cControl(parent) {}
    // Every call counts, including the fixture's own, so tests compare the count before and after
    // a frame.
    void setPosition(const sVector2& position) override {
        ++positionSets;
        UI::cControl::setPosition(position);
    }
    int positionSets = 0;
};

// Records the finished event; a listener may still use the controller it is given.
struct sFinishLog {
    // Records each finished call, whether the controller was already released during the call, and
    // how many releases were pending at that moment.
    void onFinished(cCurveController* controller) {
        calls.push_back(controller);
        releasedDuringCall = releasedDuringCall || controller->isReleased();
        pendingDuringCall = UI::getPendingReleaseCount();
    }
    std::vector<cCurveController*> calls;
    bool releasedDuringCall = false;
    std::size_t pendingDuringCall = 0;
};

// The default is a neutral control: position 0, scale 1, angle 0, alpha 1.
struct sState {
    sVector2 position;
    sVector2 scale{1.0f, 1.0f};
    f32 angle = 0.0f;
    f32 alpha = 1.0f;
};

// A channel name such as "pos_x" and its points as (time, value) pairs.
struct sCurve {
    const char* channel;
    std::vector<sVector2> points;
};

// Position and angle are compared to within 1e-3, scale and alpha to within 1e-4, to allow for
// float rounding in the curves.
void expectState(const UI::cControl& control, const sState& expected) {
    EXPECT_NEAR(control.getPosition().x, expected.position.x, 1e-3f);
    EXPECT_NEAR(control.getPosition().y, expected.position.y, 1e-3f);
    EXPECT_NEAR(control.getScale().x, expected.scale.x, 1e-4f);
    EXPECT_NEAR(control.getScale().y, expected.scale.y, 1e-4f);
    EXPECT_NEAR(control.getAngle(), expected.angle, 1e-3f);
    EXPECT_NEAR(control.getAlpha(), expected.alpha, 1e-4f);
}

// The low eleven bits, one for each of the eleven flag keys the ini test checks.
const u32 kAllFlags = 2047;

class CurveControllerTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        // The target is a child of the root and is shown, enabled and active, so the update pass
        // reaches its controllers.
        target = new cCountingTarget(root());
        target->show();
        target->enable();
        target->activate();
    }

    void setState(UI::cControl* control, const sState& state) {
        control->setPosition(state.position);
        control->setScale(state.scale);
        control->setAngle(state.angle);
        control->setAlpha(state.alpha);
    }
    void addCurves(const std::string& set, const std::string& folder, const std::vector<sCurve>& curves) {
        // Curves are stored under "folder.channel" in the given set, the names the controller
        // looks up.
        for (const sCurve& curve : curves) resources->addCurve(set, folder + "." + curve.channel, curve.points);
    }
    // A controller over the target with the log on its finished event.
    cCurveController* make(u32 flags, UI::cControl* over = nullptr) {
        // Built with the set "fx" but no folder, so no channel is bound until setCurve or load.
        cCurveController* controller = new cCurveController(over ? over : target, flags, LMH::String("fx"));
        controller->init();
        controller->finishedEvent.subscribe(makeDelegate(&log, &sFinishLog::onFinished));
        return controller;
    }
    // pos_x 0 -> 100 and pos_y 0 -> 50 over the given seconds, bound from "fx" "move".
    cCurveController* makeMove(u32 flags, f32 seconds) {
        // Two straight lines: pos_x from 0 to 100 and pos_y from 0 to 50.
        addCurves("fx", "move", {{"pos_x", {{0, 0}, {seconds, 100}}}, {"pos_y", {{0, 0}, {seconds, 50}}}});
        cCurveController* controller = make(flags);
        controller->setCurve("fx", "move");
        return controller;
    }

    cCountingTarget* target = nullptr;
    sFinishLog log;
};

// ---- applying the curves ----

TEST_F(CurveControllerTest, ApplyAbsoluteSetsTheCurvesOverTheBase) {
    struct sCase {
        const char* name;
        u32 flags;
        sState start;
        std::vector<sCurve> curves;
        f32 t;
        sState expected;
    };
    // The four absolute groups together, used by the case that ignores the target's own values.
    const u32 absolute = CURVE_USE_ABSOLUTE_POSITION | CURVE_USE_ABSOLUTE_SCALE | CURVE_USE_ABSOLUTE_ANGLE |
                         CURVE_USE_ABSOLUTE_ALPHA;
    // Worked at t = 0.5: position adds the base, 50 + 10 = 60; scale is a percentage times the
    // base, 150% of (2, 1) = (3, 1.5); angle adds, 45 + 10 = 55; alpha is the value over 255 times
    // the base, 127.5 / 255 * 0.5 = 0.25, and is clamped to 0..1.
    const sCase cases[] = {
        {"position plus base", 0, {{10, 20}}, {{"pos_x", {{0, 0}, {1, 100}}}, {"pos_y", {{0, 0}, {1, -50}}}}, 0.5f,
         {{60, -5}}},
        {"one position channel keeps the other axis", 0, {{10, 20}}, {{"pos_y", {{0, 0}, {1, 40}}}}, 0.5f, {{10, 40}}},
        {"uniform scale beats the per-axis ones", 0, {{}, {2, 1}},
         {{"scale", {{0, 100}, {1, 200}}}, {"scale_x", {{0, 500}, {1, 500}}}, {"scale_y", {{0, 10}, {1, 10}}}},
         0.5f, {{}, {3, 1.5f}}},
        {"per-axis scale, the absent axis keeps its base", 0, {{}, {2, 4}}, {{"scale_x", {{0, 50}, {1, 50}}}}, 0.5f,
         {{}, {1, 4}}},
        {"angle plus base", 0, {{}, {1, 1}, 10}, {{"angle", {{0, 0}, {1, 90}}}}, 0.5f, {{}, {1, 1}, 55}},
        {"alpha times base", 0, {{}, {1, 1}, 0, 0.5f}, {{"alpha", {{0, 0}, {1, 255}}}}, 0.5f, {{}, {1, 1}, 0, 0.25f}},
        {"alpha above 255 is 1", 0, {}, {{"alpha", {{0, 300}, {1, 300}}}}, 0.5f, {}},
        {"alpha below 0 is 0", 0, {}, {{"alpha", {{0, -30}, {1, -30}}}}, 0.5f, {{}, {1, 1}, 0, 0}},
        {"absolute groups ignore the target", absolute, {{10, 20}, {2, 2}, 30, 0.5f},
         {{"pos_x", {{0, 100}, {1, 100}}},
          {"pos_y", {{0, 50}, {1, 50}}},
          {"scale", {{0, 150}, {1, 150}}},
          {"angle", {{0, 45}, {1, 45}}},
          {"alpha", {{0, 127.5f}, {1, 127.5f}}}},
         0.5f, {{100, 50}, {1.5f, 1.5f}, 45, 0.5f}},
        {"absolute scale only", CURVE_USE_ABSOLUTE_SCALE, {{10, 20}, {2, 2}},
         {{"pos_x", {{0, 1}, {1, 1}}}, {"scale", {{0, 150}, {1, 150}}}}, 0.5f, {{11, 20}, {1.5f, 1.5f}}},
    };
    int index = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each case, so one case's curves can't reach another.
        const std::string set = "set" + std::to_string(index++);
        addCurves(set, "f", c.curves);
        UI::cControl* subject = new UI::cControl(root());
        setState(subject, c.start);
        cCurveController* controller = make(c.flags, subject);
        controller->setCurve(LMH::String::fromUtf8(set), "f");
        // The time is applied directly, with no frame run.
        controller->applyAbsolute(c.t);
        expectState(*subject, c.expected);
    }
}

// With a group's absolute flag, setBase keeps that group's neutral value and takes the others as
// given.
TEST_F(CurveControllerTest, AbsoluteGroupsKeepTheBaseNeutral) {
    addCurves("fx", "f", {{"pos_x", {{0, 0}, {1, 1}}}});
    setState(target, {{10, 20}, {2, 3}, 30, 0.5f});
    const u32 groups[] = {CURVE_USE_ABSOLUTE_POSITION, CURVE_USE_ABSOLUTE_SCALE, CURVE_USE_ABSOLUTE_ANGLE,
                          CURVE_USE_ABSOLUTE_ALPHA};
    for (u32 group : groups) {
        SCOPED_TRACE(group);
        cCurveController* controller = make(group);
        controller->setCurve("fx", "f");
        controller->setBase(sVector2(7, 8), sVector2(4, 5), 60, 0.25f);
        const bool position = group == CURVE_USE_ABSOLUTE_POSITION, scale = group == CURVE_USE_ABSOLUTE_SCALE;
        const bool angle = group == CURVE_USE_ABSOLUTE_ANGLE, alpha = group == CURVE_USE_ABSOLUTE_ALPHA;
        EXPECT_EQ(controller->getBasePosition(), position ? sVector2(0, 0) : sVector2(7, 8));
        EXPECT_EQ(controller->getBaseScale(), scale ? sVector2(1, 1) : sVector2(4, 5));
        EXPECT_EQ(controller->getBaseAngle(), angle ? 0.0f : 60.0f);
        EXPECT_EQ(controller->getBaseAlpha(), alpha ? 1.0f : 0.25f);
    }
}

// The end is the latest curve end; no curves give -1000000, and per-axis scales count only when no
// uniform scale is bound.
TEST_F(CurveControllerTest, EndTimeIsTheLatestChannelButPerAxisScalesYieldToAUniformOne) {
    struct sCase {
        const char* name;
        std::vector<sCurve> curves;
        f32 end;
    };
    const sCase cases[] = {
        {"no curves", {}, -1000000.0f},
        {"latest of position and alpha", {{"pos_x", {{0, 0}, {2, 1}}}, {"alpha", {{0, 0}, {0.5f, 1}}}}, 2.0f},
        {"a later per-axis scale is ignored", {{"scale", {{0, 100}, {1, 50}}}, {"scale_x", {{0, 100}, {3, 50}}}}, 1.0f},
        {"per-axis scales count without a uniform one",
         {{"scale_x", {{0, 100}, {3, 50}}}, {"scale_y", {{0, 100}, {2, 50}}}},
         3.0f},
        {"a curve that starts late", {{"angle", {{0.5f, 0}, {1.5f, 90}}}}, 1.5f},
    };
    int index = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string set = "set" + std::to_string(index++);
        addCurves(set, "f", c.curves);
        cCurveController* controller = make(0);
        controller->setCurve(LMH::String::fromUtf8(set), "f");
        EXPECT_FLOAT_EQ(controller->getEndTime(), c.end);
    }
}

TEST_F(CurveControllerTest, FolderPrefixesTheChannelNames) {
    // The folder is joined to the channel with a dot, so "appear" binds "appear.pos_x" but not
    // "appearpos_y".
    iCurve* inFolder = resources->addCurve("fx", "appear.pos_x", {{0, 1}, {1, 1}});
    iCurve* bare = resources->addCurve("fx", "pos_x", {{0, 2}, {1, 2}});
    resources->addCurve("fx", "appearpos_y", {{0, 3}, {1, 3}});
    cCurveController* controller = make(0);
    controller->setCurve("fx", "appear");
    EXPECT_EQ(controller->getChannel(cCurveController::CHANNEL_POS_X), inFolder);
    EXPECT_EQ(controller->getChannel(cCurveController::CHANNEL_POS_Y), nullptr);
    // An empty folder binds the bare channel names.
    controller->setCurve("fx", "");
    EXPECT_EQ(controller->getChannel(cCurveController::CHANNEL_POS_X), bare);
}

// A set with no matching curves leaves the target untouched until the first frame, which finishes
// the controller with one event, forward or reversed.
TEST_F(CurveControllerTest, ASetWithoutMatchingCurvesFinishesOnTheFirstUpdate) {
    for (u32 flags : {0u, u32(CURVE_REVERSED)}) {
        SCOPED_TRACE(flags);
        log.calls.clear();
        setState(target, {{10, 20}, {2, 2}, 30, 0.5f});
        cCurveController* controller = make(flags);
        controller->setCurve("empty", "f");
        expectState(*target, {{10, 20}, {2, 2}, 30, 0.5f});
        frame();
        EXPECT_TRUE(controller->isFinished());
        EXPECT_EQ(log.calls.size(), 1u);
        expectState(*target, {{10, 20}, {2, 2}, 30, 0.5f});
    }
}

// ---- the run ----

TEST_F(CurveControllerTest, NaturalEndAppliesTheEndStateOnce) {
    for (u32 flags : {0u, u32(CURVE_SET_END)}) {
        SCOPED_TRACE(flags);
        log.calls.clear();
        target->setPosition(sVector2(0, 0));
        cCurveController* controller = makeMove(flags, 0.1f);
        // 0.09 s through a 0.1 s move puts x at 90.
        for (int i = 0; i < 3; ++i) frame(30);  // 0.09 s: still running
        EXPECT_FALSE(controller->isFinished());
        EXPECT_NEAR(target->getPosition().x, 90.0f, 1e-3f);
        const int setsBefore = target->positionSets;
        // This frame passes the end: the end state (100, 50) is written with one setPosition, with
        // or without set_end.
        frame(30);
        EXPECT_TRUE(controller->isFinished());
        EXPECT_EQ(target->getPosition(), sVector2(100, 50));
        EXPECT_EQ(target->positionSets - setsBefore, 1);
        ASSERT_EQ(log.calls.size(), 1u);
        EXPECT_EQ(log.calls[0], controller);
        // Nothing more once finished.
        target->setPosition(sVector2(-1, -1));
        frame(30);
        EXPECT_EQ(target->getPosition(), sVector2(-1, -1));
        EXPECT_EQ(log.calls.size(), 1u);
        // Released, then a frame so the pending release is carried out before the next case.
        UI::releaseControl(controller);
        frame();
    }
}

// After 0.1 s the target is moved to (7, 7) from outside; finish keeps that position unless
// set_end jumps it to the curve's end.
TEST_F(CurveControllerTest, FinishingEarlyJumpsToTheEndOnlyWithSetEnd) {
    struct sCase {
        u32 flags;
        sVector2 after;
    };
    const sCase cases[] = {{0, sVector2(7, 7)}, {CURVE_SET_END, sVector2(100, 50)}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.flags);
        log.calls.clear();
        target->setPosition(sVector2(0, 0));
        cCurveController* controller = makeMove(c.flags, 1.0f);
        frame(50);
        frame(50);
        target->setPosition(sVector2(7, 7));
        controller->finish();
        EXPECT_TRUE(controller->isFinished());
        EXPECT_EQ(target->getPosition(), c.after);
        EXPECT_EQ(log.calls.size(), 1u);
        // A second finish fires no second event.
        controller->finish();
        EXPECT_EQ(log.calls.size(), 1u);
        // Once finished, the time must stay where it stopped.
        const f32 time = controller->getCurrentTime();
        frame(50);
        EXPECT_EQ(target->getPosition(), c.after);
        EXPECT_EQ(controller->getCurrentTime(), time);
        EXPECT_EQ(log.calls.size(), 1u);
        UI::releaseControl(controller);
        frame();
    }
}

TEST_F(CurveControllerTest, AutoDestroyReleasesAfterTheListeners) {
    // Finished from outside: released at once, deleted by the next update pass.
    cCurveController* controller = makeMove(CURVE_AUTO_DESTROY, 1.0f);
    frame(50);
    const std::size_t pendingBefore = UI::getPendingReleaseCount();
    controller->finish();
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(log.releasedDuringCall);
    EXPECT_EQ(log.pendingDuringCall, pendingBefore);
    EXPECT_TRUE(controller->isReleased());
    EXPECT_EQ(UI::getPendingReleaseCount(), pendingBefore + 1);
    // The next update deletes the controller, leaving the target with no children.
    frame();
    EXPECT_TRUE(target->getChildren().empty());
    EXPECT_EQ(log.calls.size(), 1u);

    // Reaching its end inside the update pass: gone when the pass is over.
    log = sFinishLog();
    target->setPosition(sVector2(0, 0));
    // Here the end is reached during the update itself, so the controller is gone by the end of
    // that pass with no release left pending.
    makeMove(CURVE_AUTO_DESTROY | CURVE_SET_END, 0.1f);
    ASSERT_EQ(target->getChildren().size(), 1u);
    for (int i = 0; i < 4; ++i) frame(30);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(log.releasedDuringCall);
    EXPECT_TRUE(target->getChildren().empty());
    EXPECT_EQ(UI::getPendingReleaseCount(), 0u);
    EXPECT_EQ(target->getPosition(), sVector2(100, 50));
}

TEST_F(CurveControllerTest, LoopedWrapsAndNeverFinishes) {
    cCurveController* controller = makeMove(CURVE_LOOPED | CURVE_SET_END, 1.0f);
    // 30 frames of 50 ms are 1.5 s, so one full round plus half of the next: x at 50 and y at 25.
    for (int i = 0; i < 30; ++i) frame(50);  // 1.5 s: half way through the second round
    EXPECT_FALSE(controller->isFinished());
    EXPECT_TRUE(log.calls.empty());
    EXPECT_NEAR(controller->getCurrentTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(target->getPosition().x, 50.0f, 0.1f);
    EXPECT_NEAR(target->getPosition().y, 25.0f, 0.1f);
}

TEST_F(CurveControllerTest, ReversedLoopWrapsBackToTheEnd) {
    cCurveController* controller = makeMove(CURVE_LOOPED | CURVE_REVERSED, 1.0f);
    // Reversed starts at 1, reaches 0 after 1 s, wraps back to 1, and after a further 0.5 s stands
    // at 0.5.
    for (int i = 0; i < 30; ++i) frame(50);  // 1 -> 0, then 1 -> 0.5
    EXPECT_FALSE(controller->isFinished());
    EXPECT_NEAR(controller->getCurrentTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(target->getPosition().x, 50.0f, 0.1f);
}

TEST_F(CurveControllerTest, ALoopShorterThanAStepWrapsByWholeRounds) {
    struct sCase {
        const char* what;
        u32 flags;
        f32 seconds;
        std::vector<f32> times;  // after each step of 0.15 s
    };
    // Speed 3 with 50 ms frames steps 0.15 s: forward, 0.15, 0.30 and 0.45 modulo 0.04 give 0.03,
    // 0.02 and 0.01; reversed from 0.04, the same steps give 0.01, 0.02 and 0.03.
    const sCase cases[] = {
        {"forward", CURVE_LOOPED, 0.04f, {0.03f, 0.02f, 0.01f}},
        {"reversed", CURVE_LOOPED | CURVE_REVERSED, 0.04f, {0.01f, 0.02f, 0.03f}},
        {"no length", CURVE_LOOPED, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        target->setPosition(sVector2(0, 0));
        cCurveController* controller = makeMove(c.flags, c.seconds);
        controller->setSpeed(3.0f);
        for (f32 time : c.times) {
            frame(50);
            EXPECT_NEAR(controller->getCurrentTime(), time, 1e-4f);
            // A zero-length loop has no position to compare, since time / seconds would divide by
            // zero.
            if (c.seconds > 0.0f) {
                // For example, 0.03 s into a 0.04 s loop puts x at 75.
                EXPECT_NEAR(target->getPosition().x, time / c.seconds * 100.0f, 0.5f);
            }
        }
        EXPECT_FALSE(controller->isFinished());
        UI::releaseControl(controller);
    }
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(CurveControllerTest, EndlessRunsOnPastTheEndAndKeepsApplying) {
    // Endless keeps counting past the 0.1 s end, to 0.5 s after ten frames of 50 ms, and keeps
    // writing the end value.
    cCurveController* controller = makeMove(CURVE_ENDLESS, 0.1f);
    for (int i = 0; i < 10; ++i) frame(50);
    EXPECT_FALSE(controller->isFinished());
    EXPECT_TRUE(log.calls.empty());
    EXPECT_NEAR(controller->getCurrentTime(), 0.5f, 1e-3f);
    target->setPosition(sVector2(7, 7));
    frame(50);
    // The outside move to (7, 7) is overwritten by the end state on the next frame.
    EXPECT_EQ(target->getPosition(), sVector2(100, 50));
}

TEST_F(CurveControllerTest, ReversedStartsAtTheEndAndFinishesAtTheStart) {
    target->setPosition(sVector2(0, 0));
    // Reversed starts the time at the end, so the end state is applied as soon as the curve is
    // bound, before any frame.
    cCurveController* controller = makeMove(CURVE_REVERSED, 0.1f);
    EXPECT_FLOAT_EQ(controller->getCurrentTime(), 0.1f);
    EXPECT_EQ(target->getPosition(), sVector2(100, 50));
    for (int i = 0; i < 3; ++i) frame(30);  // 0.01 s left
    EXPECT_FALSE(controller->isFinished());
    // 0.09 s into the reverse run, 0.01 s remains, which puts x at 10.
    EXPECT_NEAR(target->getPosition().x, 10.0f, 1e-3f);
    frame(30);
    EXPECT_TRUE(controller->isFinished());
    EXPECT_EQ(target->getPosition(), sVector2(0, 0));
    EXPECT_EQ(log.calls.size(), 1u);

    // Finished early with set_end, it jumps to the start.
    cCurveController* early = makeMove(CURVE_REVERSED | CURVE_SET_END, 1.0f);
    frame(50);
    early->finish();
    EXPECT_EQ(target->getPosition(), sVector2(0, 0));
}

// Rewind clears the finished state, sets the time to 0 and applies the start state at once; 30 ms
// later x is 0.03 / 0.1 * 100 = 30.
TEST_F(CurveControllerTest, RewindRestartsAFinishedController) {
    target->setPosition(sVector2(0, 0));
    cCurveController* controller = makeMove(0, 0.1f);
    for (int i = 0; i < 4; ++i) frame(30);
    ASSERT_TRUE(controller->isFinished());
    controller->rewind();
    EXPECT_FALSE(controller->isFinished());
    EXPECT_EQ(controller->getCurrentTime(), 0.0f);
    EXPECT_EQ(target->getPosition(), sVector2(0, 0));
    frame(30);
    EXPECT_NEAR(target->getPosition().x, 30.0f, 1e-3f);
}

// Speed 2 turns a 50 ms frame into 0.1 s of curve, which is 10 of the 100 over 1 s.
TEST_F(CurveControllerTest, SpeedScalesTheStep) {
    cCurveController* controller = makeMove(0, 1.0f);
    controller->setSpeed(2.0f);
    frame(50);
    EXPECT_NEAR(controller->getCurrentTime(), 0.1f, 1e-5f);
    EXPECT_NEAR(target->getPosition().x, 10.0f, 1e-3f);
}

// The target runs on the game timer: with the flag, a paused game stops the curve; without it,
// three 50 ms frames still move x to 15; each case then gains 5 for one unpaused frame.
TEST_F(CurveControllerTest, GameTimerFlagFollowsThePausedGameClock) {
    struct sCase {
        u32 flags;
        f32 movedWhilePaused;
    };
    const sCase cases[] = {{CURVE_USE_GAME_TIMER, 0.0f}, {0, 15.0f}};
    Timer* game = time->getTimer("game");
    target->setTimer(game);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.flags);
        target->setPosition(sVector2(0, 0));
        cCurveController* controller = makeMove(c.flags, 1.0f);
        game->setPaused(true);
        for (int i = 0; i < 3; ++i) frame(50);
        EXPECT_NEAR(target->getPosition().x, c.movedWhilePaused, 1e-3f);
        game->setPaused(false);
        frame(50);
        EXPECT_NEAR(target->getPosition().x, c.movedWhilePaused + 5.0f, 1e-3f);
        UI::releaseControl(controller);
        frame();
    }
}

// ---- delta mode ----

TEST_F(CurveControllerTest, DeltaModeKeepsOutsideChanges) {
    struct sCase {
        const char* name;
        sState start;
        sCurve curve;
        std::function<void(UI::cControl*)> nudge;
        sState expected;
    };
    // Worked cases: position 10 + 30 + 5 + 70 = 115; angle 10 + 90 + 5 = 105; scale from 100 to
    // 200 doubles 2 to 4, and the halving of x leaves 2; alpha 0.8 * 127.5 / 255 * 0.5 = 0.2.
    const sCase cases[] = {
        {"position", {{10, 3}}, {"pos_x", {{0, 0}, {0.1f, 100}}},
         [](UI::cControl* c) { c->setPosition(c->getPosition() + sVector2(5, 1)); }, {{115, 4}}},
        {"angle", {{}, {1, 1}, 10}, {"angle", {{0, 0}, {0.1f, 90}}}, [](UI::cControl* c) { c->setAngle(c->getAngle() + 5); },
         {{}, {1, 1}, 105}},
        {"scale", {{}, {2, 2}}, {"scale", {{0, 100}, {0.1f, 200}}},
         [](UI::cControl* c) { c->setScale(sVector2(c->getScale().x * 0.5f, c->getScale().y)); }, {{}, {2, 4}}},
        {"alpha", {{}, {1, 1}, 0, 0.8f}, {"alpha", {{0, 255}, {0.1f, 127.5f}}},
         [](UI::cControl* c) { c->setAlpha(c->getAlpha() * 0.5f); }, {{}, {1, 1}, 0, 0.2f}},
    };
    int index = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string set = "set" + std::to_string(index++);
        addCurves(set, "f", {c.curve});
        UI::cControl* subject = new UI::cControl(root());
        subject->activate();
        setState(subject, c.start);
        cCurveController* controller = make(CURVE_USE_DELTA, subject);
        controller->setCurve(LMH::String::fromUtf8(set), "f");
        // One 30 ms frame runs before the outside nudge, so the nudge lands in the middle of the
        // run.
        frame(30);
        c.nudge(subject);
        for (int i = 0; i < 3; ++i) frame(30);
        EXPECT_TRUE(controller->isFinished());
        expectState(*subject, c.expected);
    }
}

TEST_F(CurveControllerTest, DeltaCurveFromZeroKeepsTheTargetFinite) {
    struct sCase {
        const char* name;
        std::vector<sCurve> curves;
        sState expected;
    };
    // Curves that start at zero, or pass through it, must still end at the neutral state, with a
    // per-axis scale_y of 200 giving 2.
    const sCase cases[] = {
        {"alpha from 0", {{"alpha", {{0, 0}, {0.1f, 255}}}}, {}},
        {"scale from 0", {{"scale", {{0, 0}, {0.1f, 100}}}}, {}},
        {"per-axis scale from 0", {{"scale_x", {{0, 0}, {0.1f, 100}}}, {"scale_y", {{0, 0}, {0.1f, 200}}}},
         {{}, {1, 2}}},
        // A frame lands on the flat stretch at 0.
        {"alpha through 0", {{"alpha", {{0, 255}, {0.02f, 0}, {0.04f, 0}, {0.1f, 255}}}}, {}},
    };
    int index = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string set = "set" + std::to_string(index++);
        addCurves(set, "f", c.curves);
        UI::cControl* subject = new UI::cControl(root());
        subject->activate();
        cCurveController* controller = make(CURVE_USE_DELTA, subject);
        controller->setCurve(LMH::String::fromUtf8(set), "f");
        // 15 ms frames land on 0.03 s, inside the flat stretch at zero; eight frames are 0.12 s,
        // past the 0.1 s end.
        for (int i = 0; i < 8 && !controller->isFinished(); ++i) {
            frame(15);
            ASSERT_TRUE(std::isfinite(subject->getAlpha()));
            ASSERT_TRUE(std::isfinite(subject->getScale().x) && std::isfinite(subject->getScale().y));
        }
        EXPECT_TRUE(controller->isFinished());
        expectState(*subject, c.expected);
    }
}

// ---- ini keys and the helper ----

TEST_F(CurveControllerTest, FlagKeysSetOrClearTheirBitAndAbsentKeysKeepIt) {
    // Each key set to 1 sets its bit on a controller with no flags, and set to 0 clears it from
    // one with every flag.
    const std::pair<const char*, u32> keys[] = {
        {"set_end", CURVE_SET_END},
        {"use_game_timer", CURVE_USE_GAME_TIMER},
        {"auto_destroy", CURVE_AUTO_DESTROY},
        {"looped", CURVE_LOOPED},
        {"use_delta", CURVE_USE_DELTA},
        {"reversed", CURVE_REVERSED},
        {"endless", CURVE_ENDLESS},
        {"use_absolute_position", CURVE_USE_ABSOLUTE_POSITION},
        {"use_absolute_scale", CURVE_USE_ABSOLUTE_SCALE},
        {"use_absolute_angle", CURVE_USE_ABSOLUTE_ANGLE},
        {"use_absolute_alpha", CURVE_USE_ABSOLUTE_ALPHA},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.first);
        const iIni& ini = *resources->addIni(std::string(key.first) + ".ini", std::string("[on]\n") + key.first +
                                                                                   " = 1\n[off]\n" + key.first + " = 0\n");
        cCurveController* set = make(0);
        set->load(ini, "on");
        EXPECT_EQ(set->getFlags(), key.second);
        cCurveController* cleared = make(kAllFlags);
        cleared->load(ini, "off");
        EXPECT_EQ(cleared->getFlags(), kAllFlags & ~key.second);
    }
    // A section without any of the keys keeps whatever flags the controller already had.
    const iIni& empty = *resources->addIni("empty.ini", "[none]\n");
    for (u32 flags : {0u, u32(CURVE_LOOPED | CURVE_USE_DELTA), kAllFlags}) {
        cCurveController* kept = make(flags);
        kept->load(empty, "none");
        EXPECT_EQ(kept->getFlags(), flags);
    }
}

// Load binds curves only when both a set and a folder are known; "both" applies the start value at
// once, so x is 40.
TEST_F(CurveControllerTest, LoadBindsTheCurvesOnlyWithASetAndAFolder) {
    iCurve* curve = resources->addCurve("fx", "move.pos_x", {{0, 40}, {1, 100}});
    resources->addCurve("other", "move.pos_x", {{0, 60}, {1, 100}});
    const iIni& ini = *resources->addIni("c.ini",
                                         "[both]\ncurve = fx\nfolder = move\n[set_only]\ncurve = other\n"
                                         "[folder_only]\nfolder = move\n");
    cCurveController* both = createCurveController(target, 0);
    both->load(ini, "both");
    EXPECT_EQ(both->getCurveSetName().toUtf8(), "fx");
    EXPECT_EQ(both->getChannel(cCurveController::CHANNEL_POS_X), curve);
    EXPECT_EQ(target->getPosition().x, 40.0f);

    cCurveController* setOnly = createCurveController(target, 0);
    // A set without a folder stores the name but binds nothing, and the target stays at 40.
    setOnly->load(ini, "set_only");
    EXPECT_EQ(setOnly->getCurveSetName().toUtf8(), "other");
    EXPECT_EQ(setOnly->getChannel(cCurveController::CHANNEL_POS_X), nullptr);
    EXPECT_EQ(target->getPosition().x, 40.0f);

    // The set given at construction counts.
    cCurveController* folderOnly = make(0);
    folderOnly->load(ini, "folder_only");
    EXPECT_EQ(folderOnly->getChannel(cCurveController::CHANNEL_POS_X), curve);
}

// Flags read by load apply to the curves that load binds: reversed starts at 0.1 s with x at 100
// and ends at 0.
TEST_F(CurveControllerTest, FlagsLoadedAfterConstructionTakeEffect) {
    addCurves("fx", "move", {{"pos_x", {{0, 0}, {0.1f, 100}}}});
    const iIni& ini = *resources->addIni("c.ini",
                                         "[reversed]\nreversed = 1\ncurve = fx\nfolder = move\n"
                                         "[delta]\nuse_delta = 1\ncurve = fx\nfolder = move\n");
    target->setPosition(sVector2(0, 0));
    cCurveController* reversed = createCurveController(target, 0);
    reversed->finishedEvent.subscribe(makeDelegate(&log, &sFinishLog::onFinished));
    reversed->load(ini, "reversed");
    EXPECT_FLOAT_EQ(reversed->getCurrentTime(), 0.1f);
    EXPECT_EQ(target->getPosition().x, 100.0f);
    for (int i = 0; i < 4; ++i) frame(30);
    EXPECT_TRUE(reversed->isFinished());
    EXPECT_EQ(target->getPosition().x, 0.0f);
    UI::releaseControl(reversed);
    frame();

    // In delta mode a move made meanwhile stays: 10 + 5 + 100.
    target->setPosition(sVector2(10, 0));
    cCurveController* delta = createCurveController(target, 0);
    delta->load(ini, "delta");
    frame(30);
    target->setPosition(target->getPosition() + sVector2(5, 0));
    for (int i = 0; i < 3; ++i) frame(30);
    EXPECT_TRUE(delta->isFinished());
    EXPECT_NEAR(target->getPosition().x, 115.0f, 1e-3f);
}

// The factory makes the controller a child of its target and leaves it active, unfinished, with
// the flags given, no set name and no channels bound.
TEST_F(CurveControllerTest, CreateCurveControllerMakesAnActiveChildOfTheControl) {
    cCurveController* controller = createCurveController(target, CURVE_LOOPED | CURVE_SET_END);
    EXPECT_EQ(controller->getParent(), target);
    EXPECT_EQ(controller->getTarget(), target);
    ASSERT_EQ(target->getChildren().size(), 1u);
    EXPECT_EQ(target->getChildren()[0], controller);
    EXPECT_TRUE(controller->getCurveSetName().isEmpty());
    EXPECT_EQ(controller->getFlags(), u32(CURVE_LOOPED | CURVE_SET_END));
    EXPECT_TRUE(controller->isActive());
    EXPECT_FALSE(controller->isFinished());
    for (u32 channel = 0; channel < cCurveController::CHANNEL_COUNT; ++channel)
        EXPECT_EQ(controller->getChannel(channel), nullptr);
}

}  // namespace
