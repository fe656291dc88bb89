// The level panels and the upgrade panel built from the shipped layouts: pictures stand in at
// their shipped sizes, the string table is the shipped one, every font is the fixed test font (but
// where a test lays texts out in the shipped one) and the panels open without their curves.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
#include "ui/UIResources.h"

namespace {

namespace fs = std::filesystem;

// The source tree's root with a trailing slash. Every shipped asset, ini and string table is read
// from below it.
const std::string kSource = std::string(PV_SOURCE_DIR) + "/";

using shippedassets::readShippedFont;
using testsupport::readFileBytes;

// A PNG's size from its header.
sPoint pngSize(const std::string& path) {
    // A PNG's first 24 bytes are the 8-byte signature, the IHDR chunk's length and type, then
    // width at byte 16 and height at byte 20. Only these bytes are read.
    const std::string header = readFileBytes(path).substr(0, 24);
    // Reads four bytes big-endian, as PNG stores them. For example, 00 00 01 E0 gives 480.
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
        // Both fonts use the fixed test font at height 12, so layouts do not depend on the shipped
        // glyphs unless a test swaps "main".
        for (const char* font : {"main", "small"})
            fonts->add(font, "fixed.lnf", "fixed_font.png", 12, "fixed.lnf", "fixed_font.png", 12);
        // Registers every PNG under these asset folders at its real size, so pictures lay out as
        // in the shipped game without decoding any image.
        for (const char* folder : {"common", "game/interface", "game/objects", "game/items", "game/seating",
                                   "game/level_dialogs", "fonts"})
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource + "assets/" + folder))
                if (entry.path().extension() == ".png") {
                    const sPoint size = pngSize(entry.path().string());
                    // Drops the source root and "assets/" (7 characters), so a texture is named by
                    // its path under assets, such as "game/interface/...".
                    resources->addTexture(entry.path().string().substr(kSource.size() + 7), size.x, size.y);
                }
        for (const char* ini : {kStartPanelIni, kContinuePanelIni, kFailPanelIni, kGameOverPanelIni, kUpgradePanelIni,
                                "config/game/interface/start_hint_1.ini", "config/game/interface/start_hint_2.ini",
                                "config/game/interface/start_hint_3.ini", kUpgradesIni,
                                "config/trophy/trophy_settings.ini", "config/trophy/trophy_visuals.ini",
                                "config/trophy/trophy_room.ini"})
            resources->addIni(ini, shippedassets::readShipped(ini));
        // Each line of the table is a key, a tab and the text. The text is everything after the
        // first tab, and lines without a tab are skipped.
        std::istringstream table(readFileBytes(kSource + "content/strings/strings.tsv"));
        std::string line;
        while (std::getline(table, line)) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) strings.add(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
        }
        // A fresh trophy manager per test, so earned trophies and counts never carry between
        // tests.
        trophies.reset(new cTrophyManager());
        // A fixed seed, so any random choice the panels make is the same on each run.
        randomSeed(3);
    }
    void TearDown() override {
        PanelTest::TearDown();
        trophies.reset();
    }

    // Texts in "main" are laid out in the shipped font at its shipped height.
    void useShippedMainFont() {
        // Loads the shipped main font's metrics into m_mainFont, which is then mapped to the
        // font's file name in the text fakes' resources.
        readShippedFont("fonts/main.lnf", m_mainFont);
        static_cast<textfakes::cFontResources*>(resources.get())->metrics["fonts/main.lnf"] = &m_mainFont;
        // Registers "main" again with the shipped files at 19 px, replacing the fixed font that
        // SetUp registered for it.
        fonts->add("main", "fonts/main.lnf", "fonts/main.png", u32(kMainLineHeight), "fonts/main.lnf",
                   "fonts/main.png", u32(kMainLineHeight));
    }

    static constexpr f32 kMainLineHeight = 19.0f;  // config/fonts.ini's height of "main"
    std::unique_ptr<cTrophyManager> trophies;

private:
    // A member, so the metrics outlive every text measured during the test. The resources map
    // keeps only its address.
    textfakes::cFakeFontMetrics m_mainFont{"fonts/main.lnf"};
};

// One host for both interfaces, with empty bodies, so upgrades, quitting and leaving to the menu
// do nothing while the panels are opened.
struct sNoHost : iUpgradeHost, iLevelEndHost {
    void applyUpgrade(eUpgrade) override {}
    void quitLevel() override {}
    void leaveToMenu() override {}
};

TEST_F(LevelPanelsShippedTest, EveryPanelOpensFromItsShippedLayout) {
    sNoHost host;
    // Zero-based, so this is level 2, whose shipped hints are two pictures and two texts.
    userData->level = 1;
    cGMStartPanel* start = makePanel<cGMStartPanel>();
    start->show(false);
    EXPECT_TRUE(start->isVisible());
    ASSERT_EQ(start->getHints().pictures.size(), 2u) << "level 2 has two hints";
    ASSERT_EQ(start->getHints().texts.size(), 2u);
    for (const UI::cPicture* picture : start->getHints().pictures) EXPECT_NE(picture->getTexture(), nullptr);
    EXPECT_FALSE(start->getHints().texts[1]->getText().isEmpty());

    // The continue and fail panels need no host. Each must simply open.
    const std::initializer_list<cGamePanel*> results = {makePanel<cGMContinuePanel>(), makePanel<cGMFailPanel>()};
    for (cGamePanel* panel : results) {
        panel->show(false);
        EXPECT_TRUE(panel->isVisible());
    }
    // Queues two earned trophies and gives WAITER a count of 500. This count is the number that
    // appears in its popup text.
    trophies->earnedQueue.assign({eTrophy::WAITER, eTrophy::GREAT_OPENING});
    trophies->entries[u32(eTrophy::WAITER)].done = 500;
    cGMGameOverPanel* gameOver = makePanel<cGMGameOverPanel>(static_cast<iLevelEndHost*>(&host));
    gameOver->show(false);
    ASSERT_EQ(gameOver->getTrophyButtons().size(), 2u);
    // Each trophy button's normal texture must resolve to a registered resource. The texture's
    // name is printed if lookup throws.
    for (UI::iButton* trophy : gameOver->getTrophyButtons())
        EXPECT_NO_THROW(resources->getResource(trophy->getNormalTexture())) << trophy->getNormalTexture().toUtf8();
    EXPECT_EQ(gameOver->getTrophyPopups()[0]->getBackground()->getText().toUtf8(), "Waiter: You served 500 customers.");

    cGMUpgradePanel* upgrades = makePanel<cGMUpgradePanel>(static_cast<iUpgradeHost*>(&host));
    upgrades->show(false);
    // Every offer must be shown, with an icon texture and a non-empty label.
    for (i32 i = 0; i < kUpgradeOffers; ++i) {
        ASSERT_TRUE(upgrades->getOffer(i)->isVisible()) << "the first offer is full";
        EXPECT_NE(upgrades->getOffer(i)->getIcon()->getTexture(), nullptr);
        EXPECT_FALSE(upgrades->getOffer(i)->getButton()->getText().isEmpty());
    }
    // One frame with all panels open, so their per-frame update also runs on the shipped layouts.
    frame();
}

// Every level's start hints in the shipped font: no more hints than the panel has places for,
// each picture beside its text within its row, each text at most two lines and inside the panel.
TEST_F(LevelPanelsShippedTest, EveryLevelsHintsFitTheStartPanel) {
    useShippedMainFont();
    const f32 lineHeight = kMainLineHeight;
    // The start panel's rows are 60 px tall, and its texts must end 10 px inside its 240 px
    // half-width, so no further right than x = 230.
    const f32 rowHeight = 60.0f, panelHalfWidth = 240.0f;
    cGMStartPanel* start = makePanel<cGMStartPanel>();
    start->show(false);
    int hinted = 0;
    // 3 worlds x 20 levels, all zero-based, for 60 start panels in all.
    for (i32 world = 0; world < 3; ++world)
        for (i32 level = 0; level < 20; ++level) {
            SCOPED_TRACE("world " + std::to_string(world + 1) + " level " + std::to_string(level + 1));
            userData->restaurant = world;
            userData->level = level;
            // Rebuilds the hints for the world and level just set, without reopening the panel.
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
                // The picture's drawn size is its texture rect times its scale.
                const sVector2 size((rect.right - rect.left) * picture->getScale().x,
                                    (rect.bottom - rect.top) * picture->getScale().y);
                EXPECT_LE(size.y, rowHeight) << "picture " << i + 1;
                // Taking the picture's position as its centre, its right edge must lie left of the
                // text's start.
                EXPECT_LT(picture->getPosition().x + size.x * 0.5f, text->getPosition().x) << "picture " << i + 1;
                const sVector2 box = text->getTextSize();
                // Two lines of the 19 px shipped font, 2 x 19 + 1 = 39 px, with 1 px to spare.
                EXPECT_LE(box.y, 2.0f * lineHeight + 1.0f) << text->getText().toUtf8();
                EXPECT_LE(text->getPosition().x + box.x, panelHalfWidth - 10.0f) << text->getText().toUtf8();
            }
        }
    EXPECT_GE(hinted, 18) << "each new station and each new restaurant has its hints";
}

using shippedassets::drawnBox;

// Every level's start panel in the shipped layout and font. A level without hints shows the goals
// and the button together: inside the panel's frame, with no empty band across the panel taller
// than the frame's margin around them. A level with hints keeps the shipped layout as it is.
TEST_F(LevelPanelsShippedTest, TheStartPanelClosesUpAroundTheGoalsOfALevelWithoutHints) {
    useShippedMainFont();
    // Every shown control must keep 18 px inside the edges of the panel's drawn picture.
    const f32 rim = 18.0f;  // the dialog pictures' frame, inside their edges
    const f32 widestBand = 40.0f;
    const iIni& layout = UI::requireIni(LMH::String(kStartPanelIni));
    // The goal texts, expert texts and button are what remain on a panel without hints.
    const char* const kShown[] = {"TEXT_GOAL_LABEL", "TEXT_GOAL", "TEXT_EXPERT_LABEL", "TEXT_EXPERT", "BUTTON"};
    cGMStartPanel* start = makePanel<cGMStartPanel>();
    start->show(false);
    int without = 0;
    for (i32 world = 0; world < 3; ++world)
        for (i32 level = 0; level < 20; ++level) {
            SCOPED_TRACE("world " + std::to_string(world + 1) + " day " + std::to_string(level + 1));
            userData->restaurant = world;
            userData->level = level;
            start->showHints();
            frame();
            // The panel is short exactly when the level has no hints. It then takes its picture
            // and bounds from NO_HINTS instead of COMMON.
            const bool hinted = !start->getHints().pictures.empty();
            EXPECT_EQ(start->isShort(), !hinted);
            const LMH::String own(hinted ? "COMMON" : "NO_HINTS");
            EXPECT_EQ(start->getTextureName().toUtf8(), layout.getValue(own, LMH::String("picture")).toUtf8());
            cPolygon bounds;
            LMH::fromString(layout.getValue(own, LMH::String("bounds")), bounds);
            EXPECT_EQ(start->getBounds().getPoints(), bounds.getPoints());
            if (hinted) {
                for (const char* name : kShown) {
                    sVector2 place;
                    LMH::fromString(layout.getValue(LMH::String(name), LMH::String("position")), place);
                    // With hints, every shown control stays at its position in the shipped layout.
                    EXPECT_EQ(start->getControls().find(LMH::String(name))->getPosition(), place) << name;
                }
                continue;
            }
            ++without;
            const sRect back = drawnBox(*start);
            std::vector<std::pair<f32, f32>> rows;  // top and bottom of each shown control
            for (const char* name : kShown) {
                UI::cControl* control = start->getControls().find(LMH::String(name));
                sRect box;
                // Texts are measured by their drawn text and buttons by their drawn picture.
                if (control->isType(UI::CONTROL_TYPE_TEXT)) {
                    ASSERT_TRUE(shippedassets::drawnTextBox(*static_cast<UI::cText*>(control), box)) << name;
                } else {
                    box = drawnBox(*static_cast<UI::cButton*>(control)->getPicture());
                }
                EXPECT_GE(box.left, back.left + rim) << name;
                EXPECT_LE(box.right, back.right - rim) << name;
                EXPECT_GE(box.top, back.top + rim) << name;
                EXPECT_LE(box.bottom, back.bottom - rim) << name;
                rows.emplace_back(box.top, box.bottom);
            }
            // Sorted by top, the walk below finds the tallest gap from the panel's top, between
            // rows and to its bottom. reached is the furthest bottom so far, so overlapping rows
            // leave no gap. For example, with top 0, rows (30, 50), (45, 70), (120, 140) and
            // bottom 200, the gaps are 30, 0, 50 and 60, and 60 fails.
            std::sort(rows.begin(), rows.end());
            f32 reached = back.top, band = 0.0f;
            for (const auto& row : rows) {
                band = std::max(band, row.first - reached);
                reached = std::max(reached, row.second);
            }
            band = std::max(band, back.bottom - reached);
            EXPECT_LE(band, widestBand) << "the tallest empty band across the panel";
        }
    // At least 40 of the 60 days have no hints.
    EXPECT_GE(without, 40) << "days 5 and 12 of world 1 among them";
}

// Every offer's name in the shipped font, at every level: centred under its picture and inside its
// card, so it never runs into the next card.
TEST_F(LevelPanelsShippedTest, EveryUpgradeNameIsCentredUnderItsPictureInsideItsCard) {
    // A local set of shipped metrics, mapped the same way useShippedMainFont maps its own.
    textfakes::cFakeFontMetrics shipped("fonts/main.lnf");
    readShippedFont("fonts/main.lnf", shipped);
    static_cast<textfakes::cFontResources*>(resources.get())->metrics["fonts/main.lnf"] = &shipped;
    // 19 is the same shipped line height as kMainLineHeight.
    fonts->add("main", "fonts/main.lnf", "fonts/main.png", 19, "fonts/main.lnf", "fonts/main.png", 19);
    sNoHost host;
    cGMUpgradePanel* panel = makePanel<cGMUpgradePanel>(static_cast<iUpgradeHost*>(&host));
    panel->show(false);
    frame();
    // Every offer slot shows every upgrade at levels 0 to 2, since the name may depend on the
    // upgrade's level.
    for (i32 offer = 0; offer < kUpgradeOffers; ++offer)
        for (i32 upgrade = 0; upgrade < kUpgradeCount; ++upgrade)
            for (i32 level = 0; level < 3; ++level) {
                userData->upgradeLevels[upgrade] = level;
                cUpgradeButton* button = panel->getOffer(offer);
                button->setUpgrade(eUpgrade(upgrade));
                // A frame after each change, so the card's text and layout are updated before they
                // are measured.
                frame();
                UI::cButton* card = static_cast<UI::cButton*>(button->getButton());
                UI::cText* name = card->getTextControl();
                SCOPED_TRACE("offer " + std::to_string(offer + 1) + ": " + name->getText().toUtf8());
                ASSERT_FALSE(name->getText().isEmpty());
                sRect box;
                ASSERT_TRUE(shippedassets::drawnTextBox(*name, box));
                const sRect cardBox = drawnBox(*card->getPicture());
                const sRect iconBox = drawnBox(*button->getIcon());
                // The name keeps 6 px inside the card's left, right and bottom edges. Its top must
                // be below the icon, and its centre within 2 px of the icon's centre.
                const f32 margin = 6.0f;
                EXPECT_GE(box.left, cardBox.left + margin);
                EXPECT_LE(box.right, cardBox.right - margin);
                EXPECT_LE(box.bottom, cardBox.bottom - margin);
                EXPECT_GE(box.top, iconBox.bottom) << "the name under its picture";
                EXPECT_NEAR((box.left + box.right) * 0.5f, (iconBox.left + iconBox.right) * 0.5f, 2.0f);
            }
}

}  // namespace
