#pragma once
// Names of threads as the operating system shows them.
#include <cstddef>
#include <string>

// The system keeps at most this many bytes of a thread name.
constexpr std::size_t kHostThreadNameMax = 15;

// Names the calling thread. Longer names are cut to kHostThreadNameMax bytes, never inside
// a UTF-8 sequence; a failure of the system call is ignored.
void hostSetCurrentThreadName(const char* name);

// The calling thread's name as the system holds it (empty when it can't be read).
std::string hostCurrentThreadName();
