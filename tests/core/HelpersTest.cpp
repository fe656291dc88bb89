/*
 * Checks small core helpers group by group: rounding and powers of two, the seeded random
 * generator and its range functions, splitting URLs and file extensions, ByteBuffer's read cursor
 * and length-counted UTF-8 strings, cMemoryBlock's ownership rules and the platform queries. The
 * random tests set the shared seed themselves wherever they expect fixed values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/ByteBuffer.h"
#include "core/FileName.h"
#include "core/MathUtils.h"
#include "core/MemoryBlock.h"
#include "core/Random.h"
#include "core/String.h"
#include "core/SystemInfo.h"
#include "core/Url.h"

using LMH::String;

// ---- float helpers ----

TEST(MathUtilsTest, NextPowerOfTwo) {
    struct Case {
        u32 in, out;
    } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {1024, 1024}, {1025, 2048},
        {0x80000000u, 0x80000000u}, {0x80000001u, 0},  // wraps
    };
    for (const Case& c : cases) EXPECT_EQ(Math::nextPowerOfTwo(c.in), c.out) << c.in;
}

TEST(MathUtilsTest, SignAndRound) {
    EXPECT_EQ(Math::sign(3.5f), 1.0f);
    EXPECT_EQ(Math::sign(-0.1f), -1.0f);
    EXPECT_EQ(Math::sign(0.0f), 0.0f);
    // NaN has no sign and gives 0.
    EXPECT_EQ(Math::sign(std::numeric_limits<f32>::quiet_NaN()), 0.0f);
    // Halves round up, also below zero (unlike the C library's roundf).
    struct Case {
        f32 in, out;
    } cases[] = {{2.5f, 3.0f}, {-2.5f, -2.0f}, {-0.5f, 0.0f}, {1.49f, 1.0f}, {-1.51f, -2.0f}};
    for (const Case& c : cases) EXPECT_EQ(Math::roundf(c.in), c.out) << c.in;
}

// ---- random numbers ----

TEST(RandomTest, FollowsTheFifteenBitGenerator) {
    randomSeed(1);
    // Seed 1 pins this exact sequence; every value is below 32768.
    const i32 expected[] = {41, 18467, 6334, 26500, 19169};
    for (i32 value : expected) EXPECT_EQ(randomNext(), value);
}

TEST(RandomTest, RangesHoldOverManyDraws) {
    randomSeed(12345);
    bool seen[4] = {};
    for (int i = 0; i < 10000; ++i) {
        // Both bounds are inclusive: randomInt(3) yields 0 to 3, and all four values turn up
        // within 10000 draws.
        i32 n = randomInt(3);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 3);
        seen[n] = true;
        f32 u = randomUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        i32 m = randomInt(-2, 2);
        ASSERT_GE(m, -2);
        ASSERT_LE(m, 2);
        f32 f = randomFloat(-1.5f, 0.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 0.5f);
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(RandomTest, DegenerateRangesDoNotDivideByZero) {
    // A negative bound gives 0, and a reversed range gives its first bound.
    EXPECT_EQ(randomInt(-1), 0);
    EXPECT_EQ(randomInt(7, 6), 7);
    EXPECT_EQ(randomInt(4, 4), 4);
    i32 wide = randomInt(std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max());
    (void)wide;  // no overflow under the sanitizer
}

// ---- URLs and file names ----

TEST(UrlTest, SplitsIntoParts) {
    struct Case {
        const char* text;
        const char *scheme, *host, *port, *path, *query;
    } cases[] = {
        {"abc://h/a/b?x=1", "abc", "h", "", "a/b", "x=1"},
        {"host:81/p", "", "host", "81", "p", ""},
        {"example.com", "", "example.com", "", "", ""},
        {"http://example.com:8080", "http", "example.com", "8080", "", ""},
        {"https://h:443/a?b?c", "https", "h", "443", "a", "b?c"},
        {"in-game://shop", "in-game", "shop", "", "", ""},
    };
    // The scheme ends at "://", a port follows ':' after the host, the path follows the first '/'
    // without it, and only the first '?' splits off the query, so "b?c" stays whole.
    for (const Case& c : cases) {
        sUrl url{String(c.text)};
        EXPECT_EQ(url.scheme.toUtf8(), c.scheme) << c.text;
        EXPECT_EQ(url.host.toUtf8(), c.host) << c.text;
        EXPECT_EQ(url.port.toUtf8(), c.port) << c.text;
        EXPECT_EQ(url.path.toUtf8(), c.path) << c.text;
        EXPECT_EQ(url.query.toUtf8(), c.query) << c.text;
    }
}

TEST(FileNameTest, ExtensionRules) {
    struct Case {
        const char* path;
        const char* extension;
        const char* changedToRsd;
        const char* removed;
    } cases[] = {
        {"xml/strings.xml", "xml", "xml/strings.rsd", "xml/strings"},
        {"folder.d/readme", "", "folder.d/readme", "folder.d/readme"},
        {"a.b/c", "", "a.b/c", "a.b/c"},
        {"dir\\file.tar.gz", "gz", "dir\\file.tar.rsd", "dir\\file.tar"},
        {"c:name", "", "c:name", "c:name"},
        {"noext", "", "noext", "noext"},
        {"trailing.", "", "trailing.rsd", "trailing"},
    };
    // Only the last path part is searched for a dot, with either slash ending a folder part; a
    // name without a dot is left unchanged, while a trailing dot gives an empty extension that
    // changeExtension still replaces or removes.
    for (const Case& c : cases) {
        EXPECT_EQ(getExtension(String(c.path)).toUtf8(), c.extension) << c.path;
        EXPECT_EQ(changeExtension(String(c.path), String("rsd")).toUtf8(), c.changedToRsd) << c.path;
        EXPECT_EQ(changeExtension(String(c.path), String()).toUtf8(), c.removed) << c.path;
    }
}

// ---- ByteBuffer ----

namespace {

void appendCount(ByteBuffer& buffer, u32 count) {
    // Writes the count as four little-endian bytes, the layout writeString uses for its length.
    const u8 bytes[4] = {u8(count), u8(count >> 8), u8(count >> 16), u8(count >> 24)};
    buffer.append(bytes, 4);
}

}  // namespace

TEST(ByteBufferTest, ReadStopsAtTheEnd) {
    ByteBuffer buffer;
    buffer.append("abcdef", 6);
    char out[8] = {};
    EXPECT_EQ(buffer.read(out, 4), 4u);
    EXPECT_EQ(std::memcmp(out, "abcd", 4), 0);
    // Only two bytes remain, so the read returns 2.
    EXPECT_EQ(buffer.read(out, 8), 2u);
    EXPECT_EQ(std::memcmp(out, "ef", 2), 0);
    EXPECT_EQ(buffer.read(out, 8), 0u);

    // clear also rewinds the read position.
    buffer.clear();
    EXPECT_EQ(buffer.getSize(), 0u);
    EXPECT_EQ(buffer.getReadPosition(), 0u);
}

TEST(ByteBufferTest, StringsAreCountedUtf8) {
    ByteBuffer buffer;
    // A 4-byte length of 2 then the two UTF-8 bytes; the return value counts all 6 bytes written.
    EXPECT_EQ(buffer.writeString(String::fromUtf8("\xC3\xA9")), 6u);  // U+00E9
    const u8 expected[] = {2, 0, 0, 0, 0xC3, 0xA9};
    ASSERT_EQ(buffer.getSize(), sizeof expected);
    EXPECT_EQ(std::memcmp(buffer.getData(), expected, sizeof expected), 0);

    const String text = String::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 1");
    buffer.writeString(text);
    String first, second;
    EXPECT_EQ(buffer.readString(first), 6u);
    // readString returns the bytes consumed: the 4-byte count plus the text's UTF-8 bytes.
    EXPECT_EQ(buffer.readString(second), 4u + 13u);  // 13 UTF-8 bytes
    EXPECT_EQ(first, String::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(second, text);
    EXPECT_EQ(buffer.readString(second), 0u);  // at the end
}

TEST(ByteBufferTest, ReadStringOverShortData) {
    ByteBuffer cut;
    appendCount(cut, 10);
    cut.append("abc", 3);
    String target("old");
    // The count claims 10 bytes but only 3 follow: those 3 are read and the cursor moves 4 + 3 =
    // 7.
    EXPECT_EQ(cut.readString(target), 7u);  // takes the 3 bytes that are there
    EXPECT_EQ(target, String("abc"));
    EXPECT_EQ(cut.getReadPosition(), 7u);

    ByteBuffer tiny;
    tiny.append("\x01\x00\x00", 3);
    // Three bytes cannot hold the count, so the cursor stays at 0 and the target keeps its text.
    EXPECT_EQ(tiny.readString(target), 0u);  // fewer than four bytes: nothing read
    EXPECT_EQ(tiny.getReadPosition(), 0u);
    EXPECT_EQ(target, String("abc"));

    ByteBuffer empty;
    appendCount(empty, 0);
    // The 4-byte count is still consumed.
    EXPECT_EQ(empty.readString(target), 4u);  // an empty string leaves the target
    EXPECT_EQ(target, String("abc"));
}

// ---- cMemoryBlock ----

TEST(MemoryBlockTest, OwnershipDecidesWhatIsFreed) {
    // The sanitizer reports any leak, double free or bad free below.
    cMemoryBlock block(16);
    EXPECT_NE(block.getData(), nullptr);
    EXPECT_EQ(block.getSize(), 16u);
    EXPECT_TRUE(block.isOwned());

    u8 stackBytes[8] = {};
    block.wrap(stackBytes, sizeof stackBytes, false);  // frees the owned 16 bytes
    EXPECT_EQ(block.getData(), stackBytes);
    EXPECT_FALSE(block.isOwned());

    block.attach(new u8[4], 4, true);  // the stack bytes are not freed
    block.setUsed(3);
    u8* same = block.getData();
    block.attach(same, 4, true);  // attaching its own data again keeps it alive
    // Attaching again resets the used count to 0.
    EXPECT_EQ(block.getUsed(), 0u);
    same[3] = 1;

    // The move hands over data and ownership and leaves the source empty.
    cMemoryBlock moved(std::move(block));
    EXPECT_EQ(block.getData(), nullptr);
    EXPECT_TRUE(moved.isOwned());

    moved.allocate(0);  // frees, allocates nothing
    EXPECT_EQ(moved.getData(), nullptr);
    EXPECT_EQ(moved.getSize(), 0u);
    EXPECT_FALSE(moved.isOwned());

    moved.allocate(32);
    // release leaves the block empty and unowned; the leak check would report the 32 bytes if they
    // were left behind.
    moved.release();
    EXPECT_EQ(moved.getData(), nullptr);
    EXPECT_EQ(moved.getSize(), 0u);
    EXPECT_FALSE(moved.isOwned());
}

// ---- platform queries ----

TEST(SystemInfoTest, DeviceQueriesReportThePc) {
    // Fixed values for the build this suite runs on: device kind 0 and platform 4; the OS version
    // only has to be nonzero in its top 16 bits, and the dpi at least 96.
    EXPECT_EQ(getDeviceKind(), 0);
    EXPECT_EQ(getDevicePlatform(), 4);  // posix
    EXPECT_GT(getOsVersion() >> 16, 0u);
    EXPECT_GE(getScreenDpi(), 96.0f);
}
