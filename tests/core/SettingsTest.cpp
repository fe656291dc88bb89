/*
 * Checks how settings, the local-storage version check and its cleanup behave against a temporary
 * folder tree. Shipped files go under "assets", the per-user folder is "data/Plattervale" and the
 * shared folder is "state/Plattervale". Each test writes its files first and then builds a file
 * manager with makeManager, because the manager indexes what is on disk when it starts. The log
 * capture from SetUp records every line, so tests can check what was logged and at which level.
 * The checks cover override order, which folders get emptied, how symbolic links are handled, bad
 * game folder names and a version file that cannot be written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSystemFixture.h"
#include "TestSupport.h"
#include "core/FileManager.h"
#include "core/Log.h"
#include "core/LogHook.h"
#include "core/Settings.h"
#include "core/StartupConfig.h"
#include "core/VersionCheck.h"

namespace {

using fsfixture::FileSystemTest;
using testsupport::LoggedLine;
using testsupport::loggedLines;

// True when the "game" channel recorded exactly this text at this level since the capture was last
// cleared.
bool logged(eLogLevel level, const std::string& text) { return testsupport::wasLogged("game", level, text); }

class SettingsTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        testsupport::captureLog();
    }
    // The manager is released before the base teardown so it no longer holds the folder tree that
    // the base fixture tears down.
    void TearDown() override {
        m_files.reset();
        FileSystemTest::TearDown();
    }
    // The "data" and "state" roots stand for the user and common folders, with the game folder
    // name below each of them.
    void userFile(const std::string& name, const std::string& bytes) { writeFile("data/Plattervale/" + name, bytes); }
    void commonFile(const std::string& name, const std::string& bytes) { writeFile("state/Plattervale/" + name, bytes); }
    bool userExists(const std::string& name) const { return fsfixture::fs::exists(userFolder() + name); }
    bool commonExists(const std::string& name) const {
        return fsfixture::fs::exists(m_root + "/state/Plattervale/" + name);
    }

    // Null between cases; each case resets it before changing files so the next manager indexes
    // the new state.
    std::unique_ptr<cFileManager> m_files;
};

TEST_F(SettingsTest, UserValuesOverDefaults) {
    writeFile("assets/config/config.ini",
              "[Game]\r\nlanguage = en\r\n[Graphics]\r\nwidth = 800\r\nheight = 600\r\ndepth = 32\r\n"
              "[Sound]\r\nmusic_volume = 70\r\n");
    // "height =" is present but empty, and "[Debug]" exists only here, so this file covers both
    // the override and the gap-filling rules.
    const std::string user = "[Graphics]\r\nwidth = 1024\r\nheight =\r\n[Debug]\r\nextra = 1\r\n";
    struct Case {
        const char* section;
        const char* key;
        const char* withUserFile;
        const char* withoutUserFile;
    } cases[] = {
        {"Graphics", "width", "1024", "800"},   // in both: the user's
        {"Graphics", "height", "600", "600"},   // empty in the user file: the default
        {"Graphics", "depth", "32", "32"},      // only a default
        {"Debug", "extra", "1", ""},            // only the user's
        {"Sound", "music_volume", "70", "70"},
        {"Sound", "missing", "", ""},
        {"graphics", "width", "", ""},          // names are case-sensitive
    };
    // The same table runs once with the user file and once without it. The "without" column shows
    // what the shipped defaults alone give, for example Graphics/width 800 instead of 1024.
    for (bool withUser : {true, false}) {
        SCOPED_TRACE(withUser ? "with user:config.ini" : "without user:config.ini");
        // The old manager goes before the user file changes, so makeManager below indexes the file
        // as it now is.
        m_files.reset();
        if (withUser) userFile("config.ini", user);
        else fsfixture::fs::remove(userFolder() + "config.ini");
        m_files = makeManager();
        loggedLines().clear();
        cSettings settings;
        // Building cSettings fills the iSettings slot; the slot is emptied again when `settings`
        // goes out of scope at the end of the iteration, which the check after the loop relies on.
        EXPECT_EQ(iSettings::getInstance(), &settings);
        EXPECT_TRUE(logged(LEVEL_NOTICE, "  open settings files"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.section) + "/" + c.key);
            EXPECT_EQ(settings.get(LMH::String(c.section), LMH::String(c.key)).toUtf8(),
                      withUser ? c.withUserFile : c.withoutUserFile);
        }
    }
    // Both cSettings objects from the loop are gone, so the singleton slot must be empty again.
    EXPECT_EQ(iSettings::getInstance(), nullptr);
}

TEST_F(SettingsTest, VersionCheck) {
    const std::string kUpToDate = "  local storage is up-to-date.\r\n";
    const std::string kOutOfDate = "  local storage is out of date, perform cleanup.\r\n";
    const std::string kUnknown = "  cannot determine the version of local storage, perform cleanup.\r\n";
    const char* const kNone = nullptr;
    struct Case {
        const char* what;
        const char* shipped;  // config/version.ini, or none
        const char* stored;   // user:version.ini, or none
        bool userCleaned;
        bool commonCleaned;
        eLogLevel level;
        // When this is empty the test requires that nothing at all was logged, not just that this
        // particular line is absent.
        std::string line;  // empty: nothing logged
    } cases[] = {
        {"same version, other case", "[UserData]\r\nversion = A7\r\n", "[UserData]\r\nversion = a7\r\n", false, false,
         LEVEL_NOTICE, kUpToDate},
        {"other version", "[UserData]\r\nversion = 1.1\r\n", "[UserData]\r\nversion = 1.0\r\n", true, false,
         LEVEL_WARNING, kOutOfDate},
        {"no shipped version file", kNone, "[UserData]\r\nversion = 1.0\r\n", false, false, LEVEL_NOTICE, ""},
        {"no stored version file", "[UserData]\r\nversion = 1.1\r\n", kNone, false, true, LEVEL_WARNING, kUnknown},
        {"stored version file unreadable", "[UserData]\r\nversion = 1.1\r\n", "[ ]\r\n", true, false, LEVEL_WARNING,
         kOutOfDate},
    };
    // Each row is one combination of shipped and stored version files. The expected result is
    // which folder gets emptied: a version mismatch or an unreadable stored file empties the user
    // folder, a missing stored file empties the common one, and a version that differs only in
    // letter case counts as up to date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_files.reset();
        std::error_code ignored;
        // Both roots and the shipped version file are removed so that no case sees files left by
        // the one before.
        fsfixture::fs::remove_all(m_root + "/data", ignored);
        fsfixture::fs::remove_all(m_root + "/state", ignored);
        fsfixture::fs::remove(path("assets/config/version.ini"), ignored);
        if (c.shipped) writeFile("assets/config/version.ini", c.shipped);
        if (c.stored) userFile("version.ini", c.stored);
        // The save, the nested cache file and the two common files are the markers that show
        // whether each folder was emptied, including its subfolders.
        userFile("data.fnsv", "save");
        userFile("texcache/a.bin", "cache");
        commonFile("shared.dat", "shared");
        commonFile("deep/er.dat", "shared");
        m_files = makeManager();
        loggedLines().clear();

        // Runs against the manager just built; the log is cleared first so only this call's lines
        // are checked.
        checkLocalStorageVersion();

        EXPECT_EQ(userExists("data.fnsv"), !c.userCleaned);
        EXPECT_EQ(userExists("texcache/a.bin"), !c.userCleaned);
        EXPECT_EQ(commonExists("shared.dat"), !c.commonCleaned);
        EXPECT_EQ(commonExists("deep/er.dat"), !c.commonCleaned);
        if (c.line.empty()) {
            EXPECT_TRUE(loggedLines().empty());
        } else {
            EXPECT_TRUE(logged(c.level, c.line));
        }
        // After any clean the shipped version file is copied into the user folder, even when only
        // the common folder was emptied. The manager's index must reflect both the copied file and
        // the removed save.
        if (c.userCleaned || c.commonCleaned) {
            EXPECT_EQ(readDisk(userFolder() + "version.ini"), c.shipped);
            // The index follows the disk.
            EXPECT_TRUE(m_files->exists(LMH::String("user:version.ini")));
            EXPECT_EQ(m_files->exists(LMH::String("user:data.fnsv")), !c.userCleaned);
        } else if (c.stored) {
            EXPECT_EQ(readDisk(userFolder() + "version.ini"), c.stored);
        }
    }
}

// The clean of "user:" runs while the "game" channel writes "user:game.log": the channel keeps
// its file, and later lines land in it.
TEST_F(SettingsTest, CleanKeepsTheLogChannelsWriting) {
    // Set before the log manager is built below, so its channels are created under this mask.
    cPlatformConfig::getStartupConfig().logMask = 2;
    writeFile("assets/config/version.ini", "[UserData]\r\nversion = 2\r\n");
    userFile("version.ini", "[UserData]\r\nversion = 1\r\n");
    userFile("old.dat", "x");
    m_files = makeManager();
    {
        // The log manager lives only inside this block, so its files are flushed and closed before
        // they are read back below.
        cLogManager logs;
        logs.getLog(LMH::String("game"), true)->write(LEVEL_NOTICE, LMH::String("before the clean"));
        logs.getLog(LMH::String("Sound"), true);
        // Version "1" against the shipped "2" empties the user folder, which also holds game.log,
        // while the game channel has the file open.
        checkLocalStorageVersion();
        logs.getLog(LMH::String("game"))->write(LEVEL_NOTICE, LMH::String("after the clean"));
        logs.getLog(LMH::String("Sound"))->write(LEVEL_NOTICE, LMH::String("sound after"));
    }
    EXPECT_FALSE(userExists("old.dat"));
    const std::string game = readDisk(userFolder() + "game.log");
    EXPECT_NE(game.find("before the clean"), std::string::npos);
    // The warning itself goes through the game channel and must land in the same file, between the
    // two notices.
    EXPECT_NE(game.find("\tWARNING\t  local storage is out of date, perform cleanup.\r\n"), std::string::npos);
    EXPECT_NE(game.find("after the clean"), std::string::npos);
    // The "Sound" channel writes to "sound.log"; it must also survive the clean and write
    // afterwards.
    EXPECT_NE(readDisk(userFolder() + "sound.log").find("sound after"), std::string::npos);
}

// The game folder's name goes after the XDG folders, and the version check empties what that
// gives: a name that is no plain folder name stops the start, and nothing outside is touched.
TEST_F(SettingsTest, GameFolderThatIsNoPlainNameStopsTheStart) {
    writeFile("assets/config/version.ini", "[UserData]\r\nversion = 2\r\n");
    writeFile("data/Other/save.dat", "theirs");
    writeFile("state/Other/shared.dat", "theirs");
    writeFile("home/notes.txt", "mine");
    // None of them reaches above the test's own folder, even where the check is missing.
    const std::string names[] = {".",  "..",         " ..\r\n", "Studio/Game", "a\\..\\..", "",
                                 "\xEF\xBB\xBF", "Pl\x01vale", "Pl\x7Fvale", "Pl\xC2\x85vale"};
    // Every name must fail in the same way. The folders "Other" and "home" sit beside the game
    // folders and must come through untouched, whether or not the version check runs.
    for (const std::string& name : names) {
        SCOPED_TRACE("app.path \"" + name + "\"");
        writeFile("assets/config/app.path", name);
        // messageOf runs the lambda and returns the text of the exception it throws; here the
        // fault is expected while the manager is being built or during the check.
        const std::string message = testsupport::messageOf([&] {
            m_files = makeManager();
            checkLocalStorageVersion();
        });
        m_files.reset();
        // rfind with position 0 checks that the message starts with this text; the rest of the
        // message is free.
        EXPECT_EQ(message.rfind("Can't determine game folder: \"config/app.path\" must hold one folder name", 0), 0u)
            << message;
        EXPECT_EQ(readDisk(path("data/Other/save.dat")), "theirs");
        EXPECT_EQ(readDisk(path("state/Other/shared.dat")), "theirs");
        EXPECT_EQ(readDisk(path("home/notes.txt")), "mine");
        // The failed start must not leave a half-built manager registered as the instance.
        EXPECT_EQ(iFileManager::getInstance(), nullptr);
    }
}

// A symbolic link in a folder the version check empties goes itself; what it points at stays.
TEST_F(SettingsTest, CleanRemovesLinksNeverWhatTheyPointAt) {
    struct Case {
        const char* what;
        const char* folder;  // the cleaned one
        const char* stored;  // user:version.ini, or none
    } cases[] = {
        {"user folder, other version", "data/Plattervale/", "[UserData]\r\nversion = 1\r\n"},
        {"common folder, no stored version", "state/Plattervale/", nullptr},
    };
    writeFile("assets/config/version.ini", "[UserData]\r\nversion = 2\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_files.reset();
        std::error_code ignored;
        // The link targets live under "outside", which is also rebuilt each time so the "keep"
        // checks see fresh files.
        for (const char* folder : {"data", "state", "outside"}) fsfixture::fs::remove_all(path(folder), ignored);
        if (c.stored) userFile("version.ini", c.stored);
        writeFile("outside/folder/keep.txt", "keep");
        writeFile("outside/file.txt", "keep");
        const std::string cleaned = path(c.folder);
        writeFile(std::string(c.folder) + "sub/own.dat", "own");
        // Links sit both at the top of the cleaned folder and one level down, so the clean has to
        // deal with them at every depth.
        fsfixture::fs::create_directory_symlink(path("outside/folder"), cleaned + "folder-link");
        fsfixture::fs::create_directory_symlink(path("outside/folder"), cleaned + "sub/deeper-link");
        fsfixture::fs::create_symlink(path("outside/file.txt"), cleaned + "file-link");
        m_files = makeManager();

        checkLocalStorageVersion();

        EXPECT_EQ(readDisk(path("outside/folder/keep.txt")), "keep");
        EXPECT_EQ(readDisk(path("outside/file.txt")), "keep");
        // symlink_status examines the link itself rather than its target, so the check fails if a
        // link is still there even though its target also still exists.
        for (const char* gone : {"folder-link", "sub/deeper-link", "file-link", "sub/own.dat"})
            EXPECT_FALSE(fsfixture::fs::exists(fsfixture::fs::symlink_status(cleaned + gone))) << gone;
    }
}

// A version file that can't be written is retried and then given up without an exception.
TEST_F(SettingsTest, CopyOfTheVersionFileGivesUpQuietly) {
    writeFile("assets/config/version.ini", "[UserData]\r\nversion = 2\r\n");
    // A folder where version.ini should be makes every attempt to write the file fail.
    fsfixture::fs::create_directories(userFolder() + "version.ini");
    m_files = makeManager();
    // The failures must be handled inside copyVersionFile; no exception may reach the caller.
    EXPECT_NO_THROW(copyVersionFile());
    EXPECT_TRUE(fsfixture::fs::is_directory(userFolder() + "version.ini"));
    size_t failures = 0;
    // Each Debug::Exception logs this header line when it is built, so counting the headers counts
    // the failed attempts that raised one.
    for (const LoggedLine& line : loggedLines()) failures += line.text == "Game has thrown an error:";
    EXPECT_EQ(failures, 11u);
}

}  // namespace
