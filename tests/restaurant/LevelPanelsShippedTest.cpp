// The level panels and the upgrade panel built from the shipped layouts: pictures stand in at
// their shipped sizes, the string table is the shipped one, every font is the fixed test font and
// the panels open without their curves.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "PanelFixture.h"
#include "ShippedAssets.h"
#include "core/Random.h"
#include "progress/TrophyManager.h"
#include "restaurant/LevelPanels.h"
#include "restaurant/TrophyPopup.h"
#include "ui/CloudButton.h"
#include "restaurant/UpgradePanel.h"
#include "restaurant/Upgrades.h"
#include "ui/Button.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

namespace fs = std::filesystem;

// Every shipped path is this prefix plus a path relative to the source tree; setup also strips its
// length from file paths to get texture names.
const std::string kSource = std::string(PV_SOURCE_DIR) + "/";

// Reads the whole file in binary mode, so the bytes come back unchanged with no line-ending
// translation.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A PNG's size from its header.
sPoint pngSize(const std::string& path) {
    // A PNG starts with an 8-byte signature and then the IHDR chunk's length and type, so width
    // and height are the big-endian words at offsets 16 and 20; only the first 24 bytes are kept.
    const std::string header = readFile(path).substr(0, 24);
    auto word = [&](int at) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(header.data()) + at;
        // Joins four bytes most significant first, so the bytes 00 00 01 40 give 320.
        return i32(b[0]) << 24 | i32(b[1]) << 16 | i32(b[2]) << 8 | i32(b[3]);
    };
    return sPoint(word(16), word(20));
}

class LevelPanelsShippedTest : public panelfixture::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Both font names get the same fixed font and size for both variants, so text layout does
        // not depend on the shipped fonts.
        for (const char* font : {"main", "small"})
            fonts->add(font, "fixed.lnf", "fixed_font.png", 12, "fixed.lnf", "fixed_font.png", 12);
        for (const char* folder : {"common", "game/interface", "game/objects/world_1", "game/items"})
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource + "assets/" + folder))
                if (entry.path().extension() == ".png") {
                    const sPoint size = pngSize(entry.path().string());
                    // The name drops the source prefix and the 7 characters of "assets/", so
                    // <source>/assets/common/a.png is registered as common/a.png at its real size.
                    resources->addTexture(entry.path().string().substr(kSource.size() + 7), size.x, size.y);
                }
        // The panel layouts, the first start hint, the upgrades and the three trophy files are
        // registered from their shipped text.
        for (const char* ini : {kStartPanelIni, kContinuePanelIni, kFailPanelIni, kGameOverPanelIni, kUpgradePanelIni,
                                "config/game/interface/start_hint_1.ini", kUpgradesIni,
                                "config/trophy/trophy_settings.ini", "config/trophy/trophy_visuals.ini",
                                "config/trophy/trophy_room.ini"})
            resources->addIni(ini, shippedassets::readShipped(ini));
        // Each line of the table splits at its first tab into key and text, so any later tabs stay
        // in the text; lines without a tab are skipped.
        std::istringstream table(readFile(kSource + "content/strings/strings.tsv"));
        std::string line;
        while (std::getline(table, line)) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) strings.add(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
        }
        // A fresh trophy manager for each test, released in TearDown after the base fixture is
        // torn down.
        trophies.reset(new cTrophyManager());
        // A fixed seed, so anything random the panels pick repeats across runs.
        randomSeed(3);
    }
    void TearDown() override {
        PanelTest::TearDown();
        trophies.reset();
    }

    std::unique_ptr<cTrophyManager> trophies;
};

// Implements both host interfaces with empty callbacks, so one object can be handed to the
// game-over panel and the upgrade panel.
struct sNoHost : iUpgradeHost, iLevelEndHost {
    void applyUpgrade(eUpgrade) override {}
    void quitLevel() override {}
    void leaveToMenu() override {}
};

TEST_F(LevelPanelsShippedTest, EveryPanelOpensFromItsShippedLayout) {
    sNoHost host;
    // With level set to 1, the start panel is expected to show two hints; the assertion message
    // calls this level 2.
    userData->level = 1;
    cGMStartPanel* start = makePanel<cGMStartPanel>();
    start->show(false);
    EXPECT_TRUE(start->isVisible());
    ASSERT_EQ(start->getHints().pictures.size(), 2u) << "level 2 has two hints";
    ASSERT_EQ(start->getHints().texts.size(), 2u);
    for (const UI::cPicture* picture : start->getHints().pictures) EXPECT_NE(picture->getTexture(), nullptr);
    // Only the second hint's text is checked for content.
    EXPECT_FALSE(start->getHints().texts[1]->getText().isEmpty());

    // The continue and fail panels are only checked to become visible when shown.
    const std::initializer_list<cGamePanel*> results = {makePanel<cGMContinuePanel>(), makePanel<cGMFailPanel>()};
    for (cGamePanel* panel : results) {
        panel->show(false);
        EXPECT_TRUE(panel->isVisible());
    }
    // Two trophies are queued as earned, and WAITER's progress is set to 500, which is the number
    // the popup text below must show.
    trophies->earnedQueue.assign({eTrophy::WAITER, eTrophy::GREAT_OPENING});
    trophies->entries[u32(eTrophy::WAITER)].done = 500;
    // The cast picks the iLevelEndHost base, since sNoHost derives from both interfaces.
    cGMGameOverPanel* gameOver = makePanel<cGMGameOverPanel>(static_cast<iLevelEndHost*>(&host));
    gameOver->show(false);
    ASSERT_EQ(gameOver->getTrophyButtons().size(), 2u);
    for (UI::iButton* trophy : gameOver->getTrophyButtons())
        EXPECT_NO_THROW(resources->getResource(trophy->getNormalTexture())) << trophy->getNormalTexture().toUtf8();
    EXPECT_EQ(gameOver->getTrophyPopups()[0]->getBackground()->getText().toUtf8(), "Waiter: You served 500 customers.");

    cGMUpgradePanel* upgrades = makePanel<cGMUpgradePanel>(static_cast<iUpgradeHost*>(&host));
    upgrades->show(false);
    // Every offer slot must be visible, with an icon texture and non-empty button text.
    for (i32 i = 0; i < kUpgradeOffers; ++i) {
        ASSERT_TRUE(upgrades->getOffer(i)->isVisible()) << "the first offer is full";
        EXPECT_NE(upgrades->getOffer(i)->getIcon()->getTexture(), nullptr);
        EXPECT_FALSE(upgrades->getOffer(i)->getButton()->getText().isEmpty());
    }
    frame();
}

}  // namespace
