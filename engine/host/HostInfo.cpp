/*
 * Reads the kernel release through uname and splits its leading dotted numbers; getKernelVersion
 * packs the first two, and getScreenDpi scales 96 by GDK_SCALE.
 */
#include "host/HostInfo.h"

#include <sys/utsname.h>

#include <cstdlib>

namespace Host {

namespace {

// Reads a run of decimal digits at *p; 0 when there is none.
int readNumber(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // Once the value reaches nine digits, further digits are skipped rather than added, so an
        // overlong run cannot overflow int.
        if (value < 100000000) value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

}  // namespace

bool getOsVersion(OsVersion& out) {
    out = OsVersion();
    struct utsname names;
    if (uname(&names) != 0) return false;
    // A release reads like "6.1.0-18-amd64".
    const char* p = names.release;
    out.major = readNumber(p);
    // A release such as "6-custom" stops here, leaving minor and build at zero from the reset
    // above.
    if (*p == '.') {
        ++p;
        out.minor = readNumber(p);
        if (*p == '.') {
            ++p;
            out.build = readNumber(p);
        }
    }
    out.text = std::string(names.sysname) + " " + names.version;
    return true;
}

std::uint32_t getKernelVersion() {
    OsVersion version;
    if (!getOsVersion(version)) return 0;
    // Example: release 6.1 gives (6 << 16) + 1 = 393217.
    return (static_cast<std::uint32_t>(version.major) << 16) + static_cast<std::uint32_t>(version.minor);
}

float getScreenDpi() {
    const float base = 96.0f;
    const char* scale = std::getenv("GDK_SCALE");
    if (!scale || !*scale) return base;
    char* end = nullptr;
    long value = std::strtol(scale, &end, 10);
    // Trailing characters such as "2x", or a scale outside 1 to 32, fall back to 96.
    if (*end != '\0' || value < 1 || value > 32) return base;
    return base * static_cast<float>(value);
}

}  // namespace Host
