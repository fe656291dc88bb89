// cPictureHL drawn once more additively while highlighted, cPictureStack drawn several times with
// a growing offset and turn, and cPictureFX driven by its own curve controller.
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/CurveController.h"
#include "ui/PictureVariants.h"

namespace {

using uifixture::sDrawnSprite;

// Angle of the matrix's first column; 57.29578 converts radians to degrees.
f32 degreesOf(const sMatrix3& m) { return std::atan2(m.m1, m.m0) * 57.29578f; }

class PictureVariantsTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        resources->addTexture("tile.png", 20, 10);
    }
    const iIni& document(const std::string& keys) {
        const std::string name = "picture" + std::to_string(++m_documents) + ".ini";
        // Every document draws the 20 x 10 tile.png at 100, 200 before the test's own keys.
        return *resources->addIni(name, "[p]\npicture = tile.png\nposition = 100, 200\n" + keys);
    }
    template <class T>
    T* loaded(UI::cControl* (*creator)(UI::cControl*), const std::string& keys) {
        // The cast assumes that the creator builds a T.
        T* picture = static_cast<T*>(creator(root()));
        picture->load(document(keys), "p");
        return picture;
    }

private:
    int m_documents = 0;
};

TEST_F(PictureVariantsTest, AHighlightedPictureIsDrawnOnceMoreAdditivelyAtTheHighlightAlpha) {
    struct sCase {
        const char* name;
        const char* keys;
        bool highlighted;
        std::vector<u32> flags;  // the additive bit of each sprite
        // alpha = 204 draws as 0.8, since 204 / 255 = 0.8. hl_alpha sets the alpha of the additive
        // copy drawn while highlighted, and without it the copy is drawn at 1. A picture that is
        // already additive draws both sprites additively.
        std::vector<f32> alphas;
    } cases[] = {
        {"plain", "hl_alpha = 0.5\nalpha = 204\n", false, {0}, {0.8f}},
        {"highlighted", "hl_alpha = 0.5\nalpha = 204\n", true, {0, DF_ADDITIVE}, {0.8f, 0.5f}},
        {"additive already", "hl_alpha = 0.5\nadditive = 1\n", true, {DF_ADDITIVE, DF_ADDITIVE}, {1.0f, 0.5f}},
        {"no hl_alpha", "", true, {0, DF_ADDITIVE}, {1.0f, 1.0f}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cPictureHL* picture = loaded<cPictureHL>(&createPictureHLControl, c.keys);
        // These are read before drawing so the test can check afterwards that the highlight pass
        // leaves the picture's alpha and additive flag as they were.
        const bool additive = picture->isDrawFlag(DF_ADDITIVE);
        const f32 alpha = picture->getAlpha();
        picture->setHighlighted(c.highlighted);
        frame();
        ASSERT_EQ(graphics->sprites.size(), c.flags.size());
        for (std::size_t i = 0; i < c.flags.size(); ++i) {
            SCOPED_TRACE(i);
            const sDrawnSprite& sprite = graphics->sprites[i];
            EXPECT_EQ(sprite.flags & DF_ADDITIVE, c.flags[i]);
            EXPECT_NEAR(sprite.color.a, c.alphas[i], 1e-6f);
            // Both sprites are drawn at the same place.
            EXPECT_FLOAT_EQ(sprite.matrix.m6, 100.0f);
        }
        EXPECT_FLOAT_EQ(picture->getAlpha(), alpha);
        EXPECT_EQ(picture->isDrawFlag(DF_ADDITIVE), additive);
        // The next frame draws the same again.
        frame();
        EXPECT_EQ(graphics->sprites.size(), c.flags.size());
        UI::releaseControl(picture);
    }
}

TEST_F(PictureVariantsTest, AStackDrawsItsCopiesWithAGrowingOffsetAndTurnAndKeepsItsPlace) {
    // Each copy is moved 4 further up and turned 5 degrees more than the one before.
    cPictureStack* stack = loaded<cPictureStack>(&createPictureStackControl, "stack_offset = 0, -4\nangle_offset = 5\n");
    EXPECT_FLOAT_EQ(stack->getStackOffset().y, -4.0f);
    EXPECT_FLOAT_EQ(stack->getAngleOffset(), 5.0f);
    stack->setCount(3);
    frame();
    ASSERT_EQ(graphics->sprites.size(), 3u);
    // Copy i stands at y = 200 - 4 i and is turned 5 i degrees.
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const sMatrix3& m = graphics->sprites[i].matrix;
        EXPECT_FLOAT_EQ(m.m6, 100.0f);
        EXPECT_FLOAT_EQ(m.m7, 200.0f - 4.0f * f32(i));
        EXPECT_NEAR(degreesOf(m), 5.0f * f32(i), 1e-3f);
    }
    // Drawing the copies leaves the picture's own position, angle and world matrix untouched.
    EXPECT_FLOAT_EQ(stack->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(stack->getPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(stack->getAngle(), 0.0f);
    const sMatrix3& world = stack->getWorldMatrix();
    EXPECT_FLOAT_EQ(world.m7, 200.0f);
    EXPECT_FLOAT_EQ(world.m1, 0.0f);

    // Copies start from wherever the picture is now.
    stack->setPosition(sVector2(50.0f, 60.0f));
    stack->setAngle(30.0f);
    frame();
    ASSERT_EQ(graphics->sprites.size(), 3u);
    // Copy 2 sits at 60 + 2 (-4) = 52 and is turned 30 + 2 x 5 = 40 degrees. The offset is added
    // without being turned by the picture's angle.
    EXPECT_FLOAT_EQ(graphics->sprites[2].matrix.m7, 52.0f);
    EXPECT_NEAR(degreesOf(graphics->sprites[2].matrix), 40.0f, 1e-3f);

    // The copies follow a parent that moves, a new offset and a taller stack.
    root()->setPosition(sVector2(10.0f, 0.0f));
    stack->setStackOffset(sVector2(0.0f, -6.0f));
    stack->setCount(4);
    frame();
    ASSERT_EQ(graphics->sprites.size(), 4u);
    // Copy 3 sits at x 10 + 50 = 60 and y 60 + 3 (-6) = 42, turned 30 + 3 x 5 = 45 degrees.
    EXPECT_FLOAT_EQ(graphics->sprites[3].matrix.m6, 60.0f);
    EXPECT_FLOAT_EQ(graphics->sprites[3].matrix.m7, 42.0f);
    EXPECT_NEAR(degreesOf(graphics->sprites[3].matrix), 45.0f, 1e-3f);
    root()->setPosition(sVector2(0.0f, 0.0f));

    // A count of 0 draws no copy at all, not even the picture itself.
    stack->setCount(0);
    frame();
    EXPECT_TRUE(graphics->sprites.empty());
}

TEST_F(PictureVariantsTest, AnEffectPictureWaitsHiddenUntilLoaded) {
    cPictureFX* fx = new cPictureFX(root());
    // init alone leaves the picture hidden, disabled and inactive. It also turns auto filtering on
    // explicitly and creates a curve controller as a child that targets the picture and destroys
    // itself.
    fx->init();
    EXPECT_FALSE(fx->isVisibleOwn() || fx->isEnabledOwn() || fx->isActiveOwn());
    EXPECT_TRUE(fx->isAutoFiltering());
    EXPECT_TRUE(fx->isAutoFilteringExplicit());
    EXPECT_TRUE(fx->isIdle());
    EXPECT_FALSE(fx->isFinished());
    cCurveController* controller = fx->getCurveController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getParent(), fx);
    EXPECT_EQ(controller->getTarget(), fx);
    EXPECT_TRUE(controller->isFlag(CURVE_AUTO_DESTROY));
    frame();
    EXPECT_TRUE(graphics->sprites.empty());
    EXPECT_EQ(fx->getCurveController(), controller);
}

// The controller's keys come from the picture's section; it releases itself at its end and the
// picture forgets it. Reversed, it starts at the end.
TEST_F(PictureVariantsTest, AnEffectPictureRunsItsCurveAndDropsTheControllerThatReleasedItself) {
    // The alpha rises from 0 to 255 over 0.2, which the picture reads as 0 to 1. pos_y moves from
    // 0 to -30, which puts the picture at y 200 down to 170.
    resources->addCurve("fx.curve", "pop.alpha", {{0.0f, 0.0f}, {0.2f, 255.0f}});
    resources->addCurve("fx.curve", "pop.pos_y", {{0.0f, 0.0f}, {0.2f, -30.0f}});
    struct sCase {
        const char* keys;
        f32 startAlpha, endAlpha;
        f32 startY, endY;
    } cases[] = {
        {"curve = fx.curve\nfolder = pop\n", 0.0f, 1.0f, 200.0f, 170.0f},
        {"curve = fx.curve\nfolder = pop\nreversed = 1\n", 1.0f, 0.0f, 170.0f, 200.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.keys);
        cPictureFX* fx = new cPictureFX(root());
        fx->init();
        fx->load(document(c.keys), "p");
        // Loading shows, enables and activates the picture, and the controller starts at the first
        // key, or at the last key when reversed.
        EXPECT_TRUE(fx->isVisible() && fx->isEnabled() && fx->isActive());
        EXPECT_FALSE(fx->isIdle());
        EXPECT_FALSE(fx->isFinished());
        ASSERT_NE(fx->getCurveController(), nullptr);
        EXPECT_EQ(fx->getCurveController()->getCurveSetName().toUtf8(), "fx.curve");
        EXPECT_FLOAT_EQ(fx->getAlpha(), c.startAlpha);
        EXPECT_FLOAT_EQ(fx->getPosition().y, c.startY);

        // One step of 50 leaves the alpha strictly between its two ends. The loop below then runs
        // until the controller is gone, up to 20 more steps.
        frame(50);
        EXPECT_GT(fx->getAlpha(), 0.0f);
        EXPECT_LT(fx->getAlpha(), 1.0f);
        for (int i = 0; i < 20 && fx->getCurveController(); ++i) frame(50);
        // The controller released itself at its end, and the picture no longer points to it or
        // holds it as a child.
        EXPECT_EQ(fx->getCurveController(), nullptr);
        EXPECT_TRUE(fx->getChildren().empty());
        EXPECT_FLOAT_EQ(fx->getAlpha(), c.endAlpha);
        EXPECT_FLOAT_EQ(fx->getPosition().y, c.endY);
        // Its users decide when it is idle.
        EXPECT_FALSE(fx->isIdle());
        UI::releaseControl(fx);
        frame();
    }
}

}  // namespace
