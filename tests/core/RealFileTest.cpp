/*
 * Exercises cRealFile inside a temporary folder, m_root, taken from testsupport::TempFolderTest.
 * The fixture's helpers build paths and read or write bytes through the standard streams, so each
 * result is checked apart from the class under test. The tests cover the open modes: 0 reads only,
 * 1 creates or empties, 2 creates or appends and also reads, and any other value leaves no handle.
 * They also cover exception messages, seek origins, length-prefixed strings, the XOR checksum,
 * truncation, size tracking, owner-only permissions and descriptor release.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Exception.h"
#include "core/RealFile.h"

namespace {

namespace fs = std::filesystem;

using LMH::String;

class RealFile : public testsupport::TempFolderTest {
protected:
    // Converts from UTF-8 so that names with non-ASCII characters, such as the one in
    // OpenErrorsNameThePath, reach cRealFile unchanged.
    String path(const std::string& relative) const { return String::fromUtf8(m_root + "/" + relative); }
    void put(const std::string& relative, const std::string& bytes) const {
        // Truncating lets the loops below reuse one file name, with each case replacing the
        // previous content.
        std::ofstream out(m_root + "/" + relative, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::string get(const std::string& relative) const {
        std::ifstream in(m_root + "/" + relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int modeOf(const std::string& relative) const {
        struct stat info;
        // Keeps only the permission bits so that the result compares directly with 0600 or 0644;
        // -1 means stat failed.
        return ::stat((m_root + "/" + relative).c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }
    // The message of the exception that opening throws; empty when it opens.
    std::string openError(const String& name, int mode) const {
        try {
            // Constructing is enough, because the destructor runs before the function returns.
            cRealFile file(name, mode);
        } catch (const Debug::Exception& e) {
            return e.getMessage().toUtf8();
        }
        return std::string();
    }
};

// Each block closes its file before the next block reopens it, so every mode starts from what the
// previous block left on disk.
TEST_F(RealFile, Modes) {
    {
        cRealFile file(path("f"), 1);
        EXPECT_EQ(file.write("hello", 5), 5u);
        EXPECT_EQ(file.tell(), 5u);
    }
    {
        cRealFile file(path("f"), 2);  // appends
        EXPECT_EQ(file.tell(), 5u);
        EXPECT_EQ(file.write(" world", 6), 6u);
        file.seek(0, 0);
        char buffer[16] = {};
        // Only 11 of the 16 requested bytes exist; the zero-filled buffer ends the string there.
        EXPECT_EQ(file.read(buffer, 16), 11u);  // read and write
        EXPECT_EQ(std::string(buffer), "hello world");
    }
    {
        cRealFile file(path("f"), 0);
        EXPECT_EQ(file.getSize(), 11u);
        EXPECT_EQ(file.write("x", 1), 0u);  // read only
        char buffer[4];
        EXPECT_EQ(file.read(buffer, 4), 4u);
        EXPECT_EQ(std::string(buffer, 4), "hell");
    }
    {
        cRealFile file(path("f"), 1);  // overwrites
        EXPECT_EQ(file.getSize(), 0u);
    }
    EXPECT_EQ(get("f"), "");
    {
        cRealFile file(path("new"), 2);  // creates
        file.write("ab", 2);
    }
    EXPECT_EQ(get("new"), "ab");
}

// For modes -1 and 3, every call must return zero or empty, report end of file and not throw, and
// no file may be created.
TEST_F(RealFile, AnOtherModeGivesAFileWithoutHandle) {
    for (int mode : {-1, 3}) {
        cRealFile file(path("none"), mode);
        char buffer[4];
        String text("left over");
        EXPECT_EQ(file.getSize(), 0u);
        EXPECT_EQ(file.read(buffer, 4), 0u);
        EXPECT_EQ(file.write("x", 1), 0u);
        EXPECT_EQ(file.seek(3, 0), 0u);
        EXPECT_TRUE(file.isEof());
        EXPECT_EQ(file.readString(text), 0u);
        // readString clears its output even when it reads nothing.
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(file.getChecksum(), 0u);
        file.truncate();
        file.flush();
    }
    EXPECT_FALSE(fs::exists(m_root + "/none"));
}

// Mode 0 failures say "Can't open file", while modes 1 and 2 say "cannot be created"; a directory
// fails both ways.
TEST_F(RealFile, OpenErrorsNameThePath) {
    fs::create_directory(m_root + "/dir");
    const std::string missing = m_root + "/missing Grün.txt";
    const std::string noFolder = m_root + "/no/such.txt";
    const struct {
        String name;
        int mode;
        std::string message;
    } cases[] = {
        {String::fromUtf8(missing), 0, "Can't open file '" + missing + "'."},
        {path("dir"), 0, "Can't open file '" + m_root + "/dir'."},
        {String::fromUtf8(noFolder), 1, "File '" + noFolder + "' cannot be created."},
        {String::fromUtf8(noFolder), 2, "File '" + noFolder + "' cannot be created."},
        {path("dir"), 1, "File '" + m_root + "/dir' cannot be created."},
    };
    for (const auto& c : cases) EXPECT_EQ(openError(c.name, c.mode), c.message) << c.mode;
}

// The steps run in order on a 10-byte file, so each one starts where the previous one left off.
// For example, {-3,2} gives 10-3=7 and {5,2} gives 15, past the end. {-20,0} would go negative, so
// the position stays at 15. isEof holds whenever the position is at or past the size.
TEST_F(RealFile, SeekOrigins) {
    put("ten", "0123456789");
    cRealFile file(path("ten"), 0);
    const struct {
        i32 offset;
        int origin;
        u32 position;
        bool eof;
    } steps[] = {
        {3, 0, 3, false},   {2, 1, 5, false},  {-4, 1, 1, false}, {0, 2, 10, true},
        {-3, 2, 7, false},  {5, 2, 15, true},  // origin 2 adds the offset to the size
        {-20, 0, 15, true},                    // before the start: the position stays
        {-1, 1, 14, true},  {2, 7, 14, true},  // unknown origin: the position stays
        {0, 0, 0, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(file.seek(s.offset, s.origin), s.position) << s.offset << "," << s.origin;
        EXPECT_EQ(file.tell(), s.position);
        EXPECT_EQ(file.isEof(), s.eof) << s.offset << "," << s.origin;
    }
    // From 8, only two bytes remain, so the read is short and reaches the end.
    file.seek(8, 0);
    char buffer[8];
    EXPECT_EQ(file.read(buffer, 8), 2u);
    EXPECT_TRUE(file.isEof());
}

// writeString returns 4 plus the UTF-8 byte count, so an empty String writes just the 4-byte
// count.
TEST_F(RealFile, Strings) {
    const String texts[] = {String::fromUtf8("Grüße, 世界"), String(), String("plain")};
    {
        cRealFile file(path("s"), 1);
        for (const String& t : texts) EXPECT_EQ(file.writeString(t), 4 + u32(t.toUtf8().size()));
    }
    const u32 first = u32(texts[0].toUtf8().size());
    // The first text is shorter than 256 bytes, so its count fits in the lowest byte and the other
    // three bytes are zero.
    EXPECT_EQ(get("s").substr(0, 4), std::string({char(first), 0, 0, 0}));  // little-endian count
    cRealFile file(path("s"), 0);
    for (const String& t : texts) {
        String read("left over");
        EXPECT_EQ(file.readString(read), 4 + u32(t.toUtf8().size()));
        EXPECT_EQ(read, t);
    }
    String read("left over");
    EXPECT_EQ(file.readString(read), 0u);  // at the end
    EXPECT_TRUE(read.isEmpty());
}

// A count larger than the remaining bytes is capped. Both 0xFFFFFFF0 and 9 followed by "abc" yield
// 4+3=7 and "abc". A count with no bytes yields 4, and fewer than four count bytes yield 0.
TEST_F(RealFile, ReadStringWithADamagedCount) {
    const struct {
        std::string bytes;
        u32 result;
        const char* text;
    } cases[] = {
        {std::string("\xF0\xFF\xFF\xFF", 4) + "abc", 7, "abc"},  // capped at the bytes present
        {std::string("\x09\0\0\0", 4) + "abc", 7, "abc"},
        {std::string("\xFF\xFF\xFF\xFF", 4), 4, ""},
        {std::string("\x03\0", 2), 0, ""},  // fewer than 4 count bytes
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        put("d", c.bytes);
        cRealFile file(path("d"), 0);
        String text("left over");
        EXPECT_EQ(file.readString(text), c.result) << c.bytes.size();
        EXPECT_EQ(text.toUtf8(), c.text);
    }
}

// The checksum XORs the whole file as little-endian 32-bit words, zero-padding the last partial
// word. For "\xAA\xBB" that gives 0x0000BBAA.
TEST_F(RealFile, Checksum) {
    const struct {
        std::string bytes;
        u32 checksum;
    } cases[] = {
        {"", 0},
        {"\x01\x02\x03\x04\x05", 0x04030201u ^ 0x05u},  // the fifth byte, zero-padded
        {"\x01\x02\x03\x04\x10\x20\x30\x40", 0x04030201u ^ 0x40302010u},
        {"\xAA\xBB", 0xBBAAu},
    };
    for (const auto& c : cases) {
        put("c", c.bytes);
        cRealFile file(path("c"), 0);
        // Moving off the start shows that the checksum still covers the file from byte 0 and that
        // the old position comes back afterwards.
        if (!c.bytes.empty()) file.seek(1, 0);
        EXPECT_EQ(file.getChecksum(), c.checksum) << c.bytes.size();
        EXPECT_EQ(file.tell(), c.bytes.empty() ? 0u : 1u);  // position restored
    }
    // A large file across the read blocks: equal halves cancel out.
    std::string big(40000, '\0');
    // The halves are identical and 20000 is a multiple of 4, so their words pair up and cancel.
    // The trailing 0x07 alone forms the padded word 7.
    for (std::size_t i = 0; i < 20000; ++i) big[i] = big[i + 20000] = char(i * 13);
    put("big", big + "\x07");
    cRealFile file(path("big"), 0);
    EXPECT_EQ(file.getChecksum(), 7u);
}

// truncate cuts the file at the current position 4 and leaves the position there.
TEST_F(RealFile, TruncateAtThePosition) {
    cRealFile file(path("t"), 1);
    file.write("0123456789", 10);
    EXPECT_EQ(file.seek(4, 0), 4u);
    file.truncate();
    file.flush();
    EXPECT_EQ(file.getSize(), 4u);
    EXPECT_EQ(file.tell(), 4u);
    EXPECT_TRUE(file.isEof());
    EXPECT_EQ(get("t"), "0123");
}

// getSize and seek(0,2) must reflect writes and truncations made through the same object before it
// closes. In mode 1, seeking to 9 past a size of 6 and writing "z" gives size 10 with zero bytes
// in the gap. In mode 2, "hello" grows to 11 and is cut to "hel"; writing "J" at 0 then replaces
// the first byte rather than appending.
TEST_F(RealFile, SizeFollowsOurOwnWritesAndTruncate) {
    struct Step {
        i32 seekTo;  // -1: stay
        const char* write;
        bool truncate;
        u32 size;
    };
    const struct {
        int mode;
        std::vector<Step> steps;
        std::string content;
    } cases[] = {
        {1, {{-1, "0123456789", false, 10}, {4, "", true, 4}, {-1, "ab", false, 6}, {9, "z", false, 10}},
         std::string("0123ab\0\0\0z", 10)},
        {2, {{-1, " world", false, 11}, {3, "", true, 3}, {0, "J", false, 3}, {5, "!", false, 6}},
         std::string("Jel\0\0!", 6)},
    };
    for (const auto& c : cases) {
        put("grow", "hello");
        {
            cRealFile file(path("grow"), c.mode);
            for (const Step& step : c.steps) {
                SCOPED_TRACE("mode " + std::to_string(c.mode) + ", write '" + step.write + "'");
                if (step.seekTo >= 0) file.seek(step.seekTo, 0);
                file.write(step.write, u32(std::strlen(step.write)));
                if (step.truncate) file.truncate();
                EXPECT_EQ(file.getSize(), step.size);
                EXPECT_EQ(file.isEof(), file.tell() >= step.size);
                EXPECT_EQ(file.seek(0, 2), step.size);
            }
        }
        EXPECT_EQ(get("grow"), c.content);
        // Reopening read-only confirms that the size on disk matches what the writer reported.
        cRealFile reader(path("grow"), 0);
        EXPECT_EQ(reader.getSize(), u32(c.content.size()));
        EXPECT_EQ(reader.seek(0, 2), u32(c.content.size()));
        EXPECT_TRUE(reader.isEof());
    }
}

TEST_F(RealFile, PrivateFilesAreOwnerOnly) {
    // A fixed mask of 022 makes the shared file's 0644 predictable. The mask is restored before
    // the checks, and a third constructor argument of true gives 0600.
    const mode_t savedMask = ::umask(022);
    { cRealFile file(path("private1"), 1, true); }
    { cRealFile file(path("private2"), 2, true); }
    { cRealFile file(path("shared"), 1); }
    ::umask(savedMask);
    EXPECT_EQ(modeOf("private1"), 0600);
    EXPECT_EQ(modeOf("private2"), 0600);
    EXPECT_EQ(modeOf("shared"), 0644);
}

TEST_F(RealFile, DestructionClosesTheDescriptor) {
    const auto openDescriptors = [] {
        // Counts the entries of /proc/self/fd. The iterator's own descriptor is open during every
        // count, so the differences still hold.
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto before = openDescriptors();
    {
        cRealFile file(path("x"), 1);
        EXPECT_EQ(openDescriptors(), before + 1);
    }
    EXPECT_EQ(openDescriptors(), before);
    // A constructor that throws must not leave a descriptor open.
    EXPECT_NE(openError(path("missing"), 0), "");
    EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
