// The debug cheats: keys through the input service proper (the window's key and character
// records, as the SDL layer queues them) into the typed window, the switch, and every command in
// the loop it belongs to: a real level over the shipped assets, and the menu over its shipped
// layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "host/InputDevices.h"
#include "platform/Input.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/GameLoopScene.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/level/LevelContext.h"
#include "shell/CheatManager.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "shell/PlayerProfiles.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/HintPopup.h"
#include "ui/UISettings.h"

namespace {

// SDL scancodes of the keys typed here.
constexpr u32 kScancodeA = 4;
constexpr u32 kScancode1 = 30;
constexpr u32 kScancode0 = 39;
constexpr u32 kScancodeF11 = 68;

u32 scancodeOf(char c) {
    if (c >= 'A' && c <= 'Z') return kScancodeA + u32(c - 'A');
    if (c == '0') return kScancode0;
    return kScancode1 + u32(c - '1');
}

eControl keyOf(char c) { return eControl(c >= 'A' ? KEY_A + u32(c - 'A') : KEY_0 + u32(c - '0')); }

std::string trophyCode(int trophy) {
    return std::string("T") + char('0' + trophy / 10) + char('0' + trophy % 10);
}

// A level over the shipped assets and the input service fed as the window's events arrive.
class CheatKeysTest : public gameloopscene::GameLoopStage {
protected:
    void SetUp() override {
        GameLoopStage::SetUp();
        input = std::make_unique<cInput>(deactivate, [this] {
            return Host::createPumpInputDevices(
                [this](std::vector<Host::InputRecord>& records) {
                    records.clear();
                    records.swap(pending);
                },
                true);
        });
        input->update();  // the first read acquires the devices
        cheats = std::make_unique<cCheatManager>();
    }
    void TearDown() override {
        stage->settings.values.erase({"Debug", "enable_debug_features"});
        setGameplayDebugDraw(false);
        GameLoopStage::TearDown();
        cheats.reset();
        input.reset();
    }
    void readInput() override { input->update(); }

    void key(u32 scancode, bool down) {
        Host::InputRecord record;
        record.kind = Host::InputKind::Key;
        record.code = scancode;
        record.value = down ? 1 : 0;
        pending.push_back(record);
    }
    // The key goes down with its character in one read of the service.
    void down(char c) {
        key(scancodeOf(c), true);
        input->queueChar(u32(std::tolower(c)));
        input->update();
    }
    void up(char c) {
        key(scancodeOf(c), false);
        input->update();
    }
    // A character the keyboard repeats (or one the text input sends late), in a read of its own.
    void character(char c) {
        input->queueChar(u32(std::tolower(c)));
        input->update();
    }
    void type(const std::string& keys) {
        for (char c : keys) {
            down(c);
            up(c);
        }
    }
    void pressF11() {
        key(kScancodeF11, true);
        input->update();
        key(kScancodeF11, false);
        input->update();
    }
    std::string windowEnd(std::size_t count) const {
        const std::string& window = cheats->getTypedWindow();
        return window.substr(window.size() - count);
    }
    long cheatSounds() const { return std::count(gameloopscene::sounds().begin(), gameloopscene::sounds().end(), "CHEAT"); }

    cEvent deactivate;
    std::vector<Host::InputRecord> pending;
    std::unique_ptr<cInput> input;
    std::unique_ptr<cCheatManager> cheats;
};

TEST_F(CheatKeysTest, TypedKeysShiftThroughAWindowOfThirty) {
    EXPECT_EQ(cheats->getTypedWindow(), std::string(30, '0'));
    EXPECT_EQ(testsupport::messageOf([] { cCheatManager second; }), "Object already exists.");
    // Letters and digits only, whatever the shift state of the character.
    type("AZ09");
    EXPECT_EQ(windowEnd(4), "AZ09");
    key(kScancodeA + 1, true);
    input->queueChar('B');
    input->update();
    up('B');
    EXPECT_EQ(windowEnd(5), "AZ09B");
    pressF11();
    EXPECT_EQ(windowEnd(5), "AZ09B") << "other keys are not typed";
    EXPECT_EQ(cheats->getTypedWindow().size(), 30u);
    type(std::string(31, 'K'));
    EXPECT_EQ(cheats->getTypedWindow(), std::string(30, 'K'));
}

// A held key repeats through its characters; its own character (in the read of its key or a later
// one) and a character of another key are not repeats.
TEST_F(CheatKeysTest, AHeldKeyRepeatsOncePerRepeatedCharacter) {
    struct sCase {
        const char* what;
        std::vector<std::string> steps;  // "down X", "up X", "char X"
        const char* typed;               // the window's end afterwards
    };
    const sCase cases[] = {
        {"a press", {"down K", "up K"}, "0K"},
        {"three repeats", {"down K", "char K", "char K", "char K", "up K"}, "0KKKK"},
        {"its character late", {"key K", "char K", "up K"}, "0K"},
        {"late, then repeats", {"key K", "char K", "char K", "up K"}, "0KK"},
        {"after the release", {"down K", "up K", "char K"}, "0K"},
        {"a second key while held", {"down K", "down J", "up K", "up J"}, "0KJ"},
        {"another key's character", {"down K", "char J", "up K"}, "0K"},
        {"the same key again", {"down K", "up K", "down K", "char K", "up K"}, "0KKK"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cheats.reset();
        cheats = std::make_unique<cCheatManager>();
        for (const std::string& step : c.steps) {
            const char letter = step.back();
            if (step.compare(0, 4, "down") == 0) {
                down(letter);
            } else if (step.compare(0, 2, "up") == 0) {
                up(letter);
            } else if (step.compare(0, 3, "key") == 0) {
                key(scancodeOf(letter), true);
                input->update();
            } else {
                character(letter);
            }
        }
        const std::string typed = c.typed;
        EXPECT_EQ(windowEnd(typed.size()), typed);
    }
}

TEST_F(CheatKeysTest, F11SwitchesOnlyWhileTheDebugFeaturesAreOn) {
    makeLoop();
    userData->cash = 0;
    struct sCase {
        const char* setting;  // null: absent
        bool enabledAfter;
    };
    const sCase cases[] = {{nullptr, false}, {"0", false}, {"false", false}, {"1", true}, {"true", true}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "absent");
        cheats->setEnabled(false);
        stage->settings.values.erase({"Debug", "enable_debug_features"});
        if (c.setting) stage->settings.values[{"Debug", "enable_debug_features"}] = c.setting;
        pressF11();
        EXPECT_EQ(cheats->isEnabled(), c.enabledAfter);
        const i32 cash = userData->cash;
        type("M");
        EXPECT_EQ(userData->cash, cash + (c.enabledAfter ? 100 : 0)) << "no command runs while off";
        if (!c.enabledAfter) continue;
        pressF11();
        EXPECT_FALSE(cheats->isEnabled());
    }
}

TEST_F(CheatKeysTest, ACommandMatchesAtTheWindowsEndOnlyAndResetsIt) {
    makeLoop();
    cheats->setEnabled(true);
    struct sCase {
        const char* keys;
        int trophy;  // earned afterwards; -1 none
    };
    const sCase cases[] = {
        {"T05", 5}, {"T5", -1}, {"T0K5", -1}, {"KT05", 5}, {"T05K", 5},
        {"T19", -1}, {"T1T18", 18}, {"TT00", 0}, {"0T", -1}, {"05T", -1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.keys);
        for (cTrophyManager::sEntry& entry : trophies->entries) entry.earned = false;
        gameloopscene::sounds().clear();
        type(c.keys);
        for (int trophy = 0; trophy < int(cTrophyManager::kTrophies); ++trophy)
            EXPECT_EQ(trophies->entries[trophy].earned, trophy == c.trophy) << trophy;
        EXPECT_EQ(cheatSounds(), c.trophy >= 0 ? 1 : 0);
        // A fresh window for the next case.
        cheats.reset();
        cheats = std::make_unique<cCheatManager>();
        cheats->setEnabled(true);
    }
    // Right after a match the window holds zeros: the last digit again is no code.
    type("T07");
    EXPECT_EQ(cheats->getTypedWindow(), std::string(30, '0'));
    trophies->entries[7].earned = false;
    type("7");
    EXPECT_FALSE(trophies->entries[7].earned);

    // Every trophy has its code.
    gameloopscene::sounds().clear();
    for (int trophy = 0; trophy < int(cTrophyManager::kTrophies); ++trophy) {
        type(trophyCode(trophy));
        EXPECT_TRUE(trophies->entries[trophy].earned) << trophy;
    }
    EXPECT_EQ(cheatSounds(), long(cTrophyManager::kTrophies));
}

// The level's navigation, from where the user data says, the result set to 7 before. No frame
// runs, so one level serves every case.
TEST_F(CheatKeysTest, LevelAndRestaurantJumpsStopAtTheBounds) {
    struct sCase {
        const char* what;
        char key;
        eGameMode mode;
        i32 restaurant, level;
        i32 restaurantAfter, levelAfter;
        bool leaving;
        i32 result;
    };
    const eGameMode career = eGameMode::CAREER, endless = eGameMode::ENDLESS;
    const sCase cases[] = {
        {"quit", 'Q', career, 0, 1, 0, 1, true, 0},
        {"previous level", 'P', career, 0, 1, 0, 0, true, 0},
        {"previous level, first", 'P', career, 0, 0, 0, 0, false, 7},
        {"previous level, endless", 'P', endless, 0, 1, 0, 1, false, 7},
        {"next level", 'N', career, 0, 1, 0, 2, true, 0},
        {"next level, next restaurant", 'N', career, 0, 19, 1, 0, true, 0},
        {"next level, last", 'N', career, 2, 19, 2, 19, false, 7},
        {"previous restaurant", 'B', career, 1, 4, 0, 4, true, 0},
        {"previous restaurant, first", 'B', career, 0, 4, 0, 4, false, 0},
        {"next restaurant", 'R', career, 1, 4, 2, 4, true, 0},
        {"next restaurant, last", 'R', career, 2, 4, 2, 4, false, 0},
        {"next restaurant, endless", 'R', endless, 1, 4, 1, 4, false, 0},
    };
    makeLoop();
    cheats->setEnabled(true);
    const eGameLoopState before = loop->getState();
    ASSERT_NE(before, eGameLoopState::LEAVING);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        userData->mode = c.mode;
        userData->restaurant = c.restaurant;
        userData->level = c.level;
        loop->setState(before);
        loop->setResult(7);
        gameloopscene::sounds().clear();
        type(std::string(1, c.key));
        EXPECT_EQ(userData->restaurant, c.restaurantAfter);
        EXPECT_EQ(userData->level, c.levelAfter);
        EXPECT_EQ(loop->getState(), c.leaving ? eGameLoopState::LEAVING : before);
        EXPECT_EQ(loop->getResult(), c.result);
        EXPECT_EQ(cheatSounds(), 1);
    }
}

TEST_F(CheatKeysTest, WinExpertAndFailEndTheLevelWithTheirPanels) {
    struct sCase {
        char key;
        bool won;
        bool expert;
    };
    const sCase cases[] = {{'W', true, false}, {'X', true, true}, {'F', false, false}};
    makeLoop();
    cheats->setEnabled(true);
    const eGameLoopState before = loop->getState();
    ASSERT_NE(before, eGameLoopState::PLAYING);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.key);
        shell.windows->clear();
        userData->cash = 1;
        // Before play no day can end.
        loop->setState(before);
        type(std::string(1, c.key));
        EXPECT_EQ(loop->getState(), before);
        EXPECT_TRUE(shell.windows->isEmpty());
        EXPECT_EQ(userData->cash, 1);

        loop->setState(eGameLoopState::PLAYING);
        type(std::string(1, c.key));
        EXPECT_EQ(loop->getState(), eGameLoopState::RESULT);
        const cGamePanel* shown = shell.windows->getTopWindow();
        EXPECT_EQ(shown, c.won ? static_cast<cGamePanel*>(loop->getContinuePanel())
                               : static_cast<cGamePanel*>(loop->getFailPanel()));
        // The expert win takes the expert reward as a played one does.
        const i32 expertCash = std::max(0, userData->expertGoal + loop->getExpertReward());
        EXPECT_EQ(userData->cash, c.won ? (c.expert ? expertCash : userData->goal) : 1);
    }
}

// A win by a command ends the day with at least the goal it names: cash earned past it stays.
TEST_F(CheatKeysTest, AWinByCommandNeverLowersTheCash) {
    makeLoop();
    cheats->setEnabled(true);
    const i32 goal = userData->goal;
    const i32 expertGoal = userData->expertGoal;
    ASSERT_LT(goal + 1, expertGoal);
    struct sCase {
        const char* what;
        char key;
        i32 before;
        i32 kept;  // the day's cash before the expert reward
    };
    const sCase cases[] = {
        {"below the goal", 'W', goal - 1, goal},
        {"at the goal", 'W', goal, goal},
        {"above the goal", 'W', goal + 1, goal + 1},
        {"above the expert goal", 'W', expertGoal + 50, expertGoal + 50},
        {"below the expert goal", 'X', expertGoal - 1, expertGoal},
        {"at the expert goal", 'X', expertGoal, expertGoal},
        {"above the expert goal, expert", 'X', expertGoal + 50, expertGoal + 50},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        shell.windows->clear();
        userData->cash = c.before;
        loop->setState(eGameLoopState::PLAYING);
        type(std::string(1, c.key));
        ASSERT_EQ(loop->getState(), eGameLoopState::RESULT);
        // At the expert goal the day takes the expert reward, as a played one does.
        const i32 after = c.kept >= expertGoal ? std::max(0, c.kept + loop->getExpertReward()) : c.kept;
        EXPECT_EQ(userData->cash, after);
    }
}

TEST_F(CheatKeysTest, CashMoodsAndDebugSwitches) {
    makeLoop();
    ASSERT_TRUE(startPlaying());
    cheats->setEnabled(true);
    cPeopleList* line = loop->getLocation()->getPeopleList();
    line->setArrivalDue(true);
    line->fillLine();
    cPeople* group = line->getSlot(0);
    ASSERT_NE(group, nullptr);
    group->setMood(4);
    const i32 pathDebug = loop->getLocation()->getShowPathDebug();

    struct sCase {
        char key;
        i32 cashBefore, cashAfter;
        i32 moodAfter;
        bool debugDraw;
        bool pathDebugFlipped;
    };
    const sCase cases[] = {
        {'M', 150, 250, 4, false, false}, {'L', 250, 150, 4, false, false}, {'L', 50, 0, 4, false, false},
        {'L', 0, 0, 4, false, false},     {'H', 0, 0, 5, false, false},     {'A', 0, 0, 4, false, false},
        {'D', 0, 0, 4, true, false},      {'D', 0, 0, 4, false, false},     {'I', 0, 0, 4, false, true},
        {'I', 0, 0, 4, false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " at " + std::to_string(c.cashBefore));
        userData->cash = c.cashBefore;
        type(std::string(1, c.key));
        EXPECT_EQ(userData->cash, c.cashAfter);
        EXPECT_EQ(group->getMood(), c.moodAfter);
        EXPECT_EQ(isGameplayDebugDraw(), c.debugDraw);
        EXPECT_EQ(loop->getLocation()->getShowPathDebug() != pathDebug, c.pathDebugFlipped);
    }
    EXPECT_EQ(loop->getState(), eGameLoopState::PLAYING);
}

// ---- the menu ----

std::vector<std::string>& menuSounds() {
    static std::vector<std::string> played;
    return played;
}
void recordMenuSound(const LMH::String& name) { menuSounds().push_back(name.toUtf8()); }

class CheatMenuTest : public menufixture::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        previousHook = UI::getSoundHook();
        UI::setSoundHook(&recordMenuSound);
        menuSounds().clear();
    }
    void TearDown() override {
        UI::setSoundHook(previousHook);
        MenuTest::TearDown();
    }
    // Once it takes input: its first frame starts the fade-in, which holds input back.
    cMenuLoop* make() {
        cMenuLoop* loop = makeMenuLoop();
        frame(100);
        for (int i = 0; i < 60 && !loop->isEnabled(); ++i) frame(100);
        return loop;
    }
    void press(cCheatManager& cheats, char c) { cheats.onKey(keyOf(c)); }
    long cheatSounds() const { return std::count(menuSounds().begin(), menuSounds().end(), "CHEAT"); }

    UI::SoundHook previousHook = nullptr;
};

TEST_F(CheatMenuTest, TheMenuKeysOpenTheEndlessButtonUnlockAllAndReload) {
    addPlayer("Ann");
    userData->highestUnlockedLevel = 2;
    cCheatManager cheats;
    cMenuLoop* loop = make();
    ASSERT_TRUE(loop->isEnabled());
    UI::iButton* endless = loop->getMainScreen()->getEndlessButton();
    ASSERT_FALSE(endless->isEnabledOwn());

    // Off: nothing.
    for (char c : {'X', 'U'}) press(cheats, c);
    EXPECT_FALSE(endless->isEnabledOwn());
    EXPECT_EQ(userData->highestUnlockedLevel, 2);

    cheats.setEnabled(true);
    // The level's keys do nothing here.
    userData->cash = 300;
    for (char c : {'M', 'L', 'W', 'T'}) press(cheats, c);
    EXPECT_EQ(userData->cash, 300);
    EXPECT_EQ(cheatSounds(), 0);

    press(cheats, 'X');
    EXPECT_TRUE(endless->isEnabledOwn() && endless->isActiveOwn());
    press(cheats, 'U');
    EXPECT_EQ(userData->highestUnlockedLevel, 59);
    EXPECT_FALSE(loop->isFinished());
    press(cheats, 'Q');
    EXPECT_TRUE(loop->isFinished());
    EXPECT_EQ(loop->getResult(), cMenuLoop::RESULT_REBUILD);
    EXPECT_EQ(cheatSounds(), 3);
    UI::releaseControl(loop);
    UI::flushPendingReleases();
}

// The endless mode opens with the levels: unlocking them all makes its button work at once and
// takes the hint that says why not away.
TEST_F(CheatMenuTest, UnlockingEveryLevelOpensTheEndlessButtonAtOnce) {
    addPlayer("Ann");
    userData->highestUnlockedLevel = 2;
    cCheatManager cheats;
    cheats.setEnabled(true);
    cMenuLoop* loop = make();
    ASSERT_TRUE(loop->isEnabled());
    UI::iButton* endless = loop->getMainScreen()->getEndlessButton();
    cHintPopup* hint = loop->getMainScreen()->getEndlessHint();
    ASSERT_FALSE(endless->isEnabledOwn());
    ASSERT_TRUE(hint->isVisible());

    press(cheats, 'U');
    EXPECT_EQ(userData->highestUnlockedLevel, 59);
    EXPECT_TRUE(endless->isEnabledOwn() && endless->isActiveOwn());
    EXPECT_FALSE(hint->isVisible());
    UI::releaseControl(loop);
    UI::flushPendingReleases();
}

// A name typed into the first start's box is the box's: no letter of it runs a code (Q would
// rebuild the menu and empty the box, U unlock every level, X open the endless mode). Once the box
// has let the keys go, the codes work again.
TEST_F(CheatMenuTest, CodesWaitWhileTheNameBoxHasTheKeys) {
    userData->highestUnlockedLevel = 2;
    cCheatManager cheats;
    cheats.setEnabled(true);
    cMenuLoop* loop = make();
    ASSERT_NE(loop->getStartScreen(), nullptr);
    ASSERT_TRUE(loop->getStartScreen()->getNameBox()->isFocused());
    ASSERT_TRUE(input->hasCharHandlers());
    // The main screen behind is locked as its showing leaves it.
    loop->getMainScreen()->updateEndlessGate();
    UI::iButton* endless = loop->getMainScreen()->getEndlessButton();
    ASSERT_FALSE(endless->isEnabledOwn());

    for (const char* name : {"Quinn", "Max", "Ursula"}) {
        SCOPED_TRACE(name);
        // The key comes with its character, which the box takes.
        for (const char* c = name; *c; ++c) {
            input->typeChar(*c);
            press(cheats, char(std::toupper(*c)));
        }
        EXPECT_FALSE(loop->isFinished());
        EXPECT_EQ(userData->highestUnlockedLevel, 2);
        EXPECT_FALSE(endless->isEnabledOwn());
        EXPECT_EQ(cheatSounds(), 0);
        EXPECT_EQ(cheats.getTypedWindow(), std::string(30, '0'));
    }

    addPlayer("Quinn");
    loop->showMainScreen();
    ASSERT_FALSE(input->hasCharHandlers());
    press(cheats, 'U');
    EXPECT_EQ(userData->highestUnlockedLevel, 59);
    EXPECT_EQ(cheatSounds(), 1);
    UI::releaseControl(loop);
    UI::flushPendingReleases();
}

// A new player resubscribes the characters: still one handler, so a repeat feeds the window once.
TEST_F(CheatMenuTest, ResubscribingKeepsOneCharacterHandler) {
    cCheatManager cheats;
    EXPECT_EQ(input->plainChars.size(), 1u);
    addPlayer("Ann");
    cMenuLoop* loop = make();
    loop->onPlayerCreated();
    cheats.resubscribe();
    EXPECT_EQ(input->plainChars.size(), 1u);
    UI::releaseControl(loop);
    UI::flushPendingReleases();
}

TEST_F(CheatMenuTest, WithNoLoopReloadMatchesNothing) {
    cCheatManager cheats;
    cheats.setEnabled(true);
    press(cheats, 'Q');
    EXPECT_EQ(cheatSounds(), 0);
    EXPECT_EQ(cheats.getTypedWindow().back(), 'Q');
}

}  // namespace
