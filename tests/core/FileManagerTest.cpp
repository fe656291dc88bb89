/*
 * Tests cFileManager, which builds an index over the asset folders, their pack files and the user,
 * common, docs and desktop folders, and serves names that fold case and separators. The fixture
 * writes a temporary tree and makeManager() starts a manager over it; the manager reads
 * config/config.ini for the language that chooses the "local/<lang>/" copies. Written, moved and
 * removed files update the index, while plain copies wait for refresh(). The tests also cover
 * precedence between disk, packs and folders, listing, duplicate and unsafe names, file modes,
 * reading from another thread, and the singleton slot. Exceptions are observed through the
 * captured log and messageOf.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FileSystemFixture.h"
#include "TestSupport.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/LogHook.h"
#include "core/OsHelpers.h"
#include "core/StartupConfig.h"

namespace {

using fsfixture::FileSystemTest;
using testsupport::LoggedLine;
using testsupport::loggedLines;
using testsupport::messageOf;

// Every exception logs its message; the hook keeps them so tests can see what was thrown.
class FileManagerTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        testsupport::captureLog();
    }
    // Counts the log line that each thrown exception writes, to tell whether an attempt raised
    // anything.
    size_t exceptionsLogged() const {
        return size_t(std::count_if(loggedLines().begin(), loggedLines().end(), [](const LoggedLine& line) {
            return line.text == "Game has thrown an error:";
        }));
    }
    // Mode 0 opens for reading.
    std::string readName(cFileManager& files, const char* name) {
        std::unique_ptr<iFile> file = files.open(LMH::String(name), 0);
        return readAll(*file);
    }
    // Mode 1 creates or overwrites; mode 2 appends, as the "abcdef" case shows.
    void writeName(cFileManager& files, const char* name, const std::string& bytes, int mode = 1) {
        std::unique_ptr<iFile> file = files.open(LMH::String(name), mode);
        file->write(bytes.data(), u32(bytes.size()));
    }
};

// Converts LMH strings to std::string so that gtest can compare and print whole lists.
std::vector<std::string> asStrings(const std::vector<LMH::String>& list) {
    std::vector<std::string> out;
    for (const LMH::String& s : list) out.push_back(s.toUtf8());
    return out;
}

// --- names -----------------------------------------------------------------------------------

TEST_F(FileManagerTest, NamesFoldSeparatorsAndCaseButDiskPathsKeepTheirCase) {
    writeFile("assets/Data/Img.PNG", "image");
    auto files = makeManager();
    // The fixture's own config.ini holds "[Game]\r\nlanguage = en\r\n"; backslashes, doubled
    // slashes and upper case all lead to that one file.
    for (const char* name : {"config/config.ini", "Config\\Config.INI", "config//CONFIG.ini"}) {
        EXPECT_EQ(readName(*files, name), "[Game]\r\nlanguage = en\r\n") << name;
    }
    for (const char* name : {"data/img.png", "DATA\\IMG.png"}) {
        EXPECT_EQ(readName(*files, name), "image") << name;
    }
    EXPECT_TRUE(files->exists(LMH::String("Data/Img.PNG")));

    // A disk path keeps its case on the way to the disk.
    const std::string diskName = path("Elsewhere/Out.TXT");
    // An absolute path bypasses the index and is used on disk exactly as given, mixed case
    // included.
    writeName(*files, diskName.c_str(), "out");
    EXPECT_EQ(readDisk(diskName), "out");
    EXPECT_EQ(readName(*files, diskName.c_str()), "out");
}

TEST_F(FileManagerTest, FoldersComeFromTheStartupRecordAndTheXdgFolders) {
    writeFile("more/extra.txt", "x");
    // The startup record lists the asset folders separated by commas; relative entries are taken
    // inside the test tree and absolute ones as given, and each gets a trailing slash.
    cPlatformConfig::getStartupConfig().assetFolders = LMH::String(("assets, " + path("more")).c_str());
    auto files = makeManager();
    ASSERT_EQ(files->getAssetFolders().size(), 2u);
    EXPECT_EQ(files->getAssetFolders()[0].toUtf8(), path("assets/"));
    EXPECT_EQ(files->getAssetFolders()[1].toUtf8(), path("more/"));
    EXPECT_EQ(files->getUserFolder().toUtf8(), userFolder());
    EXPECT_EQ(files->getCommonFolder().toUtf8(), path("state/Plattervale/"));
    EXPECT_EQ(files->getDocsFolder().toUtf8(), path("home/Documents/"));
    EXPECT_EQ(files->getDesktopFolder().toUtf8(), path("home/Desktop/"));
    EXPECT_EQ(readName(*files, "extra.txt"), "x");
    // The user folder exists at once and is the user's alone.
    EXPECT_EQ(fsfixture::FileSystemTest::modeOf(userFolder()), 0700u);
}

// The documents and the desktop are made by a write there, not by the start.
TEST_F(FileManagerTest, DocumentsAndDesktopAreMadeOnlyWhenWrittenTo) {
    auto files = makeManager();
    // Starting the manager must not create these folders.
    EXPECT_FALSE(fsfixture::fs::exists(path("home/Documents")));
    EXPECT_FALSE(fsfixture::fs::exists(path("home/Desktop")));
    // The "desktop:" and "docs:" prefixes map to those folders, and a write creates any missing
    // folders, here "notes".
    writeName(*files, "desktop:report.txt", "r");
    writeName(*files, "docs:notes/a.txt", "a");
    EXPECT_EQ(readDisk(path("home/Desktop/report.txt")), "r");
    EXPECT_EQ(readDisk(path("home/Documents/notes/a.txt")), "a");
}

// --- precedence ------------------------------------------------------------------------------

struct LanguageCase {
    const char* ini;
    const char* language;
};

// The language is "Game"/"language" of config.ini read as an ini document. No environment tags
// exist yet when the file manager starts, so tagged variants are never taken. Without a
// language there is no localisation folder: not even "local/en/" copies stand in.
TEST_F(FileManagerTest, LanguageComesFromConfigIniAndGivesTheLocalisationFolder) {
    // Only section "Game" and key "language" count, both case-sensitive; quotes, surrounding
    // blanks and "//" comments are stripped, and of "DE, fr" only the first entry is kept,
    // lower-cased.
    const LanguageCase cases[] = {
        {"[Game]\nlanguage = de\n", "de"},
        {"[Game]\nlanguage = DE, fr\n", "de"},
        {"[Game]\nlanguage = en\n", "en"},
        {"[Game]\n", ""},
        {"[Game]\nlanguage =\n", ""},
        {"[Other]\nlanguage=fr\n[Game]\r\nlanguage=\"it\" // comment\r\n", "it"},
        {"[ Game ]\n\tlanguage\t=  \"es\"  \n", "es"},
        {"[Game(win)]\nlanguage=fr\n", ""},
        {"[Game]\nlanguage(posix)=fr\nlanguage=pt", "pt"},
        {"[game]\nlanguage=fr\n", ""},
        {"[Game]\nLanguage=fr\n", ""},
        {"[Game]\n// language=fr\n", ""},
        {"", ""},
    };
    writeFile("assets/xml/strings.xml", "plain");
    for (const char* code : {"de", "en", "it", "es", "pt"}) {
        // Every language in the cases has its own localised copy, so the file read shows which
        // folder won.
        writeFile(std::string("assets/local/") + code + "/xml/strings.xml", code);
    }
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.ini);
        writeFile("assets/config/config.ini", c.ini);
        // Each pass rewrites config.ini and starts a new manager; the previous one is destroyed at
        // the end of its pass, which frees the singleton slot.
        auto files = makeManager();
        const std::string language = c.language;
        EXPECT_EQ(cPlatformConfig::getLanguage().toUtf8(), language);
        // An empty language gives an empty localisation folder, so even "local/en/" copies are not
        // used.
        EXPECT_EQ(files->getLocalizationFolder().toUtf8(), language.empty() ? "" : "local/" + language + "/");
        EXPECT_EQ(readName(*files, "xml/strings.xml"), language.empty() ? "plain" : language);
        EXPECT_EQ(files->localizeName(LMH::String("xml/strings.xml")).toUtf8(),
                  language.empty() ? "xml/strings.xml" : "local/" + language + "/xml/strings.xml");
    }
}

TEST_F(FileManagerTest, MalformedConfigIniStopsTheStart) {
    writeFile("assets/config/config.ini", "language=fr\n[Game]\n");
    // An attribute ahead of any section makes the ini read throw, and the start stops with that
    // message.
    EXPECT_EQ(messageOf([&] { makeManager(); }),
              "Attribute 'language' is defined before a section declaration in file 'config/config.ini'");
    EXPECT_EQ(iFileManager::getInstance(), nullptr);
}

TEST_F(FileManagerTest, LocalisedCopyComesFirstAlsoWithoutAPlainFile) {
    writeFile("assets/config/config.ini", "[Game]\nlanguage = de\n");
    writeFile("assets/xml/strings.xml", "plain");
    // The disk name "Strings.xml" is still found through the lower-cased key.
    writeFile("assets/local/de/xml/Strings.xml", "german");
    writeFile("assets/local/de/xml/only.xml", "german only");
    writeFile("assets/local/fr/xml/only.xml", "french only");
    auto files = makeManager();
    EXPECT_EQ(readName(*files, "xml/strings.xml"), "german");
    // A file that exists only as a localised copy is still served under its plain name.
    EXPECT_EQ(readName(*files, "xml/only.xml"), "german only");
    EXPECT_TRUE(files->exists(LMH::String("xml/only.xml")));
    EXPECT_EQ(files->localizeName(LMH::String("XML/strings.xml")).toUtf8(), "local/de/xml/strings.xml");
    // Names without a localised copy come back from localizeName unchanged.
    EXPECT_EQ(files->localizeName(LMH::String("config/config.ini")).toUtf8(), "config/config.ini");
    EXPECT_EQ(cPlatformConfig::getLanguage().toUtf8(), "de");
}

// A plain name served by a localised copy still names the plain file on disk: writing or
// removing it must not touch the localised copy.
TEST_F(FileManagerTest, WritingOrRemovingAPlainNameLeavesItsLocalisedCopyAlone) {
    writeFile("assets/config/config.ini", "[Game]\nlanguage = de\n");
    writeFile("assets/local/de/xml/Only.xml", "german only");
    auto files = makeManager();
    // Removing the plain name must not delete the localised copy that answers reads of it.
    files->remove(LMH::String("xml/only.xml"));
    EXPECT_EQ(readDisk(path("assets/local/de/xml/Only.xml")), "german only");
    EXPECT_EQ(readName(*files, "xml/only.xml"), "german only");

    writeName(*files, "xml/only.xml", "plain");
    // A write goes to the plain path under the first asset folder, even though reads keep
    // returning the German copy.
    EXPECT_EQ(readDisk(path("assets/xml/only.xml")), "plain");
    EXPECT_EQ(readDisk(path("assets/local/de/xml/Only.xml")), "german only");
}

TEST_F(FileManagerTest, DiskFilesWinOverPacksAndEarlierPacksOverLaterOnes) {
    // Pack entry names use backslashes and mixed case; they are indexed lower-cased with forward
    // slashes, so "SFX\\click.wav" and "sfx/Click.wav" are the same key.
    writePack("assets/data/sounds.fqk", {{"Music\\Theme.ogg", "packed theme"}, {"sfx/Click.wav", "packed a"}});
    writePack("assets/data/tunes.fqk", {{"SFX\\click.wav", "packed b"}, {"sfx/pop.wav", "pop"}});
    // The loose file shares the key of a packed entry and must win over it.
    writeFile("assets/data/music/theme.ogg", "loose theme");
    // A later asset folder's pack loses to the first folder's.
    writePack("later/data/a.fqk", {{"sfx/pop.wav", "later pop"}, {"sfx/new.wav", "new"}});
    // Folder order matters: "assets" is searched before "later".
    cPlatformConfig::getStartupConfig().assetFolders = LMH::String("assets,later");
    auto files = makeManager();
    EXPECT_EQ(readName(*files, "data/music/theme.ogg"), "loose theme");
    EXPECT_EQ(readName(*files, "data/sfx/click.wav"), "packed a");  // sounds.fqk before tunes.fqk
    EXPECT_EQ(readName(*files, "data/sfx/pop.wav"), "pop");
    // "sfx/new.wav" is only in the later folder's pack, so it is still served from there.
    EXPECT_EQ(readName(*files, "Data\\SFX\\New.wav"), "new");
    // Pack files themselves are not files of the index.
    std::vector<LMH::String> listed;
    // Non-recursive listing of "data" is empty: its only direct entries on disk are the pack
    // files, and the packed files lie one level deeper.
    files->getFileList(listed, LMH::String("data"), false);
    EXPECT_EQ(asStrings(listed), std::vector<std::string>{});
    files->getFileList(listed, LMH::String("data/sfx"), false);
    EXPECT_EQ(asStrings(listed), (std::vector<std::string>{"data/sfx/click.wav", "data/sfx/new.wav", "data/sfx/pop.wav"}));
}

// --- listing ---------------------------------------------------------------------------------

struct ListCase {
    const char* folder;
    bool recursive;
    std::vector<std::string> expected;
};

TEST_F(FileManagerTest, FileListTable) {
    writeFile("assets/config/x.ini", "");
    writeFile("assets/config/sub/y.ini", "");
    writeFile("assets/readme.txt", "");
    writeFile("assets/CVS/hidden.txt", "");
    writeFile("assets/config/.svn/hidden.txt", "");
    writeFile("assets/.hidden", "");
    writeFile("data/Plattervale/Top.dat", "");
    writeFile("data/Plattervale/saves/slot.dat", "");
    writeFile("state/Plattervale/shared.dat", "");
    // The "user:" and "common:" folders come from the fixture's data and state trees; asset keys
    // have no prefix and every key is lower-cased, as "user:top.dat" from "Top.dat" shows.
    auto files = makeManager();
    // "config" also lists app.path and config.ini, which the fixture writes. The root listing
    // shows only readme.txt, because the CVS folder, dot folders and dot files are never indexed,
    // and a folder that is not indexed lists nothing.
    const ListCase cases[] = {
        {"user:", false, {"user:top.dat"}},
        {"USER:/", false, {"user:top.dat"}},
        {"user:", true, {"user:saves/slot.dat", "user:top.dat"}},
        {"user:saves", false, {"user:saves/slot.dat"}},
        {"common:", false, {"common:shared.dat"}},
        {"config", false, {"config/app.path", "config/config.ini", "config/x.ini"}},
        {"Config\\", false, {"config/app.path", "config/config.ini", "config/x.ini"}},
        {"config", true, {"config/app.path", "config/config.ini", "config/sub/y.ini", "config/x.ini"}},
        {"", false, {"readme.txt"}},
        {"nothing", true, {}},
    };
    for (const ListCase& c : cases) {
        std::vector<LMH::String> list;
        files->getFileList(list, LMH::String(c.folder), c.recursive);
        EXPECT_EQ(asStrings(list), c.expected) << "'" << c.folder << "' recursive " << c.recursive;
    }
    // The whole index: no CVS or dot folders, no dot files.
    std::vector<LMH::String> all;
    // An empty folder name with recursion lists the whole index, which must contain none of the
    // hidden files written above.
    files->getFileList(all, LMH::String(), true);
    for (const std::string& key : asStrings(all)) EXPECT_EQ(key.find("hidden"), std::string::npos) << key;
}

// --- errors ----------------------------------------------------------------------------------

// The message names the file and where both copies lie, so the user can find them.
TEST_F(FileManagerTest, DuplicateNamesStopTheStart) {
    struct Case {
        const char* first;
        const char* second;
        const char* folders;
        const char* key;
    } cases[] = {
        {"assets/data/a.txt", "assets2/data/a.txt", "assets,assets2", "data/a.txt"},
        {"assets/data/Same.txt", "assets/data/same.TXT", "assets", "data/same.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        writeFile(c.first, "1");
        writeFile(c.second, "2");
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String(c.folders);
        // Expected text: "Duplicate file: '<key>.'", a newline, then "It is both '<first>' and
        // '<second>'." with full disk paths.
        const std::string head = std::string("Duplicate file: '") + c.key + ".'\nIt is both '";
        const std::string inOrder = head + path(c.first) + "' and '" + path(c.second) + "'.";
        const std::string reversed = head + path(c.second) + "' and '" + path(c.first) + "'.";
        const std::string message = messageOf([&] { makeManager(); });
        // Within one folder the order is the file system's.
        EXPECT_TRUE(message == inOrder || (std::string(c.folders) == "assets" && message == reversed)) << message;
        // Both files are removed, so the next case starts from a tree without them.
        fsfixture::fs::remove(path(c.first));
        fsfixture::fs::remove(path(c.second));
        // The failed manager gave its slot back.
        EXPECT_EQ(iFileManager::getInstance(), nullptr);
    }
}

TEST_F(FileManagerTest, GameFolderComesFromAppPath) {
    // Names that are no plain folder name: SettingsTest.GameFolderThatIsNoPlainNameStopsTheStart.
    struct Case {
        std::string bytes;
        const char* userFolder;
    } cases[] = {
        {"Plattervale", "data/Plattervale/"},
        {"\xEF\xBB\xBFStudio Game\r\n", "data/Studio Game/"},
        {"Caf\xC3\xA9", "data/Caf\xC3\xA9/"},
        {"..Plattervale.", "data/..Plattervale./"},
    };
    for (const Case& c : cases) {
        // The user folder is data/<app.path contents>: a leading UTF-8 byte order mark and a
        // trailing CR LF are dropped, while spaces, non-ASCII letters and dots are kept.
        writeFile("assets/config/app.path", c.bytes);
        auto files = makeManager();
        EXPECT_EQ(files->getUserFolder().toUtf8(), path(c.userFolder));
    }
}

TEST_F(FileManagerTest, MissingUserFileThrowsButRetriesGiveNullAtOnce) {
    auto files = makeManager();
    // The message names the file in its normalised, lower-cased form.
    EXPECT_EQ(messageOf([&] { files->open(LMH::String("user:Nothing.txt"), 0); }),
              "File 'user:nothing.txt' has not found.");
    loggedLines().clear();
    // For modes 0 and 2 a file that is not indexed gives null at once, with no open attempted and
    // no exception logged.
    EXPECT_EQ(files->openFileWithRetries(LMH::String("user:nothing.txt"), 0), nullptr);
    EXPECT_EQ(files->openFileWithRetries(LMH::String("user:nothing.txt"), 2), nullptr);
    EXPECT_EQ(exceptionsLogged(), 0u);  // no attempt was made
    // Mode 1 creates.
    EXPECT_NE(files->openFileWithRetries(LMH::String("user:nothing.txt"), 1), nullptr);
    EXPECT_TRUE(files->exists(LMH::String("user:nothing.txt")));
}

// --- index life cycle ------------------------------------------------------------------------

TEST_F(FileManagerTest, WrittenFilesAreIndexedAtOnceUnderLowerCaseNames) {
    auto files = makeManager();
    // A new user file is created on disk under the lower-cased path, "saves/slot1.dat".
    writeName(*files, "user:Saves/Slot1.DAT", "abc");
    EXPECT_EQ(readDisk(userFolder() + "saves/slot1.dat"), "abc");
    EXPECT_EQ(readName(*files, "user:saves/slot1.dat"), "abc");
    // Mode 2 appends to the same indexed file, reached through another spelling of its name.
    writeName(*files, "USER:saves\\slot1.dat", "def", 2);
    EXPECT_EQ(readName(*files, "user:Saves/Slot1.DAT"), "abcdef");
    writeName(*files, "config/new.ini", "asset");
    EXPECT_EQ(readDisk(path("assets/config/new.ini")), "asset");
    EXPECT_EQ(readName(*files, "config/new.ini"), "asset");
    // A localised copy written now is read first from now on.
    writeName(*files, "local/en/config/new.ini", "english");
    EXPECT_EQ(readName(*files, "config/new.ini"), "english");
}

TEST_F(FileManagerTest, MixedCaseFilesInTheUserFolderKeepTheirDiskName) {
    writeFile("data/Plattervale/Profiles/Player.SAV", "old");
    auto files = makeManager();
    EXPECT_EQ(readName(*files, "user:profiles/player.sav"), "old");
    // An existing mixed-case file is written through its own disk name, and no lower-case twin
    // folder appears.
    writeName(*files, "user:profiles/player.sav", "+new", 2);
    EXPECT_EQ(readDisk(userFolder() + "Profiles/Player.SAV"), "old+new");
    EXPECT_FALSE(fsfixture::fs::exists(userFolder() + "profiles"));
    EXPECT_TRUE(files->move(LMH::String("user:profiles/player.sav"), LMH::String("user:profiles/backup.sav")));
    EXPECT_FALSE(fsfixture::fs::exists(userFolder() + "Profiles/Player.SAV"));
    EXPECT_EQ(readName(*files, "user:profiles/backup.sav"), "old+new");
}

TEST_F(FileManagerTest, CopyRemoveAndRefreshFollowTheIndex) {
    auto files = makeManager();
    writeName(*files, "user:a.txt", "A");
    // A copy with false as its third argument writes the target on disk but leaves it out of the
    // index until refresh() rescans.
    ASSERT_TRUE(files->copy(LMH::String("user:a.txt"), LMH::String("user:b.txt"), false));
    EXPECT_EQ(readDisk(userFolder() + "b.txt"), "A");
    EXPECT_EQ(messageOf([&] { files->open(LMH::String("user:b.txt"), 0); }), "File 'user:b.txt' has not found.");
    files->refresh();
    EXPECT_EQ(readName(*files, "user:b.txt"), "A");

    // With true the target is indexed and its missing folder "sub" is created.
    ASSERT_TRUE(files->copy(LMH::String("user:a.txt"), LMH::String("user:sub/c.txt"), true));
    EXPECT_EQ(readName(*files, "user:sub/c.txt"), "A");
    // Copying a source that is not there fails and creates nothing.
    EXPECT_FALSE(files->copy(LMH::String("user:missing.txt"), LMH::String("user:d.txt"), true));
    EXPECT_FALSE(files->exists(LMH::String("user:d.txt")));

    files->remove(LMH::String("user:a.txt"));
    EXPECT_FALSE(files->exists(LMH::String("user:a.txt")));
    EXPECT_FALSE(fsfixture::fs::exists(userFolder() + "a.txt"));
    // A file the index does not hold is left alone, also on disk.
    writeFile("data/Plattervale/stray.txt", "s");
    files->remove(LMH::String("user:stray.txt"));
    EXPECT_TRUE(fsfixture::fs::exists(userFolder() + "stray.txt"));
    // exists() falls back to the disk for names the index lacks.
    EXPECT_TRUE(files->exists(LMH::String("user:stray.txt")));  // on disk, though not indexed
}

TEST_F(FileManagerTest, MoveReplacesOrKeepsTheTarget) {
    auto files = makeManager();
    writeName(*files, "user:texcache/part.tmp", "new");
    writeName(*files, "user:texcache/final.png", "old");
    // With false as its third argument, move refuses to replace an existing target and returns
    // false, leaving both files as they were.
    EXPECT_FALSE(files->move(LMH::String("user:texcache/part.tmp"), LMH::String("user:texcache/final.png"), false));
    EXPECT_EQ(readName(*files, "user:texcache/final.png"), "old");
    // The default replaces the target; the source key is then gone, so a second move of it fails.
    EXPECT_TRUE(files->move(LMH::String("user:texcache/part.tmp"), LMH::String("user:texcache/final.png")));
    EXPECT_EQ(readName(*files, "user:texcache/final.png"), "new");
    EXPECT_FALSE(files->exists(LMH::String("user:texcache/part.tmp")));
    EXPECT_FALSE(files->move(LMH::String("user:texcache/part.tmp"), LMH::String("user:x.png")));
    // Into the common folder, a folder that does not exist yet.
    EXPECT_TRUE(files->move(LMH::String("user:texcache/final.png"), LMH::String("common:shared/final.png")));
    EXPECT_EQ(readName(*files, "common:shared/final.png"), "new");
    EXPECT_EQ(readDisk(path("state/Plattervale/shared/final.png")), "new");
}

// Another thread (the sound thread) looks names up and opens files while the main thread adds and
// removes files beside them: each look-up sees the index whole.
TEST_F(FileManagerTest, LookUpsOnAnotherThreadWhileFilesComeAndGo) {
    for (int i = 0; i < 8; ++i) writeFile("data/Plattervale/k" + std::to_string(i) + ".txt", "k");
    auto files = makeManager();
    std::atomic<bool> writing{true};
    std::atomic<int> misses{0};
    std::thread reader([&] {
        // The reader only touches k3 to k5, which the fixture wrote before the start, so any miss
        // means a look-up saw the index half changed.
        const LMH::String names[] = {LMH::String("user:k3.txt"), LMH::String("user:k4.txt"), LMH::String("user:k5.txt")};
        while (writing.load()) {
            for (const LMH::String& name : names) {
                if (!files->exists(name)) ++misses;
            }
            if (!files->open(names[1], 0)) ++misses;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // i % 3 cycles the main thread through k40.txt, k41.txt and k42.txt, keys that sort beside
        // k4.txt; each is created with mode 1 and then removed.
        const LMH::String name = LMH::String("user:k4") + LMH::toString(i % 3) + ".txt";
        files->open(name, 1);
        files->remove(name);
    }
    // Stops the reader loop; the join comes before the check so the miss count is final.
    writing = false;
    reader.join();
    EXPECT_EQ(misses.load(), 0);
}

TEST_F(FileManagerTest, ChecksumXorsLittleEndianWordsOfTheFile) {
    auto files = makeManager();
    writeName(*files, "user:five.bin", std::string("\x01\x02\x03\x04\x05", 5));
    std::unique_ptr<iFile> file = files->open(LMH::String("user:five.bin"), 0);
    // Words are read little-endian and a short tail is zero-padded: 01 02 03 04 gives 0x04030201
    // and 05 gives 0x00000005, so the XOR is 0x04030204.
    EXPECT_EQ(file->getChecksum(), 0x04030201u ^ 0x00000005u);
}

// --- safety ----------------------------------------------------------------------------------

TEST_F(FileManagerTest, CreatedFilesAndFoldersArePrivate) {
    auto files = makeManager();
    writeName(*files, "user:deep/er/file.txt", "x");
    writeName(*files, "common:shared.txt", "x", 2);
    // A copy from the assets into the user folder must also get the private file mode.
    files->copy(LMH::String("config/config.ini"), LMH::String("user:copy.ini"), true);
    // Every folder created along the way is 0700 and every file 0600, in both the user and the
    // common trees.
    EXPECT_EQ(modeOf(userFolder() + "deep"), 0700u);
    EXPECT_EQ(modeOf(userFolder() + "deep/er"), 0700u);
    EXPECT_EQ(modeOf(userFolder() + "deep/er/file.txt"), 0600u);
    EXPECT_EQ(modeOf(path("state/Plattervale")), 0700u);
    EXPECT_EQ(modeOf(path("state/Plattervale/shared.txt")), 0600u);
    EXPECT_EQ(modeOf(userFolder() + "copy.ini"), 0600u);
}

TEST_F(FileManagerTest, NamesThatLeaveTheirFolderAreRefused) {
    writeFile("outside.txt", "secret");
    auto files = makeManager();
    writeName(*files, "user:ok.txt", "ok");
    // Each name climbs out of its base folder with "..", or is absolute with a slash or backslash
    // after a prefix.
    const char* unsafe[] = {"user:../x",          "USER:..\\..\\outside.txt", "user:/etc/passwd",
                            "common:\\tmp\\x",    "docs:../x",                "desktop:/x",
                            "data/../../x",       "..",                       "user:a/../../b"};
    for (const char* name : unsafe) {
        const LMH::String n(name);
        // The message quotes the name after normalizePath, not as it was given.
        const std::string expected = "The file name '" + normalizePath(n).toUtf8() + "' is not allowed.";
        // Every entry point refuses the name: each open mode, remove, both sides of copy, the
        // target of move, and openFileWithRetries.
        EXPECT_EQ(messageOf([&] { files->open(n, 1); }), expected) << name;
        EXPECT_EQ(messageOf([&] { files->open(n, 2); }), expected) << name;
        EXPECT_EQ(messageOf([&] { files->open(n, 0); }), expected) << name;
        EXPECT_EQ(messageOf([&] { files->remove(n); }), expected) << name;
        EXPECT_EQ(messageOf([&] { files->copy(LMH::String("user:ok.txt"), n, true); }), expected) << name;
        EXPECT_EQ(messageOf([&] { files->copy(n, LMH::String("user:c.txt"), true); }), expected) << name;
        EXPECT_EQ(messageOf([&] { files->move(LMH::String("user:ok.txt"), n); }), expected) << name;
        EXPECT_EQ(messageOf([&] { files->openFileWithRetries(n, 1); }), expected) << name;
    }
    // The file outside the tree and the valid user file are untouched after all the refusals.
    EXPECT_EQ(readDisk(path("outside.txt")), "secret");
    EXPECT_EQ(readName(*files, "user:ok.txt"), "ok");
    // Dots inside a name are fine.
    writeName(*files, "user:a..b/..c", "dots");
    EXPECT_EQ(readName(*files, "user:a..b/..c"), "dots");
}

// --- life cycle ------------------------------------------------------------------------------

TEST_F(FileManagerTest, DestructorLogsAndFreesTheSlot) {
    {
        auto files = makeManager();
        EXPECT_EQ(iFileManager::getInstance(), files.get());
        // A second manager cannot start while one holds the slot.
        EXPECT_EQ(messageOf([&] { makeManager(); }), "Object already exists.");
        // Cleared so that the one remaining line comes from the destructor.
        loggedLines().clear();
    }
    // The destructor logs exactly one notice on "game", "  free pack files", and empties the slot.
    ASSERT_EQ(loggedLines().size(), 1u);
    EXPECT_EQ(loggedLines()[0].channel, "game");
    EXPECT_EQ(loggedLines()[0].level, LEVEL_NOTICE);
    EXPECT_EQ(loggedLines()[0].text, "  free pack files");
    EXPECT_EQ(iFileManager::getInstance(), nullptr);
}

// --- the language ----------------------------------------------------------------------------

TEST(PlatformConfigTest, LanguageIsTheFirstEntryLowerCasedAndEmptyByDefault) {
    // setLanguage keeps the first comma entry, trimmed and lower-cased; an empty first entry, as
    // in ",de", gives no language even though "de" follows.
    const std::pair<const char*, const char*> cases[] = {
        {"en,de", "en"}, {"DE", "de"}, {" Fr , en", "fr"}, {"", ""}, {",de", ""},
    };
    for (const auto& c : cases) {
        cPlatformConfig::setLanguage(LMH::String(c.first));
        EXPECT_EQ(cPlatformConfig::getLanguage().toUtf8(), c.second) << c.first;
    }
    // Resets the language so that later tests do not inherit "de".
    cPlatformConfig::setLanguage(LMH::String());
    // A default startup record names one asset folder, "assets", has log mask 3, and enables text,
    // sound, graphics and input.
    const sStartupConfig defaults;
    EXPECT_EQ(defaults.assetFolders.toUtf8(), "assets");
    EXPECT_EQ(defaults.logMask, 3u);
    EXPECT_TRUE(defaults.enableText && defaults.enableSound && defaults.enableGraphics && defaults.enableInput);
}

}  // namespace
