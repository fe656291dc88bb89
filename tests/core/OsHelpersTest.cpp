/*
 * Tests the OS helper functions against a real file system. Covered are path normalization and
 * splitting, folder creation and modes, file tests, copying, renaming and listing. Also covered:
 * resolving the user's special folders from HOME, the XDG variables and user-dirs.dirs, the
 * derived machine id and the system version string. Folder tests work in a temporary folder from
 * TempFolderTest reached through path(), and SpecialFolders points HOME there as well.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/OsHelpers.h"

namespace {

namespace fs = std::filesystem;

using LMH::String;

using testsupport::utf8;

// Binary mode with truncation, so the file holds exactly these bytes.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps only the permission bits, or -1 when stat fails, so a missing path differs from any mode.
int modeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

using TempFolder = testsupport::TempFolderTest;

// ---- paths --------------------------------------------------------------------------------

TEST(OsPaths, NormalizeFoldsSeparatorRunsAndCase) {
    // normalizePath gives a lookup key: each run of slashes and backslashes becomes one '/', and
    // ASCII letters are lowered. normalizeDiskPath folds separators the same way but keeps case. A
    // leading pair of backslashes collapses to one '/' too.
    const struct {
        const char* in;
        const char* key;
        const char* disk;
    } cases[] = {
        {"Data\\Sub//File.PNG", "data/sub/file.png", "Data/Sub/File.PNG"},
        {"a\\/\\b", "a/b", "a/b"},
        {"/Home/User/", "/home/user/", "/Home/User/"},
        {"\\\\Server\\Share", "/server/share", "/Server/Share"},
        {"", "", ""},
        {"NoSeparators", "noseparators", "NoSeparators"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(normalizePath(String(c.in))), c.key) << c.in;
        EXPECT_EQ(utf8(normalizeDiskPath(String(c.in))), c.disk) << c.in;
    }
    // Only ASCII letters change case.
    EXPECT_EQ(utf8(normalizePath(String::fromUtf8("Ä/ß\\É"))), "Ä/ß/É");
}

// getDirectory keeps the text before the last '/' or ':' and drops that character, so "/x" gives
// "" and "dir/" gives "dir". In these rows isDrivePath holds only for paths that begin with '/'.
TEST(OsPaths, GetDirectoryAndDrivePath) {
    const struct {
        const char* in;
        const char* directory;
        bool drive;
    } cases[] = {
        {"/game/app", "/game", true},
        {"file.txt", "", false},
        {"c:/game/app.exe", "c:/game", false},
        {"a\\b/c", "a\\b", false},
        {"c:file", "c", false},
        {"/x", "", true},
        {"dir/", "dir", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(getDirectory(String(c.in))), c.directory) << c.in;
        EXPECT_EQ(isDrivePath(String(c.in)), c.drive) << c.in;
    }
}

// The folder is checked against the target of /proc/self/exe: the running program's folder with a
// trailing '/' and its case kept, and the program file must exist inside it.
TEST(OsPaths, ModuleDirectoryIsTheProgramsFolderWithCaseKept) {
    const String folder = getModuleDirectory();
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(utf8(folder), program.parent_path().string() + "/");
    EXPECT_TRUE(fileExists(folder + String::fromUtf8(program.filename().string())));
}

// ---- folders and files ----------------------------------------------------------------------

class OsFolders : public TempFolder {};

// With true the folders are made 0700. With the default they come out 0755 under the umask of 022,
// which is set here and put back at once. Backslashes and doubled separators in the second path
// still yield three nested folders.
TEST_F(OsFolders, CreateDirectoryTreeMakesEveryMissingFolder) {
    const mode_t savedMask = ::umask(022);
    createDirectoryTree(String::fromUtf8(path("a/b/c")), true);
    createDirectoryTree(String::fromUtf8(path("d\\\\e//f")));
    ::umask(savedMask);
    for (const char* folder : {"a", "a/b", "a/b/c"}) EXPECT_EQ(modeOf(path(folder)), 0700) << folder;
    for (const char* folder : {"d", "d/e", "d/e/f"}) EXPECT_EQ(modeOf(path(folder)), 0755) << folder;
    // Existing folders are fine and keep their mode.
    createDirectoryTree(String::fromUtf8(path("a/b/c/g")));
    EXPECT_TRUE(isDirectory(String::fromUtf8(path("a/b/c/g"))));
    EXPECT_EQ(modeOf(path("a/b")), 0700);
}

// The walk stops without error where a plain file blocks the path, and the file's bytes stay as
// they were.
TEST_F(OsFolders, CreateDirectoryTreeStopsSilentlyAtAFile) {
    writeBytes(path("file"), "x");
    createDirectoryTree(String::fromUtf8(path("file/sub/deeper")));
    EXPECT_EQ(readBytes(path("file")), "x");
    EXPECT_FALSE(fileExists(String::fromUtf8(path("file/sub"))));
}

// A relative path would resolve against the working directory; the process id makes the name
// particular to this run, and no folder may appear.
TEST_F(OsFolders, CreateDirectoryTreeIgnoresRelativePaths) {
    const std::string name = "oshelpers-relative-" + std::to_string(::getpid());
    createDirectoryTree(String::fromUtf8(name + "/x"));
    EXPECT_FALSE(fs::exists(name));
}

// fileExists is true for folders as well as files. deleteFile of a missing path is silent.
// renameFile can move into a subfolder and returns false once the source is gone.
TEST_F(OsFolders, FileTests) {
    writeBytes(path("f.txt"), "1");
    fs::create_directory(path("dir"));
    EXPECT_TRUE(fileExists(String::fromUtf8(path("f.txt"))));
    EXPECT_TRUE(fileExists(String::fromUtf8(path("dir"))));
    EXPECT_FALSE(fileExists(String::fromUtf8(path("none"))));
    EXPECT_TRUE(isDirectory(String::fromUtf8(path("dir"))));
    EXPECT_FALSE(isDirectory(String::fromUtf8(path("f.txt"))));

    deleteFile(String::fromUtf8(path("f.txt")));
    deleteFile(String::fromUtf8(path("none")));  // ignored
    EXPECT_FALSE(fs::exists(path("f.txt")));

    writeBytes(path("g"), "content");
    EXPECT_TRUE(renameFile(String::fromUtf8(path("g")), String::fromUtf8(path("dir/h"))));
    EXPECT_EQ(readBytes(path("dir/h")), "content");
    EXPECT_FALSE(renameFile(String::fromUtf8(path("g")), String::fromUtf8(path("i"))));
}

// A copy from a missing source fails and leaves the existing destination's bytes untouched.
TEST_F(OsFolders, CopyFileWithAMissingSourceLeavesTheDestination) {
    writeBytes(path("dest"), "keep me");
    EXPECT_FALSE(copyFile(String::fromUtf8(path("missing")), String::fromUtf8(path("dest"))));
    EXPECT_EQ(readBytes(path("dest")), "keep me");
}

TEST_F(OsFolders, CopyFileCopiesExactlyAndReplaces) {
    std::string bytes(10000, '\0');
    // Varied bytes with zeros among them, so any byte altered or dropped by the copy shows in the
    // comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + i / 251) & 0xFF);
    writeBytes(path("source"), bytes);
    writeBytes(path("dest"), std::string(20000, 'z'));  // longer: must not survive past the copy
    EXPECT_TRUE(copyFile(String::fromUtf8(path("source")), String::fromUtf8(path("dest"))));
    EXPECT_EQ(readBytes(path("dest")), bytes);
    EXPECT_EQ(readBytes(path("source")), bytes);

    // The third argument true gives the new file owner-only mode 0600.
    EXPECT_TRUE(copyFile(String::fromUtf8(path("source")), String::fromUtf8(path("private")), true));
    EXPECT_EQ(modeOf(path("private")), 0600);
    writeBytes(path("empty"), "");
    EXPECT_TRUE(copyFile(String::fromUtf8(path("empty")), String::fromUtf8(path("empty2"))));
    EXPECT_EQ(fs::file_size(path("empty2")), 0u);
    // Into a folder that doesn't exist: the destination can't be created.
    EXPECT_FALSE(copyFile(String::fromUtf8(path("source")), String::fromUtf8(path("no/dest"))));
}

// listDirectory replaces the vector's contents, as the stale entry's removal shows. It leaves out
// "." and "..", includes hidden names, and reports a symlink to a folder as a folder. The test
// sorts because it does not rely on listing order. An empty folder gives an empty vector; a
// missing path or a file gives false.
TEST_F(OsFolders, ListDirectory) {
    fs::create_directory(path("list"));
    fs::create_directory(path("list/Sub"));
    writeBytes(path("list/File.TXT"), "1");
    writeBytes(path("list/.hidden"), "1");
    writeBytes(path("list/Grün"), "1");
    fs::create_directory_symlink(path("list/Sub"), path("list/link"));

    std::vector<sDirectoryEntry> entries{{String("stale"), false}};
    ASSERT_TRUE(listDirectory(String::fromUtf8(path("list/")), entries));
    std::sort(entries.begin(), entries.end(),
              [](const sDirectoryEntry& a, const sDirectoryEntry& b) { return a.name < b.name; });
    std::vector<std::pair<std::string, bool>> got;
    for (const auto& e : entries) got.push_back({utf8(e.name), e.isDirectory});
    const std::vector<std::pair<std::string, bool>> expected = {
        {".hidden", false}, {"File.TXT", false}, {"Grün", false}, {"Sub", true}, {"link", true}};
    EXPECT_EQ(got, expected);

    ASSERT_TRUE(listDirectory(String::fromUtf8(path("list/Sub")), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(listDirectory(String::fromUtf8(path("missing")), entries));
    EXPECT_FALSE(listDirectory(String::fromUtf8(path("list/File.TXT")), entries));
}

// ---- special folders ------------------------------------------------------------------------

// Points HOME and the XDG variables at a temporary folder; restores them afterwards.
class SpecialFolders : public TempFolder {
protected:
    // Saves HOME and the three XDG variables, unsets the XDG ones so their defaults apply, and
    // points HOME at the temporary root.
    void SetUp() override {
        TempFolder::SetUp();
        testsupport::saveVariables({"HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}, m_saved);
        for (const char* name : {"XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) ::unsetenv(name);
        ::setenv("HOME", m_root.c_str(), 1);
    }
    void TearDown() override {
        m_saved.clear();
        TempFolder::TearDown();
    }
    // Indices 0 to 3 resolve, as the tests show, to the state, data, documents and desktop
    // folders.
    std::vector<std::string> all() const {
        std::vector<std::string> folders;
        for (int i = 0; i < 4; ++i) folders.push_back(utf8(resolveSpecialFolder(i)));
        return folders;
    }

    testsupport::SavedVariables m_saved;
};

// resolveSpecialFolder only computes paths and creates nothing. Separators never double: HOME "/"
// gives "/.local/state/", and trailing slashes on HOME are dropped. Indices outside 0 to 3 give an
// empty string.
TEST_F(SpecialFolders, DefaultsUnderHomeAndNothingCreated) {
    const std::string h = m_root;
    EXPECT_EQ(all(), (std::vector<std::string>{h + "/.local/state/", h + "/.local/share/", h + "/Documents/",
                                               h + "/Desktop/"}));
    EXPECT_FALSE(fs::exists(path("Desktop")));
    EXPECT_FALSE(fs::exists(path(".local")));
    ::setenv("HOME", "/", 1);
    EXPECT_EQ(utf8(resolveSpecialFolder(0)), "/.local/state/");
    ::setenv("HOME", (h + "//").c_str(), 1);
    EXPECT_EQ(utf8(resolveSpecialFolder(3)), h + "/Desktop/");
    EXPECT_EQ(utf8(resolveSpecialFolder(4)), "");
    EXPECT_EQ(utf8(resolveSpecialFolder(-1)), "");
}

TEST_F(SpecialFolders, GetCreatesMissingFoldersApplicationDataPrivate) {
    const std::string h = m_root;
    EXPECT_EQ(utf8(getSpecialFolder(1)), h + "/.local/share/");
    EXPECT_EQ(utf8(getSpecialFolder(3)), h + "/Desktop/");
    ASSERT_TRUE(fs::is_directory(path(".local/share")));
    ASSERT_TRUE(fs::is_directory(path("Desktop")));
    EXPECT_EQ(fs::status(path(".local/share")).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path(".local")).permissions() & fs::perms::all, fs::perms::owner_all);
}

// An absolute XDG value is used with its trailing slashes folded to one; an empty or relative
// value falls back under HOME. Index 1 reads XDG_DATA_HOME by the same rule but has its own
// fallback, which the loop puts into data.
TEST_F(SpecialFolders, BaseDirectoryVariables) {
    const std::string h = m_root;
    const struct {
        const char* value;
        std::string state;  // expected index 0
    } cases[] = {
        {"/var/tmp/state dir", "/var/tmp/state dir/"},
        {"/var/tmp/trailing//", "/var/tmp/trailing/"},
        {"relative/state", h + "/.local/state/"},  // relative values are ignored
        {"", h + "/.local/state/"},
    };
    for (const auto& c : cases) {
        ::setenv("XDG_STATE_HOME", c.value, 1);
        ::setenv("XDG_DATA_HOME", c.value, 1);
        EXPECT_EQ(utf8(resolveSpecialFolder(0)), c.state) << c.value;
        std::string data = c.state;
        if (c.value[0] != '/') data = h + "/.local/share/";
        EXPECT_EQ(utf8(resolveSpecialFolder(1)), data) << c.value;
    }
}

// user-dirs.dirs is read from XDG_CONFIG_HOME. A value must be quoted and, after "$HOME" is
// replaced, absolute; an escaped quote inside becomes a plain quote, and a repeated key takes its
// last line. "$HOMEX" is not "$HOME", so that desktop entry stays relative and falls back to the
// default.
TEST_F(SpecialFolders, UserDirsFile) {
    const std::string h = m_root;
    fs::create_directory(path("conf"));
    ::setenv("XDG_CONFIG_HOME", path("conf").c_str(), 1);
    const struct {
        const char* file;
        std::string documents;
        std::string desktop;
    } cases[] = {
        {"# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Mes Documents\"\nXDG_DESKTOP_DIR=\"/srv/Bureau\"\n",
         h + "/Mes Documents/", "/srv/Bureau/"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\nXDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n", h + "/a\"b/", h + "/"},
        // Relative, malformed or other keys are ignored; a later line wins.
        {"XDG_DOCUMENTS_DIR=\"Documents2\"\nXDG_DESKTOP_DIR=$HOME/x\nXDG_DESKTOP_DIRX=\"/y\"\n", h + "/Documents/",
         h + "/Desktop/"},
        {"XDG_DESKTOP_DIR=\"$HOMEX/d\"\nXDG_DOCUMENTS_DIR=\"/one\"\nXDG_DOCUMENTS_DIR=\"/two\"\n", "/two/",
         h + "/Desktop/"},
        {"XDG_DOCUMENTS_DIR=\"/dø/\"\r\n", "/dø/", h + "/Desktop/"},
    };
    for (const auto& c : cases) {
        writeBytes(path("conf/user-dirs.dirs"), c.file);
        EXPECT_EQ(utf8(resolveSpecialFolder(2)), c.documents) << c.file;
        EXPECT_EQ(utf8(resolveSpecialFolder(3)), c.desktop) << c.file;
    }
    // A relative XDG_CONFIG_HOME is ignored: the file under ~/.config is read.
    fs::create_directories(path(".config"));
    writeBytes(path(".config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    ::setenv("XDG_CONFIG_HOME", "conf", 1);
    EXPECT_EQ(utf8(resolveSpecialFolder(3)), h + "/Schreibtisch/");
}

// With HOME unset or relative, the home from the password database is used. The expected path
// trims that home's trailing slashes the same way before adding "Desktop/".
TEST_F(SpecialFolders, MissingOrRelativeHomeFallsBackToThePasswordDatabase) {
    const struct passwd* record = ::getpwuid(::getuid());
    ASSERT_NE(record, nullptr);
    std::string home = record->pw_dir;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    const std::string expected = (home == "/" ? home : home + "/") + "Desktop/";
    ::unsetenv("HOME");
    EXPECT_EQ(utf8(resolveSpecialFolder(3)), expected);
    ::setenv("HOME", "relative/home", 1);
    EXPECT_EQ(utf8(resolveSpecialFolder(3)), expected);
}

// ---- machine identifier and system version --------------------------------------------------

class MachineId : public TempFolder {};

TEST_F(MachineId, DerivedFromTheMachineIdFile) {
    // The expected value is HMAC-SHA256 keyed with the id, over the fixed application id,
    // marked as a version-4 UUID, as systemd derives application-specific ids.
    writeBytes(path("id"), "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(utf8(getMachineIdFromFile(String::fromUtf8(path("id")))), "PC:{5804B249-E9B6-4172-A084-990FEA5AEFC0}");
    // Upper-case digits and a missing final newline give the same id.
    writeBytes(path("id"), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(utf8(getMachineIdFromFile(String::fromUtf8(path("id")))), "PC:{5804B249-E9B6-4172-A084-990FEA5AEFC0}");
}

// Contents that are not exactly 32 hex digits, or that are among the rejected values listed, give
// the error form. So does a missing path or a folder.
TEST_F(MachineId, UnreadableOrInvalidGivesTheErrorForm) {
    const char* contents[] = {
        "",
        "0123456789abcdef0123456789abcde\n",    // 31 digits
        "0123456789abcdef0123456789abcdefa\n",  // 33 digits
        "0123456789abcdef0123456789abcdeg\n",
        "00000000000000000000000000000000\n",
        "uninitialized\n",
    };
    for (const char* content : contents) {
        writeBytes(path("id"), content);
        EXPECT_EQ(utf8(getMachineIdFromFile(String::fromUtf8(path("id")))), "PC:{access_right_error}") << content;
    }
    EXPECT_EQ(utf8(getMachineIdFromFile(String::fromUtf8(path("missing")))), "PC:{access_right_error}");
    fs::create_directory(path("dir"));
    EXPECT_EQ(utf8(getMachineIdFromFile(String::fromUtf8(path("dir")))), "PC:{access_right_error}");
}

// getMachineId reads /etc/machine-id. Its result must have the version-4 UUID shape and must not
// contain the first eight digits of the raw id.
TEST(MachineIdSystem, MatchesTheSystemDerivationAndHidesTheRawId) {
    const std::string id = utf8(getMachineId());
    EXPECT_EQ(id, utf8(getMachineIdFromFile(String("/etc/machine-id"))));
    if (id == "PC:{access_right_error}") GTEST_SKIP() << "no machine id on this system";
    EXPECT_TRUE(std::regex_match(id, std::regex("PC:\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}")))
        << id;
    std::string raw = readBytes("/etc/machine-id").substr(0, 32);
    std::transform(raw.begin(), raw.end(), raw.begin(), ::toupper);
    std::string digits = id;
    digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
    EXPECT_EQ(digits.find(raw.substr(0, 8)), std::string::npos);
}

// The text reads like "6.1 build 5 Linux", optionally followed by more text, and carries no
// leading or trailing blanks.
TEST(OsVersion, UnameShapeTrimmed) {
    const std::string text = utf8(getOsVersionString());
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]+\\.[0-9]+ build [0-9]+ Linux( .*)?"))) << text;
    EXPECT_EQ(text, utf8(String::fromUtf8(text).trim()));
}

}  // namespace
