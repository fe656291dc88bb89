/*
 * Checks the typed lookups of a control map loaded from an in-memory ini. Each getter returns the
 * control made for its section. A missing name, or a control of the wrong kind, throws an error
 * naming the ini file and the section. collectPanels appends the panels the map holds. SetUp
 * registers the creators the ini names, loads the map under the test root, and TearDown removes
 * those creators again, so every test starts from a freshly loaded map.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/GamePanel.h"
#include "ui/Picture.h"
#include "ui/ProgressBar.h"
#include "ui/Text.h"

namespace {

using testsupport::messageOf;

// Section names are in reverse order of the map's (name) order on purpose.
const char kLookupPanelIni[] =
    "[Z_PANEL]\ncontrol = lookup_panel\n"
    "[TITLE]\ncontrol = text\nparent = Z_PANEL\n"
    "[OK]\ncontrol = button\nparent = Z_PANEL\n"
    "[LOGO]\ncontrol = picture\nparent = Z_PANEL\n"
    "[LOADING]\ncontrol = progress_bar\nparent = Z_PANEL\n"
    "[A_PANEL]\ncontrol = lookup_panel\n"
    "[NOTHING]\nposition = 1, 2\n";

// Creator for the "lookup_panel" id: init runs right after construction, so the panel is ready
// before the map stores it.
UI::cControl* createPanel(UI::cControl* parent) {
    cGamePanel* panel = new cGamePanel(parent);
    panel->init();
    return panel;
}

class ControlLookupTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UI::registerBuiltinControls();
        // Until the factory knows the id itself.
        if (!UI::findControlCreator(LMH::String("progress_bar"))) {
            UI::registerControlCreator(LMH::String("progress_bar"), &UI::createProgressBarControl);
            // Remembered so TearDown unregisters "progress_bar" only when this SetUp registered
            // it.
            m_registeredBar = true;
        }
        // Must be registered before loadControls, because the Z_PANEL and A_PANEL sections name
        // this id.
        UI::registerControlCreator(LMH::String("lookup_panel"), &createPanel);
        // The ini is added under "ui/lookup.ini", the file name that the error messages in the
        // second test quote.
        map = UI::loadControls(root(), *resources->addIni("ui/lookup.ini", kLookupPanelIni));
    }
    void TearDown() override {
        UI::unregisterControlCreator(LMH::String("lookup_panel"));
        if (m_registeredBar) UI::unregisterControlCreator(LMH::String("progress_bar"));
        UI::unregisterBuiltinControls();
        UiTest::TearDown();
    }

    // Untyped lookup straight from the map, used as the reference the typed getters are compared
    // with.
    UI::cControl* at(const char* section) const { return map.find(LMH::String(section)); }

    UI::cControlMap map;

private:
    bool m_registeredBar = false;
};

TEST_F(ControlLookupTest, EachGetterReturnsTheControlOfItsSection) {
    const LMH::String panel("Z_PANEL"), title("TITLE"), ok("OK"), logo("LOGO"), loading("LOADING");
    EXPECT_EQ(static_cast<UI::cControl*>(map.getPanel(panel)), at("Z_PANEL"));
    EXPECT_EQ(static_cast<UI::cControl*>(map.getText(title)), at("TITLE"));
    EXPECT_EQ(static_cast<UI::cControl*>(map.getButton(ok)), at("OK"));
    EXPECT_EQ(static_cast<UI::cControl*>(map.getPicture(logo)), at("LOGO"));
    EXPECT_EQ(static_cast<UI::cControl*>(map.getProgressBar(loading)), at("LOADING"));
    // A panel is a picture too, and a picture button is a picture.
    EXPECT_EQ(static_cast<UI::cControl*>(map.getPicture(panel)), at("Z_PANEL"));
}

TEST_F(ControlLookupTest, MissingOrWrongControlsThrowWithTheFileAndTheName) {
    // The "%s" in each pattern is filled per case with the name the lookup asked for.
    const std::string missing = "Error in file 'ui/lookup.ini'.\r\nCan't find the control with name '%s'.";
    const std::string wrong = "Error in file 'ui/lookup.ini'.\r\nCan't cast the control '%s' to the desired type.";
    struct sCase {
        const char* label;
        std::function<void(const UI::cControlMap&)> lookup;
        const char* name;
        const std::string* pattern;
    };
    // Each case pairs a getter call with the name it should report and the pattern that applies.
    // NOTHING has a section but no control key, so it counts as missing, not as the wrong type.
    const sCase cases[] = {
        {"no such section", [](const UI::cControlMap& m) { m.getText(LMH::String("SUBTITLE")); }, "SUBTITLE", &missing},
        {"names are case-sensitive", [](const UI::cControlMap& m) { m.getButton(LMH::String("ok")); }, "ok", &missing},
        {"a section without a control", [](const UI::cControlMap& m) { m.getPanel(LMH::String("NOTHING")); }, "NOTHING",
         &missing},
        {"a button as text", [](const UI::cControlMap& m) { m.getText(LMH::String("OK")); }, "OK", &wrong},
        {"a text as button", [](const UI::cControlMap& m) { m.getButton(LMH::String("TITLE")); }, "TITLE", &wrong},
        {"a picture as panel", [](const UI::cControlMap& m) { m.getPanel(LMH::String("LOGO")); }, "LOGO", &wrong},
        {"a panel as progress bar", [](const UI::cControlMap& m) { m.getProgressBar(LMH::String("A_PANEL")); },
         "A_PANEL", &wrong},
        {"a progress bar as picture", [](const UI::cControlMap& m) { m.getPicture(LMH::String("LOADING")); }, "LOADING",
         &wrong},
        {"a button as hint", [](const UI::cControlMap& m) { m.getHintPopup(LMH::String("OK")); }, "OK", &wrong},
    };
    for (const sCase& c : cases) {
        std::string expected = *c.pattern;
        // Replaces only the first "%s". For "SUBTITLE" the missing pattern ends "Can't find the
        // control with name 'SUBTITLE'.".
        expected.replace(expected.find("%s"), 2, c.name);
        // messageOf runs the lookup and yields the message it threw; the label names the failing
        // case in the output.
        EXPECT_EQ(messageOf([&] { c.lookup(map); }), expected) << c.label;
    }
}

TEST_F(ControlLookupTest, CollectPanelsAppendsThePanelsInSectionOrder) {
    // Starts with one null entry, so the test shows that collectPanels appends rather than clears.
    std::vector<cGamePanel*> panels(1, nullptr);  // what was there stays
    map.collectPanels(panels);
    // The one entry already there plus the two panels. A_PANEL comes before Z_PANEL although the
    // ini lists Z_PANEL first, so the order is the map's name order.
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0], nullptr);
    EXPECT_EQ(static_cast<UI::cControl*>(panels[1]), at("A_PANEL"));
    EXPECT_EQ(static_cast<UI::cControl*>(panels[2]), at("Z_PANEL"));

    std::vector<cGamePanel*> none;
    // A default-constructed, empty map appends nothing.
    UI::cControlMap().collectPanels(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
