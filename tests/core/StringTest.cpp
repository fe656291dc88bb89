/*
 * Exercises LMH::String through table-driven GoogleTest cases covering empty forms, UTF-8 decoding
 * and encoding, byte and wide conversions, copy-on-write body sharing, concurrent copying, search,
 * comparison, building operations, storage growth and bodies borrowed from caller memory. Most
 * tests build a const array of cases and loop over it under SCOPED_TRACE, so a failure names its
 * case. The anonymous-namespace helpers turn unit lists into strings and back, and hex-dump bytes
 * so mismatched UTF-8 prints readably. Sharing is checked through sharesBodyWith and storage
 * through getCapacity, so several tests pin internal storage rules as well as the visible text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/String.h"

using LMH::String;

namespace {

// Alias so that case tables can hold npos as a plain u32 expected value.
const u32 npos = String::npos;

// Builds a string of arbitrary units, zero units included.
String fromUnits(std::initializer_list<u32> units) {
    String s;
    for (u32 u : units) {
        // Appending LMH::Unit(0) leaves a string unchanged (the "plus zero unit" and "unchanged"
        // checks below rely on it), so a zero unit is added as a one-byte string with an explicit
        // length, which keeps the embedded zero.
        if (u == 0)
            s += String("\0", 1);
        else
            s += LMH::Unit(u);
    }
    return s;
}

// Reads each unit through at() into a vector, so gtest prints unit-by-unit differences instead of
// one opaque string.
std::vector<u32> unitsOf(const String& s) {
    std::vector<u32> out;
    for (u32 i = 0; i < s.length(); ++i) out.push_back(u32(s.at(i)));
    return out;
}

// "%02X " writes three characters plus the terminator, which exactly fills buf; iterating as
// unsigned char keeps a byte such as 0xE9 from printing as a sign-extended value.
std::string hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof(buf), "%02X ", c);
        out += buf;
    }
    return out;
}

}  // namespace

// ---- empty forms ----

TEST(StringEmpty, EveryEmptyFormIsEmptyAndEqual) {
    // hasBody is the only property expected to differ between the forms; every other check below
    // must give the same answer for all of them.
    struct Case {
        const char* name;
        String value;
        bool hasBody;
    };
    const Case cases[] = {
        {"default", String(), false},
        {"null bytes", String(static_cast<const char*>(nullptr)), false},
        {"empty bytes", String(""), false},
        {"null bytes with length", String(static_cast<const char*>(nullptr), 5), false},
        {"bytes with length 0", String("abc", 0), true},
        {"empty std::string", String(std::string()), true},
        {"empty u16string", String(std::u16string()), true},
        {"fromUtf8 empty", String::fromUtf8(""), true},
        {"fromUtf8 null", String::fromUtf8(static_cast<const char*>(nullptr)), true},
        {"empty constant", String::empty(), false},
        {"substr of nothing", String("abc").substr(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.hasBody(), c.hasBody);
        EXPECT_TRUE(c.value.isEmpty());
        EXPECT_EQ(c.value.length(), 0u);
        // data() must be readable even on a string without a body and yield a zero terminator at
        // index 0.
        EXPECT_EQ(c.value.data()[0], 0u);
        EXPECT_EQ(c.value.toUtf8(), "");
        EXPECT_EQ(c.value.toAscii(), "");
        EXPECT_EQ(c.value.find('a'), npos);
        EXPECT_EQ(c.value.find(String("a")), npos);
        EXPECT_EQ(c.value.findLast('a'), npos);
        EXPECT_EQ(c.value.findFirstOf("a"), npos);
        EXPECT_TRUE(c.value.startsWith(String()));
        EXPECT_FALSE(c.value.startsWith(String("a")));
        EXPECT_FALSE(c.value.endsWith(String("a")));
        EXPECT_EQ(c.value.trim().length(), 0u);
        // An empty string of any form sorts below a non-empty one, and the reverse comparison
        // gives 1.
        EXPECT_EQ(c.value.compare(String("a")), -1);
        EXPECT_EQ(String("a").compare(c.value), 1);
        // Every pair of forms, bodied or not, must compare equal in both case modes, so having a
        // body never affects ordering.
        for (const Case& d : cases) {
            EXPECT_EQ(c.value.compare(d.value), 0) << d.name;
            EXPECT_EQ(c.value.compare(d.value, true), 0) << d.name;
            EXPECT_TRUE(c.value == d.value) << d.name;
        }
    }
}

// ---- UTF-8 ----

TEST(StringUtf8, DecodesWellFormedAndMalformedInput) {
    struct Case {
        std::string bytes;
        std::vector<u32> units;
    };
    // Well-formed rows come first; the malformed rows show that the decoder emits one U+FFFD per
    // offending byte, e.g. "\xE2\x82" gives two replacements because each byte in turn fails to
    // start a complete sequence.
    const Case cases[] = {
        {"A", {0x41}},
        {"\xC3\xA9", {0xE9}},
        {"\xDF\xBF", {0x7FF}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xEF\xBB\xBF" "a", {0xFEFF, 0x61}},
        {"\xED\xA0\x80", {0xD800}},                  // surrogates are not rejected
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"\xC3\x41", {0x81}},                        // continuation bytes are not checked
        {std::string("a\0b", 3), {0x61, 0, 0x62}},  // an embedded zero byte is a unit
        // Malformed: every byte that cannot start a sequence, and every lead byte whose
        // sequence is cut off by the end, gives one U+FFFD and decoding goes on after it.
        {"\x80", {0xFFFD}},
        {"\xBF" "A", {0xFFFD, 0x41}},
        {"\xF8", {0xFFFD}},
        {"\xFF\xFE", {0xFFFD, 0xFFFD}},
        {"\xC3", {0xFFFD}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},
        {"A\xF0\x9F\x98", {0x41, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xE2" "A", {0xFFFD, 0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.bytes));
        // Exact-size heap copies so that AddressSanitizer catches any read past the input.
        std::vector<char> exact(c.bytes.begin(), c.bytes.end());
        // Both the pointer-plus-length and std::string overloads must decode identically.
        String s = String::fromUtf8(exact.data(), u32(exact.size()));
        EXPECT_EQ(unitsOf(s), c.units);
        EXPECT_EQ(unitsOf(String::fromUtf8(c.bytes)), c.units);
    }
}

TEST(StringUtf8, ZeroTerminatedFormStopsAtTheTerminator) {
    // The zero-terminated overload stops at the embedded zero, so "c" is lost: the euro bytes give
    // 0x20AC, then 'b', and nothing after.
    EXPECT_EQ(unitsOf(String::fromUtf8("\xE2\x82\xAC" "b\0c")), (std::vector<u32>{0x20AC, 0x62}));
}

TEST(StringUtf8, EncodesEveryRange) {
    struct Case {
        String units;
        std::string bytes;
    };
    // Rows sit on the boundaries where the encoded length changes (0x7F/0x80, 0x7FF/0x800,
    // 0xFFFF/0x10000) and on the edges of the valid range.
    const Case cases[] = {
        {fromUnits({0x41}), "A"},
        {fromUnits({0x7F}), "\x7F"},
        {fromUnits({0x80}), "\xC2\x80"},
        {fromUnits({0xE9}), "\xC3\xA9"},
        {fromUnits({0x7FF}), "\xDF\xBF"},
        {fromUnits({0x800}), "\xE0\xA0\x80"},
        {fromUnits({0x20AC}), "\xE2\x82\xAC"},
        {fromUnits({0xD800}), "\xED\xA0\x80"},  // surrogates encode like any unit
        {fromUnits({0xFFFD}), "\xEF\xBF\xBD"},
        {fromUnits({0xFEFF, 0x41}), "A"},       // dropped: byte-order mark and non-characters
        {fromUnits({0xFFFE, 0xFFFF}), ""},
        {fromUnits({0x10000}), "\xF0\x90\x80\x80"},
        {fromUnits({0x10FFFF}), "\xF4\x8F\xBF\xBF"},
        {fromUnits({0}), "\xEF\xBF\xBD"},       // invalid units become U+FFFD
        {fromUnits({0x110000}), "\xEF\xBF\xBD"},
        {fromUnits({0x7FFFFFFF}), "\xEF\xBF\xBD"},
        {fromUnits({0xFFFFFFFF}), "\xEF\xBF\xBD"},
        {fromUnits({0x80000000, 0x62}), "\xEF\xBF\xBD" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.bytes));
        // Comparing hex dumps makes a failure show the differing bytes instead of raw, possibly
        // unprintable characters.
        EXPECT_EQ(hex(c.units.toUtf8()), hex(c.bytes));
    }
}

TEST(StringUtf8, RoundTripKeepsEveryEncodableUnit) {
    // Units are picked at range edges but avoid those toUtf8 drops or replaces (0, 0xFEFF, 0xFFFE,
    // 0xFFFF, above 0x10FFFF), which could not survive a round trip.
    String s = fromUnits({0x61, 0xE9, 0x20AC, 0xD7FF, 0xE000, 0xFFFD, 0x1F600, 0x10FFFF});
    String back = String::fromUtf8(s.toUtf8());
    EXPECT_EQ(back, s);
}

TEST(StringConvert, ByteAndWideFormsCutToTheirWidth) {
    String bytes("\xE9\x01z");
    // Each byte becomes its unsigned value, so 0xE9 stays 0xE9 rather than a negative char
    // widened.
    EXPECT_EQ(unitsOf(bytes), (std::vector<u32>{0xE9, 0x01, 0x7A}));  // each byte unsigned
    String wide(std::u16string(u"\u20AC\xD83D"));
    EXPECT_EQ(unitsOf(wide), (std::vector<u32>{0x20AC, 0xD83D}));     // no surrogate pairing
    String mixed = fromUnits({0x1F600, 0x141});
    // toWide keeps the low 16 bits of each unit and toAscii the low 8: 0x1F600 becomes 0xF600 and
    // 0x00, while 0x141 becomes 0x0141 and 0x41.
    EXPECT_EQ(mixed.toWide(), std::u16string(u"\xF600\x0141"));
    EXPECT_EQ(mixed.toAscii(), std::string("\x00\x41", 2));
}

// ---- copy on write ----

class StringCopyOnWrite : public ::testing::Test {
protected:
    // Shared by every case; being const, any change a case makes can only reach its copy.
    const String original{"hello world"};
};

TEST_F(StringCopyOnWrite, EveryChangeLeavesTheOtherShareIntact) {
    struct Case {
        const char* name;
        std::function<void(String&)> change;
        const char* expected;
    };
    // "append itself" reads the argument while the target changes; "reserve" alters no text yet
    // must still detach the copy, and "reserve inline" shrinks into the inline buffer.
    const Case cases[] = {
        {"append unit", [](String& s) { s += LMH::Unit('!'); }, "hello world!"},
        {"append string", [](String& s) { s += String(" again"); }, "hello world again"},
        {"append itself", [](String& s) { s += s; }, "hello worldhello world"},
        {"erase", [](String& s) { s.erase(5, 6); }, "hello"},
        {"erase to end", [](String& s) { s.erase(4); }, "hell"},
        {"reserve", [](String& s) { s.reserve(200); }, "hello world"},
        {"reserve inline", [](String& s) { s.erase(3); s.reserve(0); }, "hel"},
        {"assign", [](String& s) { s = "other"; }, "other"},
        {"clear", [](String& s) { s.clear(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain copy starts out sharing the original's body; the assertion stops the case if it
        // does not, since the later detach check would then prove nothing.
        String copy = original;
        ASSERT_TRUE(copy.sharesBodyWith(original));
        c.change(copy);
        EXPECT_EQ(copy.toUtf8(), c.expected);
        EXPECT_EQ(original.toUtf8(), "hello world");
        // After any change the copy has its own body, while the original keeps its text.
        EXPECT_FALSE(copy.sharesBodyWith(original));
    }
}

TEST_F(StringCopyOnWrite, ResultsEqualToTheSourceShareItsBody) {
    struct Case {
        const char* name;
        String result;
    };
    // Each operation here yields text equal to the source and must hand back the source's body
    // rather than allocate: clipped substr, no-match replacements, replaceAll starting at 11 (the
    // length), and concatenation with an empty side or a zero unit.
    const Case cases[] = {
        {"substr whole", original.substr(0)},
        {"substr clipped", original.substr(0, 500)},
        {"substring whole", original.substring(0, npos)},
        {"trim nothing", original.trim()},
        {"toLower no capitals", original.toLower()},
        {"replaceFirst not found", original.replaceFirst(String("xyz"), String("q"))},
        {"replaceAll not found", original.replaceAll(String("xyz"), String("q"))},
        {"replaceAll from past end", original.replaceAll(String("o"), String("q"), 11)},
        {"plus empty", original + String()},
        {"empty plus", String() + original},
        {"plus zero unit", original + LMH::Unit(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.result.sharesBodyWith(original));
    }
    String upper("ABC 123");
    // toUpper on text already in capitals shares the body; toLower actually changes letters, so it
    // builds a new body and leaves the source untouched.
    EXPECT_TRUE(upper.toUpper().sharesBodyWith(upper));
    EXPECT_FALSE(upper.toLower().sharesBodyWith(upper));
    EXPECT_EQ(upper.toLower().toUtf8(), "abc 123");
    EXPECT_EQ(upper.toUtf8(), "ABC 123");
    String a_b("a b");
    // Only the ends are trimmed, so "a b" is returned as is, sharing the body.
    EXPECT_TRUE(a_b.trim().sharesBodyWith(a_b));
}

TEST_F(StringCopyOnWrite, AppendingToAnEmptyStringSharesTheArgument) {
    String target;
    // Appending to a string without a body adopts the argument's body instead of copying its
    // units.
    target += original;
    EXPECT_TRUE(target.sharesBodyWith(original));
    String withEmptyBody(std::string(""));
    // A string with an empty body does the same.
    withEmptyBody += original;
    EXPECT_TRUE(withEmptyBody.sharesBodyWith(original));
    String unchanged("x");
    // Appending an empty string or a zero unit changes nothing.
    unchanged += String();
    unchanged += LMH::Unit(0);
    EXPECT_EQ(unchanged.toUtf8(), "x");
}

TEST(StringThreads, SharedStringsSurviveConcurrentCopiesAndChanges) {
    // Bodies shared by every thread; each thread copies, changes its copies (which must
    // copy first) and drops them, so reference counts and the pool are hit from all sides.
    const std::vector<String> shared = {String("a"), String("abc"), String("a longer shared text"),
                                        String::fromUtf8("\xE2\x82\xAC uro")};
    const int kThreads = 4;
    const int kIterations = 5000;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop variable moves on before the thread runs.
        threads.emplace_back([&, t] {
            std::vector<String> kept;
            for (int i = 0; i < kIterations; ++i) {
                // Offsetting by t makes the threads start on different sources but cycle through
                // all of them.
                const String& source = shared[size_t(i + t) % shared.size()];
                String copy = source;
                String changed = copy;
                // changed shares copy's body, so this append must detach first; writing in place
                // would make copy differ from source or show the extra unit to other threads.
                changed += LMH::Unit('0' + t);
                // A mismatch is any copy that no longer equals its source, a wrong length, or a
                // wrong final unit.
                if (!(copy == source) || changed.length() != source.length() + 1 ||
                    changed.at(source.length()) != LMH::Unit('0' + t))
                    ++mismatches;
                kept.push_back(copy);
                // Keeps between 9 and 16 copies alive, dropping the 8 oldest at once, so releases
                // of shared bodies interleave with new copies instead of following each copy
                // immediately.
                if (kept.size() > 16) kept.erase(kept.begin(), kept.begin() + 8);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
    // After all threads finish, the shared sources still hold their original text.
    EXPECT_EQ(shared[2].toUtf8(), "a longer shared text");
    EXPECT_EQ(shared[3].toUtf8(), "\xE2\x82\xAC uro");
}

// ---- search ----

TEST(StringSearch, FindTable) {
    // Indices: "Hello" 0-4, ',' 5, ' ' 6, "hello" 7-11, ' ' 12, "World" 13-17, length 18.
    const String text("Hello, hello World");
    struct Case {
        const char* name;
        u32 actual;
        u32 expected;
    };
    // An empty needle matches at its start position up to and including the length (18) but not
    // past it; on an empty body it matches at 0, on a string without a body it gives npos.
    // findLast includes its start position, so findLast('H', 0) is 0.
    const Case cases[] = {
        {"unit", text.find('l'), 2},
        {"unit from", text.find('l', 4), 9},
        {"unit from past end", text.find('l', 100), npos},
        {"unit ignore case", text.find('h', 1, true), 7},
        {"unit missing", text.find('z'), npos},
        {"needle", text.find(String("hello")), 7},
        {"needle ignore case", text.find(String("HELLO"), 0, true), 0},
        {"needle ignore case from", text.find(String("hELLo"), 1, true), 7},
        {"needle at the end", text.find(String("World")), 13},
        {"needle longer than rest", text.find(String("World!")), npos},
        {"needle from past fit", text.find(String("World"), 14), npos},
        {"empty needle", text.find(String(), 5), 5},
        {"empty needle at length", text.find(String(), 18), 18},
        {"empty needle past length", text.find(String(), 19), npos},
        {"empty needle on empty body", String(std::string()).find(String()), 0},
        {"empty needle without body", String().find(String()), npos},
        {"findLast", text.findLast('o'), 14},
        {"findLast from", text.findLast('o', 13), 11},
        {"findLast clipped", text.findLast('d', 1000), 17},
        {"findLast ignore case", text.findLast('H', npos, true), 7},
        {"findLast at 0", text.findLast('H', 0), 0},
        {"findFirstOf", text.findFirstOf(" ,"), 5},
        {"findFirstOf from", text.findFirstOf(" ,", 6), 6},
        {"findFirstOf empty set", text.findFirstOf(""), npos},
        {"findLastOf", text.findLastOf("lo"), 16},
        {"findLastOf from", text.findLastOf("H,", 10), 5},
        {"findFirstOf high set byte", String("\xE9").findFirstOf("\xE9"), npos},
    };
    // Each case names itself in the failure message instead of a SCOPED_TRACE.
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(StringSearch, StartsAndEndsWith) {
    struct Case {
        String text;
        String part;
        bool ignoreCase;
        bool starts;
        bool ends;
    };
    // An empty part matches at both ends of anything, a part longer than the text never does; the
    // last row shows ignoreCase does not fold 0xE9 with 0xC9.
    const Case cases[] = {
        {String(), String(), false, true, true},
        {String("abc"), String(), false, true, true},
        {String(), String("a"), false, false, false},
        {String("abc"), String("abcd"), false, false, false},
        {String("abc"), String("abc"), false, true, true},
        {String("abc"), String("ab"), false, true, false},
        {String("abc"), String("bc"), false, false, true},
        {String("abc"), String("AB"), false, false, false},
        {String("abc"), String("AB"), true, true, false},
        {String("abc"), String("BC"), true, false, true},
        {fromUnits({0xE9, 1}), fromUnits({0xC9}), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toUtf8() + " / " + c.part.toUtf8());
        EXPECT_EQ(c.text.startsWith(c.part, c.ignoreCase), c.starts);
        EXPECT_EQ(c.text.endsWith(c.part, c.ignoreCase), c.ends);
    }
}

TEST(StringCompare, Table) {
    struct Case {
        String a;
        String b;
        bool ignoreCase;
        int expected;
    };
    // Expected values are exactly -1, 0 or 1, and the loop also checks the swapped order gives the
    // negation.
    const Case cases[] = {
        {String("abc"), String("abc"), false, 0},
        {String("abc"), String("ABD"), true, -1},
        {String("abc"), String("ABC"), true, 0},
        {String("abc"), String("ABC"), false, 1},
        {String("ab"), String("abc"), false, -1},
        {String("abc"), String("ab"), true, 1},
        {String("a"), String(), false, 1},
        {String(), String("a"), true, -1},
        {String("["), String("a"), true, -1},  // '[' sorts below 'a' after lowering 'A'..'Z' only
        {String("["), String("A"), false, 1},
        {fromUnits({0xE9}), fromUnits({0xC9}), true, 1},  // only ASCII letters are folded
        {fromUnits({0xFFFFFFFF}), String("a"), false, -1},  // units compare as signed values
        {fromUnits({0x80000000}), fromUnits({0x7FFFFFFF}), true, -1},
        {fromUnits({0x41, 0x1F600}), fromUnits({0x61, 0x1F600}), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toUtf8() + " / " + c.b.toUtf8());
        EXPECT_EQ(c.a.compare(c.b, c.ignoreCase), c.expected);
        EXPECT_EQ(c.b.compare(c.a, c.ignoreCase), -c.expected);
        // The operators take no ignoreCase flag, so they are checked only against case-sensitive
        // rows.
        if (!c.ignoreCase) {
            EXPECT_EQ(c.a == c.b, c.expected == 0);
            EXPECT_EQ(c.a != c.b, c.expected != 0);
            EXPECT_EQ(c.a < c.b, c.expected < 0);
        }
    }
}

// ---- building strings ----

TEST(StringBuild, SubstrSubstringTrimAndCase) {
    // Indices: blanks 0-1, "Some" 2-5, ' ' 6, "Text" 7-10, '\t' 11, '\n' 12, length 13. substr
    // takes a position and a count, substring a begin and an exclusive end, so substr(2, 4) and
    // substring(2, 6) both give "Some".
    const String s("  Some Text\t\n");
    struct Case {
        const char* name;
        String actual;
        const char* expected;
    };
    // "trim keeps inner" shows the control units 0x01 and 0x1F are stripped from the ends like
    // blanks, while the inner space stays; a reversed substring range gives an empty string.
    const Case cases[] = {
        {"substr", s.substr(2, 4), "Some"},
        {"substr clipped", s.substr(7, 100), "Text\t\n"},
        {"substr count 0", s.substr(2, 0), ""},
        {"substr past end", s.substr(13), ""},
        {"substring", s.substring(2, 6), "Some"},
        {"substring to end", s.substring(11), "\t\n"},
        {"substring reversed", s.substring(6, 2), ""},
        {"trim", s.trim(), "Some Text"},
        {"trim blanks only", String(" \t \r\n").trim(), ""},
        {"trim keeps inner", String("\x01" "a b\x1F").trim(), "a b"},
        {"toLower", s.toLower(), "  some text\t\n"},
        {"toUpper", s.toUpper(), "  SOME TEXT\t\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual.toUtf8(), c.expected) << c.name;
    }
    // Case mapping touches ASCII letters only: 0xE9 is left as is while 'a' becomes 'A'.
    EXPECT_EQ(unitsOf(fromUnits({0xE9, 'a'}).toUpper()), (std::vector<u32>{0xE9, 'A'}));
}

TEST(StringBuild, ReplaceTable) {
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        u32 from;
        bool ignoreCase;
        const char* first;
        const char* all;
    };
    // Matches are taken left to right without overlap, so "aaaa" with "aa" replaced by "a" gives
    // "aa"; with from 2, the 'b' at index 1 is skipped and only the one at 4 is replaced; an empty
    // needle changes nothing.
    const Case cases[] = {
        {"100%% of %%", "%%", "%", 0, false, "100% of %%", "100% of %"},
        {"aaaa", "aa", "a", 0, false, "aaa", "aa"},
        {"abcabc", "b", "", 0, false, "acabc", "acac"},
        {"abcabc", "b", "XYZW", 2, false, "abcaXYZWc", "abcaXYZWc"},
        {"abcabc", "B", "-", 0, true, "a-cabc", "a-ca-c"},
        {"abcabc", "B", "-", 0, false, "abcabc", "abcabc"},
        {"abc", "", "-", 0, false, "abc", "abc"},
        {"abc", "c", "-", 3, false, "abc", "abc"},
        {"", "a", "-", 0, false, "", ""},
        {"xx", "x", "xx", 0, false, "xxx", "xxxx"},  // replaced text is not searched again
        {"abc", "abc", "", 0, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.what);
        const String text(c.text);
        EXPECT_EQ(text.replaceFirst(String(c.what), String(c.with), c.from, c.ignoreCase).toUtf8(), c.first);
        EXPECT_EQ(text.replaceAll(String(c.what), String(c.with), c.from, c.ignoreCase).toUtf8(), c.all);
        // Both replace calls leave the source text untouched.
        EXPECT_EQ(text.toUtf8(), c.text);
    }
}

TEST(StringBuild, SplitTable) {
    struct Case {
        const char* source;
        const char* separator;
        bool trim;
        bool skipEmpty;
        std::vector<std::string> pieces;
    };
    // A separator at the very end adds no empty piece, but a trailing piece of blanks is kept and
    // becomes empty after trim; skipEmpty applies after trimming. A leading separator does give an
    // empty first piece, and an empty source gives none.
    const Case cases[] = {
        {"a,,b,", ",", false, false, {"a", "", "b"}},
        {"a,,b,", ",", false, true, {"a", "b"}},
        {",a", ",", false, false, {"", "a"}},
        {" a , b ,  ", ",", true, false, {"a", "b", ""}},
        {" a , b ,  ", ",", true, true, {"a", "b"}},
        {" a , b ,  ", ",", false, true, {" a ", " b ", "  "}},
        {"a::b:c", "::", false, false, {"a", "b:c"}},
        {"abc", ";", false, false, {"abc"}},
        {"", ",", false, false, {}},
        {"a,b", "", false, false, {"a,b"}},  // no separator: one piece, and no endless loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " by '" + c.separator + "'");
        // Seeding the list with "kept" proves splitString appends rather than replacing the
        // contents.
        std::vector<String> list = {String("kept")};
        LMH::splitString(String(c.source), String(c.separator), list, c.trim, c.skipEmpty);
        ASSERT_EQ(list.size(), c.pieces.size() + 1);
        EXPECT_EQ(list[0].toUtf8(), "kept");  // appends to what the list holds
        for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(list[i + 1].toUtf8(), c.pieces[i]) << i;
    }
}

TEST(StringBuild, Concatenation) {
    EXPECT_EQ((String("ab") + String("cd")).toUtf8(), "abcd");
    // The const char* overload of + works with the raw text on the left.
    EXPECT_EQ(("ab" + String("cd")).toUtf8(), "abcd");
    EXPECT_EQ((String("ab") + LMH::Unit(0x20AC)).toUtf8(), "ab\xE2\x82\xAC");
    String s;
    s += LMH::Unit('x');
    // Appending a unit to a string without a body gives it one.
    EXPECT_TRUE(s.hasBody());
    EXPECT_EQ(s.length(), 1u);
}

// ---- storage: growth, reserve, erase ----

TEST(StringStorage, AppendingGrowsByTheGrowthRule) {
    // Fresh bodies hold 3 units inline; then the needed length with its low bits set, or one
    // and a half times the old capacity once that is the larger.
    String s("abc");
    EXPECT_EQ(s.getCapacity(), 3u);
    std::vector<u32> capacities = {s.getCapacity()};
    // Tracing the rule: appending the 4th unit needs 4, 4|3 = 7; the 8th needs 8, 8|3 = 11; the
    // 12th gives 15; the 16th needs 16|3 = 19 but 15*1.5 = 22 is larger, so 22; the 23rd gives 33,
    // then 49, 73, 109, 163.
    for (int i = 0; i < 120; ++i) {
        s += LMH::Unit('a' + i % 26);
        // Only capacity changes are recorded, so the vector lists each distinct step once.
        if (s.getCapacity() != capacities.back()) capacities.push_back(s.getCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<u32>{3, 7, 11, 15, 22, 33, 49, 73, 109, 163}));
    EXPECT_EQ(s.length(), 123u);
    // The first five units confirm the data survived every reallocation.
    EXPECT_EQ(s.substr(0, 5).toUtf8(), "abcab");
}

TEST(StringStorage, ReserveSetsTheCapacityAndMovesBackInline) {
    String s("abcdefgh");
    s.reserve(100);
    // reserve at or above the length sets the capacity to exactly the requested value, shrinking
    // as well as growing.
    EXPECT_EQ(s.getCapacity(), 100u);
    s.reserve(5);  // below the length: nothing changes
    EXPECT_EQ(s.getCapacity(), 100u);
    s.reserve(8);
    EXPECT_EQ(s.getCapacity(), 8u);
    s.erase(2);
    // Requesting no more than the inline size of 3 moves the units back inline, and later appends
    // grow from there again.
    s.reserve(2);  // back into the inline buffer
    EXPECT_EQ(s.getCapacity(), 3u);
    EXPECT_EQ(s.toUtf8(), "ab");
    s += String("cdefg");
    EXPECT_EQ(s.toUtf8(), "abcdefg");

    String none;
    // reserve(0) on a string without a body gives it an empty body.
    none.reserve(0);
    EXPECT_TRUE(none.hasBody());
    EXPECT_TRUE(none.isEmpty());

    // A request beyond maxLength throws std::length_error and leaves the text as it was.
    EXPECT_THROW(s.reserve(String::maxLength + 1), std::length_error);
    EXPECT_EQ(s.toUtf8(), "abcdefg");
}

TEST(StringStorage, EraseTable) {
    struct Case {
        u32 position;
        u32 count;
        const char* expected;
    };
    // The count is clipped to the end, npos erases everything, and a position equal to the length
    // or a zero count erases nothing.
    const Case cases[] = {
        {0, 2, "cdef"}, {2, 2, "abef"}, {4, 100, "abcd"}, {0, npos, ""}, {6, 1, "abcdef"}, {1, 0, "abcdef"},
    };
    for (const Case& c : cases) {
        String s("abcdef");
        s.erase(c.position, c.count);
        EXPECT_EQ(s.toUtf8(), c.expected) << c.position << "," << c.count;
        // The zero terminator must follow the last remaining unit after every erase.
        EXPECT_EQ(s.data()[s.length()], 0u);
    }
}

// ---- bodies in memory of the caller's (bulk readers) ----

namespace {

// Room for a borrowed string of `bytes` UTF-8 bytes, on the heap so that AddressSanitizer
// reports any use of it once it is gone.
std::unique_ptr<u64[]> borrowedMemory(u32 bytes) {
    // borrowedSize / 8 + 1 u64s always cover at least borrowedSize bytes, with the division
    // rounding down and the extra element absorbing the remainder.
    return std::unique_ptr<u64[]>(new u64[String::borrowedSize(bytes) / sizeof(u64) + 1]);
}

}  // namespace

TEST(StringBorrowed, DecodesAsFromUtf8AcrossTheAsciiRunsAndMultiByteCharacters) {
    // Malformed inputs are included, so borrowed decoding must also produce the same U+FFFD
    // replacements as fromUtf8.
    std::vector<std::string> inputs = {"", "a", "plain ascii longer than sixteen bytes", "\xC3\xA9\xE2\x82\xAC",
                                       "\xE2\x82", "abcdefgh\x80" "ijklmnop\xFF"};
    // A two-byte character at every place around the eight-byte steps.
    for (u32 before = 0; before < 18; ++before) inputs.push_back(std::string(before, 'a') + "\xC3\xBC" + "bbbbbbbbb");
    for (const std::string& input : inputs) {
        SCOPED_TRACE(hex(input));
        std::vector<char> exact(input.begin(), input.end());
        const String decoded = String::fromUtf8(exact.data(), u32(exact.size()));
        std::unique_ptr<u64[]> memory = borrowedMemory(u32(exact.size()));
        // The borrowed string's body is built inside memory, which must outlive it here; memory is
        // released only at the end of each iteration.
        const String borrowed = String::borrowUtf8(exact.data(), u32(exact.size()), memory.get());
        EXPECT_EQ(unitsOf(borrowed), unitsOf(decoded));
        EXPECT_TRUE(borrowed == decoded);
        EXPECT_EQ(borrowed.compare(decoded), 0);
    }
    std::vector<u32> expected(5, 'a');
    expected.push_back(0xFC);
    expected.insert(expected.end(), 9, 'b');
    // Pins fromUtf8 itself for one of the generated inputs (five 'a', 0xFC, nine 'b'), so the
    // comparisons above are not only borrowed against decoded.
    EXPECT_EQ(unitsOf(String::fromUtf8(std::string(5, 'a') + "\xC3\xBC" + "bbbbbbbbb")), expected);
}

TEST(StringBorrowed, CopiesAndChangesOwnTheirUnitsAndOutliveTheMemory) {
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e aus der K\xC3\xBC" "che";
    String copied, assigned, appended, grown, lowered, sameText;
    std::unique_ptr<u64[]> memory = borrowedMemory(u32(text.size()));
    {
        // The handle lives in the memory's holder, as an arena's handles do.
        const String borrowed = String::borrowUtf8(text.data(), u32(text.size()), memory.get());
        // A borrowed body has no spare room: its capacity equals its length.
        EXPECT_EQ(borrowed.getCapacity(), borrowed.length());
        copied = String(borrowed);
        assigned = borrowed;
        // Unlike ordinary copies, copies of a borrowed string take their own body, so they do not
        // depend on memory.
        EXPECT_FALSE(copied.sharesBodyWith(borrowed));
        EXPECT_FALSE(assigned.sharesBodyWith(borrowed));
        appended += borrowed;  // appending to an empty string takes the argument
        grown = borrowed + "!";
        lowered = borrowed.toLower();
        sameText = borrowed.trim();  // nothing to trim: a copy of the whole
        String changed = borrowed;
        // The append must detach from the borrowed body before adding a unit.
        changed += 'x';
        EXPECT_EQ(changed.length(), borrowed.length() + 1);
        EXPECT_EQ(borrowed.toUtf8(), text);
    }
    // Freeing the memory here means that, under AddressSanitizer, any result still pointing into
    // it would be reported by the reads below.
    memory.reset();
    for (const String* s : {&copied, &assigned, &appended, &sameText}) EXPECT_EQ(s->toUtf8(), text);
    EXPECT_EQ(grown.toUtf8(), text + "!");
    EXPECT_EQ(lowered.toUtf8(), "gr\xC3\xBC\xC3\x9F" "e aus der k\xC3\xBC" "che");
    // The copies are ordinary strings: shared on copy, their own on change.
    String share = copied;
    // A copy of a string made from a borrowed one shares its body again, as ordinary strings do.
    EXPECT_TRUE(share.sharesBodyWith(copied));
    share += "?";
    // The append on share detached it, so copied keeps the original text.
    EXPECT_EQ(copied.toUtf8(), text);
}
