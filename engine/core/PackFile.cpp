/*
 * Reads a pack archive: a 12-byte header, a table of masked UTF-16 entry names, then a table of
 * 12-byte records (reserved, offset, size) matched to the names by position. setPackKey sets the
 * 16-byte mask, which decodes the names in cPackArchive's constructor and the first 20 bytes of
 * each entry on every cPackedFile::read. A cPackedFile keeps its own position and turns each read
 * into an absolute cPackArchive::readAt, which reads by offset from a disk file or otherwise seeks
 * the shared file under a lock.
 */
#include "core/PackFile.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/Exception.h"
#include "core/Format.h"
#include "core/LittleEndian.h"
#include "core/Md5.h"
#include "core/OsHelpers.h"
#include "core/RealFile.h"

namespace {

// Indexed by byte position modulo 16, both for name bytes and for entry heads.
u8 g_mask[16] = {};

const u32 kPackMagic = 0x4651;
// Also the size of the name buffer on the constructor's stack, so a longer length is rejected
// before reading.
const u32 kMaxNameBytes = 8192;
const u32 kMaskedBytes = 20;

const char kWrongFormat[] = "The pack file '%s' is in wrong format.";
const char kReadError[] = "An error has occurred while reading the pack file\n'%s'.";
const char kNoSuchEntry[] = "Can't open the file '%s'. No such file in the pack '%s'";
const char kUnsupported[] = "This function is unsupported.";


[[noreturn]] void throwReadError(const LMH::String& packName) {
    throw Debug::Exception(formatMessage(LMH::String(kReadError), packName));
}

// Reads the index in large blocks: a pack of many entries would otherwise cost a system call
// per name length, name and record. A short read still means the file ended there.
class cIndexReader {
public:
    explicit cIndexReader(iFile& file) : m_file(file) {}

    // Copies from the block and refills it on demand. A block shorter than 64 KiB marks the end,
    // so later refills are not attempted; for a 70000-byte file the second refill gets 4464 bytes
    // and sets m_ended.
    bool readExact(void* out, u32 count) {
        u8* dest = static_cast<u8*>(out);
        while (count > 0) {
            if (m_position == m_filled) {
                if (m_ended) return false;
                m_filled = m_file.read(m_block, kBlockSize);
                m_position = 0;
                if (m_filled < kBlockSize) m_ended = true;
                if (m_filled == 0) return false;
            }
            // The smaller of what is still wanted and what the block still holds.
            const u32 take = count < m_filled - m_position ? count : m_filled - m_position;
            std::memcpy(dest, m_block + m_position, take);
            m_position += take;
            dest += take;
            count -= take;
        }
        return true;
    }

private:
    static const u32 kBlockSize = 65536;
    iFile& m_file;
    u8 m_block[kBlockSize];
    u32 m_position = 0;
    u32 m_filled = 0;
    bool m_ended = false;
};

}  // namespace

// The mask is the first 16 bytes of the MD5 of the key's ASCII form. Names are decoded once, in
// the constructor, while entry heads are decoded at each read, so a later call changes reads but
// not names already decoded.
void setPackKey(const LMH::String& key) {
    const std::string bytes = key.toAscii();
    const sMd5Digest digest = cMd5::digest(bytes.data(), bytes.size());
    std::memcpy(g_mask, digest.bytes, sizeof(g_mask));
}

// Points at the live array, so a later setPackKey changes what callers see.
const u8* getPackMask() { return g_mask; }

// ---- cPackArchive ----

cPackArchive::cPackArchive(std::unique_ptr<iFile> file, const LMH::String& name)
    : m_file(std::move(file)), m_name(name), m_diskFile(dynamic_cast<cRealFile*>(m_file.get())) {
    // The index starts at byte 0 wherever the given file's position stands.
    m_file->seek(0, 0);
    // The reader's block lives on the heap: 64 KiB is too much for a thread's stack.
    std::unique_ptr<cIndexReader> reader(new cIndexReader(*m_file));

    u8 header[12];
    if (!reader->readExact(header, sizeof(header))) throwReadError(m_name);
    m_magic = readLe32(header);
    m_count = readLe32(header + 4);
    m_reserved = readLe32(header + 8);
    if (m_magic != kPackMagic) throw Debug::Exception(formatMessage(LMH::String(kWrongFormat), m_name));

    const u32 slash = m_name.findLastOf("\\/:");
    // For "data/gfx.pak" the prefix is "data/"; with no slash, backslash or colon it is empty.
    const LMH::String prefix = slash == LMH::String::npos ? LMH::String() : m_name.substr(0, slash) + "/";

    // The count comes from the file: nothing is reserved from it, so a damaged count ends at
    // the first short read instead of asking for a huge block.
    std::u16string units;
    u8 bytes[kMaxNameBytes];
    for (u32 i = 0; i < m_count; ++i) {
        u8 lengthBytes[4];
        if (!reader->readExact(lengthBytes, 4)) throwReadError(m_name);
        const u32 length = readLe32(lengthBytes);
        if (length > kMaxNameBytes || !reader->readExact(bytes, length)) throwReadError(m_name);
        // An odd last byte is half a unit: it is dropped.
        units.resize(length / 2);
        // Each little-endian pair becomes one UTF-16 unit. For a length of 5, two units are built
        // and byte 4 is ignored.
        for (u32 k = 0; k + 1 < length; k += 2) {
            const u8 lo = bytes[k] ^ g_mask[k % 16];
            const u8 hi = bytes[k + 1] ^ g_mask[(k + 1) % 16];
            units[k / 2] = char16_t(lo | (hi << 8));
        }
        // openEntry runs the same normalizePath, so a lookup and a stored name meet in the same
        // form.
        m_names.push_back(normalizePath(prefix + LMH::String(units)));
    }

    for (u32 i = 0; i < m_count; ++i) {
        u8 record[12];
        if (!reader->readExact(record, sizeof(record))) throwReadError(m_name);
        // The i-th record belongs to the i-th name. When two names are the same, the later record
        // replaces the earlier one in m_entries, while m_names keeps both.
        m_entries[m_names[i]] = sPackEntry{readLe32(record), readLe32(record + 4), readLe32(record + 8)};
    }
}

cPackArchive::~cPackArchive() {}

const sPackEntry& cPackArchive::openEntry(const LMH::String& name) const {
    auto it = m_entries.find(normalizePath(name));
    if (it == m_entries.end()) throw Debug::Exception(formatMessage(LMH::String(kNoSuchEntry), name, m_name));
    return it->second;
}

void cPackArchive::readAt(void* buffer, u64 offset, u32 count) {
    if (count == 0) return;
    // Positions of an iFile are 32-bit: data that would end past 4 GiB can't be in the file.
    if (offset + count > 0xFFFFFFFFull) throwReadError(m_name);
    if (m_diskFile) {
        if (m_diskFile->readAt(buffer, count, offset) != count) throwReadError(m_name);
        return;
    }
    cScopedLock lock(m_lock);
    if (offset != m_filePosition) {
        // Marked unknown first, so a throw during the seek forces the next read to seek again.
        m_filePosition = ~u64(0);
        // seek takes a signed offset: go there in two steps when it is above 2 GiB.
        const u64 firstStep = offset > 0x7FFFFFFFull ? 0x7FFFFFFFull : offset;
        u32 position = m_file->seek(i32(firstStep), 0);
        if (offset > firstStep) position = m_file->seek(i32(offset - firstStep), 1);
        if (position != offset) throwReadError(m_name);
    }
    if (m_file->read(buffer, count) != count) {
        m_filePosition = ~u64(0);
        throwReadError(m_name);
    }
    m_filePosition = offset + count;
}

// ---- cPackedFile ----

cPackedFile::cPackedFile(const LMH::String& name, cPackArchive& pack) : cPackedFile(pack.openEntry(name), pack) {}

u32 cPackedFile::getSize() { return m_size; }

// Origin 0 is absolute, 1 is relative and 2 counts back from the end. With size 100, seek(30, 2)
// gives 70 and seek(150, 0) is clamped to 100.
u32 cPackedFile::seek(i32 offset, int origin) {
    const u32 size = m_size;
    u32 position = m_position;
    if (origin == 0) position = u32(offset);
    else if (origin == 1) position = m_position + u32(offset);
    else if (origin == 2) position = size - u32(offset);
    m_position = position > size ? size : position;
    return m_position;
}

u32 cPackedFile::tell() { return m_position; }

bool cPackedFile::isEof() { return m_position == m_size; }

// A little-endian length and UTF-8 bytes. Returns the bytes consumed: 4 plus what was read, or
// fewer than 4 when the entry ends inside the length.
u32 cPackedFile::readString(LMH::String& text) {
    text.clear();
    u8 lengthBytes[4];
    const u32 got = read(lengthBytes, 4);
    if (got < 4) return got;
    u32 length = readLe32(lengthBytes);
    // The count comes from the file: no more than the entry still holds.
    const u32 remaining = m_size - m_position;
    if (length > remaining) length = remaining;
    std::string bytes(length, '\0');
    const u32 n = read(&bytes[0], length);
    text = LMH::String::fromUtf8(bytes.data(), n);
    return 4 + n;
}

u32 cPackedFile::read(void* buffer, u32 count) {
    if (count == 0) return 0;
    const u32 remaining = m_size - m_position;
    const u32 n = count < remaining ? count : remaining;
    if (n == 0) return 0;
    // Summed in 64 bits so offset plus position cannot wrap; readAt then rejects anything past 4
    // GiB.
    m_pack->readAt(buffer, u64(m_offset) + m_position, n);
    if (m_position < kMaskedBytes) {
        u8* bytes = static_cast<u8*>(buffer);
        // Reading 10 bytes at position 18 unmasks only bytes 0 and 1 of the buffer, with mask
        // bytes 2 and 3.
        const u32 masked = kMaskedBytes - m_position < n ? kMaskedBytes - m_position : n;
        for (u32 i = 0; i < masked; ++i) bytes[i] ^= g_mask[(m_position + i) % 16];
    }
    m_position += n;
    return n;
}

u32 cPackedFile::writeString(const LMH::String&) { throw Debug::Exception(LMH::String(kUnsupported)); }

u32 cPackedFile::write(const void*, u32) { throw Debug::Exception(LMH::String(kUnsupported)); }

void cPackedFile::flush() { throw Debug::Exception(LMH::String(kUnsupported)); }

void cPackedFile::truncate() { throw Debug::Exception(LMH::String(kUnsupported)); }

u32 cPackedFile::getChecksum() { throw Debug::Exception(LMH::String(kUnsupported)); }
