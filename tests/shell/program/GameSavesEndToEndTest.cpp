// The game's own entry in this process, started over saves a player could find after a crash or
// a bad disk: both copies of the save unreadable, and a current-player index that names nobody.
// Each run also shows what a start leaves in the scratch home and writes to its log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "InProcessGame.h"
#include "ShellLoops.h"
#include "core/FileManager.h"
#include "core/Prefs.h"
#include "host/HostFolders.h"
#include "progress/UserData.h"
#include "shell/GeneralLoop.h"
#include "shell/MenuLoop.h"
#include "ui/Button.h"
#include "ui/CommonDialogs.h"
#include "ui/Text.h"

namespace {

using inprocess::cInProcessGame;

const u32 kSavesFrameStep = 100;
// A guard several times what a working run takes.
const int kSavesScreenFrames = 1500;

bool savesHaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

std::string savesReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folder as the message shows it: "//" for '/', "~" for the home folder.
std::string savesDiskFolder(std::string shown) {
    std::string folder;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        folder += shown[i];
        if (shown[i] == '/' && i + 1 < shown.size() && shown[i + 1] == '/') ++i;
    }
    if (!folder.empty() && folder[0] == '~') folder = Host::homeDirectory() + folder.substr(1);
    return folder;
}

// The text's last laid-out line, as UTF-8.
std::string savesLastLine(UI::cText& text) {
    text.getTextSize();
    const std::vector<UI::sTextItem>& items = text.getItems();
    const u32 last = text.getLines().empty() ? 0 : u32(text.getLines().size() - 1);
    LMH::String line;
    for (const UI::sTextItem& item : items)
        if (item.lineIndex == last && item.kind == 0 && item.code != 10 && item.code != 13) line += LMH::Unit(item.code);
    return line.toUtf8();
}

// What every start in a scratch home must leave: no documents or desktop folder made, and a log
// that names what draws (OpenGL) and no part of another system.
void expectStartLeftNoFoldersAndPlainLog(const std::string& userFolder) {
    for (int index : {2, 3}) {
        const std::string folder = Host::userFolder(index);
        ASSERT_FALSE(folder.empty());
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " was made by the start";
    }
    const std::string log = savesReadFile(userFolder + "game.log");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.find("OpenGL"), std::string::npos) << log;
    EXPECT_EQ(log.find("Direct"), std::string::npos) << log;
}

// Neither copy of the save can be read: one message tells the player where the damaged save is
// kept, alone on the menu, with the folder on one line after the word before it; once closed the
// first-run screen comes and the message doesn't come back, and the kept copy is where it said.
TEST(GameSaves, AnUnreadableSaveIsToldOnceOnTheFirstScreen) {
    if (!savesHaveDisplay()) GTEST_SKIP() << "needs an X display";
    cInProcessGame game({});
    game.setFrameStep(kSavesFrameStep);
    const std::string damaged = "UGDC" + std::string(16, '\x5a') + "no payload of any save";
    ASSERT_TRUE(game.addUserFiles({{"data.fnsv", damaged}, {"temp_data.fnsv", damaged}})) << game.getError();
    std::string userFolder;
    std::string shownFolder;
    const bool ran = game.run([&] {
        userFolder = iFileManager::getInstance()->getUserFolder().toUtf8();
        cGeneralLoop& general = *cGeneralLoop::getInstance();
        MessagePanel& message = *general.getMessagePanel();
        const auto told = [&message] { return message.isVisible() && message.isIdle(); };
        ASSERT_TRUE(game.stepUntil(told, kSavesScreenFrames)) << "the player was never told";
        ASSERT_TRUE(shellloops::isRunning(LOOP_MENU));
        cMenuLoop& menu = *cMenuLoop::getInstance();
        ASSERT_NE(menu.getStartScreen(), nullptr);
        EXPECT_FALSE(menu.getStartScreen()->isVisible()) << "the first-run screen shows with the message";
        EXPECT_FALSE(menu.isActive()) << "the screen under the message takes input";
        EXPECT_EQ(iPrefs::getInstance()->getUserCount(), 0u);

        const std::string text = message.getText()->getText().toUtf8();
        EXPECT_NE(text.find("saved players could not be read"), std::string::npos) << text;
        // "in" holds to the folder with a no-break space.
        const std::string kept = std::string("kept as ") + kDamagedSaveName + "\nin\xc2\xa0";
        const std::size_t at = text.find(kept);
        ASSERT_NE(at, std::string::npos) << text;
        shownFolder = savesDiskFolder(text.substr(at + kept.size()));
        EXPECT_EQ(shownFolder, userFolder);
        // As laid out: the last line is "in" and the whole folder, each "//" drawn as one '/'.
        std::string drawnFolder = text.substr(at + kept.size());
        for (std::size_t slash = drawnFolder.find("//"); slash != std::string::npos; slash = drawnFolder.find("//", slash + 1))
            drawnFolder.erase(slash, 1);
        EXPECT_EQ(savesLastLine(*message.getText()), "in\xc2\xa0" + drawnFolder) << text;

        message.getButton()->fireClick();
        ASSERT_TRUE(game.stepUntil([&] { return !message.isVisible() && menu.isActive(); }, kSavesScreenFrames))
            << "the message never closed";
        ASSERT_TRUE(game.stepUntil([&] { return menu.getStartScreen()->isVisible(); }, kSavesScreenFrames))
            << "the first-run screen never came";
        EXPECT_EQ(general.getCursorDepth(), 0u);
        // Once: the rest of the run goes on without it.
        for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(game.step());
        EXPECT_FALSE(message.isVisible());
        EXPECT_TRUE(menu.getStartScreen()->isVisible());
    });
    ASSERT_TRUE(ran) << game.getError();
    ASSERT_FALSE(shownFolder.empty());
    EXPECT_EQ(savesReadFile(shownFolder + kDamagedSaveName), damaged);
    expectStartLeftNoFoldersAndPlainLog(userFolder);
}

// A save whose current-player index names nobody: the first player is current from the start, with
// their own progress, not the shared record.
TEST(GameSaves, ACurrentPlayerIndexThatNamesNobodyTakesTheFirstPlayer) {
    if (!savesHaveDisplay()) GTEST_SKIP() << "needs an X display";
    cInProcessGame game({"Ann", "Bob"});
    game.setFrameStep(kSavesFrameStep);
    ASSERT_TRUE(game.addProgress([](cUserData& data) { data.highestUnlockedLevel = 7; })) << game.getError();
    ASSERT_TRUE(game.changeSave([](iPrefs& prefs) { prefs.setCurrentUser(5); })) << game.getError();
    std::string userFolder;
    const bool ran = game.run([&] {
        userFolder = iFileManager::getInstance()->getUserFolder().toUtf8();
        ASSERT_TRUE(game.stepUntil([] { return shellloops::mainScreenShown() != nullptr; }, kSavesScreenFrames))
            << "the main menu never came";
        iPrefs& prefs = *iPrefs::getInstance();
        ASSERT_EQ(prefs.getUserCount(), 2u);
        EXPECT_EQ(prefs.getCurrentUser(), 0);
        EXPECT_EQ(prefs.getUserName(-2).toUtf8(), "Ann");
        EXPECT_EQ(cUserData::getInstance()->highestUnlockedLevel, 7);
        EXPECT_EQ(cGeneralLoop::getInstance()->getMessagePanel()->isVisible(), false);
    });
    ASSERT_TRUE(ran) << game.getError();
    EXPECT_TRUE(game.readProgress([](const cUserData& data) { EXPECT_EQ(data.highestUnlockedLevel, 7); }))
        << game.getError();
    expectStartLeftNoFoldersAndPlainLog(userFolder);
}

}  // namespace
