// The crash dump reader over arbitrary bytes: it never crashes, stays within its bounds, and a
// dump it accepts is written back by the dump writer to a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "host/HostCrash.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Host::CrashDump dump;
    if (!Host::parseCrashDump(text, dump)) return 0;
    fuzzsupport::check(dump.kind == "signal" || dump.kind == "terminate" || dump.kind == "exception");
    fuzzsupport::check(dump.frames.size() <= 256 && dump.registers.size() <= 256);
    fuzzsupport::check(dump.maps.size() <= (4u << 20));

    Host::CrashDump again;
    fuzzsupport::check(Host::parseCrashDump(Host::formatCrashDump(dump), again));
    fuzzsupport::check(again.kind == dump.kind && again.signal == dump.signal && again.code == dump.code &&
                       again.faultAddress == dump.faultAddress && again.instruction == dump.instruction &&
                       again.errorCode == dump.errorCode && again.stackOverflow == dump.stackOverflow &&
                       again.sent == dump.sent && again.sender == dump.sender &&
                       again.exceptionType == dump.exceptionType && again.registers == dump.registers &&
                       again.frames == dump.frames && again.maps == dump.maps);
    return 0;
}
