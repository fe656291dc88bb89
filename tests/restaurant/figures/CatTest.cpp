/*
 * Runs the cat of CatScene on its 0.125 s game frames and checks whole visits as runs of states.
 * It also checks that, while away, the drawn picture lies left of the screen, and that a click
 * reacts only when seated, over the cat and with the location enabled. Further tests cover where
 * the click sound plays and how the head steps toward the mouse. SetUp installs a sound hook that
 * appends every sound's name and point to one static list, and TearDown removes it before the
 * scene's own teardown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CatScene.h"
#include "restaurant/ShippedAssets.h"
#include "restaurant/objects/AnimationSet.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"

namespace {

using catscene::kEnd;
using catscene::kStart;

struct sPlayed {
    std::string name;
    sVector2 point;
};

// A function-local static, so the plain function used as the sound hook can reach it. SetUp clears
// it for each test.
std::vector<sPlayed>& played() {
    static std::vector<sPlayed> sounds;
    return sounds;
}

void recordSoundAt(const LMH::String& name, const sVector2& point) { played().push_back({name.toUtf8(), point}); }

// The states after each frame as (state, frames in a row).
typedef std::vector<std::pair<i32, int>> Runs;

class CatTest : public catscene::CatScene {
protected:
    // The hook is set after the scene is up and cleared in TearDown, so no later test records into
    // this list.
    void SetUp() override {
        CatScene::SetUp();
        played().clear();
        cCat::setSoundHook(&recordSoundAt);
    }
    void TearDown() override {
        cCat::setSoundHook(nullptr);
        CatScene::TearDown();
    }
};

TEST_F(CatTest, VisitsRunThroughTheStatesOnTheGameClock) {
    struct sCase {
        const char* name;
        f32 comeIn, comeOut;
        i32 visits;
        Runs runs;
    };
    // One visit on the scene's numbers: 12 walking frames cover the 300 px from -100 to 200 at 25
    // px a frame. The 16 seated frames are comeOut 2.0 s at 0.125 s a frame.
    const Runs visit = {{cCat::AWAY, 7}, {cCat::WALKING_IN, 12}, {cCat::SETTLING, 1}, {cCat::SEATED, 16},
                        {cCat::WALKING_OUT, 12}};
    auto join = [](Runs a, const Runs& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Back away, the cat is still updated once more before it sees no visits left.
    const Runs out = {{cCat::AWAY, 2}};
    const sCase cases[] = {
        {"one visit", 1.0f, 2.0f, 1, join(visit, out)},
        // The away run of the second visit joins the first one's frame back at the start.
        {"two visits", 1.0f, 2.0f, 2,
         join(join(visit, {{cCat::AWAY, 8}, {cCat::WALKING_IN, 12}, {cCat::SETTLING, 1}, {cCat::SEATED, 16},
                            {cCat::WALKING_OUT, 12}}),
              out)},
        {"no visits: off in its first frame", 1.0f, 2.0f, 0, {{cCat::AWAY, 1}}},
        {"seated time 0: leaves in the first frame after sitting", 1.0f, 0.0f, 1,
         {{cCat::AWAY, 7}, {cCat::WALKING_IN, 12}, {cCat::SETTLING, 1}, {cCat::SEATED, 1}, {cCat::WALKING_OUT, 12},
          {cCat::AWAY, 2}}},
        {"away time 0: comes at once", 0.0f, 2.0f, 1,
         {{cCat::WALKING_IN, 12}, {cCat::SETTLING, 1}, {cCat::SEATED, 16}, {cCat::WALKING_OUT, 12}, {cCat::AWAY, 2}}},
    };
    // Each case steps at most 400 frames until the cat turns inactive. It folds the state after
    // each frame into runs and checks where the cat stands in every state.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cCat* cat = makeCat(c.comeIn, c.comeOut, c.visits);
        ASSERT_TRUE(cat->isActive());
        EXPECT_EQ(cat->getState(), cCat::AWAY);
        EXPECT_EQ(cat->getPosition(), kStart);
        Runs runs;
        i32 previous = cat->getState();
        for (int f = 0; f < 400 && cat->isActive(); ++f) {
            frame(catscene::kFrameMs);
            const i32 state = cat->getState();
            // A new state starts a run of one and the same state lengthens the last run, so the
            // runs read as (state, frames in a row).
            if (runs.empty() || runs.back().first != state)
                runs.push_back({state, 1});
            else
                ++runs.back().second;
            const sVector2& at = cat->getPosition();
            if (state == cCat::AWAY) {
                ASSERT_EQ(at, kStart) << "frame " << f;
            }
            if (state == cCat::SETTLING || state == cCat::SEATED) {
                ASSERT_EQ(at, kEnd) << "frame " << f;
            }
            ASSERT_EQ(at.y, kStart.y) << "frame " << f;
            // The tail shows only while the cat stays seated.
            ASSERT_EQ(cat->getTail()->isVisibleOwn(), state == cCat::SEATED && previous == cCat::SEATED)
                << "frame " << f;
            // The animation set's direction index is 0 while walking in and 1 while walking out.
            if (state == cCat::WALKING_IN || state == cCat::WALKING_OUT) {
                ASSERT_EQ(cat->getAnimationSet().getDirectionIndex(), state == cCat::WALKING_OUT ? 1u : 0u);
            }
            previous = state;
        }
        EXPECT_FALSE(cat->isActive());
        EXPECT_EQ(cat->getVisitsLeft(), 0);
        EXPECT_EQ(runs, c.runs);
        // No case presses the mouse, so a finished visit plays no sound.
        EXPECT_TRUE(played().empty());
        UI::releaseControl(cat);
    }
}

// Away, before its visit and after it, no part of the cat is on the screen, however wide its
// walking picture, wherever that reaches from its feet and wherever the location is put; from
// there it still walks in along the floor to its place.
TEST_F(CatTest, AwayTheCatIsWhollyOutOfSight) {
    // Textures far wider than the scene's move strip, so a wide picture could still reach onto the
    // screen from the start point.
    resources->addTexture("cat/wide.png", 1600, 40);
    resources->addTexture("cat/still.png", 300, 40);
    const std::string strip = "anim_frame_count = 4\nanim_frame_delay = 0.1\nanim_looped = 1\n";
    struct sCase {
        const char* name;
        std::string move;  // the MOVE_R section; empty: the scene's
        sVector2 locationAt, locationScale;
    };
    const sCase cases[] = {
        {"the scene's strip: its start is out of sight already", "", {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"a wide strip", "[MOVE_R]\npicture = cat/wide.png\nanim_frame_size = 400,40\n" + strip, {0.0f, 0.0f},
         {1.0f, 1.0f}},
        {"a still picture as wide as its texture", "[MOVE_R]\npicture = cat/still.png\n", {0.0f, 0.0f}, {1.0f, 1.0f}},
        {"a strip ahead of the feet, the location moved and at half scale",
         "[MOVE_R]\npicture = cat/move.png\nanim_frame_size = 40,40\noffset = 50,0\n" + strip, {30.0f, 20.0f},
         {0.5f, 0.5f}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        location->setPosition(c.locationAt);
        location->setScale(c.locationScale);
        // A non-empty move text replaces everything from "[MOVE_R]" up to "[SIT_DOWN]", and the
        // other sections stay as in the scene.
        std::string ini = catscene::kCatIni;
        if (!c.move.empty()) {
            const std::size_t from = ini.find("[MOVE_R]"), to = ini.find("[SIT_DOWN]");
            ini.replace(from, to - from, c.move);
        }
        cCat* cat = makeCat(1.0f, 0.5f, 1, ini);
        int awayFrames = 0;
        bool arrived = false;
        for (int f = 0; f < 400 && cat->isActive(); ++f) {
            frame(catscene::kFrameMs);
            // Overwritten on each settling frame, so it holds whether the cat stood at kEnd on the
            // last one, even when away it stood further left.
            if (cat->getState() == cCat::SETTLING) arrived = cat->getPosition() == kEnd;
            if (cat->getState() != cCat::AWAY) continue;
            ++awayFrames;
            // The drawn box must be non-empty and end at or left of screen x 0, whatever the
            // strip's width, offset or the location's scale.
            const sRect box = shippedassets::drawnBox(*cat->getPicture());
            ASSERT_GT(box.right, box.left) << "frame " << f;
            ASSERT_LE(box.right, 0.0f) << "frame " << f;
            ASSERT_EQ(cat->getPosition().y, kStart.y) << "frame " << f;
            ASSERT_LE(cat->getPosition().x, kStart.x) << "frame " << f;
        }
        EXPECT_TRUE(arrived);
        EXPECT_FALSE(cat->isActive());
        EXPECT_EQ(awayFrames, 9) << "7 frames before the visit, 2 after it";
        UI::releaseControl(cat);
    }
}

TEST_F(CatTest, AClickReactsOnlyWhileSeatedAndOverTheCat) {
    struct sCase {
        const char* name;
        i32 state;
        sVector2 mouse;  // from the cat's position
        bool reacts;
        // Defaults to false, so only the one case that needs it sets a fifth field.
        bool locationDisabled = false;
    };
    const sCase cases[] = {
        {"walking in", cCat::WALKING_IN, {0.0f, -20.0f}, false},
        {"settling", cCat::SETTLING, {0.0f, -20.0f}, false},
        {"seated, beside it", cCat::SEATED, {50.0f, -20.0f}, false},
        {"seated, on it", cCat::SEATED, {0.0f, -20.0f}, true},
        // A panel over the level disables the location: the cat no longer hears the button.
        {"seated, on it, the location disabled", cCat::SEATED, {0.0f, -20.0f}, false, true},
        {"walking out", cCat::WALKING_OUT, {0.0f, -20.0f}, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        played().clear();
        // A come-in time of 0.5 s brings the cat to each state in fewer frames. until fails the
        // case if the state is not reached within 200 frames.
        cCat* cat = makeCat(0.5f, 2.0f, 1);
        until(*cat, c.state);
        // Saved so the test can show that the reaction holds the seated countdown.
        const f32 comeOut = cat->getComeOutTimer();
        input->mouse = cat->getWorldPosition() + c.mouse;
        if (c.locationDisabled) location->disable();
        input->fire(CONTROL_LEFT_DOWN);
        // Enabled again straight after the press, so the disabled case changes only that one
        // press.
        location->enable();
        if (!c.reacts) {
            EXPECT_EQ(cat->getState(), c.state);
            EXPECT_TRUE(played().empty());
            UI::releaseControl(cat);
            continue;
        }
        EXPECT_EQ(cat->getState(), cCat::CLICKED);
        ASSERT_EQ(played().size(), 1u);
        EXPECT_EQ(played()[0].name, "CAT");
        // The sound plays at the cat's seat, kEnd, here with the location at the origin.
        EXPECT_EQ(played()[0].point, kEnd);
        // Pressing again during the reaction plays nothing more.
        input->fire(CONTROL_LEFT_DOWN);
        EXPECT_EQ(played().size(), 1u);
        // Two frames of reaction, the seated time held; then it runs on from where it was.
        frames(1);
        EXPECT_EQ(cat->getState(), cCat::CLICKED);
        EXPECT_FALSE(cat->getTail()->isVisibleOwn());
        frames(1);
        EXPECT_EQ(cat->getState(), cCat::SEATED);
        EXPECT_EQ(cat->getAnimationSet().getPackName().toUtf8(), "SIT");
        EXPECT_EQ(cat->getComeOutTimer(), comeOut);
        frames(1);
        // One seated frame after the reaction takes 0.125 s, one game frame, off the countdown.
        EXPECT_EQ(cat->getComeOutTimer(), comeOut - 0.125f);
        EXPECT_EQ(played().size(), 1u);
        UI::releaseControl(cat);
    }
}

TEST_F(CatTest, TheSoundPlaysWhereTheCatIsOnScreen) {
    location->setPosition(sVector2(30.0f, 40.0f));
    cCat* cat = makeCat(0.0f, 5.0f, 1);
    until(*cat, cCat::SEATED);
    pressOn(*cat);
    ASSERT_EQ(played().size(), 1u);
    // With the location moved by (30, 40), the sound point moves by the same amount.
    EXPECT_EQ(played()[0].point, kEnd + sVector2(30.0f, 40.0f));
}

TEST_F(CatTest, TheHeadTurnsTowardsTheMouseStepByStep) {
    // The cases fit a target of 0.5 - 0.5 · dy / length: straight below is 0, level is 0.5 and
    // straight above is 1. At 45° up and to the right that is 0.5 + 0.5 · sqrt(0.5), about 0.854.
    const f32 halfRoot = 0.5f - 0.5f * -std::sqrt(0.5f);
    struct sCase {
        const char* name;
        sVector2 mouse;  // from the cat's position
        f32 target;
        int frames;      // to reach it
    };
    const sCase cases[] = {
        {"straight below", {0.0f, 150.0f}, 0.0f, 0},
        {"straight above", {0.0f, -150.0f}, 1.0f, 4},
        {"level on the right", {200.0f, 0.0f}, 0.5f, 2},
        {"up and right: the last step stops at the target", {80.0f, -80.0f}, halfRoot, 4},
        {"on the cat", {0.0f, 0.0f}, 0.5f, 2},
        {"left of the cat: nothing changes", {-1.0f, -150.0f}, 0.0f, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cCat* cat = makeCat(0.0f, 100.0f, 1);
        until(*cat, cCat::SEATED);
        input->mouse = cat->getWorldPosition() + c.mouse;
        UI::cPicture& body = *cat->getPicture();
        f32 expected = 0.0f;
        for (int f = 1; f <= 6; ++f) {
            frame(catscene::kFrameMs);
            // The look time rises 0.25 a frame, as in the scene's 45 / 180, and on the last step
            // stops at the target. Up and right, 0.75 after three frames becomes 0.854 on the
            // fourth, and after that it holds.
            if (f <= c.frames) expected = f == c.frames ? c.target : 0.25f * f32(f);
            ASSERT_FLOAT_EQ(cat->getLookTime(), expected) << "frame " << f;
            // The sign is 1 only while the head still moves and 0 once the target is reached.
            ASSERT_EQ(cat->getLookSign(), f < c.frames ? 1 : 0) << "frame " << f;
            // The body shows the head's time, played on by nothing else.
            ASSERT_FLOAT_EQ(body.getAnimationTime(), expected) << "frame " << f;
        }
        EXPECT_FLOAT_EQ(cat->getLookTarget(), c.target);

        // Back down again, and hovered the cat looks up at once.
        input->mouse = cat->getWorldPosition() + sVector2(0.0f, 150.0f);
        // Four frames bring the look time from at most 1.0 down to 0. Being hovered then shows the
        // body at time 1.0 within one frame and also shows the tail.
        frames(4);
        EXPECT_FLOAT_EQ(cat->getLookTime(), 0.0f);
        EXPECT_FLOAT_EQ(body.getAnimationTime(), 0.0f);
        cat->setHovered(true);
        frames(1);
        EXPECT_FLOAT_EQ(body.getAnimationTime(), 1.0f);
        EXPECT_TRUE(cat->getTail()->isVisibleOwn());
        UI::releaseControl(cat);
    }
}

TEST_F(CatTest, AfterTheReactionTheHeadLooksWhereItDidBefore) {
    cCat* cat = makeCat(0.0f, 100.0f, 1);
    until(*cat, cCat::SEATED);
    // Up and to the right: the cat looks up and stays so.
    input->mouse = cat->getWorldPosition() + sVector2(0.0f, -150.0f);
    frames(4);
    ASSERT_FLOAT_EQ(cat->getLookTime(), 1.0f);
    // pressOn moves the mouse onto the body, so the mouse is put back above the cat before the
    // reaction ends. After one seated frame the body shows the earlier look time of 1.0 again.
    pressOn(*cat);
    ASSERT_EQ(cat->getState(), cCat::CLICKED);
    input->mouse = cat->getWorldPosition() + sVector2(0.0f, -150.0f);
    until(*cat, cCat::SEATED);
    frames(1);
    EXPECT_FLOAT_EQ(cat->getPicture()->getAnimationTime(), 1.0f);
}

}  // namespace
