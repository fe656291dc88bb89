// The stored metrics queue over arbitrary bytes. Whatever the bytes, the records kept write back
// as the start of the input (all of it when nothing was dropped), and a wrong magic keeps none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "online/MetricsRecords.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> records;
    const bool complete = online::readMetricsFile(data, size, records);
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (size < 4 || input.compare(0, 4, "LMMT") != 0) {
        check(!complete && records.empty());
        return 0;
    }
    const std::string written = online::writeMetricsFile(records);
    check(written.size() <= size && input.compare(0, written.size(), written) == 0);
    check(complete == (written.size() == size));
    return 0;
}
