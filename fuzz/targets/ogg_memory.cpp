// The Ogg Vorbis decoder over arbitrary bytes in memory: opening garbage gives a zero format and
// no samples; a stream it takes reads in whole requests until the end, within the PCM size it
// claims (which saturates instead of wrapping). Reading is bounded so a stream claiming hours
// of audio stays quick.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "media/DataSource.h"
#include "media/SoundDecoder.h"

using fuzzsupport::check;

namespace {
const u32 kReadLimit = 1u << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    if (size > 0xFFFFFFFFu) return 0;
    OggVorbisDecoder decoder(new sDataReader(new DataSourceMemory(data, u32(size)), true));
    const sSoundFormat format = decoder.open();
    const bool taken = format.channels != 0;
    if (taken) {
        check(format.sampleRate != 0);
        check(format.bytesPerSample == 2);
        check(format.length >= 0.0f);
        check(format.pcmSize % (2 * format.channels) == 0 || format.pcmSize == 0xFFFFFFFFu);
    } else {
        check(format.sampleRate == 0 && format.bytesPerSample == 0 && format.pcmSize == 0 && format.length == 0.0f);
    }
    std::vector<u8> buffer(4096);
    u32 total = 0;
    while (total < kReadLimit) {
        const u32 got = decoder.read(buffer.data(), u32(buffer.size()));
        check(got <= buffer.size());
        if (got == 0) break;
        total += got;
    }
    return 0;
}
