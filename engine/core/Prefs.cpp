#include "core/Prefs.h"

#include <cstring>

#include "core/ByteBuffer.h"
#include "core/Conversions.h"
#include "core/FileManager.h"
#include "core/Format.h"
#include "core/LogHook.h"
#include "core/Md5.h"
#include "core/Random.h"
#include "core/RealFile.h"
#include "core/Settings.h"
#include "host/HostFiles.h"

namespace {

const char kDataFile[] = "user:data.fnsv";
const char kTempFile[] = "user:temp_data.fnsv";
// The data file's next content, renamed over it once it is whole.
const char kDataPartFile[] = "user:data.fnsv.part";
// A save file that failed to load, kept once before anything replaces it (kDamagedSaveName).
const char kDamagedFile[] = "user:data.fnsv.damaged";
const char kCrcFile[] = "user:crc.data";
const char kTempCrcFile[] = "user:tmp_crc.data";

const char kMagic[] = "UGDC";
const char kOldMagic[] = "DUMF";
const char kRecordMagic[] = "shdu";
const u32 kNoUser = 0xFFFFFFFFu;

void logError(const char* text) { Debug::logLine("game", LEVEL_ERROR, LMH::String(text)); }
void logWarning(const LMH::String& text) { Debug::logLine("game", LEVEL_WARNING, text); }

void warnMissing(const LMH::String& key, const char* tail) {
    logWarning(LMH::String("cPrefs::get - key \"") + key + "\"" + tail);
}

f32 volumeFromSettings(const char* key) {
    f32 percent = 100.0f;
    if (iSettings* settings = iSettings::getInstance()) {
        LMH::fromString(settings->get(LMH::String("Sound"), LMH::String(key)), percent);
    }
    return percent / 100.0f;
}

void putU32(ByteBuffer& out, u32 value) {
    const u8 bytes[4] = {u8(value), u8(value >> 8), u8(value >> 16), u8(value >> 24)};
    out.append(bytes, 4);
}

void putF32(ByteBuffer& out, f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, 4);
    putU32(out, bits);
}

void writeRecord(ByteBuffer& out, const cPrefs::sUserData& record) {
    out.append(kRecordMagic, 4);
    out.writeString(record.name);
    putU32(out, record.id);
    putF32(out, record.musicVolume);
    putF32(out, record.soundVolume);
    putF32(out, record.ambientVolume);
    u32 count = 0;
    for (const auto& entry : record.keys) {
        if (!entry.first.startsWith(LMH::String("#"))) ++count;
    }
    putU32(out, count);
    for (const auto& entry : record.keys) {
        if (entry.first.startsWith(LMH::String("#"))) continue;
        const cPrefs::cChunk& chunk = entry.second;
        out.writeString(entry.first);
        putU32(out, chunk.kind);
        if (chunk.kind == cPrefs::cChunk::kBinary) {
            putU32(out, u32(chunk.bytes.size()));
            out.append(chunk.bytes.data(), u32(chunk.bytes.size()));
        } else if (chunk.kind == cPrefs::cChunk::kString) {
            out.writeString(chunk.text);
        }
    }
}

// Reads a save file's payload. Every count comes from the file: a read that wants more than
// is left fails before anything is allocated, and every read after a failure fails, so a
// damaged count can neither allocate nor loop beyond the bytes present.
class cPayloadReader {
public:
    cPayloadReader(const u8* data, u32 size) : m_data(data), m_size(size) {}

    bool failed() const { return m_failed; }

    bool read(void* target, u32 count) {
        if (!take(count)) return false;
        if (count) std::memcpy(target, m_data + m_position - count, count);
        return true;
    }
    bool readU32(u32& value) {
        u8 bytes[4];
        if (!read(bytes, 4)) return false;
        value = u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
        return true;
    }
    bool readF32(f32& value) {
        u32 bits;
        if (!readU32(bits)) return false;
        std::memcpy(&value, &bits, 4);
        return true;
    }
    bool readString(LMH::String& text) {
        u32 count;
        if (!readU32(count) || !take(count)) return false;
        text = LMH::String::fromUtf8(reinterpret_cast<const char*>(m_data + m_position - count), count);
        return true;
    }
    bool readBytes(std::vector<u8>& bytes) {
        u32 count;
        if (!readU32(count) || !take(count)) return false;
        bytes.assign(m_data + m_position - count, m_data + m_position);
        return true;
    }

private:
    bool take(u32 count) {
        if (m_failed || count > m_size - m_position) {
            m_failed = true;
            return false;
        }
        m_position += count;
        return true;
    }

    const u8* m_data;
    u32 m_size;
    u32 m_position = 0;
    bool m_failed = false;
};

bool readChunk(cPayloadReader& in, cPrefs::cChunk& chunk) {
    if (!in.readU32(chunk.kind)) return false;
    if (chunk.kind == cPrefs::cChunk::kBinary) return in.readBytes(chunk.bytes);
    if (chunk.kind == cPrefs::cChunk::kString) return in.readString(chunk.text);
    logError("cPrefs::cChunk::load - corrupted type loaded");
    return true;
}

void readRecord(cPayloadReader& in, cPrefs::sUserData& record) {
    char magic[4];
    if (!in.read(magic, 4)) return;
    if (std::memcmp(magic, kRecordMagic, 4) != 0) {
        logError("cPrefs::sUserData::load - corrupted header loaded");
        return;
    }
    u32 count = 0;
    if (!in.readString(record.name) || !in.readU32(record.id) || !in.readF32(record.musicVolume) ||
        !in.readF32(record.soundVolume) || !in.readF32(record.ambientVolume) || !in.readU32(count)) {
        return;
    }
    // Each key takes at least eight bytes, so a huge count ends with the bytes.
    for (u32 i = 0; i < count && !in.failed(); ++i) {
        LMH::String key;
        cPrefs::cChunk chunk;
        if (!in.readString(key) || !readChunk(in, chunk)) break;
        record.keys[key] = std::move(chunk);
    }
}

bool syncToDisk(iFile& file) {
    cRealFile* real = dynamic_cast<cRealFile*>(&file);
    return !real || real->sync();
}

// Puts the temporary file's content in place of the data file. The copy is made beside it,
// forced to the disk and renamed over it, so the data file is always one whole save: a copy
// cut by a crash must never stand as the data file while the next save rewrites the
// temporary one.
bool replaceDataFile(iFileManager& files) {
    const LMH::String part(kDataPartFile);
    if (!files.copy(LMH::String(kTempFile), part, false)) return false;
    {
        std::unique_ptr<iFile> copy = files.openFileWithRetries(part, 2);
        if (!copy || !syncToDisk(*copy)) return false;
    }
    if (!files.move(part, LMH::String(kDataFile), true)) return false;
    Host::syncDirectory(files.getUserFolder().toUtf8());
    return true;
}

}  // namespace

const char kDamagedSaveName[] = "data.fnsv.damaged";

void cPrefs::cChunk::get(void* buffer) const {
    if (kind != kBinary) {
        logWarning(LMH::String("cPrefs::cChunk::get() - getting binary in string chunk"));
        return;
    }
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
}

LMH::String cPrefs::cChunk::getString() const {
    if (kind != kString) {
        logWarning(LMH::String("cPrefs::cChunk::get() - getting string in binary chunk"));
        return LMH::String();
    }
    return text;
}

cPrefs::sUserData::sUserData()
    : soundVolume(volumeFromSettings("sound_volume")),
      ambientVolume(volumeFromSettings("ambient_volume")),
      musicVolume(volumeFromSettings("music_volume")) {}

cPrefs::cPrefs(bool enabled) : m_currentUser(-1), m_enabled(enabled), m_corrupted(false) {
    m_common.name = "<global>";
    m_common.id = kNoUser;
    reload();
}

cPrefs::~cPrefs() {
    try {
        save();
    } catch (...) {
        // A save that fails while the service goes away is lost; it has logged what it could.
    }
}

u32 cPrefs::getUserCount() { return u32(m_users.size()); }

i32 cPrefs::addUser(const LMH::String& name) {
    std::unique_ptr<sUserData> user(new sUserData());
    user->name = name;
    user->id = u32(randomNext() % 32768);
    m_users.push_back(std::move(user));
    return i32(m_users.size() - 1);
}

void cPrefs::removeUser(i32 index) {
    if (index < 0 || u32(index) >= m_users.size()) return;
    if (m_currentUser >= index && m_currentUser >= 1) --m_currentUser;
    m_users.erase(m_users.begin() + index);
}

i32 cPrefs::getCurrentUser() { return m_currentUser; }

void cPrefs::setCurrentUser(i32 user) { m_currentUser = user; }

cPrefs::sUserData* cPrefs::userAt(i32 user) {
    if (user == -2) user = m_currentUser;
    if (user < 0 || u32(user) >= m_users.size()) return nullptr;
    return m_users[user].get();
}

cPrefs::sUserData& cPrefs::record(i32 user) {
    sUserData* found = userAt(user);
    return found ? *found : m_common;
}

u32 cPrefs::getUserId(i32 user) {
    const sUserData* found = userAt(user);
    return found ? found->id : kNoUser;
}

LMH::String cPrefs::getUserName(i32 user) {
    const sUserData* found = userAt(user);
    return found ? found->name : LMH::String();
}

void cPrefs::setUserName(const LMH::String& name, i32 user) {
    if (sUserData* found = userAt(user)) found->name = name;
}

f32 cPrefs::getSoundVolume(i32 user) { return record(user).soundVolume; }
f32 cPrefs::getMusicVolume(i32 user) { return record(user).musicVolume; }
f32 cPrefs::getAmbientVolume(i32 user) { return record(user).ambientVolume; }
void cPrefs::setSoundVolume(f32 value, i32 user) { record(user).soundVolume = value; }
void cPrefs::setMusicVolume(f32 value, i32 user) { record(user).musicVolume = value; }
void cPrefs::setAmbientVolume(f32 value, i32 user) { record(user).ambientVolume = value; }

void cPrefs::setBinary(const LMH::String& key, const void* bytes, u32 size, i32 user) {
    cChunk& chunk = record(user).keys[key];
    chunk.kind = cChunk::kBinary;
    const u8* first = static_cast<const u8*>(bytes);
    if (size && first) chunk.bytes.assign(first, first + size);
    else chunk.bytes.clear();
    chunk.text.clear();
}

void cPrefs::setString(const LMH::String& key, const LMH::String& text, i32 user) {
    cChunk& chunk = record(user).keys[key];
    chunk.kind = cChunk::kString;
    chunk.text = text;
    chunk.bytes.clear();
}

const cPrefs::cChunk* cPrefs::findChunk(const LMH::String& key, i32 user) {
    const sUserData& data = record(user);
    auto found = data.keys.find(key);
    return found == data.keys.end() ? nullptr : &found->second;
}

void cPrefs::get(const LMH::String& key, void* buffer, u32 size, i32 user) {
    const cChunk* chunk = findChunk(key, user);
    if (!chunk) {
        warnMissing(key, " not found");
        return;
    }
    if (size < chunk->bytes.size()) {
        logWarning(LMH::String("cPrefs::get - destination size incorrect"));
        return;
    }
    chunk->get(buffer);
}

LMH::String cPrefs::getString(const LMH::String& key, i32 user) {
    const cChunk* chunk = findChunk(key, user);
    if (!chunk) {
        warnMissing(key, " is not found");
        return LMH::String();
    }
    return chunk->getString();
}

bool cPrefs::hasKey(const LMH::String& key, i32 user) { return findChunk(key, user) != nullptr; }

void cPrefs::removeKey(const LMH::String& key, i32 user) { record(user).keys.erase(key); }

u32 cPrefs::getBinarySize(const LMH::String& key, i32 user) {
    const cChunk* chunk = findChunk(key, user);
    if (!chunk) {
        warnMissing(key, " not found");
        return 0;
    }
    return u32(chunk->bytes.size());
}

void cPrefs::keepDamagedFile(iFileManager& files) {
    if (m_damagedFile.isEmpty()) return;
    const LMH::String damaged = m_damagedFile;
    m_damagedFile.clear();
    if (files.move(damaged, LMH::String(kDamagedFile), true)) {
        logWarning(LMH::String("cPrefs::save - the save data that failed to load is kept as \"") + kDamagedFile +
                   "\"");
    } else {
        logError("cPrefs::save - can't keep the save data that failed to load");
    }
}

void cPrefs::save() {
    if (!m_enabled) return;
    iFileManager* files = iFileManager::getInstance();
    // The temporary file is opened for writing and the data file replaced below: a file that
    // failed to load goes aside first, so the player's old profiles can still be recovered.
    if (files) keepDamagedFile(*files);
    std::unique_ptr<iFile> file = files ? files->openFileWithRetries(LMH::String(kTempFile), 1) : nullptr;
    if (!file) {
        logError("cPrefs::save - can't open data file for saving");
        return;
    }

    ByteBuffer payload;
    writeRecord(payload, m_common);
    putU32(payload, u32(m_users.size()));
    putU32(payload, u32(m_currentUser));
    for (const auto& user : m_users) writeRecord(payload, *user);
    const sMd5Digest digest = cMd5::digest(payload.getData(), payload.getSize());

    file->seek(0, 0);
    bool written = file->write(kMagic, 4) == 4 && file->write(digest.bytes, 16) == 16 &&
                   file->write(payload.getData(), payload.getSize()) == payload.getSize();
    file->truncate();
    // The data file is replaced only by a whole temporary file that is on the disk.
    written = written && syncToDisk(*file);
    file.reset();
    if (!written) {
        logError("cPrefs::save - can't write data file");
        return;
    }

    // The old scheme's checksums go first: left beside a new data file they would reject it.
    files->remove(LMH::String(kCrcFile));
    files->remove(LMH::String(kTempCrcFile));
    if (!replaceDataFile(*files)) logError("cPrefs::save - can't copy data file");
}

void cPrefs::deleteUsers() {
    m_users.clear();
    m_currentUser = -1;
}

void cPrefs::reload() {
    if (!m_enabled) return;
    deleteUsers();
    m_damagedFile.clear();
    if (load(LMH::String(kDataFile)) || !load(LMH::String(kTempFile))) return;
    // The temporary file is the only whole save left, and the next save starts by emptying it:
    // it becomes the data file first, so that a save cut short cannot lose it.
    iFileManager* files = iFileManager::getInstance();
    if (!files) return;
    keepDamagedFile(*files);
    if (!replaceDataFile(*files)) logError("cPrefs::save - can't copy data file");
}

void cPrefs::setEnabled(bool enabled) { m_enabled = enabled; }

bool cPrefs::isCorrupted() { return m_corrupted; }

bool cPrefs::load(const LMH::String& name) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) return false;
    u32 crc = kNoUser;
    if (std::unique_ptr<iFile> crcFile = files->openFileWithRetries(LMH::String(kCrcFile), 0)) {
        u8 bytes[4];
        crcFile->seek(0, 0);
        if (crcFile->read(bytes, 4) == 4)
            crc = u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24);
    }

    std::unique_ptr<iFile> file = files->openFileWithRetries(name, 0);
    if (!file) return false;
    bool loaded = false;
    if (crc != kNoUser && file->getChecksum() != crc) {
        logError("cPrefs::load - wrong crc for data file");
        m_corrupted = true;
    } else {
        file->seek(0, 0);
        std::vector<u8> bytes(file->getSize());
        const u32 got = bytes.empty() ? 0 : file->read(bytes.data(), u32(bytes.size()));
        file.reset();
        loaded = loadData(bytes.data(), got);
    }
    // The first file that failed (the data file before the temporary one) is the one kept.
    if (!loaded && m_damagedFile.isEmpty()) m_damagedFile = name;
    return loaded;
}

bool cPrefs::loadData(const u8* data, u32 size) {
    if (size < 4 || (std::memcmp(data, kMagic, 4) != 0 && std::memcmp(data, kOldMagic, 4) != 0)) {
        logError("cPrefs::load - corrupted header loaded");
        m_corrupted = true;
        return false;
    }
    const u8* payload = data + 4;
    u32 payloadSize = size - 4;
    if (std::memcmp(data, kMagic, 4) == 0) {
        if (payloadSize < 16 ||
            std::memcmp(cMd5::digest(payload + 16, payloadSize - 16).bytes, payload, 16) != 0) {
            logError("cPrefs::load - wrong md5 checksum for data file");
            m_corrupted = true;
            return false;
        }
        payload += 16;
        payloadSize -= 16;
    }

    // Read aside and taken over only whole, so a rejected file changes nothing.
    cPayloadReader in(payload, payloadSize);
    sUserData common = m_common;
    readRecord(in, common);
    u32 count = 0;
    u32 current = kNoUser;
    in.readU32(count);
    in.readU32(current);
    std::vector<std::unique_ptr<sUserData>> users;
    // Each record takes at least four bytes, so a huge count ends with the bytes.
    for (u32 i = 0; i < count && !in.failed(); ++i) {
        std::unique_ptr<sUserData> user(new sUserData());
        user->name = "Anonymous";
        user->id = kNoUser;
        readRecord(in, *user);
        if (!in.failed()) users.push_back(std::move(user));
    }
    if (in.failed()) {
        logError("cPrefs::load - data file is cut short");
        m_corrupted = true;
        return false;
    }

    m_common = std::move(common);
    for (auto& user : users) m_users.push_back(std::move(user));
    // An index that names no player would send the player's values to the common record until
    // someone picks a player again: the first player takes over, or none when there is none.
    i32 currentUser = i32(current);
    if (currentUser < 0 || u32(currentUser) >= m_users.size()) {
        const i32 repaired = m_users.empty() ? -1 : 0;
        if (currentUser != repaired && !m_users.empty())
            logWarning(LMH::format(LMH::String("cPrefs::load - current user %d names no player; player %d is taken"),
                                   currentUser, repaired));
        currentUser = repaired;
    }
    setCurrentUser(currentUser);
    return true;
}

LMH::String getPrefString(const LMH::String& key, i32 user) {
    iPrefs* prefs = iPrefs::getInstance();
    return prefs ? prefs->getString(key, user) : LMH::String();
}

bool readFlag(iPrefs& prefs, const LMH::String& key, i32 user, bool fallback) {
    bool value = fallback;
    if (prefs.hasKey(key, user)) LMH::fromString(prefs.getString(key, user), value);
    return value;
}
