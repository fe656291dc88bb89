#pragma once
// Player profiles and named values, kept in the digest-protected save file "user:data.fnsv".
//
// User arguments: -2 is the current user. Volumes and keyed values: -1 is the common record,
// which also stands in whenever the index names no user (no users, or an index out of range).
// Names and ids index the users only: an index out of range gives an empty name and id
// 0xFFFFFFFF.
#include <map>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

class iFileManager;

class iPrefs : public Singleton<iPrefs> {
public:
    virtual ~iPrefs() {}
    virtual u32 getUserCount() = 0;
    // Appends a user with a new random id; its index.
    virtual i32 addUser(const LMH::String& name) = 0;
    // Deletes a user; a current user at or after it (and above 0) moves down by one.
    virtual void removeUser(i32 index) = 0;
    virtual i32 getCurrentUser() = 0;
    // Stored as given.
    virtual void setCurrentUser(i32 user) = 0;
    virtual u32 getUserId(i32 user) = 0;
    virtual LMH::String getUserName(i32 user) = 0;
    virtual void setUserName(const LMH::String& name, i32 user) = 0;
    virtual f32 getSoundVolume(i32 user) = 0;
    virtual f32 getMusicVolume(i32 user) = 0;
    virtual f32 getAmbientVolume(i32 user) = 0;
    virtual void setSoundVolume(f32 value, i32 user) = 0;
    virtual void setMusicVolume(f32 value, i32 user) = 0;
    virtual void setAmbientVolume(f32 value, i32 user) = 0;
    // The key becomes a byte block holding a copy of size bytes.
    virtual void setBinary(const LMH::String& key, const void* bytes, u32 size, i32 user) = 0;
    virtual void setString(const LMH::String& key, const LMH::String& text, i32 user) = 0;
    // Copies the stored bytes (their size, not the buffer's) when the buffer can take them;
    // otherwise copies nothing and warns.
    virtual void get(const LMH::String& key, void* buffer, u32 size, i32 user) = 0;
    // Empty, with a warning, when the key is absent or holds bytes.
    virtual LMH::String getString(const LMH::String& key, i32 user) = 0;
    virtual bool hasKey(const LMH::String& key, i32 user) = 0;
    virtual void removeKey(const LMH::String& key, i32 user) = 0;
    virtual u32 getBinarySize(const LMH::String& key, i32 user) = 0;
    // Writes the save file; keys beginning with '#' are never saved.
    virtual void save() = 0;
    // Drops the users and loads the save file (its temporary copy when it is rejected). A loaded
    // current-user index that names nobody becomes the first user, or -1 without users.
    virtual void reload() = 0;
    virtual void setEnabled(bool enabled) = 0;
    // Set when a load rejected a save file; never cleared.
    virtual bool isCorrupted() = 0;
};

// The key's flag ("1"/"0" or "true"/"false"); the fallback when the key is absent (asked first:
// reading an absent key warns) or doesn't read as a flag.
bool readFlag(iPrefs& prefs, const LMH::String& key, i32 user, bool fallback);

class cPrefs : public iPrefs {
public:
    // One named value.
    class cChunk {
    public:
        enum { kBinary = 0, kString = 1 };
        u32 kind = kBinary;
        LMH::String text;
        std::vector<u8> bytes;

        // Copies the bytes; a string chunk copies nothing and warns.
        void get(void* buffer) const;
        // The text; a binary chunk gives an empty string and warns.
        LMH::String getString() const;
    };

    // One record: a user, or the common record.
    struct sUserData {
        // Volumes from the settings ("Sound": percent values).
        sUserData();
        LMH::String name;
        u32 id = 0xFFFFFFFFu;
        std::map<LMH::String, cChunk> keys;
        f32 soundVolume = 1.0f;
        f32 ambientVolume = 1.0f;
        f32 musicVolume = 1.0f;
    };

    // Registers the service and loads the save file when enabled.
    explicit cPrefs(bool enabled);
    // Saves (when enabled).
    ~cPrefs() override;

    u32 getUserCount() override;
    i32 addUser(const LMH::String& name) override;
    void removeUser(i32 index) override;
    i32 getCurrentUser() override;
    void setCurrentUser(i32 user) override;
    u32 getUserId(i32 user) override;
    LMH::String getUserName(i32 user) override;
    void setUserName(const LMH::String& name, i32 user) override;
    f32 getSoundVolume(i32 user) override;
    f32 getMusicVolume(i32 user) override;
    f32 getAmbientVolume(i32 user) override;
    void setSoundVolume(f32 value, i32 user) override;
    void setMusicVolume(f32 value, i32 user) override;
    void setAmbientVolume(f32 value, i32 user) override;
    void setBinary(const LMH::String& key, const void* bytes, u32 size, i32 user) override;
    void setString(const LMH::String& key, const LMH::String& text, i32 user) override;
    void get(const LMH::String& key, void* buffer, u32 size, i32 user) override;
    LMH::String getString(const LMH::String& key, i32 user) override;
    bool hasKey(const LMH::String& key, i32 user) override;
    void removeKey(const LMH::String& key, i32 user) override;
    u32 getBinarySize(const LMH::String& key, i32 user) override;
    void save() override;
    void reload() override;
    void setEnabled(bool enabled) override;
    bool isCorrupted() override;

    // Loads one save file by name, after the old scheme's checksum file check. False when the
    // file is missing or rejected (then nothing changes but the corrupted flag).
    bool load(const LMH::String& name);
    // Loads a whole save-file image held in memory (magic first), as load does once the file
    // is read.
    bool loadData(const u8* data, u32 size);

private:
    // The record of a volume or keyed operation.
    sUserData& record(i32 user);
    // The user a name or id operation means, or null.
    sUserData* userAt(i32 user);
    const cChunk* findChunk(const LMH::String& key, i32 user);
    void deleteUsers();
    // Moves the file that failed to load aside, once, before a save or reload replaces it.
    void keepDamagedFile(iFileManager& files);

    i32 m_currentUser;
    std::vector<std::unique_ptr<sUserData>> m_users;
    sUserData m_common;
    bool m_enabled;
    bool m_corrupted;
    // The save file that failed to load and is still in place; empty when none.
    LMH::String m_damagedFile;
};

// The name, in the user folder, under which a save file that failed to load is kept.
extern const char kDamagedSaveName[];

// The string value of a key of the preferences service; empty without the service.
LMH::String getPrefString(const LMH::String& key, i32 user);
