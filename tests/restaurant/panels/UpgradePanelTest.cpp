// The upgrade offer: the weighted draw, what the offers show, and a choice or a close.
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "restaurant/PanelFixture.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/panels/UpgradePanel.h"
#include "ui/Button.h"
#include "ui/Picture.h"

namespace {

using panelfixture::buttonSection;

// Each upgrade: probability 10, unlocked from the start; icons and captions per level.
std::string upgradesText(const i32 (&probability)[kUpgradeCount], const i32 (&unlock)[kUpgradeCount]) {
    // Section names in upgrade order; an index into this array is the upgrade number the cases
    // compare against.
    const char* names[kUpgradeCount] = {"TABLE", "PODIUM", "DRINK_STATION", "GAS", "WAITER", "MOOD"};
    std::string text;
    for (i32 i = 0; i < kUpgradeCount; ++i) {
        const std::string name = names[i];
        text += "[" + name + "]\nprobability = " + std::to_string(probability[i]) +
                "\nunlock_level = " + std::to_string(unlock[i]) + "\n";
        // Levels 1 to 3: level n's icon is NAME_n.png and its caption key is NAME_n.
        for (int level = 1; level <= 3; ++level) {
            const std::string n = std::to_string(level);
            text += "upgrade_" + n + " = " + name + "_" + n + ".png\ntext_" + n + " = " + name + "_" + n + "\n";
        }
    }
    return text;
}

// Records each applied upgrade and raises the stored level itself, so offers drawn after a choice
// see the new level.
struct sHost : iUpgradeHost {
    std::vector<i32> applied;
    // Upgrades the restaurant can't take now (the table with no extra table left).
    std::set<i32> refused;
    void applyUpgrade(eUpgrade upgrade) override {
        applied.push_back(i32(upgrade));
        ++cUserData::getInstance()->upgradeLevels[i32(upgrade)];
    }
    // Any upgrade listed in refused is declined, whichever it is.
    bool canApplyUpgrade(eUpgrade upgrade) const override { return refused.count(i32(upgrade)) == 0; }
};

class UpgradePanelTest : public panelfixture::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The close button is the BUTTON section; UPGRADE_BUTTONS places the three offers at x =
        // −200, 0 and 200.
        resources->addIni(kUpgradePanelIni, std::string(panelfixture::kPanelKeys) +
                                                buttonSection("BUTTON", "0, 200") +
                                                "[BUTTON_UPGRADE]\nbutton_type = button\nsize = 80, 80\nfont = fixed\n"
                                                "[BUTTON_UPGRADE_ICON]\nposition = 0, -10\n"
                                                "[UPGRADE_BUTTONS]\nposition_1 = -200, 0\nposition_2 = 0, 0\n"
                                                "position_3 = 200, 0\n");
        setRules({10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 0});
        const char* names[kUpgradeCount] = {"TABLE", "PODIUM", "DRINK_STATION", "GAS", "WAITER", "MOOD"};
        for (const char* name : names)
            for (int level = 1; level <= 3; ++level) {
                const std::string key = std::string(name) + "_" + std::to_string(level);
                strings.add(key.c_str(), ("caption " + key).c_str());
                resources->addTexture(key + ".png", 64, 64);
            }
        // A fixed seed makes each case draw the same sequence on every run.
        randomSeed(1);
    }
    void setRules(const i32 (&probability)[kUpgradeCount], const i32 (&unlock)[kUpgradeCount]) {
        resources->addIni(kUpgradesIni, upgradesText(probability, unlock));
    }
    // Showing the panel draws its first offer.
    cGMUpgradePanel* open() {
        cGMUpgradePanel* panel = makePanel<cGMUpgradePanel>(static_cast<iUpgradeHost*>(&host));
        panel->show(false);
        return panel;
    }
    // The offered upgrades in button order; -1 for a hidden button.
    static std::vector<i32> offered(const cGMUpgradePanel& panel) {
        std::vector<i32> upgrades;
        for (i32 i = 0; i < kUpgradeOffers; ++i) {
            const cUpgradeButton* offer = panel.getOffer(i);
            // An offer with nothing drawn for it is hidden and reported as -1.
            upgrades.push_back(offer->isVisible() ? offer->getUpgrade() : -1);
        }
        return upgrades;
    }

    sHost host;
};

// Zero weights never win, even at r = 0. The first nonzero running sum at least equal to r takes
// the draw, and the winner's weight is set to 0.
TEST(UpgradeDrawTest, FirstRunningSumReachingTheDrawWinsAndLeavesTheDraw) {
    // Two weights of 10: the first takes r = 0..10, the second 11..20.
    for (i32 r = 0; r <= 20; ++r) {
        i32 weights[kUpgradeCount] = {0, 10, 0, 0, 10, 0};
        const i32 expected = r <= 10 ? 1 : 4;
        EXPECT_EQ(pickWeightedUpgrade(weights, r), expected) << "r = " << r;
        EXPECT_EQ(weights[expected], 0) << "a drawn upgrade is not drawn twice";
        EXPECT_EQ(weights[expected == 1 ? 4 : 1], 10);
    }
    // With every weight at zero there is nothing to draw, so -1.
    i32 none[kUpgradeCount] = {};
    EXPECT_EQ(pickWeightedUpgrade(none, 0), -1);
}

TEST_F(UpgradePanelTest, TheSeededDrawFollowsTheWeights) {
    // Only the table (30) and gas (10) can be drawn, so the third button stays hidden.
    setRules({30, 0, 0, 10, 0, 0}, {0, 0, 0, 0, 0, 0});
    cGMUpgradePanel* panel = open();
    int tableFirst = 0;
    const int draws = 400;
    for (int i = 0; i < draws; ++i) {
        panel->showOffer();
        const std::vector<i32> offer = offered(*panel);
        ASSERT_EQ(std::set<i32>(offer.begin(), offer.end()), (std::set<i32>{0, 3, -1})) << "both, once each";
        ASSERT_EQ(offer[2], -1);
        tableFirst += offer[0] == 0;
    }
    // 31 of 41 values of r draw the weight of 30 first.
    EXPECT_NEAR(tableFirst / double(draws), 31.0 / 41.0, 0.06);
}

TEST_F(UpgradePanelTest, OnlyUpgradesBelowTheTopLevelAndUnlockedAreOffered) {
    struct sCase {
        i32 probability[kUpgradeCount];
        i32 unlock[kUpgradeCount];
        i32 levels[kUpgradeCount];
        i32 goalsReached;
        std::set<i32> offered;  // -1: a hidden button
        const char* why;
    };
    // Rows: weights, unlock goals, current levels, goals reached, and the expected set. Level 3 is
    // the top. An upgrade unlocks once endlessLevel reaches its unlock value, so an unlock of 1
    // needs one goal. When more than three qualify, three distinct ones from the set are shown.
    const sCase cases[] = {
        {{10, 10, 10, 10, 10, 10}, {}, {3, 3, 3, 3, 3, 3}, 0, {-1}, "every upgrade at the top"},
        {{0, 0, 0, 0, 0, 0}, {}, {}, 0, {-1}, "no probability"},
        {{10, 10, 10, 10, 10, 10}, {1, 1, 1, 1, 1, 1}, {}, 0, {-1}, "all still locked"},
        {{10, 10, 10, 10, 10, 10}, {1, 1, 1, 1, 1, 1}, {}, 1, {0, 1, 2, 3, 4, 5}, "unlocked at exactly the goals"},
        {{10, 10, 10, 10, 10, 10}, {0, 5, 0, 5, 5, 5}, {3, 0, 0, 0, 0, 0}, 2, {2, -1}, "one left"},
        {{10, 0, 10, 10, 10, 10}, {0, 0, 9, 9, 9, 9}, {2, 0, 0, 0, 0, 0}, 0, {0, -1}, "level 2 is still offered"},
    };
    for (const sCase& c : cases) {
        setRules(c.probability, c.unlock);
        for (i32 i = 0; i < kUpgradeCount; ++i) userData->upgradeLevels[i] = c.levels[i];
        userData->endlessLevel = c.goalsReached;
        cGMUpgradePanel* panel = open();
        const std::vector<i32> offer = offered(*panel);
        const std::set<i32> distinct(offer.begin(), offer.end());
        if (c.offered.size() <= 3) {
            EXPECT_EQ(distinct, c.offered) << c.why;
        } else {
            EXPECT_EQ(distinct.size(), 3u) << c.why;
            for (i32 upgrade : offer) EXPECT_EQ(c.offered.count(upgrade), 1u) << c.why;
        }
        // Each case opens its own panel, so the one just used is released.
        UI::releaseControl(panel);
    }
}

TEST_F(UpgradePanelTest, AnUpgradeTheRestaurantCantTakeIsNotOffered) {
    struct sCase {
        i32 probability[kUpgradeCount];
        std::set<i32> refused;
        std::set<i32> offered;  // -1: a hidden button
        const char* why;
    };
    // A refused upgrade leaves its button hidden instead of being replaced by one with zero
    // weight.
    const sCase cases[] = {
        {{10, 0, 0, 0, 0, 0}, {0}, {-1}, "only the table, and no table left to place"},
        {{10, 0, 0, 0, 0, 10}, {0}, {5, -1}, "the mood alone"},
        {{10, 10, 0, 0, 0, 0}, {1}, {0, -1}, "a refusal is the host's, whatever the upgrade"},
        {{10, 0, 0, 0, 0, 10}, {}, {0, 5, -1}, "both taken"},
    };
    for (const sCase& c : cases) {
        setRules(c.probability, {0, 0, 0, 0, 0, 0});
        host.refused = c.refused;
        cGMUpgradePanel* panel = open();
        // Every draw of the seeded sequence, not one lucky one.
        for (int draw = 0; draw < 20; ++draw) {
            panel->showOffer();
            const std::vector<i32> offer = offered(*panel);
            EXPECT_EQ(std::set<i32>(offer.begin(), offer.end()), c.offered) << c.why;
        }
        UI::releaseControl(panel);
    }
    // The one offer left is taken: no pick is spent on a refused upgrade.
    setRules({10, 0, 0, 0, 0, 10}, {0, 0, 0, 0, 0, 0});
    host.refused = {0};
    host.applied.clear();
    userData->upgradePicks = 1;
    // Only the mood is offered, on button 0; clicking it applies upgrade 5 and spends the single
    // pick.
    cGMUpgradePanel* panel = open();
    panel->getOffer(0)->getButton()->fireClick();
    EXPECT_EQ(host.applied, std::vector<i32>{5});
    EXPECT_EQ(userData->upgradePicks, 0);
}

// At level 2 the offer shows level 3's icon and caption, while getLevel still reports the current
// level, 2.
TEST_F(UpgradePanelTest, AnOfferShowsTheNextLevelsIconAndCaption) {
    setRules({0, 0, 10, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
    userData->upgradeLevels[2] = 2;
    cGMUpgradePanel* panel = open();
    const cUpgradeButton* offer = panel->getOffer(0);
    ASSERT_TRUE(offer->isVisible());
    EXPECT_EQ(offer->getUpgrade(), 2);
    EXPECT_EQ(offer->getLevel(), 2);
    EXPECT_EQ(offer->getIcon()->getTextureName().toUtf8(), "DRINK_STATION_3.png");
    EXPECT_EQ(offer->getButton()->getText().toUtf8(), "caption DRINK_STATION_3");
    // Offer positions come from position_1 and position_3 in UPGRADE_BUTTONS.
    EXPECT_EQ(offer->getPosition(), sVector2(-200.0f, 0.0f));
    EXPECT_EQ(panel->getOffer(2)->getPosition(), sVector2(200.0f, 0.0f));
}

TEST_F(UpgradePanelTest, AChoiceAppliesAndOffersAgainWhileChoicesRemain) {
    // Only two upgrades; the table is one level from the top.
    setRules({10, 0, 0, 0, 0, 10}, {0, 0, 0, 0, 0, 0});
    userData->upgradeLevels[0] = 2;
    userData->upgradePicks = 2;
    cGMUpgradePanel* panel = open();
    const std::vector<i32> first = offered(*panel);
    // The seeded draw may put either upgrade first, so find the table's button.
    const i32 tableButton = first[0] == 0 ? 0 : 1;
    panel->getOffer(tableButton)->getButton()->fireClick();
    EXPECT_EQ(host.applied, std::vector<i32>{0});
    EXPECT_EQ(userData->upgradePicks, 1);
    EXPECT_TRUE(panel->isVisible()) << "a choice remains";
    EXPECT_EQ(offered(*panel), (std::vector<i32>{5, -1, -1})) << "the table reached the top and is gone";

    panel->getOffer(0)->getButton()->fireClick();
    EXPECT_EQ(host.applied, (std::vector<i32>{0, 5}));
    EXPECT_EQ(userData->upgradePicks, 0);
    // Spending the last pick hides the panel.
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(UpgradePanelTest, ClosingKeepsTheChoicesAndReopeningDrawsAgain) {
    userData->upgradePicks = 2;
    cGMUpgradePanel* panel = open();
    userData->upgradeLevels[offered(*panel)[0]] = 3;  // raised elsewhere while the panel is open
    const i32 gone = offered(*panel)[0];
    // Closing applies nothing and spends no pick.
    panel->getCloseButton()->fireClick();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(userData->upgradePicks, 2);
    EXPECT_TRUE(host.applied.empty());
    // Showing again draws anew. Five upgrades remain below the top, so all three buttons are
    // filled.
    panel->show(false);
    const std::vector<i32> again = offered(*panel);
    EXPECT_EQ(std::count(again.begin(), again.end(), gone), 0) << "the offer is drawn anew";
    EXPECT_EQ(std::count(again.begin(), again.end(), -1), 0);
}

TEST_F(UpgradePanelTest, ALayoutWithoutItsCloseButtonFails) {
    resources->addIni(kUpgradePanelIni, std::string(panelfixture::kPanelKeys) +
                                            "[BUTTON_UPGRADE]\nbutton_type = button\nsize = 80, 80\n");
    // Without the BUTTON section, init fails with a message naming the file and the missing
    // control, its two lines joined by \r\n.
    cGMUpgradePanel* panel = new cGMUpgradePanel(root(), &host);
    EXPECT_EQ(testsupport::messageOf([&] { panel->init(); }),
              "Error in file 'config/game/interface/panel_upgrade.ini'.\r\nCan't find the control with name 'BUTTON'.");
}

}  // namespace
