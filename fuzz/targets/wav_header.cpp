// The WAV decoder over arbitrary bytes in memory: a header it takes must describe a sound the
// players can use, and reading gives exactly the data chunk's bytes (fewer when the file is cut
// short), never the bytes after it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "media/DataSource.h"
#include "media/SoundDecoder.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    if (size > 0xFFFFFFFFu) return 0;
    WavPcmDecoder decoder(new sDataReader(new DataSourceMemory(data, u32(size)), true));
    const sSoundFormat format = decoder.open();
    const bool taken = format.channels != 0;
    if (taken) {
        check(size >= 44);
        check(format.sampleRate != 0);
        check(format.bytesPerSample == 1 || format.bytesPerSample == 2);
        check(format.length >= 0.0f);
    } else {
        check(format.sampleRate == 0 && format.bytesPerSample == 0 && format.pcmSize == 0 && format.length == 0.0f);
    }
    const u32 available = taken ? u32(size - 44) : 0;
    const u32 expected = format.pcmSize < available ? format.pcmSize : available;
    std::vector<u8> buffer(1000);
    u32 total = 0;
    for (;;) {
        const u32 got = decoder.read(buffer.data(), u32(buffer.size()));
        check(got <= buffer.size());
        if (got == 0) break;
        check(std::memcmp(buffer.data(), data + 44 + total, got) == 0);
        total += got;
    }
    check(total == expected);
    return 0;
}
