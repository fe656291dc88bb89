/*
 * Tests the restaurant's thought cloud, cGMCloud. makeCloud builds each cloud from one ini: a 60 x
 * 40 click polygon in COMMON, the caller's extra COMMON keys, then one picture section per
 * thought. It then initialises the cloud and places it at (100, 50) in the level's location.
 * frame() moves game time on between steps, so showThought, clearThought, hitTest and the
 * transform flag are checked against the state after a frame, as a running level would see them.
 * The tests cover five behaviours: how the bob curve is kept across thoughts, thoughts without a
 * curve, clearing, the hit test while shown and enabled, and where the click lands on a mirrored
 * cloud.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Matrix3.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "ui/CurveController.h"

namespace {

using levelfixture::LevelTest;

// A 60 x 40 cloud; click_area_offset is not a key of the cloud and must not move its polygon.
const char kCloudCommon[] =
    "[COMMON]\nclick_area = 0,0,60,0,60,40,0,40\nclick_area_offset = 1000,0\n";
// Comes after the caller's keys in makeCloud, so any keys a test passes still fall inside [COMMON]
// and not inside [CLOUD]. Every THINK_* section gives its picture a different place, so a test can
// tell which thought is shown.
const char kCloudSections[] =
    "[CLOUD]\npicture = cloud.png\n"
    "[BASE]\nposition = 5,5\n"
    "[THINK_ORDER]\npicture = think/order.png\nposition = 10,8\n"
    "[THINK_SNACK]\npicture = think/snack.png\nposition = 12,6\n"
    "[THINK_PAY]\npicture = think/pay.png\nposition = 14,4\n"
    "[THINK_PHONE]\npicture = think/phone.png\nposition = 16,2\n";

class ThoughtCloudTest : public LevelTest {
protected:
    // Registers a 32 x 32 texture for every picture the ini names, so each picture has a texture
    // to load. The "clouds" curve drives "bob.pos_y" from 0 at 0 s to 10 at 1 s, which is the
    // curve and folder pair the tests name in their keys.
    void SetUp() override {
        LevelTest::SetUp();
        for (const char* name : {"cloud.png", "think/order.png", "think/snack.png", "think/pay.png", "think/phone.png"})
            resources->addTexture(name, 32, 32);
        // The thought bobs 10 px down over each second.
        resources->addCurve("clouds", "bob.pos_y", {{0.0f, 0.0f}, {1.0f, 10.0f}});
    }
    // The ini text is kCloudCommon, then commonKeys, then kCloudSections. A test changes the cloud
    // only through the COMMON keys it passes, such as curve and folder.
    cGMCloud* makeCloud(const std::string& commonKeys) {
        resources->addIni(cGMCloud::kIni, kCloudCommon + commonKeys + kCloudSections);
        cGMCloud* cloud = new cGMCloud(location);
        cloud->init();
        cloud->setPosition(sVector2(100.0f, 50.0f));
        return cloud;
    }
    // Counts only the direct children that are curve controllers. It is used to show that a cloud
    // without a curve puts no controller on its thought picture.
    static std::size_t controllersUnder(const UI::cControl& control) {
        std::size_t count = 0;
        for (UI::cControl* child : control.getChildren())
            if (dynamic_cast<cCurveController*>(child)) ++count;
        return count;
    }
};

TEST_F(ThoughtCloudTest, TheSameThoughtAgainDoesNotRewindTheCurve) {
    cGMCloud* cloud = makeCloud("curve = clouds\nfolder = bob\n");
    cCurveController* curve = cloud->getThoughtCurve();
    ASSERT_NE(curve, nullptr);
    // The bob never stops and runs on the game timer, so it only moves when frame() moves game
    // time.
    EXPECT_EQ(curve->getFlags(), u32(CURVE_ENDLESS | CURVE_USE_GAME_TIMER));
    EXPECT_FALSE(cloud->isVisible());
    EXPECT_EQ(cloud->getThought(), cGMCloud::kNoThought);
    EXPECT_FALSE(curve->isActive());

    cloud->showThought(eThought::THINK_ORDER);
    // Expecting 0.4 s after 25 frames means each frame adds 0.016 s to the curve's time.
    for (int i = 0; i < 25; ++i) frame();
    const f32 time = curve->getCurrentTime();
    EXPECT_NEAR(time, 0.4f, 0.001f);
    // Showing the thought that is already shown must leave the curve running. After one more frame
    // its time is past the 0.4 s read before.
    cloud->showThought(eThought::THINK_ORDER);
    frame();
    EXPECT_GT(curve->getCurrentTime(), time);

    // Another thought bobs about its own place.
    cloud->showThought(eThought::THINK_PAY);
    frame();
    UI::cPicture* thought = cloud->getThoughtPicture();
    EXPECT_EQ(thought->getTextureName().toUtf8(), "think/pay.png");
    EXPECT_FLOAT_EQ(thought->getPosition().x, 14.0f);
    // The y comes from THINK_PAY's position plus the curve's value: 4 + 10 x t. At about 0.43 s,
    // after 27 frames, that is near 8.3. x stays at 14 because the curve only drives pos_y.
    EXPECT_NEAR(thought->getPosition().y, 4.0f + 10.0f * curve->getCurrentTime(), 0.001f);
}

TEST_F(ThoughtCloudTest, WithoutACurveThoughtsShowInPlaceAndClearHides) {
    // Four key sets that each lack a usable curve: no keys, a curve without a folder, a folder
    // without a curve, and a curve with an empty folder. A bob needs both keys, with a folder that
    // is not empty.
    const char* const withoutCurve[] = {"", "curve = clouds\n", "folder = bob\n", "curve = clouds\nfolder =\n"};
    const struct {
        eThought thought;
        const char* image;
        sVector2 position;
    } thoughts[] = {
        {eThought::THINK_ORDER, "think/order.png", {10, 8}},
        {eThought::THINK_SNACK, "think/snack.png", {12, 6}},
        {eThought::THINK_PAY, "think/pay.png", {14, 4}},
        {eThought::THINK_PHONE, "think/phone.png", {16, 2}},
    };
    // Each key set builds a fresh cloud and releases it at the end, so no state carries into the
    // next set.
    for (const char* keys : withoutCurve) {
        SCOPED_TRACE(keys);
        cGMCloud* cloud = makeCloud(keys);
        EXPECT_EQ(cloud->getThoughtCurve(), nullptr);
        EXPECT_EQ(controllersUnder(*cloud->getThoughtPicture()), 0u);
        EXPECT_EQ(cloud->getCloudPicture()->getTextureName().toUtf8(), "cloud.png");
        // Each thought is shown straight after the one before without clearing, so its picture and
        // place must replace the last thought's.
        for (const auto& t : thoughts) {
            cloud->showThought(t.thought);
            frame();
            EXPECT_TRUE(cloud->isVisible());
            // getThought gives the enum's integer value, and kNoThought when nothing is shown.
            EXPECT_EQ(cloud->getThought(), i32(t.thought));
            EXPECT_EQ(cloud->getThoughtPicture()->getTextureName().toUtf8(), t.image);
            EXPECT_FLOAT_EQ(cloud->getThoughtPicture()->getPosition().x, t.position.x);
            EXPECT_FLOAT_EQ(cloud->getThoughtPicture()->getPosition().y, t.position.y);
        }
        // Clearing hides the whole cloud and resets the thought. showThought then makes it visible
        // again at once, without a frame.
        cloud->clearThought();
        EXPECT_FALSE(cloud->isVisible());
        EXPECT_EQ(cloud->getThought(), cGMCloud::kNoThought);
        // A cleared cloud shows the same thought again.
        cloud->showThought(eThought::THINK_PHONE);
        EXPECT_TRUE(cloud->isVisible());
        UI::releaseControl(cloud);
    }
}

TEST_F(ThoughtCloudTest, HitTestTakesThePolygonAtTheCloudsPositionWhileShownAndEnabled) {
    struct sCase {
        const char* name;
        sVector2 point;
        bool shown, disabled;
        bool hit;
    };
    // The cloud at (100, 50) covers x 100..160, y 50..90 of its parent.
    const sCase cases[] = {
        {"inside", {130, 70}, true, false, true},
        {"outside", {170, 70}, true, false, false},
        {"where an offset would put it", {1130, 70}, true, false, false},
        {"hidden", {130, 70}, false, false, false},
        {"disabled", {130, 70}, true, true, false},
    };
    // No curve keys, so the thought does not bob and the cloud's place stays fixed while cases
    // run.
    cGMCloud* cloud = makeCloud("");
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shown)
            cloud->showThought(eThought::THINK_ORDER);
        else
            cloud->clearThought();
        c.disabled ? cloud->disable() : cloud->enable();
        EXPECT_EQ(cloud->hitTest(c.point), c.hit);
    }
    // Registers a second ini whose click area has only two points.
    const iIni* flat = resources->addIni("flat.ini", "[COMMON]\nclick_area = 0,0,60,40\n");
    // load re-reads the COMMON section into the cloud already built, replacing its click polygon
    // with the two-point one.
    cloud->load(*flat, "COMMON");
    cloud->showThought(eThought::THINK_PAY);
    EXPECT_FALSE(cloud->hitTest(sVector2(130, 70))) << "two points are no polygon";
}

// A cloud like the shipped one: the tail at the cloud's point, the bubble above and to its right;
// mirrored, the bubble is drawn on the other side of the tail.
const char kLopsidedCloudIni[] =
    "[COMMON]\nclick_area = -14,-80,64,-80,64,12,-14,12\n"
    "[CLOUD]\npicture = cloud.png\nposition = 25,-49\ncentered = 1\n"
    "[BASE]\nposition = 25,-50\n"
    "[THINK_ORDER]\npicture = think/order.png\nposition = 25,-50\n"
    "[THINK_SNACK]\npicture = think/snack.png\nposition = 25,-50\n"
    "[THINK_PAY]\npicture = think/pay.png\nposition = 25,-50\n"
    "[THINK_PHONE]\npicture = think/phone.png\nposition = 25,-50\n";

// The cloud sits at (300, 200) and its centred bubble is drawn at (25, -49), so the centre is at
// (325, 151) as loaded. The click area spans x from -14 to 64 around the cloud: 286 to 364
// unmirrored, 236 to 314 mirrored. So 325 hits only unmirrored and 275 hits only mirrored.
TEST_F(ThoughtCloudTest, HitTestTakesTheClickWhereTheCloudIsDrawnMirroredOrNot) {
    resources->addIni(cGMCloud::kIni, kLopsidedCloudIni);
    cGMCloud* cloud = new cGMCloud(location);
    cloud->init();
    cloud->setPosition(sVector2(300.0f, 200.0f));
    cloud->showThought(eThought::THINK_ORDER);
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as loaded");
        // Set before frame() so the world positions read below already include the mirror.
        cloud->setTransformFlag(UI::TRANSFORM_MIRROR_Y, mirrored);
        frame();
        // The bubble's centre as drawn, in the cloud's parent's coordinates.
        sMatrix3 toParent;
        // Inverting the location's world matrix maps the picture's world position into the
        // location's coordinates, which are the cloud's parent's and the ones hitTest takes.
        location->getWorldMatrix().inverse(toParent);
        const sVector2 centre = cloud->getCloudPicture()->getWorldPosition() * toParent;
        EXPECT_NEAR(centre.x, mirrored ? 275.0f : 325.0f, 0.01f);
        EXPECT_NEAR(centre.y, 151.0f, 0.01f);
        EXPECT_TRUE(cloud->hitTest(centre)) << "the bubble's centre";
        // The same place on the other side of the tail is empty floor.
        const sVector2 across(2.0f * cloud->getPosition().x - centre.x, centre.y);
        EXPECT_FALSE(cloud->hitTest(across)) << "the empty side at " << across.x;
    }
}

}  // namespace
