#pragma once
// The virtual file system. Every file is opened by a virtual name:
// - "common:", "user:", "docs:", "desktop:" (any case) + a relative name: the special folders;
// - a name beginning with '/': a disk path, used as it is;
// - anything else: relative to the asset folders, found loose or inside a pack file, a copy in
//   the localisation folder ("local/<language>/") first.
// Names are looked up normalised (one '/' per run of separators, lower case); the index keeps
// each file's real path on disk, so mixed-case files on disk are found by lower-case names.
// Names with a ".." segment, or an absolute path after a prefix, are refused with
// Debug::Exception wherever a file is opened, written, removed, copied or moved.
#include <map>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/File.h"
#include "core/PackFile.h"
#include "core/Singleton.h"
#include "core/String.h"

class iFileManager : public Singleton<iFileManager> {
public:
    virtual ~iFileManager() {}
    // Rebuilds the index and the pack list from disk.
    virtual void refresh() = 0;
    virtual const std::vector<LMH::String>& getAssetFolders() const = 0;
    virtual const LMH::String& getCommonFolder() const = 0;
    virtual const LMH::String& getUserFolder() const = 0;
    virtual const LMH::String& getDocsFolder() const = 0;
    virtual const LMH::String& getDesktopFolder() const = 0;
    // Mode 0 reads (throws "File '%s' has not found." for a name the index lacks), 1 creates or
    // overwrites, 2 opens or creates and appends. The file belongs to the caller.
    virtual std::unique_ptr<iFile> open(const LMH::String& name, int mode) = 0;
    // Deletes an indexed file and forgets it; a name not in the index is left alone.
    virtual void remove(const LMH::String& name) = 0;
    // Copies a file (its localised copy when there is one); true when the copy was made.
    virtual bool copy(const LMH::String& source, const LMH::String& destination, bool addToIndex) = 0;
    virtual bool exists(const LMH::String& name) = 0;
    // Appends the index keys inside folder ("" the asset root, "user:" the user folder, ...).
    virtual void getFileList(std::vector<LMH::String>& list, const LMH::String& folder, bool recursive) = 0;
    // Afterwards the target holds the source's content (replacing an older target only when
    // replace is set) and the source is gone; renames where it can, else copies and removes.
    // The index follows. True on success.
    virtual bool move(const LMH::String& source, const LMH::String& target, bool replace = true) = 0;
    // The localised name of a file when the index holds one, else the name unchanged.
    virtual LMH::String localizeName(const LMH::String& name) = 0;

    // open, retried up to 11 times 250 ms apart while it throws; null when the name does not
    // exist (mode 0 and 2) or every attempt failed. It waits between attempts: not for callers
    // that hold a lock another thread needs.
    std::unique_ptr<iFile> openFileWithRetries(const LMH::String& name, int mode);

    // How openFileWithRetries waits between attempts (cThread::sleep; null restores it). Tests
    // put their own. Returns the one it replaces.
    typedef void (*RetryWait)(u32 milliseconds);
    static RetryWait setRetryWait(RetryWait wait);
};

// Any thread may look names up and open files for reading while one thread (the main thread)
// writes, moves and removes them: the index is guarded by a shared lock, held only around the
// index itself, never across a disk operation or a throw. Only refresh, which runs at start-up,
// rebuilds the index under the exclusive lock.
class cFileManager : public iFileManager {
public:
    // packExtension marks pack files ("fqk"). Asset folders come from the start-up record,
    // relative to baseFolder (empty: the program's folder); an entry beginning with '/' is used
    // as it is. Throws on a duplicate file, a bad pack or a "config/app.path" that is not one
    // plain folder name.
    explicit cFileManager(const LMH::String& packExtension, const LMH::String& baseFolder = LMH::String());
    ~cFileManager() override;

    void refresh() override;
    const std::vector<LMH::String>& getAssetFolders() const override { return m_assetFolders; }
    const LMH::String& getCommonFolder() const override { return m_specialFolders[0]; }
    const LMH::String& getUserFolder() const override { return m_specialFolders[1]; }
    const LMH::String& getDocsFolder() const override { return m_specialFolders[2]; }
    const LMH::String& getDesktopFolder() const override { return m_specialFolders[3]; }
    std::unique_ptr<iFile> open(const LMH::String& name, int mode) override;
    void remove(const LMH::String& name) override;
    bool copy(const LMH::String& source, const LMH::String& destination, bool addToIndex) override;
    bool exists(const LMH::String& name) override;
    void getFileList(std::vector<LMH::String>& list, const LMH::String& folder, bool recursive) override;
    bool move(const LMH::String& source, const LMH::String& target, bool replace = true) override;
    LMH::String localizeName(const LMH::String& name) override;

    const LMH::String& getLocalizationFolder() const { return m_localizationFolder; }

private:
    struct sIndexEntry {
        // Disk files: the folder the file was found or created in, and its path below it as on
        // disk (case kept). Packed files: no folder, the entry's name in the pack.
        LMH::String folder;
        LMH::String path;
        cPackArchive* pack = nullptr;
        // A copy of the entry's record: opening then needs nothing from the pack's own table.
        sPackEntry record{};
    };
    // The index in key order (listings), with a hash of the same keys beside it: a read looks
    // its name up there, without a walk down the tree that compares the long shared folder
    // parts of the names again and again.
    class Index {
    public:
        typedef std::map<LMH::String, sIndexEntry> Map;
        typedef Map::iterator iterator;
        typedef Map::const_iterator const_iterator;

        iterator begin() { return m_map.begin(); }
        iterator end() { return m_map.end(); }
        const_iterator begin() const { return m_map.begin(); }
        const_iterator end() const { return m_map.end(); }
        const_iterator lower_bound(const LMH::String& key) const { return m_map.lower_bound(key); }
        iterator find(const LMH::String& key) {
            const auto found = m_hash.find(key);
            return found == m_hash.end() ? m_map.end() : found->second;
        }
        const_iterator find(const LMH::String& key) const {
            const auto found = m_hash.find(key);
            return found == m_hash.end() ? m_map.end() : const_iterator(found->second);
        }
        std::size_t count(const LMH::String& key) const { return m_hash.count(key); }
        // An existing entry stays, as with std::map.
        std::pair<iterator, bool> emplace(const LMH::String& key, const sIndexEntry& entry);
        sIndexEntry& operator[](const LMH::String& key) { return emplace(key, sIndexEntry()).first->second; }
        void erase(iterator at);
        void erase(const LMH::String& key);
        void clear();

    private:
        struct sKeyHash {
            std::size_t operator()(const LMH::String& key) const;
        };
        Map m_map;
        std::unordered_map<LMH::String, iterator, sKeyHash> m_hash;
    };

    // Where a name lies on disk and how it is indexed when the program creates it.
    struct sLocation {
        LMH::String key;       // the normalised name
        LMH::String folder;    // the folder it belongs to; empty for a disk path
        LMH::String path;      // below the folder; a whole disk path when folder is empty
        bool privateFile = false;
        LMH::String diskPath() const { return folder + path; }
    };

    // The helpers from here to addToIndex expect the index lock held by the caller (or no other
    // thread yet).
    // Creates the user folder, then indexes the common and the user folder.
    void scanUserFolders();
    // Without followLinks a symbolic link is indexed as a file, never entered: removing what the
    // user folders index then removes the link, never what it points at.
    void scanDirectory(const LMH::String& folder, const LMH::String& prefix, bool collectPacks, bool followLinks);
    void addPackEntries();
    void mapLocalizedFiles();
    void readLocalizationFolder();
    LMH::String readAppPath();
    // The prefix index (0 common .. 3 desktop) a normalised name begins with, or -1.
    int findPrefix(const LMH::String& key) const;
    sLocation locate(const LMH::String& name) const;
    void listKeys(std::vector<LMH::String>& list, const LMH::String& folder, bool recursive) const;
    // Keeps m_hasLocalized right for a key added after the scan.
    void noteKey(const LMH::String& key);
    void addToIndex(const sLocation& location);
    // These two take the shared lock themselves.
    sLocation locateShared(const LMH::String& name) const;
    bool hasLocalized() const;

    std::vector<std::unique_ptr<cPackArchive>> m_packs;
    Index m_index;
    std::vector<LMH::String> m_assetFolders;
    LMH::String m_packExtension;
    LMH::String m_specialFolders[4];
    LMH::String m_prefixes[4];
    LMH::String m_localizationFolder;
    // Whether any key lies in the localisation folder; spares reads a second look-up when none does.
    bool m_hasLocalized = false;
    // Guards the index, the pack list and m_hasLocalized: shared for look-ups, exclusive for
    // changes.
    mutable std::shared_mutex m_indexLock;
};
