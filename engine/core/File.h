#pragma once
// The stream interface of every file the system opens: loose files (cRealFile) and pack
// entries (cPackedFile). Sizes and positions are unsigned 32-bit. A file returned by the file
// manager belongs to the caller; deleting it closes it.
#include "core/String.h"
#include "core/Types.h"

class iFile {
public:
    virtual ~iFile() {}
    virtual u32 getSize() = 0;
    // origin 0 from the start, 1 from the current position, 2 from the end; the new position.
    virtual u32 seek(i32 offset, int origin) = 0;
    virtual u32 tell() = 0;
    virtual bool isEof() = 0;
    // A u32 byte count and that many UTF-8 bytes; the bytes consumed.
    virtual u32 readString(LMH::String& text) = 0;
    virtual u32 read(void* buffer, u32 count) = 0;
    // The UTF-8 length as u32 and the bytes; data bytes + 4.
    virtual u32 writeString(const LMH::String& text) = 0;
    virtual u32 write(const void* buffer, u32 count) = 0;
    virtual void flush() = 0;
    // Ends the file at the current position.
    virtual void truncate() = 0;
    // XOR of the whole file's little-endian u32 words, the last one zero-padded.
    virtual u32 getChecksum() = 0;
};
