// The PVR reader and the PVRTC decoder on any bytes: either a refusal or an image of exactly
// width x height x 4 bytes. The first byte picks the pixel type for a header made from the rest
// when it is odd, so that decodes are reached as often as refusals.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "packwriter/MemoryFile.h"
#include "platform/Pvrtc.h"

namespace {

using fuzzsupport::check;

void putLe32(std::vector<u8>& bytes, std::size_t at, u32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = u8(value >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    if (size < 1) return 0;
    std::vector<u8> bytes(data + 1, data + size);
    if (data[0] & 1) {
        // A header that passes: small sides from the input, the rest of it as the data.
        if (bytes.size() < 2) return 0;
        const u32 width = 1 + bytes[0] % 64, height = 1 + bytes[1] % 64;
        std::vector<u8> file(52, 0);
        putLe32(file, 4, height);
        putLe32(file, 8, width);
        putLe32(file, 16, (data[0] & 2) ? 24 : 25);
        putLe32(file, 20, u32(bytes.size() - 2));
        file.insert(file.end(), bytes.begin() + 2, bytes.end());
        bytes.swap(file);
    }
    cMemoryFile file(bytes);
    sPvrImage image;
    try {
        readPvrImage(file, LMH::String("input.pvr"), image);
    } catch (const Debug::Exception&) {
        return 0;
    }
    check(image.width >= 1 && image.width <= 8192 && image.height >= 1 && image.height <= 8192);
    check(image.pixels.size() == std::size_t(image.width) * image.height * 4);
    return 0;
}
