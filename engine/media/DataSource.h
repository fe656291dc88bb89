#pragma once
// Where sound data is read from: the whole file in memory, or the open file. A data reader keeps
// a position over a source so that one cached source can serve several decoders.
#include <memory>

#include "core/File.h"
#include "core/Mutex.h"
#include "core/String.h"
#include "core/Types.h"

class iDataSource {
public:
    virtual ~iDataSource() {}
    // Copies up to count bytes from the offset; returns how many were copied.
    virtual u32 read(void* dst, u32 count, u32 offset) = 0;
    virtual u32 size() = 0;
    virtual bool isMemory() = 0;
};

// The open file; seek-and-read pairs are serialised, since the update thread and the main thread
// may read one cached source at once.
class DataSourceFile : public iDataSource {
public:
    // Opens the file through the file manager; throws the file manager's exception when it can't.
    explicit DataSourceFile(const LMH::String& name);
    ~DataSourceFile() override;
    u32 read(void* dst, u32 count, u32 offset) override;
    u32 size() override { return m_size; }
    bool isMemory() override { return false; }

private:
    cMutex m_lock;
    iFile* m_file = nullptr;
    u32 m_size = 0;
};

// The whole file, read at creation; read-only afterwards.
class DataSourceMemory : public iDataSource {
public:
    explicit DataSourceMemory(const LMH::String& name);
    // Bytes given in memory (tests and fuzzing); copied.
    DataSourceMemory(const void* bytes, u32 size);
    ~DataSourceMemory() override;
    u32 read(void* dst, u32 count, u32 offset) override;
    u32 size() override { return m_size; }
    bool isMemory() override { return true; }

private:
    u8* m_data = nullptr;
    u32 m_size = 0;
};

// A position over a source. Seek modes: 0 from the start, 1 from the position, 2 from the end
// (offset usually 0 or negative); the result is kept within 0 to the size.
struct sDataReader {
    iDataSource* source = nullptr;
    u32 position = 0;
    bool owns = false;

    sDataReader(iDataSource* source_, bool owns_) : source(source_), owns(owns_) {}
    ~sDataReader();
    sDataReader(const sDataReader&) = delete;
    sDataReader& operator=(const sDataReader&) = delete;

    u32 read(void* dst, u32 count);
    void seek(i64 offset, int mode);
    u32 tell() const { return position; }
};
