// The JPEG reader on any bytes, through the file manager: either an exception or rows of the
// promised size, RGB or (when the last byte is odd) BGRA written by the library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <csetjmp>
#include <vector>

#include <jpeglib.h>

#include "FuzzSupport.h"
#include "MemoryFileManager.h"
#include "core/Exception.h"
#include "platform/ImageReader.h"

namespace {

using fuzzsupport::check;

// Progressive images keep the whole image in memory from the start: larger ones only exhaust
// the fuzzer's memory.
const u64 kMaxPixels = 1u << 22;

struct sHeaderFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<sHeaderFailure*>(info->err)->jump, 1); }
void quiet(j_common_ptr) {}

// Without a device no side may pass this: a larger claim is refused by the header.
const i32 kMaxSide = 8192;

// The size the header announces, (0, 0) when libjpeg cannot read a header.
sPoint announcedSize(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct info;
    sHeaderFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = &jumpOut;
    failure.manager.output_message = &quiet;
    jpeg_create_decompress(&info);
    sPoint announced(0, 0);
    if (setjmp(failure.jump) == 0) {
        jpeg_mem_src(&info, data, (unsigned long)size);
        jpeg_read_header(&info, TRUE);
        announced = sPoint(i32(info.image_width), i32(info.image_height));
    }
    jpeg_destroy_decompress(&info);
    return announced;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    // Claims beyond the side limit go on: the reader must refuse them before decompressing.
    const sPoint announced = announcedSize(data, size);
    if (u64(announced.x) * u64(announced.y) > kMaxPixels && announced.x <= kMaxSide && announced.y <= kMaxSide)
        return 0;
    fuzzsupport::cMemoryFileManager& files = fuzzsupport::cMemoryFileManager::get();
    const LMH::String name("input.jpg");
    files.files[name] = std::vector<u8>(data, data + size);
    try {
        JpgReader reader(name);
        const sPoint imageSize = reader.getSize();
        check(reader.getFormat() == TF_RGB_8);
        check(imageSize.x > 0 && imageSize.y > 0);
        check(imageSize.x <= kMaxSide && imageSize.y <= kMaxSide);
        check(reader.getRowBytes() == u32(imageSize.x) * 3);
        if (size > 0 && (data[size - 1] & 1)) {
            check(reader.setOutputFormat(TF_BGRA_8));
            check(reader.getRowBytes() == u32(imageSize.x) * 4);
        }
        std::vector<u8> row(reader.getRowBytes());
        for (i32 y = 0; y < imageSize.y; ++y) check(reader.readRow(row.data()) == u32(y));
    } catch (const Debug::Exception&) {
    }
    return 0;
}
