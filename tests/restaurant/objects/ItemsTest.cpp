/*
 * Tests for cGMItem. Each test loads a generated items ini and a 32×32 fake texture for every
 * picture it names, then loads the item pictures once. The first test drives one item through
 * changes of type, table, count and hover, and after each frame it checks the item's visibility,
 * the textures its picture stack and number tag show, and how many sprites each drew. The second
 * test checks which settings come from the shared items file and which come from the ini the item
 * itself is loaded from.
 */
#include <gtest/gtest.h>

#include <string>

#include "restaurant/LevelFixture.h"
#include "restaurant/objects/Items.h"
#include "ui/Picture.h"
#include "ui/PictureVariants.h"
#include "ui/UiFixture.h"

namespace {

using levelfixture::LevelTest;

// The cases use these types by position: 0 is FOOD, 1 is FOOD_DRIVE and so on, up to 6 for ORDER.
const char* const kTypeNames[] = {"FOOD", "FOOD_DRIVE", "DRINK", "SNACK", "PLATE", "DIRTY_PLATE", "ORDER"};

// Each type's picture is items/<type>.png, its hover items/<type>_HOVER.png; the tag template
// names the number twice so that every placeholder must be replaced.
std::string itemsIniText() {
    // The second test checks these values. items_offset 3,-4 ends up as the stack's offset in
    // place of stack_offset 50,50, angle_offset 2 is the stack's turn, and the tag sits at y -20.
    std::string text =
        "[COMMON]\nitems_offset = 3,-4\nstack_offset = 50,50\nangle_offset = 2\n"
        "[PICTURE_NUMBER]\npicture_template = tags/#N#/tag_#N#.png\nposition = 10,-20\n";
    // Each type gets a plain section and a _HOVER section, so the hovered cases pick a texture
    // distinct from the plain one.
    for (const char* type : kTypeNames) {
        text += std::string("[") + type + "]\npicture = items/" + type + ".png\n";
        text += std::string("[") + type + "_HOVER]\npicture = items/" + type + "_HOVER.png\n";
    }
    return text;
}

class ItemsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The ini and every texture it names are registered first, so loadItemPictures, called
        // last, finds each picture it looks up.
        resources->addIni(cGMItem::kItemsIni, itemsIniText());
        for (const char* type : kTypeNames) {
            resources->addTexture(std::string("items/") + type + ".png", 32, 32);
            resources->addTexture(std::string("items/") + type + "_HOVER.png", 32, 32);
        }
        // Only tables 3 and 12 get a tag texture, because they are the only tables whose cases
        // expect a tag.
        for (int table : {3, 12}) {
            const std::string number = std::to_string(table);
            resources->addTexture("tags/" + number + "/tag_" + number + ".png", 16, 16);
        }
        cGMItem::loadItemPictures();
    }

    // The sprites drawn in the last frame with that picture's texture.
    std::size_t spritesOf(const UI::cPicture& picture) const {
        // Sprites are matched by texture, and each type, hover and table tag has its own texture.
        // A count therefore reflects only that one picture, not leftovers from the previous case.
        std::size_t count = 0;
        for (const uifixture::sDrawnSprite& sprite : graphics->sprites)
            if (sprite.texture == picture.getTexture()) ++count;
        return count;
    }
};

TEST_F(ItemsTest, TheRefreshShowsTheTypesPictureTheCopiesAndTheTagOfADishForATable) {
    struct sCase {
        const char* name;
        i32 type, table, count;
        bool hovered;
        const char* picture;  // nullptr: the item is hidden
        const char* tag;      // nullptr: no tag
    };
    // Only a FOOD dish for a real table shows a tag. Table 99 turns a FOOD dish into FOOD_DRIVE
    // with no tag, FOOD_DRIVE at table 3 gets no tag, and table 0 gets none either. For example,
    // the two-digit table case (type 0, table 12, count 2) expects FOOD.png drawn twice and
    // tag_12.png once. kNoItem hides the item whatever the count.
    const sCase cases[] = {
        {"dish for a table", 0, 3, 1, false, "items/FOOD.png", "tags/3/tag_3.png"},
        {"hovered dish", 0, 3, 1, true, "items/FOOD_HOVER.png", "tags/3/tag_3.png"},
        {"two-digit table", 0, 12, 2, false, "items/FOOD.png", "tags/12/tag_12.png"},
        {"dish for the drive-through", 0, 99, 1, false, "items/FOOD_DRIVE.png", nullptr},
        {"hovered drive-through dish", 0, 99, 1, true, "items/FOOD_DRIVE_HOVER.png", nullptr},
        {"drive-through type for a table", 1, 3, 1, false, "items/FOOD_DRIVE.png", nullptr},
        {"dish without a table", 0, 0, 1, false, "items/FOOD.png", nullptr},
        {"drinks", 2, 3, 3, false, "items/DRINK.png", nullptr},
        {"hovered snack", 3, 3, 1, true, "items/SNACK_HOVER.png", nullptr},
        {"clean plates", 4, 3, 2, false, "items/PLATE.png", nullptr},
        {"dirty plates", 5, 12, 4, false, "items/DIRTY_PLATE.png", nullptr},
        {"order ticket", 6, 99, 1, false, "items/ORDER.png", nullptr},
        {"no item though counted", kNoItem, 3, 2, false, nullptr, nullptr},
        {"back to a dish", 0, 12, 1, false, "items/FOOD.png", "tags/12/tag_12.png"},
    };
    // One item through all the cases: each must take over from whatever the last one showed.
    cGMItem* item = new cGMItem(location);
    // The item is initialised and shown before the first frame, so a hidden case can only come
    // from the type.
    item->init();
    item->show();
    EXPECT_EQ(item->getKind(), eObjectKind::ITEM);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        item->setTaskTable(c.table);
        item->setTaskCount(c.count);
        item->setTaskState(c.type);
        item->setHovered(c.hovered);
        // The picture checks below read the sprites this frame drew, so they see only the state
        // just set.
        frame();
        cPictureStack& stack = *item->getStack();
        UI::cPicture& tag = *item->getNumberTag();
        // An assert stops the whole test here, because the checks after it depend on the
        // visibility being right.
        ASSERT_EQ(item->isVisible(), c.picture != nullptr);
        if (!c.picture) {
            EXPECT_EQ(spritesOf(stack), 0u);
            continue;
        }
        EXPECT_EQ(stack.getTextureName().toUtf8(), c.picture);
        // The stack draws one sprite per copy, so the copy count and the sprite count must match.
        EXPECT_EQ(stack.getCount(), u32(c.count));
        EXPECT_EQ(spritesOf(stack), std::size_t(c.count));
        EXPECT_EQ(tag.isVisible(), c.tag != nullptr);
        if (c.tag) {
            EXPECT_EQ(tag.getTextureName().toUtf8(), c.tag);
            EXPECT_EQ(spritesOf(tag), 1u);
        }
    }
}

TEST_F(ItemsTest, TheStackAndTheTagTakeTheItemsFileWhateverIniTheItemIsLoadedFrom) {
    cGMItem* item = makeObject<cGMItem>("other.ini",
                                        "[COMMON]\nposition = 200,100\nitems_offset = 9,9\nstack_offset = 9,9\n"
                                        "[PICTURE_NUMBER]\nposition = 7,7\n");
    // The item's own position comes from other.ini.
    EXPECT_FLOAT_EQ(item->getPosition().x, 200.0f);
    // The items offset y is -4 from the items file, not 9 from other.ini.
    EXPECT_FLOAT_EQ(item->getItemsOffset().y, -4.0f);
    // The items offset replaces the stack's own "stack_offset"; its turn stays.
    EXPECT_FLOAT_EQ(item->getStack()->getStackOffset().x, 3.0f);
    EXPECT_FLOAT_EQ(item->getStack()->getStackOffset().y, -4.0f);
    EXPECT_FLOAT_EQ(item->getStack()->getAngleOffset(), 2.0f);
    // The tag's y is -20 from the items file, not 7 from other.ini.
    EXPECT_FLOAT_EQ(item->getNumberTag()->getPosition().y, -20.0f);
}

}  // namespace
