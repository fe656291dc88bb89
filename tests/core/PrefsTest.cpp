/*
 * Checks cPrefs, which holds user profiles, volumes and keyed values and saves them to data.fnsv,
 * with temp_data.fnsv as its second copy. Each run of the program is a fresh cFileManager plus
 * cPrefs made by start() and ended by stop(), which destroys the service and so saves when it is
 * enabled. Save files are built by hand with Bytes and wrapped as UGDC with an MD5 of the payload,
 * or as the older DUMF with none. The tests cover round trips, the exact layout, damaged files and
 * copies kept aside, current-user repair, warnings read back from the captured log, and a
 * fork-and-kill loop over saves.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FileSystemFixture.h"
#include "TestSupport.h"
#include "core/Conversions.h"
#include "core/FileManager.h"
#include "core/LogHook.h"
#include "core/Md5.h"
#include "core/Prefs.h"
#include "core/Settings.h"

namespace {

using fsfixture::FileSystemTest;
using testsupport::loggedLines;

// Settings from a map, "Section/key" → value.
class cTestSettings : public iSettings {
public:
    // Keyed "Section/key", e.g. "Sound/sound_volume".
    std::map<std::string, std::string> values;
    // A missing entry gives an empty string.
    LMH::String get(const LMH::String& section, const LMH::String& key) override {
        auto found = values.find(section.toUtf8() + "/" + key.toUtf8());
        return found == values.end() ? LMH::String() : LMH::String::fromUtf8(found->second);
    }
};

// Builds save-file bytes by hand, independently of the code under test.
class Bytes {
public:
    Bytes& raw(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    // Little-endian, as the save format stores its words.
    Bytes& u32v(u32 value) {
        for (int i = 0; i < 4; ++i) m_bytes += char((value >> (8 * i)) & 0xFF);
        return *this;
    }
    // Stores the float's bit pattern, not a text form.
    Bytes& f32v(f32 value) {
        u32 bits;
        std::memcpy(&bits, &value, 4);
        return u32v(bits);
    }
    // A length prefix and then the bytes, with no terminator.
    Bytes& str(const std::string& text) { return u32v(u32(text.size())).raw(text); }
    // A record with no keys.
    Bytes& record(const std::string& name, u32 id, f32 music, f32 sound, f32 ambient, u32 keyCount = 0) {
        // The four-byte marker "shdu", the name, the id, the volumes in the order music, sound,
        // ambient, then the key count; key chunks must follow when keyCount is not 0.
        return raw("shdu").str(name).u32v(id).f32v(music).f32v(sound).f32v(ambient).u32v(keyCount);
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

std::string md5Of(const std::string& bytes) {
    const sMd5Digest digest = cMd5::digest(bytes.data(), bytes.size());
    // The 16 raw digest bytes.
    return std::string(reinterpret_cast<const char*>(digest.bytes), 16);
}
// Magic, digest and then the payload, so the payload starts at byte 20.
std::string ugdc(const std::string& payload) { return "UGDC" + md5Of(payload) + payload; }
// The older form: magic and payload with no digest.
std::string dumf(const std::string& payload) { return "DUMF" + payload; }

// A payload with the common record and one user of that name.
std::string oneUser(const std::string& name) {
    // The common record "<global>" with id 0xFFFFFFFF, then user count 1 and current index 0, then
    // the user with id 7.
    return Bytes().record("<global>", 0xFFFFFFFFu, 1, 1, 1).u32v(1).u32v(0).record(name, 7, 1, 1, 1).bytes();
}

// In a table of files: no such file.
const std::string kNoFile = "(none)";

class PrefsTest : public FileSystemTest {
protected:
    void SetUp() override {
        FileSystemTest::SetUp();
        // The log is captured so tests can read warnings and errors.
        testsupport::captureLog();
        m_settings.reset(new cTestSettings());
    }
    void TearDown() override {
        // Stopping first lets the last run save while the fixture's file system is still there.
        stop();
        m_settings.reset();
        FileSystemTest::TearDown();
    }

    // A run of the program: a fresh file manager (it indexes what is on disk) and the service.
    cPrefs& start(bool enabled = true) {
        // The previous run ends first, so its save is on disk before the new manager indexes the
        // folder.
        stop();
        m_files = makeManager();
        m_prefs.reset(new cPrefs(enabled));
        return *m_prefs;
    }
    // Ends the run; the service saves when it is enabled.
    void stop() {
        // The service is destroyed before the file manager, the reverse of start()'s order.
        m_prefs.reset();
        m_files.reset();
    }
    void writeUserFile(const std::string& name, const std::string& bytes) {
        writeFile("data/Plattervale/" + name, bytes);
    }
    std::string readUserFile(const std::string& name) const { return readDisk(userFolder() + name); }
    bool userFileExists(const std::string& name) const { return fsfixture::fs::exists(userFolder() + name); }
    void clearUserFolder() {
        std::error_code ignored;
        fsfixture::fs::remove_all(userFolder(), ignored);
    }
    // Ends the run and leaves only these files (name, bytes) in the user folder; kNoFile as the
    // bytes leaves a file out.
    void onlyUserFiles(const std::vector<std::pair<const char*, std::string>>& files) {
        // Ending the run first keeps a closing save from writing files after the folder is
        // cleared; the log is cleared so each case sees only its own lines.
        stop();
        clearUserFolder();
        loggedLines().clear();
        for (const auto& file : files) {
            if (file.second != kNoFile) writeUserFile(file.first, file.second);
        }
    }
    // Texts logged at warning level on the "game" channel since the last clear.
    static std::vector<std::string> warnings() { return testsupport::textsOf("game", LEVEL_WARNING); }
    static bool loggedError(const std::string& text) { return testsupport::wasLogged("game", LEVEL_ERROR, text); }

    std::unique_ptr<cTestSettings> m_settings;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cPrefs> m_prefs;
};

const LMH::String S(const char* text) { return LMH::String::fromUtf8(text); }

// With no save file, volumes come from the settings as percentages: "80" gives 0.8. Index -1 is
// the common record and -2 the current user, which here is nobody (-1), so both read the settings'
// values.
TEST_F(PrefsTest, FreshInstallHasNoUsersAndSettingsVolumes) {
    m_settings->values = {{"Sound/sound_volume", "80"}, {"Sound/music_volume", "60"}, {"Sound/ambient_volume", "40"}};
    cPrefs& prefs = start();
    EXPECT_FALSE(prefs.isCorrupted());
    EXPECT_EQ(prefs.getUserCount(), 0u);
    EXPECT_EQ(prefs.getCurrentUser(), -1);
    EXPECT_FLOAT_EQ(prefs.getSoundVolume(-2), 0.8f);
    EXPECT_FLOAT_EQ(prefs.getMusicVolume(-1), 0.6f);
    EXPECT_FLOAT_EQ(prefs.getAmbientVolume(-2), 0.4f);

    EXPECT_EQ(prefs.addUser(S("Ann")), 0);
    EXPECT_EQ(prefs.addUser(S("Bob")), 1);
    // Ids are below 32768.
    EXPECT_LT(prefs.getUserId(0), 32768u);
    EXPECT_LT(prefs.getUserId(1), 32768u);
    EXPECT_FLOAT_EQ(prefs.getSoundVolume(1), 0.8f);
    EXPECT_FLOAT_EQ(prefs.getAmbientVolume(1), 0.4f);
}

TEST_F(PrefsTest, RoundTripKeepsEveryRecord) {
    const u8 blob[] = {0, 1, 2, 0xFF, 0x80};
    u32 idA, idB;
    {
        cPrefs& prefs = start();
        prefs.addUser(S("Ann"));
        prefs.addUser(S("Zoë"));
        idA = prefs.getUserId(0);
        idB = prefs.getUserId(1);
        prefs.setCurrentUser(1);
        prefs.setMusicVolume(0.25f, -1);
        prefs.setSoundVolume(0.5f, 0);
        prefs.setAmbientVolume(0.75f, -2);
        prefs.setString(S("Sound::mute"), S("true"), -1);
        prefs.setBinary(S("progress"), blob, sizeof(blob), 0);
        // -2 writes to the current user, index 1, read back below as user 1.
        prefs.setString(S("title"), S("chef ☕"), -2);
        prefs.setBinary(S("empty"), nullptr, 0, -2);
        // A key starting with '#' can be read during the run but is not saved, as the check after
        // reload shows.
        prefs.setString(S("#session"), S("now"), -1);
        EXPECT_EQ(prefs.getString(S("#session"), -1), S("now"));
    }
    stop();
    // After a save both files hold the same bytes.
    ASSERT_EQ(readUserFile("data.fnsv"), readUserFile("temp_data.fnsv"));

    cPrefs& prefs = start();
    EXPECT_FALSE(prefs.isCorrupted());
    ASSERT_EQ(prefs.getUserCount(), 2u);
    EXPECT_EQ(prefs.getCurrentUser(), 1);
    EXPECT_EQ(prefs.getUserName(0), S("Ann"));
    EXPECT_EQ(prefs.getUserName(-2), S("Zoë"));
    EXPECT_EQ(prefs.getUserId(0), idA);
    EXPECT_EQ(prefs.getUserId(1), idB);
    EXPECT_FLOAT_EQ(prefs.getMusicVolume(-1), 0.25f);
    EXPECT_FLOAT_EQ(prefs.getSoundVolume(0), 0.5f);
    EXPECT_FLOAT_EQ(prefs.getAmbientVolume(1), 0.75f);
    EXPECT_EQ(prefs.getString(S("Sound::mute"), -1), S("true"));
    // The free function reads the same store as the running service.
    EXPECT_EQ(getPrefString(S("Sound::mute"), -1), S("true"));
    u8 back[sizeof(blob)] = {};
    ASSERT_EQ(prefs.getBinarySize(S("progress"), 0), sizeof(blob));
    prefs.get(S("progress"), back, sizeof(back), 0);
    EXPECT_EQ(std::memcmp(back, blob, sizeof(blob)), 0);
    EXPECT_EQ(prefs.getString(S("title"), 1), S("chef ☕"));
    EXPECT_TRUE(prefs.hasKey(S("empty"), 1));
    EXPECT_EQ(prefs.getBinarySize(S("empty"), 1), 0u);
    // The binary was stored for user 0 only; user 1 does not see it.
    EXPECT_FALSE(prefs.hasKey(S("progress"), 1));
    EXPECT_FALSE(prefs.hasKey(S("#session"), -1));
    EXPECT_TRUE(warnings().empty());
}

// The whole file, byte for byte: the digest, the volumes in the order music, sound, ambient,
// keys in map order with '#' keys left out, and an empty key map as count 0.
TEST_F(PrefsTest, FileLayoutIsExact) {
    cPrefs& prefs = start();
    prefs.setMusicVolume(0.25f, -1);
    prefs.setSoundVolume(0.5f, -1);
    prefs.setAmbientVolume(0.75f, -1);
    prefs.addUser(S("Al"));
    prefs.setCurrentUser(0);
    prefs.setMusicVolume(0.1f, 0);
    prefs.setSoundVolume(0.2f, 0);
    prefs.setAmbientVolume(0.3f, 0);
    const u8 blob[] = {1, 2, 3};
    prefs.setString(S("s"), S("hé"), 0);
    prefs.setBinary(S("b"), blob, 3, 0);
    prefs.setString(S("#x"), S("gone"), 0);
    prefs.save();
    // Keys follow map order ("b" before "s"); a binary chunk is name, kind 0, byte count and
    // bytes, and a string chunk is name, kind 1 and a length-prefixed text; "#x" is absent.
    const std::string payload = Bytes()
                                    .record("<global>", 0xFFFFFFFFu, 0.25f, 0.5f, 0.75f, 0)
                                    .u32v(1)
                                    .u32v(0)
                                    .record("Al", prefs.getUserId(0), 0.1f, 0.2f, 0.3f, 2)
                                    .str("b").u32v(0).u32v(3).raw("\x01\x02\x03")
                                    .str("s").u32v(1).str("h\xC3\xA9")
                                    .bytes();
    EXPECT_EQ(readUserFile("temp_data.fnsv"), ugdc(payload));
    EXPECT_EQ(readUserFile("data.fnsv"), ugdc(payload));
    // Disabled so the end of the run saves nothing more.
    prefs.setEnabled(false);
}

TEST_F(PrefsTest, SaveReplacesTheDataFileAndDropsOldChecksums) {
    // The 5000 trailing bytes must be gone after the save: the file is replaced whole, not
    // overwritten in place.
    writeUserFile("data.fnsv", ugdc(oneUser("Old")) + std::string(5000, 'x'));
    writeUserFile("crc.data", "\x01\x02\x03\x04");
    writeUserFile("tmp_crc.data", "\x01\x02\x03\x04");
    cPrefs& prefs = start();
    prefs.addUser(S("New"));
    prefs.save();
    EXPECT_FALSE(userFileExists("crc.data"));
    EXPECT_FALSE(userFileExists("tmp_crc.data"));
    EXPECT_FALSE(userFileExists("data.fnsv.part"));
    EXPECT_EQ(readUserFile("data.fnsv"), readUserFile("temp_data.fnsv"));
    // The same process reloads what it saved.
    prefs.reload();
    ASSERT_EQ(prefs.getUserCount(), 1u);
    EXPECT_EQ(prefs.getUserName(0), S("New"));
    // The saved file is readable and writable by its owner only.
    EXPECT_TRUE(fsfixture::FileSystemTest::modeOf(userFolder() + "data.fnsv") == 0600u);
}

TEST_F(PrefsTest, DisabledServiceNeitherLoadsNorSaves) {
    writeUserFile("data.fnsv", ugdc(oneUser("Old")));
    // Disabled: the existing file is not read, and nothing written during the run is saved.
    cPrefs& prefs = start(false);
    EXPECT_EQ(prefs.getUserCount(), 0u);
    prefs.addUser(S("New"));
    prefs.save();
    stop();
    EXPECT_FALSE(userFileExists("temp_data.fnsv"));
    // The next enabled run still finds the untouched save.
    EXPECT_EQ(start().getUserName(0), S("Old"));
}

TEST_F(PrefsTest, DamagedFiles) {
    const std::string good = ugdc(oneUser("Good"));
    const std::string temp = ugdc(oneUser("Temp"));
    std::string flipped = good;
    // Byte 40 is payload byte 20, the first byte of the common record's music volume (marker 4 +
    // length 4 + "<global>" 8 + id 4), so the digest no longer matches.
    flipped[40] ^= 0x20;
    // 30 bytes stop inside the common record's ambient volume, which spans payload bytes 28 to 31.
    const std::string cutPayload = oneUser("Good").substr(0, 30);
    const std::string common = Bytes().record("<global>", 0xFFFFFFFFu, 1, 1, 1).bytes();
    // The XOR of the good file's little-endian words, zero-padded.
    u32 checksum = 0;
    // Byte i goes into bits 8 * (i % 4) of the word, so byte 5 is XORed into bits 8 to 15.
    for (size_t i = 0; i < good.size(); ++i) checksum ^= u32(u8(good[i])) << (8 * (i % 4));
    const std::string goodCrc = Bytes().u32v(checksum).bytes();
    const std::string badCrc = Bytes().u32v(checksum ^ 1).bytes();

    const std::string kMd5 = "cPrefs::load - wrong md5 checksum for data file";
    const std::string kHeader = "cPrefs::load - corrupted header loaded";
    const std::string kCrc = "cPrefs::load - wrong crc for data file";
    const std::string kCut = "cPrefs::load - data file is cut short";
    struct Case {
        const char* what;
        std::string data, temp, crc;  // "(none)": no such file
        bool corrupted;
        std::vector<std::string> users;
        std::string error;
    } cases[] = {
        {"good file", good, kNoFile, kNoFile, false, {"Good"}, ""},
        {"flipped payload byte, temp loaded", flipped, temp, kNoFile, true, {"Temp"}, kMd5},
        {"flipped payload byte, no temp", flipped, kNoFile, kNoFile, true, {}, kMd5},
        {"data missing, temp loaded", kNoFile, temp, kNoFile, false, {"Temp"}, ""},
        {"bad magic", "XXXX" + good.substr(4), kNoFile, kNoFile, true, {}, kHeader},
        {"two bytes", "UG", kNoFile, kNoFile, true, {}, kHeader},
        {"empty file", "", kNoFile, kNoFile, true, {}, kHeader},
        {"digest cut", "UGDC" + std::string(10, '\0'), kNoFile, kNoFile, true, {}, kMd5},
        {"old magic, no digest", dumf(oneUser("Old")), kNoFile, kNoFile, false, {"Old"}, ""},
        {"old checksum matches", good, kNoFile, goodCrc, false, {"Good"}, ""},
        {"old checksum wrong", good, kNoFile, badCrc, true, {}, kCrc},
        {"payload cut, digest right", ugdc(cutPayload), temp, kNoFile, true, {"Temp"}, kCut},
        {"old magic cut", dumf(cutPayload), kNoFile, kNoFile, true, {}, kCut},
        {"huge user count", dumf(Bytes().raw(common).u32v(0xFFFFFFFFu).u32v(0).record("A", 1, 1, 1, 1).bytes()),
         kNoFile, kNoFile, true, {}, kCut},
        {"huge key count",
         dumf(Bytes().record("<global>", 0xFFFFFFFFu, 1, 1, 1, 0xFFFFFFF0u).str("k").u32v(1).str("v").bytes()),
         kNoFile, kNoFile, true, {}, kCut},
        {"huge byte count",
         dumf(Bytes().record("<global>", 0xFFFFFFFFu, 1, 1, 1, 1).str("k").u32v(0).u32v(0xFFFFFFF0u).raw("ab").bytes()),
         kNoFile, kNoFile, true, {}, kCut},
        {"huge name length", dumf(Bytes().raw("shdu").u32v(0x7FFFFFFFu).raw("abc").bytes()), kNoFile, kNoFile, true,
         {}, kCut},
        {"bad record header: logged, loading goes on",
         dumf(Bytes().raw(common).u32v(1).u32v(0).raw("xxxx").bytes()), kNoFile, kNoFile, false, {"Anonymous"},
         "cPrefs::sUserData::load - corrupted header loaded"},
        {"unknown chunk kind: logged, no value read",
         dumf(Bytes().record("<global>", 0xFFFFFFFFu, 1, 1, 1, 1).str("k").u32v(7).u32v(0).u32v(0xFFFFFFFFu).bytes()),
         kNoFile, kNoFile, false, {}, "cPrefs::cChunk::load - corrupted type loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onlyUserFiles({{"data.fnsv", c.data}, {"temp_data.fnsv", c.temp}, {"crc.data", c.crc}});
        cPrefs& prefs = start();
        // Disabled at once so ending the run writes nothing over the case's files.
        prefs.setEnabled(false);
        EXPECT_EQ(prefs.isCorrupted(), c.corrupted);
        std::vector<std::string> users;
        for (u32 i = 0; i < prefs.getUserCount(); ++i) users.push_back(prefs.getUserName(i32(i)).toUtf8());
        EXPECT_EQ(users, c.users);
        if (!c.error.empty()) {
            EXPECT_TRUE(loggedError(c.error));
        }
        // Without users the current index is -1, whatever the file stored.
        if (c.users.empty()) {
            EXPECT_EQ(prefs.getCurrentUser(), -1);
        }
    }
}

// A save loaded from the temporary file survives the next save being cut right after it has
// emptied that file.
TEST_F(PrefsTest, SaveLoadedFromTheTemporaryFileOutlivesACutSave) {
    const std::string flipped = [this] {
        std::string bytes = ugdc(oneUser("Good"));
        bytes[40] ^= 0x20;
        return bytes;
    }();
    // Both with no data file and with a damaged one, Temp is loaded from the temporary file.
    for (const std::string& data : {std::string(), flipped}) {
        SCOPED_TRACE(data.empty() ? "no data file" : "damaged data file");
        stop();
        clearUserFolder();
        if (!data.empty()) writeUserFile("data.fnsv", data);
        writeUserFile("temp_data.fnsv", ugdc(oneUser("Temp")));
        // The first run is disabled and saves nothing.
        start().setEnabled(false);
        ASSERT_EQ(m_prefs->getUserName(0), S("Temp"));
        // What a save killed after opening the temporary file leaves.
        writeUserFile("temp_data.fnsv", "");
        cPrefs& prefs = start();
        prefs.setEnabled(false);
        EXPECT_FALSE(prefs.isCorrupted());
        // Temp is still found although the temporary file is now empty, so the start before must
        // have left it in a file the service reads.
        EXPECT_EQ(prefs.getUserName(0), S("Temp"));
    }
}

// A file that failed to load is moved aside once, before anything replaces it, so the
// profiles it held are never overwritten by the next save.
TEST_F(PrefsTest, FileThatFailedToLoadIsKeptAsideBeforeItIsReplaced) {
    const std::string good = ugdc(oneUser("Good"));
    std::string flipped = ugdc(oneUser("Lost"));
    flipped[40] ^= 0x20;
    const std::string cut = ugdc(oneUser("Cut")).substr(0, 35);
    const std::string kWarning = "cPrefs::save - the save data that failed to load is kept as \"user:data.fnsv.damaged\"";
    struct Case {
        const char* what;
        std::string data, temp, olderDamaged;
        std::string kept;  // what data.fnsv.damaged holds afterwards; "(none)": no such file
        bool keptAtStart;  // moved by the start (the temporary file replaced the data file)
    } cases[] = {
        {"damaged data file, no temp", flipped, kNoFile, kNoFile, flipped, false},
        {"no data file, damaged temp", kNoFile, cut, kNoFile, cut, false},
        {"both damaged: the data file is kept", flipped, cut, kNoFile, flipped, false},
        {"damaged data file, good temp", flipped, good, kNoFile, flipped, true},
        {"an older kept file is replaced", cut, kNoFile, "older", cut, false},
        {"good data file: nothing kept", good, cut, kNoFile, kNoFile, false},
        {"no save at all", kNoFile, kNoFile, kNoFile, kNoFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onlyUserFiles({{"data.fnsv", c.data}, {"temp_data.fnsv", c.temp}, {"data.fnsv.damaged", c.olderDamaged}});
        cPrefs& prefs = start();
        if (c.keptAtStart) {
            EXPECT_EQ(readUserFile("data.fnsv.damaged"), c.kept);
        } else if (c.olderDamaged == kNoFile) {
            EXPECT_FALSE(userFileExists("data.fnsv.damaged"));
        }
        // Two saves: the second must neither move anything again nor warn a second time.
        prefs.addUser(S("New"));
        prefs.save();
        prefs.addUser(S("Newer"));
        prefs.save();
        if (c.kept == kNoFile) {
            EXPECT_FALSE(userFileExists("data.fnsv.damaged"));
            EXPECT_TRUE(warnings().empty());
        } else {
            EXPECT_EQ(readUserFile("data.fnsv.damaged"), c.kept);
            // Once: the second save has nothing left to keep.
            EXPECT_EQ(warnings(), std::vector<std::string>{kWarning});
        }
        stop();
        cPrefs& next = start();
        next.setEnabled(false);
        EXPECT_FALSE(next.isCorrupted());
        // The last user added, "Newer", is there on the next start, and the start is clean.
        EXPECT_EQ(next.getUserName(next.getUserCount() - 1), S("Newer"));
    }
}

TEST_F(PrefsTest, RejectedFileLeavesTheCommonRecordAlone) {
    // Settings give a sound volume of 0.3, which must win over the rejected file's 0.9.
    m_settings->values = {{"Sound/sound_volume", "30"}};
    // After the key the file claims one user but holds no record for it, so it is cut short and
    // rejected.
    writeUserFile("data.fnsv",
                  dumf(Bytes().record("<global>", 0xFFFFFFFFu, 0.9f, 0.9f, 0.9f, 1).str("k").u32v(1).str("v")
                           .u32v(1).bytes()));
    cPrefs& prefs = start();
    prefs.setEnabled(false);
    EXPECT_TRUE(prefs.isCorrupted());
    EXPECT_FLOAT_EQ(prefs.getSoundVolume(-1), 0.3f);
    // The key "k" from the rejected common record must not be kept either.
    EXPECT_FALSE(prefs.hasKey(S("k"), -1));
}

TEST_F(PrefsTest, RemoveUserMovesTheCurrentUser) {
    struct Case {
        int users, current, removed, expectedCurrent;
    } cases[] = {
        {3, 0, 0, 0}, {3, 2, 0, 1}, {3, 1, 2, 1}, {3, 2, 2, 1}, {3, -1, 0, -1}, {1, 0, 0, 0}, {2, 1, 5, 1},
    };
    // Disabled: this test only needs the in-memory state.
    cPrefs& prefs = start(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.users << " users, current " << c.current << ", remove " << c.removed);
        while (prefs.getUserCount() > 0) prefs.removeUser(0);
        for (int i = 0; i < c.users; ++i) prefs.addUser(LMH::toString(i));
        prefs.setCurrentUser(c.current);
        prefs.removeUser(c.removed);
        EXPECT_EQ(prefs.getCurrentUser(), c.expectedCurrent);
        const bool removed = c.removed < c.users;
        EXPECT_EQ(prefs.getUserCount(), u32(removed ? c.users - 1 : c.users));
    }
}

// Removing the only user leaves current user 0 with no users; an out-of-range current user
// that is set names nobody and keyed values go to the common record.
TEST_F(PrefsTest, CurrentUserOutOfRange) {
    writeUserFile("data.fnsv",
                  ugdc(Bytes().record("<global>", 0xFFFFFFFFu, 1, 1, 1).u32v(1).u32v(0).record("A", 3, 1, 1, 1).bytes()));
    cPrefs& prefs = start();
    prefs.setEnabled(false);
    ASSERT_EQ(prefs.getUserCount(), 1u);
    // An index beyond the users is kept as set, not clamped.
    prefs.setCurrentUser(9);
    EXPECT_EQ(prefs.getCurrentUser(), 9);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "index 9 set" : "only user removed");
        if (round == 1) {
            // Removing the only user while it is current leaves index 0 with no users at all.
            prefs.setCurrentUser(0);
            prefs.removeUser(0);
            EXPECT_EQ(prefs.getCurrentUser(), 0);
            EXPECT_EQ(prefs.getUserCount(), 0u);
        }
        // A current user that names nobody has an empty name and id 0xFFFFFFFF; renaming it does
        // nothing, and values for -2 land in the common record (-1).
        EXPECT_EQ(prefs.getUserName(-2), LMH::String());
        EXPECT_EQ(prefs.getUserId(-2), 0xFFFFFFFFu);
        prefs.setUserName(S("ignored"), -2);
        prefs.setString(S("key"), S("common"), -2);
        EXPECT_EQ(prefs.getString(S("key"), -1), S("common"));
        prefs.setSoundVolume(0.125f, -2);
        EXPECT_FLOAT_EQ(prefs.getSoundVolume(-1), 0.125f);
        prefs.removeKey(S("key"), -2);
        EXPECT_FALSE(prefs.hasKey(S("key"), -1));
    }
    EXPECT_EQ(prefs.getUserName(-1), LMH::String());
    EXPECT_EQ(prefs.getUserId(7), 0xFFFFFFFFu);
}

// A loaded index that names no player is repaired at once: the first player, or none.
TEST_F(PrefsTest, LoadedCurrentUserThatNamesNobodyIsRepaired) {
    const std::string kRepaired = "cPrefs::load - current user ";
    struct Case {
        u32 users, stored;
        i32 expected;
        bool warned;
    } cases[] = {
        {2, 5, 0, true},  {2, 2, 0, true},          {2, 0xFFFFFFFFu, 0, true}, {2, 0xFFFFFFFEu, 0, true},
        {2, 1, 1, false}, {0, 0, -1, false},        {0, 3, -1, false},         {0, 0xFFFFFFFFu, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.users << " users, stored index " << i32(c.stored));
        Bytes payload;
        payload.record("<global>", 0xFFFFFFFFu, 1, 1, 1).u32v(c.users).u32v(c.stored);
        for (u32 i = 0; i < c.users; ++i) payload.record("P" + std::to_string(i), i, 1, 1, 1);
        onlyUserFiles({{"data.fnsv", ugdc(payload.bytes())}});
        cPrefs& prefs = start();
        prefs.setEnabled(false);
        EXPECT_FALSE(prefs.isCorrupted());
        ASSERT_EQ(prefs.getUserCount(), c.users);
        EXPECT_EQ(prefs.getCurrentUser(), c.expected);
        if (c.users) {
            // After the repair, values for the current user go to the repaired index, not the
            // common record.
            prefs.setString(S("progress"), S("mine"), -2);
            EXPECT_EQ(prefs.getString(S("progress"), c.expected), S("mine"));
            EXPECT_FALSE(prefs.hasKey(S("progress"), -1));
        }
        bool warned = false;
        // rfind from position 0 checks only whether a line starts with the prefix.
        for (const std::string& line : warnings()) warned = warned || line.rfind(kRepaired, 0) == 0;
        EXPECT_EQ(warned, c.warned);
    }
}

TEST_F(PrefsTest, ReadingWarnings) {
    cPrefs& prefs = start(false);
    const u8 stored[4] = {1, 2, 3, 4};
    prefs.setBinary(S("bin"), stored, 4, -1);
    prefs.setString(S("str"), S("text"), -1);
    struct Case {
        const char* what;
        const char* key;
        u32 bufferSize;
        std::vector<u8> expected;  // the 8-byte buffer afterwards
        std::string warning;       // empty: none
    } cases[] = {
        {"missing key", "nope", 8, {9, 9, 9, 9, 9, 9, 9, 9}, "cPrefs::get - key \"nope\" not found"},
        {"buffer too small", "bin", 3, {9, 9, 9, 9, 9, 9, 9, 9}, "cPrefs::get - destination size incorrect"},
        {"exact buffer", "bin", 4, {1, 2, 3, 4, 9, 9, 9, 9}, ""},
        {"larger buffer: stored size copied", "bin", 8, {1, 2, 3, 4, 9, 9, 9, 9}, ""},
        {"string chunk", "str", 8, {9, 9, 9, 9, 9, 9, 9, 9}, "cPrefs::cChunk::get() - getting binary in string chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loggedLines().clear();
        std::vector<u8> buffer(8, 9);
        prefs.get(S(c.key), buffer.data(), c.bufferSize, -1);
        EXPECT_EQ(buffer, c.expected);
        EXPECT_EQ(warnings(), c.warning.empty() ? std::vector<std::string>() : std::vector<std::string>{c.warning});
    }

    struct StringCase {
        const char* key;
        const char* expected;
        std::string warning;
    } stringCases[] = {
        {"str", "text", ""},
        {"nope", "", "cPrefs::get - key \"nope\" is not found"},
        {"bin", "", "cPrefs::cChunk::get() - getting string in binary chunk"},
    };
    for (const StringCase& c : stringCases) {
        SCOPED_TRACE(c.key);
        loggedLines().clear();
        EXPECT_EQ(prefs.getString(S(c.key), -1), S(c.expected));
        EXPECT_EQ(warnings(), c.warning.empty() ? std::vector<std::string>() : std::vector<std::string>{c.warning});
    }

    loggedLines().clear();
    // The size query on a missing key logs the same warning as get().
    EXPECT_EQ(prefs.getBinarySize(S("nope"), -1), 0u);
    EXPECT_EQ(warnings(), std::vector<std::string>{"cPrefs::get - key \"nope\" not found"});

    // A kind change empties the other value.
    prefs.setString(S("bin"), S("now text"), -1);
    // Storing a string under a binary key drops the old bytes; the reverse drops the text.
    EXPECT_EQ(prefs.getBinarySize(S("bin"), -1), 0u);
    prefs.setBinary(S("str"), stored, 2, -1);
    loggedLines().clear();
    EXPECT_EQ(prefs.getString(S("str"), -1), LMH::String());
    EXPECT_EQ(prefs.getBinarySize(S("str"), -1), 2u);
}

// ---- crash consistency ----

// What save number n holds: a counter, a block whose size and bytes depend on n, and n % 4
// users with a current user among them.
void fillSave(cPrefs& prefs, u32 n) {
    while (prefs.getUserCount() > 0) prefs.removeUser(0);
    prefs.setString(S("seq"), LMH::toString(n), -1);
    // The block's size depends on n: n = 1 gives 1000 + 7919 = 8919, n = 12 gives 1000 + 95028 %
    // 90000 = 6028.
    std::vector<u8> block(1000 + (n * 7919u) % 90000u);
    for (size_t i = 0; i < block.size(); ++i) block[i] = u8(n + i * 31u);
    prefs.setBinary(S("block"), block.data(), u32(block.size()), -1);
    // addUser returns the new index, which becomes the target of the value.
    for (u32 i = 0; i < n % 4; ++i) prefs.setString(S("n"), LMH::toString(n), prefs.addUser(LMH::toString(n * 10 + i)));
    // n % 4 == 0 leaves no users and current -1; n = 3 leaves three users, current 2.
    prefs.setCurrentUser(i32(n % 4) - 1);
}

// The save number the service holds (0: nothing saved yet), after checking that the whole
// content is that save's.
u32 checkSave(cPrefs& prefs) {
    // No counter means nothing was saved, which must also mean no users.
    if (!prefs.hasKey(S("seq"), -1)) {
        EXPECT_EQ(prefs.getUserCount(), 0u);
        return 0;
    }
    unsigned n = 0;
    EXPECT_TRUE(LMH::fromString(prefs.getString(S("seq"), -1), n));
    std::vector<u8> block(1000 + (n * 7919u) % 90000u);
    EXPECT_EQ(prefs.getBinarySize(S("block"), -1), block.size());
    prefs.get(S("block"), block.data(), u32(block.size()), -1);
    for (size_t i = 0; i < block.size(); ++i) {
        // Only the first differing byte is reported.
        if (block[i] != u8(n + i * 31u)) {
            ADD_FAILURE() << "block of save " << n << " differs at " << i;
            break;
        }
    }
    EXPECT_EQ(prefs.getUserCount(), n % 4);
    for (u32 i = 0; i < prefs.getUserCount(); ++i) {
        EXPECT_EQ(prefs.getUserName(i32(i)), LMH::toString(n * 10 + i));
        EXPECT_EQ(prefs.getString(S("n"), i32(i)), LMH::toString(n));
    }
    EXPECT_EQ(prefs.getCurrentUser(), i32(n % 4) - 1);
    return n;
}

// The child: loads, reports that it is ready (0xFFFFFFFF), then saves the next numbers in a loop
// and reports each save that returned.
[[noreturn]] void saveForever(int out, const LMH::String& root) {
    // The child's log lines are dropped.
    Debug::setLogHook(&testsupport::dropLine);
    // The child runs its own file manager over the test's root, as a separate run of the program
    // would.
    cFileManager files(LMH::String("fqk"), root);
    cPrefs prefs(true);
    unsigned n = 0;
    if (prefs.hasKey(S("seq"), -1)) LMH::fromString(prefs.getString(S("seq"), -1), n);
    u32 message = 0xFFFFFFFFu;
    // _exit ends the child without running the parent's exit handlers or destructors; code 3 means
    // the pipe failed.
    if (write(out, &message, 4) != 4) _exit(3);
    for (;;) {
        ++n;
        fillSave(prefs, n);
        prefs.save();
        message = n;
        // Reported only after save() has returned, so a received number is a finished save.
        if (write(out, &message, 4) != 4) _exit(3);
    }
}

// A save killed at any moment leaves the last save that returned or the one in flight, whole,
// never anything older. Until some save has returned (or loaded), the kill may also have torn
// the very first temporary file: the start then finds no save, or reports it corrupted, having
// lost nothing that was ever saved.
TEST_F(PrefsTest, KilledSaveLeavesTheOldOrTheNewSave) {
    // A fixed seed makes the kill timing repeat from run to run.
    std::mt19937 random(20240517u);
    const int kKills = 100;
    u32 previous = 0;  // what the last check found
    int newerFound = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(testing::Message() << "kill " << round);
        // The parent holds no service while the child saves.
        stop();
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // saveForever never returns, so the child never reaches the parent's code below.
            saveForever(pipeFds[1], LMH::String(m_root.c_str()));
        }
        // With its write end closed, the parent's reads return 0 once the child is dead, which
        // ends the drain loop below.
        close(pipeFds[1]);
        u32 message = 0;
        ASSERT_EQ(read(pipeFds[0], &message, 4), 4);
        ASSERT_EQ(message, 0xFFFFFFFFu);
        u32 done = previous;  // the last save that returned, or the one found on disk
        // Every other kill comes after one to three saves have returned, the others inside the
        // first save; a random number of yields spreads them over a save's steps. What is
        // checked holds wherever the kill lands.
        const int returned = round % 2 == 1 ? std::uniform_int_distribution<int>(1, 3)(random) : 0;
        for (int i = 0; i < returned; ++i) {
            ASSERT_EQ(read(pipeFds[0], &message, 4), 4);
            done = message;
        }
        for (int i = std::uniform_int_distribution<int>(0, 2000)(random); i > 0; --i) std::this_thread::yield();
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself";
        while (read(pipeFds[0], &message, 4) == 4) done = message;
        close(pipeFds[0]);

        cPrefs& prefs = start();
        prefs.setEnabled(false);
        const u32 loaded = checkSave(prefs);
        // The loaded save is the last one that returned or the one in flight: done 5 allows 5 or
        // 6.
        EXPECT_TRUE(loaded == done || loaded == done + 1) << "returned " << done << ", loaded " << loaded;
        if (prefs.isCorrupted()) {
            // Corruption is allowed only while no save had returned.
            EXPECT_EQ(done, 0u) << "a whole save was on the disk";
            EXPECT_EQ(loaded, 0u);
        }
        if (loaded > previous) ++newerFound;
        previous = loaded;
        // Stops at the first failure.
        if (HasFailure()) break;
    }
    // The kills that came after a returned save found it (or a newer one).
    EXPECT_GE(newerFound, kKills / 2);
}

}  // namespace
