// The endless start panel: its button, and the hints of the endless world built on each opening.
#include <string>

#include "restaurant/LevelFixture.h"
#include "restaurant/panels/EndlessStartPanel.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

class EndlessStartPanelTest : public levelfixture::LevelTest {
protected:
    // Registers the builtin controls again, so the factory can build the "button" and "picture"
    // controls the panel ini asks for. TearDown unregisters them after the base teardown.
    void SetUp() override {
        LevelTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        // The panel starts hidden at (7, 8). Its BUTTON is what the tests click, and PANEL_HINT is
        // the picture the hints are parented to.
        resources->addIni("config/game/interface/panel_start_endless.ini",
                          "[COMMON]\nvisible = 0\nposition = 7, 8\n"
                          "[BUTTON]\ncontrol = button\nbutton_type = button\nsize = 40, 20\nposition = 0, 100\n"
                          "[PANEL_HINT]\ncontrol = picture\nposition = 0, -50\n");
        // World 2 has two pictures over defaults and one text; world 1 lacks its first picture.
        resources->addIni("config/game/interface/start_hint_endless.ini",
                          "[LEVEL_DEFAULT_PICTURE_1]\nposition = 1, 2\ndeep = 3\n"
                          "[LEVEL_DEFAULT_TEXT_1]\nposition = 4, 5\n"
                          "[WORLD_2_PICTURE_1]\nposition = 10, 20\n"
                          "[WORLD_2_PICTURE_2]\nposition = 30, 20\n"
                          "[WORLD_2_TEXT_1]\ndeep = 2\n"
                          "[WORLD_1_PICTURE_2]\nposition = 30, 20\n");
        // Built and initialised once per test; show() is what builds the hints.
        panel = new cGMStartEndlessPanel(location);
        panel->init();
    }
    void TearDown() override {
        LevelTest::TearDown();
        UI::unregisterBuiltinControls();
    }

    cGMStartEndlessPanel* panel = nullptr;
};

TEST_F(EndlessStartPanelTest, ItsButtonClosesItAndItsHintsComeFromTheEndlessWorld) {
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getPosition(), sVector2(7.0f, 8.0f));
    EXPECT_EQ(panel->getHintPanel()->getParent(), panel);
    EXPECT_TRUE(panel->getHints().pictures.empty()) << "built on opening";

    struct sCase {
        const char* name;
        i32 endlessRestaurant;
        std::size_t pictures;
        std::size_t texts;
    };
    // endlessRestaurant is zero-based: 1 selects the WORLD_2 sections and 0 selects WORLD_1.
    const sCase cases[] = {
        {"second world", 1, 2, 1},
        {"the same again: the old hints are gone", 1, 2, 1},
        {"first world: no first picture, no hints", 0, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before show(), since the hints are built from the endless world when the panel
        // opens.
        userData->endlessRestaurant = c.endlessRestaurant;
        panel->show(true);
        ASSERT_TRUE(panel->isVisible());
        frame();  // the hints of the last opening go
        const sStartHints& hints = panel->getHints();
        ASSERT_EQ(hints.pictures.size(), c.pictures);
        ASSERT_EQ(hints.texts.size(), c.texts);
        // The hint panel's children are exactly the new hints. After the second opening in world 2
        // there are still 3, not 6.
        EXPECT_EQ(panel->getHintPanel()->getChildren().size(), c.pictures + c.texts);
        if (c.pictures > 0) {
            EXPECT_EQ(hints.pictures[0]->getParent(), panel->getHintPanel());
            EXPECT_EQ(hints.pictures[0]->getPosition(), sVector2(10.0f, 20.0f)) << "the world's keys win";
            // WORLD_2_PICTURE_1 sets no deep, so the 3 comes from LEVEL_DEFAULT_PICTURE_1.
            EXPECT_FLOAT_EQ(hints.pictures[0]->getDeep(), 3.0f) << "over the default's";
            EXPECT_FLOAT_EQ(hints.pictures[1]->getDeep(), 0.0f) << "no default for the second";
            // The text takes its position from LEVEL_DEFAULT_TEXT_1 and its deep from
            // WORLD_2_TEXT_1, so keys from the world and the default are merged one by one.
            EXPECT_EQ(hints.texts[0]->getPosition(), sVector2(4.0f, 5.0f));
            EXPECT_FLOAT_EQ(hints.texts[0]->getDeep(), 2.0f);
        }
        // A click both hides the panel and marks it finished. Each case reopens it with
        // show(true).
        panel->getButton()->fireClick();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(panel->isFinished());
    }
}

}  // namespace
