// Pack files from outside: any bytes opened as a pack index, then every entry read through.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/PackFile.h"
#include "packwriter/MemoryFile.h"

namespace {

// The seed packs in fuzz/corpus/pack_index were masked with this key.
const char kFuzzKey[] = "FuzzPackKey-0042";

void silentLog(const char*, eLogLevel, const LMH::String&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        setPackKey(LMH::String(kFuzzKey));
        Debug::setLogHook(&silentLog);  // every rejected input throws; its log line is noise here
        return true;
    }();
    (void)ready;

    std::unique_ptr<cPackArchive> pack;
    try {
        pack = std::make_unique<cPackArchive>(std::make_unique<cMemoryFile>(std::vector<u8>(data, data + size)),
                                              LMH::String("data/fuzz.fqk"));
    } catch (const Debug::Exception&) {
        return 0;
    }
    for (const LMH::String& name : pack->names()) {
        try {
            cPackedFile file(name, *pack);
            u8 buffer[4096];
            u64 total = 0;
            while (const u32 n = file.read(buffer, sizeof(buffer))) total += n;
            if (total != file.getSize() || !file.isEof()) __builtin_trap();
        } catch (const Debug::Exception&) {
            // Data outside the pack: the read error.
        }
    }
    return 0;
}
