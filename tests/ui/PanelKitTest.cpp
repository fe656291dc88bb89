/*
 * Tests the panel kit's registration of control ids and the loading of a game panel from a
 * resource section. Registering maps four ids to creators whose controls are of the matching class
 * and take the given parent. Unregistering removes all four, and a second registration succeeds
 * afterwards. TearDown unregisters, so ids a test registered do not remain for the next test.
 */
#include <functional>

#include "UiFixture.h"
#include "ui/ControlFactory.h"
#include "ui/GamePanel.h"
#include "ui/HintPopup.h"
#include "ui/PanelKit.h"
#include "ui/PictureVariants.h"

namespace {

class PanelKitTest : public uifixture::UiTest {
protected:
    void TearDown() override {
        UI::unregisterPanelKitControls();
        UiTest::TearDown();
    }
};

TEST_F(PanelKitTest, RegistersTheKitsIdsAndTakesThemBack) {
    struct sCase {
        const char* id;
        std::function<bool(UI::cControl*)> isOfClass;
    };
    const sCase cases[] = {
        {"game_panel", [](UI::cControl* c) { return dynamic_cast<cGamePanel*>(c) != nullptr; }},
        {"hint_popup", [](UI::cControl* c) { return dynamic_cast<cHintPopup*>(c) != nullptr; }},
        {"picture_hl", [](UI::cControl* c) { return dynamic_cast<cPictureHL*>(c) != nullptr; }},
        {"picture_stack", [](UI::cControl* c) { return dynamic_cast<cPictureStack*>(c) != nullptr; }},
    };
    // Each creator is looked up by id and called with the root, which must become the new
    // control's parent.
    UI::registerPanelKitControls();
    for (const sCase& c : cases) {
        UI::ControlCreator creator = UI::findControlCreator(LMH::String(c.id));
        ASSERT_NE(creator, nullptr) << c.id;
        UI::cControl* control = creator(root());
        EXPECT_TRUE(c.isOfClass(control)) << c.id;
        EXPECT_EQ(control->getParent(), root()) << c.id;
    }

    UI::unregisterPanelKitControls();
    for (const sCase& c : cases) EXPECT_EQ(UI::findControlCreator(LMH::String(c.id)), nullptr) << c.id;
    // The ids are free again, for a second start-up.
    UI::registerPanelKitControls();
    EXPECT_NE(UI::findControlCreator(LMH::String("game_panel")), nullptr);
}

TEST_F(PanelKitTest, AGamePanelIsBuiltFromItsSection) {
    UI::registerPanelKitControls();
    const iIni& ini = *resources->addIni("ui/kit.ini",
                                         "[PANEL]\ncontrol = game_panel\nvisible = 0\n"
                                         "curve = ui/panels.curve\nappear_folder = appear\n");
    // The control key in the section picks the game_panel creator; the other keys set the panel's
    // curve set name, appear folder and visibility.
    const UI::cControlMap map = UI::loadControls(root(), ini);
    cGamePanel* panel = map.getPanel(LMH::String("PANEL"));
    EXPECT_EQ(panel->getParent(), root());
    EXPECT_EQ(panel->getCurveSetName().toUtf8(), "ui/panels.curve");
    EXPECT_EQ(panel->getAppearFolder().toUtf8(), "appear");
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
