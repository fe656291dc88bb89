#pragma once
// Files of the online services read and written whole: a file is only ever replaced by a complete
// new one.
#include <cstddef>
#include <limits>
#include <string>

#include "core/MemoryBlock.h"
#include "core/String.h"

namespace online {

enum class eWholeRead { MISSING, TOO_LARGE, READ };

// The file's bytes when it holds at most maxBytes; a larger file is not read. Bytes are untouched
// unless it was read; a file that can't be read is missing.
eWholeRead readWhole(const LMH::String& name, std::string& bytes, std::size_t maxBytes);
// The file's bytes, whatever their number; false (bytes untouched) when it is missing or can't be
// read.
inline bool readWhole(const LMH::String& name, std::string& bytes) {
    return readWhole(name, bytes, std::numeric_limits<std::size_t>::max()) == eWholeRead::READ;
}
// Writes the bytes to the partial file, then moves it over the file; false, partial file removed
// and file untouched, when that fails.
bool writeWhole(const LMH::String& file, const LMH::String& partial, const cMemoryBlock& bytes);

}  // namespace online
