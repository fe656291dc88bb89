#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Format.h"

using LMH::String;

namespace {

using testsupport::utf8;

// Every spec handed to printf: flags, width, precision and a conversion letter, nothing else.
bool isSafeSpec(const char* spec) {
    // Only optional flags, width, precision and one conversion letter pass; the empty spec is
    // allowed because %n is reported with an empty spec.
    static const std::regex safe("%[-+ #0]*[0-9]*(\\.[0-9]+)?[diouxXeEfgGsc]");
    return spec[0] == 0 || std::regex_match(spec, safe);
}

struct StringCase {
    const char* pattern;
    std::vector<const char*> args;
    const char* expected;
};

// Picks the format overload by argument count; past three arguments only the first three are
// passed.
String formatStrings(const char* pattern, const std::vector<const char*>& args) {
    switch (args.size()) {
        case 0: return LMH::format(String::fromUtf8(pattern));
        case 1: return LMH::format(String::fromUtf8(pattern), String::fromUtf8(args[0]));
        case 2: return LMH::format(String::fromUtf8(pattern), String::fromUtf8(args[0]), String::fromUtf8(args[1]));
        default: return LMH::format(String::fromUtf8(pattern), String::fromUtf8(args[0]), String::fromUtf8(args[1]),
                                    String::fromUtf8(args[2]));
    }
}

}  // namespace

TEST(Format, PlaceholdersWithStringArguments) {
    // Unnumbered specs count on their own from 1, so in "%1% then %s" the %s is argument 1 too. A
    // number with no argument (%3%, %0%, the second %s) prints nothing; a % with no closing letter
    // stays literal and %% becomes %. String arguments are converted by the spec: %c takes the
    // first character, %d reads "abc" as 0.
    const StringCase cases[] = {
        {"The alias '%1%' is not found.", {"kitchen"}, "The alias 'kitchen' is not found."},
        {"no placeholders here", {}, "no placeholders here"},
        {"50%", {"x"}, "50%"},
        {"50%%", {"x"}, "50%"},
        {"100%% of %%", {}, "100% of %"},
        {"%%1%", {"x"}, "%1%"},
        {"%2% and %1%", {"X", "Y"}, "Y and X"},
        {"%1%%2%", {"X", "Y"}, "XY"},
        {"%1% then %s", {"A", "B"}, "A then A"},
        {"%s, %s, %s", {"a", "b", "c"}, "a, b, c"},
        {"[%3%]", {"A"}, "[]"},
        {"[%0%]", {"A"}, "[]"},
        {"[%s|%s]", {"A"}, "[A|]"},
        {"trailing %", {"A"}, "trailing %"},
        {"%1%", {"\xE2\x82\xAC caf\xC3\xA9"}, "\xE2\x82\xAC caf\xC3\xA9"},
        {"\xF0\x9F\x98\x80 %1% \xF0\x9F\x98\x80!", {"x"}, "\xF0\x9F\x98\x80 x \xF0\x9F\x98\x80!"},
        {"[%5s|%-5s]", {"ab", "cd"}, "[   ab|cd   ]"},
        {"[%.2s]", {"abcdef"}, "[ab]"},
        {"%c%c.", {"xyz", ""}, "x."},
        {"%d+%d", {"42", "abc"}, "42+0"},
        {"%.2f", {"0.5"}, "0.50"},
        {"Tutorial section -%s - not found", {"intro"}, "Tutorial section -intro - not found"},
    };
    for (const StringCase& c : cases) {
        EXPECT_EQ(utf8(formatStrings(c.pattern, c.args)), c.expected) << c.pattern;
    }
}

TEST(Format, NumbersPutByPlaceholderClass) {
    struct Case {
        const char* pattern;
        String result;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers follow the spec's class, not their type: -1 under %u or %x prints its 32-bit pattern
    // while i64(-1) prints 64 bits, doubles under %d truncate toward zero with NaN as 0 and 1e300
    // clamped to the largest 64-bit value, %c of 0 or -1.0 prints nothing, and %1% of a double
    // prints six decimals.
    const Case cases[] = {
        {"%d of %d", LMH::format("%d of %d", 3, 7), "3 of 7"},
        {"%5d|", LMH::format("%5d|", 42), "   42|"},
        {"%-5d|", LMH::format("%-5d|", 42), "42   |"},
        {"%05d", LMH::format("%05d", 42), "00042"},
        {"%+d", LMH::format("%+d", 42), "+42"},
        {"%x", LMH::format("%x", 255), "ff"},
        {"%#X", LMH::format("%#X", 255), "0XFF"},
        {"%o", LMH::format("%o", 8), "10"},
        {"%u of -1", LMH::format("%u", -1), "4294967295"},
        {"%x of -1", LMH::format("%x", -1), "ffffffff"},
        {"%1% of -5", LMH::format("%1%", -5), "-5"},
        {"%5s of 42", LMH::format("%5s", 42), "   42"},
        {"%c of 65", LMH::format("%c", 65), "A"},
        {"%c of 0", LMH::format("[%c]", 0), "[]"},
        {"%.2f of int", LMH::format("%.2f", 3), "3.00"},
        {"%e of int", LMH::format("%e", 1), "1.000000e+00"},
        {"%d of big unsigned", LMH::format("%d", 4000000000u), "4000000000"},
        {"%1% of big unsigned", LMH::format("%1%", 4000000000u), "4000000000"},
        {"%.0f of big unsigned", LMH::format("%.0f", 4000000000u), "4000000000"},
        {"%d of 64-bit", LMH::format("%d", i64(1) << 40), "1099511627776"},
        {"%x of 64-bit -1", LMH::format("%x", i64(-1)), "ffffffffffffffff"},
        {"%1% of u64 max", LMH::format("%1%", ~u64(0)), "18446744073709551615"},
        {"%.3f of 0.5", LMH::format("%.3f", 0.5), "0.500"},
        {"%g of 0.5f", LMH::format("%g", 0.5f), "0.5"},
        {"%1% of 0.5", LMH::format("%1%", 0.5), "0.500000"},
        {"%d of 2.9", LMH::format("%d", 2.9), "2"},
        {"%d of -2.9", LMH::format("%d", -2.9), "-2"},
        {"%d of NaN", LMH::format("%d", nan), "0"},
        {"%d of 1e300", LMH::format("%d", 1e300), "9223372036854775807"},
        {"%c of 66.0", LMH::format("%c", 66.0), "B"},
        {"%c of -1.0", LMH::format("[%c]", -1.0), "[]"},
        {"const char*", LMH::format("%1%!", "lit"), "lit!"},
        {"mixed", LMH::format("%s has %d items at %.2f (%u)", String("Ann"), 3, 2.5, 7u),
         "Ann has 3 items at 2.50 (7)"},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(c.result), c.expected) << c.pattern;
}

TEST(Format, ThinNames) {
    // formatMessage takes mixed const char* and String arguments; formatMessage1 fills the single
    // %s.
    EXPECT_EQ(utf8(formatMessage("%2%/%1%", "a", String("b"))), "b/a");
    EXPECT_EQ(utf8(formatMessage1("Resource '%s' is not loaded.", "menu")), "Resource 'menu' is not loaded.");
}

// Placeholders come from content files; none of these may reach printf as written.
TEST(Format, HostileSpecsAreRebuilt) {
    // A spec of up to 31 characters is kept and a longer one prints nothing: 28 zeros make 31
    // characters, 29 make 32.
    const std::string longSpec = "%" + std::string(37, '0') + "5d";   // 40 characters
    const std::string fitting = "%" + std::string(28, '0') + "5d";    // 31 characters
    const std::string tooLong = "%" + std::string(29, '0') + "5d";    // 32 characters
    struct Case {
        std::string pattern;
        const char* withInt;     // argument 42
        const char* withString;  // argument "ab"
    };
    // Length modifiers, * and the # and 0 flags on s are removed: %lld acts as %d so "ab" reads as
    // 0, %p prints 42 in hex as "2a", %S and %C act as %s and %c (42 as a character is '*'), and
    // %05s pads with spaces. %n prints nothing yet takes the first argument number, so in
    // "[%n|%d]" the %d asks for a second argument that is not passed.
    const Case cases[] = {
        {"[%n]", "[]", "[]"},
        {"[%ls]", "[42]", "[ab]"},
        {"[%lld]", "[42]", "[0]"},
        {"[%hhd]", "[42]", "[0]"},
        {"[%Lf]", "[42.000000]", "[0.000000]"},
        {"[%I64d]", "[42]", "[0]"},
        {"[%zu]", "[42]", "[0]"},
        {"[%p]", "[2a]", "[0]"},
        {"[%*d]", "[42]", "[0]"},
        {"[%-*.*f]", "[42.000000]", "[0.000000]"},
        {"[%S]", "[42]", "[ab]"},
        {"[%C]", "[*]", "[a]"},
        {"[%#s]", "[42]", "[ab]"},
        {"[%05s]", "[   42]", "[   ab]"},
        {"[" + longSpec + "]", "[]", "[]"},
        {"[" + tooLong + "]", "[]", "[]"},
        {"[" + fitting + "]", "[00042]", "[00000]"},
        {"[%n|%d]", "[|]", "[|]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(LMH::format(String(c.pattern), 42)), c.withInt) << c.pattern;
        EXPECT_EQ(utf8(LMH::format(String(c.pattern), String("ab"))), c.withString) << c.pattern;

        // Walks the same pattern by hand so the rebuilt spec itself is checked, not only the
        // output.
        cFormatter walk{String(c.pattern)};
        while (walk.nextPlaceholder()) {
            EXPECT_TRUE(isSafeSpec(walk.getSpec())) << c.pattern << " -> " << walk.getSpec();
            EXPECT_LE(std::strlen(walk.getSpec()), 31u);
        }
    }
}

TEST(Format, HugeWidthAndPrecisionStayInTheBuffer) {
    // A huge width is reduced to fit the 4095-unit placeholder buffer instead of the padding being
    // cut, so the 7 still ends the result.
    const String wide = LMH::format("%999999999d", 7);
    ASSERT_EQ(wide.length(), 4095u);
    EXPECT_EQ(wide[4094], U'7');
    const String precise = LMH::format("%.999999999f", 1.0);
    ASSERT_EQ(precise.length(), 4095u);
    EXPECT_EQ(utf8(precise.substr(0, 4)), "1.00");
    // A width beyond the range of int gives the same 4095-unit result.
    EXPECT_EQ(LMH::format("%99999999999999999999s", String("x")).length(), 4095u);
}

TEST(Format, OutputIsCutAt4095Bytes) {
    const std::string big(5000, 'a');
    EXPECT_EQ(String::format("%s", big.c_str()).length(), 4095u);
    EXPECT_EQ(String::format("%s", std::string(4095, 'b').c_str()).length(), 4095u);
    EXPECT_EQ(LMH::formatWithString("%s", String(big)).length(), 4095u);
    EXPECT_EQ(LMH::format("%1%", String(big)).length(), 4095u);
    EXPECT_EQ(LMH::format("%1%", String(std::string(4095, 'c'))).length(), 4095u);
    // Each placeholder has its own buffer.
    EXPECT_EQ(LMH::format("%1%%1%", String(big)).length(), 8190u);

    // A cut inside a multi-byte sequence keeps every whole character before it.
    std::string accents;
    // 2100 two-byte characters make 4200 bytes; the cut at 4095 bytes keeps 2047 whole characters
    // (4094 bytes), and one more unit is tolerated for the odd byte left over.
    for (int i = 0; i < 2100; ++i) accents += "\xC3\xA9";
    const String cut = LMH::format("%1%", String::fromUtf8(accents));
    ASSERT_GE(cut.length(), 2047u);
    ASSERT_LE(cut.length(), 2048u);
    for (u32 i = 0; i < 2047; ++i) ASSERT_EQ(cut[i], U'\u00E9') << i;
}

TEST(Format, StringFormatGivesOneUnitPerByte) {
    // String::format does not decode UTF-8: the two bytes of U+00E9 stay two units, so "é|5" is 4
    // units long.
    const String s = String::format("%s|%d", "\xC3\xA9", 5);
    ASSERT_EQ(s.length(), 4u);
    EXPECT_EQ(s[0], 0xC3u);
    EXPECT_EQ(s[1], 0xA9u);
    // An empty result has no body at all.
    EXPECT_FALSE(String::format("%s", "").hasBody());
}

TEST(Format, FormatWithStringTakesOnlyOneStringConversion) {
    const String ab("ab");
    struct Case {
        const char* format;
        const char* expected;
    };
    // Only one s conversion, with flags, width or precision, is accepted; any other conversion, a
    // second %s, %n, *, a length modifier or a very wide width gives an empty result, unlike
    // LMH::format, which shrinks a huge width.
    const Case cases[] = {
        {"<%-6s>", "<ab    >"},
        {"100%% %s", "100% ab"},
        {"%.1s", "a"},
        {"plain", "plain"},
        {"%d", ""},
        {"%s %s", ""},
        {"%n", ""},
        {"%*s", ""},
        {"%ls", ""},
        {"%99999s", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(LMH::formatWithString(c.format, ab)), c.expected) << c.format;
    // A null format gives an empty String.
    EXPECT_EQ(LMH::formatWithString(nullptr, ab).length(), 0u);
    // Through UTF-8 and back.
    EXPECT_EQ(utf8(LMH::formatWithString("[%s]", String::fromUtf8("\xE2\x82\xAC"))), "[\xE2\x82\xAC]");
}

TEST(Formatter, ReportsNumbersAndClassesAndCopiesLiterals) {
    // Numbered and unnumbered counters are separate: %5.2f after %1% is argument 1, %i is 2, %c is
    // 3 and the last %s is 4. %1% is reported as class kString with spec "%s". getOutput shows the
    // literal text copied so far with %% already collapsed; nothing is put, so placeholders add
    // nothing.
    cFormatter f{String("a%1%b%5.2fc%%d%i%c%2%%s")};
    struct Step {
        u32 number;
        u32 specClass;
        const char* spec;
        const char* outputBefore;
    };
    const Step steps[] = {
        {1, cFormatter::kString, "%s", "a"},
        {1, cFormatter::kFloating, "%5.2f", "ab"},
        {2, cFormatter::kInteger, "%i", "abc%d"},
        {3, cFormatter::kCharacter, "%c", "abc%d"},
        {2, cFormatter::kString, "%s", "abc%d"},
        {4, cFormatter::kString, "%s", "abc%d"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(f.nextPlaceholder());
        EXPECT_EQ(f.getArgumentNumber(), step.number);
        EXPECT_EQ(f.getSpecClass(), step.specClass);
        EXPECT_STREQ(f.getSpec(), step.spec);
        EXPECT_EQ(utf8(f.getOutput()), step.outputBefore);
    }
    // Past the end, further calls return false and copy no literal text again.
    EXPECT_FALSE(f.nextPlaceholder());
    EXPECT_FALSE(f.nextPlaceholder());  // used up: nothing is appended twice
    EXPECT_EQ(utf8(f.getOutput()), "abc%d");
}

TEST(Formatter, NKeepsTheClassInForceAndPutsNothing) {
    // %n reports an empty spec, keeps the class of the spec before it (floating here) and ignores
    // every put call; 1.25 under %5.1f prints "  1.2".
    cFormatter f{String("%5.1f%n!")};
    ASSERT_TRUE(f.nextPlaceholder());
    f.putDouble(1.25);
    ASSERT_TRUE(f.nextPlaceholder());
    EXPECT_EQ(f.getSpecClass(), cFormatter::kFloating);
    EXPECT_STREQ(f.getSpec(), "");
    f.putDouble(2.0);
    f.putInt(3);
    f.putString(String("x"));
    EXPECT_FALSE(f.nextPlaceholder());
    EXPECT_EQ(utf8(f.getOutput()), "  1.2!");
}

TEST(Formatter, PutUIntFollowsTheClass) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"%1% pts", "4000000000 pts"}, {"%d", "4000000000"}, {"%.1f", "4000000000.0"}, {"%c", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // %c gets the code point 0x1F600 and prints its four-byte UTF-8 form; the other patterns
        // get 4000000000, which must come out whole and unsigned under each class.
        const unsigned value = std::strcmp(c.pattern, "%c") == 0 ? 0x1F600u : 4000000000u;
        cFormatter f{String(c.pattern)};
        while (f.nextPlaceholder()) {
            if (f.getArgumentNumber() == 1) f.putUInt(value);
        }
        EXPECT_EQ(utf8(f.getOutput()), c.expected) << c.pattern;
    }
}

TEST(Format, NoPlaceholderSharesThePattern) {
    const String pattern("Engine is created.");
    // With no placeholder the result shares the pattern's body instead of holding a copy.
    EXPECT_TRUE(LMH::format(pattern).sharesBodyWith(pattern));
    EXPECT_TRUE(LMH::format(String()).isEmpty());
}
