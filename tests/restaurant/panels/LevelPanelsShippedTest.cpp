// The level panels and the upgrade panel built from the shipped layouts: pictures stand in at
// their shipped sizes, the string table is the shipped one, every font is the fixed test font (but
// where a test lays texts out in the shipped one) and the panels open without their curves.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "core/Random.h"
#include "progress/TrophyManager.h"
#include "restaurant/PanelFixture.h"
#include "restaurant/ShippedAssets.h"
#include "restaurant/effects/TrophyPopup.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/panels/LevelPanels.h"
#include "restaurant/panels/UpgradePanel.h"
#include "ui/Button.h"
#include "ui/CloudButton.h"
#include "ui/Picture.h"
#include "ui/PictureButton.h"
#include "ui/Text.h"

namespace {

namespace fs = std::filesystem;

const std::string kSource = std::string(PV_SOURCE_DIR) + "/";

using testsupport::readFileBytes;

// A PNG's size from its header.
sPoint pngSize(const std::string& path) {
    const std::string header = readFileBytes(path).substr(0, 24);
    auto word = [&](int at) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(header.data()) + at;
        return i32(b[0]) << 24 | i32(b[1]) << 16 | i32(b[2]) << 8 | i32(b[3]);
    };
    return sPoint(word(16), word(20));
}

class LevelPanelsShippedTest : public panelfixture::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        for (const char* font : {"main", "small"})
            fonts->add(font, "fixed.lnf", "fixed_font.png", 12, "fixed.lnf", "fixed_font.png", 12);
        for (const char* folder : {"common", "game/interface", "game/objects", "game/items", "game/seating",
                                   "game/level_dialogs", "fonts"})
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource + "assets/" + folder))
                if (entry.path().extension() == ".png") {
                    const sPoint size = pngSize(entry.path().string());
                    resources->addTexture(entry.path().string().substr(kSource.size() + 7), size.x, size.y);
                }
        for (const char* ini : {kStartPanelIni, kContinuePanelIni, kFailPanelIni, kGameOverPanelIni, kUpgradePanelIni,
                                "config/game/interface/start_hint_1.ini", "config/game/interface/start_hint_2.ini",
                                "config/game/interface/start_hint_3.ini", kUpgradesIni,
                                "config/trophy/trophy_settings.ini", "config/trophy/trophy_visuals.ini",
                                "config/trophy/trophy_room.ini"})
            resources->addIni(ini, shippedassets::readShipped(ini));
        std::istringstream table(readFileBytes(kSource + "content/strings/strings.tsv"));
        std::string line;
        while (std::getline(table, line)) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) strings.add(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
        }
        trophies.reset(new cTrophyManager());
        randomSeed(3);
    }
    void TearDown() override {
        PanelTest::TearDown();
        trophies.reset();
    }

    std::unique_ptr<cTrophyManager> trophies;
};

using shippedassets::readShippedFont;

struct sNoHost : iUpgradeHost, iLevelEndHost {
    void applyUpgrade(eUpgrade) override {}
    void quitLevel() override {}
    void leaveToMenu() override {}
};

TEST_F(LevelPanelsShippedTest, EveryPanelOpensFromItsShippedLayout) {
    sNoHost host;
    userData->level = 1;
    cGMStartPanel* start = makePanel<cGMStartPanel>();
    start->show(false);
    EXPECT_TRUE(start->isVisible());
    ASSERT_EQ(start->getHints().pictures.size(), 2u) << "level 2 has two hints";
    ASSERT_EQ(start->getHints().texts.size(), 2u);
    for (const UI::cPicture* picture : start->getHints().pictures) EXPECT_NE(picture->getTexture(), nullptr);
    EXPECT_FALSE(start->getHints().texts[1]->getText().isEmpty());

    const std::initializer_list<cGamePanel*> results = {makePanel<cGMContinuePanel>(), makePanel<cGMFailPanel>()};
    for (cGamePanel* panel : results) {
        panel->show(false);
        EXPECT_TRUE(panel->isVisible());
    }
    trophies->earnedQueue.assign({eTrophy::WAITER, eTrophy::GREAT_OPENING});
    trophies->entries[u32(eTrophy::WAITER)].done = 500;
    cGMGameOverPanel* gameOver = makePanel<cGMGameOverPanel>(static_cast<iLevelEndHost*>(&host));
    gameOver->show(false);
    ASSERT_EQ(gameOver->getTrophyButtons().size(), 2u);
    for (UI::iButton* trophy : gameOver->getTrophyButtons())
        EXPECT_NO_THROW(resources->getResource(trophy->getNormalTexture())) << trophy->getNormalTexture().toUtf8();
    EXPECT_EQ(gameOver->getTrophyPopups()[0]->getBackground()->getText().toUtf8(), "Waiter: You served 500 customers.");

    cGMUpgradePanel* upgrades = makePanel<cGMUpgradePanel>(static_cast<iUpgradeHost*>(&host));
    upgrades->show(false);
    for (i32 i = 0; i < kUpgradeOffers; ++i) {
        ASSERT_TRUE(upgrades->getOffer(i)->isVisible()) << "the first offer is full";
        EXPECT_NE(upgrades->getOffer(i)->getIcon()->getTexture(), nullptr);
        EXPECT_FALSE(upgrades->getOffer(i)->getButton()->getText().isEmpty());
    }
    frame();
}

// Every level's start hints in the shipped font: no more hints than the panel has places for,
// each picture beside its text within its row, each text at most two lines and inside the panel.
TEST_F(LevelPanelsShippedTest, EveryLevelsHintsFitTheStartPanel) {
    textfakes::cFakeFontMetrics shipped("fonts/main.lnf");
    readShippedFont("fonts/main.lnf", shipped);
    static_cast<textfakes::cFontResources*>(resources.get())->metrics["fonts/main.lnf"] = &shipped;
    const f32 lineHeight = 19.0f;  // config/fonts.ini's height of "main"
    const f32 rowHeight = 60.0f, panelHalfWidth = 240.0f;
    fonts->add("main", "fonts/main.lnf", "fonts/main.png", u32(lineHeight), "fonts/main.lnf", "fonts/main.png",
               u32(lineHeight));
    cGMStartPanel* start = makePanel<cGMStartPanel>();
    start->show(false);
    int hinted = 0;
    for (i32 world = 0; world < 3; ++world)
        for (i32 level = 0; level < 20; ++level) {
            SCOPED_TRACE("world " + std::to_string(world + 1) + " level " + std::to_string(level + 1));
            userData->restaurant = world;
            userData->level = level;
            start->showHints();
            const sStartHints& hints = start->getHints();
            ASSERT_EQ(hints.pictures.size(), hints.texts.size());
            ASSERT_LE(hints.texts.size(), 2u) << "the panel has two rows";
            if (!hints.texts.empty()) ++hinted;
            for (std::size_t i = 0; i < hints.texts.size(); ++i) {
                UI::cPicture* picture = hints.pictures[i];
                UI::cText* text = hints.texts[i];
                ASSERT_NE(picture->getTexture(), nullptr);
                ASSERT_FALSE(text->getText().isEmpty());
                const sRect& rect = picture->getTextureRect();
                const sVector2 size((rect.right - rect.left) * picture->getScale().x,
                                    (rect.bottom - rect.top) * picture->getScale().y);
                EXPECT_LE(size.y, rowHeight) << "picture " << i + 1;
                EXPECT_LT(picture->getPosition().x + size.x * 0.5f, text->getPosition().x) << "picture " << i + 1;
                const sVector2 box = text->getTextSize();
                EXPECT_LE(box.y, 2.0f * lineHeight + 1.0f) << text->getText().toUtf8();
                EXPECT_LE(text->getPosition().x + box.x, panelHalfWidth - 10.0f) << text->getText().toUtf8();
            }
        }
    EXPECT_GE(hinted, 18) << "each new station and each new restaurant has its hints";
}

using shippedassets::drawnBox;

// Every offer's name in the shipped font, at every level: centred under its picture and inside its
// card, so it never runs into the next card.
TEST_F(LevelPanelsShippedTest, EveryUpgradeNameIsCentredUnderItsPictureInsideItsCard) {
    textfakes::cFakeFontMetrics shipped("fonts/main.lnf");
    readShippedFont("fonts/main.lnf", shipped);
    static_cast<textfakes::cFontResources*>(resources.get())->metrics["fonts/main.lnf"] = &shipped;
    fonts->add("main", "fonts/main.lnf", "fonts/main.png", 19, "fonts/main.lnf", "fonts/main.png", 19);
    sNoHost host;
    cGMUpgradePanel* panel = makePanel<cGMUpgradePanel>(static_cast<iUpgradeHost*>(&host));
    panel->show(false);
    frame();
    for (i32 offer = 0; offer < kUpgradeOffers; ++offer)
        for (i32 upgrade = 0; upgrade < kUpgradeCount; ++upgrade)
            for (i32 level = 0; level < 3; ++level) {
                userData->upgradeLevels[upgrade] = level;
                cUpgradeButton* button = panel->getOffer(offer);
                button->setUpgrade(eUpgrade(upgrade));
                frame();
                UI::cButton* card = static_cast<UI::cButton*>(button->getButton());
                UI::cText* name = card->getTextControl();
                SCOPED_TRACE("offer " + std::to_string(offer + 1) + ": " + name->getText().toUtf8());
                ASSERT_FALSE(name->getText().isEmpty());
                sRect box;
                ASSERT_TRUE(shippedassets::drawnTextBox(*name, box));
                const sRect cardBox = drawnBox(*card->getPicture());
                const sRect iconBox = drawnBox(*button->getIcon());
                const f32 margin = 6.0f;
                EXPECT_GE(box.left, cardBox.left + margin);
                EXPECT_LE(box.right, cardBox.right - margin);
                EXPECT_LE(box.bottom, cardBox.bottom - margin);
                EXPECT_GE(box.top, iconBox.bottom) << "the name under its picture";
                EXPECT_NEAR((box.left + box.right) * 0.5f, (iconBox.left + iconBox.right) * 0.5f, 2.0f);
            }
}

}  // namespace
