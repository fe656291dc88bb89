// The main screen over its shipped layout: the endless gate, the player's name, the marketing
// buttons by the files present, the advertisement offered once, and the start of an endless run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "online/Online.h"
#include "platform/Platform.h"
#include "shell/MainScreen.h"
#include "ui/HintPopup.h"
#include "ui/Text.h"

namespace {

using menufixture::MenuTest;

// Path of the shipped main layout, which TheNameFillsTheTemplate rewrites through shippedWith and
// re-registers with layout before each case.
const char kMainLayout[] = "config/menu/screen_main.ini";
// The exact line shippedWith searches for; if the shipped layout lacks it, that helper fails an
// expectation and returns the text unchanged.
const char kNameLine[] = "string = main_player_name\n";

// Stands in for the main menu the screen drives: it hands back the real shell, window manager and
// loop control, and only counts the navigation calls, so each button's click can be checked as one
// call. hasTrophyRoom returns true, so the trophies button has somewhere to lead.
class cFakeMainMenu : public iMainMenu {
public:
    cFakeMainMenu(iMenuShell& shell, cWindowManager& windows, UI::cControl& loop)
        : shell(shell), windows(windows), loop(loop) {}
    iMenuShell& getShell() override { return shell; }
    cWindowManager& getWindowManager() override { return windows; }
    UI::cControl& getLoopControl() override { return loop; }
    void openCareer() override { ++careers; }
    void openPlayers() override { ++players; }
    bool hasTrophyRoom() const override { return true; }
    void openTrophies() override { ++trophies; }
    // Modes are kept in call order, so a test can check for exactly one ENDLESS start, or for
    // none.
    void startLevel(eGameMode mode) override { started.push_back(mode); }

    iMenuShell& shell;
    cWindowManager& windows;
    UI::cControl& loop;
    int careers = 0, players = 0, trophies = 0;
    std::vector<eGameMode> started;
};

// Records every call the screen makes into the online services. tryShowRatePanel returns nullptr,
// so no rate panel is ever opened over the screen.
class cFakeServices : public online::iOnlineServices {
public:
    bool hasAdvertisement() const override { return advertisement; }
    void tryShowFullScreenAd(UI::cControl& loop, cWindowManager& windows) override {
        ++offers;
        offeredOver = &loop;
        offeredOn = &windows;
    }
    void facebookLike() override { ++likes; }
    void signInAchievements() override { ++signIns; }
    online::iRatePanel* tryShowRatePanel(i32 kind) override {
        rateKinds.push_back(kind);
        return nullptr;
    }

    // The services object lives as long as the fixture, so the advertisement test calls this
    // before each case to start its counts at zero.
    void reset() {
        advertisement = false;
        offers = likes = signIns = 0;
        rateKinds.clear();
        offeredOver = nullptr;
        offeredOn = nullptr;
    }

    bool advertisement = false;
    int offers = 0, likes = 0, signIns = 0;
    std::vector<i32> rateKinds;
    UI::cControl* offeredOver = nullptr;
    cWindowManager* offeredOn = nullptr;
};

// Puts a second window manager on the root, separate from the shell's, and the fake menu over it;
// the screens under test open on this stack, while confirm dialogs go to the shell's.
class MainScreenTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        windows = new cWindowManager(root());
        windows->init();
        menu = std::make_unique<cFakeMainMenu>(*shell, *windows, *root());
        // The screen reaches the services only through this global, so it has to be set before
        // make().
        online::setServices(&services);
    }
    void TearDown() override {
        // Cleared before the base teardown because services is destroyed with the fixture and must
        // not stay registered.
        online::setServices(nullptr);
        MenuTest::TearDown();
    }

    // Made and opened on the menu's stack.
    cMainScreen* make() {
        cMainScreen* screen = new cMainScreen(root(), *menu);
        screen->init();
        windows->showWindow(screen);
        // One 100 ms frame lets the opened screen run its first update; the sign-in and
        // advertisement checks rely on that frame.
        frame(100);
        return screen;
    }
    // Off the stack and out of the tree, for the next case.
    void discard(cMainScreen* screen) {
        // The stack is emptied before the release, so it holds no pointer to the released screen,
        // and the flush finishes the release before the next case builds a new screen.
        windows->clear();
        UI::releaseControl(screen);
        UI::flushPendingReleases();
    }
    void present(const std::string& name, const std::string& text) {
        // operator[] inserts an empty entry, which only makes the file exist; addIni supplies the
        // contents the resources hand out. A marketing button needs both.
        files->files[LMH::String::fromUtf8(name)];
        resources->addIni(name, text);
    }

    cWindowManager* windows = nullptr;
    std::unique_ptr<cFakeMainMenu> menu;
    cFakeServices services;
};

TEST_F(MainScreenTest, EndlessOpensFromTheFifthUnlockedLevel) {
    // The two values sit on either side of kEndlessUnlockLevel, and open is computed from that
    // constant, so the same checks cover the shut and the open gate.
    for (i32 unlocked : {4, 5}) {
        SCOPED_TRACE(unlocked);
        userData->highestUnlockedLevel = unlocked;
        cMainScreen* screen = make();
        const bool open = unlocked >= cMainScreen::kEndlessUnlockLevel;
        EXPECT_EQ(screen->getEndlessButton()->isEnabled(), open);
        EXPECT_EQ(screen->getEndlessButton()->isActive(), open);
        cHintPopup* hint = screen->getEndlessHint();
        EXPECT_EQ(hint->isVisible(), !open);
        EXPECT_EQ(hint->isEnabled(), !open);
        EXPECT_EQ(hint->isActive(), !open);
        // A player change looks again.
        userData->highestUnlockedLevel = open ? 0 : 5;
        screen->updateEndlessGate();
        EXPECT_EQ(screen->getEndlessButton()->isEnabled(), !open);
        discard(screen);
    }
}

// The template keeps its own text; only "#NAME#" in exact case takes the name, which is shown
// as typed, markup characters and all.
TEST_F(MainScreenTest, TheNameFillsTheTemplate) {
    const struct {
        const char* templateText;
        const char* name;
        const char* shown;
    } cases[] = {
        {"Chef #NAME#", "Ann", "Chef Ann"},
        {"#NAME# and #NAME#", "Bo", "Bo and Bo"},
        {"Chef #name#", "Ann", "Chef #name#"},
        {"Welcome back", "Ann", "Welcome back"},
        {"#NAME#", "<b>Ann</b> /n #NAME#", "<b>Ann</b> /n #NAME#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateText);
        // Only the name line changes; the rest of the layout stays as shipped, fonts removed by
        // layout.
        layout(kMainLayout, shippedWith(kMainLayout, kNameLine, std::string("string = ") + c.templateText + "\n"));
        addPlayer(c.name);
        cMainScreen* screen = make();
        EXPECT_EQ(screen->getNameText()->getText().toUtf8(), c.shown);
        EXPECT_TRUE(screen->getNameText()->isVisible());
        // Tags are not parsed, so the last case shows its markup as typed; its own "#NAME#" also
        // stays, which shows the template is filled in one pass and the inserted name is not
        // searched again.
        EXPECT_FALSE(screen->getNameText()->isParseTags());
        EXPECT_EQ(screen->getNameTemplate().toUtf8(), c.templateText);
        discard(screen);
    }
}

// No player is added, so the name text is hidden; after addPlayer, one frame is enough for the
// screen to show it.
TEST_F(MainScreenTest, WithoutAPlayerOnlyTheTitleShows) {
    cMainScreen* screen = make();
    EXPECT_FALSE(screen->getNameText()->isVisible());
    EXPECT_TRUE(screen->getNameTitle()->isVisible());
    addPlayer("Ann");
    frame(100);
    EXPECT_TRUE(screen->getNameText()->isVisible());
}

// Each marketing button needs its own files; none ship.
TEST_F(MainScreenTest, MarketingButtonsFollowTheirFiles) {
    const std::string button = "[BUTTON]\nbutton_type = button\nsize = 100,40\n";
    const std::string moreGames = "[MORE_GAMES]\nurl = https://example.com/games\nconfirm_text = more\n";
    const struct {
        std::vector<std::string> files;
        bool more, rate, like;
    } cases[] = {
        {{}, false, false, false},
        {{"z/more_games/button.ini"}, false, false, false},
        {{"z/more_games/more_games.ini"}, false, false, false},
        {{"z/more_games/more_games.ini", "z/more_games/button.ini"}, true, false, false},
        {{"z/rate_button/button.ini"}, false, true, false},
        {{"z/facebook/button.ini", "z/rate_button/button.ini"}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.files));
        // Existence comes only from this map, so it is cleared to keep one case's files from
        // counting in the next.
        files->files.clear();
        for (const std::string& name : c.files) present(name, name == "z/more_games/more_games.ini" ? moreGames : button);
        cMainScreen* screen = make();
        EXPECT_EQ(screen->getMoreGamesButton() != nullptr, c.more);
        EXPECT_EQ(screen->getRateButton() != nullptr, c.rate);
        EXPECT_EQ(screen->getLikeButton() != nullptr, c.like);
        for (UI::iButton* made : {screen->getMoreGamesButton(), screen->getRateButton(), screen->getLikeButton()}) {
            if (!made) continue;
            // The first sub-panel is taken to be the marketing panel; every button that is made
            // has to hang under it.
            EXPECT_EQ(made->getParent(), screen->getSubPanels().front()) << "under PANEL_MARKETING";
        }
        discard(screen);
    }
}

TEST_F(MainScreenTest, MarketingButtonsReachTheServices) {
    present("z/more_games/button.ini", "[BUTTON]\nbutton_type = button\nsize = 100,40\n");
    present("z/more_games/more_games.ini",
            "[MORE_GAMES]\nurl = https://example.com/games\nconfirm_text = more_question\nshow_confirm = 1\n");
    present("z/rate_button/button.ini", "[BUTTON]\nbutton_type = button\nsize = 100,40\n");
    present("z/facebook/button.ini", "[BUTTON]\nbutton_type = button\nsize = 100,40\n");
    // Only made present, with no contents; the test then expects exactly one sign-in by the time
    // the screen has opened.
    files->files[LMH::String("z/game_center/game_center.ini")];
    cMainScreen* screen = make();
    EXPECT_EQ(services.signIns, 1) << "signed in when the screen opened";
    screen->getRateButton()->fireClick();
    screen->getLikeButton()->fireClick();
    // The rate button asks the services for a panel of kind 0.
    EXPECT_EQ(services.rateKinds, std::vector<i32>{0});
    EXPECT_EQ(services.likes, 1);
    // Asked first: the question goes on the general loop's stack.
    screen->getMoreGamesButton()->fireClick();
    // With show_confirm = 1 the click opens the shell's confirm panel on the shell's stack, not on
    // this fixture's.
    ASSERT_NE(shell->confirm, nullptr);
    EXPECT_EQ(shell->windows->getTopWindow(), shell->confirm);
    EXPECT_EQ(shell->confirm->getMessage()->getText().toUtf8(), "more_question");
}

// Offered once per screen, and only while it is shown, enabled, at rest and an advertisement
// waits.
TEST_F(MainScreenTest, TheAdvertisementIsOfferedOnceWhenAllFourHold) {
    const struct {
        const char* name;
        bool visible, enabled, idle, advertisement;
    } cases[] = {
        {"all", true, true, true, true},          {"hidden", false, true, true, true},
        {"disabled", true, false, true, true},    {"opening", true, true, false, true},
        {"no advertisement", true, true, true, false},
    };
    // The appear curve gives a shown screen something to play, so it counts as opening until
    // stopCurve; the "opening" case skips stopCurve.
    resources->addCurve("config/curves/panels.curve", "hint_appear.alpha", {{0, 0}, {10, 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.reset();
        // Built by hand instead of with make(), so each case can choose visibility, enabled state
        // and rest without the screen going onto the stack.
        cMainScreen* screen = new cMainScreen(root(), *menu);
        screen->init();
        if (c.visible) {
            screen->show(false);
            if (c.idle) screen->stopCurve();
        }
        if (c.enabled) {
            screen->enable();
        } else {
            screen->disable();
        }
        services.advertisement = c.advertisement;
        frame(100);
        // Two frames, so an offer repeated on a later frame would show up as a count of 2.
        frame(100);
        // Each case other than "all" turns exactly one of the four conditions off.
        const bool offered = c.visible && c.enabled && c.idle && c.advertisement;
        EXPECT_EQ(services.offers, offered ? 1 : 0);
        EXPECT_EQ(screen->isAdvertisementTried(), offered);
        if (offered) {
            EXPECT_EQ(services.offeredOver, root());
            EXPECT_EQ(services.offeredOn, windows);
            // Hiding and showing again brings back all four conditions, yet the count stays at 1,
            // since isAdvertisementTried stays set for this screen.
            screen->hide(false);
            frame(100);
            screen->show(false);
            screen->stopCurve();
            frame(100);
            EXPECT_EQ(services.offers, 1) << "not again from the same screen";
        }
        discard(screen);
    }
}

TEST_F(MainScreenTest, EndlessStartsARunOfTheSecondRestaurant) {
    // Every field starts away from its run-start value (restaurant 0, level 4, lives 0, served 9),
    // so each reset to 1, 0, 3 and 0 can be seen.
    userData->highestUnlockedLevel = 5;
    userData->endlessRestaurant = 0;
    userData->endlessLevel = 4;
    userData->lives = 0;
    userData->customersServed = 9;
    cMainScreen* screen = make();
    click(screen->getEndlessButton());
    EXPECT_EQ(menu->started, std::vector<eGameMode>{eGameMode::ENDLESS});
    EXPECT_EQ(userData->endlessRestaurant, 1);
    EXPECT_EQ(userData->endlessLevel, 0);
    EXPECT_EQ(userData->lives, 3) << "a new run";
    EXPECT_EQ(userData->customersServed, 0);
}

// Clicks go through the real pointer; options and exit end at the shell's counters, the other
// three at the fake menu's, and none starts a level.
TEST_F(MainScreenTest, ButtonsLeadWhereTheySay) {
    cMainScreen* screen = make();
    click(screen->getCareerButton());
    click(screen->getPlayerButton());
    click(screen->getTrophiesButton());
    click(screen->getOptionsButton());
    click(screen->getExitButton());
    EXPECT_EQ(menu->careers, 1);
    EXPECT_EQ(menu->players, 1);
    EXPECT_EQ(menu->trophies, 1);
    EXPECT_EQ(shell->options, 1);
    EXPECT_EQ(shell->quits, 1);
    EXPECT_TRUE(menu->started.empty());
}

}  // namespace
