#include "core/RealFile.h"

#include <string>

#include "core/Exception.h"
#include "host/HostFiles.h"

namespace {

u32 clampToU32(i64 value) {
    if (value < 0) return 0;
    return value > i64(0xFFFFFFFFu) ? 0xFFFFFFFFu : u32(value);
}

}  // namespace

cRealFile::cRealFile(const LMH::String& path, int mode, bool privateFile) : m_handle(-1) {
    if (mode < 0 || mode > 2) return;  // no handle: every operation does nothing
    i64 size = -1;
    m_handle = Host::openFile(path.toUtf8(), mode, privateFile, &size);
    if (m_handle >= 0) {
        if (mode == 0) m_size = size;
        return;
    }
    const char* pattern = mode == 0 ? "Can't open file '#name#'." : "File '#name#' cannot be created.";
    throw Debug::Exception(LMH::String(pattern).replaceAll(LMH::String("#name#"), path));
}

cRealFile::~cRealFile() { Host::closeFile(m_handle); }

i64 cRealFile::size() { return m_size >= 0 ? m_size : Host::fileSize(m_handle); }

u32 cRealFile::getSize() {
    if (m_handle < 0) return 0;
    return clampToU32(size());
}

u32 cRealFile::seek(i32 offset, int origin) {
    if (m_handle < 0) return 0;
    // A target before the start (or an unknown origin) leaves the position where it was.
    const i64 position = Host::seekFile(m_handle, offset, origin);
    return position < 0 ? tell() : clampToU32(position);
}

u32 cRealFile::tell() {
    if (m_handle < 0) return 0;
    return clampToU32(Host::seekFile(m_handle, 0, 1));
}

bool cRealFile::isEof() {
    if (m_handle < 0) return true;
    return Host::seekFile(m_handle, 0, 1) >= size();
}

u32 cRealFile::readString(LMH::String& text) {
    text.clear();
    unsigned char lengthBytes[4];
    if (read(lengthBytes, 4) < 4) return 0;
    u32 count = u32(lengthBytes[0]) | (u32(lengthBytes[1]) << 8) | (u32(lengthBytes[2]) << 16) |
                (u32(lengthBytes[3]) << 24);
    // A damaged count must not make us allocate more than the file can still give.
    const i64 remaining = size() - Host::seekFile(m_handle, 0, 1);
    if (remaining <= 0) count = 0;
    else if (i64(count) > remaining) count = u32(remaining);
    std::string bytes(count, '\0');
    const u32 got = count ? read(&bytes[0], count) : 0;
    text = LMH::String::fromUtf8(bytes.data(), got);
    return 4 + got;
}

u32 cRealFile::read(void* buffer, u32 count) {
    if (m_handle < 0 || count == 0) return 0;
    return u32(Host::readFile(m_handle, buffer, count));
}

u32 cRealFile::writeString(const LMH::String& text) {
    const std::string utf8 = text.toUtf8();
    const u32 count = u32(utf8.size());
    // One write for the count and the bytes.
    std::string record(4, '\0');
    for (int i = 0; i < 4; ++i) record[i] = char((count >> (8 * i)) & 0xFF);
    record += utf8;
    return write(record.data(), u32(record.size()));
}

u32 cRealFile::write(const void* buffer, u32 count) {
    if (m_handle < 0 || count == 0) return 0;
    return u32(Host::writeFile(m_handle, buffer, count));
}

// Writes go straight to the system, unbuffered; there is nothing to flush, and forcing the
// data to the disk on every log line would stall the program.
void cRealFile::flush() {}

void cRealFile::truncate() {
    if (m_handle < 0) return;
    const i64 position = Host::seekFile(m_handle, 0, 1);
    if (position >= 0) Host::truncateFile(m_handle, position);
}

u32 cRealFile::getChecksum() {
    if (m_handle < 0) return 0;
    const i64 saved = Host::seekFile(m_handle, 0, 1);
    const u32 size = getSize();
    Host::seekFile(m_handle, 0, 0);
    u32 checksum = 0;
    unsigned char block[16384];  // a multiple of 4: words never straddle two blocks
    u32 left = size;
    while (left > 0) {
        const u32 want = left < sizeof(block) ? left : u32(sizeof(block));
        const u32 got = u32(Host::readFile(m_handle, block, want));
        u32 end = got;
        while (end % 4 != 0) block[end++] = 0;  // the last word, zero-padded
        for (u32 i = 0; i < end; i += 4)
            checksum ^= u32(block[i]) | (u32(block[i + 1]) << 8) | (u32(block[i + 2]) << 16) | (u32(block[i + 3]) << 24);
        if (got < want) break;  // the file ended early
        left -= got;
    }
    if (saved >= 0) Host::seekFile(m_handle, saved, 0);
    return checksum;
}

bool cRealFile::sync() { return Host::syncFile(m_handle); }

u32 cRealFile::readAt(void* buffer, u32 count, u64 offset) {
    if (m_handle < 0 || count == 0) return 0;
    return u32(Host::readFileAt(m_handle, buffer, count, i64(offset)));
}
