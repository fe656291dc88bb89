/*
 * Tests the LMH text conversions and sTextScanner. It covers toString for booleans, integers and
 * floats, and fromString for int, unsigned, floating, boolean and pair targets. A recurring rule
 * is that a failed read leaves its target unchanged, which the tables show by expecting the start
 * value back. A fixture installs a decimal-comma global locale to show that the conversions still
 * use classic formatting. The scanner tests walk a number list and check where the position stops
 * when a read fails.
 */
#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <sstream>
#include <utility>

#include "TestSupport.h"
#include "core/Conversions.h"
#include "core/TextScanner.h"

using LMH::String;

namespace {
using testsupport::utf8;
}  // namespace

TEST(Conversions, ToString) {
    EXPECT_EQ(utf8(LMH::toString(true)), "1");
    EXPECT_EQ(utf8(LMH::toString(false)), "0");
    EXPECT_EQ(utf8(LMH::toString(0)), "0");
    EXPECT_EQ(utf8(LMH::toString(-12)), "-12");
    EXPECT_EQ(utf8(LMH::toString(INT_MIN)), "-2147483648");
    EXPECT_EQ(utf8(LMH::toString(4000000000u)), "4000000000");
    EXPECT_EQ(utf8(LMH::toString(LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(utf8(LMH::toString(i64(1) << 40)), "1099511627776");
    // Floats print with six fixed decimals, so 1e10f shows every integer digit and 0.0000004f
    // rounds to all zeros.
    EXPECT_EQ(utf8(LMH::toString(0.5f)), "0.500000");
    EXPECT_EQ(utf8(LMH::toString(-1.25f)), "-1.250000");
    EXPECT_EQ(utf8(LMH::toString(1e10f)), "10000000000.000000");
    EXPECT_EQ(utf8(LMH::toString(0.0000004f)), "0.000000");
    EXPECT_EQ(utf8(LMH::toString("abc")), "abc");
    // A null C string gives a String for which hasBody is false.
    EXPECT_FALSE(LMH::toString(static_cast<const char*>(nullptr)).hasBody());
}

TEST(Conversions, FromStringInt) {
    struct Case {
        const char* text;
        int expected;
        bool read;
    };
    // The start value is 7, so an expected 7 with read false means the target was left alone.
    // Reading stops at the first non-digit, so "12abc" gives 12 and "0x10" gives 0, both counted
    // as read. "99999999999" exceeds int and fails.
    const Case cases[] = {
        {"", 7, false},        {"12", 12, true},     {"  12", 12, true},        {"-3", -3, true},
        {"+4", 4, true},       {"12abc", 12, true},  {"abc", 7, false},        {"99999999999", 7, false},
        {"-", 7, false},       {"0x10", 0, true},
    };
    for (const Case& c : cases) {
        int value = 7;
        EXPECT_EQ(LMH::fromString(String(c.text), value), c.read) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(Conversions, FromStringUnsignedAndFloating) {
    unsigned u = 5;
    EXPECT_TRUE(LMH::fromString(String("4294967295"), u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_FALSE(LMH::fromString(String("x"), u));
    EXPECT_EQ(u, 4294967295u);

    struct Case {
        const char* text;
        double expected;
        bool read;
    };
    // "1,5" reads as 1.0 because the comma ends the number, and " 2.25 " shows that blanks are
    // accepted on both sides.
    const Case cases[] = {
        {"0.5", 0.5, true}, {"-1e3", -1000.0, true}, {" 2.25 ", 2.25, true},
        {"1,5", 1.0, true}, {"abc", 9.0, false},     {"", 9.0, false},
    };
    for (const Case& c : cases) {
        double d = 9.0;
        float f = 9.0f;
        EXPECT_EQ(LMH::fromString(String(c.text), d), c.read) << c.text;
        EXPECT_EQ(LMH::fromString(String(c.text), f), c.read) << c.text;
        EXPECT_DOUBLE_EQ(d, c.expected) << c.text;
        EXPECT_FLOAT_EQ(f, float(c.expected)) << c.text;
    }
    float f = 9.0f;
    EXPECT_FALSE(LMH::fromString(String("1e400"), f));  // out of range leaves the target
    EXPECT_EQ(f, 9.0f);
}

TEST(Conversions, FromStringBool) {
    struct Case {
        const char* text;
        bool start;
        bool expected;
        bool read;
    };
    // Any text other than 0, 1, true or false fails and keeps the start value, as both "2" rows
    // show. Case is ignored and leading blanks are skipped, but trailing text, as in "truex",
    // fails.
    const Case cases[] = {
        {"1", false, true, true},    {"0", true, false, true},      {"true", false, true, true},
        {"false", true, false, true}, {" TRUE", false, true, true}, {"2", true, true, false},
        {"2", false, false, false},  {"", true, true, false},       {"yes", false, false, false},
        {"truex", false, false, false},
    };
    for (const Case& c : cases) {
        bool value = c.start;
        EXPECT_EQ(LMH::fromString(String(c.text), value), c.read) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(Conversions, FromStringPairs) {
    struct Case {
        const char* text;
        std::pair<int, int> expected;
        bool read;
    };
    // A pair is two numbers joined by one separator character, such as ',', ' ', 'x' or ':', which
    // may be followed by blanks. "12 ,34" fails because the blank acts as the separator and ','
    // cannot start a number. The first number is stored even when the pair fails, so {12, 8}
    // records a partial write.
    const Case cases[] = {
        {"12,34", {12, 34}, true}, {"12 34", {12, 34}, true}, {"12x-34", {12, -34}, true},
        {"12, 34", {12, 34}, true}, {"12", {12, 8}, false},    {"12,", {12, 8}, false},
        {"12,,34", {12, 8}, false}, {"x,5", {7, 8}, false},    {"", {7, 8}, false},
        {"12 ,34", {12, 8}, false},
    };
    for (const Case& c : cases) {
        std::pair<int, int> value(7, 8);
        EXPECT_EQ(LMH::fromString(String(c.text), value), c.read) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    std::pair<unsigned, unsigned> u(1, 2);
    // The second number exceeds the int range but fits in unsigned, so pairs of unsigned read each
    // half as unsigned.
    EXPECT_TRUE(LMH::fromString(String("3:4000000000"), u));
    EXPECT_EQ(u, std::make_pair(3u, 4000000000u));
}

namespace {
// Fallback punctuation with ',' as the decimal point and '.' grouping every three digits.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Installs a global locale that writes and reads numbers with a decimal comma.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            // std::locale throws runtime_error when the named locale is not installed. The
            // fallback then builds the same decimal comma from the facet, which the new locale
            // owns.
            m_previous = std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error&) {
            m_previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        }
    }
    // Restores the global locale so later tests run under the one they started with.
    void TearDown() override { std::locale::global(m_previous); }
    std::locale m_previous;
};
}  // namespace

TEST_F(CommaLocale, ConversionsStayWithTheClassicLocale) {
    // The locale is really in force for an ordinary stream.
    std::istringstream plain("0,5");
    double seen = 0.0;
    // Confirms that the new global locale reaches a newly built stream, so the checks that follow
    // are meaningful.
    plain >> seen;
    ASSERT_EQ(seen, 0.5);

    double d = 0.0;
    EXPECT_TRUE(LMH::fromString(String("0.5"), d));
    EXPECT_EQ(d, 0.5);
    float f = 0.0f;
    // Under classic rules "1.234,5" reads as 1.234, stopping at the comma, and the int read of
    // "1.234" stops at the dot, giving 1. The '.' is never treated as a grouping mark.
    EXPECT_TRUE(LMH::fromString(String("1.234,5"), f));
    EXPECT_EQ(f, 1.234f);
    int i = 0;
    EXPECT_TRUE(LMH::fromString(String("1.234"), i));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(utf8(LMH::toString(0.5f)), "0.500000");
    EXPECT_EQ(utf8(LMH::toString(1234567)), "1234567");
}

TEST(Conversions, AssignIfNotEmpty) {
    String target("keep");
    // Both a default String and one built from an empty std::string count as empty and leave the
    // target unchanged.
    LMH::assignIfNotEmpty(target, String());
    LMH::assignIfNotEmpty(target, String(std::string()));
    EXPECT_EQ(utf8(target), "keep");
    LMH::assignIfNotEmpty(target, String("new"));
    EXPECT_EQ(utf8(target), "new");
}

TEST(TextScanner, WalksANumberList) {
    // The trailing blanks are skipped after 9 is read, which is why atEnd is true at that point.
    sTextScanner scanner(String("1-5, 7:9 \t"));
    u32 value = 0;
    LMH::Unit separator = 0;
    const struct {
        u32 number;
        LMH::Unit separator;
    } expected[] = {{1, '-'}, {5, ','}, {7, ':'}};
    // Each step reads one number and then the separator that follows it, leaving the scanner on
    // the next number.
    for (const auto& step : expected) {
        ASSERT_FALSE(scanner.atEnd());
        ASSERT_TRUE(scanner.readUInt(value));
        EXPECT_EQ(value, step.number);
        ASSERT_TRUE(scanner.readSeparator(separator));
        EXPECT_EQ(separator, step.separator);
    }
    ASSERT_TRUE(scanner.readUInt(value));
    EXPECT_EQ(value, 9u);
    EXPECT_TRUE(scanner.atEnd());
    // At the end both reads fail and leave value and separator as they were last set.
    EXPECT_FALSE(scanner.readUInt(value));
    EXPECT_FALSE(scanner.readSeparator(separator));
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(separator, U':');
}

TEST(TextScanner, FailuresLeaveThePositionAfterTheBlanks) {
    struct Case {
        const char* text;
        bool isNumber;  // else a separator is read
        bool read;
        u32 positionAfter;
    };
    // positionAfter counts units from the start. "\t0042," stops at 5, just before the comma, with
    // leading zeros accepted. " 5" fails as a separator because a digit is not one, yet the blank
    // is still passed.
    const Case cases[] = {
        {"  x", true, false, 2},  {"  -", true, false, 2},  {"\t0042,", true, true, 5},
        {" ;", false, false, 1},  {" 5", false, false, 1}, {"  ", false, false, 2},
        {"", true, false, 0},     {" :1", false, true, 2},
    };
    for (const Case& c : cases) {
        sTextScanner scanner{String(c.text)};
        u32 value = 99;
        LMH::Unit separator = 'z';
        const bool read = c.isNumber ? scanner.readUInt(value) : scanner.readSeparator(separator);
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_EQ(scanner.position, c.positionAfter) << c.text;
        if (!read) {
            EXPECT_EQ(value, 99u) << c.text;
            EXPECT_EQ(separator, U'z') << c.text;
        }
    }
    sTextScanner digits{String("0042")};
    u32 value = 0;
    ASSERT_TRUE(digits.readUInt(value));
    EXPECT_EQ(value, 42u);
}
