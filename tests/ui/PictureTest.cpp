// UI::cPicture: the texture rectangle and placement, frame animation over time, animation
// origins, automatic filtering, copies, and the one sprite it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "UiFixture.h"
#include "core/Delegate.h"
#include "ui/Picture.h"
#include "ui/UISettings.h"

namespace {

using testsupport::messageOf;
using uifixture::expectRect;
using uifixture::sDrawnSprite;


// Counts animationEnd notifications, which reach it through a delegate bound to onEnd.
struct sEndCounter {
    int count = 0;
    void onEnd() { ++count; }
};

class PictureTest : public uifixture::UiTest {
protected:
    void TearDown() override {
        // The default auto filtering is process-wide and one test turns it on, so it is reset here
        // to keep later tests starting from false.
        UI::setDefaultAutoFiltering(false);
        uifixture::UiTest::TearDown();
    }

    // A picture under the root loaded from the keys of one section (loading shows it).
    UI::cPicture* loaded(const std::string& keys, UI::cControl* parent = nullptr) {
        // A new document name per call keeps pictures within one test from sharing a section. The
        // parent defaults to the fixture's root.
        const std::string name = "picture" + std::to_string(++m_documents) + ".ini";
        resources->addIni(name, "[p]\n" + keys);
        UI::cControl* control = UI::createPicture(parent ? parent : root());
        control->load(*resources->getIni(LMH::String::fromUtf8(name)), "p");
        return static_cast<UI::cPicture*>(control);
    }

    // One frame; every sprite drawn must be clamped in both directions.
    const std::vector<sDrawnSprite>& draw() {
        frame();
        for (const sDrawnSprite& sprite : graphics->sprites) {
            EXPECT_EQ(sprite.addressU, 1u);
            EXPECT_EQ(sprite.addressV, 1u);
        }
        return graphics->sprites;
    }

    // The one sprite of a frame with a single picture.
    sDrawnSprite drawOne() {
        const std::vector<sDrawnSprite>& sprites = draw();
        EXPECT_EQ(sprites.size(), 1u);
        // If the frame drew no sprite, a default sprite is returned after the failed size check,
        // so later expectations fail instead of reading past the end.
        return sprites.empty() ? sDrawnSprite() : sprites.front();
    }

    // A 256 x 128 sheet of 64 x 64 cells; frame k of the top row is (64 (k - 1), 0, 64 k, 64).
    iTexture* addSheet() { return resources->addTexture("sheet.png", 256, 128); }

private:
    int m_documents = 0;
};

// ---- identity and creation ----

TEST_F(PictureTest, IsAPictureAndAControl) {
    // A fresh picture is not shown by itself; the loaded helper relies on load to show it.
    UI::cControl* control = UI::createPicture(root());
    EXPECT_EQ(control->getParent(), root());
    EXPECT_EQ(control->getTypeId(), u32(UI::CONTROL_TYPE_PICTURE));
    EXPECT_TRUE(control->isType(UI::CONTROL_TYPE_PICTURE));
    EXPECT_TRUE(control->isType(UI::CONTROL_TYPE_CONTROL));
    EXPECT_FALSE(control->isType(UI::CONTROL_TYPE_BUTTON_BASE));
    EXPECT_FALSE(control->isVisibleOwn());
}

// ---- texture rectangle and placement ----

TEST_F(PictureTest, PlainPictureDrawsTheWholeTextureFromItsTopLeft) {
    iTexture* texture = resources->addTexture("plain.png", 100, 50);
    // centered = 0 places the quad by its top-left corner. The colour's green and blue parts are
    // checked on the drawn sprite.
    UI::cPicture* picture = loaded("picture = plain.png\nposition = 10,20\ncentered = 0\ncolor = 1,0.5,0.25,1");

    const sDrawnSprite sprite = drawOne();
    expectRect(picture->getTextureRect(), 0, 0, 100, 50);
    EXPECT_EQ(sprite.texture, texture);
    expectRect(sprite.rect, 0, 0, 100, 50);
    // The quad's origin is its middle: the middle lands at position + half the size.
    EXPECT_FLOAT_EQ(sprite.matrix.m6, 60.0f);
    EXPECT_FLOAT_EQ(sprite.matrix.m7, 45.0f);
    EXPECT_FLOAT_EQ(sprite.color.g, 0.5f);
    EXPECT_FLOAT_EQ(sprite.color.b, 0.25f);
    // No draw flag is set when the document asks for none.
    EXPECT_EQ(sprite.flags, 0u);
}

TEST_F(PictureTest, CenteredPictureSitsOnItsPosition) {
    resources->addTexture("plain.png", 100, 50);
    // Without centered = 0 the quad's middle lands on the position itself, so the translation is
    // exactly 10, 20.
    loaded("picture = plain.png\nposition = 10,20");
    const sDrawnSprite sprite = drawOne();
    EXPECT_FLOAT_EQ(sprite.matrix.m6, 10.0f);
    EXPECT_FLOAT_EQ(sprite.matrix.m7, 20.0f);
}

TEST_F(PictureTest, ExplicitRectangleIsKeptUntilTheTextureChanges) {
    resources->addTexture("plain.png", 100, 50);
    resources->addTexture("other.png", 40, 30);
    // The rectangle 10,20,30,60 is 20 wide and 40 tall, so placing it by its corner at 0,0 puts
    // its middle at 10, 20.
    UI::cPicture* picture = loaded("picture = plain.png\ntexture_rect = 10,20,30,60\nposition = 0,0\ncentered = 0");

    const sDrawnSprite sprite = drawOne();
    expectRect(sprite.rect, 10, 20, 30, 60);
    EXPECT_FLOAT_EQ(sprite.matrix.m6, 10.0f);  // shifted by half of 20 x 40
    EXPECT_FLOAT_EQ(sprite.matrix.m7, 20.0f);

    // A new rectangle replaces the explicit one, and the shift becomes half of 8 x 4.
    picture->setTextureRect(sRect(0, 0, 8, 4));
    expectRect(drawOne().rect, 0, 0, 8, 4);
    EXPECT_EQ(picture->getShift(), sVector2(4, 2));

    // Changing the texture drops the explicit rectangle in favour of the whole 40 x 30 texture,
    // with a shift of 20, 15.
    picture->setTextureName("other.png");
    expectRect(picture->getTextureRect(), 0, 0, 40, 30);
    EXPECT_EQ(picture->getShift(), sVector2(20, 15));
}

TEST_F(PictureTest, NameThatIsNotLoadedThrows) {
    UI::cPicture* picture = static_cast<UI::cPicture*>(UI::createPicture(root()));
    EXPECT_EQ(messageOf([&] { picture->setTextureName("nowhere.png"); }), "Resource 'nowhere.png' is not loaded.");
}

// ---- animation over time ----

TEST_F(PictureTest, TimeBringsTheFrameIntoRange) {
    // Each case gives whether the animation loops, its length, the advances to apply, and the
    // expected time, 1-based frame and number of end notifications.
    struct sCase {
        bool looped;
        f32 length;
        std::vector<f32> steps;  // one advance, then one frame, each
        f32 time;
        u32 frame;
        int ends;
    };
    // Four frames over the length means each frame lasts a quarter of it. Looped times wrap: 2.25
    // becomes 0.25 (frame 2), -0.25 becomes 0.75 (frame 4), and -5 over a length of 2 becomes 1
    // (frame 3). A one-shot animation clamps to 0 or the length instead and reports one end per
    // clamp. 2.0 then -3.0 therefore ends twice, while 1.5, -0.5, 0.7 ends at 1.5, comes back into
    // range at 0.5, and ends again at 1.2.
    const sCase cases[] = {
        {true, 1.0f, {2.25f}, 0.25f, 2, 0},
        {true, 1.0f, {0.5f, 0.5f, 0.5f}, 0.5f, 3, 0},
        {true, 1.0f, {-0.25f}, 0.75f, 4, 0},
        {true, 2.0f, {-5.0f}, 1.0f, 3, 0},
        {false, 1.0f, {1.5f}, 1.0f, 4, 1},
        {false, 1.0f, {0.6f, 0.3f}, 0.9f, 4, 0},
        {false, 1.0f, {-0.5f}, 0.0f, 1, 1},
        {false, 1.0f, {2.0f, -3.0f}, 0.0f, 1, 2},
        // An owner that keeps advancing a finished animation hears of the end once.
        {false, 1.0f, {1.5f, 0.5f, 0.5f}, 1.0f, 4, 1},
        {false, 1.0f, {1.5f, -0.5f, 0.7f}, 1.0f, 4, 2},
        // Zero length: a still first frame when looped, an animation over at once when not.
        {true, 0.0f, {0.7f}, 0.7f, 1, 0},
        {false, 0.0f, {0.7f}, 0.0f, 1, 1},
    };
    addSheet();
    for (const sCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.looped ? "looped" : "once") << " length " << c.length << " first step "
                                          << c.steps.front());
        // anim_sequence = 1-4 plays frames 1 to 4. The length is written through std::to_string.
        UI::cPicture* picture = loaded("picture = sheet.png\nanim_frame_size = 64,64\nanim_sequence = 1-4\n"
                                       "anim_looped = " +
                                       std::string(c.looped ? "1" : "0") + "\nanim_length = " + std::to_string(c.length));
        sEndCounter ends;
        picture->animationEnd.subscribe(makeDelegate(&ends, &sEndCounter::onEnd));
        for (f32 step : c.steps) {
            picture->advanceAnimation(step);
            // A frame is drawn after every step, because a looped time wraps when the frame is
            // drawn.
            draw();
        }
        // More frames and reads without advancing change nothing and fire nothing.
        picture->getTextureRect();
        const sDrawnSprite sprite = drawOne();

        EXPECT_NEAR(picture->getAnimationTime(), c.time, 1e-6);
        EXPECT_EQ(picture->getCurrentFrame(), c.frame);
        EXPECT_EQ(ends.count, c.ends);
        // Frames count from 1, so frame k's cell begins at 64 (k - 1).
        const f32 left = 64.0f * f32(c.frame - 1);
        expectRect(sprite.rect, left, 0, left + 64, 64);
        // Each case releases its picture, so the next case's drawOne still sees a single sprite.
        UI::releaseControl(picture);
    }
}

TEST_F(PictureTest, FrameCountWithDelayPlaysOverCountTimesDelay) {
    addSheet();
    UI::cPicture* picture = loaded("picture = sheet.png\nanim_frame_size = 64,64\nanim_frame_count = 4\n"
                                   "anim_frame_delay = 0.1");
    // The length is derived as 4 frames times 0.1 seconds.
    EXPECT_FLOAT_EQ(picture->getAnimationLength(), 0.4f);
    EXPECT_EQ(picture->getFrameCount(), 4u);
    // Mid-frame times 0.05, 0.15, ... 0.45: the last wraps round to the first frame.
    picture->advanceAnimation(0.05f);
    const u32 expected[] = {1, 2, 3, 4, 1};
    for (u32 step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        // The time wraps when the frame is drawn; the query follows it.
        expectRect(drawOne().rect, 64.0f * f32(expected[step] - 1), 0, 64.0f * f32(expected[step]), 64);
        EXPECT_EQ(picture->getCurrentFrame(), expected[step]);
        picture->advanceAnimation(0.1f);
    }
}

TEST_F(PictureTest, SheetFrameSixIsTheSecondCellOfTheSecondRow) {
    iTexture* sheet = addSheet();
    // Eight frames over 8 seconds gives one second per frame. The 256 x 128 sheet holds four cells
    // per row in two rows.
    UI::cPicture* picture = loaded("picture = sheet.png\nanim_frame_size = 64,64\nanim_frame_count = 8\n"
                                   "anim_length = 8\ncentered = 0\nposition = 100,100");
    // Frame index 6 sets the time to the start of that frame, 5 seconds. In row-major order frame
    // 6 is the second cell of the second row, (64, 64, 128, 128).
    picture->setCurrentFrameIndex(6);
    EXPECT_FLOAT_EQ(picture->getAnimationTime(), 5.0f);
    EXPECT_EQ(picture->getCurrentFrameIndex(), 6u);
    EXPECT_EQ(picture->getCurrentFrame(), 6u);

    const sDrawnSprite sprite = drawOne();
    EXPECT_EQ(sprite.texture, sheet);
    expectRect(sprite.rect, 64, 64, 128, 128);
    EXPECT_EQ(picture->getShift(), sVector2(32, 32));
    // Placed by its corner at 100, the quad's middle is 100 + 32 = 132.
    EXPECT_FLOAT_EQ(sprite.matrix.m6, 132.0f);
    EXPECT_EQ(picture->getFrameSize(), sVector2(64, 64));
}

TEST_F(PictureTest, FolderFramesDrawTheirOwnTextures) {
    iTexture* first = resources->addTexture("walk/01.png", 32, 32);
    iTexture* second = resources->addTexture("walk/02.png", 32, 32);
    resources->addTexture("walk/03.png", 32, 32);
    // A folder name with a sequence of 1-4 over 4 seconds gives each entry one second and draws
    // walk/0N.png for entry N.
    UI::cPicture* picture = loaded("picture = walk\nanim_frame_size = 32,32\nanim_sequence = 1-4\nanim_length = 4");
    EXPECT_EQ(picture->getTexture(), nullptr);  // the folder name itself is no texture

    EXPECT_EQ(drawOne().texture, first);
    // 1.5 seconds falls in the second entry, which draws walk/02.png at its full 32 x 32.
    picture->setAnimationTime(1.5f);
    sDrawnSprite sprite = drawOne();
    EXPECT_EQ(sprite.texture, second);
    expectRect(sprite.rect, 0, 0, 32, 32);

    // Image 04 is missing: nothing to draw for the sequence's fourth entry.
    picture->setAnimationTime(3.5f);
    sprite = drawOne();
    EXPECT_EQ(sprite.texture, nullptr);
    expectRect(sprite.rect, 0, 0, 0, 0);
}

TEST_F(PictureTest, ReloadingAFolderAnimationKeepsDrawingItsFrame) {
    iTexture* first = resources->addTexture("walk/01.png", 32, 32);
    // A single entry of length 1 is one frame that never changes on its own.
    UI::cPicture* picture = loaded("picture = walk\nanim_frame_size = 32,32\nanim_sequence = 1\nanim_length = 1");
    EXPECT_EQ(drawOne().texture, first);
    // A stopped animation: only the reload can bring the frame's texture back.
    picture->reloadTexture();
    EXPECT_EQ(drawOne().texture, first);
}

TEST_F(PictureTest, FolderWithoutSequenceDrawsNothing) {
    resources->addTexture("walk/01.png", 32, 32);
    // Without a frame size or sequence there is no frame texture, although the current frame still
    // reads 1.
    UI::cPicture* picture = loaded("picture = walk");
    const sDrawnSprite sprite = drawOne();
    EXPECT_EQ(sprite.texture, nullptr);
    expectRect(sprite.rect, 0, 0, 0, 0);
    EXPECT_EQ(picture->getCurrentFrame(), 1u);
}

// ---- animation origins ----

// Frames 5 to 8 of the sheet over 2 seconds.
UI::Animation secondRowOfTheSheet() {
    UI::Animation animation;
    animation.setSource("sheet.png");
    animation.setFrameSize(sVector2(64, 64));
    animation.setSequence({5, 6, 7, 8});
    animation.setLength(2.0f);
    return animation;
}

TEST_F(PictureTest, OriginChoosesTheStartTime) {
    struct sCase {
        UI::eAnimationOrigin origin;
        f32 value;
        bool currentLooped;
        f32 start;
    };
    // The current animation is two frames long with a default length of 1, and its time is set to
    // 2.5. BEGIN gives 0, END gives the new length 2, and PERCENT 50 gives half of 2. TIME takes
    // the value itself. CURRENT keeps 2.5 when not looped and comes back as 0.5 when looped. The
    // value 9 is ignored by BEGIN, CURRENT and END.
    const sCase cases[] = {
        {UI::ANIM_ORIGIN_BEGIN, 9.0f, true, 0.0f},     {UI::ANIM_ORIGIN_CURRENT, 9.0f, true, 0.5f},
        {UI::ANIM_ORIGIN_CURRENT, 9.0f, false, 2.5f},  {UI::ANIM_ORIGIN_END, 9.0f, true, 2.0f},
        {UI::ANIM_ORIGIN_PERCENT, 50.0f, true, 1.0f},  {UI::ANIM_ORIGIN_TIME, 0.7f, true, 0.7f},
    };
    addSheet();
    const UI::Animation next = secondRowOfTheSheet();
    for (const sCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "origin " << u32(c.origin) << " looped " << c.currentLooped);
        UI::cPicture* picture = loaded("picture = sheet.png\nanim_frame_size = 64,64\nanim_frame_count = 2");
        picture->setAnimationLooped(c.currentLooped);
        picture->setAnimationTime(2.5f);  // past the current length of 1

        picture->setAnimationOrigin(next, c.origin, c.value);
        EXPECT_FLOAT_EQ(picture->getAnimationTime(), c.start);
        EXPECT_FLOAT_EQ(picture->getAnimationLength(), 2.0f);
        EXPECT_EQ(picture->getAnimation().getSequence(), next.getSequence());
        UI::releaseControl(picture);
    }
}

TEST_F(PictureTest, PercentOriginShowsTheMiddleFrame) {
    addSheet();
    const UI::Animation next = secondRowOfTheSheet();
    UI::cPicture* picture = loaded("picture = sheet.png");
    // Half of 2 seconds is time 1. With entries 5 to 8 taking 0.5 seconds each, that is the third
    // entry, frame 7, which is the third cell of the second row.
    picture->setAnimationOrigin(next, UI::ANIM_ORIGIN_PERCENT, 50.0f);
    expectRect(drawOne().rect, 128, 64, 192, 128);  // frame 7
}

TEST_F(PictureTest, UnknownOriginThrowsAndChangesNothing) {
    addSheet();
    UI::cPicture* picture = loaded("picture = sheet.png\nanim_frame_size = 64,64\nanim_frame_count = 3");
    picture->setAnimationTime(0.5f);
    UI::Animation other;
    other.setLength(7.0f);
    // An origin outside the known values throws before anything is replaced, so the time, length
    // and frame count of the current animation all stay as they were.
    EXPECT_EQ(messageOf([&] { picture->setAnimationOrigin(other, UI::eAnimationOrigin(5), 0.0f); }),
              "Bad animation origin has been specified.");
    EXPECT_FLOAT_EQ(picture->getAnimationTime(), 0.5f);
    EXPECT_FLOAT_EQ(picture->getAnimationLength(), 1.0f);
    EXPECT_EQ(picture->getFrameCount(), 3u);
}

// ---- automatic filtering ----

TEST_F(PictureTest, AutoFilteringOnlyForTransformsOffThePixelGrid) {
    struct sCase {
        sVector2 scale;
        f32 angle;
        bool filtered;
    };
    // Scales within about 1e-5 of 1, a mirror, and angles of 0, 0.1 and 180 degrees keep drawing
    // unfiltered. A scale of 2, or turns of 1 or 90 degrees, set the filtering flag.
    const sCase cases[] = {
        {{1, 1}, 0, false},
        {{1.000005f, 0.999995f}, 0, false},  // within the tolerance
        {{1.00002f, 1}, 0, true},
        {{1, 0.99998f}, 0, true},
        {{2, 2}, 0, true},
        {{-1, 1}, 0, false},  // mirrored still maps pixels onto pixels
        {{1, 1}, 0.1f, false},  // the off-diagonal product stays below the threshold
        {{1, 1}, 1.0f, true},
        {{1, 1}, 90.0f, true},
        {{1, 1}, 180.0f, false},
    };
    resources->addTexture("plain.png", 16, 16);
    for (const sCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale.x << "," << c.scale.y << " angle " << c.angle);
        UI::cPicture* picture = loaded("picture = plain.png\nauto_filtering = 1");
        picture->setScale(c.scale);
        picture->setAngle(c.angle);
        EXPECT_EQ((drawOne().flags & DF_USE_FILTERING) != 0, c.filtered);
        UI::releaseControl(picture);
        frame();
    }
}

TEST_F(PictureTest, AutoFilteringFollowsTheParentsTransform) {
    resources->addTexture("plain.png", 16, 16);
    // A bare control is not shown by itself, so the holder is shown to let the picture under it
    // draw.
    UI::cControl* holder = new UI::cControl(root());
    holder->show();
    UI::cPicture* picture = loaded("picture = plain.png\nauto_filtering = 1", holder);
    EXPECT_EQ(drawOne().flags & DF_USE_FILTERING, 0u);
    // Only the parent's scale changes, yet the flag turns on. The decision follows the transform
    // the picture is drawn with, not the picture's own scale.
    holder->setScale(sVector2(0.5f, 0.5f));
    EXPECT_NE(drawOne().flags & DF_USE_FILTERING, 0u);
    holder->setScale(sVector2(1, 1));
    EXPECT_EQ(drawOne().flags & DF_USE_FILTERING, 0u);
    EXPECT_TRUE(picture->isAutoFiltering());
}

TEST_F(PictureTest, WithoutAutoFilteringTheFlagIsLeftAlone) {
    resources->addTexture("plain.png", 16, 16);
    // use_filtering sets the flag directly without turning on auto filtering.
    UI::cPicture* kept = loaded("picture = plain.png\nuse_filtering = 1");
    EXPECT_FALSE(kept->isAutoFiltering());
    EXPECT_NE(drawOne().flags & DF_USE_FILTERING, 0u);
    UI::releaseControl(kept);
    frame();

    // A scale of 3 alone leaves the flag clear, because auto filtering is off.
    UI::cPicture* scaled = loaded("picture = plain.png\nscale = 3,3");
    EXPECT_EQ(drawOne().flags & DF_USE_FILTERING, 0u);
    // Switched on later it takes effect at the next frame.
    scaled->setAutoFiltering(true);
    EXPECT_NE(drawOne().flags & DF_USE_FILTERING, 0u);
}

TEST_F(PictureTest, NewPicturesTakeTheDefaultAutoFiltering) {
    // The default applies to pictures created after it is set. isAutoFilteringExplicit stays false
    // because the picture did not set the value itself.
    UI::setDefaultAutoFiltering(true);
    UI::cPicture* picture = static_cast<UI::cPicture*>(UI::createPicture(root()));
    EXPECT_TRUE(picture->isAutoFiltering());
    EXPECT_FALSE(picture->isAutoFilteringExplicit());
    resources->addTexture("plain.png", 16, 16);
    resources->addIni("off.ini", "[p]\nauto_filtering = 0");
    // An auto_filtering key in the document overrides the default.
    picture->load(*resources->getIni("off.ini"), "p");
    EXPECT_FALSE(picture->isAutoFiltering());
}

// ---- copies ----

TEST_F(PictureTest, CloneCopiesStateButStartsTheAnimationOver) {
    addSheet();
    UI::cControl* holder = new UI::cControl(root());
    // A descending sequence 4-1 expands to 4, 3, 2, 1.
    UI::cPicture* source = loaded("picture = sheet.png\nanim_frame_size = 64,64\nanim_sequence = 4-1\n"
                                  "anim_length = 2\nanim_looped = 0\nposition = 5,6\nauto_filtering = 1\ndeep = 3");
    source->advanceAnimation(0.75f);
    source->setAutoFilteringExplicit(true);

    // The copy goes under a different parent and starts hidden. It keeps position, depth, texture,
    // animation and both auto-filtering settings, but its time is reset to 0, where the first
    // entry of the sequence is frame 4, the cell (192, 0, 256, 64).
    UI::cControl* control = source->clone(holder);
    ASSERT_TRUE(control->isType(UI::CONTROL_TYPE_PICTURE));
    UI::cPicture* copy = static_cast<UI::cPicture*>(control);
    EXPECT_EQ(copy->getParent(), holder);
    EXPECT_FALSE(copy->isVisibleOwn());
    EXPECT_EQ(copy->getPosition(), sVector2(5, 6));
    EXPECT_FLOAT_EQ(copy->getDeep(), 3.0f);
    EXPECT_EQ(copy->getTextureName(), LMH::String("sheet.png"));
    EXPECT_EQ(copy->getAnimation().getSequence(), (std::vector<u32>{4, 3, 2, 1}));
    EXPECT_FLOAT_EQ(copy->getAnimationLength(), 2.0f);
    EXPECT_FALSE(copy->isAnimationLooped());
    EXPECT_FLOAT_EQ(copy->getAnimationTime(), 0.0f);
    EXPECT_TRUE(copy->isAutoFiltering());
    EXPECT_TRUE(copy->isAutoFilteringExplicit());
    expectRect(copy->getTextureRect(), 192, 0, 256, 64);  // frame 4 at time 0
}

TEST_F(PictureTest, CloneKeepsAnExplicitRectangle) {
    resources->addTexture("plain.png", 100, 50);
    UI::cPicture* source = loaded("picture = plain.png\ntexture_rect = 1,2,30,40");
    // Unlike a texture change, cloning keeps the explicit rectangle.
    UI::cPicture* copy = static_cast<UI::cPicture*>(source->clone(root()));
    expectRect(copy->getTextureRect(), 1, 2, 30, 40);
}

TEST_F(PictureTest, AssignCopiesTheAnimationTimeToo) {
    addSheet();
    resources->addTexture("plain.png", 100, 50);
    UI::cPicture* source = loaded("picture = sheet.png\nanim_frame_size = 64,64\nanim_frame_count = 4\n"
                                  "anim_length = 2\nauto_filtering = 1");
    source->advanceAnimation(0.75f);
    UI::cPicture* target = loaded("picture = plain.png\nposition = 9,9");

    // assign takes the source's animation time. With four frames over 2 seconds, 0.75 falls in
    // frame 2, (64, 0, 128, 64). The target's 9,9 is replaced by the source's position, which the
    // source document never sets.
    target->assign(*source);
    EXPECT_FLOAT_EQ(target->getAnimationTime(), 0.75f);
    EXPECT_EQ(target->getFrameCount(), 4u);
    EXPECT_TRUE(target->isAutoFiltering());
    EXPECT_EQ(target->getPosition(), sVector2(0, 0));
    expectRect(target->getTextureRect(), 64, 0, 128, 64);  // frame 2
}

}  // namespace
