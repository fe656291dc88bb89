/*
 * Drives a cPlate loaded from a kitchen ini through the life of one dish, frame by frame through
 * the level fixture. It checks the plate's visibility, curve controllers, transform, task fields
 * and appear sound. SetUp registers the items file, textures and the "plates" curves and loads the
 * item pictures before it builds the plate. serveDish fills the task fields and starts the appear.
 * liveControllers and appearSounds then read the plate's children and the fixture's sound log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "restaurant/LevelFixture.h"
#include "restaurant/objects/Plate.h"
#include "ui/CurveController.h"
#include "ui/PictureVariants.h"

namespace {

using levelfixture::LevelTest;
using levelfixture::playedSounds;

// Its items_offset 0,-6 is what the first test expects as the plate's stack offset, instead of the
// kitchen's 40,40. The only tag texture registered is tag_2.png, which matches the table 2 that
// serveDish sets.
const char kItemsIni[] =
    "[COMMON]\nitems_offset = 0,-6\n"
    "[PICTURE_NUMBER]\npicture_template = tag_#N#.png\n"
    "[FOOD]\npicture = food.png\n";

// A kitchen's ini: its own "COMMON" must not reach the plates.
const char kKitchenIni[] =
    "[COMMON]\nposition = 500,400\nitems_offset = 40,40\nstack_offset = 40,40\n"
    "[PLATE_COMMON]\nheight = 2\n"
    "[PLATE_1]\nposition = 100,200\n"
    "[PLATE]\nappear_curve = plates\nappear_folder = appear\nidle_curve = plates\nidle_folder = idle\n"
    "disappear_curve = plates\ndisappear_folder = disappear\n";

class PlateTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        resources->addIni(cGMItem::kItemsIni, kItemsIni);
        resources->addTexture("food.png", 32, 32);
        resources->addTexture("tag_2.png", 16, 16);
        // Appear grows in 0.2 s, idle bobs forever, disappear fades out in 0.2 s.
        resources->addCurve("plates", "appear.scale", {{0.0f, 0.0f}, {0.2f, 100.0f}});
        // The bob goes 8 px up and back over 1 s and ends where it began. Rewinding it therefore
        // leaves y at the loaded 200.
        resources->addCurve("plates", "idle.pos_y", {{0.0f, 0.0f}, {0.5f, -8.0f}, {1.0f, 0.0f}});
        resources->addCurve("plates", "disappear.alpha", {{0.0f, 255.0f}, {0.2f, 0.0f}});
        cGMItem::loadItemPictures();
        plate = makeObject<cPlate>("kitchen.ini", kKitchenIni, "PLATE_1");
    }

    // What the kitchen does when a dish for table 2 is ready.
    void serveDish() {
        // A state other than kNoItem keeps the place busy. After the disappear the first test
        // expects kNoItem, with table 0 and count 0.
        plate->setTaskState(0);
        plate->setTaskCount(1);
        plate->setTaskTable(2);
        plate->startAppear();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Controllers under the plate that still run; released ones wait for the flush.
    std::size_t liveControllers() const {
        const auto& children = plate->getChildren();
        return std::size_t(std::count_if(children.begin(), children.end(), [](UI::cControl* child) {
            return dynamic_cast<cCurveController*>(child) && !child->isReleased();
        }));
    }
    std::size_t appearSounds() const {
        // Counts over the whole recorded log, so a test that builds more than one plate clears
        // playedSounds first.
        return std::size_t(std::count(playedSounds().begin(), playedSounds().end(), "KITCHEN_FOOD_APPEAR"));
    }

    cPlate* plate = nullptr;
};

TEST_F(PlateTest, ADishAppearsIdlesAndDisappearsLeavingAnEmptyPlate) {
    EXPECT_EQ(plate->getKind(), eObjectKind::PLATE);
    EXPECT_FLOAT_EQ(plate->getLoadedPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(plate->getLoadedPosition().y, 200.0f);
    // The loaded y 200 plus 0.1 plus the height 2 gives 202.1.
    EXPECT_FLOAT_EQ(plate->getDeep(), 200.0f + 0.1f + 2.0f) << "height from PLATE_COMMON";
    EXPECT_FLOAT_EQ(plate->getStack()->getStackOffset().y, -6.0f) << "the items file, not the kitchen's COMMON";
    frame();
    EXPECT_FALSE(plate->isVisible()) << "an empty plate is hidden";

    serveDish();
    frame();
    EXPECT_TRUE(plate->isVisible());
    ASSERT_NE(plate->getAppearController(), nullptr);
    // One frame into the 0.2 s scale curve, the plate is still growing from scale 0.
    EXPECT_LT(plate->getScale().x, 1.0f);
    frames(15);  // past the 0.2 s appear
    EXPECT_EQ(plate->getAppearController(), nullptr);
    ASSERT_NE(plate->getIdleController(), nullptr);
    EXPECT_TRUE(plate->getIdleController()->isFlag(CURVE_ENDLESS));
    EXPECT_FLOAT_EQ(plate->getScale().x, 1.0f);
    frames(60);
    // 75 frames after serving, there is a single KITCHEN_FOOD_APPEAR. The endless idle loop does
    // not replay it on each cycle.
    EXPECT_EQ(appearSounds(), 1u) << "played once, when the idle loop starts";
    EXPECT_EQ(liveControllers(), 1u);

    plate->startDisappear();
    cCurveController* disappear = plate->getDisappearController();
    ASSERT_NE(disappear, nullptr);
    EXPECT_TRUE(plate->isDisappearing());
    EXPECT_EQ(plate->getIdleController(), nullptr);
    EXPECT_FLOAT_EQ(plate->getPosition().y, 200.0f) << "the idle loop is rewound before it goes";
    frames(5);
    // Comparing the controller pointer shows that a second call while one is running does not
    // restart the fade.
    plate->startDisappear();  // while disappearing: nothing
    EXPECT_EQ(plate->getDisappearController(), disappear);
    EXPECT_EQ(liveControllers(), 1u);
    EXPECT_EQ(plate->getTaskState(), 0) << "the place stays busy until the curve ends";

    frames(15);
    EXPECT_FALSE(plate->isDisappearing());
    EXPECT_EQ(plate->getDisappearController(), nullptr);
    EXPECT_EQ(plate->getTaskState(), kNoItem);
    EXPECT_EQ(plate->getTaskTable(), 0);
    EXPECT_EQ(plate->getTaskCount(), 0);
    EXPECT_EQ(liveControllers(), 0u);
    frame();
    EXPECT_FALSE(plate->isVisible());
    EXPECT_EQ(appearSounds(), 1u);
    // The fade-out is not kept: the empty place is back at its loaded look, so the next dish
    // appears fully visible.
    EXPECT_FLOAT_EQ(plate->getAlpha(), 1.0f);
    // 20 frames cover a whole appear, and alpha must stay 1 rather than inherit the faded 0.
    serveDish();
    frames(20);
    EXPECT_FLOAT_EQ(plate->getAlpha(), 1.0f);
}

// Each case rebuilds the plate and clears the log, then lets the waiter take the dish at a
// different point. After 40 frames the idle loop has begun and one appear sound has played. After
// 3 frames the dish is still appearing and nothing has played.
TEST_F(PlateTest, ADishTheWaiterTakesLeavesNoCurveAndTheNextDishRunsOneIdleLoop) {
    struct sCase {
        const char* name;
        int framesBeforeTaking;
        std::size_t soundsBeforeTaking;
    };
    const sCase cases[] = {
        {"taken while idling", 40, 1},
        {"taken while appearing", 3, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass releases the fixture's plate, so each case has a single plate on PLATE_1.
        UI::releaseControl(plate);
        plate = makeObject<cPlate>("kitchen.ini", kKitchenIni, "PLATE_1");
        playedSounds().clear();
        serveDish();
        frames(c.framesBeforeTaking);
        ASSERT_EQ(appearSounds(), c.soundsBeforeTaking);
        waiterArrives(*plate);

        EXPECT_EQ(liveControllers(), 0u);
        EXPECT_EQ(plate->getIdleController(), nullptr);
        EXPECT_EQ(plate->getAppearController(), nullptr);
        // Whichever curve was running, taking the dish must restore every loaded transform value,
        // not only stop the curves.
        EXPECT_FLOAT_EQ(plate->getPosition().x, plate->getLoadedPosition().x);
        EXPECT_FLOAT_EQ(plate->getPosition().y, plate->getLoadedPosition().y);
        EXPECT_FLOAT_EQ(plate->getScale().x, plate->getLoadedScale().x);
        EXPECT_FLOAT_EQ(plate->getScale().y, plate->getLoadedScale().y);
        EXPECT_FLOAT_EQ(plate->getAngle(), plate->getLoadedAngle());
        EXPECT_FLOAT_EQ(plate->getAlpha(), plate->getLoadedAlpha());
        frames(30);
        EXPECT_EQ(liveControllers(), 0u) << "nothing starts on the empty plate";
        EXPECT_FLOAT_EQ(plate->getPosition().y, 200.0f);
        EXPECT_FALSE(plate->isVisible());

        // The next dish on this place grows from the loaded transform and bobs alone.
        serveDish();
        frame();
        // A scale below 0.5 after one frame shows the appear starts again from 0, not from where
        // the taken dish had reached.
        EXPECT_LT(plate->getScale().x, 0.5f);
        frames(40);
        EXPECT_EQ(liveControllers(), 1u);
        ASSERT_NE(plate->getIdleController(), nullptr);
        // There is one more sound than before taking, because the new dish's idle loop plays it
        // once in either case.
        EXPECT_EQ(appearSounds(), c.soundsBeforeTaking + 1);
        EXPECT_FLOAT_EQ(plate->getScale().x, 1.0f);
    }
}

}  // namespace
