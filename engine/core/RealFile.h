#pragma once
#include "core/File.h"

// A file on disk. Modes: 0 read, 1 create or overwrite, 2 open or create and append.
// Opening throws Debug::Exception: "File '#name#' cannot be created." for the write modes,
// "Can't open file '#name#'." for reading (#name# replaced by the path).
// privateFile: created files get mode 0600 (the user and common folders); otherwise 0666
// filtered by the umask.
class cRealFile : public iFile {
public:
    cRealFile(const LMH::String& path, int mode, bool privateFile = false);
    ~cRealFile() override;
    cRealFile(const cRealFile&) = delete;
    cRealFile& operator=(const cRealFile&) = delete;

    u32 getSize() override;
    u32 seek(i32 offset, int origin) override;
    u32 tell() override;
    bool isEof() override;
    u32 readString(LMH::String& text) override;
    u32 read(void* buffer, u32 count) override;
    u32 writeString(const LMH::String& text) override;
    u32 write(const void* buffer, u32 count) override;
    void flush() override;
    void truncate() override;
    u32 getChecksum() override;
    // Forces what was written to the disk (flush leaves it to the system); false on an error.
    bool sync();
    // Reads at an absolute offset without moving the position; several threads may read one
    // file this way at once. The bytes read (short only at the end or on an error).
    u32 readAt(void* buffer, u32 count, u64 offset);

private:
    i64 size();

    int m_handle;  // -1 without a handle
    // A file opened for reading keeps the size found at open (-1: ask the system each time,
    // as our own writes and truncate change it).
    i64 m_size = -1;
};
