/*
 * Turns sound files into raw PCM bytes. createSoundDecoder picks a decoder by the name's
 * extension; open() reports channels, rate, sample size, byte count and length; read() then fills
 * buffers and returns fewer bytes than asked at the end. The WAV decoder checks a fixed header and
 * copies the data chunk. The Ogg decoder drives vorbisfile through callbacks over sDataReader and
 * yields 16-bit samples.
 */
#include "media/SoundDecoder.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstring>

#include "core/LittleEndian.h"
#include "core/LogHook.h"

namespace {

const char kDecoderChannel[] = "sound";

bool hasTag(const u8* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// ---- vorbisfile callbacks over a data reader ----

size_t readCallback(void* ptr, size_t size, size_t count, void* source) {
    (void)size;  // vorbisfile always asks for bytes
    // A request beyond u32 is cut to UINT32_MAX bytes; vorbisfile takes a short count like a short
    // fread.
    const u32 bytes = count > UINT32_MAX ? UINT32_MAX : u32(count);
    return static_cast<sDataReader*>(source)->read(ptr, bytes);
}

int seekCallback(void* source, ogg_int64_t offset, int whence) {
    // Only SEEK_SET, SEEK_CUR and SEEK_END (0 to 2) are passed on, and these report success.
    if (whence < 0 || whence > 2) return -1;
    static_cast<sDataReader*>(source)->seek(offset, whence);
    return 0;
}

long tellCallback(void* source) { return long(static_cast<sDataReader*>(source)->tell()); }

}  // namespace

// ---- WavPcmDecoder ----

WavPcmDecoder::WavPcmDecoder(sDataReader* reader) : m_reader(reader) {}

WavPcmDecoder::~WavPcmDecoder() {}

sSoundFormat WavPcmDecoder::open() {
    // The header is read once; a second call must not eat sample bytes.
    if (m_headerRead) return m_format;
    m_headerRead = true;

    // Only this layout is accepted: RIFF/WAVE, then a 16-byte "fmt " chunk with format tag 1
    // (PCM), then the "data" chunk right after it. fmt holds 8 header bytes plus the body, so
    // channels sit at 10, rate at 12 and bits at 22.
    u8 riff[12], fmt[24], data[8];
    bool good = m_reader->read(riff, sizeof riff) == sizeof riff && hasTag(riff, "RIFF") && hasTag(riff + 8, "WAVE");
    good = good && m_reader->read(fmt, sizeof fmt) == sizeof fmt && hasTag(fmt, "fmt ") && readLe32(fmt + 4) == 16 &&
           readLe16(fmt + 8) == 1;
    good = good && m_reader->read(data, sizeof data) == sizeof data && hasTag(data, "data");
    const u32 channels = good ? readLe16(fmt + 10) : 0;
    const u32 rate = good ? readLe32(fmt + 12) : 0;
    const u32 bits = good ? readLe16(fmt + 22) : 0;
    // Such headers would divide by zero or name a sample size no player takes.
    good = good && channels != 0 && rate != 0 && (bits == 8 || bits == 16);
    if (!good) {
        Debug::logLine(kDecoderChannel, LEVEL_ERROR, LMH::String("Incorrect wav file"));
        return m_format;
    }
    const u32 dataSize = readLe32(data + 4);
    m_format.channels = channels;
    m_format.sampleRate = rate;
    m_format.bytesPerSample = bits / 8;
    m_format.pcmSize = dataSize;
    // Example: 176400 data bytes at 44100 Hz, 16-bit stereo give 176400 / (44100 x 2 x 2) = 1
    // second.
    m_format.length = f32(double(dataSize) / (double(rate) * double(bits / 8) * double(channels)));
    m_dataLeft = dataSize;
    return m_format;
}

u32 WavPcmDecoder::read(void* dst, u32 count) {
    // Chunks after the samples (LIST and the like) are not sound.
    if (count > m_dataLeft) count = m_dataLeft;
    if (count == 0) return 0;
    // With 1000 data bytes, reads of 600 return 600, then 400, then 0.
    const u32 got = m_reader->read(dst, count);
    m_dataLeft -= got;
    return got;
}

// ---- OggVorbisDecoder ----

OggVorbisDecoder::OggVorbisDecoder(sDataReader* reader) : m_reader(reader), m_file(new OggVorbis_File()) {
    // There is no close callback, so vorbisfile never frees the reader; m_reader keeps it.
    const ov_callbacks callbacks = {readCallback, seekCallback, nullptr, tellCallback};
    // On failure vorbisfile cleans up after itself and leaves the reader to us.
    m_opened = ov_open_callbacks(m_reader.get(), m_file.get(), nullptr, 0, callbacks) == 0;
}

OggVorbisDecoder::~OggVorbisDecoder() {
    if (m_opened) ov_clear(m_file.get());
}

sSoundFormat OggVorbisDecoder::open() {
    sSoundFormat format;
    if (!m_opened) return format;
    // -1 asks about the whole stream; ov_pcm_total counts frames (samples per channel) and is
    // negative on error.
    const vorbis_info* info = ov_info(m_file.get(), -1);
    const ogg_int64_t frames = ov_pcm_total(m_file.get(), -1);
    if (!info || info->channels <= 0 || info->rate <= 0 || frames < 0) return format;
    format.channels = u32(info->channels);
    format.sampleRate = u32(info->rate);
    format.bytesPerSample = 2;
    // A hostile stream can claim any number of frames; saturate rather than wrap.
    const u64 frameBytes = 2ull * format.channels;
    // Example: 1,000,000 stereo frames x 4 bytes = 4,000,000 bytes.
    format.pcmSize = u64(frames) > u64(UINT32_MAX) / frameBytes ? UINT32_MAX : u32(u64(frames) * frameBytes);
    format.length = f32(double(frames) / double(info->rate));
    return format;
}

u32 OggVorbisDecoder::read(void* dst, u32 count) {
    if (!m_opened) return 0;
    char* out = static_cast<char*>(dst);
    u32 produced = 0;
    // ov_read may return less than asked, so it is called until the buffer is full. 0 (end of
    // stream) or a negative error ends the loop with a short count.
    while (produced < count) {
        const u32 want = count - produced;
        int stream = 0;
        const long got = ov_read(m_file.get(), out + produced, want > u32(INT_MAX) ? INT_MAX : int(want),
                                 0 /* little-endian */, 2, 1 /* signed */, &stream);
        if (got < 1) break;
        produced += u32(got);
    }
    return produced;
}

// ---- createSoundDecoder ----

iSoundDecoder* createSoundDecoder(const LMH::String& name, sDataReader* reader) {
    // The text after the last dot is compared case-sensitively, so "a.OGG" and a name without a
    // dot get no decoder. The reader is then deleted here because no decoder took it.
    const u32 dot = name.findLast('.');
    const LMH::String extension = dot == LMH::String::npos ? LMH::String() : name.substr(dot + 1);
    if (extension == LMH::String("ogg")) return new OggVorbisDecoder(reader);
    if (extension == LMH::String("wav")) return new WavPcmDecoder(reader);
    Debug::logLine(kDecoderChannel, LEVEL_ERROR, LMH::String("Can't create sound decoder."));
    delete reader;
    return nullptr;
}
