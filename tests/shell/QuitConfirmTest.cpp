// The quit question over a made-up layout (no curves: it opens at once): each answer, by button
// or by key, fires its own event once, and the keys answer only while the dialog takes input.
#include <string>
#include <vector>

#include "ui/ButtonFixture.h"
#include "core/Delegate.h"
#include "shell/QuitConfirm.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"

namespace {

using buttonfixture::joined;

// Fired straight at the input as controls; the cases use the first as Escape and the second as
// Enter.
const u32 kEscape = CONTROL_KEY_DOWN + 1;
const u32 kEnter = CONTROL_KEY_DOWN + 2;

class QuitConfirmTest : public buttonfixture::ButtonTest {
protected:
    // The built-in controls are registered again so the layout's buttons can be made. Yes sits at
    // 100, 100 and No at 300, 100, and each event records its answer.
    void SetUp() override {
        ButtonTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        resources->addIni("config/common/quit_confirm.ini",
                          "[COMMON]\nvisible = 1\n[TEXT]\nfont = fixed\n[FADE]\n"
                          "[BUTTON_YES]\nbutton_type = button\nsize = 40, 20\nposition = 100, 100\n"
                          "[BUTTON_NO]\nbutton_type = button\nsize = 40, 20\nposition = 300, 100\n");
        panel = new cQuitConfirm(root());
        panel->init();
        panel->yesEvent.subscribe(makeDelegate(this, &QuitConfirmTest::onYes));
        panel->noEvent.subscribe(makeDelegate(this, &QuitConfirmTest::onNo));
    }
    // Unregistered after the base teardown, so no built-in controls are left registered.
    void TearDown() override {
        ButtonTest::TearDown();
        UI::unregisterBuiltinControls();
    }
    void onYes() { heard.push_back("yes"); }
    void onNo() { heard.push_back("no"); }

    cQuitConfirm* panel = nullptr;
    std::vector<std::string> heard;
};

// The panel is reopened for every case, and heard must hold exactly one answer, so an event that
// fires twice or fires the wrong answer fails.
TEST_F(QuitConfirmTest, EachAnswerFiresItsOwnEventOnce) {
    struct sCase {
        const char* name;
        const char* want;
    };
    const sCase cases[] = {{"yes button", "yes"}, {"no button", "no"}, {"enter", "yes"}, {"escape", "no"}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        panel->show(false);
        frame();
        ASSERT_TRUE(panel->isEnabled());
        const std::string name = c.name;
        if (name == "yes button") {
            run("in down up");
        } else if (name == "no button") {
            // An axis event after moving the mouse updates the hover, so the press lands on No.
            input->mouse = sVector2(300.0f, 100.0f);
            input->fireAxis(MOUSE_AXIS_X, 1);
            frame();
            input->fire(CONTROL_LEFT_DOWN);
            input->fire(CONTROL_LEFT_UP);
        } else {
            input->fire(name == "enter" ? kEnter : kEscape);
        }
        EXPECT_EQ(joined(heard), c.want);
        panel->hide(false);
        frame();
    }
}

// The panel starts hidden even though its layout says visible. Once shown and then disabled, it
// must ignore both keys; enabled again, Escape answers no.
TEST_F(QuitConfirmTest, StartsClosedAndItsKeysAnswerOnlyWhileItTakesInput) {
    EXPECT_FALSE(panel->isVisible()) << "closed after init, whatever its layout says";
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(panel->isActive());
    input->fire(kEnter);
    input->fire(kEscape);
    EXPECT_TRUE(heard.empty());

    panel->show(false);
    frame();
    panel->disable();
    input->fire(kEnter);
    input->fire(kEscape);
    EXPECT_TRUE(heard.empty()) << "a dialog covered by another does not answer";

    panel->enable();
    input->fire(kEscape);
    EXPECT_EQ(joined(heard), "no");
}

}  // namespace
