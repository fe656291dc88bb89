/*
 * Checks the pack reader, cPackArchive for the index and cPackedFile for one entry, against packs
 * made by cPackWriter and against packs laid out byte by byte with RawPack. SetUp sets the pack
 * key, so the reader derives the same MD5 mask that the writer and RawPack apply. Packs are opened
 * from memory through cMemoryFile, or written to the temp folder and read through cRealFile. The
 * tests cover the mask over the head of each entry, reads and seeks, name normalisation, damaged
 * indexes and their messages, read-only calls, length-prefixed strings, readers on several
 * threads, and the writer's limits on names.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/Exception.h"
#include "core/LogHook.h"
#include "core/Md5.h"
#include "core/PackFile.h"
#include "core/RealFile.h"
#include "packwriter/MemoryFile.h"
#include "packwriter/PackWriter.h"

namespace {

using testsupport::messageOf;

// The key whose digest masks names and entry heads; SetUp installs it for the reader and build()
// hands it to each writer, so both sides mask alike.
const char kTestKey[] = "UnitTestPackKey-7";
// The pack's own name: its folder becomes the prefix of every entry name, so an entry added as
// "short" is opened as "data/short", and error messages quote it.
const char kPackName[] = "data/sounds.fqk";
// The message expected from every read that runs off the index or the pack's data.
const char kReadError[] = "An error has occurred while reading the pack file\n'data/sounds.fqk'.";

// Bytes that depend on position and seed, so entries differ and a shifted byte shows; seed 1 gives
// 0*31+7+1 = 8, then 39, 70, wrapping mod 256.
std::vector<u8> pattern(u32 size, u32 seed) {
    std::vector<u8> bytes(size);
    for (u32 i = 0; i < size; ++i) bytes[i] = u8(i * 31 + seed * 7 + 1);
    return bytes;
}

// Digest of the key without its terminating zero (sizeof counts it, hence the - 1).
sMd5Digest testMask() { return cMd5::digest(kTestKey, sizeof(kTestKey) - 1); }

// A pack laid out byte by byte without the writer, so that the reader is held to the format.
struct RawPack {
    // The pack's bytes in file order, appended by the builder calls below.
    std::vector<u8> bytes;

    // Little-endian: 0x01020304 is pushed as 04 03 02 01.
    RawPack& u32le(u32 v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(u8(v >> (8 * i)));
        return *this;
    }
    // 12 bytes: magic, entry count and a third word the reader is not expected to check; the
    // default magic is the one the reader accepts, as the "wrong magic" cases show.
    RawPack& header(u32 count, u32 magic = 0x4651) { return u32le(magic).u32le(count).u32le(0xDEADBEEF); }
    // Takes raw bytes so odd lengths and oversized names can be built; the length prefix counts
    // bytes, and byte i is XORed with mask byte i % 16, so byte 17 uses mask byte 1.
    RawPack& nameBytes(const std::vector<u8>& plain) {
        const sMd5Digest mask = testMask();
        u32le(u32(plain.size()));
        for (std::size_t i = 0; i < plain.size(); ++i) bytes.push_back(plain[i] ^ mask.bytes[i % 16]);
        return *this;
    }
    // Each UTF-16 unit is stored low byte first, so u"A.B" becomes 6 bytes before masking.
    RawPack& name(const std::u16string& text) {
        std::vector<u8> plain;
        for (char16_t u : text) {
            plain.push_back(u8(u));
            plain.push_back(u8(u >> 8));
        }
        return nameBytes(plain);
    }
    // One 12-byte entry record: a leading word of all ones, the offset from the start of the pack,
    // and the size.
    RawPack& record(u32 offset, u32 size) { return u32le(0xFFFFFFFF).u32le(offset).u32le(size); }
    // Appends data bytes so that record offsets pointing past the index land inside the file.
    RawPack& fill(std::size_t count) {
        bytes.resize(bytes.size() + count, 0x5A);
        return *this;
    }
    u32 size() const { return u32(bytes.size()); }
};

class PackFileTest : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Must precede any pack opened in the test, since the reader unmasks with the current key.
        setPackKey(LMH::String(kTestKey));
    }

    // The archive takes ownership of the memory file; the name fixes the entry prefix and the
    // messages.
    static std::unique_ptr<cPackArchive> open(std::vector<u8> bytes, const char* name = kPackName) {
        return std::make_unique<cPackArchive>(std::make_unique<cMemoryFile>(std::move(bytes)), LMH::String(name));
    }
    // The same pack written to disk and read through a cRealFile, as the file manager does.
    std::unique_ptr<cPackArchive> openOnDisk(const std::vector<u8>& bytes, const char* name = kPackName) {
        // A new file name per call (pack0.fqk, pack1.fqk, ...), so a second pack never overwrites
        // one still open.
        const std::string file = path("pack" + std::to_string(m_diskPacks++) + ".fqk");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return std::make_unique<cPackArchive>(std::make_unique<cRealFile>(LMH::String::fromUtf8(file), 0),
                                              LMH::String(name));
    }
    // Entry names go in without the folder; the reader adds the pack's folder when it indexes
    // them.
    static std::vector<u8> build(const std::vector<std::pair<const char*, std::vector<u8>>>& entries) {
        cPackWriter writer(kTestKey);
        for (const auto& e : entries) writer.add(LMH::String(e.first), e.second);
        return writer.build();
    }

private:
    // Counter behind the file names of openOnDisk.
    int m_diskPacks = 0;
};

// ---- masking ----

TEST_F(PackFileTest, MaskIsTheDigestOfTheKeyAndCoversTheFirst20BytesOfEachEntry) {
    const sMd5Digest mask = testMask();
    // The reader's mask must equal the key's digest byte for byte.
    ASSERT_EQ(std::vector<u8>(getPackMask(), getPackMask() + 16), std::vector<u8>(mask.bytes, mask.bytes + 16));

    const std::vector<u8> shortEntry = pattern(10, 1), longEntry = pattern(100, 2);
    const std::vector<u8> packBytes = build({{"short", shortEntry}, {"long", longEntry}});
    auto pack = open(packBytes);
    for (const auto& [name, plain] : {std::make_pair("data/short", shortEntry), std::make_pair("data/long", longEntry)}) {
        SCOPED_TRACE(name);
        const sPackEntry& entry = pack->openEntry(LMH::String(name));
        ASSERT_EQ(entry.size, plain.size());
        // Stored byte p is plain ^ mask[p % 16] while p < 20 and plain after that: bytes 16 to 19
        // reuse mask bytes 0 to 3, and the 10-byte entry is masked whole.
        for (u32 p = 0; p < entry.size; ++p)
            EXPECT_EQ(packBytes[entry.offset + p], u8(plain[p] ^ (p < 20 ? mask.bytes[p % 16] : 0))) << "byte " << p;
    }
}

// The mask follows the position inside the entry, not the start of each read: a 5-byte read from
// 18 must unmask bytes 18 and 19 and pass 20 to 22 through.
TEST_F(PackFileTest, ReadsUnmaskByEntryPositionWhateverThePieces) {
    struct Case {
        u32 size;
        u32 start;
        std::vector<u32> pieces;
    };
    // Among the cases, 95 + 10 in a 100-byte entry returns 5, the 25 one-byte reads cross the
    // 20-byte boundary a byte at a time, and the empty entry returns 0.
    const Case cases[] = {
        {10, 0, {10}},          {10, 0, {100}},  {100, 0, {100}}, {100, 0, {7, 30}},
        {100, 25, {10}},        {100, 18, {5}},  {100, 95, {10}}, {100, 0, std::vector<u32>(25, 1)},
        {0, 0, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " from " + std::to_string(c.start));
        const std::vector<u8> plain = pattern(c.size, 3);
        auto pack = open(build({{"Entry.bin", plain}}));
        cPackedFile file(LMH::String("data/entry.bin"), *pack);
        // Origin 0 counts from the entry's start; seek returns the new position.
        u32 position = file.seek(i32(c.start), 0);
        ASSERT_EQ(position, c.start);
        for (u32 piece : c.pieces) {
            std::vector<u8> buffer(piece, 0xEE);
            // A read returns at most what is left: size 100, position 95, piece 10 gives 5;
            // position never passes the size, so the unsigned subtraction does not wrap.
            const u32 expected = piece < c.size - position ? piece : c.size - position;
            ASSERT_EQ(file.read(buffer.data(), piece), expected);
            EXPECT_EQ(std::vector<u8>(buffer.begin(), buffer.begin() + expected),
                      std::vector<u8>(plain.begin() + position, plain.begin() + position + expected));
            position += expected;
            EXPECT_EQ(file.tell(), position);
        }
        // End of file holds exactly at the size: 7 + 30 from 0 stops at 37 and is not at the end.
        EXPECT_EQ(file.isEof(), position == c.size);
    }
}

// ---- seeking ----

TEST_F(PackFileTest, SeekMovesBackFromTheEndAndStopsAtTheSize) {
    struct Case {
        u32 from;
        i32 offset;
        int origin;
        u32 expected;
    };
    // Origins are 0 start, 1 current, 2 end, with end offsets counted backwards (5 from the end of
    // 40 is 35); any target past 40 or below zero ends at 40, as 10 - 11 from current shows, and
    // unknown origin 7 leaves 12 where it was.
    const Case cases[] = {
        {0, 0, 2, 40},   {0, 5, 2, 35},    {0, 100, 0, 40}, {0, 40, 0, 40},  {10, 5, 1, 15},
        {10, -3, 1, 7},  {10, -11, 1, 40}, {0, -1, 0, 40},  {0, -5, 2, 40},  {12, 3, 7, 12},
    };
    const std::vector<u8> plain = pattern(40, 4);
    auto pack = open(build({{"e", plain}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.offset) + " " + std::to_string(c.origin));
        cPackedFile file(LMH::String("data/e"), *pack);
        file.seek(i32(c.from), 0);
        // Both the returned value and tell() must report the clamped position.
        EXPECT_EQ(file.seek(c.offset, c.origin), c.expected);
        EXPECT_EQ(file.tell(), c.expected);
        EXPECT_EQ(file.isEof(), c.expected == 40);
        u8 buffer[40];
        const u32 n = file.read(buffer, 40);
        // Whatever the position, a read of 40 gets exactly the bytes from there to the end.
        ASSERT_EQ(n, 40 - c.expected);
        EXPECT_EQ(std::vector<u8>(buffer, buffer + n), std::vector<u8>(plain.begin() + c.expected, plain.end()));
    }
}

// ---- names ----

TEST_F(PackFileTest, EntryNamesTakeThePackFolderAndAreNormalised) {
    struct Case {
        const char* pack;
        std::u16string entry;
        const char* key;
    };
    // Entries are stored with backslashes; the key takes the pack's folder in either slash style,
    // collapses runs of separators and lowercases; a pack with no folder keeps a leading
    // separator, as "/lead.txt" shows.
    const Case cases[] = {
        {"data/sounds.fqk", u"Music\\Theme.ogg", "data/music/theme.ogg"},
        {"data/sounds.fqk", u"Music//Sub\\\\\\Deep.PNG", "data/music/sub/deep.png"},
        {"a\\b\\pack.fqk", u"X.TXT", "a/b/x.txt"},
        {"top.fqk", u"\\Lead.txt", "/lead.txt"},
        {"top.fqk", u"Caf\u00C9.txt", "caf\u00C9.txt"},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        RawPack raw;
        raw.header(1).name(c.entry);
        // The record's offset is the index size plus its own 12 bytes, so it points at the three
        // filler bytes after it.
        raw.record(raw.size() + 12, 3).fill(3);
        auto pack = open(raw.bytes, c.pack);
        const LMH::String key = LMH::String::fromUtf8(c.key);
        ASSERT_EQ(pack->names().size(), 1u);
        EXPECT_EQ(pack->names()[0].toUtf8(), c.key);
        EXPECT_EQ(pack->openEntry(key).size, 3u);
        // The file manager hands in normalised names; other spellings reach the entry too.
        EXPECT_EQ(pack->openEntry(key.toUpper().replaceAll("/", "\\\\")).size, 3u);
    }
}

TEST_F(PackFileTest, OddNameLengthDropsTheLastByteAndARepeatedNameKeepsTheLaterRecord) {
    RawPack raw;
    // The second name is 7 bytes; its last byte is dropped, so both names become "data/a.b".
    raw.header(2).name(u"A.B").nameBytes({'a', 0, '.', 0, 'b', 0, 'Z'});
    // Data starts after the two 12-byte records.
    const u32 data = raw.size() + 24;
    raw.record(data, 4).record(data + 4, 6).fill(10);
    auto pack = open(raw.bytes);
    ASSERT_EQ(pack->names().size(), 2u);
    EXPECT_EQ(pack->names()[0].toUtf8(), "data/a.b");
    EXPECT_EQ(pack->names()[1].toUtf8(), "data/a.b");
    // With a repeated name the lookup returns the second record: offset data + 4, size 6.
    EXPECT_EQ(pack->openEntry(LMH::String("data/a.b")).offset, data + 4);
    EXPECT_EQ(pack->openEntry(LMH::String("data/a.b")).size, 6u);
}

TEST_F(PackFileTest, EmptyPackHasNoNamesAndMissingEntriesAreNamed) {
    auto pack = open(build({}));
    EXPECT_TRUE(pack->names().empty());
    // The constructor throws for a missing entry and quotes the name as given, not normalised.
    EXPECT_EQ(messageOf([&] { cPackedFile file(LMH::String("Music/Theme.ogg"), *pack); }),
              "Can't open the file 'Music/Theme.ogg'. No such file in the pack 'data/sounds.fqk'");
}

// ---- errors ----

TEST_F(PackFileTest, DamagedIndexesThrowTheirMessages) {
    const std::string wrongFormat = "The pack file 'data/sounds.fqk' is in wrong format.";
    // Copies the builder and truncates its bytes, leaving the original usable for other cases.
    auto cut = [](RawPack raw, std::size_t size) {
        raw.bytes.resize(size);
        return raw.bytes;
    };
    RawPack oneName;
    oneName.header(1).name(u"a.txt");
    RawPack longName;
    // 8193 name bytes, one more than the 8192 accepted further down.
    longName.header(1).nameBytes(std::vector<u8>(8193, 'x')).record(0, 0);
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        std::string message;
    };
    // A magic that differs, or is byte-swapped, is a format error; truncation at any point, an
    // oversized name, or a count far beyond what the file holds is a read error; the name-length
    // cut at 14 leaves 2 of its 4 bytes after the 12-byte header.
    const std::vector<Case> cases = {
        {"wrong magic", RawPack().header(0, 0x4652).bytes, wrongFormat},
        {"magic in the wrong byte order", RawPack().header(0, 0x51460000).bytes, wrongFormat},
        {"empty file", {}, kReadError},
        {"header cut short", cut(RawPack().header(0), 11), kReadError},
        {"name length cut short", cut(oneName, 14), kReadError},
        {"name cut short", cut(oneName, oneName.size() - 1), kReadError},
        {"name length 8193", longName.bytes, kReadError},
        {"entry table cut short", cut(RawPack(oneName).record(0, 0), oneName.size() + 11), kReadError},
        {"count 0xFFFFFFFF in a tiny file", RawPack().header(0xFFFFFFFF).name(u"a").record(0, 0).bytes, kReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(messageOf([&] { open(c.bytes); }), c.message);
    }

    RawPack longest;
    longest.header(1).nameBytes(std::vector<u8>(8192, 'x')).record(0, 0);
    // 8192 name bytes are 4096 UTF-16 units, plus the 5 characters of "data/".
    EXPECT_EQ(open(longest.bytes)->names()[0].length(), 5u + 4096u);
}

TEST_F(PackFileTest, DataOutsideThePackIsAReadErrorWhenRead) {
    struct Case {
        const char* what;
        // Offsets of 0x80000000 and above are written into the record unchanged.
        u32 offset;  // relative to the end of the index when below 0x80000000
        u32 size;
    };
    // 100 starts beyond the 10 filler bytes; size 11 at offset 0 needs one byte more than exists.
    const Case cases[] = {
        {"past the end", 100, 10},
        {"one byte past the end", 0, 11},
        {"offset + position beyond 32 bits", 0xFFFFFFF0u, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawPack raw;
        raw.header(1).name(u"e");
        const u32 data = raw.size() + 12;
        raw.record(c.offset >= 0x80000000u ? c.offset : data + c.offset, c.size).fill(10);
        // Both file kinds must turn an out-of-range entry into the same read error.
        for (bool onDisk : {false, true}) {
            SCOPED_TRACE(onDisk ? "on disk" : "in memory");
            auto pack = onDisk ? openOnDisk(raw.bytes) : open(raw.bytes);
            cPackedFile file(LMH::String("data/e"), *pack);
            u8 buffer[16];
            EXPECT_EQ(messageOf([&] { file.read(buffer, sizeof(buffer)); }), kReadError);
            if (c.offset >= 0x80000000u) {
                // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, a spot inside the pack, yet the read
                // must still fail.
                file.seek(0x20, 0);
                EXPECT_EQ(messageOf([&] { file.read(buffer, sizeof(buffer)); }), kReadError);
            }
        }
    }
}

TEST_F(PackFileTest, PackedFilesAreReadOnly) {
    auto pack = open(build({{"e", pattern(8, 5)}}));
    cPackedFile file(LMH::String("data/e"), *pack);
    const std::function<void()> calls[] = {
        [&] { file.write("x", 1); },  [&] { file.writeString(LMH::String("x")); }, [&] { file.flush(); },
        [&] { file.truncate(); },     [&] { file.getChecksum(); },
    };
    // Each of the five writing or checksum calls throws the same message.
    for (const auto& call : calls) EXPECT_EQ(messageOf(call), "This function is unsupported.");
}

// ---- strings ----

TEST_F(PackFileTest, ReadStringTakesNoMoreThanTheEntryHolds) {
    auto withLength = [](u32 length, const std::string& text) {
        std::vector<u8> bytes = {u8(length), u8(length >> 8), u8(length >> 16), u8(length >> 24)};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    struct Case {
        std::vector<u8> bytes;
        u32 consumed;
        const char* text;
    };
    // Length 6 and six bytes consume 10; three bytes cut the length itself and give an empty
    // string; length 0xFFFFFFFF over "abc" consumes 7 and returns "abc".
    const Case cases[] = {
        {withLength(6, "h\xC3\xA9llo"), 10, "h\xC3\xA9llo"},
        {{1, 0, 0}, 3, ""},
        {withLength(0xFFFFFFFFu, "abc"), 7, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto pack = open(build({{"s", c.bytes}}));
        cPackedFile file(LMH::String("data/s"), *pack);
        // The initial text shows that readString replaces the string rather than appending to it.
        LMH::String text("stale");
        EXPECT_EQ(file.readString(text), c.consumed);
        EXPECT_EQ(text.toUtf8(), c.text);
        EXPECT_TRUE(file.isEof());
    }
}

// ---- threads ----

// Gives the processor away after every seek, so that another thread's seek can land before the
// read that should follow unless the pack keeps the two together. Whatever the interleaving, the
// bytes read must be right.
class SlowSeekFile : public cMemoryFile {
public:
    using cMemoryFile::cMemoryFile;
    // Yielding after every seek widens the gap between a seek and the read that follows it.
    u32 seek(i32 offset, int origin) override {
        const u32 position = cMemoryFile::seek(offset, origin);
        for (int i = 0; i < 8; ++i) std::this_thread::yield();
        return position;
    }
};

TEST_F(PackFileTest, TwoThreadsReadTwoEntriesOfOnePackAtOnce) {
    const std::vector<u8> first = pattern(20000, 6), second = pattern(20000, 9);
    // Both threads share this one archive and its single SlowSeekFile.
    cPackArchive pack(std::make_unique<SlowSeekFile>(build({{"first", first}, {"second", second}})),
                      LMH::String(kPackName));
    // A barrier: neither thread reads until both are running, so their reads overlap.
    std::atomic<int> started{0};
    auto readAll = [&](const char* name, const std::vector<u8>& plain, int* mismatches) {
        ++started;
        while (started.load() < 2) std::this_thread::yield();
        for (int round = 0; round < 10; ++round) {
            cPackedFile file(LMH::String(name), pack);
            std::vector<u8> got;
            // 397 does not divide 20000, so each entry ends with a short read.
            u8 buffer[397];
            try {
                while (u32 n = file.read(buffer, sizeof(buffer))) got.insert(got.end(), buffer, buffer + n);
            } catch (const Debug::Exception&) {
                // A read that lost its position to the other thread may run off the pack.
            }
            // Each thread counts into its own int, so no counter is shared.
            if (got != plain) ++*mismatches;
        }
    };
    int firstMismatches = 0, secondMismatches = 0;
    std::thread a(readAll, "data/first", std::cref(first), &firstMismatches);
    std::thread b(readAll, "data/second", std::cref(second), &secondMismatches);
    a.join();
    b.join();
    EXPECT_EQ(firstMismatches, 0);
    EXPECT_EQ(secondMismatches, 0);
}

// A pack on disk is read by offset with no shared position: threads reading different entries
// in many small pieces would mix up each other's bytes if they shared one.
TEST_F(PackFileTest, SeveralThreadsReadDifferentEntriesOfOnePackOnDiskAtOnce) {
    struct Reader {
        // Bytes per read, and the sizes of the entries this reader reads in turn.
        u32 piece;
        std::vector<u32> sizes;  // one entry each
    };
    const Reader readers[] = {
        {13, {5, 20000}},
        {397, {19, 65537}},
        {4096, {20, 30011}},
        {1000, {21, 4096}},
    };
    std::vector<std::string> names;
    std::vector<std::vector<u8>> plains;
    for (const Reader& r : readers) {
        for (u32 size : r.sizes) {
            // Names run e0, e1, ... over all readers, and the seed is the index plus one, so no
            // two entries hold the same bytes.
            names.push_back("e" + std::to_string(names.size()));
            plains.push_back(pattern(size, u32(names.size())));
        }
    }
    std::vector<std::pair<const char*, std::vector<u8>>> entries;
    // The pointers into names stay valid because names is not changed after this loop.
    for (std::size_t i = 0; i < names.size(); ++i) entries.emplace_back(names[i].c_str(), plains[i]);
    auto pack = openOnDisk(build(entries));

    const int readerCount = int(std::size(readers));
    std::atomic<int> started{0};
    std::vector<int> mismatches(readerCount, 0);
    std::vector<std::string> errors(readerCount);
    // Each reader reads only the entries from firstEntry on, one per size it lists.
    auto run = [&](int reader, std::size_t firstEntry) {
        ++started;
        while (started.load() < readerCount) std::this_thread::yield();
        std::vector<u8> buffer(readers[reader].piece);
        for (int round = 0; round < 20; ++round) {
            for (std::size_t k = 0; k < readers[reader].sizes.size(); ++k) {
                const std::vector<u8>& plain = plains[firstEntry + k];
                cPackedFile file(LMH::String::fromUtf8("data/" + names[firstEntry + k]), *pack);
                std::vector<u8> got;
                try {
                    while (u32 n = file.read(buffer.data(), u32(buffer.size())))
                        got.insert(got.end(), buffer.begin(), buffer.begin() + n);
                } catch (const Debug::Exception& e) {
                    // Only the last error message per reader is kept; the check below wants none.
                    errors[reader] = e.getMessage().toUtf8();
                }
                if (got != plain) ++mismatches[reader];
            }
        }
    };
    std::vector<std::thread> threads;
    // A running total: reader 0 gets e0 and e1, reader 1 gets e2 and e3, and so on.
    std::size_t firstEntry = 0;
    for (int r = 0; r < readerCount; ++r) {
        threads.emplace_back(run, r, firstEntry);
        firstEntry += readers[r].sizes.size();
    }
    for (std::thread& t : threads) t.join();
    for (int r = 0; r < readerCount; ++r) {
        EXPECT_EQ(mismatches[r], 0) << "reader " << r;
        EXPECT_EQ(errors[r], "") << "reader " << r;
    }
}

// ---- writer ----

TEST(PackWriterTest, RefusesNamesThatTheReaderCantTake) {
    cPackWriter writer("k");
    // 4096 units fit the reader's 8192-byte name limit; 4097 do not and throw.
    EXPECT_NO_THROW(writer.add(LMH::String(std::string(4096, 'n')), {}));
    EXPECT_THROW(writer.add(LMH::String(std::string(4097, 'n')), {}), std::invalid_argument);
    LMH::String wide("x");
    // A code point above 0xFFFF, which one 16-bit unit cannot hold, is refused too.
    wide += LMH::Unit(0x1F600);
    EXPECT_THROW(writer.add(wide, {}), std::invalid_argument);
    // Only the first add is counted; rejected names add nothing.
    EXPECT_EQ(writer.getCount(), 1u);
}

}  // namespace
