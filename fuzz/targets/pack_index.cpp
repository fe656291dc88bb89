// Pack files from outside: any bytes opened as a pack index, then every entry read through.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "core/PackFile.h"
#include "packwriter/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpPackTarget();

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
            fuzzsupport::check(total == file.getSize() && file.isEof());
        } catch (const Debug::Exception&) {
            // Data outside the pack: the read error.
        }
    }
    return 0;
}
