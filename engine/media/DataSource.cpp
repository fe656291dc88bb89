#include "media/DataSource.h"

#include <climits>
#include <cstring>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Format.h"

namespace {

const int kReadMode = 0;

// One attempt, never a wait: the sound manager opens its files while it holds the lock that
// its update thread needs. A missing or unreadable file throws the file manager's exception.
std::unique_ptr<iFile> openForReading(const LMH::String& name) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) throw Debug::Exception(LMH::formatWithString("File '%s' has not found.", name));
    return files->open(name, kReadMode);
}

}  // namespace

// ---- DataSourceFile ----

DataSourceFile::DataSourceFile(const LMH::String& name) {
    m_file = openForReading(name).release();
    m_size = m_file->getSize();
}

DataSourceFile::~DataSourceFile() { delete m_file; }

u32 DataSourceFile::read(void* dst, u32 count, u32 offset) {
    if (offset >= m_size || count == 0) return 0;
    if (count > m_size - offset) count = m_size - offset;
    cScopedLock lock(m_lock);
    // The file seeks by a signed 32-bit offset; files above 2 GB need a second step.
    if (offset <= u32(INT32_MAX)) {
        m_file->seek(i32(offset), 0);
    } else {
        m_file->seek(INT32_MAX, 0);
        m_file->seek(i32(offset - u32(INT32_MAX)), 1);
    }
    return m_file->read(dst, count);
}

// ---- DataSourceMemory ----

DataSourceMemory::DataSourceMemory(const LMH::String& name) {
    std::unique_ptr<iFile> file = openForReading(name);
    const u32 size = file->getSize();
    if (size == 0) return;
    m_data = new u8[size];
    m_size = file->read(m_data, size);
}

DataSourceMemory::DataSourceMemory(const void* bytes, u32 size) {
    if (size == 0) return;
    m_data = new u8[size];
    std::memcpy(m_data, bytes, size);
    m_size = size;
}

DataSourceMemory::~DataSourceMemory() { delete[] m_data; }

u32 DataSourceMemory::read(void* dst, u32 count, u32 offset) {
    if (offset >= m_size || count == 0) return 0;
    if (count > m_size - offset) count = m_size - offset;
    std::memcpy(dst, m_data + offset, count);
    return count;
}

// ---- sDataReader ----

sDataReader::~sDataReader() {
    if (owns) delete source;
}

u32 sDataReader::read(void* dst, u32 count) {
    const u32 size = source->size();
    if (position >= size) return 0;
    if (count > size - position) count = size - position;
    const u32 got = source->read(dst, count, position);
    position += got;
    return got;
}

void sDataReader::seek(i64 offset, int mode) {
    const i64 size = source->size();
    i64 base;
    switch (mode) {
    case 0: base = 0; break;
    case 1: base = position; break;
    case 2: base = size; break;
    default: return;
    }
    // Both base and size fit in 32 bits, so limiting the offset first keeps the sum exact.
    i64 target;
    if (offset > size) target = size;
    else if (offset < -size) target = 0;
    else target = base + offset;
    if (target < 0) target = 0;
    if (target > size) target = size;
    position = u32(target);
}
