// UI::cCloudButton: the nine slices cut from one texture and stretched around the caption, the hit
// size that follows, relayout on state and caption changes, and the copy it refuses.
#include <string>

#include "ButtonFixture.h"
#include "TestSupport.h"
#include "ui/CloudButton.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

using testsupport::messageOf;
using uifixture::expectRect;

// A 30 x 30 texture whose centre is the middle 10 x 10; a caption of five 8 x 12 glyphs.
const char kCloudKeys[] =
    "texture_normal = cloud.png\ntexture_hover = cloud_hover.png\ntexture_pressed = cloud.png\n"
    "texture_disabled = cloud.png\nrect_center = 10, 10, 20, 20\nfont = fixed\nstring = ABCDE\n";

// The hover texture has its own name so a state change shows up in the pieces' texture names; both
// are 30 x 30, matching the rect_center cut.
class CloudButtonTest : public buttonfixture::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        resources->addTexture("cloud.png", 30, 30);
        resources->addTexture("cloud_hover.png", 30, 30);
    }
    // Appends the given keys after kCloudKeys before building the button.
    UI::cCloudButton* cloud(const std::string& keys = "") {
        return makeAs<UI::cCloudButton>(&UI::createCloudButtonControl, kCloudKeys + keys);
    }
};

// Compares both components with float tolerance, since scales such as 4.6 come from division.
void expectVector(const sVector2& v, f32 x, f32 y) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
}


TEST_F(CloudButtonTest, IsACloudButtonOfNinePiecesAndACaption) {
    UI::cCloudButton* button = cloud();
    EXPECT_EQ(button->getTypeId(), u32(UI::CONTROL_TYPE_CLOUD_BUTTON));
    EXPECT_TRUE(button->isType(UI::CONTROL_TYPE_BUTTON_BASE));
    // Ten children: the nine pieces at indices 0 to 8, in the same order as getPiece, and the
    // caption last.
    ASSERT_EQ(button->getChildren().size(), 10u);
    EXPECT_EQ(button->getChildren()[9], button->getTextControl());
    // The test expects the eight outer pieces to alternate between depths 0.1 and 0.2 and the last
    // piece to sit at 0, with the caption at 0.3 above all of them.
    const f32 depths[UI::CLOUD_PIECE_COUNT] = {0.1f, 0.2f, 0.1f, 0.2f, 0.1f, 0.2f, 0.1f, 0.2f, 0.0f};
    for (u32 i = 0; i < UI::CLOUD_PIECE_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(button->getChildren()[i], button->getPiece(i));
        EXPECT_FLOAT_EQ(button->getPiece(i)->getDeep(), depths[i]);
        EXPECT_TRUE(button->getPiece(i)->isVisible());
        EXPECT_TRUE(button->getPiece(i)->isAutoFiltering());
        EXPECT_TRUE(button->getPiece(i)->isAutoFilteringExplicit());
    }
    EXPECT_FLOAT_EQ(button->getTextControl()->getDeep(), 0.3f);
    // With no border key the border defaults to 3 by 3.
    expectVector(button->getBorder(), 3.0f, 3.0f);
}

TEST_F(CloudButtonTest, TheCentreFitsTheCaptionPlusTheBorder) {
    UI::cCloudButton* button = cloud();
    run("frame");
    ASSERT_EQ(button->getText().toUtf8(), "ABCDE");
    // Five 8 x 12 glyphs give a caption of 40 x 12.
    expectVector(button->getTextControl()->getTextSize(), 40.0f, 12.0f);
    // Centre 40 + 2 x 3 by 12 + 2 x 3, with the 10-pixel edges around it.
    expectVector(button->getPiece(UI::CLOUD_CENTER)->getScale(), 4.6f, 1.8f);
    // The stretched centre of 46 x 18 plus a 10-pixel edge on each side gives 66 x 38.
    expectVector(button->getSize(), 66.0f, 38.0f);
    expectVector(button->getPiece(UI::CLOUD_LEFT)->getScale(), 1.0f, 1.8f);
    expectVector(button->getPiece(UI::CLOUD_RIGHT)->getScale(), 1.0f, 1.8f);
    expectVector(button->getPiece(UI::CLOUD_TOP)->getScale(), 4.6f, 1.0f);
    expectVector(button->getPiece(UI::CLOUD_BOTTOM)->getScale(), 4.6f, 1.0f);
    expectVector(button->getPiece(UI::CLOUD_TOP_LEFT)->getScale(), 1.0f, 1.0f);

    struct sPiece {
        u32 piece;
        sRect source;
        sVector2 position;
    };
    // The source rects are the nine cells of the 30 x 30 texture cut at 10 and 20. Positions are
    // relative to the button's centre: half the 46-wide centre plus half an edge is 23 + 5 = 28,
    // and vertically 9 + 5 = 14.
    const sPiece pieces[] = {
        {UI::CLOUD_LEFT, {0, 10, 10, 20}, {-28, 0}},
        {UI::CLOUD_TOP_LEFT, {0, 0, 10, 10}, {-28, -14}},
        {UI::CLOUD_TOP, {10, 0, 20, 10}, {0, -14}},
        {UI::CLOUD_TOP_RIGHT, {20, 0, 30, 10}, {28, -14}},
        {UI::CLOUD_RIGHT, {20, 10, 30, 20}, {28, 0}},
        {UI::CLOUD_BOTTOM_RIGHT, {20, 20, 30, 30}, {28, 14}},
        {UI::CLOUD_BOTTOM, {10, 20, 20, 30}, {0, 14}},
        {UI::CLOUD_BOTTOM_LEFT, {0, 20, 10, 30}, {-28, 14}},
        {UI::CLOUD_CENTER, {10, 10, 20, 20}, {0, 0}},
    };
    for (const sPiece& p : pieces) {
        SCOPED_TRACE(p.piece);
        UI::cPicture* piece = button->getPiece(p.piece);
        EXPECT_EQ(piece->getTextureName().toUtf8(), "cloud.png");
        expectRect(piece->getTextureRect(), p.source.left, p.source.top, p.source.right, p.source.bottom);
        expectVector(piece->getPosition(), p.position.x, p.position.y);
    }
    expectRect(button->getTextureRect(), 0, 0, 30, 30);

    // The hit rectangle is the whole cloud.
    input->mouse = sVector2(kX + 32.0f, kY - 18.0f);
    // Half the 66 x 38 size is 33 x 19, so (32, -18) from the centre is inside and (34, 0) is
    // outside.
    EXPECT_TRUE(button->isMouseOver());
    input->mouse = sVector2(kX + 34.0f, kY);
    EXPECT_FALSE(button->isMouseOver());
}

TEST_F(CloudButtonTest, AGivenCentreSizeIgnoresTheCaption) {
    // A given centre of 100 x 50 is not widened by the border: the scale is 100 / 10 = 10 and 50 /
    // 10 = 5, and the size adds only the edges, 100 + 20 by 50 + 20. The top-right corner sits at
    // 50 + 5 across and -(25 + 5) down.
    UI::cCloudButton* button = cloud("center_size = 100, 50\nborder = 10, 10\n");
    run("frame");
    expectVector(button->getPiece(UI::CLOUD_CENTER)->getScale(), 10.0f, 5.0f);
    expectVector(button->getSize(), 120.0f, 70.0f);
    expectVector(button->getPiece(UI::CLOUD_TOP_RIGHT)->getPosition(), 55.0f, -30.0f);
    // With center_size given, the longer caption leaves the size unchanged.
    button->setText("A much longer caption");
    run("frame");
    expectVector(button->getSize(), 120.0f, 70.0f);
}

TEST_F(CloudButtonTest, AGivenSizeAndTextureRectAreKept) {
    // A given size stays 20 x 20 even though the caption needs more, and texture_rect cuts the
    // bottom row short at 28 instead of 30.
    UI::cCloudButton* button = cloud("size = 20, 20\ntexture_rect = 0, 0, 30, 28\n");
    run("frame");
    expectVector(button->getSize(), 20.0f, 20.0f);
    expectRect(button->getPiece(UI::CLOUD_BOTTOM)->getTextureRect(), 10, 20, 20, 28);
}

TEST_F(CloudButtonTest, ACaptionChangeLaysOutAgainOnTheNextUpdate) {
    UI::cCloudButton* button = cloud();
    run("frame");
    // setText only marks the layout dirty, and the next update lays it out: ten glyphs give 80 + 6
    // + 20 = 106 across.
    button->setText("ABCDEFGHIJ");
    EXPECT_TRUE(button->isLayoutDirty());
    run("frame");
    EXPECT_FALSE(button->isLayoutDirty());
    expectVector(button->getSize(), 106.0f, 38.0f);
    button->setText("ABCDEFGHIJ");
    EXPECT_FALSE(button->isLayoutDirty()) << "the same text changes nothing";
    // A localized text stores its key and marks the layout dirty just as a new text does.
    button->setLocalizedText("AB");
    EXPECT_TRUE(button->isLayoutDirty());
    EXPECT_EQ(button->getTextKey().toUtf8(), "AB");
}

TEST_F(CloudButtonTest, AStateChangeSwapsThePiecesAndPlacesTheCaption) {
    // Each state may have its own caption offset and scale; here hover moves the caption to 0, 5
    // and doubles its width.
    UI::cCloudButton* button = cloud("text_offset = 0, 1\ntext_offset_hover = 0, 5\ntext_scale_hover = 2, 1\n");
    run("frame");
    expectVector(button->getTextControl()->getPosition(), 0.0f, 1.0f);
    run("in");
    EXPECT_EQ(button->getPiece(UI::CLOUD_LEFT)->getTextureName().toUtf8(), "cloud_hover.png");
    expectVector(button->getTextControl()->getPosition(), 0.0f, 5.0f);
    // The caption's scale widens the centre: 40 x 2 + 6.
    expectVector(button->getSize(), 106.0f, 38.0f);
    // The hover pieces take the same source cell from the hover texture as the normal ones do.
    expectRect(button->getPiece(UI::CLOUD_LEFT)->getTextureRect(), 0, 10, 10, 20);
}

TEST_F(CloudButtonTest, WithoutATextureNothingIsLaidOut) {
    // Without a texture key there is nothing to cut, so the size and the texture rect stay zero.
    UI::cCloudButton* button = makeAs<UI::cCloudButton>(&UI::createCloudButtonControl, "rect_center = 10, 10, 20, 20\n");
    run("frame");
    expectVector(button->getSize(), 0.0f, 0.0f);
    expectRect(button->getTextureRect(), 0, 0, 0, 0);
    // Setting the texture lays the button out at once, without a frame: an empty caption gives a
    // centre of 0 + 6, plus 20 for the edges, which makes 26.
    button->setNormalTexture("cloud.png");
    // The border only around an empty caption.
    expectVector(button->getSize(), 26.0f, 26.0f);
}

TEST_F(CloudButtonTest, DrawFlagsReachEveryPieceButNotTheCaption) {
    UI::cCloudButton* button = cloud();
    // Setting a draw flag on the button spreads it to all nine pieces; the test expects the
    // caption to keep its own flags.
    button->setDrawFlag(DF_ADDITIVE, true);
    for (u32 i = 0; i < UI::CLOUD_PIECE_COUNT; ++i) EXPECT_TRUE(button->getPiece(i)->isDrawFlag(DF_ADDITIVE)) << i;
    EXPECT_FALSE(button->getTextControl()->isDrawFlag(DF_ADDITIVE));
}

TEST_F(CloudButtonTest, CannotBeCloned) {
    UI::cCloudButton* button = cloud();
    // clone throws with this message instead of copying the button.
    EXPECT_EQ(messageOf([&] { button->clone(root()); }), "clone yourself!");
}

}  // namespace
