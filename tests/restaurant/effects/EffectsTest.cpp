/*
 * Tests for the level effects on a LevelTest fixture: coins, flying scores, messages, trophies
 * with their glowing copies, and motion blurs. SetUp registers small textures, each effect's ini
 * and a curve set "fx" whose lengths (0.45 s, 9.95 s) fall between frames of kEffectFrameMs, so
 * the frame an effect ends in is known. Each test builds an effect under location, calls init(),
 * advances frames with step(), sometimes with the game timer paused, and checks visibility,
 * positions, the effect panel's open state and whether the effect has left its parent's children.
 * Effects still alive at the end of a case are released with UI::releaseControl, followed by one
 * step(). A second fixture puts a trophy over the shipped floor with the shipped trophy files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/LocationScene.h"
#include "restaurant/ShippedAssets.h"
#include "restaurant/effects/Effects.h"
#include "ui/CurveController.h"
#include "ui/Text.h"

namespace {

using levelfixture::LevelTest;
using levelfixture::playedSounds;

// Frames of 100 ms (the longest step the clock gives). The effects' lengths fall between frames,
// so a step's rounding never decides the frame an effect ends in.
const u32 kEffectFrameMs = 100;
// The game step of one such frame, as the clock computes it.
const f32 kFrameStep = f32(kEffectFrameMs) * 0.001f;

// Each effect's file over a curve set "fx": coins fly for 0.45 s at 100 px/s (type 1 left, 2 up,
// 3 right), a flying score rises for 0.45 s, a message fades for 0.45 s, a trophy stays 9.95 s.
const char kCoinIni[] =
    "[COMMON]\ndeep = 5\n"
    "[SILVER]\npicture = coins/silver.png\nanim_frame_size = 16,16\nanim_frame_count = 4\n"
    "anim_frame_delay = 0.15\nanim_looped = 1\n"
    "[GOLD]\npicture = coins/gold.png\nanim_frame_size = 16,16\nanim_frame_count = 4\n"
    "anim_frame_delay = 0.15\nanim_looped = 1\n"
    "[TYPE_1]\ncurve = fx\nfolder = coin_1\n"
    "[TYPE_2]\ncurve = fx\nfolder = coin_2\n"
    "[TYPE_3]\ncurve = fx\nfolder = coin_3\n";
// The file's position of 999,999 lets the flying-score test show that the place passed to the
// constructor wins over the file's.
const char kFlyScoreIni[] =
    "[COMMON]\nposition = 999,999\n[TEXT]\nalign_hor = center\n[EFFECT]\ncurve = fx\nfolder = fly\n";
const char kMessageIni[] =
    "[COMMON]\nposition = 0,-100\nalign_hor = center\nalign_ver = center\ncurve = fx\nfolder = message\n"
    "[LEVEL_UP]\npicture = messages/level_up.png\n"
    "[GOAL]\npicture = messages/goal.png\n";
// mirror_y and the TROPHY appear sound are what the trophy tests check on the copies and in
// playedSounds().
const char kTrophyIni[] =
    "[COMMON]\n[PICTURE_TROPHY]\npicture = trophy/frame.png\nmirror_y = 1\n[TEXT_TITLE]\nposition = 0,60\n"
    "[SOUND]\nappear = TROPHY\n[CURVES]\ncurve = fx\nfolder = trophy\n";
// Only great_opening has a section here, so HAPPY_COIN finds none and keeps the common picture and
// an empty title.
const char kTrophyVisualsIni[] = "[great_opening]\npicture_popup = trophy/great_opening.png\n";
const char kTrophySettingsIni[] = "[great_opening]\ntext_title = trophy_great_opening\nactions_need = 1\n";

class EffectsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Coin textures are 64 x 16, which holds the four 16 x 16 animation frames their sections
        // ask for; the other pictures are 40 x 40, the width the trophy copies' texture rect is
        // checked against.
        for (const char* name : {"coins/silver.png", "coins/gold.png"}) resources->addTexture(name, 64, 16);
        for (const char* name : {"messages/level_up.png", "messages/goal.png", "trophy/frame.png",
                                 "trophy/great_opening.png", "waiter.png"})
            resources->addTexture(name, 40, 40);
        resources->addIni(cFXCoin::kIni, kCoinIni);
        resources->addIni(cFXFlyScore::kIni, kFlyScoreIni);
        resources->addIni(cFXMessage::kIni, kMessageIni);
        resources->addIni(cFXTrophy::kIni, kTrophyIni);
        resources->addIni(cFXTrophy::kVisualsIni, kTrophyVisualsIni);
        resources->addIni(cFXTrophy::kSettingsIni, kTrophySettingsIni);
        // Coins move 45 px in 0.45 s, that is 10 px per 100 ms frame: after two frames a type 1
        // coin's picture stands at x = -20.
        resources->addCurve("fx", "coin_1.pos_x", {{0.0f, 0.0f}, {0.45f, -45.0f}});
        resources->addCurve("fx", "coin_2.pos_y", {{0.0f, 0.0f}, {0.45f, -45.0f}});
        resources->addCurve("fx", "coin_3.pos_x", {{0.0f, 0.0f}, {0.45f, 45.0f}});
        // The score rises 10 px a frame, so one frame after it shows, a score placed at y = 200
        // stands at 190.
        resources->addCurve("fx", "fly.pos_y", {{0.0f, 0.0f}, {0.45f, -45.0f}});
        resources->addCurve("fx", "message.alpha", {{0.0f, 255.0f}, {0.45f, 0.0f}});
        // A flat scale curve of 9.95 s keeps the trophy standing for 99 frames, and it ends in the
        // 100th (10.0 s).
        resources->addCurve("fx", "trophy.scale", {{0.0f, 100.0f}, {9.95f, 100.0f}});
    }

    // Each call runs whole fixture frames of ms; the default of 100 ms is kEffectFrameMs.
    void step(int frames = 1, u32 ms = kEffectFrameMs) {
        for (int i = 0; i < frames; ++i) frame(ms);
    }

    // The score sits at (300, 200) with colour green 0.5, so tests can tell the given place and
    // colour from the file's.
    cFXFlyScore* makeFlyScore(f32 delay) {
        cFXFlyScore* score = new cFXFlyScore(location, "+25", sVector2(300.0f, 200.0f), sColor(1.0f, 0.5f, 0.0f, 1.0f),
                                             delay);
        score->init();
        return score;
    }
    // The waiter stands at (100, 50) and the body at (5, -20) inside it, so the body's world place
    // is (105, 30) and its deep stacks on the waiter's 10.
    UI::cPicture* makeWaiterBody() {
        UI::cControl* waiter = new UI::cControl(location);
        waiter->setPosition(sVector2(100.0f, 50.0f));
        waiter->setDeep(10.0f);
        UI::cPicture* body = static_cast<UI::cPicture*>(UI::createPicture(waiter));
        body->setTextureName("waiter.png");
        body->setPosition(sVector2(5.0f, -20.0f));
        body->setDeep(1.0f);
        return body;
    }
    // Only direct children are searched; dynamic_cast drops those of other types, so an empty
    // result means no child of type T is left.
    template <class T>
    std::vector<T*> childrenOf(const UI::cControl& control) const {
        std::vector<T*> found;
        for (UI::cControl* child : control.getChildren())
            if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }
};

// ---- registries ----

struct sRegisteredEffect {
    // Used in SCOPED_TRACE so a failure names the effect.
    const char* name;
    // Builds and inits the effect under parent; body is the picture a motion blur copies and is
    // ignored by the others.
    std::function<void(EffectsTest&, UI::cControl* parent, UI::cPicture* body)> make;
    int frames;  // the frame in which it releases itself
};

TEST_F(EffectsTest, ScoresMessagesAndMotionBlursKeepTheEffectPanelOpenUntilTheFrameTheyEnd) {
    // Fly score and message run 0.45 s curves, which end in the fifth 100 ms frame at 0.5 s; the
    // blur loses 60 a frame from 255.
    const sRegisteredEffect effects[] = {
        {"fly score", [](EffectsTest&, UI::cControl* parent, UI::cPicture*) {
             (new cFXFlyScore(parent, "10", sVector2(), sColor(1, 1, 1, 1), 0.0f))->init();
         }, 5},
        {"message", [](EffectsTest&, UI::cControl* parent, UI::cPicture*) {
             (new cFXMessage(parent, "GOAL"))->init();
         }, 5},
        // 255 at 600 a second: 15 left after four frames.
        {"motion blur", [](EffectsTest&, UI::cControl* parent, UI::cPicture* body) {
             (new cFXMotionBlur(parent, body, 600.0f, 255.0f))->init();
         }, 5},
    };
    UI::cPicture* body = makeWaiterBody();
    for (const sRegisteredEffect& effect : effects) {
        SCOPED_TRACE(effect.name);
        // Each case starts with the panel shut, which requires the previous case's effect to have
        // ended in its measured frame.
        ASSERT_FALSE(isEffectPanelOpen());
        // Coins, a trophy and its copies alive all along do not count.
        cFXCoin::spawn(location, sVector2(10.0f, 10.0f), false);
        (new cFXTrophy(location, eTrophy::GREAT_OPENING))->init();
        EXPECT_FALSE(isEffectPanelOpen());

        effect.make(*this, location, body);
        EXPECT_TRUE(isEffectPanelOpen());
        // After frames - 1 steps the effect is still running, and the next single step is the one
        // that must close the panel.
        step(effect.frames - 1);
        EXPECT_TRUE(isEffectPanelOpen());
        step();
        EXPECT_FALSE(isEffectPanelOpen());
        // The trophy outlives the case, so it is released by hand, and one more step lets the
        // release go through before the next case.
        EXPECT_FALSE(childrenOf<cFXTrophy>(*location).empty());
        for (cFXTrophy* trophy : childrenOf<cFXTrophy>(*location)) UI::releaseControl(trophy);
        step();
    }
}

TEST_F(EffectsTest, ReleasingTheirParentClosesTheEffectPanel) {
    // The parent is shown, enabled and activated so that the effects under it run as they would in
    // a live level.
    UI::cControl* level = new UI::cControl(location);
    level->show();
    level->enable();
    level->activate();
    (new cFXFlyScore(level, "10", sVector2(), sColor(1, 1, 1, 1), 2.0f))->init();
    (new cFXMessage(level, "LEVEL_UP"))->init();
    (new cFXMotionBlur(level, makeWaiterBody(), 1.0f, 255.0f))->init();
    // The long score delay and the blur's slow speed of 1 keep all three alive past this frame, so
    // only the release can close the panel.
    step();
    EXPECT_TRUE(isEffectPanelOpen());
    // The panel closes at once, without a further frame, when the parent and its effects are
    // released.
    UI::releaseControl(level);
    EXPECT_FALSE(isEffectPanelOpen());
    step();
}

// ---- flying score ----

TEST_F(EffectsTest, AFlyingScoreWaitsHiddenAndStillForItsDelayOfGameTime) {
    // A score shows in the first frame that starts with its delay used up: 0.25 leaves 0.15, 0.05
    // and -0.05 after frames one to three, so frame four shows it.
    const struct {
        f32 delay;
        int hiddenFrames;
    } cases[] = {
        {0.0f, 0},
        {0.25f, 3},
        {2.0f * kFrameStep, 2},  // lands on 0 exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        cFXFlyScore* score = makeFlyScore(c.delay);
        EXPECT_FALSE(score->isVisible());
        EXPECT_EQ(score->getText()->getText().toUtf8(), "+25");
        EXPECT_FLOAT_EQ(score->getText()->getColor().g, 0.5f);
        // The place is the one given, not the file's.
        EXPECT_FLOAT_EQ(score->getPosition().x, 300.0f);

        // Paused game time does not count.
        gameTimer->setPaused(true);
        // Six paused frames must not shorten the delay, or the hidden-frame counts below would
        // come out smaller.
        step(6);
        gameTimer->setPaused(false);
        for (int i = 0; i < c.hiddenFrames; ++i) {
            step();
            EXPECT_FALSE(score->isVisible());
            EXPECT_FLOAT_EQ(score->getCurve()->getCurrentTime(), 0.0f);
            EXPECT_FLOAT_EQ(score->getPosition().y, 200.0f);
        }
        step();
        ASSERT_TRUE(score->isVisible());
        // The frame that shows the score also advances its curve by one full step: time 0.1, y =
        // 200 - 10.
        EXPECT_FLOAT_EQ(score->getCurve()->getCurrentTime(), kFrameStep);
        EXPECT_NEAR(score->getPosition().y, 190.0f, 0.01f);
        EXPECT_FLOAT_EQ(score->getPosition().x, 300.0f);
        // Four more frames take the curve to 0.5 s, past its 0.45 s end, and the score releases
        // itself.
        step(4);
        EXPECT_TRUE(childrenOf<cFXFlyScore>(*location).empty());
    }
}

TEST_F(EffectsTest, AFlyingScoreDrawsItsOutlineOfFourCopiesUnderItsText) {
    // The outline width of 3 puts one copy at each corner offset of plus or minus 3 from the text.
    resources->addIni(cFXFlyScore::kIni, std::string(kFlyScoreIni) +
                                             "[OUTLINE]\nalign_hor = center\ncolor = 0.1,0.1,0.1,1\ndeep = -0.5\n"
                                             "width = 3\n");
    cFXFlyScore* score = makeFlyScore(0.0f);
    step();
    ASSERT_TRUE(score->isVisible());
    const std::vector<UI::cText*>& outline = score->getOutline();
    ASSERT_EQ(outline.size(), 4u);
    std::vector<std::pair<f32, f32>> offsets;
    for (UI::cText* copy : outline) {
        EXPECT_EQ(copy->getText().toUtf8(), "+25");
        EXPECT_TRUE(copy->isVisible());
        EXPECT_FLOAT_EQ(copy->getColor().r, 0.1f);
        EXPECT_LT(copy->getAbsoluteDeep(), score->getText()->getAbsoluteDeep());
        const sVector2 off = copy->getPosition() - score->getText()->getPosition();
        offsets.emplace_back(off.x, off.y);
    }
    // Sorting makes the comparison independent of the order in which the copies were made.
    std::sort(offsets.begin(), offsets.end());
    const std::vector<std::pair<f32, f32>> corners = {{-3.0f, -3.0f}, {-3.0f, 3.0f}, {3.0f, -3.0f}, {3.0f, 3.0f}};
    EXPECT_EQ(offsets, corners);
    // The scoring's colour stays the text's own.
    EXPECT_FLOAT_EQ(score->getText()->getColor().g, 0.5f);
    step(4);
    EXPECT_TRUE(childrenOf<cFXFlyScore>(*location).empty());
}

TEST_F(EffectsTest, AFlyingScoreWithoutAnOutlineSectionHasNone) {
    // Five frames run the 0.45 s curve out, so the score ends within the test.
    EXPECT_TRUE(makeFlyScore(0.0f)->getOutline().empty());
    step(5);
}

// ---- coins ----

TEST_F(EffectsTest, APaymentThrowsThreeCoinsOfItsMetalAlongTheTypeCurves) {
    const struct {
        bool gold;
        cFXCoin::eKind kind;
        const char* picture;
    } cases[] = {{false, cFXCoin::SILVER, "coins/silver.png"}, {true, cFXCoin::GOLD, "coins/gold.png"}};
    // Two unpaused frames at 100 px/s move each coin's picture 20 px: type 1 left, type 2 up, type
    // 3 right.
    const sVector2 moved[] = {{-20.0f, 0.0f}, {0.0f, -20.0f}, {20.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        cFXCoin::spawn(location, sVector2(200.0f, 100.0f), c.gold);
        const std::vector<cFXCoin*> coins = childrenOf<cFXCoin>(*location);
        ASSERT_EQ(coins.size(), 3u);
        // Paused game time holds the coins and their frames.
        gameTimer->setPaused(true);
        step(4);
        gameTimer->setPaused(false);
        step(2);
        for (u32 i = 0; i < 3; ++i) {
            cFXCoin* coin = coins[i];
            EXPECT_EQ(coin->getKind(), c.kind);
            EXPECT_EQ(coin->getType(), i + 1);
            EXPECT_TRUE(coin->isVisible());
            // The coin control stays at the spawn point; only its picture moves along the curve.
            EXPECT_FLOAT_EQ(coin->getPosition().x, 200.0f);
            EXPECT_FLOAT_EQ(coin->getDeep(), 5.0f);
            UI::cPicture* picture = coin->getCoinPicture();
            EXPECT_EQ(picture->getTextureName().toUtf8(), c.picture);
            EXPECT_EQ(picture->getCurrentFrameIndex(), 2u);
            EXPECT_NEAR(picture->getPosition().x, moved[i].x, 0.01f);
            EXPECT_NEAR(picture->getPosition().y, moved[i].y, 0.01f);
        }
        // Three more frames take the coins to 0.5 s, past the 0.45 s curve, and all three leave
        // the location.
        step(3);
        EXPECT_TRUE(childrenOf<cFXCoin>(*location).empty());
    }
}

// ---- trophy ----

TEST_F(EffectsTest, ATrophyShowsItsOwnPictureAndTitleOrKeepsTheCommonOnes) {
    const struct {
        eTrophy trophy;
        const char* picture;
        const char* title;
    } cases[] = {
        {eTrophy::GREAT_OPENING, "trophy/great_opening.png", "trophy_great_opening"},
        {eTrophy::HAPPY_COIN, "trophy/frame.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Logs and sounds are cleared per case, so each case sees only its own trophy's sound and
        // log line.
        testsupport::loggedLines().clear();
        playedSounds().clear();
        cFXTrophy* trophy = new cFXTrophy(location, c.trophy);
        trophy->init();
        EXPECT_EQ(trophy->getPicture()->getTextureName().toUtf8(), c.picture);
        EXPECT_EQ(trophy->getTitle()->getSourceText().toUtf8(), c.title);
        // (512, 384) is the screen centre here; the finished-event test below shows that the
        // trophy follows the centre when the size changes.
        EXPECT_FLOAT_EQ(trophy->getPosition().x, 512.0f);
        EXPECT_FLOAT_EQ(trophy->getPosition().y, 384.0f);
        EXPECT_EQ(playedSounds(), std::vector<std::string>{"TROPHY"});
        EXPECT_TRUE(testsupport::wasLogged("game", LEVEL_NOTICE, "CREATING TROPHY"));
        UI::releaseControl(trophy);
        step();
    }
}

// The title stands on the floor under the picture: with an outline section it gets the flying
// scores' rim, four darker copies under it that belong to the picture, so they scale and fade
// with it.
TEST_F(EffectsTest, ATrophysTitleDrawsAnOutlineOfFourCopiesUnderItWhenItHasOne) {
    // Width 2 gives corner offsets of plus or minus 2; an ini without the section gives no copies.
    const struct {
        const char* name;
        const char* outline;
        std::size_t copies;
    } cases[] = {
        {"outlined", "[TEXT_TITLE_OUTLINE]\ncolor = 0.1,0.1,0.1,1\ndeep = -0.5\nwidth = 2\n", 4},
        {"without the section", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // addIni with the same name replaces the trophy ini for this case only, appending the
        // outline section or nothing.
        resources->addIni(cFXTrophy::kIni, std::string(kTrophyIni) + c.outline);
        cFXTrophy* trophy = new cFXTrophy(location, eTrophy::GREAT_OPENING);
        trophy->init();
        step();
        UI::cText* title = trophy->getTitle();
        ASSERT_FALSE(title->getText().isEmpty());
        std::vector<std::pair<f32, f32>> offsets;
        // The copies are looked for among the picture's children, next to the title, so they scale
        // and fade with the picture.
        for (UI::cControl* child : trophy->getPicture()->getChildren()) {
            UI::cText* copy = dynamic_cast<UI::cText*>(child);
            if (!copy || copy == title) continue;
            EXPECT_EQ(copy->getText(), title->getText());
            EXPECT_TRUE(copy->isVisible());
            EXPECT_FLOAT_EQ(copy->getColor().r, 0.1f);
            EXPECT_LT(copy->getAbsoluteDeep(), title->getAbsoluteDeep());
            const sVector2 off = copy->getPosition() - title->getPosition();
            offsets.emplace_back(off.x, off.y);
        }
        ASSERT_EQ(offsets.size(), c.copies);
        if (c.copies) {
            std::sort(offsets.begin(), offsets.end());
            const std::vector<std::pair<f32, f32>> corners = {
                {-2.0f, -2.0f}, {-2.0f, 2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}};
            EXPECT_EQ(offsets, corners);
        }
        UI::releaseControl(trophy);
        step();
    }
}

// One step plus 98 paused steps make 99 frames (9.9 s), short of the 9.95 s curve; the 100th frame
// ends it and fires the event once.
TEST_F(EffectsTest, ATrophyFiresItsFinishedEventOnceAndFollowsTheScreenCentre) {
    cFXTrophy* trophy = new cFXTrophy(location, eTrophy::GREAT_OPENING);
    trophy->init();
    int fired = 0;
    struct sListener {
        int* count;
        cFXTrophy* expected;
        void onFinished(cFXTrophy* effect) {
            EXPECT_EQ(effect, expected);
            ++*count;
        }
    } listener{&fired, trophy};
    trophy->finishedEvent.subscribe(makeDelegate(&listener, &sListener::onFinished));
    // After the screen is resized the next frame moves the trophy to the new centre, 1280 / 2 by
    // 720 / 2.
    graphics->size = sPoint(1280, 720);
    step();
    EXPECT_FLOAT_EQ(trophy->getPosition().x, 640.0f);
    EXPECT_FLOAT_EQ(trophy->getPosition().y, 360.0f);
    // The curve runs on unpaused time: the pause panel does not hold it.
    gameTimer->setPaused(true);
    step(98);
    EXPECT_EQ(fired, 0);
    step();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(childrenOf<cFXTrophy>(*location).empty());
}

TEST_F(EffectsTest, ATrophyMakesAGlowingCopyInItsFirstFrameThenOneEveryBlurPeriod) {
    // Copy counts per case: a 7 ms frame makes the first-frame copy; with 11 ms frames, 21 frames
    // make copies in frames 1, 3, ... 21, which is 11; with 30 ms frames each frame makes exactly
    // one.
    const struct {
        u32 frameMs;
        int frames;
        std::size_t copies;
    } cases[] = {
        {7, 1, 1},
        // After each copy the timer starts again at the period: with 11 ms frames every second
        // frame makes one.
        {11, 21, 11},
        {30, 5, 5},  // frames longer than the period: one a frame, no more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameMs << " ms x " << c.frames);
        cFXTrophy* trophy = new cFXTrophy(location, eTrophy::GREAT_OPENING);
        trophy->init();
        // Copies come on unpaused time and fade on game time.
        gameTimer->setPaused(true);
        step(c.frames, c.frameMs);
        gameTimer->setPaused(false);
        const std::vector<cFxTrophyBlur*> copies = childrenOf<cFxTrophyBlur>(*trophy);
        EXPECT_EQ(copies.size(), c.copies);
        UI::cPicture* picture = trophy->getPicture();
        for (cFxTrophyBlur* copy : copies) {
            EXPECT_EQ(copy->getTexture(), picture->getTexture());
            // The copy takes the picture's full 40-px-wide texture rect, its mirror flag and
            // additive drawing, one deep step under the picture.
            EXPECT_FLOAT_EQ(copy->getTextureRect().right, 40.0f);
            EXPECT_TRUE(copy->isTransformFlag(UI::TRANSFORM_MIRROR_Y));
            EXPECT_TRUE(copy->isDrawFlag(DF_ADDITIVE));
            EXPECT_FLOAT_EQ(copy->getAlpha(), 1.0f);
            EXPECT_FLOAT_EQ(copy->getDeep(), picture->getDeep() - 1.0f);
            const sVector2 off = copy->getPosition() - picture->getPosition();
            // A copy may stand up to 3 px from the picture; 3.001 leaves room for float rounding.
            EXPECT_LT(std::sqrt(off.x * off.x + off.y * off.y), 3.001f);
            EXPECT_TRUE(copy->isVisible());
        }
        UI::releaseControl(trophy);
        step();
    }
}

// At 2.2 per second a 100 ms frame takes 0.22 of alpha: after four frames 1 - 0.88 = 0.12, and the
// fifth takes it below zero, so the copy goes.
TEST_F(EffectsTest, ATrophyCopyFadesOnGameTimeAndGoesAtZero) {
    const struct {
        f32 fadeSpeed;
        int frames;
    } cases[] = {{2.2f, 5}, {0.0f, 1}};
    UI::cPicture* source = makeWaiterBody();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeSpeed);
        // The copy is made from the waiter body, not from a trophy, to test the fade on its own.
        cFxTrophyBlur* copy = new cFxTrophyBlur(location, source, 1.0f, c.fadeSpeed);
        copy->init();
        gameTimer->setPaused(true);
        // Three paused frames leave alpha at 1, showing that the fade runs on game time.
        step(3);
        EXPECT_FLOAT_EQ(copy->getAlpha(), 1.0f);
        gameTimer->setPaused(false);
        // Checks run for frames 1 to frames - 1; the last frame is the one in which the copy must
        // be gone.
        for (int i = 1; i < c.frames; ++i) {
            step();
            EXPECT_NEAR(copy->getAlpha(), 1.0f - 0.22f * f32(i), 1e-4f);
        }
        step();
        EXPECT_TRUE(childrenOf<cFxTrophyBlur>(*location).empty());
    }
}

// ---- a trophy over the shipped floor ----

// The real location with the shipped trophy pictures and files.
class TrophyOverTheFloorTest : public locationscene::LocationTest {
protected:
    // Shipped trophy textures and the shipped visuals and settings files are used, with their font
    // entries removed by withoutFonts.
    void SetUp() override {
        LocationTest::SetUp();
        shippedassets::addShippedTextures(*resources, "trophies");
        for (const char* name : {cFXTrophy::kVisualsIni, cFXTrophy::kSettingsIni})
            resources->addIni(name, shippedassets::withoutFonts(shippedassets::readShipped(name)));
    }
};

// The floor draws at half scale; the trophy stands over it in the middle of the screen, one texel
// a screen pixel like the panels, and follows the window when it changes size.
TEST_F(TrophyOverTheFloorTest, ATrophyIsDrawnCentredOnTheScreenAtItsPicturesSize) {
    // The floor's world scale of 0.5 is the precondition: the size checks below show that the
    // trophy does not inherit it.
    cGMLocation* floor = makeLocation(locationscene::floorLevel());
    ASSERT_FLOAT_EQ(floor->getWorldScale().x, 0.5f);
    cFXTrophy* trophy = new cFXTrophy(floor, eTrophy::GREAT_OPENING);
    trophy->init();
    UI::cPicture* picture = trophy->getPicture();
    const sRect texels = picture->getTextureRect();
    ASSERT_GT(texels.right - texels.left, 0.0f);
    // Past its pop-in, while it stands at full size.
    for (int i = 0; i < 10; ++i) frame(kEffectFrameMs);
    for (const sPoint& window : {sPoint(1024, 768), sPoint(1280, 720)}) {
        SCOPED_TRACE(testing::Message() << window.x << " x " << window.y);
        // Each window size takes one frame before the drawn box is read, which is when the trophy
        // moves to the new centre.
        graphics->size = window;
        frame(kEffectFrameMs);
        const sRect box = shippedassets::drawnBox(*picture);
        EXPECT_NEAR((box.left + box.right) * 0.5f, f32(window.x) * 0.5f, 0.01f);
        EXPECT_NEAR((box.top + box.bottom) * 0.5f, f32(window.y) * 0.5f, 0.01f);
        // A drawn width equal to the texel width means one texel per screen pixel, despite the
        // floor's half scale.
        EXPECT_NEAR(box.right - box.left, texels.right - texels.left, 0.01f);
        EXPECT_NEAR(box.bottom - box.top, texels.bottom - texels.top, 0.01f);
    }
}

// ---- motion blur ----

TEST_F(EffectsTest, AMotionBlurCopyStandsWhereTheBodyIsAndFadesAway) {
    UI::cPicture* body = makeWaiterBody();
    UI::cControl* trail = new UI::cControl(location);
    // The trail's own offset of (30, 40) must not move the copy: it is placed at the body's world
    // position, (105, 30).
    trail->setPosition(sVector2(30.0f, 40.0f));
    trail->show();
    trail->enable();
    trail->activate();
    // Speed 400 takes 40 a frame from 200.9: 160.9, then 120.9, 80.9, 40.9 and 0.9, which reads as
    // 0 while the blur still lives; the next frame ends it.
    cFXMotionBlur* blur = new cFXMotionBlur(trail, body, 400.0f, 200.9f);
    blur->init();
    UI::cPicture* copy = blur->getCopy();
    EXPECT_EQ(copy->getTexture(), body->getTexture());
    EXPECT_FLOAT_EQ(copy->getWorldPosition().x, 105.0f);
    EXPECT_FLOAT_EQ(copy->getWorldPosition().y, 30.0f);
    EXPECT_FALSE(copy->isInheritDeep());
    // With isInheritDeep off, the copy's absolute deep is set 1.1 under the body's, so it draws
    // behind the body.
    EXPECT_FLOAT_EQ(copy->getAbsoluteDeep(), body->getAbsoluteDeep() - 1.1f);
    EXPECT_FALSE(copy->isDrawFlag(DF_ADDITIVE));
    EXPECT_TRUE(copy->isVisible());
    // The alpha is counted in whole steps of 255.
    EXPECT_FLOAT_EQ(blur->getAlpha(), 200.0f / 255.0f);
    step();
    EXPECT_FLOAT_EQ(blur->getAlpha(), 160.0f / 255.0f);
    // 0.9 left shows as 0 but lives on until it is used up.
    step(4);
    EXPECT_FLOAT_EQ(blur->getAlpha(), 0.0f);
    // With 0.9 left the blur is not yet released and keeps the effect panel open; only the frame
    // that uses it up closes the panel.
    EXPECT_FALSE(blur->isReleased());
    EXPECT_TRUE(isEffectPanelOpen());
    step();
    EXPECT_FALSE(isEffectPanelOpen());
    EXPECT_TRUE(childrenOf<cFXMotionBlur>(*trail).empty());
}

}  // namespace
