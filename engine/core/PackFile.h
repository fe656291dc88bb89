#pragma once
// Pack files: an index of masked entry names and the bytes of many files, read as if they were
// loose files. Only the first 20 bytes of each entry are masked.
#include <map>
#include <memory>
#include <vector>

#include "core/File.h"
#include "core/Mutex.h"
#include "core/String.h"

class cRealFile;

// Sets the process-wide mask (the MD5 digest of the key's bytes). Called once at start-up,
// before any pack is opened. The key is never logged.
void setPackKey(const LMH::String& key);
// The current mask (all zero before setPackKey).
const u8* getPackMask();

struct sPackEntry {
    u32 reserved;
    u32 offset;
    u32 size;
};

class cPackArchive {
public:
    // Reads the header and both tables; throws Debug::Exception on any fault. name is the pack's
    // normalised virtual name; its folder prefixes every entry name.
    cPackArchive(std::unique_ptr<iFile> file, const LMH::String& name);
    ~cPackArchive();
    cPackArchive(const cPackArchive&) = delete;
    cPackArchive& operator=(const cPackArchive&) = delete;

    // The record of a (normalised) entry name; throws when the pack has no such entry.
    const sPackEntry& openEntry(const LMH::String& name) const;
    // Exactly count bytes at an absolute offset of the pack file; a short read or an offset past
    // 4 GiB throws the read error. Safe from several threads at once.
    void readAt(void* buffer, u64 offset, u32 count);
    const std::vector<LMH::String>& names() const { return m_names; }
    const LMH::String& getName() const { return m_name; }

private:
    std::unique_ptr<iFile> m_file;
    LMH::String m_name;
    u32 m_magic = 0;
    u32 m_count = 0;
    u32 m_reserved = 0;
    std::vector<LMH::String> m_names;
    std::map<LMH::String, sPackEntry> m_entries;
    // Set when the pack lies in a disk file: reads then go by offset, with no shared position
    // and no lock. Other files are read under the lock.
    cRealFile* m_diskFile = nullptr;
    cMutex m_lock;
    // Where the pack file's position stands after the last read (all ones: unknown). Only this
    // object moves it, so a read that continues the previous one needs no seek.
    u64 m_filePosition = ~u64(0);
};

// One open entry of a pack: a read-only stream. Must not outlive its pack.
class cPackedFile : public iFile {
public:
    cPackedFile(const LMH::String& name, cPackArchive& pack);
    // Over a record already found through openEntry (the file manager keeps it in its index).
    cPackedFile(const sPackEntry& entry, cPackArchive& pack)
        : m_pack(&pack), m_offset(entry.offset), m_size(entry.size) {}

    u32 getSize() override;
    u32 seek(i32 offset, int origin) override;
    u32 tell() override;
    bool isEof() override;
    u32 readString(LMH::String& text) override;
    u32 read(void* buffer, u32 count) override;
    // Writing, flushing, truncating and the checksum throw "This function is unsupported.".
    u32 writeString(const LMH::String& text) override;
    u32 write(const void* buffer, u32 count) override;
    void flush() override;
    void truncate() override;
    u32 getChecksum() override;

private:
    cPackArchive* m_pack;
    // The entry's place in the pack, copied: reads need not reach into the pack's table.
    u32 m_offset;
    u32 m_size;
    u32 m_position = 0;
};
