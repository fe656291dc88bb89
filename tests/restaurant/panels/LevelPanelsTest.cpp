// The level's start, continue, fail and game-over panels over made-up layouts.
#include <memory>
#include <string>
#include <vector>

#include "progress/TrophyManager.h"
#include "restaurant/PanelFixture.h"
#include "restaurant/effects/TrophyPopup.h"
#include "restaurant/panels/LevelPanels.h"
#include "ui/Button.h"
#include "ui/CloudButton.h"
#include "ui/Picture.h"
#include "ui/Text.h"

namespace {

using panelfixture::buttonSection;
using panelfixture::kPanelKeys;
using panelfixture::textSection;

// Concatenates one text section per name, in the order given, so a layout can list several text
// controls in one expression; an empty list gives an empty string.
std::string texts(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* name : names) out += textSection(name);
    return out;
}

// Adds two read helpers over a built panel: the UTF-8 text of a named text control, and whether a
// named control is visible.
class LevelPanelsTest : public panelfixture::PanelTest {
protected:
    // The text is stored in m_seen and a reference to it is returned, so the result stays valid
    // only until the next textOf call; each EXPECT compares it before calling again.
    const std::string& textOf(const cLevelPanel& panel, const char* name) {
        return m_seen = panel.getControls().getText(LMH::String(name))->getText().toUtf8();
    }
    bool shows(const cLevelPanel& panel, const char* name) {
        return panel.getControls().find(LMH::String(name))->isVisible();
    }

private:
    // Holds the last text read by textOf, so the returned reference outlives the temporary UTF-8
    // string.
    std::string m_seen;
};

// Worlds and levels are zero-based and names are one-based with two-digit levels: world 1, level 4
// gives start_hint_2.ini and LEVEL_05_. The endless case reads only endlessRestaurant (1 gives
// WORLD_2_) and its own file, whatever world and level hold.
TEST(StartHintSourceTest, FileAndPrefixFollowTheModeWorldAndLevel) {
    cUserData data;
    struct sCase {
        eGameMode mode;
        i32 world, level, endlessWorld;
        const char* file;
        const char* prefix;
    };
    const sCase cases[] = {
        {eGameMode::CAREER, 0, 0, 1, "config/game/interface/start_hint_1.ini", "LEVEL_01_"},
        {eGameMode::CAREER, 1, 4, 0, "config/game/interface/start_hint_2.ini", "LEVEL_05_"},
        {eGameMode::CAREER, 2, 19, 0, "config/game/interface/start_hint_3.ini", "LEVEL_20_"},
        {eGameMode::ENDLESS, 0, 7, 1, "config/game/interface/start_hint_endless.ini", "WORLD_2_"},
    };
    // One cUserData is reused, and each case sets all four fields it reads, so no value carries
    // over from the case before.
    for (const sCase& c : cases) {
        data.mode = c.mode;
        data.restaurant = c.world;
        data.level = c.level;
        data.endlessRestaurant = c.endlessWorld;
        const sStartHintSource source = startHintSource(data);
        EXPECT_EQ(source.file.toUtf8(), c.file);
        EXPECT_EQ(source.prefix.toUtf8(), c.prefix);
    }
}

// World 1, level 4 reads start_hint_2.ini under LEVEL_05_. Each hint takes keys from the
// LEVEL_DEFAULT section of the same kind and number and lets its own section override them.
// Numbering stops at the first missing index, so PICTURE_3 is never reached. The LEVEL_04_ section
// belongs to another level.
TEST_F(LevelPanelsTest, StartPanelShowsTheGoalsAndTheLevelsHintsUpToTheFirstGap) {
    resources->addIni(kStartPanelIni, std::string(kPanelKeys) + buttonSection("BUTTON", "0, 200") +
                                          texts({"TEXT_GOAL", "TEXT_EXPERT"}) +
                                          "[PANEL_HINT]\ncontrol = picture\n");
    resources->addTexture("default.png", 10, 10);
    resources->addTexture("own.png", 10, 10);
    resources->addIni("config/game/interface/start_hint_2.ini",
                      "[LEVEL_DEFAULT_PICTURE_1]\npicture = default.png\nposition = 5, 6\n"
                      "[LEVEL_05_PICTURE_1]\npicture = own.png\n"
                      "[LEVEL_05_PICTURE_3]\npicture = own.png\n"  // after a gap: not shown
                      "[LEVEL_DEFAULT_TEXT_2]\nfont = fixed\nposition = 7, 8\n"
                      "[LEVEL_05_TEXT_1]\nfont = fixed\nstring = first\n"
                      "[LEVEL_05_TEXT_2]\nstring = second\n"
                      "[LEVEL_04_TEXT_3]\nfont = fixed\nstring = first\n");
    strings.add("first", "First");
    strings.add("second", "Second");
    userData->restaurant = 1;
    userData->level = 4;
    userData->goal = 1500;
    userData->expertGoal = 2200;
    cGMStartPanel* panel = makePanel<cGMStartPanel>();
    // Two openings check that each show rebuilds the hint list instead of appending to the one
    // before it.
    for (int opening = 1; opening <= 2; ++opening) {
        panel->show(false);
        EXPECT_EQ(textOf(*panel, "TEXT_GOAL"), "1500");
        EXPECT_EQ(textOf(*panel, "TEXT_EXPERT"), "2200");
        const sStartHints& hints = panel->getHints();
        ASSERT_EQ(hints.pictures.size(), 1u) << "opening " << opening << " rebuilds, never adds";
        // The picture comes from LEVEL_05_PICTURE_1, while its position 5, 6 comes from
        // LEVEL_DEFAULT_PICTURE_1, which has the same index.
        EXPECT_EQ(hints.pictures[0]->getTextureName().toUtf8(), "own.png") << "the level's key wins";
        EXPECT_EQ(hints.pictures[0]->getPosition(), sVector2(5.0f, 6.0f)) << "the default's key stays";
        EXPECT_EQ(hints.pictures[0]->getParent(), panel->getControls().find(LMH::String("PANEL_HINT")));
        ASSERT_EQ(hints.texts.size(), 2u);
        // TEXT_2 has no font of its own and takes font and position 7, 8 from
        // LEVEL_DEFAULT_TEXT_2.
        EXPECT_EQ(hints.texts[1]->getText().toUtf8(), "Second");
        EXPECT_EQ(hints.texts[1]->getPosition(), sVector2(7.0f, 8.0f));
        // A click on the button both hides the panel and marks it finished.
        panel->getControls().getButton(LMH::String("BUTTON"))->fireClick();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(panel->isFinished());
    }
    panel->getControls();
    // Level 0 maps to LEVEL_01_, which has no sections here. The LEVEL_DEFAULT sections alone add
    // no hints.
    userData->level = 0;  // a level with no hint sections
    panel->show(false);
    EXPECT_TRUE(panel->getHints().pictures.empty());
    EXPECT_TRUE(panel->getHints().texts.empty());
}

// A level without hints takes the layout's short picture, bounds and places; a level with a hint
// picture or a hint text alone gets the full layout back, and controls the short layout does not
// name stay where they are.
TEST_F(LevelPanelsTest, StartPanelWithoutHintsTakesTheShortLayoutAndGivesItBack) {
    // The layout has a tall picture with bounds ±50 by ±40. NO_HINTS gives a short picture with
    // bounds ±50 by ±20, and NO_HINTS_BUTTON moves only BUTTON, from 0, 30 to 0, 10. The hint file
    // gives level index 1 (LEVEL_02_) only a picture and level index 2 (LEVEL_03_) only a text.
    resources->addIni(kStartPanelIni, "[COMMON]\nvisible = 0\npicture = tall.png\n"
                                      "bounds = -50,-40,50,-40,50,40,-50,40\n" +
                                          buttonSection("BUTTON", "0, 30") + texts({"TEXT_GOAL", "TEXT_EXPERT"}) +
                                          "[PANEL_HINT]\ncontrol = picture\n"
                                          "[NO_HINTS]\npicture = short.png\nbounds = -50,-20,50,-20,50,20,-50,20\n"
                                          "[NO_HINTS_BUTTON]\nposition = 0, 10\n");
    resources->addTexture("tall.png", 100, 80);
    resources->addTexture("short.png", 100, 40);
    resources->addTexture("hint.png", 10, 10);
    resources->addIni("config/game/interface/start_hint_1.ini",
                      "[LEVEL_02_PICTURE_1]\npicture = hint.png\n"
                      "[LEVEL_03_TEXT_1]\nfont = fixed\nstring = first\n");
    strings.add("first", "First");
    cGMStartPanel* panel = makePanel<cGMStartPanel>();
    UI::iButton* button = panel->getControls().getButton(LMH::String("BUTTON"));
    const UI::cControl* goal = panel->getControls().find(LMH::String("TEXT_GOAL"));
    // The goal text's place is read once, because the short layout must leave controls it does not
    // name where they are.
    const sVector2 goalPlace = goal->getPosition();
    struct sCase {
        i32 level;
        bool shortLayout;
    };
    // The sequence goes back to a hintless level after hinted ones, so the test checks that the
    // switch is undone and redone on each opening, not only at the first one.
    for (const sCase& c : {sCase{0, true}, sCase{1, false}, sCase{2, false}, sCase{0, true}, sCase{1, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1));
        userData->level = c.level;
        panel->show(false);
        EXPECT_EQ(panel->isShort(), c.shortLayout);
        EXPECT_EQ(panel->getTextureName().toUtf8(), c.shortLayout ? "short.png" : "tall.png");
        EXPECT_EQ(button->getPosition(), c.shortLayout ? sVector2(0.0f, 10.0f) : sVector2(0.0f, 30.0f));
        EXPECT_EQ(goal->getPosition(), goalPlace);
        // A click below the short picture falls through to what lies under it.
        EXPECT_EQ(panel->containsPoint(panel->getWorldPosition() + sVector2(0.0f, 30.0f)), !c.shortLayout);
        EXPECT_TRUE(panel->containsPoint(panel->getWorldPosition() + sVector2(0.0f, 10.0f)));
        button->fireClick();
        // ASSERT ends the loop if the panel stays open, since every later case expects a fresh
        // opening.
        ASSERT_FALSE(panel->isVisible());
    }
}

// The continue panel adds all three kinds: served 5+3+2 = 10, lost 1+20+300 = 321. It compares
// cash with expertGoal inclusively and keeps the better of the new and stored score in levelScores
// for the current world and level.
TEST_F(LevelPanelsTest, ContinuePanelTotalsAndRecordsTheBestScoreAndMedal) {
    resources->addIni(kContinuePanelIni,
                      std::string(kPanelKeys) + buttonSection("BUTTON", "0, 200") +
                          texts({"TEXT_TABLES_SERVED", "TEXT_TABLES_LOST", "TEXT_LEVEL_CASH", "TEXT_TOTAL_CASH"}) +
                          "[PICTURE_MEDAL]\ncontrol = picture\n");
    struct sCase {
        i32 cash, expertGoal;
        bool medalBefore;
        u32 bestBefore;
        bool medalShown, medalAfter;
        u32 bestAfter;
        const char* why;
    };
    const sCase cases[] = {
        {2000, 2000, false, 0, true, true, 2000, "the expert goal exactly"},
        {1999, 2000, true, 2500, false, true, 2500, "an earlier medal and a better score stay"},
        {-40, 100, false, 0, false, false, 0, "a loss is no score"},
    };
    cGMContinuePanel* panel = makePanel<cGMContinuePanel>();
    userData->restaurant = 2;
    userData->level = 19;
    userData->customersServed = 5, userData->carsServed = 3, userData->vipServed = 2;
    userData->customersLost = 1, userData->carsLost = 20, userData->vipLost = 300;
    userData->totalScore = 12345;
    for (const sCase& c : cases) {
        userData->cash = c.cash;
        userData->expertGoal = c.expertGoal;
        // The record is indexed by restaurant 2 and level 19, the values set above.
        userData->expertLevels[2][19] = c.medalBefore;
        userData->levelScores[2][19] = c.bestBefore;
        panel->show(false);
        EXPECT_EQ(shows(*panel, "PICTURE_MEDAL"), c.medalShown) << c.why;
        EXPECT_EQ(userData->expertLevels[2][19], c.medalAfter) << c.why;
        EXPECT_EQ(userData->levelScores[2][19], c.bestAfter) << c.why;
        EXPECT_EQ(textOf(*panel, "TEXT_LEVEL_CASH"), std::to_string(c.cash));
        // The panel is hidden between cases so each show reads the record again.
        panel->hide(false);
    }
    EXPECT_EQ(textOf(*panel, "TEXT_TABLES_SERVED"), "10");
    EXPECT_EQ(textOf(*panel, "TEXT_TABLES_LOST"), "321");
    EXPECT_EQ(textOf(*panel, "TEXT_TOTAL_CASH"), "12345");
    // Only the current world and level slot is written; the others stay 0.
    EXPECT_EQ(userData->levelScores[0][0], 0u);
}

// Unlike the continue panel, tables here are customers plus VIP (5+2 = 7, 1+300 = 301), and cars
// are shown on their own (3 and 20).
TEST_F(LevelPanelsTest, FailPanelCountsTablesAndCarsApart) {
    resources->addIni(kFailPanelIni, std::string(kPanelKeys) + buttonSection("BUTTON", "0, 200") +
                                         texts({"TEXT_TABLES_SERVED", "TEXT_TABLES_LOST", "TEXT_CARS_SERVED",
                                                "TEXT_CARS_LOST", "TEXT_LEVEL_CASH"}));
    userData->customersServed = 5, userData->carsServed = 3, userData->vipServed = 2;
    userData->customersLost = 1, userData->carsLost = 20, userData->vipLost = 300;
    userData->cash = 640;
    cGMFailPanel* panel = makePanel<cGMFailPanel>();
    panel->show(false);
    EXPECT_EQ(textOf(*panel, "TEXT_TABLES_SERVED"), "7");
    EXPECT_EQ(textOf(*panel, "TEXT_TABLES_LOST"), "301");
    EXPECT_EQ(textOf(*panel, "TEXT_CARS_SERVED"), "3");
    EXPECT_EQ(textOf(*panel, "TEXT_CARS_LOST"), "20");
    EXPECT_EQ(textOf(*panel, "TEXT_LEVEL_CASH"), "640");
    userData->expertGoal = 0;
    EXPECT_EQ(userData->expertLevels[0][0], false) << "only a won level records";
}

// ---- game over ----

struct sLevelEnd : iLevelEndHost {
    // Records the host calls in order, so a test can check that each answer reaches the loop
    // exactly once.
    std::vector<std::string> calls;
    void quitLevel() override { calls.push_back("quit level"); }
    void leaveToMenu() override { calls.push_back("menu"); }
};

class GameOverPanelTest : public LevelPanelsTest {
protected:
    // The appear curve takes alpha from 0 to 255 over 0.2 s. Only garcon has a visual, for the
    // icon checks, while both trophies have texts for the popup checks. A row limit of 3 is the
    // default panel.
    void SetUp() override {
        LevelPanelsTest::SetUp();
        resources->addCurve("trophies", "appear.alpha", {{0.0f, 0.0f}, {0.2f, 255.0f}});
        resources->addIni("config/trophy/trophy_settings.ini",
                          "[COMMON]\nstring_template_trophy_earned = template\n"
                          "[garcon]\nactions_need = 10\ntext_title = garcon_title\ntext_earned = garcon_earned\n"
                          "[waiter]\nactions_need = 50\ntext_title = waiter_title\ntext_earned = waiter_earned\n");
        resources->addIni("config/trophy/trophy_room.ini",
                          "[POPUP_PANEL]\nvisible = 0\nshow_delay = 0\n"
                          "[POPUP_BACKGROUND]\nfont = fixed\ntexture_normal = cloud.png\nrect_center = 16,16,32,32\n");
        resources->addTexture("cloud.png", 48, 48);
        resources->addIni("config/trophy/trophy_visuals.ini", "[garcon]\npicture_icon = garcon.png\n");
        resources->addTexture("garcon.png", 60, 60);
        strings.add("template", "%1%: %2%");
        strings.add("garcon_title", "Garcon");
        strings.add("garcon_earned", "%1% served");
        strings.add("waiter_title", "Waiter");
        strings.add("waiter_earned", "%1% more");
        trophies.reset(new cTrophyManager());
        panel = makeGameOver(3);
    }
    // A panel whose row shows at most the limit of trophies.
    cGMGameOverPanel* makeGameOver(u32 limit) {
        // Results are thresholds of 100 to 400. The trophy row sits at 0, 100 with 100 between
        // trophies. TROPHY_HINT places each popup and sets its depth, and each trophy appears 0.5
        // s after the one before.
        resources->addIni(kGameOverPanelIni,
                          std::string(kPanelKeys) + buttonSection("BUTTON_QUIT", "-100, 200") +
                              buttonSection("BUTTON_TRY_AGAIN", "100, 200") +
                              texts({"TEXT_SCORE", "TEXT_LAST_TROPHIES", "TEXT_NO_TROPHY"}) +
                              "[TEXT_RESULT_1]\ncontrol = text\nfont = fixed\nvalue = 100\n"
                              "[TEXT_RESULT_2]\ncontrol = text\nfont = fixed\nvalue = 200\n"
                              "[TEXT_RESULT_3]\ncontrol = text\nfont = fixed\nvalue = 300\n"
                              "[TEXT_RESULT_4]\ncontrol = text\nfont = fixed\nvalue = 400\n"
                              "[LAST_TROPHIES_PANEL]\ncontrol = picture\nposition = 0, 100\n"
                              "trophy_position_offset = 100, 0\nshow_trophies_num = " + std::to_string(limit) + "\n"
                              "[TROPHY_HINT]\nposition = 0, -60\ndeep = 7\n"
                              "[TROPHY_APPEAR_EFFECT]\neffect_delay = 0.5\ncurve = trophies\nfolder = appear\n"
                              "[TROPHY_TEMPLATE]\nbutton_type = button\nsize = 60, 60\n");
        // The host is passed as its interface, and the test then reads the calls the panel makes
        // on it.
        return makePanel<cGMGameOverPanel>(static_cast<iLevelEndHost*>(&host));
    }
    void TearDown() override {
        LevelPanelsTest::TearDown();
        // The trophy manager is dropped only after the base fixture has torn down, so it still
        // exists while the panel is released.
        trophies.reset();
    }
    // Replaces the queue of newly earned trophies that the panel's next show reads.
    void earned(std::initializer_list<eTrophy> list) { trophies->earnedQueue.assign(list); }
    std::vector<sVector2> trophyPositions() const {
        std::vector<sVector2> positions;
        for (UI::iButton* button : panel->getTrophyButtons()) positions.push_back(button->getPosition());
        return positions;
    }

    std::unique_ptr<cTrophyManager> trophies;
    sLevelEnd host;
    cGMGameOverPanel* panel = nullptr;
};

// The result shown is the highest threshold the cash reaches, inclusively: 250 shows RESULT_2
// (200), 100 shows RESULT_1, 9999 shows RESULT_4, and 50 is below every threshold and shows none.
TEST_F(GameOverPanelTest, TheHighestThresholdTheCashReachesNamesTheResult) {
    struct sCase {
        i32 cash;
        const char* shown;  // the one result text shown, or none
    };
    const sCase cases[] = {{250, "TEXT_RESULT_2"}, {50, nullptr}, {100, "TEXT_RESULT_1"}, {9999, "TEXT_RESULT_4"}};
    for (const sCase& c : cases) {
        userData->cash = c.cash;
        panel->show(false);
        for (const char* name : {"TEXT_RESULT_1", "TEXT_RESULT_2", "TEXT_RESULT_3", "TEXT_RESULT_4"})
            EXPECT_EQ(shows(*panel, name), c.shown && std::string(name) == c.shown) << c.cash << " " << name;
        EXPECT_EQ(textOf(*panel, "TEXT_SCORE"), std::to_string(c.cash));
        panel->hide(false);
    }
}

TEST_F(GameOverPanelTest, TheRowIsCentredAndLimitedAndItsTrophiesAppearOneAtATime) {
    struct sCase {
        std::vector<eTrophy> earned;
        u32 limit;
        std::vector<sVector2> positions;
    };
    // The row is centred on the panel: three trophies 100 apart sit at -100, 0, 100. A limit of 2
    // keeps the first two, at -50, 50. A repeated trophy counts each time it is earned.
    const sCase cases[] = {
        {{eTrophy::GARCON, eTrophy::WAITER, eTrophy::GARCON}, 3, {{-100, 0}, {0, 0}, {100, 0}}},
        {{eTrophy::GARCON, eTrophy::WAITER, eTrophy::GARCON}, 2, {{-50, 0}, {50, 0}}},
        {{eTrophy::WAITER}, 3, {{0, 0}}},
        {{}, 3, {}},
    };
    for (const sCase& c : cases) {
        // Each limit needs a fresh panel, since show_trophies_num is read when the panel is built.
        // makeGameOver adds the layout again with the new limit.
        UI::releaseControl(panel);
        panel = makeGameOver(c.limit);
        trophies->earnedQueue.assign(c.earned.begin(), c.earned.end());
        panel->show(false);
        EXPECT_EQ(trophyPositions(), c.positions);
        EXPECT_EQ(shows(*panel, "TEXT_LAST_TROPHIES"), !c.positions.empty());
        EXPECT_EQ(shows(*panel, "TEXT_NO_TROPHY"), c.positions.empty());
        panel->hide(false);
        EXPECT_TRUE(panel->getTrophyButtons().empty()) << "closing releases the row";
    }

    earned({eTrophy::GARCON, eTrophy::WAITER});
    panel->show(false);
    const std::vector<UI::iButton*> row = panel->getTrophyButtons();
    // Both textures come from the trophy's picture_icon in trophy_visuals.ini.
    EXPECT_EQ(row[0]->getNormalTexture().toUtf8(), "garcon.png");
    EXPECT_EQ(row[0]->getPressedTexture().toUtf8(), "garcon.png");
    // Each appears once more than the delay of 0.5 s has passed since the one before: frames of
    // 80 ms reach it in the 7th frame.
    for (int i = 1; i <= 14; ++i) {
        frame(80);
        EXPECT_EQ(row[0]->isVisibleOwn(), i >= 7) << "frame " << i;
        EXPECT_EQ(row[1]->isVisibleOwn(), i >= 14) << "frame " << i;
    }
    EXPECT_EQ(panel->getWaitingCount(), 0u);
    // By frame 14 the first trophy has been visible for 560 ms, well past the 0.2 s curve, whose
    // 255 reads as an alpha of 1.
    EXPECT_EQ(row[0]->getAlpha(), 1.0f) << "the appear curve ran to its end";
}

// Each answer reaches the game loop once; the run's best score is the loop's, kept as the run
// ends (LevelResultsSaved).
TEST_F(GameOverPanelTest, TheAnswersReachTheGameLoop) {
    struct sCase {
        const char* button;
        const char* call;
    };
    const sCase cases[] = {
        {"BUTTON_QUIT", "menu"},
        {"BUTTON_TRY_AGAIN", "quit level"},
    };
    for (const sCase& c : cases) {
        host.calls.clear();
        earned({eTrophy::GARCON});
        panel->show(false);
        EXPECT_EQ(panel->getChoice(), cGMGameOverPanel::CHOICE_NONE);
        panel->getControls().getButton(LMH::String(c.button))->fireClick();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(host.calls, std::vector<std::string>{c.call}) << c.button;
        EXPECT_TRUE(panel->getTrophyButtons().empty());
    }
    // A show and hide with no click must add nothing to the calls left by the last case.
    panel->show(false);
    panel->hide(false);
    EXPECT_EQ(host.calls, std::vector<std::string>{"quit level"}) << "a close without an answer tells nobody";
}

// The garcon has done = 12, so "%1% served" becomes "12 served", and the template "%1%: %2%" gives
// "Garcon: 12 served". Popups sit at the trophy positions (-50 and 50) plus TROPHY_HINT's 0, -60,
// at depth 7.
TEST_F(GameOverPanelTest, EachTrophyHasAPopupWithItsTextAboveItThatOpensOnHover) {
    trophies->entries[u32(eTrophy::GARCON)].done = 12;
    earned({eTrophy::GARCON, eTrophy::WAITER});
    panel->show(false);
    const std::vector<cGMTrophyPopup*> popups = panel->getTrophyPopups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]->getParent(), panel->getControls().find(LMH::String("LAST_TROPHIES_PANEL")));
    EXPECT_EQ(popups[0]->getBackground()->getText().toUtf8(), "Garcon: 12 served");
    EXPECT_EQ(popups[0]->getPosition(), sVector2(-50.0f, -60.0f));
    EXPECT_EQ(popups[1]->getPosition(), sVector2(50.0f, -60.0f));
    EXPECT_EQ(popups[1]->getDeep(), 7.0f);
    const f32 height = popups[0]->getBackground()->getSize().y;
    EXPECT_GT(height, 0.0f);
    // The background is moved up by half its own height, so its lower edge rests on the popup's
    // point.
    EXPECT_EQ(popups[0]->getBackground()->getPosition(), sVector2(0.0f, -height * 0.5f)) << "it stands on its point";
    // Seven frames of 80 ms make 560 ms, which is past the 0.5 s delay of the first trophy.
    for (int i = 0; i < 7; ++i) frame(80);  // the first trophy has appeared
    // The first trophy sits at (-50, 100) under a panel at the origin.
    input->mouse = sVector2(-50.0f, 100.0f);
    // The axis event makes the input see the new mouse position, and the frames that follow let
    // the hover open the popup.
    input->fireAxis(MOUSE_AXIS_X, 1);
    frame();
    frame();
    EXPECT_TRUE(popups[0]->isVisible());
    EXPECT_FALSE(popups[1]->isVisible());
    panel->hide(false);
    EXPECT_TRUE(panel->getTrophyPopups().empty());
    EXPECT_TRUE(popups[0]->isReleased()) << "closing releases the popups with the row";
}

}  // namespace
