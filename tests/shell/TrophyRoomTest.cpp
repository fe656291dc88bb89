// The trophy room over its shipped layout, pictures and strings: when an icon's popup opens and
// closes, one popup at a time, where it stands, the expert icons, the texts, the achievement
// service's optional files, and the way back to the main screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../ui/TextFakes.h"
#include "MenuFixture.h"
#include "progress/AchievementService.h"
#include "progress/TrophyManager.h"
#include "shell/CheatManager.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "shell/TrophyRoom.h"
#include "ui/CloudButton.h"
#include "ui/Picture.h"
#include "ui/PictureButton.h"
#include "ui/Text.h"

namespace {

using menufixture::MenuTest;

// The room's three ini files, loaded from the shipped copies in SetUp and partly rewritten by the
// cases.
const char kRoom[] = "config/trophy/trophy_room.ini";
const char kVisuals[] = "config/trophy/trophy_visuals.ini";
const char kSettings[] = "config/trophy/trophy_settings.ini";
// These lines must appear verbatim in the shipped room ini, since times() and the font test
// replace them by text search.
const char kDelayLine[] = "show_delay = 0.4\n";
const char kClickLine[] = "click_show_time = 1\n";

// Records what the achievement service sends to its backend: each score as "id=score" and each
// view asked for, in order.
class cSpyBackend : public AchievementService::iBackend {
public:
    void reportScore(i64 score, const LMH::String& id) override {
        scores.push_back(id.toUtf8() + "=" + std::to_string(score));
    }
    void showAchievements() override { views.push_back("achievements"); }
    void showLeaderboard(const LMH::String& id) override { views.push_back("leaderboard " + id.toUtf8()); }

    std::vector<std::string> scores;
    std::vector<std::string> views;
};

class TrophyRoomTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        shippedassets::addShippedTextures(*resources, "trophy");
        for (const char* name : {kRoom, kVisuals, kSettings}) layout(name, shippedassets::readShipped(name));
        // The shipped string table, so the texts read as a player reads them.
        std::ifstream table(std::string(PV_SOURCE_DIR) + "/content/strings/strings.tsv");
        // Each line is a key, a tab and the text; lines without a tab are skipped, and everything
        // after the first tab is kept whole.
        for (std::string line; std::getline(table, line);) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos) strings.add(line.substr(0, tab).c_str(), line.substr(tab + 1).c_str());
        }
        // A fresh trophy manager for each test.
        trophies = std::make_unique<cTrophyManager>();
        AchievementService::setBackend(&spy);
    }
    // Detaches the spy, puts back the default screen creators that the main-screen test replaces,
    // and drops the manager only after the fixture's own teardown.
    void TearDown() override {
        AchievementService::setBackend(nullptr);
        cMenuLoop::setScreenCreators(sMenuScreenCreators());
        MenuTest::TearDown();
        trophies.reset();
    }

    // The popup's two times as the room's ini gives them.
    void times(const std::string& delay, const std::string& click) {
        // shippedWith swaps the delay line; the click line is then found and replaced in the same
        // text, and the whole is laid out as the room's ini.
        std::string text = shippedWith(kRoom, kDelayLine, "show_delay = " + delay + "\n");
        const std::size_t at = text.find(kClickLine);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(kClickLine).size(), "click_show_time = " + click + "\n");
        layout(kRoom, text);
    }

    // Made, opened on the menu's stack, and settled.
    cTrophyScreen* open() {
        // The pointer starts far off-screen so no icon counts as hovered on the first frame.
        input->mouse = sVector2(-1000.0f, -1000.0f);
        cTrophyScreen* screen = createTrophyScreen(root());
        // A new window manager each time, which makes the room the top window; one 16 ms frame
        // lets it settle.
        windows = new cWindowManager(root());
        windows->init();
        windows->showWindow(screen);
        frame(16);
        return screen;
    }

    // Closed at once and opened again, as the menu does when the player comes back.
    void reopen(cTrophyScreen* screen) {
        // The stack is cleared and the screen's curve stopped before it is shown again, and
        // showing it again rereads the trophies, texts and scores that the later tests check.
        windows->clear();
        screen->stopCurve();
        windows->showWindow(screen);
        frame(16);
    }
    // Off the stack and out of the tree, for the next case.
    void discard(cTrophyScreen* screen) {
        windows->clear();
        UI::releaseControl(screen);
        UI::flushPendingReleases();
    }

    // Where the pointer goes: over an icon's centre, or away from every icon.
    void pointAt(cTrophy* icon) { input->mouse = icon ? icon->getWorldPosition() : sVector2(-1000.0f, -1000.0f); }

    textfakes::cFakeStrings strings;
    std::unique_ptr<cTrophyManager> trophies;
    cSpyBackend spy;
    cWindowManager* windows = nullptr;
};

// Each step points, may press the left button, then runs frames of 100 ms (the longest step the
// clock gives a frame).
TEST_F(TrophyRoomTest, PopupOpensAfterItsDelayOrAtAClickAndStaysForTheClickTime) {
    // One step: where the pointer is, whether the left button goes down at its start, and how many
    // 100 ms frames follow.
    struct sStep {
        bool over;
        bool click;
        int frames;
    };
    const struct {
        const char* name;
        const char* delay;
        const char* click;
        std::vector<sStep> steps;
        const char* openAfterEach;
    } cases[] = {
        {"no delay: the first frame over the icon", "0", "1", {{true, false, 1}, {false, false, 1}}, "1 0"},
        {"hovering adds up across leaving", "0.35", "1",
         {{true, false, 2}, {false, false, 5}, {true, false, 1}, {true, false, 1}}, "0 0 0 1"},
        {"a click opens at once and holds after leaving", "5", "0.95",
         {{true, true, 1}, {false, false, 8}, {false, false, 1}}, "1 1 0"},
        {"past its hold it stays while the pointer is over it", "5", "0.25",
         {{true, true, 1}, {true, false, 5}, {false, false, 1}}, "1 1 0"},
        {"a click beside the icon opens nothing", "5", "1", {{false, true, 1}, {false, false, 1}}, "0 0"},
    };
    // With delay 0.35, two frames over count 0.2 s, five away keep it, one more makes 0.3 s, still
    // shut, and the next makes 0.4 s and opens it. With a 0.95 s hold, the click frame and eight
    // away make 0.9 s, still open, and the tenth frame closes it. A 0.25 s hold runs out while the
    // pointer is over the icon, yet the popup stays until the pointer leaves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        times(c.delay, c.click);
        cTrophyScreen* screen = open();
        cTrophy* icon = screen->getIcon(eTrophy::GARCON);
        std::string seen;
        for (const sStep& step : c.steps) {
            pointAt(step.over ? icon : nullptr);
            if (step.click) input->fire(CONTROL_LEFT_DOWN);
            for (int i = 0; i < step.frames; ++i) frame(100);
            // One character per step: the popup's visibility after the step's frames.
            seen += std::string(seen.empty() ? "" : " ") + (icon->getPopup()->isVisible() ? "1" : "0");
        }
        EXPECT_EQ(seen, c.openAfterEach);
        discard(screen);
    }
}

TEST_F(TrophyRoomTest, OpeningAPopupClosesTheOneOpenBefore) {
    // No delay, so hovering alone opens a popup, and a 5 s hold, so the first popup would stay if
    // nothing closed it.
    times("0", "5");
    cTrophyScreen* screen = open();
    cTrophy* first = screen->getIcon(eTrophy::GARCON);
    cTrophy* second = screen->getIcon(eTrophy::WAITER);
    pointAt(first);
    input->fire(CONTROL_LEFT_DOWN);
    frame(16);
    ASSERT_TRUE(first->getPopup()->isVisible());
    // Held open by its click, it still gives way to the next one, hovered or clicked.
    pointAt(second);
    frame(16);
    EXPECT_TRUE(second->getPopup()->isVisible());
    EXPECT_FALSE(first->getPopup()->isVisible());
    // The popup that gave way loses its remaining click hold as well.
    EXPECT_EQ(first->getClickHoldTime(), 0.0f);
    pointAt(first);
    input->fire(CONTROL_LEFT_DOWN);
    frame(16);
    EXPECT_TRUE(first->getPopup()->isVisible());
    EXPECT_FALSE(second->getPopup()->isVisible());
}

TEST_F(TrophyRoomTest, AClickAreaOfFewerThanThreePointsNeverOpens) {
    times("0", "1");
    // The first trophy's shipped click_area line, replaced in each case; it must match the shipped
    // text verbatim.
    const std::string area = "click_area = -40,-46,40,-46,46,-40,46,40,40,46,-40,46,-46,40,-46,-40\n";
    // Empty, one point and two points: each gives fewer than three points, and none of these areas
    // opens the popup even after a long frame.
    for (const char* points : {"", "0,0", "-40,-40,40,40"}) {
        SCOPED_TRACE(points);
        // The first trophy's area.
        layout(kSettings, shippedWith(kSettings, area, std::string("click_area = ") + points + "\n"));
        cTrophyScreen* screen = open();
        cTrophy* icon = screen->getIcon(eTrophy::GREAT_OPENING);
        EXPECT_LT(icon->getClickArea().getPointCount(), 3u);
        pointAt(icon);
        input->fire(CONTROL_LEFT_DOWN);
        frame(500);
        EXPECT_FALSE(icon->getPopup()->isVisible());
        discard(screen);
    }
}

// An expert trophy takes its plain trophy's place once earned, the next time the room opens.
TEST_F(TrophyRoomTest, AnEarnedExpertTrophyStandsInItsPlainOnesPlace) {
    const eTrophy pairs[][2] = {{eTrophy::GAME_COMPLETE, eTrophy::GAME_COMPLETE_EXPERT},
                                {eTrophy::FIRST_RESTAURANT, eTrophy::FIRST_RESTAURANT_EXPERT},
                                {eTrophy::SECOND_RESTAURANT, eTrophy::SECOND_RESTAURANT_EXPERT},
                                {eTrophy::THIRD_RESTAURANT, eTrophy::THIRD_RESTAURANT_EXPERT}};
    // A 5 s delay keeps hovering from opening anything, so only the clicks open popups.
    times("5", "1");
    cTrophyScreen* screen = open();
    // A click on the shared place answers with the icon shown there.
    auto clickShows = [&](cTrophy* shown, cTrophy* hidden) {
        pointAt(shown);
        input->fire(CONTROL_LEFT_DOWN);
        frame(16);
        EXPECT_TRUE(shown->getPopup()->isVisible());
        EXPECT_FALSE(hidden->getPopup()->isVisibleOwn());
    };
    for (const auto& pair : pairs) {
        EXPECT_TRUE(screen->getIcon(pair[0])->isVisible());
        EXPECT_FALSE(screen->getIcon(pair[1])->isVisible());
        EXPECT_EQ(screen->getIcon(pair[0])->getPosition(), screen->getIcon(pair[1])->getPosition());
        clickShows(screen->getIcon(pair[0]), screen->getIcon(pair[1]));
    }
    trophies->earn(eTrophy::FIRST_RESTAURANT_EXPERT, false);
    // The swap shows once the room is reopened.
    reopen(screen);
    for (const auto& pair : pairs) {
        const bool swapped = pair[1] == eTrophy::FIRST_RESTAURANT_EXPERT;
        EXPECT_EQ(screen->getIcon(pair[0])->isVisible(), !swapped);
        EXPECT_EQ(screen->getIcon(pair[1])->isVisible(), swapped);
    }
    clickShows(screen->getIcon(eTrophy::FIRST_RESTAURANT_EXPERT), screen->getIcon(eTrophy::FIRST_RESTAURANT));
    // The expert shows its earned picture and the plain one its locked picture.
    EXPECT_EQ(screen->getIcon(eTrophy::FIRST_RESTAURANT_EXPERT)->getTextureName().toUtf8(),
              "trophy/icons/1st_restaurant_expert.png");
    EXPECT_EQ(screen->getIcon(eTrophy::FIRST_RESTAURANT)->getTextureName().toUtf8(),
              "trophy/icons/1st_restaurant_locked.png");
}

// The popup tells the title and the earned or locked text with the count, each read anew when the
// room opens.
TEST_F(TrophyRoomTest, IconsShowTheirStateAndCountWhenTheRoomOpens) {
    // Serving 150 earns GARCON but not WAITER, whose locked text asks for 500 and counts the 150.
    trophies->addProgress(eTrophy::GARCON, 150);
    trophies->addProgress(eTrophy::WAITER, 150);
    cTrophyScreen* screen = open();
    EXPECT_EQ(screen->getIcon(eTrophy::GARCON)->getPopupText().toUtf8(), "Garcon: You served 150 customers.");
    EXPECT_EQ(screen->getIcon(eTrophy::WAITER)->getPopupText().toUtf8(),
              "Waiter (locked): Serve 500 customers (150 so far).");
    EXPECT_EQ(screen->getIcon(eTrophy::WAITER)->getTextureName().toUtf8(), "trophy/icons/waiter_locked.png");
    // TRUE_RESTAURATEUR counts the earned ones as the room opens.
    EXPECT_EQ(trophies->entries[u32(eTrophy::TRUE_RESTAURATEUR)].done, 1u);

    // 150 + 400 = 550 passes WAITER's 500, so after reopening it shows as earned and
    // TRUE_RESTAURATEUR counts two.
    trophies->addProgress(eTrophy::WAITER, 400);
    reopen(screen);
    EXPECT_EQ(screen->getIcon(eTrophy::WAITER)->getPopupText().toUtf8(), "Waiter: You served 550 customers.");
    EXPECT_EQ(screen->getIcon(eTrophy::WAITER)->getTextureName().toUtf8(), "trophy/icons/waiter.png");
    EXPECT_EQ(trophies->entries[u32(eTrophy::TRUE_RESTAURATEUR)].done, 2u);
}

// Every icon's popup, earned and locked, laid out in the shipped fonts: its cloud stays on the
// screen and covers none of the room's texts (its title, the scores and their titles) and not the
// back button. The top shelf stands just under the title.
TEST_F(TrophyRoomTest, NoPopupCoversTheRoomsTextsOrItsButton) {
    // Font metrics read from the shipped font files, so the texts are measured as they draw.
    textfakes::cFakeFontMetrics main("fonts/main.lnf"), small("fonts/small.lnf");
    shippedassets::readShippedFont("fonts/main.lnf", main);
    shippedassets::readShippedFont("fonts/small.lnf", small);
    fontResources->metrics["fonts/main.lnf"] = &main;
    fontResources->metrics["fonts/small.lnf"] = &small;
    shippedassets::addShippedTextures(*resources, "fonts");
    // Heights as config/fonts.ini gives them.
    textfakes::cFakeFontManager fonts;
    fonts.add("main", "fonts/main.lnf", "fonts/main.png", 19, "fonts/main.lnf", "fonts/main.png", 19);
    fonts.add("small", "fonts/small.lnf", "fonts/small.png", 13, "fonts/small.lnf", "fonts/small.png", 13);
    // The room's layout with its fonts; a popup opens in the first frame over its icon.
    resources->addIni(kRoom, shippedWith(kRoom, kDelayLine, "show_delay = 0\n"));

    // Strict on every side: boxes that only touch at an edge do not overlap.
    const auto overlaps = [](const sRect& a, const sRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    const auto describe = [](const sRect& r) {
        return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
               std::to_string(r.bottom) + ")";
    };
    cTrophyScreen* screen = open();
    // Both states, since the earned and locked texts differ in length; every entry gets a count of
    // 750 so the count appears in the texts.
    for (const bool earned : {false, true}) {
        SCOPED_TRACE(earned ? "earned" : "locked");
        for (cTrophyManager::sEntry& entry : trophies->entries) {
            entry.earned = earned;
            entry.done = 750;
        }
        reopen(screen);
        std::vector<std::pair<std::string, sRect>> kept;
        // Every text child of the screen is measured and kept as a box the popups must not cover.
        for (UI::cControl* child : screen->getChildren())
            if (UI::cText* text = dynamic_cast<UI::cText*>(child)) {
                sRect box;
                ASSERT_TRUE(shippedassets::drawnTextBox(*text, box)) << text->getSourceText().toUtf8();
                kept.emplace_back(text->getText().toUtf8(), box);
            }
        ASSERT_GE(kept.size(), 5u) << "the title, two scores and their titles";
        kept.emplace_back("the back button",
                          shippedassets::drawnBox(*static_cast<UI::cButton*>(screen->getBackButton())->getPicture()));
        for (cTrophy* icon : screen->getIcons()) {
            if (!icon->isVisible()) continue;
            SCOPED_TRACE(enumNames<eTrophy>().getName(icon->getId()).toUtf8());
            pointAt(icon);
            frame(16);
            ASSERT_TRUE(icon->getPopup()->isVisible());
            UI::cCloudButton* cloud = icon->getPopup()->getBackground();
            // The cloud's box is the union of its pieces' drawn boxes, starting from piece 0.
            sRect box = shippedassets::drawnBox(*cloud->getPiece(0));
            for (u32 piece = 1; piece < UI::CLOUD_PIECE_COUNT; ++piece) {
                const sRect part = shippedassets::drawnBox(*cloud->getPiece(piece));
                box = sRect(std::min(box.left, part.left), std::min(box.top, part.top), std::max(box.right, part.right),
                            std::max(box.bottom, part.bottom));
            }
            EXPECT_GE(box.left, 0.0f);
            EXPECT_GE(box.top, 0.0f);
            // The screen is taken as 1024 by 768.
            EXPECT_LE(box.right, 1024.0f);
            EXPECT_LE(box.bottom, 768.0f);
            for (const auto& other : kept)
                EXPECT_FALSE(overlaps(box, other.second))
                    << "the popup " << describe(box) << " over \"" << other.first << "\" " << describe(other.second);
        }
    }
}

// A debug switch: earning goes the trophy manager's way and is announced; unearning only clears
// the flag.
TEST_F(TrophyRoomTest, TheMiddleButtonTogglesATrophyOnlyWhileTheCheatsAreOn) {
    for (bool cheats : {false, true}) {
        SCOPED_TRACE(cheats ? "cheats on" : "cheats off");
        cCheatManager cheatManager;
        cheatManager.setEnabled(cheats);
        // The announcement queue is emptied so each pass counts only its own.
        trophies->earnedQueue.clear();
        cTrophyScreen* screen = open();
        cTrophy* icon = screen->getIcon(eTrophy::GARCON);
        const cTrophyManager::sEntry& entry = trophies->entries[u32(eTrophy::GARCON)];
        // A press away from the icon earns nothing, even with the cheats on.
        pointAt(nullptr);
        input->fire(CONTROL_MIDDLE_DOWN);
        EXPECT_FALSE(entry.earned) << "outside its area";
        pointAt(icon);
        input->fire(CONTROL_MIDDLE_DOWN);
        EXPECT_EQ(entry.earned, cheats);
        EXPECT_EQ(trophies->earnedQueue.size(), cheats ? 1u : 0u);
        EXPECT_EQ(icon->getTextureName().toUtf8(), cheats ? "trophy/icons/garcon.png" : "trophy/icons/garcon_locked.png");
        // A second press unearns the trophy and leaves the queue as it was.
        input->fire(CONTROL_MIDDLE_DOWN);
        EXPECT_FALSE(entry.earned);
        EXPECT_EQ(trophies->earnedQueue.size(), cheats ? 1u : 0u);
        EXPECT_EQ(icon->getTextureName().toUtf8(), "trophy/icons/garcon_locked.png");
        windows->clear();
        UI::releaseControl(screen);
        UI::flushPendingReleases();
    }
}

// The totals shown are 60 times the level score: 60 × 1500 = 90000 and 60 × 3000000000 =
// 180000000000, beyond u32, so the sum does not wrap; the endless best keeps its minus sign.
TEST_F(TrophyRoomTest, ScoresShowAsSignedDecimalsWithoutWrapping) {
    const struct {
        u32 levelScore;
        i32 endless;
        const char* total;
        const char* endlessText;
    } cases[] = {
        {0, 0, "0", "0"},
        {1500, 98765, "90000", "98765"},
        {3000000000u, -25, "180000000000", "-25"},
    };
    cTrophyScreen* screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        for (auto& restaurant : userData->levelScores)
            for (u32& score : restaurant) score = c.levelScore;
        userData->bestEndlessScore = c.endless;
        reopen(screen);
        EXPECT_EQ(screen->getBestTotalText()->getText().toUtf8(), c.total);
        EXPECT_EQ(screen->getBestEndlessText()->getText().toUtf8(), c.endlessText);
    }
}

// Nothing of the achievement service without its files; the scores are reported as the room is
// made, and its buttons come only with both files.
TEST_F(TrophyRoomTest, TheAchievementServiceFollowsItsOptionalFiles) {
    // The ids file names the two leaderboards; the buttons file adds the three buttons.
    const std::string ids = "[LEADERBOARD_STORY]\nid = story.best\n[LEADERBOARD_ENDLESS]\nid = endless.best\n";
    const std::string buttons =
        "[BUTTON_GC_LEADERBOARD_STORY]\ncontrol = button\nbutton_type = button\nsize = 100,40\n"
        "[BUTTON_GC_LEADERBOARD_ENDLESS]\ncontrol = button\nbutton_type = button\nsize = 100,40\n"
        "[BUTTON_GC_ACHIEVEMENTS]\ncontrol = button\nbutton_type = button\nsize = 100,40\n";
    const struct {
        bool ids, buttons;
        std::vector<std::string> logged;
        bool buttonsMade;
    } cases[] = {
        {false, false, {}, false},
        {false, true, {}, false},
        {true, false, {"Report Game Center score:1200 in story.best", "Report Game Center score:-7 in endless.best"}, false},
        {true, true, {"Report Game Center score:1200 in story.best", "Report Game Center score:-7 in endless.best"}, true},
    };
    // Story total 1000 + 200 = 1200, reported along with the signed endless best of -7.
    userData->levelScores[0][0] = 1000;
    userData->levelScores[2][19] = 200;
    userData->bestEndlessScore = -7;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ids) + std::to_string(c.buttons));
        // Each case starts with no optional file present.
        files->files.clear();
        if (c.ids) {
            // operator[] creates the entry, so the file counts as present while its contents come
            // from addIni.
            files->files[LMH::String("z/game_center/game_center.ini")];
            resources->addIni("z/game_center/game_center.ini", ids);
        }
        if (c.buttons) {
            files->files[LMH::String("z/game_center/game_center_buttons.ini")];
            resources->addIni("z/game_center/game_center_buttons.ini", buttons);
        }
        testsupport::loggedLines().clear();
        spy.scores.clear();
        cTrophyScreen* screen = open();
        std::vector<std::string> reports;
        // Only notice lines naming Game Center are kept; the two scores are logged and sent to the
        // spy only when the ids file is present.
        for (const std::string& line : testsupport::textsOf("game", LEVEL_NOTICE))
            if (line.find("Game Center") != std::string::npos) reports.push_back(line);
        EXPECT_EQ(reports, c.logged);
        EXPECT_EQ(spy.scores.size(), c.logged.size());
        EXPECT_EQ(screen->getStoryLeaderboardButton() != nullptr, c.buttonsMade);
        EXPECT_EQ(screen->getEndlessLeaderboardButton() != nullptr, c.buttonsMade);
        EXPECT_EQ(screen->getAchievementsButton() != nullptr, c.buttonsMade);
        // With both files, each of the three buttons opens its view through the backend, the
        // leaderboards by their ids.
        if (c.buttonsMade) {
            spy.views.clear();
            screen->getStoryLeaderboardButton()->fireClick();
            screen->getEndlessLeaderboardButton()->fireClick();
            screen->getAchievementsButton()->fireClick();
            EXPECT_EQ(spy.views,
                      (std::vector<std::string>{"leaderboard story.best", "leaderboard endless.best", "achievements"}));
        }
        discard(screen);
    }
}

// Through the menu as a player goes: the main screen's trophies button opens the room, its back
// button closes it and the main screen takes input again.
TEST_F(TrophyRoomTest, TheMainScreenOpensTheRoomAndBackReturnsToIt) {
    sMenuScreenCreators creators;
    // The menu builds the room through this creator; TearDown puts the defaults back.
    creators.trophyRoom = [](cMenuLoop& menu) -> cGamePanel* { return createTrophyScreen(&menu); };
    cMenuLoop::setScreenCreators(creators);
    addPlayer("Ann");
    cMenuLoop* loop = new cMenuLoop(root(), *shell);
    loop->init();
    loop->show();
    loop->enable();
    // It takes input once its fade-in is over.
    frame(100);
    // Waits up to 40 more frames, 4 s, for the fade-in to end and the loop to take input.
    for (int i = 0; i < 40 && !loop->isEnabled(); ++i) frame(100);
    ASSERT_TRUE(loop->isEnabled());
    cMainScreen* main = loop->getMainScreen();
    ASSERT_TRUE(main->getTrophiesButton()->isVisible());

    click(main->getTrophiesButton());
    auto* room = dynamic_cast<cTrophyScreen*>(loop->getTrophyScreen());
    ASSERT_NE(room, nullptr);
    // The room goes on top of the menu's window stack.
    EXPECT_EQ(loop->getWindowManager().getTopWindow(), room);
    EXPECT_TRUE(room->isVisible());

    click(room->getBackButton());
    // One frame after Back lets the room close, so the main screen is on top and its trophies
    // button works again.
    frame(100);
    EXPECT_EQ(loop->getWindowManager().getTopWindow(), main);
    EXPECT_FALSE(room->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->getTrophiesButton()->isEnabled());
}

}  // namespace
