#pragma once
// Files of the online services read and written whole: a file is only ever replaced by a complete
// new one.
#include <string>

#include "core/MemoryBlock.h"
#include "core/String.h"

namespace online {

// The file's bytes; false (bytes untouched) when it is missing or can't be read.
bool readWhole(const LMH::String& name, std::string& bytes);
// Writes the bytes to the partial file, then moves it over the file; false, partial file removed
// and file untouched, when that fails.
bool writeWhole(const LMH::String& file, const LMH::String& partial, const cMemoryBlock& bytes);

}  // namespace online
