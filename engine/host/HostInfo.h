#pragma once
// Queries of the running system. The host layer stands on POSIX and the C++ library only.
#include <cstdint>
#include <string>

namespace Host {

struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;      // the third number of the release, 0 when there is none
    std::string text;   // the system name and its version line
};

// The kernel release split into its numbers; false (and zeros) when it cannot be read.
bool getOsVersion(OsVersion& out);
// (major << 16) + minor of the kernel release; 0 when it cannot be read.
std::uint32_t getKernelVersion();
// Logical pixels per inch across: 96 times the integer desktop scale of GDK_SCALE when that is
// set and valid, else 96.
float getScreenDpi();

}  // namespace Host
