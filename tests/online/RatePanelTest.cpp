// The rate panel over the test z/ tree: when it is offered, what its answers store and open, and
// its going away; the game's services route the game loop's calls to it.
#include <gtest/gtest.h>

#include <string>

#include "PromotionFixture.h"
#include "online/OnlineServices.h"
#include "online/RatePanel.h"
#include "ui/Button.h"

namespace {

using Marketing::RatePanel;

const char kRated[] = "rate_unlocked";

class RatePanelTest : public promotionfixture::PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        resources->addIni("config/rate.ini", "[Rate]\npanel_levels = 5,10,,20\n");
    }
    RatePanel* show(i32 variant) {
        RatePanel* panel = RatePanel::tryShow(*root(), *windows, variant);
        if (panel) panel->hiddenEvent.subscribe(makeDelegate(this, &RatePanelTest::onHidden));
        return panel;
    }
    void onHidden() { ++hidden; }
    bool rated() { return prefs->hasKey(LMH::String(kRated), -1); }
    int hidden = 0;
};

TEST_F(RatePanelTest, TheListedLevelsAskForARating) {
    struct sCase {
        i32 level;
        bool listed;
    };
    const sCase cases[] = {{5, true}, {10, true}, {20, true}, {0, false}, {1, false}, {15, false}, {21, false}, {-5, false}};
    online::cOnlineServices services;
    for (const sCase& c : cases) {
        EXPECT_EQ(RatePanel::isPanelLevel(c.level), c.listed) << c.level;
        EXPECT_EQ(services.isPanelLevel(c.level), c.listed) << c.level;
    }
}

// Variant 1 (after a level) is offered until the player has rated; variant 0 (the menu's
// button) always; a variant without its ini never, and quietly.
TEST_F(RatePanelTest, OnlyAnUnratedPlayerIsAskedAfterALevel) {
    struct sCase {
        i32 variant;
        bool rated;
        bool shown;
    };
    const sCase cases[] = {
        {0, false, true}, {0, true, true}, {1, false, true}, {1, true, false}, {2, false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + (c.rated ? " rated" : " not rated"));
        if (c.rated) {
            prefs->setString(LMH::String(kRated), LMH::String("1"), -1);
        } else {
            prefs->removeKey(LMH::String(kRated), -1);
        }
        testsupport::loggedLines().clear();
        RatePanel* panel = show(c.variant);
        EXPECT_EQ(panel != nullptr, c.shown);
        EXPECT_TRUE(testsupport::loggedLines().empty());
        if (!panel) continue;
        EXPECT_EQ(windows->getTopWindow(), panel);
        EXPECT_TRUE(panel->isVisible());
        windows->clear();
        settle();
    }
    withoutPromotionFiles();
    prefs->removeKey(LMH::String(kRated), -1);
    for (i32 variant : {0, 1}) EXPECT_EQ(show(variant), nullptr);
    EXPECT_EQ(filedBelowRoot(), 0u);
}

// Accepting after a level stores that the player has rated; accepting from the menu does not.
// Either way the rating link opens when the platform has one, and every answer closes the panel,
// which tells so once and goes.
TEST_F(RatePanelTest, TheAnswersStoreOpenAndClose) {
    struct sCase {
        i32 variant;
        const char* answer;
        const char* link;
        bool stored;
        const char* opened;
    };
    const sCase cases[] = {
        {1, "ok", "", true, ""},
        {0, "ok", "", false, ""},
        {1, "close", "", false, ""},
        {0, "ok", "https://store.test/rate", false, "https://store.test/rate"},
        {1, "close", "https://store.test/rate", false, ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + " " + c.answer + " " + c.link);
        prefs->removeKey(LMH::String(kRated), -1);
        prefs->saves = 0;
        platform.opened.clear();
        platform.rateLink = LMH::String(c.link);
        hidden = 0;
        RatePanel* panel = show(c.variant);
        ASSERT_NE(panel, nullptr);
        frame();
        (std::string(c.answer) == "ok" ? panel->getOkButton() : panel->getCloseButton())->fireClick();
        EXPECT_EQ(rated(), c.stored);
        EXPECT_EQ(prefs->saves, c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(prefs->getString(LMH::String(kRated), -1).toUtf8(), "1");
        }
        EXPECT_EQ(buttonfixture::joined(platform.opened), c.opened);
        EXPECT_FALSE(panel->isVisible());
        settle();
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(underRoot(panel));
        EXPECT_TRUE(windows->isEmpty());
        EXPECT_EQ(filedBelowRoot(), 0u);
        EXPECT_EQ(heldResources(), 0);
    }
}

TEST_F(RatePanelTest, TheServicesShowThePanelOnceTheShellHasSetItsPlace) {
    online::cOnlineServices services;
    EXPECT_EQ(services.tryShowRatePanel(1), nullptr);
    services.setPanelHost(root(), windows);
    online::iRatePanel* panel = services.tryShowRatePanel(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<RatePanel*>(panel)->getVariant(), 1);
    EXPECT_EQ(static_cast<RatePanel*>(panel)->getParent(), root());
    EXPECT_EQ(windows->getTopWindow(), static_cast<RatePanel*>(panel));
    services.setPanelHost(nullptr, nullptr);
    EXPECT_EQ(services.tryShowRatePanel(0), nullptr);
}

}  // namespace
