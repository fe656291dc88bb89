// The PNG reader on any bytes, through the file manager: either an exception or rows of the
// promised size in one of the two promised formats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Exception.h"
#include "platform/ImageReader.h"

namespace {

using fuzzsupport::check;

// Decoding more pixels than this says nothing new and only takes time.
const u64 kMaxPixels = 1u << 22;
// Without a device no side may pass this: a larger claim is refused by the header.
const i32 kMaxSide = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    fuzzsupport::cMemoryFileManager& files = fuzzsupport::cMemoryFileManager::get();
    const LMH::String name("input.png");
    files.files[name] = std::vector<u8>(data, data + size);
    try {
        PngReader reader(name);
        const sPoint imageSize = reader.getSize();
        const eTextureFormat format = reader.getFormat();
        check(format == TF_RGBA_8 || format == TF_SINGLE_8);
        check(imageSize.x > 0 && imageSize.y > 0);
        check(imageSize.x <= kMaxSide && imageSize.y <= kMaxSide);
        check(reader.getRowBytes() == u32(imageSize.x) * getBytesPerPixel(format));
        if (u64(imageSize.x) * u64(imageSize.y) > kMaxPixels) return 0;
        std::vector<u8> row(reader.getRowBytes());
        for (i32 y = 0; y < imageSize.y; ++y) check(reader.readRow(row.data()) == u32(y));
    } catch (const Debug::Exception&) {
    }
    return 0;
}
