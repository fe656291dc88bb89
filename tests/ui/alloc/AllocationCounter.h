#pragma once
// Counts the program's allocations through operator new (this test program replaces it), so a test
// can show that a steady frame allocates nothing.
#include <cstdint>

namespace alloccount {

// Allocations made so far by this thread.
std::uint64_t allocations();

}  // namespace alloccount
