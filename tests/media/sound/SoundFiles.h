/*
 * Each builder returns the whole file as a byte string, and writeFile puts such a string on disk.
 * makeWav writes the RIFF header little-endian through appendU16 and appendU32, then the
 * interleaved samples it asks of a callback. makeToneWav feeds that callback with toneAt's sine,
 * while makeToneOgg drives libvorbis by hand: the three header packets go first on pages of their
 * own, then audio in blocks of up to 1024 frames, then an empty write that ends the stream.
 */
#pragma once
// Sound files made by the tests: canonical PCM WAVs and Ogg Vorbis encoded with libvorbisenc.
// Both are deterministic, so a test can compare what it decodes with what it wrote.
#include <vorbis/vorbisenc.h>

#include "core/Types.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace soundfiles {

// Low byte first, so 0x1234 becomes 34 12; bits above the low 16 are dropped.
inline void appendU16(std::string& s, std::uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
// Low half first keeps the whole value little-endian, so 44 becomes 2C 00 00 00.
inline void appendU32(std::string& s, std::uint32_t v) {
    appendU16(s, v & 0xFFFF);
    appendU16(s, v >> 16);
}

// A 44-byte header followed by the samples; sample(frame, channel) gives the value (8-bit:
// 0 to 255, 16-bit: signed).
inline std::string makeWav(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits, std::uint32_t frames,
                           const std::function<int(std::uint32_t frame, std::uint32_t channel)>& sample) {
    // Bits are taken in whole bytes; the data size counts every channel of every frame, so 800
    // mono 16-bit frames give 1600 bytes.
    const std::uint32_t bytesPerSample = bits / 8;
    const std::uint32_t dataSize = frames * channels * bytesPerSample;
    std::string s = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: the remaining 36 header bytes plus
    // the data.
    appendU32(s, 36 + dataSize);
    s += "WAVEfmt ";
    // A 16-byte format chunk with format tag 1, uncompressed PCM.
    appendU32(s, 16);
    appendU16(s, 1);
    appendU16(s, channels);
    appendU32(s, rate);
    // Byte rate, then block align: 44100 Hz stereo 16-bit gives 176400 bytes a second and 4 bytes
    // a frame.
    appendU32(s, rate * channels * bytesPerSample);
    appendU16(s, channels * bytesPerSample);
    appendU16(s, bits);
    s += "data";
    appendU32(s, dataSize);
    for (std::uint32_t f = 0; f < frames; ++f) {
        for (std::uint32_t c = 0; c < channels; ++c) {
            const int v = sample(f, c);
            // 8-bit keeps the low byte of the value as given; 16-bit writes the two's-complement
            // low half, so -1 becomes FF FF; wider sizes write that many little-endian bytes.
            if (bytesPerSample == 1)
                s += char(v & 0xFF);
            else if (bytesPerSample == 2)
                appendU16(s, std::uint32_t(v) & 0xFFFF);
            else
                for (std::uint32_t b = 0; b < bytesPerSample; ++b) s += char((std::uint32_t(v) >> (8 * b)) & 0xFF);
        }
    }
    return s;
}

inline f32 toneAt(std::uint32_t frame, std::uint32_t rate, f32 hz) {
    // Phase in radians at the frame: 440 Hz at 8000 Hz, frame 10, gives sin(2π·440·10/8000).
    return std::sin(2.0f * 3.14159265f * hz * f32(frame) / f32(rate));
}

// A sine at 80% of full scale.
inline std::string makeToneWav(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits, f32 seconds,
                               f32 hz = 440.0f) {
    // Rounded to the nearest frame: 0.1 s at 8000 Hz is 800 frames.
    const std::uint32_t frames = std::uint32_t(std::lround(seconds * f32(rate)));
    return makeWav(channels, rate, bits, frames, [=](std::uint32_t f, std::uint32_t) {
        const f32 v = 0.8f * toneAt(f, rate, hz);
        // Every channel gets the same value. 8-bit centres on 128, so the sine spans 26 to 230;
        // 16-bit spans about -26214 to 26214.
        return bits == 8 ? int(std::lround(128.0f + 127.0f * v)) : int(std::lround(32767.0f * v));
    });
}

// An Ogg Vorbis sine at 80% of full scale, encoded at quality 0.1 with a fixed stream serial.
inline std::string makeToneOgg(std::uint32_t channels, std::uint32_t rate, f32 seconds, f32 hz = 440.0f) {
    vorbis_info info;
    vorbis_info_init(&info);
    // On failure the info is cleared before throwing, as nothing else has been set up yet.
    if (vorbis_encode_init_vbr(&info, long(channels), long(rate), 0.1f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The fixed serial keeps the output bytes the same from run to run.
    ogg_stream_init(&stream, 1234);

    std::string out;
    ogg_page page;
    auto writePage = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), std::size_t(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), std::size_t(p.body_len));
    };
    ogg_packet header, headerComment, headerCode;
    // The header packets must come before any audio, so they are flushed onto pages of their own
    // first.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    const std::uint32_t frames = std::uint32_t(std::lround(seconds * f32(rate)));
    const std::uint32_t chunk = 1024;
    bool ended = false;
    for (std::uint32_t done = 0; !ended;) {
        // The frames left, capped at the 1024-frame chunk; 0 once every frame has been written.
        const std::uint32_t n = frames - done < chunk ? frames - done : chunk;
        if (n == 0) {
            // A zero-length write tells the encoder the input is over, so it emits its last
            // packets with the end-of-stream flag.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::uint32_t i = 0; i < n; ++i)
                for (std::uint32_t c = 0; c < channels; ++c) buffer[c][i] = 0.8f * toneAt(done + i, rate, hz);
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        // Drains every block the encoder has ready, through analysis and bitrate management, and
        // writes out each page that fills.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // After the end-of-input write the loop stops even if the end-of-stream page is still
        // held; the flush below writes it.
        if (n == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    // Released in reverse order of setting up.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    // Truncates any existing file; the stream's state after the write shows a failed open or
    // write.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file) throw std::runtime_error("can't write " + path);
}

}  // namespace soundfiles
