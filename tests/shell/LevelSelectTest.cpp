// The level select over its shipped layout, inside a real menu loop: the one picture each level
// shows, the locks and the stage pictures by the progress, the page of the current level in front,
// play and back, the turning ornament of the chosen level, and the grids a page cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "core/Exception.h"
#include "core/Time.h"
#include "shell/CheatManager.h"
#include "shell/LevelSelect.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "shell/PlayerProfiles.h"
#include "ui/EditBox.h"
#include "ui/Picture.h"
#include "ui/WindowManager.h"

namespace {

using menufixture::MenuTest;

const char kLevelSelectLayout[] = "config/menu/screen_level_select.ini";

class LevelSelectTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        layout(kLevelSelectLayout, shippedassets::readShipped(kLevelSelectLayout));
        addPlayer("Ann");
    }
    void TearDown() override {
        cMenuLoop::setScreenCreators(sMenuScreenCreators());
        MenuTest::TearDown();
    }

    // A menu loop with the level select plugged in, taking input.
    cMenuLoop* makeMenu(bool withLevelSelect = true) {
        sMenuScreenCreators creators;
        if (withLevelSelect) creators.levelSelect = &cLevelSelectPanel::create;
        cMenuLoop::setScreenCreators(creators);
        cMenuLoop* loop = makeMenuLoop();
        // Enabled as made; the fade-in holds it off until it has ended.
        int frames = 0;
        do {
            frame(100);
        } while (!loop->isEnabled() && ++frames < 60);
        EXPECT_TRUE(loop->isEnabled());
        return loop;
    }
    // The level select, opened by the main screen's career button.
    cLevelSelectPanel* open() {
        menu = makeMenu();
        click(menu->getMainScreen()->getCareerButton());
        cLevelSelectPanel* screen = menu->getLevelSelect();
        EXPECT_NE(screen, nullptr);
        EXPECT_EQ(menu->getWindowManager().getTopWindow(), screen);
        return screen;
    }

    // The one picture shown, or -1 when it is not exactly one.
    static int shownPicture(const cLevelButton& button) {
        int shown = -1;
        for (u32 i = 0; i < cLevelButton::PICTURE_COUNT; ++i) {
            if (!button.getStatePicture(cLevelButton::ePicture(i))->isVisibleOwn()) continue;
            if (shown != -1) return -1;
            shown = int(i);
        }
        return shown;
    }

    cMenuLoop* menu = nullptr;
};

// A locked level shows its lock whatever else holds and takes no input; an open one shows its
// medal when won at the expert goal, in its chosen form while chosen.
TEST_F(LevelSelectTest, EachLevelShowsOnePictureByItsLockMedalAndChoice) {
    const struct {
        bool locked, expert, selected;
        cLevelButton::ePicture shown;
    } cases[] = {
        {true, false, false, cLevelButton::PICTURE_LOCKED},
        {true, true, false, cLevelButton::PICTURE_LOCKED},
        {false, false, false, cLevelButton::PICTURE_UNLOCKED},
        {false, true, false, cLevelButton::PICTURE_EXPERT_UNLOCKED},
        {false, false, true, cLevelButton::PICTURE_SELECTED},
        {false, true, true, cLevelButton::PICTURE_EXPERT_SELECTED},
    };
    cLevelSelectPanel* screen = open();
    cLevelButton* button = screen->getLevelButtons()[23];
    ASSERT_EQ(button->getLevelIndex(), 23);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " expert " << c.expert << " selected "
                                        << c.selected);
        userData->highestUnlockedLevel = c.locked ? 22 : 23;
        userData->expertLevels[1][3] = c.expert;
        c.selected ? button->select() : button->deselect();
        screen->refreshButtons();
        EXPECT_EQ(shownPicture(*button), int(c.shown));
        EXPECT_EQ(button->isEnabled(), !c.locked);
        EXPECT_EQ(button->isActive(), !c.locked);
        EXPECT_EQ(button->getNormalTexture(),
                  c.selected ? button->getSelectedFaceTexture() : button->getFaceTexture());
    }
}

// Levels up to the highest unlocked one are usable, the rest locked and deaf to clicks; a
// restaurant's stage picture shows once its first level is open.
TEST_F(LevelSelectTest, TheHighestUnlockedLevelOpensLevelsAndRestaurants) {
    for (i32 highest : {7, 20}) {
        SCOPED_TRACE(highest);
        userData->highestUnlockedLevel = highest;
        cLevelSelectPanel* screen = open();
        ASSERT_EQ(screen->getLevelButtons().size(), 60u);
        for (cLevelButton* button : screen->getLevelButtons()) {
            const bool open = button->getLevelIndex() <= highest;
            ASSERT_EQ(button->isEnabled(), open) << button->getText().toUtf8();
            if (!open) {
                ASSERT_EQ(shownPicture(*button), int(cLevelButton::PICTURE_LOCKED));
            }
        }
        for (i32 s = 0; s < cLevelSelectPanel::kStages; ++s) {
            const bool open = s <= highest / 20;
            EXPECT_EQ(screen->getStagePicture(s)->isVisibleOwn(), open) << s;
            EXPECT_EQ(screen->getLockedStagePicture(s)->isVisibleOwn(), !open) << s;
        }
        click(screen->findButton(highest + 1));
        EXPECT_EQ(screen->getSelectedButton(), screen->findButton(0));
        EXPECT_EQ(userData->level, 0);
        UI::releaseControl(menu);
        UI::flushPendingReleases();
    }
}

// The last level played is chosen on opening and unlocked if it was not; its restaurant's page
// comes to the front, full size and colour, the others one step behind.
TEST_F(LevelSelectTest, OpensOnTheCurrentLevelWithItsPageInFront) {
    userData->restaurant = 1;
    userData->level = 5;
    userData->highestUnlockedLevel = 3;
    cLevelSelectPanel* screen = open();
    EXPECT_EQ(userData->highestUnlockedLevel, 25);
    cLevelButton* chosen = screen->getSelectedButton();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getText().toUtf8(), "26");
    EXPECT_TRUE(chosen->isSelected());
    EXPECT_TRUE(screen->getPlayButton()->isEnabled());
    const f32 step = screen->getDeepOffset();
    ASSERT_GT(step, 0.0f);
    for (i32 s = 0; s < cLevelSelectPanel::kStages; ++s) {
        SCOPED_TRACE(s);
        const bool front = s == 1;
        UI::cPicture* page = screen->getStagePage(s);
        EXPECT_EQ(page->getDeep(), (front ? 3.0f : 2.0f) * step);
        EXPECT_EQ(page->getScale(), front ? screen->getSelectedScale() : screen->getOtherScale());
        const sColor& colour = front ? screen->getSelectedColor() : screen->getOtherColor();
        EXPECT_EQ(page->getColor().r, colour.r);
    }
    EXPECT_NE(screen->getSelectedScale(), screen->getOtherScale()) << "the shipped pages differ";
    // Choosing a level of the first restaurant moves its page to the front and the third back.
    click(screen->findButton(2));
    EXPECT_EQ(screen->getStagePage(0)->getDeep(), 3.0f * step);
    EXPECT_EQ(screen->getStagePage(2)->getDeep(), 1.0f * step);
    EXPECT_FALSE(chosen->isSelected());
    EXPECT_EQ(shownPicture(*chosen), int(cLevelButton::PICTURE_UNLOCKED));
    EXPECT_EQ(userData->restaurant, 0);
    EXPECT_EQ(userData->level, 2);
}

// A current level out of range chooses nothing and unlocks nothing, and play does nothing until a
// level is chosen; then it writes the level and the career mode and ends the menu.
TEST_F(LevelSelectTest, PlayWaitsForAChoiceThenStartsTheCareerLevel) {
    userData->restaurant = 3;
    userData->level = 0;
    userData->highestUnlockedLevel = 4;
    userData->mode = eGameMode::ENDLESS;
    cLevelSelectPanel* screen = open();
    EXPECT_EQ(screen->getSelectedButton(), nullptr);
    EXPECT_EQ(userData->highestUnlockedLevel, 4);
    EXPECT_FALSE(screen->getPlayButton()->isEnabled());
    screen->getPlayButton()->fireClick();
    EXPECT_FALSE(menu->isFinished());

    click(screen->findButton(3));
    EXPECT_EQ(userData->restaurant, 0);
    userData->restaurant = 2;
    userData->level = 11;
    menu->setResult(7);
    click(screen->getPlayButton());
    EXPECT_EQ(userData->restaurant, 0);
    EXPECT_EQ(userData->level, 3);
    EXPECT_EQ(userData->mode, eGameMode::CAREER);
    EXPECT_EQ(menu->getResult(), 0);
    EXPECT_TRUE(menu->isFinished());
    EXPECT_EQ(fade->getStep(), u32(Fade::STEP_DARKEN));
}

TEST_F(LevelSelectTest, ChoosingTheChosenLevelAgainChangesNothing) {
    cLevelSelectPanel* screen = open();
    cLevelButton* chosen = screen->findButton(0);
    ASSERT_EQ(screen->getSelectedButton(), chosen);
    screen->getStagePage(1)->setDeep(-5.0f);
    userData->level = 9;
    click(chosen);
    EXPECT_EQ(screen->getSelectedButton(), chosen);
    EXPECT_TRUE(chosen->isSelected());
    EXPECT_EQ(userData->level, 9);
    EXPECT_EQ(screen->getStagePage(1)->getDeep(), -5.0f);
}

// Back leaves the main screen alone on the stack; the level select closes above it, lifted from
// its own depth each time rather than from the last lift.
TEST_F(LevelSelectTest, BackReturnsToTheMainScreenAndClosesAboveIt) {
    cLevelSelectPanel* screen = open();
    cMainScreen* main = menu->getMainScreen();
    f32 firstLift = 0.0f;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) click(main->getCareerButton());
        ASSERT_EQ(menu->getWindowManager().getTopWindow(), screen);
        click(screen->getMenuButton());
        const std::vector<cWindowManager::sEntry>& stack = menu->getWindowManager().getStack();
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_EQ(stack[0].window, main);
        EXPECT_GT(screen->getAbsoluteDeep(), main->getAbsoluteDeep());
        if (round == 0) firstLift = screen->getDeep();
        EXPECT_EQ(screen->getDeep(), firstLift);
        EXPECT_FALSE(screen->isVisible());
        EXPECT_TRUE(main->isVisible());
    }
    EXPECT_FALSE(menu->isFinished());
}

// A player made in the same menu starts on the same level index as the one before, so the same
// button stays chosen; the restaurants still show the new player's progress, not the last one's.
TEST_F(LevelSelectTest, AfterAPlayerSwitchTheRestaurantsShowTheNewPlayersProgress) {
    userData->highestUnlockedLevel = 45;  // Ann has the second and the third restaurant open
    cLevelSelectPanel* screen = open();
    ASSERT_EQ(screen->getSelectedButton(), screen->findButton(0));
    for (i32 s = 0; s < cLevelSelectPanel::kStages; ++s) {
        ASSERT_TRUE(screen->getStagePicture(s)->isVisibleOwn()) << s;
    }
    click(screen->getMenuButton());

    cMainScreen* main = menu->getMainScreen();
    click(main->getPlayerButton());
    cPlayerSetupScreen* players = menu->getPlayerScreen();
    ASSERT_EQ(menu->getWindowManager().getTopWindow(), players);
    click(players->getNewButton());
    ASSERT_EQ(menu->getWindowManager().getTopWindow(), players->getNewPanel());
    players->getNameBox()->setText(LMH::String("Bob"));
    click(players->getNewOkButton());
    ASSERT_EQ(prefs->getUserName(prefs->getCurrentUser()).toUtf8(), "Bob");
    ASSERT_EQ(userData->highestUnlockedLevel, 0);
    click(players->getOkButton());
    frame(100);

    click(main->getCareerButton());
    ASSERT_EQ(menu->getWindowManager().getTopWindow(), screen);
    EXPECT_EQ(screen->getSelectedButton(), screen->findButton(0));
    for (i32 s = 0; s < cLevelSelectPanel::kStages; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(screen->getStagePicture(s)->isVisibleOwn(), s == 0);
        EXPECT_EQ(screen->getLockedStagePicture(s)->isVisibleOwn(), s != 0);
    }
    EXPECT_FALSE(screen->findButton(20)->isEnabled());
}

// The unlock-all cheat opens every level of the level select on screen at once.
TEST_F(LevelSelectTest, UnlockingEveryLevelRefreshesTheOpenLevelSelect) {
    cCheatManager cheats;
    cheats.setEnabled(true);
    cLevelSelectPanel* screen = open();
    cLevelButton* last = screen->findButton(59);
    ASSERT_FALSE(last->isEnabled());
    cheats.onKey(eControl(KEY_A + u32(cCheatManager::LETTER_UNLOCK_ALL - 'A')));
    EXPECT_TRUE(last->isEnabled());
    EXPECT_EQ(shownPicture(*last), int(cLevelButton::PICTURE_UNLOCKED));
}

// While chosen, the ornament turns by "rotation_speed" a second of game time; the expert one
// keeps a step ahead of it. Unchosen ornaments stand still.
TEST_F(LevelSelectTest, TheChosenOrnamentTurnsWithTheGameTime) {
    cLevelSelectPanel* screen = open();
    cLevelButton* chosen = screen->getSelectedButton();
    cLevelButton* other = screen->findButton(1);
    ASSERT_NE(chosen, nullptr);
    ASSERT_GT(chosen->getRotationSpeed(), 0.0f);
    time->setGameScale(0.5f);
    UI::cPicture* turning = chosen->getStatePicture(cLevelButton::PICTURE_SELECTED);
    const f32 before = turning->getAngle();
    const f32 still = other->getStatePicture(cLevelButton::PICTURE_SELECTED)->getAngle();
    frame(100);
    const f32 step = chosen->getRotationSpeed() * 0.05f;
    EXPECT_NEAR(turning->getAngle(), before + step, 1e-3f);
    EXPECT_NEAR(chosen->getStatePicture(cLevelButton::PICTURE_EXPERT_SELECTED)->getAngle(), before + 2.0f * step,
                1e-3f);
    EXPECT_EQ(other->getStatePicture(cLevelButton::PICTURE_SELECTED)->getAngle(), still);
    time->setGameScale(1.0f);
}

// A page holds at most one restaurant's twenty levels; a smaller grid leaves the levels past it
// without a button, and a current level among them chooses nothing.
TEST_F(LevelSelectTest, APageHoldsAtMostTwentyLevels) {
    const struct {
        const char* rows;
        const char* columns;
        std::size_t buttons;  // 0: refused
    } cases[] = {{"5", "5", 0}, {"3", "7", 0}, {"3", "5", 45}};
    userData->level = 17;
    menu = makeMenu(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        std::string text = shippedWith(kLevelSelectLayout, "rows = 4\n", std::string("rows = ") + c.rows + "\n");
        const std::size_t at = text.find("columns = 5\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 12, std::string("columns = ") + c.columns + "\n");
        layout(kLevelSelectLayout, text);
        if (c.buttons == 0) {
            try {
                cLevelSelectPanel::create(*menu);
                ADD_FAILURE() << "the grid was taken";
            } catch (const Debug::Exception& error) {
                EXPECT_NE(error.getMessage().toUtf8().find("holds more than 20 levels"), std::string::npos)
                    << error.getMessage().toUtf8();
            }
            continue;
        }
        cLevelSelectPanel* screen = static_cast<cLevelSelectPanel*>(cLevelSelectPanel::create(*menu));
        EXPECT_EQ(screen->getLevelButtons().size(), c.buttons);
        EXPECT_EQ(screen->getLevelButtons().back()->getLevelIndex(), 54);
        menu->getWindowManager().showWindow(screen);
        EXPECT_EQ(screen->getSelectedButton(), nullptr);
        EXPECT_FALSE(screen->getPlayButton()->isEnabled());
    }
}

}  // namespace
