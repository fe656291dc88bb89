// Items refresh every frame: once their pictures are set, changing counts, items put down and
// picked up again and a plate's idle loop allocate nothing.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "restaurant/objects/Plate.h"
#include "ui/alloc/AllocationCounter.h"

namespace {

// The fixture registers the item ini, the three textures and the plate's appear and idle curves,
// and only then loads the item pictures.
class ItemsAlloc : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        resources->addIni(cGMItem::kItemsIni,
                          "[COMMON]\nitems_offset = 0,-6\n[PICTURE_NUMBER]\npicture_template = tag_#N#.png\n"
                          "[FOOD]\npicture = food.png\n"
                          "[DRINK_HOVER]\npicture = drink_hover.png\n");
        for (const char* name : {"food.png", "drink_hover.png", "tag_4.png"})
            resources->addTexture(name, 32, 32);
        resources->addCurve("plates", "appear.scale", {{0.0f, 0.0f}, {0.1f, 100.0f}});
        resources->addCurve("plates", "idle.pos_y", {{0.0f, 0.0f}, {0.5f, -8.0f}, {1.0f, 0.0f}});
        // loadItemPictures runs after the ini and textures are added, so it reads these pictures;
        // tag_4.png is the one tag texture, for the table 4 set below.
        cGMItem::loadItemPictures();
    }
};

TEST_F(ItemsAlloc, RefreshingADishADrinkAndAnIdlingPlateAllocatesNothing) {
    cPlate* plate = makeObject<cPlate>("kitchen.ini",
                                       "[PLATE_1]\nposition = 100,200\n[PLATE]\nappear_curve = plates\n"
                                       "appear_folder = appear\nidle_curve = plates\nidle_folder = idle\n",
                                       "PLATE_1");
    plate->setTaskState(0);
    plate->setTaskCount(1);
    plate->setTaskTable(4);
    plate->startAppear();
    cGMItem* drinks = makeObject<cGMItem>("hands.ini", "[COMMON]\n");
    drinks->setTaskState(2);
    drinks->setTaskCount(3);
    drinks->setHovered(true);
    // Twenty warm-up frames take the plate through its 0.1 s appear curve and into its idle loop,
    // which the assert checks exists before measuring.
    for (int i = 0; i < 20; ++i) frame();
    ASSERT_NE(plate->getIdleController(), nullptr);

    const std::uint64_t before = alloccount::allocations();
    // Every fourth frame empties the hands and counts cycle 1, 2, 3: i = 4 gives no item with
    // count 2, i = 5 gives the drink with count 3.
    for (int i = 0; i < 300; ++i) {
        drinks->setTaskState(i % 4 == 0 ? kNoItem : 2);
        drinks->setTaskCount(1 + i % 3);
        frame();
    }
    EXPECT_EQ(alloccount::allocations(), before);
}

}  // namespace
