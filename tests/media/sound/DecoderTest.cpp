// Data sources, the data reader and the WAV and Ogg Vorbis decoders over files the tests make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "TestSupport.h"
#include "core/Exception.h"
#include "core/FileSystemFixture.h"
#include "media/DataSource.h"
#include "media/SoundDecoder.h"

namespace {

using testsupport::loggedLines;
using testsupport::LoggedLine;

// A memory source that tells when it is deleted.
class cWatchedSource : public DataSourceMemory {
public:
    // The flag must outlive the source, because the destructor writes through the pointer.
    cWatchedSource(const std::string& bytes, bool* deleted)
        : DataSourceMemory(bytes.data(), u32(bytes.size())), m_deleted(deleted) {}
    ~cWatchedSource() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

sDataReader* memoryReader(const std::string& bytes) {
    // The reader is created owning its source, so deleting the reader deletes the source.
    return new sDataReader(new DataSourceMemory(bytes.data(), u32(bytes.size())), true);
}

// Everything the decoder gives, read in pieces of the given size; each piece but the last must
// be full.
std::string decodeAll(iSoundDecoder& decoder, u32 piece) {
    std::string out;
    std::vector<char> buffer(piece);
    for (;;) {
        // A read that returns fewer bytes than asked marks the end. The next read must return 0,
        // or the test fails.
        const u32 got = decoder.read(buffer.data(), piece);
        EXPECT_LE(got, piece);
        if (got == 0) break;
        out.append(buffer.data(), got);
        if (got < piece) {
            EXPECT_EQ(decoder.read(buffer.data(), piece), 0u) << "a short read must be the last";
            break;
        }
    }
    return out;
}

void expectZeroFormat(const sSoundFormat& f) {
    EXPECT_EQ(f.channels, 0u);
    EXPECT_EQ(f.sampleRate, 0u);
    EXPECT_EQ(f.bytesPerSample, 0u);
    EXPECT_EQ(f.length, 0.0f);
    EXPECT_EQ(f.pcmSize, 0u);
}

void putU16(std::string& s, size_t at, u32 v) {
    // Writes little-endian: putU16(s, at, 0x1234) stores 0x34 and then 0x12. putU32 writes the low
    // half first, then the high half.
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
void putU32(std::string& s, size_t at, u32 v) {
    putU16(s, at, v & 0xFFFF);
    putU16(s, at + 2, v >> 16);
}

// The one log line every rejected WAV header must leave behind.
const LoggedLine kIncorrectWav{"sound", LEVEL_ERROR, "Incorrect wav file"};

// Log lines are kept per test; the file manager's world is a temporary folder.
class DecoderTestBase : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        fsfixture::FileSystemTest::SetUp();
        // Log capture starts with each test. Looping tests also clear the lines before each case.
        testsupport::captureLog();
    }
};

// ---- WAV ----

class DecoderWavTest : public DecoderTestBase {};

TEST_F(DecoderWavTest, GoodHeadersGiveTheFormatAndTheSamples) {
    struct Case {
        u32 channels, rate, bits, frames;
        f32 length;
    };
    // The length is frames divided by rate, so 4000 / 8000 = 0.5 s. pcmSize is frames * channels *
    // bits / 8, so the first case gives 4000 * 2 * 2 = 16000 bytes.
    const Case cases[] = {{2, 8000, 16, 4000, 0.5f}, {1, 11025, 8, 11025, 1.0f}, {1, 44100, 16, 441, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + "ch " + std::to_string(c.rate) + " Hz " + std::to_string(c.bits));
        loggedLines().clear();
        const std::string file = soundfiles::makeWav(c.channels, c.rate, c.bits, c.frames,
                                                     [](u32 f, u32 ch) { return int((f * 7 + ch) % 200); });
        WavPcmDecoder decoder(memoryReader(file));
        const sSoundFormat f = decoder.open();
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.sampleRate, c.rate);
        EXPECT_EQ(f.bytesPerSample, c.bits / 8);
        EXPECT_EQ(f.pcmSize, c.frames * c.channels * c.bits / 8);
        EXPECT_FLOAT_EQ(f.length, c.length);
        // A second open must not eat samples.
        EXPECT_EQ(decoder.open().pcmSize, f.pcmSize);
        // The canonical WAV header is 44 bytes, so the decoder must return exactly the data
        // chunk's bytes.
        EXPECT_EQ(decodeAll(decoder, 1000), file.substr(44));
        EXPECT_TRUE(loggedLines().empty());
    }
}

TEST_F(DecoderWavTest, BrokenOrImpossibleHeadersAreRejected) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    // Each spoil hits one field of the 44-byte header: the magic words at 0, 8, 12 and 36; the fmt
    // chunk size at 16; the format tag at 20; channels at 22; rate at 24; and bits at 34. Files
    // cut to 20 or 43 bytes, or emptied, end before the header does. Every case must give a zero
    // format, one error line and no samples.
    const Case cases[] = {
        {"RIFF", [](std::string& s) { s[0] = 'r'; }},
        {"WAVE", [](std::string& s) { s[11] = 'X'; }},
        {"fmt ", [](std::string& s) { s[15] = '_'; }},
        {"chunk size 18", [](std::string& s) { putU32(s, 16, 18); }},
        {"format tag 3", [](std::string& s) { putU16(s, 20, 3); }},
        {"data", [](std::string& s) { s[36] = 'D'; }},
        {"20 bytes", [](std::string& s) { s.resize(20); }},
        {"43 bytes", [](std::string& s) { s.resize(43); }},
        {"empty", [](std::string& s) { s.clear(); }},
        {"rate 0", [](std::string& s) { putU32(s, 24, 0); }},
        {"channels 0", [](std::string& s) { putU16(s, 22, 0); }},
        {"bits 24", [](std::string& s) { putU16(s, 34, 24); }},
        {"bits 0", [](std::string& s) { putU16(s, 34, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loggedLines().clear();
        std::string file = soundfiles::makeToneWav(1, 8000, 16, 0.1f);
        c.spoil(file);
        WavPcmDecoder decoder(memoryReader(file));
        expectZeroFormat(decoder.open());
        EXPECT_EQ(loggedLines(), std::vector<LoggedLine>{kIncorrectWav});
        char buffer[64];
        EXPECT_EQ(decoder.read(buffer, sizeof buffer), 0u);
    }
}

// A data chunk with zero frames is valid: the format is still filled in, no error is logged, and
// reads return nothing.
TEST_F(DecoderWavTest, EmptyDataChunkHasNoLength) {
    WavPcmDecoder decoder(memoryReader(soundfiles::makeWav(2, 22050, 16, 0, [](u32, u32) { return 0; })));
    const sSoundFormat f = decoder.open();
    EXPECT_EQ(f.channels, 2u);
    EXPECT_EQ(f.pcmSize, 0u);
    EXPECT_EQ(f.length, 0.0f);
    char buffer[16];
    EXPECT_EQ(decoder.read(buffer, sizeof buffer), 0u);
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(DecoderWavTest, ChunksAfterTheDataAreNotRead) {
    const std::string wav = soundfiles::makeWav(1, 8000, 8, 101, [](u32 f, u32) { return int(f); });
    // A LIST chunk and 300 more bytes follow the data. pcmSize comes from the data chunk alone:
    // 101 frames of one 8-bit channel is 101 bytes.
    WavPcmDecoder decoder(memoryReader(wav + "LIST\x04\0\0\0abcd" + std::string(300, '\x7f')));
    EXPECT_EQ(decoder.open().pcmSize, 101u);
    EXPECT_EQ(decodeAll(decoder, 16), wav.substr(44));
}

// ---- Ogg Vorbis ----

class DecoderOggTest : public DecoderTestBase {};

TEST_F(DecoderOggTest, FormatAndReadingToTheEnd) {
    struct Case {
        u32 channels, rate;
        f32 seconds;
    };
    const Case cases[] = {{1, 22050, 1.0f}, {2, 44100, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + "ch " + std::to_string(c.rate) + " Hz");
        // For 0.5 s at 44100 Hz that is 22050 frames, so the expected pcmSize is 2 * 2 * 22050 =
        // 88200 bytes of 16-bit samples.
        const u32 frames = u32(c.seconds * f32(c.rate));
        OggVorbisDecoder decoder(memoryReader(soundfiles::makeToneOgg(c.channels, c.rate, c.seconds)));
        const sSoundFormat f = decoder.open();
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.sampleRate, c.rate);
        EXPECT_EQ(f.bytesPerSample, 2u);
        EXPECT_EQ(f.pcmSize, 2 * c.channels * frames);
        EXPECT_FLOAT_EQ(f.length, c.seconds);

        const std::string pcm = decodeAll(decoder, 4096);
        EXPECT_EQ(pcm.size(), f.pcmSize);
        // The tone is at 80% of full scale; decoding garbage or zeros would not get near it.
        int peak = 0;
        for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
            // The samples are 16-bit little-endian. 80% of 32767 is about 26214, which sits
            // between the two bounds.
            const int v = int16_t(u16(u8(pcm[i])) | u16(u8(pcm[i + 1]) << 8));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 20000);
        EXPECT_LT(peak, 32000);
    }
}

TEST_F(DecoderOggTest, AHugeClaimedLengthSaturatesThePcmSize) {
    // The last page's granule position says how many frames the stream holds; claim 2^40. (The
    // stream needs more than one audio page, or the start would move with it.)
    std::string ogg = soundfiles::makeToneOgg(1, 22050, 4.0f);
    const size_t last = ogg.rfind("OggS");
    ASSERT_NE(last, std::string::npos);
    u8* header = reinterpret_cast<u8*>(&ogg[last]);
    // 2^40 frames at 2 bytes each is far beyond 32 bits, so pcmSize saturates at 0xFFFFFFFF. The
    // length is still computed from the full frame count.
    const u64 frames = u64(1) << 40;
    // In an Ogg page header the granule position is 8 little-endian bytes starting at offset 6.
    for (int i = 0; i < 8; ++i) header[6 + i] = u8(frames >> (8 * i));
    ogg_page page;
    page.header = header;
    // The header is 27 bytes plus one lacing byte per segment, and byte 26 holds the segment
    // count. As the last page, its body runs to the end of the file.
    page.header_len = 27 + header[26];
    page.body = header + page.header_len;
    page.body_len = long(ogg.size() - last) - page.header_len;
    // The CRC is recomputed over the edited page, or libogg would reject the page instead of
    // reading the new granule.
    ogg_page_checksum_set(&page);

    OggVorbisDecoder decoder(memoryReader(ogg));
    const sSoundFormat f = decoder.open();
    EXPECT_EQ(f.channels, 1u);
    EXPECT_EQ(f.pcmSize, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(f.length, f32(double(frames) / 22050.0));
    char buffer[4096];
    // Reads still return a full buffer: the saturated size does not stop decoding.
    EXPECT_EQ(decoder.read(buffer, sizeof buffer), sizeof buffer);
}

TEST_F(DecoderOggTest, DataThatIsNotOggGivesZeroFormat) {
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& ch : noise) ch = char(random());
    const std::string ogg = soundfiles::makeToneOgg(1, 8000, 0.2f);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", std::string()},
        {"noise", noise},
        {"page magic then noise", "OggS" + noise},
        {"headers cut short", ogg.substr(0, 100)},
        {"a WAV", soundfiles::makeToneWav(1, 8000, 16, 0.1f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        OggVorbisDecoder decoder(memoryReader(c.second));
        expectZeroFormat(decoder.open());
        char buffer[4096];
        EXPECT_EQ(decoder.read(buffer, sizeof buffer), 0u);
    }
}

// ---- createSoundDecoder ----

class DecoderFactoryTest : public DecoderTestBase {};

TEST_F(DecoderFactoryTest, ChoosesByTheExactExtension) {
    struct Case {
        const char* name;
        int kind;  // 0 none, 1 WAV, 2 Ogg
    };
    // Only exact lower-case ".wav" and ".ogg" endings are matched. The name is not split at its
    // first dot, so "a.b.ogg" still counts as Ogg, while "click.WAV", "click.wav.bak" and "click."
    // get no decoder.
    const Case cases[] = {{"sounds/click.wav", 1}, {"music/a.b.ogg", 2}, {"click.mp3", 0}, {"click.WAV", 0},
                          {"click.Ogg", 0},        {"click", 0},         {"click.wav.bak", 0}, {"click.", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loggedLines().clear();
        bool deleted = false;
        std::unique_ptr<iSoundDecoder> decoder(
            createSoundDecoder(LMH::String(c.name), new sDataReader(new cWatchedSource("", &deleted), true)));
        EXPECT_EQ(decoder != nullptr, c.kind != 0);
        EXPECT_EQ(dynamic_cast<WavPcmDecoder*>(decoder.get()) != nullptr, c.kind == 1);
        EXPECT_EQ(dynamic_cast<OggVorbisDecoder*>(decoder.get()) != nullptr, c.kind == 2);
        // When no decoder is made, the factory deletes the reader it was given at once and logs
        // the error.
        if (c.kind == 0) {
            EXPECT_TRUE(deleted) << "the reader belongs to the factory";
            EXPECT_EQ(loggedLines(), (std::vector<LoggedLine>{{"sound", LEVEL_ERROR, "Can't create sound decoder."}}));
        }
        decoder.reset();
        // For a WAV or Ogg decoder the source dies only here, with the decoder.
        EXPECT_TRUE(deleted) << "the decoder deletes its reader";
    }
}

// ---- Data sources and the reader ----

class DataReaderTest : public DecoderTestBase {
protected:
    // A 100- or 70000-byte pattern whose bytes change with position; for example, index 7 gives
    // (217 + 1) & 0xFF = 218.
    static std::string bytes(size_t n) {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + i / 7) & 0xFF);
        return s;
    }
};

TEST_F(DataReaderTest, SeekModesStayWithinTheSize) {
    struct Case {
        u32 from;
        i64 offset;
        int mode;
        u32 expected;
    };
    // Mode 0 counts from the start, 1 from the current position and 2 from the end, and the result
    // is cut to the range 0 to 100. For example, 90 plus 20 gives 110, which is cut to 100. The
    // INT64 extremes clamp without wrapping. An unknown mode 7 leaves the position at 40.
    const Case cases[] = {
        {50, 10, 0, 10},  {50, 100, 0, 100}, {50, 1000, 0, 100}, {50, -5, 0, 0},
        {10, 5, 1, 15},   {10, -10, 1, 0},   {10, -20, 1, 0},    {90, 20, 1, 100},
        {0, 0, 2, 100},   {0, -10, 2, 90},   {0, -1000, 2, 0},   {0, 10, 2, 100},
        {40, INT64_MIN, 1, 0}, {40, INT64_MAX, 1, 100}, {40, 3, 7, 40},
    };
    sDataReader reader(new DataSourceMemory(bytes(100).data(), 100), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.offset) + " mode " + std::to_string(c.mode));
        reader.seek(c.from, 0);
        reader.seek(c.offset, c.mode);
        EXPECT_EQ(reader.tell(), c.expected);
    }
}

TEST_F(DataReaderTest, ReadsStopAtTheEnd) {
    const std::string data = bytes(100);
    sDataReader reader(new DataSourceMemory(data.data(), 100), true);
    char buffer[32];
    // Five bytes before the end is position 95, so a 32-byte read returns only the last 5 bytes.
    reader.seek(-5, 2);
    ASSERT_EQ(reader.read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 5), data.substr(95));
    EXPECT_EQ(reader.tell(), 100u);
    EXPECT_EQ(reader.read(buffer, sizeof buffer), 0u);
}

TEST_F(DataReaderTest, DeletesTheSourceOnlyWhenItOwnsIt) {
    for (bool owns : {true, false}) {
        bool deleted = false;
        cWatchedSource* source = new cWatchedSource("abc", &deleted);
        // The reader is deleted straight after it is made. The source is deleted only when the
        // flag says the reader owns it; otherwise the test deletes the source itself.
        delete new sDataReader(source, owns);
        EXPECT_EQ(deleted, owns);
        if (!owns) delete source;
    }
}

TEST_F(DataReaderTest, FileAndMemorySourcesGiveTheSameBytes) {
    const std::string data = bytes(70000);
    writeFile("assets/sounds/blob.wav", data);
    std::unique_ptr<cFileManager> files = makeManager();
    const LMH::String name("sounds/blob.wav");
    sDataReader fromFile(new DataSourceFile(name), true);
    // DataSourceMemory given a name loads the whole file into memory, while DataSourceFile reads
    // from the file. Both must report the same 70000 bytes.
    sDataReader fromMemory(new DataSourceMemory(name), true);
    EXPECT_FALSE(fromFile.source->isMemory());
    EXPECT_TRUE(fromMemory.source->isMemory());
    ASSERT_EQ(fromFile.source->size(), 70000u);
    ASSERT_EQ(fromMemory.source->size(), 70000u);

    // The same walk over both: reads of assorted sizes with seeks in every mode between them.
    std::mt19937 random(3);
    std::vector<char> a(9000), b(9000);
    for (int step = 0; step < 200; ++step) {
        const int mode = int(random() % 3);
        // Relative and end-based offsets range from -40000 to 39999, so many seeks land outside
        // the file and must clamp the same way in both sources.
        const i64 offset = i64(random() % 80000) - (mode == 0 ? 0 : 40000);
        fromFile.seek(offset, mode);
        fromMemory.seek(offset, mode);
        ASSERT_EQ(fromFile.tell(), fromMemory.tell());
        const u32 start = fromFile.tell();
        const u32 count = u32(random() % 9000);
        const u32 gotFile = fromFile.read(a.data(), count);
        ASSERT_EQ(fromMemory.read(b.data(), count), gotFile);
        // A read stops at the end: a count of 8000 from position 65000 returns 5000 bytes.
        ASSERT_EQ(gotFile, std::min<u32>(count, 70000 - start));
        ASSERT_EQ(std::memcmp(a.data(), data.data() + start, gotFile), 0);
        ASSERT_EQ(std::memcmp(b.data(), data.data() + start, gotFile), 0);
    }
}

TEST_F(DataReaderTest, OneFileSourceServesTwoThreads) {
    const std::string data = bytes(20000);
    writeFile("assets/blob.ogg", data);
    std::unique_ptr<cFileManager> files = makeManager();
    DataSourceFile source{LMH::String("blob.ogg")};
    // Without the source's lock one thread's seek lands between the other's seek and read.
    auto reader = [&](unsigned seed, bool* good) {
        std::mt19937 random(seed);
        char buffer[64];
        // Each thread stops as soon as its flag goes false, so the first bad read is the one that
        // shows.
        for (int i = 0; i < 3000 && *good; ++i) {
            const u32 offset = u32(random() % 20000);
            // Each read passes its own offset to the shared source, so both threads use one source
            // at random offsets at the same time.
            const u32 got = source.read(buffer, 64, offset);
            *good = got == std::min<u32>(64, 20000 - offset) && std::memcmp(buffer, data.data() + offset, got) == 0;
        }
    };
    bool good1 = true, good2 = true;
    std::thread t1(reader, 1u, &good1), t2(reader, 2u, &good2);
    t1.join();
    t2.join();
    EXPECT_TRUE(good1);
    EXPECT_TRUE(good2);
}

TEST_F(DataReaderTest, MissingFilesThrow) {
    writeFile("assets/sounds/other.wav", "x");
    std::unique_ptr<cFileManager> files = makeManager();
    const LMH::String name("sounds/missing.wav");
    // The message text is compared word for word, and both kinds of source throw the same text for
    // a missing file.
    EXPECT_EQ(testsupport::messageOf([&] { DataSourceFile source(name); }), "File 'sounds/missing.wav' has not found.");
    EXPECT_EQ(testsupport::messageOf([&] { DataSourceMemory source(name); }),
              "File 'sounds/missing.wav' has not found.");
}

}  // namespace
