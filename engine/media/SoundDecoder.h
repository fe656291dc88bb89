#pragma once
// Decoders turn a sound file into interleaved PCM: canonical PCM WAV files and Ogg Vorbis
// (through vorbisfile's callbacks over a data reader).
#include <memory>

#include "core/String.h"
#include "core/Types.h"
#include "media/DataSource.h"

struct OggVorbis_File;

struct sSoundFormat {
    u32 channels = 0;
    u32 sampleRate = 0;      // Hz
    u32 bytesPerSample = 0;  // 1 or 2
    f32 length = 0.0f;       // seconds
    u32 pcmSize = 0;         // bytes of the whole decoded sound
};

class iSoundDecoder {
public:
    // Deletes its reader.
    virtual ~iSoundDecoder() {}
    // The format; all zero when the data is not a sound this decoder reads.
    virtual sSoundFormat open() = 0;
    // Decodes up to count bytes; 0 at the end.
    virtual u32 read(void* dst, u32 count) = 0;
};

// The 44-byte canonical header only. A wrong or impossible header logs "Incorrect wav file" on
// the "sound" channel and leaves the format zero; reading stops at the end of the data chunk.
class WavPcmDecoder : public iSoundDecoder {
public:
    explicit WavPcmDecoder(sDataReader* reader);  // takes the reader
    ~WavPcmDecoder() override;
    sSoundFormat open() override;
    u32 read(void* dst, u32 count) override;

private:
    std::unique_ptr<sDataReader> m_reader;
    sSoundFormat m_format;
    u32 m_dataLeft = 0;         // sample bytes not yet read
    bool m_headerRead = false;  // open reads the header once
};

class OggVorbisDecoder : public iSoundDecoder {
public:
    explicit OggVorbisDecoder(sDataReader* reader);  // takes the reader
    ~OggVorbisDecoder() override;
    sSoundFormat open() override;
    u32 read(void* dst, u32 count) override;

private:
    std::unique_ptr<sDataReader> m_reader;
    std::unique_ptr<OggVorbis_File> m_file;
    bool m_opened = false;  // ov_open_callbacks succeeded
};

// By the name's extension (after the last '.', exact): "ogg" or "wav" over the reader (taken);
// any other logs "Can't create sound decoder." as an error on "sound", deletes the reader and
// gives null.
iSoundDecoder* createSoundDecoder(const LMH::String& name, sDataReader* reader);
