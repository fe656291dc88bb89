/*
 * Keeps one index from normalised keys to files. A key is lower-case and '/'-separated, and may
 * start with a prefix such as "user:". Each key points either to a loose file, as root folder plus
 * path as spelled on disk, or to an entry of an opened pack. The constructor fills the index in a
 * fixed order: asset folders and their packs, pack entries, the localisation mapping, then the
 * private user folders. Mode 0 reads resolve through the index alone; other modes resolve a disk
 * path through locate and add the key. A shared_mutex guards the index: lookups take it shared,
 * changes take it exclusively, and slow disk work runs outside it.
 */
#include "core/FileManager.h"

#include <algorithm>
#include <cstring>
#include <atomic>
#include <deque>
#include <mutex>
#include <string>

#include "core/Exception.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/OsHelpers.h"
#include "core/PackFile.h"
#include "core/RealFile.h"
#include "core/StartupConfig.h"
#include "core/Thread.h"

namespace {

const char kNotFound[] = "File '%s' has not found.";
const char kDuplicate[] = "Duplicate file: '%1%.'\nIt is both '%2%' and '%3%'.";
const char kNoGameFolder[] =
    "Can't determine game folder: \"config/app.path\" must hold one folder name (not empty, no '/' or '\\', "
    "not '.' or '..', no control characters).";
const char kUnsafeName[] = "The file name '%s' is not allowed.";

// In the order in which names are matched; user and common hold the player's private files.
const char* const kPrefixes[4] = {"common:", "user:", "docs:", "desktop:"};
// The numbers follow kPrefixes: 0 "common:" and 1 "user:" are private, and the same numbers select
// the entry of m_specialFolders.
bool isPrivatePrefix(int prefix) { return prefix == 0 || prefix == 1; }

// normalizePath, without building a new string for a name that is already normal (the
// usual case: callers mostly pass lower-case names with '/').
LMH::String toKey(const LMH::String& name) {
    const LMH::Unit* units = name.data();
    const u32 length = name.length();
    bool separator = false;
    for (u32 i = 0; i < length; ++i) {
        const LMH::Unit unit = units[i];
        // Example: "data/x.png" comes back unchanged, while "Data/x.png", "data\x.png" or
        // "data//x.png" go through normalizePath.
        if ((unit >= 'A' && unit <= 'Z') || unit == '\\' || (unit == '/' && separator)) return normalizePath(name);
        separator = unit == '/';
    }
    return name;
}

// Compared unit by unit: this runs for every name opened.
bool startsWithAscii(const LMH::String& text, const char* prefix) {
    const LMH::Unit* units = text.data();
    const u32 length = text.length();
    u32 i = 0;
    for (; prefix[i]; ++i) {
        // Prefix bytes are taken as unsigned so they compare like units of an ASCII string; a text
        // shorter than the prefix fails.
        if (i >= length || units[i] != LMH::Unit(static_cast<unsigned char>(prefix[i]))) return false;
    }
    return true;
}

int prefixOf(const LMH::String& key) {
    for (int i = 0; i < 4; ++i) {
        // The first matching prefix wins; the result, 0 to 3 or -1, indexes the special folders.
        if (startsWithAscii(key, kPrefixes[i])) return i;
    }
    return -1;
}

LMH::String withTrailingSlash(const LMH::String& folder) {
    // An empty folder stays empty, so an unnamed special folder never turns into "/".
    if (folder.isEmpty() || folder[folder.length() - 1] == '/') return folder;
    return folder + '/';
}

// The folder part of a disk path (file names may hold ':' here, so only '/' counts).
LMH::String parentFolder(const LMH::String& path) {
    const u32 slash = path.findLast('/');
    // Example: "a/b/c.txt" gives "a/b"; a name without '/' gives an empty folder.
    return slash == LMH::String::npos ? LMH::String() : path.substr(0, slash);
}

// Names partly come from outside (download paths): none may climb out of its folder or jump
// to an absolute path behind a prefix.
void checkSafeKey(const LMH::String& key) {
    const int prefix = prefixOf(key);
    u32 start = prefix >= 0 ? u32(std::strlen(kPrefixes[prefix])) : 0;
    // A '/' right after a prefix is refused, as in "user:/etc/x".
    bool safe = !(prefix >= 0 && start < key.length() && key[start] == '/');
    while (safe && start <= key.length()) {
        u32 end = key.find('/', start);
        if (end == LMH::String::npos) end = key.length();
        // Each '/'-separated segment that is exactly ".." is refused: "user:a/../b" fails at the
        // second segment, while "a..b/c" passes. Letting start reach the length also checks the
        // last segment; end = length then ends the loop.
        if (end - start == 2 && key[start] == '.' && key[start + 1] == '.') safe = false;
        start = end + 1;
    }
    if (!safe) throw Debug::Exception(LMH::format(LMH::String(kUnsafeName), key));
}

void checkSafeName(const LMH::String& name) { checkSafeKey(toKey(name)); }

// The user folders are the XDG folders + this name, and the version check empties them: "..",
// "." or a path would hand it some other program's files. '\' is a separator to the file manager.
bool isPlainFolderName(const LMH::String& name) {
    if (name.isEmpty() || name == LMH::String(".") || name == LMH::String("..")) return false;
    for (u32 i = 0; i < name.length(); ++i) {
        const LMH::Unit unit = name[i];
        // Both separators are refused, and so are control units, DEL and the C1 range.
        if (unit == '/' || unit == '\\' || unit < 0x20 || unit == 0x7F || (unit >= 0x80 && unit < 0xA0)) return false;
    }
    return true;
}

std::string readWholeFile(iFile& file) {
    std::string bytes(file.getSize(), '\0');
    u32 done = 0;
    while (done < bytes.size()) {
        const u32 got = file.read(&bytes[done], static_cast<u32>(bytes.size()) - done);
        // A read of 0 bytes ends the loop, and the string is cut to what was actually read.
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

// Packs of one folder are opened in name order, so that which of two packs wins does not
// depend on the order the file system lists them in.
bool packOrder(const LMH::String& a, const LMH::String& b) {
    const int ignoringCase = a.compare(b, true);
    // Names are ordered case-insensitively first; names that differ only in case fall back to the
    // exact compare, so the order is total. Example: "a.pak" comes before "B.pak", and "A.pak"
    // against "a.pak" is decided by the exact compare.
    return ignoringCase != 0 ? ignoringCase < 0 : a.compare(b) < 0;
}

// The wait between open attempts. setRetryWait swaps it and returns the previous one; null
// restores cThread::sleep.
std::atomic<iFileManager::RetryWait> g_retryWait{&cThread::sleep};

}  // namespace

iFileManager::RetryWait iFileManager::setRetryWait(RetryWait wait) {
    return g_retryWait.exchange(wait ? wait : &cThread::sleep);
}

// ---- cFileManager::Index ----

std::size_t cFileManager::Index::sKeyHash::operator()(const LMH::String& key) const {
    // FNV-1a over the units.
    std::size_t hash = 14695981039346656037ull;
    const LMH::Unit* units = key.data();
    // The 64-bit FNV-1a offset basis and prime, applied to whole units rather than bytes.
    for (u32 i = 0, n = key.length(); i < n; ++i) hash = (hash ^ std::size_t(units[i])) * 1099511628211ull;
    return hash;
}

std::pair<cFileManager::Index::iterator, bool> cFileManager::Index::emplace(const LMH::String& key,
                                                                            const sIndexEntry& entry) {
    // The ordered map serves prefix listing and the hash serves lookups, so both must hold the
    // same keys. An existing key is returned unchanged.
    const std::pair<iterator, bool> added = m_map.emplace(key, entry);
    if (!added.second) return added;
    try {
        m_hash.emplace(key, added.first);
    } catch (...) {
        // If the hash insert throws, the new map entry is removed again so the two containers stay
        // in step.
        m_map.erase(added.first);
        throw;
    }
    return added;
}

void cFileManager::Index::erase(iterator at) {
    // The hash entry goes first, because at->first is gone once the map entry is erased.
    m_hash.erase(at->first);
    m_map.erase(at);
}

void cFileManager::Index::erase(const LMH::String& key) {
    const iterator at = find(key);
    if (at != m_map.end()) erase(at);
}

void cFileManager::Index::clear() {
    m_hash.clear();
    m_map.clear();
}

std::unique_ptr<iFile> iFileManager::openFileWithRetries(const LMH::String& name, int mode) {
    checkSafeName(name);
    // Except in mode 1, a missing name returns null at once, without any attempt.
    if (mode != 1 && !exists(name)) return nullptr;
    const int attempts = 11;
    // Up to 11 opens with 10 waits of 250 between them. Each failure is a Debug::Exception, which
    // logs itself; after the last failure the result is null.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            return open(name, mode);
        } catch (const Debug::Exception&) {
            if (attempt < attempts) g_retryWait.load()(250);
        }
    }
    return nullptr;
}

cFileManager::cFileManager(const LMH::String& packExtension, const LMH::String& baseFolder)
    : m_packExtension(toKey(packExtension)) {
    const LMH::String base =
        withTrailingSlash(baseFolder.isEmpty() ? getModuleDirectory() : normalizeDiskPath(baseFolder));
    std::vector<LMH::String> names;
    LMH::splitString(cPlatformConfig::getStartupConfig().assetFolders, LMH::String(","), names, true, true);
    for (const LMH::String& name : names) {
        // A drive path in the list is used as it is; any other name is relative to the base
        // folder.
        const LMH::String folder = isDrivePath(name) ? name : base + name;
        m_assetFolders.push_back(withTrailingSlash(normalizeDiskPath(folder)));
    }
    for (int i = 0; i < 4; ++i) m_prefixes[i] = kPrefixes[i];

    // The order matters. readLocalizationFolder and readAppPath open their files through the
    // index, so the asset scan and pack entries must come first, and mapLocalizedFiles needs the
    // folder that readLocalizationFolder sets.
    for (const LMH::String& folder : m_assetFolders) scanDirectory(folder, LMH::String(), true, true);
    addPackEntries();
    readLocalizationFolder();
    mapLocalizedFiles();

    const LMH::String gameFolder = readAppPath();
    if (!isPlainFolderName(gameFolder)) throw Debug::Exception(LMH::String(kNoGameFolder));
    // Indexes 0 and 1 get the game folder appended, giving the user folders; 2 and 3 are the named
    // system folders themselves.
    for (int i = 0; i < 4; ++i) {
        // The documents and the desktop are only named here: they are made when something is
        // written there, never by a start.
        LMH::String folder = i < 2 ? getSpecialFolder(i) : resolveSpecialFolder(i);
        if (folder.isEmpty()) continue;  // stays empty: nothing is read or written there
        folder = withTrailingSlash(folder);
        if (i < 2) folder += gameFolder + "/";
        m_specialFolders[i] = withTrailingSlash(normalizeDiskPath(folder));
    }
    scanUserFolders();
}

cFileManager::~cFileManager() {
    Debug::logLine("game", LEVEL_NOTICE, LMH::String("  free pack files"));
    // The index goes first because its pack entries hold raw pointers into m_packs.
    m_index.clear();
    m_packs.clear();
}

void cFileManager::refresh() {
    // Holds the exclusive lock for the whole rescan. The localisation folder and the special
    // folders from construction are kept; only their contents are read again.
    std::unique_lock<std::shared_mutex> lock(m_indexLock);
    m_index.clear();
    m_packs.clear();
    for (const LMH::String& folder : m_assetFolders) scanDirectory(folder, LMH::String(), true, true);
    addPackEntries();
    scanUserFolders();
    mapLocalizedFiles();
}

void cFileManager::scanUserFolders() {
    // Only common: and user: are indexed; documents and desktop are reached through locate alone.
    if (!getUserFolder().isEmpty()) createDirectoryTree(getUserFolder(), true);
    for (int i = 0; i < 2; ++i) {
        if (!m_specialFolders[i].isEmpty()) scanDirectory(m_specialFolders[i], m_prefixes[i], false, false);
    }
}

void cFileManager::scanDirectory(const LMH::String& folder, const LMH::String& prefix, bool collectPacks,
                                 bool followLinks) {
    const LMH::String cvs("CVS");
    // A breadth-first walk; each queued path is relative to folder and ends with '/'.
    std::deque<LMH::String> work(1, LMH::String());
    std::vector<sDirectoryEntry> entries;
    std::vector<LMH::String> packs;
    while (!work.empty()) {
        const LMH::String path = work.front();
        work.pop_front();
        entries.clear();
        if (!listDirectory(folder + path, entries)) continue;
        packs.clear();
        for (const sDirectoryEntry& entry : entries) {
            const LMH::String& name = entry.name;
            // Names starting with '.' are skipped, files and folders alike.
            if (name.isEmpty() || name[0] == '.') continue;
            // A linked folder is entered only with followLinks; otherwise it falls through and is
            // indexed like a file. Folders named "CVS" are never entered.
            if (entry.isDirectory && (followLinks || !entry.isLink)) {
                if (name != cvs) work.push_back(path + name + "/");
                continue;
            }
            if (collectPacks) {
                const u32 dot = name.findLast('.');
                // The length check runs first so that substr is built only for a possible match.
                if (dot != LMH::String::npos && name.length() - dot - 1 == m_packExtension.length() &&
                    name.substr(dot + 1) == m_packExtension) {
                    packs.push_back(name);
                    continue;
                }
            }
            const LMH::String relative = path + name;
            const LMH::String key = toKey(prefix + relative);
            sIndexEntry indexEntry;
            indexEntry.folder = folder;
            indexEntry.path = relative;
            const auto added = m_index.emplace(key, indexEntry);
            // Two loose files with the same key throw with both paths, for example "Data/a.png"
            // and "data/a.png" in two asset folders.
            if (!added.second) {
                const sIndexEntry& first = added.first->second;
                throw Debug::Exception(
                    LMH::format(LMH::String(kDuplicate), key, first.folder + first.path, folder + relative));
            }
        }
        // A folder's packs are opened after its own files are listed, in packOrder. The resulting
        // m_packs order decides which pack wins in addPackEntries.
        std::sort(packs.begin(), packs.end(), packOrder);
        for (const LMH::String& name : packs) {
            std::unique_ptr<iFile> file(new cRealFile(folder + path + name, 0));
            m_packs.emplace_back(new cPackArchive(std::move(file), toKey(prefix + path + name)));
        }
    }
}

void cFileManager::addPackEntries() {
    for (const std::unique_ptr<cPackArchive>& pack : m_packs) {
        for (const LMH::String& name : pack->names()) {
            sIndexEntry entry;
            entry.path = name;
            entry.pack = pack.get();
            entry.record = pack->openEntry(name);
            // Pack entry names are used as keys as they stand, without toKey or a prefix.
            m_index.emplace(name, entry);  // loose files and earlier packs keep their entries
        }
    }
}

void cFileManager::mapLocalizedFiles() {
    m_hasLocalized = false;
    if (m_localizationFolder.isEmpty()) return;
    std::vector<LMH::String> localized;
    // Runs after the index is filled, so localised files from loose files and from packs are both
    // listed.
    listKeys(localized, m_localizationFolder, true);
    const u32 skip = m_localizationFolder.length();
    // When nothing is localised, open skips the extra lookup for the localised key.
    m_hasLocalized = !localized.empty();
    for (const LMH::String& key : localized) {
        // The key came from the index, so operator[] finds an existing entry here and never adds
        // one.
        sIndexEntry entry = m_index[key];
        // Reads of the plain name find the localised key first; the plain entry's own path is
        // where the plain name lies, so writing or removing it leaves the localised copy alone.
        if (!entry.pack && entry.path.length() >= skip) entry.path = entry.path.substr(skip);
        // emplace lets a plain file of the same name keep its own entry, so the localised entry
        // only covers plain names that have no file. Example: with language "de",
        // "local/de/ui/a.png" also indexes "ui/a.png".
        m_index.emplace(key.substr(skip), entry);
    }
}

void cFileManager::readLocalizationFolder() {
    const LMH::String name("config/config.ini");
    cIni config(name, false);
    // Opened through the index, so a missing config/config.ini throws kNotFound.
    config.parse(open(name, 0));
    cPlatformConfig::setLanguage(config.getValue(LMH::String("Game"), LMH::String("language")));
    // Example: the language "DE" gives the folder "local/de/".
    const LMH::String language = cPlatformConfig::getLanguage().toLower();
    // Without a language no localised copy stands in for a plain file.
    m_localizationFolder = language.isEmpty() ? LMH::String() : LMH::String("local/") + language + "/";
}

LMH::String cFileManager::readAppPath() {
    std::unique_ptr<iFile> file = open(LMH::String("config/app.path"), 0);
    std::string bytes = readWholeFile(*file);
    // A leading UTF-8 byte order mark is dropped before decoding.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    // An editor's final line break is not part of the folder name.
    return LMH::String::fromUtf8(bytes).trim();
}

int cFileManager::findPrefix(const LMH::String& key) const { return prefixOf(key); }

cFileManager::sLocation cFileManager::locate(const LMH::String& name) const {
    sLocation location;
    location.key = toKey(name);
    const int prefix = findPrefix(location.key);
    location.privateFile = isPrivatePrefix(prefix);
    Index::const_iterator found = m_index.find(location.key);
    // An indexed loose file keeps its folder and on-disk spelling. Pack entries have no place on
    // disk and fall through to the rules below.
    if (found != m_index.end() && !found->second.pack) {
        location.folder = found->second.folder;
        location.path = found->second.path;
    } else if (prefix >= 0) {
        // Files the program creates get the lower-case name.
        location.folder = m_specialFolders[prefix];
        location.path = location.key.substr(m_prefixes[prefix].length());
    } else if (isDrivePath(location.key)) {
        // A drive path keeps the caller's spelling, only normalised as a disk path.
        location.path = normalizeDiskPath(name);
    } else {
        // Any other name lands in the first asset folder, under its lower-case key.
        if (!m_assetFolders.empty()) location.folder = m_assetFolders.front();
        location.path = location.key;
    }
    // A folder the system could not name (no home folder) must not turn into a path relative
    // to wherever the program runs: such a name has no place on disk.
    if (!isDrivePath(location.folder + location.path)) {
        location.folder.clear();
        location.path.clear();
    }
    return location;
}

void cFileManager::addToIndex(const sLocation& location) {
    sIndexEntry entry;
    entry.folder = location.folder;
    entry.path = location.path;
    m_index.emplace(location.key, entry);  // an existing entry stays
    noteKey(location.key);
}

void cFileManager::noteKey(const LMH::String& key) {
    // Once a key under the localisation folder is added, open starts trying localised keys.
    if (!m_hasLocalized && !m_localizationFolder.isEmpty() && key.startsWith(m_localizationFolder)) {
        m_hasLocalized = true;
    }
}

std::unique_ptr<iFile> cFileManager::open(const LMH::String& name, int mode) {
    if (mode == 0) {
        const LMH::String key = toKey(name);
        checkSafeKey(key);
        // What the open needs is copied out: nothing slow, and no exception (which logs, and a
        // new log channel writes a file), happens under the lock. A packed entry needs no names.
        cPackArchive* pack = nullptr;
        sPackEntry record{};
        LMH::String folder, path;
        bool indexed = false;
        {
            std::shared_lock<std::shared_mutex> lock(m_indexLock);
            Index::const_iterator found = m_index.end();
            // With localised files present, "local/<language>/" + key is tried before the key
            // itself.
            if (m_hasLocalized) found = m_index.find(m_localizationFolder + key);
            if (found == m_index.end()) found = m_index.find(key);
            indexed = found != m_index.end();
            if (indexed) {
                const sIndexEntry& entry = found->second;
                pack = entry.pack;
                if (pack) {
                    record = entry.record;
                } else {
                    folder = entry.folder;
                    path = entry.path;
                }
            }
        }
        // Thrown after the lock is released, because the exception logs.
        if (!indexed) throw Debug::Exception(LMH::format(LMH::String(kNotFound), key));
        if (pack) return std::unique_ptr<iFile>(new cPackedFile(record, *pack));
        return std::unique_ptr<iFile>(new cRealFile(folder + path, 0));
    }
    checkSafeName(name);
    const sLocation location = locateShared(name);
    const LMH::String path = location.diskPath();
    // Modes other than 1 and 2 open the located path without creating folders or touching the
    // index.
    if (mode != 1 && mode != 2) return std::unique_ptr<iFile>(new cRealFile(path, mode));
    // Modes 1 and 2 create the parent folders, passing whether the name is private, and index the
    // name. The file is opened before the exclusive lock is taken.
    createDirectoryTree(parentFolder(path), location.privateFile);
    std::unique_ptr<iFile> file(new cRealFile(path, mode, location.privateFile));
    std::unique_lock<std::shared_mutex> lock(m_indexLock);
    addToIndex(location);
    return file;
}

void cFileManager::remove(const LMH::String& name) {
    checkSafeName(name);
    sIndexEntry entry;
    {
        std::unique_lock<std::shared_mutex> lock(m_indexLock);
        Index::iterator found = m_index.find(toKey(name));
        // An unknown name is no error. Only the exact key is removed, never a localised copy.
        if (found == m_index.end()) return;
        entry = found->second;
        m_index.erase(found);
    }
    // A pack entry only leaves the index; a loose file is also deleted from disk, outside the
    // lock.
    if (!entry.pack) deleteFile(entry.folder + entry.path);
}

bool cFileManager::copy(const LMH::String& source, const LMH::String& destination, bool addToIndex) {
    checkSafeName(source);
    checkSafeName(destination);
    const LMH::String localized = m_localizationFolder + toKey(source);
    // The source prefers the localised copy of the name, as reads in open do.
    const bool useLocalized = hasLocalized() && exists(localized);
    const LMH::String sourcePath = locateShared(useLocalized ? localized : source).diskPath();
    const sLocation target = locateShared(destination);
    const LMH::String targetPath = target.diskPath();
    createDirectoryTree(parentFolder(targetPath), target.privateFile);
    if (!copyFile(sourcePath, targetPath, target.privateFile)) return false;
    // The target is indexed only on request, and only when it is a file that now exists.
    if (addToIndex && !isDirectory(targetPath) && exists(destination)) {
        std::unique_lock<std::shared_mutex> lock(m_indexLock);
        // this-> is needed because the bool parameter addToIndex hides the member function.
        this->addToIndex(target);
    }
    return true;
}

bool cFileManager::exists(const LMH::String& name) {
    LMH::String path;
    {
        std::shared_lock<std::shared_mutex> lock(m_indexLock);
        // An indexed key counts as existing even when it lives in a pack.
        if (m_index.count(toKey(name))) return true;
        // This calls locate, not locateShared: the shared lock is already held and must not be
        // taken twice on one thread.
        path = locate(name).diskPath();
    }
    // A name missing from the index still counts when a file exists at its located path; that
    // check runs without the lock.
    return fileExists(path);
}

void cFileManager::getFileList(std::vector<LMH::String>& list, const LMH::String& folder, bool recursive) {
    std::shared_lock<std::shared_mutex> lock(m_indexLock);
    listKeys(list, folder, recursive);
}

void cFileManager::listKeys(std::vector<LMH::String>& list, const LMH::String& folder, bool recursive) const {
    enum { kAssetRoot, kPrefixRoot, kFolder } kind = kAssetRoot;
    LMH::String text;
    if (!folder.isEmpty()) {
        const LMH::String name = toKey(folder);
        for (const LMH::String& prefix : m_prefixes) {
            // A prefix root, with or without a trailing '/', lists the keys under that prefix.
            if (name == prefix || name == prefix + "/") {
                text = prefix;
                kind = kPrefixRoot;
                break;
            }
        }
        if (kind == kAssetRoot) {
            text = toKey(name + "/");
            kind = kFolder;
        }
    }
    // Keys are ordered, so all keys starting with text follow lower_bound in one run; the loop
    // stops at the first key that doesn't match.
    Index::const_iterator it = text.isEmpty() ? m_index.begin() : m_index.lower_bound(text);
    for (; it != m_index.end() && it->first.startsWith(text); ++it) {
        const LMH::String& key = it->first;
        if (!recursive) {
            if (kind == kFolder) {
                // In a non-recursive listing only keys whose last '/' ends the folder part are
                // kept. Example: for "data/", "data/a.png" is kept and "data/sub/b.png" is
                // skipped.
                if (key.findLast('/') != text.length() - 1) continue;
            } else {
                if (key.find('/') != LMH::String::npos) continue;
                // At the asset root, prefixed keys are left out as well.
                if (kind == kAssetRoot && key.find(':') != LMH::String::npos) continue;
            }
        }
        list.push_back(key);
    }
}

bool cFileManager::move(const LMH::String& source, const LMH::String& target, bool replace) {
    checkSafeName(source);
    checkSafeName(target);
    const sLocation from = locateShared(source);
    const sLocation to = locateShared(target);
    const LMH::String fromPath = from.diskPath();
    const LMH::String toPath = to.diskPath();
    if (!fileExists(fromPath)) return false;
    // When both names lead to the same place on disk, nothing is moved and the index stays as it
    // is.
    if (fromPath == toPath) return true;
    if (!replace && fileExists(toPath)) return false;
    createDirectoryTree(parentFolder(toPath), to.privateFile);
    if (!renameFile(fromPath, toPath)) {
        // Another file system: copy, then remove the source.
        if (!copyFile(fromPath, toPath, to.privateFile)) return false;
        // The result of deleting the source is not checked; the move still returns true.
        deleteFile(fromPath);
    }
    sIndexEntry entry;
    entry.folder = to.folder;
    entry.path = to.path;
    std::unique_lock<std::shared_mutex> lock(m_indexLock);
    m_index.erase(from.key);
    // Unlike addToIndex, this overwrites the target key so it points at the new place.
    m_index[to.key] = entry;
    noteKey(to.key);
    return true;
}

LMH::String cFileManager::localizeName(const LMH::String& name) {
    std::shared_lock<std::shared_mutex> lock(m_indexLock);
    if (!m_hasLocalized) return name;
    const LMH::String localized = m_localizationFolder + toKey(name);
    // Returns the localised key when it is indexed; otherwise the name as given, not normalised.
    return m_index.count(localized) ? localized : name;
}

cFileManager::sLocation cFileManager::locateShared(const LMH::String& name) const {
    // Wraps locate for callers that hold no lock; exists calls locate directly under its own
    // shared lock.
    std::shared_lock<std::shared_mutex> lock(m_indexLock);
    return locate(name);
}

bool cFileManager::hasLocalized() const {
    std::shared_lock<std::shared_mutex> lock(m_indexLock);
    return m_hasLocalized;
}
