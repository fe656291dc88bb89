#pragma once
// An identifier of this machine for one application, derived from the system's machine id so
// that the id itself, which is meant to stay private, never leaves the program.
#include <string>

namespace Host {

// The 16 bytes of this machine's identifier for the application appId, as systemd derives it:
// HMAC-SHA256 of appId keyed with the machine id, the first 16 bytes, marked as a version-4
// UUID. False when no machine id can be read.
bool appSpecificMachineId(const unsigned char appId[16], unsigned char out[16]);

// The same derivation from a machine-id file (32 hex digits, an optional line end); false when
// the file can't be read or holds no valid, non-zero id.
bool appSpecificMachineIdFromFile(const std::string& path, const unsigned char appId[16], unsigned char out[16]);

}  // namespace Host
