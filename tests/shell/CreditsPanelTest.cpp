// The credits over made-up layouts with none, one and three pages (no curves: the panel opens and
// closes at once).
#include <memory>
#include <string>
#include <vector>

#include "core/Delegate.h"
#include "shell/CreditsPanel.h"
#include "ui/Button.h"
#include "ui/ButtonFixture.h"
#include "ui/ControlFactory.h"
#include "ui/Text.h"

namespace {

// Builds the credits ini: a hidden common section, the title and both page texts in the fixed
// font, then the prev, next and OK buttons, each 40 by 20 at x 100, 200 and 300 on y 600, since x
// is raised before each use. PAGE_1 to PAGE_n name the strings name1/text1, name2/text2 and so on.
std::string layout(int pages) {
    std::string text = "[COMMON]\nvisible = 0\n";
    text += "[TEXT_TITLE]\nfont = fixed\nstring = title\n";
    for (const char* name : {"TEXT_PAGE_NAME", "TEXT_PAGE_TEXT"}) text += std::string("[") + name + "]\nfont = fixed\n";
    int x = 0;
    for (const char* name : {"BUTTON_PREV", "BUTTON_NEXT", "BUTTON_OK"}) {
        text += std::string("[") + name + "]\nbutton_type = button\nsize = 40, 20\nposition = " +
                std::to_string(x += 100) + ", 600\n";
    }
    for (int n = 1; n <= pages; ++n) {
        const std::string number = std::to_string(n);
        text += "[PAGE_" + number + "]\nname = name" + number + "\ntext = text" + number + "\n";
    }
    // Read up to the first missing number only.
    text += "[PAGE_" + std::to_string(pages + 2) + "]\nname = stray\ntext = stray\n";
    return text;
}

class CreditsPanelTest : public buttonfixture::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Unregistered before registering, so the registry holds the builtin controls whatever the
        // base fixture's SetUp left there.
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        strings.add("title", "Credits");
        // All three pages' strings exist even when the layout has fewer pages, so any page count a
        // test sees comes from the layout alone.
        for (int n = 1; n <= 3; ++n) {
            const std::string number = std::to_string(n);
            strings.add(("name" + number).c_str(), ("Name " + number).c_str());
            strings.add(("text" + number).c_str(), ("Text " + number).c_str());
        }
    }
    void TearDown() override {
        ButtonTest::TearDown();
        UI::unregisterBuiltinControls();
    }

    // Each call replaces the credits ini, then builds a panel under the root and shows it without
    // its animation. One frame then runs it. The caller owns the panel and releases it.
    cCreditsPanel* open(int pages) {
        resources->addIni("config/common/credits.ini", layout(pages));
        cCreditsPanel* panel = new cCreditsPanel(root());
        panel->init();
        panel->closedEvent.subscribe(makeDelegate(this, &CreditsPanelTest::onClosed));
        panel->show(false);
        frame();
        return panel;
    }
    void onClosed() { ++closed; }
    // "page name/text prev next" as shown.
    static std::string shown(const cCreditsPanel& panel) {
        return std::to_string(panel.getCurrentPage()) + " " + panel.getNameText()->getText().toUtf8() + "/" +
               panel.getPageText()->getText().toUtf8() + (panel.getPrevButton()->isVisible() ? " prev" : "") +
               (panel.getNextButton()->isVisible() ? " next" : "");
    }

    textfakes::cFakeStrings strings;
    int closed = 0;
};

TEST_F(CreditsPanelTest, TheArrowsFollowThePage) {
    struct sCase {
        int pages;
        std::vector<const char*> clicks;  // "prev", "next"
        const char* shown;
    };
    const sCase cases[] = {
        {1, {}, "0 Name 1/Text 1"},
        {1, {"next", "prev"}, "0 Name 1/Text 1"},
        {3, {}, "0 Name 1/Text 1 next"},
        {3, {"next"}, "1 Name 2/Text 2 prev next"},
        {3, {"next", "next"}, "2 Name 3/Text 3 prev"},
        {3, {"next", "next", "next"}, "2 Name 3/Text 3 prev"},
        {3, {"next", "prev"}, "0 Name 1/Text 1 next"},
        {3, {"prev"}, "0 Name 1/Text 1 next"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, " + std::to_string(c.clicks.size()) + " clicks");
        cCreditsPanel* panel = open(c.pages);
        // With 3 pages the layout also holds PAGE_5, and with 0 pages PAGE_2, so this size shows
        // that reading stopped at the first gap.
        EXPECT_EQ(panel->getPages().size(), std::size_t(c.pages));
        EXPECT_EQ(panel->getTitleText()->getText().toUtf8(), "Credits");
        // Clicks go through even when the arrow is hidden. With 3 pages, a third next leaves the
        // index at 2, and prev on page 0 leaves it at 0.
        for (const char* click : c.clicks)
            (std::string(click) == "next" ? panel->getNextButton() : panel->getPrevButton())->fireClick();
        EXPECT_EQ(shown(*panel), c.shown);
        // Released and flushed each case, so the next open builds a fresh panel from the new
        // layout.
        UI::releaseControl(panel);
        UI::flushPendingReleases();
    }
}

TEST_F(CreditsPanelTest, OpeningStartsAtTheFirstPageAndAPageIsHeldAtTheLast) {
    cCreditsPanel* panel = open(3);
    // Left on the last page, OK hides the panel and fires closedEvent once. Showing it again goes
    // back to index 0, and showPage(40) is held at the last index, 2.
    panel->showPage(2);
    panel->getOkButton()->fireClick();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(closed, 1);
    panel->show(false);
    EXPECT_EQ(shown(*panel), "0 Name 1/Text 1 next");
    panel->showPage(40);
    EXPECT_EQ(shown(*panel), "2 Name 3/Text 3 prev");
}

TEST_F(CreditsPanelTest, WithoutPagesNothingShows) {
    // With no pages the panel still opens, with empty texts and no arrows. Next and showPage(3)
    // change nothing, and OK still closes it.
    cCreditsPanel* panel = open(0);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(shown(*panel), "0 /");
    panel->getNextButton()->fireClick();
    panel->showPage(3);
    frame();
    EXPECT_EQ(shown(*panel), "0 /");
    panel->getOkButton()->fireClick();
    EXPECT_EQ(closed, 1);
}

}  // namespace
