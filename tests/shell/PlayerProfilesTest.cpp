// Player profiles: create, select and delete with the save data read back from disk after every
// step, the name rules, the button states, names shown as typed, and the first run's start
// screen, with names typed through the edit box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSystemFixture.h"
#include "core/FileManager.h"
#include "core/Prefs.h"
#include "platform/Input.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "shell/PlayerProfiles.h"
#include "ui/Button.h"
#include "ui/EditBox.h"
#include "ui/EditBoxFixture.h"
#include "ui/Text.h"
#include "ui/WindowManager.h"

namespace {

using LMH::String;

// Letters are 10 px wide: a name holds at most 11 of them below 115.
const char kNameBox[] =
    "font = main\nsize = 200, 40\nmax_text_size = 115\nadd_letters = 1\nadd_digits = 1\nadd_space = 1\n"
    "add_punctuation = 1\ncursor = |\n";

// Builds the player-setup screen's layout with the given [COMMON] body, so a test can vary only
// max_user_count; every other section is fixed, and the new-name box gets kNameBox's rules at 300,
// 300.
std::string setupLayout(const std::string& common) {
    return "[COMMON]\n" + common +
           "[TEXT_TITLE]\nfont = main\n"
           "[LISTBOX]\nitem_size = 200, 30\ncontainer_size = 200, 300\n"
           "[PANEL_PLAYER]\n[TEXT_PLAYER]\nfont = main\n[PIC_SELECT_PLAYER]\n[FADE]\n"
           "[BUTTON_OK]\nbutton_type = button\nsize = 50, 20\n"
           "[BUTTON_NEW]\nbutton_type = button\nsize = 50, 20\n"
           "[BUTTON_DELETE]\nbutton_type = button\nsize = 50, 20\n"
           "[PANEL_DELETE]\n[TEXT_DELETE_TOP]\nfont = main\n[TEXT_DELETE_NAME]\nfont = main\n"
           "[TEXT_DELETE_BOTTOM]\nfont = main\n"
           "[BUTTON_DELETE_YES]\nbutton_type = button\nsize = 50, 20\n"
           "[BUTTON_DELETE_NO]\nbutton_type = button\nsize = 50, 20\n"
           "[PANEL_NEW]\n[EDITBOX_NEW]\nposition = 300, 300\n" + std::string(kNameBox) +
           "[BUTTON_NEW_OK]\nbutton_type = button\nsize = 50, 20\n"
           "[BUTTON_NEW_CANCEL]\nbutton_type = button\nsize = 50, 20\n"
           "[TEXT_NEW]\nfont = main\n"
           "[PANEL_EXIST]\n[BUTTON_EXIST_OK]\nbutton_type = button\nsize = 50, 20\n[TEXT_EXIST]\nfont = main\n";
}

// The start screen closes along a disappear curve of 0.1 s.
const std::string kStartLayout = "[COMMON]\ncurve = fx\ndisappear_folder = out\n[TEXT]\nfont = main\n"
                                 "[EDITBOX]\nposition = 300, 300\n" + std::string(kNameBox) +
                                 "[BUTTON_OK]\nbutton_type = button\nsize = 50, 20\n[FADE]\n";

// The menu as the screens see it: windows go on a real window manager, the rest is counted.
class cFakeMenu : public iProfileMenu {
public:
    // Windows go to the real window manager so the tests can check getTopWindow and isEmpty; the
    // other calls are only recorded or counted.
    void showWindow(cGamePanel* panel) override { windows->showWindow(panel); }
    // Sound names are kept as UTF-8 so the names test can compare them with {"ERROR"}.
    void playSound(const String& name) override { sounds.push_back(name.toUtf8()); }
    void onPlayerChanged() override { ++changes; }
    void onPlayerCreated() override { ++creations; }
    void showMainScreen() override { ++mainScreens; }

    // Set in the fixture's SetUp; showWindow must not be called before that.
    cWindowManager* windows = nullptr;
    std::vector<std::string> sounds;
    int changes = 0;
    int creations = 0;
    int mainScreens = 0;
};

// The save data's own folder and file manager, from the file-system tests.
class cDisk : public fsfixture::FileSystemTest {
public:
    // Never run as a test: only its SetUp and TearDown are used, through open and close, so
    // PlayerProfilesTest can wrap its own lifetime inside the disk's.
    void TestBody() override {}
    void open() { SetUp(); }
    void close() { TearDown(); }
    // Each call gives a new manager over the same folder, which is how reload reads the save data
    // afresh.
    std::unique_ptr<cFileManager> manager() { return makeManager(); }
};

// What the save data on disk holds, read by a fresh store and fresh user data.
struct sStored {
    // Names in store order. Unlocked levels are keyed by name, so two players with the same name
    // would share one entry.
    std::vector<std::string> names;
    std::string current;
    std::map<std::string, i32> unlocked;
};

class PlayerProfilesTest : public editboxfixture::EditBoxTest {
protected:
    // The disk opens first here and closes last in TearDown, so the save folder exists the whole
    // time anything writes to it.
    void SetUp() override {
        disk.open();
        editboxfixture::EditBoxTest::SetUp();
        files = disk.manager();
        prefs = std::make_unique<cPrefs>(true);
        userData = std::make_unique<cUserData>();
        resources->addIni("config/trophy/trophy_settings.ini", "[first_customer]\nactions_need = 1\n");
        trophies = std::make_unique<cTrophyManager>();
        resources->addIni("config/menu/screen_player_setup.ini", setupLayout("max_user_count = 5\n"));
        resources->addIni("config/menu/screen_player_setup_start.ini", kStartLayout);
        // Alpha goes from 1 to 0 over 0.1 s; kStartLayout points its disappear folder at this
        // curve, so the start screen takes that long to close.
        resources->addCurve("fx", "out.alpha", {{0, 1}, {0.1f, 0}});
        // The window manager hangs off the fixture's root, so panels shown through the fake menu
        // are in the same tree as the screens.
        menu.windows = new cWindowManager(root());
        menu.windows->init();
    }
    // Everything is torn down in reverse order of construction, before the edit-box fixture and
    // the disk go.
    void TearDown() override {
        trophies.reset();
        userData.reset();
        prefs.reset();
        files.reset();
        editboxfixture::EditBoxTest::TearDown();
        disk.close();
    }

    // Players with their highest unlocked level and one trophy earned by the first, saved; the
    // first is current.
    void seed(const std::vector<std::pair<std::string, i32>>& players) {
        // Each player is added and made current, then loaded so the user data holds that player's
        // record, given a level and saved under that player.
        for (const auto& player : players) {
            prefs->setCurrentUser(prefs->addUser(String::fromUtf8(player.first)));
            userData->load();
            userData->highestUnlockedLevel = player.second;
            userData->save();
        }
        // Back to the first player before the trophy is earned, so only that player has it. Memory
        // and disk then agree: seed({{"Ann",5},{"Bob",12}}) leaves Ann current with 5 loaded.
        prefs->setCurrentUser(0);
        trophies->earn(eTrophy::FIRST_CUSTOMER, false);
        trophies->save();
        userData->load();
        trophies->load();
        prefs->save();
    }

    // init reads the layout, so any addIni that changes it must come before this call.
    cPlayerSetupScreen* makeScreen() {
        cPlayerSetupScreen* screen = new cPlayerSetupScreen(root(), menu);
        screen->init();
        screen->show(false);
        return screen;
    }

    // The save data on disk, read the way a new run reads it. The run goes on with it: the
    // store and user data in memory are replaced by fresh ones loaded from the file.
    sStored reload() {
        // The store is switched off before the objects in memory are destroyed and rebuilt from a
        // new file manager over the same folder.
        prefs->setEnabled(false);
        trophies.reset();
        userData.reset();
        prefs.reset();
        files.reset();
        files = disk.manager();
        prefs = std::make_unique<cPrefs>(true);
        userData = std::make_unique<cUserData>();
        trophies = std::make_unique<cTrophyManager>();
        sStored stored;
        const i32 current = prefs->getCurrentUser();
        // Every player is made current in turn and its user data loaded, to read that player's
        // saved level.
        for (i32 i = 0; i < i32(prefs->getUserCount()); ++i) {
            const std::string name = prefs->getUserName(i).toUtf8();
            stored.names.push_back(name);
            prefs->setCurrentUser(i);
            userData->load();
            stored.unlocked[name] = userData->highestUnlockedLevel;
        }
        // The stored current player is restored, and its user data and trophies are loaded. After
        // a select of Bob, for example, the run goes on with Bob current and 12 in memory.
        prefs->setCurrentUser(current);
        stored.current = prefs->getUserName(current).toUtf8();
        userData->load();
        trophies->load();
        return stored;
    }

    // A click on the list's item of that name.
    static void pick(cPlayerSetupScreen* screen, const std::string& name) {
        // Deselecting first leaves only the named item selected. An unknown name leaves nothing
        // selected; a name that appears twice selects both items.
        screen->getList()->deselectAll();
        for (UI::cListBox::iItem* item : screen->getList()->getItems())
            if (static_cast<cPlayerSetupScreen::PlayerItem*>(item)->getName().toUtf8() == name) item->select();
    }
    static std::vector<std::string> listed(cPlayerSetupScreen* screen) {
        std::vector<std::string> names;
        for (UI::cListBox::iItem* item : screen->getList()->getItems())
            names.push_back(static_cast<cPlayerSetupScreen::PlayerItem*>(item)->getName().toUtf8());
        return names;
    }
    // Focuses the box, types the text and presses Enter, as a player does.
    void enterName(UI::cEditBox* box, const std::string& text) {
        // The click focuses the box, Enter confirms the text, and the frame lets the screen act on
        // it.
        const sVector2 at = box->getWorldPosition();
        clickAt(at.x, at.y);
        type(text);
        key(KEY_ENTER);
        frame();
    }
    void createThroughPanel(cPlayerSetupScreen* screen, const std::string& text) {
        // The frame opens the new-name panel before the name is typed into its box.
        screen->getNewButton()->fireClick();
        frame();
        enterName(screen->getNameBox(), text);
    }

    cDisk disk;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<cPrefs> prefs;
    std::unique_ptr<cUserData> userData;
    std::unique_ptr<cTrophyManager> trophies;
    cFakeMenu menu;
};

// ---- create, select, delete ----

struct sStep {
    // level is read only by "play"; names, current and unlocked are what the screen and the disk
    // must show after the step.
    const char* action;  // "play", "select", "create", "delete"
    const char* name;
    i32 level;           // "play": the progress the current player reaches
    std::vector<std::string> names;
    const char* current;
    std::map<std::string, i32> unlocked;
};

// The steps share one screen and one store, so each starts from the state the step before left
// behind.
TEST_F(PlayerProfilesTest, EveryStepLeavesTheSaveDataConsistentAndNoProgressCrossesOver) {
    seed({{"Ann", 5}, {"Bob", 12}, {"Cy", 30}});
    cPlayerSetupScreen* screen = makeScreen();
    const std::vector<sStep> steps = {
        {"play", "", 7, {"Ann", "Bob", "Cy"}, "Ann", {{"Ann", 5}, {"Bob", 12}, {"Cy", 30}}},
        // The leaving player's progress is saved before the next one's is loaded.
        {"select", "Bob", 0, {"Ann", "Bob", "Cy"}, "Bob", {{"Ann", 7}, {"Bob", 12}, {"Cy", 30}}},
        {"play", "", 13, {"Ann", "Bob", "Cy"}, "Bob", {{"Ann", 7}, {"Bob", 12}, {"Cy", 30}}},
        // A new player starts from nothing, whatever was loaded before.
        {"create", "Dee", 0, {"Ann", "Bob", "Cy", "Dee"}, "Dee", {{"Ann", 7}, {"Bob", 13}, {"Cy", 30}, {"Dee", 0}}},
        {"select", "Cy", 0, {"Ann", "Bob", "Cy", "Dee"}, "Cy", {{"Ann", 7}, {"Bob", 13}, {"Cy", 30}, {"Dee", 0}}},
        // After the current player.
        {"delete", "Dee", 0, {"Ann", "Bob", "Cy"}, "Ann", {{"Ann", 7}, {"Bob", 13}, {"Cy", 30}}},
        {"select", "Bob", 0, {"Ann", "Bob", "Cy"}, "Bob", {{"Ann", 7}, {"Bob", 13}, {"Cy", 30}}},
        // Before the current player.
        {"delete", "Ann", 0, {"Bob", "Cy"}, "Bob", {{"Bob", 13}, {"Cy", 30}}},
        {"select", "Cy", 0, {"Bob", "Cy"}, "Cy", {{"Bob", 13}, {"Cy", 30}}},
        // The current player.
        {"delete", "Cy", 0, {"Bob"}, "Bob", {{"Bob", 13}}},
    };
    for (const sStep& step : steps) {
        SCOPED_TRACE(std::string(step.action) + " " + step.name);
        const std::string action = step.action;
        if (action == "play") {
            // "play" changes only memory. Because reload then replaces the user data, the level is
            // set again once the step has been checked.
            userData->highestUnlockedLevel = step.level;
        } else if (action == "select") {
            screen->show(false);
            pick(screen, step.name);
            screen->getOkButton()->fireClick();
        } else if (action == "create") {
            screen->show(false);
            createThroughPanel(screen, step.name);
        } else {
            // Delete opens a confirmation panel. The frame shows it, and its name text must name
            // the picked player before Yes is pressed.
            screen->show(false);
            pick(screen, step.name);
            screen->getDeleteButton()->fireClick();
            frame();
            EXPECT_EQ(screen->getDeleteNameText()->getText().toUtf8(), step.name);
            screen->getDeleteYesButton()->fireClick();
        }
        frame();
        // After any screen action, the list, its selection, the store's current player and the
        // loaded level must all agree. After "create Dee", for example, Dee is current with 0,
        // even though Bob's 13 was loaded before.
        if (action != "play") {
            EXPECT_EQ(listed(screen), step.names);
            ASSERT_NE(screen->getList()->getSelectedItem(), nullptr);
            EXPECT_EQ(static_cast<cPlayerSetupScreen::PlayerItem*>(screen->getList()->getSelectedItem())->getName().toUtf8(),
                      step.current);
            EXPECT_EQ(prefs->getUserName(prefs->getCurrentUser()).toUtf8(), step.current);
            EXPECT_EQ(userData->highestUnlockedLevel, step.unlocked.at(step.current));
            // Only the first player earned the trophy.
            EXPECT_EQ(trophies->entries[u32(eTrophy::FIRST_CUSTOMER)].earned, std::string(step.current) == "Ann");
        }
        // Every step, "play" included, is checked against a fresh read of the disk.
        const sStored stored = reload();
        EXPECT_EQ(stored.names, step.names);
        EXPECT_EQ(stored.current, step.current);
        EXPECT_EQ(stored.unlocked, step.unlocked);
        // Puts the played level back after reload dropped it. Ann's 7 is still only in memory when
        // "select Bob" runs, so that step proves the leaving player is saved first.
        if (action == "play") userData->highestUnlockedLevel = step.level;
    }
    // Only one step creates a player; selects and deletes must not count as creations.
    EXPECT_EQ(menu.creations, 1);
}

// With a single player, Delete is disabled, and pressing Yes with no delete panel open must not
// remove her: the disk still holds Ann at 5.
TEST_F(PlayerProfilesTest, TheLastPlayerCannotBeDeleted) {
    seed({{"Ann", 5}});
    cPlayerSetupScreen* screen = makeScreen();
    EXPECT_FALSE(screen->getDeleteButton()->isEnabled());
    screen->getDeleteYesButton()->fireClick();
    frame();
    EXPECT_EQ(listed(screen), std::vector<std::string>{"Ann"});
    const sStored stored = reload();
    EXPECT_EQ(stored.names, std::vector<std::string>{"Ann"});
    EXPECT_EQ(stored.unlocked.at("Ann"), 5);
}

// ---- names ----

struct sNameCase {
    const char* typed;
    std::vector<std::string> names;
    // Whether the name collided: refused names play ERROR and open the exist panel. Blank names
    // are not refused; they only leave the list as it was.
    bool refused;
};

TEST_F(PlayerProfilesTest, ANameIsCreatedUnlessItIsTakenAfterTrimmingOrBlank) {
    const std::vector<sNameCase> cases = {
        {"ann", {"Ann", "ann"}, false},
        {"Ann", {"Ann"}, true},
        {"  Ann  ", {"Ann"}, true},
        {"   ", {"Ann"}, false},
        {"", {"Ann"}, false},
        {" Bo b ", {"Ann", "Bo b"}, false},
        // The box takes neither half of a character beyond 16 bits.
        {"Z\U0001F600z", {"Ann", "Zz"}, false},
    };
    // Seeded once: each case must end with Ann alone for the next one.
    seed({{"Ann", 5}});
    for (const sNameCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // A new screen for each case, released at the end of the loop.
        cPlayerSetupScreen* screen = makeScreen();
        // Cleared so only this case's sounds are compared.
        menu.sounds.clear();
        createThroughPanel(screen, c.typed);
        EXPECT_EQ(listed(screen), c.names);
        EXPECT_EQ(reload().names, c.names);
        EXPECT_EQ(menu.sounds, c.refused ? std::vector<std::string>{"ERROR"} : std::vector<std::string>{});
        EXPECT_EQ(screen->getExistPanel()->isVisible(), c.refused);
        // An accepted name closes every window; a refused one leaves the exist panel on top.
        EXPECT_EQ(menu.windows->getTopWindow(), c.refused ? screen->getExistPanel() : nullptr);
        // The box is emptied whether the name was taken or refused.
        EXPECT_TRUE(screen->getNameBox()->getText().isEmpty());
        if (c.refused) {
            // The new panel comes back for another name.
            screen->getExistOkButton()->fireClick();
            frame();
            EXPECT_EQ(menu.windows->getTopWindow(), screen->getNewPanel());
            EXPECT_TRUE(screen->getNewPanel()->isVisible());
            screen->getNewCancelButton()->fireClick();
            frame();
            EXPECT_TRUE(menu.windows->isEmpty());
        }
        // Back to Ann alone for the next case.
        if (c.names.size() > 1) {
            screen->show(false);
            pick(screen, c.names[1]);
            screen->getDeleteButton()->fireClick();
            screen->getDeleteYesButton()->fireClick();
            frame();
        }
        // Releasing the screen and running a frame leaves the root clear before the next case
        // builds its screen.
        UI::releaseControl(screen);
        frame();
    }
}

// The name is saved with its tags, and both the list item and the delete panel show it with tag
// parsing off. The new player is current, so Delete asks about "<b>Zed</b>".
TEST_F(PlayerProfilesTest, ANameWithMarkupIsStoredAndShownAsTyped) {
    seed({{"Ann", 5}});
    cPlayerSetupScreen* screen = makeScreen();
    createThroughPanel(screen, "<b>Zed</b>");
    const std::vector<std::string> expected = {"Ann", "<b>Zed</b>"};
    EXPECT_EQ(reload().names, expected);
    // Shown again so the list is built from the store that now holds both names.
    screen->show(false);
    ASSERT_EQ(listed(screen), expected);
    cPlayerSetupScreen::PlayerItem* item =
        static_cast<cPlayerSetupScreen::PlayerItem*>(screen->getList()->getItems()[1]);
    EXPECT_FALSE(item->getNameText()->isParseTags());
    EXPECT_EQ(item->getNameText()->getText().toUtf8(), "<b>Zed</b>");
    screen->getDeleteButton()->fireClick();
    frame();
    EXPECT_FALSE(screen->getDeleteNameText()->isParseTags());
    EXPECT_EQ(screen->getDeleteNameText()->getText().toUtf8(), "<b>Zed</b>");
}

// Letters are 10 px wide and the limit is 115, so the box keeps 11 of the 16 typed: 11 × 10 = 110
// fits, while a 12th letter would make 120.
TEST_F(PlayerProfilesTest, ATypedNameStopsAtTheBoxWidthAndCancelDropsIt) {
    seed({{"Ann", 5}});
    cPlayerSetupScreen* screen = makeScreen();
    createThroughPanel(screen, "Abcdefghijklmnop");
    EXPECT_EQ(reload().names, (std::vector<std::string>{"Ann", "Abcdefghijk"}));

    screen->show(false);
    // Text typed but never confirmed is dropped by Cancel, and the disk keeps only the two earlier
    // names.
    screen->getNewButton()->fireClick();
    frame();
    focus(screen->getNameBox());
    type("Cyd");
    screen->getNewCancelButton()->fireClick();
    frame();
    EXPECT_TRUE(screen->getNameBox()->getText().isEmpty());
    EXPECT_EQ(reload().names, (std::vector<std::string>{"Ann", "Abcdefghijk"}));
}

// ---- button states ----

struct sButtonCase {
    // common is the [COMMON] body of the layout; players is how many players are seeded.
    const char* common;
    int players;
    bool canCreate;
    bool canDelete;
};

// With a maximum of 3, New is enabled below it and off at it. A maximum of 0, or none given,
// disables New. Delete needs at least two players.
TEST_F(PlayerProfilesTest, NewNeedsRoomBelowTheMaximumAndDeleteASecondPlayer) {
    const std::vector<sButtonCase> cases = {
        {"max_user_count = 3\n", 1, true, false}, {"max_user_count = 3\n", 2, true, true},
        {"max_user_count = 3\n", 3, false, true}, {"max_user_count = 0\n", 2, false, true},
        {"", 1, false, false},
    };
    for (const sButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.common) + std::to_string(c.players) + " players");
        // Replaced before makeScreen, because init reads the layout.
        resources->addIni("config/menu/screen_player_setup.ini", setupLayout(c.common));
        while (prefs->getUserCount() > 0) prefs->removeUser(0);
        std::vector<std::pair<std::string, i32>> players;
        for (int i = 0; i < c.players; ++i) players.push_back({"P" + std::to_string(i), 0});
        seed(players);
        cPlayerSetupScreen* screen = makeScreen();
        // Both enabled and active are checked, so a button must take clicks as well as look
        // usable.
        EXPECT_EQ(screen->getNewButton()->isEnabled(), c.canCreate);
        EXPECT_EQ(screen->getNewButton()->isActive(), c.canCreate);
        EXPECT_EQ(screen->getDeleteButton()->isEnabled(), c.canDelete);
        EXPECT_EQ(screen->getDeleteButton()->isActive(), c.canDelete);
        UI::releaseControl(screen);
        frame();
    }
}

// The same screen must enable New again once a delete brings the count below the maximum of 3.
TEST_F(PlayerProfilesTest, DeletingAtTheMaximumEnablesNewAgain) {
    resources->addIni("config/menu/screen_player_setup.ini", setupLayout("max_user_count = 3\n"));
    seed({{"Ann", 1}, {"Bob", 2}, {"Cy", 3}});
    cPlayerSetupScreen* screen = makeScreen();
    EXPECT_FALSE(screen->getNewButton()->isEnabled());
    pick(screen, "Bob");
    screen->getDeleteButton()->fireClick();
    screen->getDeleteYesButton()->fireClick();
    frame();
    EXPECT_TRUE(screen->getNewButton()->isEnabled());
    EXPECT_EQ(screen->getPlayerCount(), 2);
}

// A damaged store whose current index names nobody still gives a selected, current player.
TEST_F(PlayerProfilesTest, ACurrentIndexOutOfRangeFallsBackToTheFirstPlayer) {
    // The store names index 9 with only two players; building the screen must make index 0 current
    // and load Ann's 5.
    seed({{"Ann", 5}, {"Bob", 12}});
    prefs->setCurrentUser(9);
    cPlayerSetupScreen* screen = makeScreen();
    ASSERT_NE(screen->getList()->getSelectedItem(), nullptr);
    EXPECT_EQ(prefs->getCurrentUser(), 0);
    EXPECT_EQ(userData->highestUnlockedLevel, 5);
}

// ---- the shipped layouts ----

std::string shippedFile(const std::string& relative) {
    // Reads the whole file as bytes. A missing file gives an empty string, which the layout loop
    // asserts against.
    std::ifstream file(std::string(PV_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Pictures stand in at their shipped sizes; curves are left out, so the panels open at once.
TEST_F(PlayerProfilesTest, TheShippedLayoutsBuildScreensThatTakeANameTypedByThePlayer) {
    namespace fs = std::filesystem;
    // Each shipped picture is registered at its real size, read from its PNG header.
    for (const char* folder : {"common", "menu/profiles"}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(std::string(PV_SOURCE_DIR) + "/assets/" + folder)) {
            if (entry.path().extension() != ".png") continue;
            const std::string header = shippedFile(std::string(folder) + "/" + entry.path().filename().string());
            // The width and height words end at byte 24.
            ASSERT_GE(header.size(), 24u);
            auto word = [&](std::size_t at) {
                const unsigned char* b = reinterpret_cast<const unsigned char*>(header.data()) + at;
                // PNG stores the width at offset 16 and the height at 20, as big-endian 32-bit
                // words.
                return i32(b[0]) << 24 | i32(b[1]) << 16 | i32(b[2]) << 8 | i32(b[3]);
            };
            resources->addTexture(std::string(folder) + "/" + entry.path().filename().string(), word(16), word(20));
        }
    }
    // The shipped layouts replace the made-up ones the fixture added.
    for (const char* ini : {"config/menu/screen_player_setup.ini", "config/menu/screen_player_setup_start.ini"}) {
        const std::string text = shippedFile(ini);
        ASSERT_FALSE(text.empty()) << ini;
        resources->addIni(ini, text);
    }

    cPlayerSetupStartScreen* start = new cPlayerSetupStartScreen(root(), menu);
    start->init();
    start->show(false);
    frame();
    // The shipped start layout has no curves here, so after one frame the start screen has closed
    // and the main screen has been asked for.
    enterName(start->getNameBox(), "Ann");
    frame();
    EXPECT_EQ(menu.mainScreens, 1);

    cPlayerSetupScreen* screen = makeScreen();
    frame();
    // The shipped layout allows 6 players; with only Ann stored, New is enabled.
    EXPECT_EQ(screen->getMaxUserCount(), 6);
    EXPECT_TRUE(screen->getNewButton()->isEnabled());
    createThroughPanel(screen, "Bob");
    EXPECT_EQ(reload().names, (std::vector<std::string>{"Ann", "Bob"}));
}

// ---- the first run ----

TEST_F(PlayerProfilesTest, TheStartScreenGoesOnOnlyWithANameAndAfterItHasClosed) {
    cPlayerSetupStartScreen* start = new cPlayerSetupStartScreen(root(), menu);
    start->init();
    start->show(false);
    frame();

    // A blank name keeps the start screen open and creates nobody.
    enterName(start->getNameBox(), "   ");
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(prefs->getUserCount(), 0u);

    // A leftover level of 9 shows that the new player starts from nothing.
    userData->highestUnlockedLevel = 9;
    enterName(start->getNameBox(), "  Ann ");
    EXPECT_EQ(menu.creations, 1);
    EXPECT_EQ(userData->highestUnlockedLevel, 0);
    // The later frames carry the screen past its 0.1 s disappear curve; only then is the main
    // screen shown.
    EXPECT_EQ(menu.mainScreens, 0) << "the screen is still closing";
    frame(50);
    frame(100);
    EXPECT_FALSE(start->isVisible());
    EXPECT_EQ(menu.mainScreens, 1);
    const sStored stored = reload();
    EXPECT_EQ(stored.names, std::vector<std::string>{"Ann"});
    // The typed name is stored trimmed, as "Ann".
    EXPECT_EQ(stored.current, "Ann");
}

}  // namespace
