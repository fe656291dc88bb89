/*
 * Formats text in two ways. String::format and formatWithString run printf into a 4096-byte stack
 * buffer, and formatWithString first checks that its format holds only one string conversion.
 * cFormatter walks a pattern one placeholder at a time: nextPlaceholder appends the literal text
 * before the next placeholder, collapsing "%%", and rebuilds that placeholder into m_spec with a
 * class. Each put call then converts its argument to that class and appends the result to
 * m_pending, which getOutput flushes into m_output. An unknown letter or an over-long placeholder
 * leaves m_spec empty, so the following put call appends nothing.
 */
#include "core/Format.h"

#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/Conversions.h"
#include "core/String.h"

namespace {

constexpr std::size_t kBufferSize = 4096;  // output is cut at 4095 bytes
constexpr u32 kMaxSpecLength = 31;         // what fits the placeholder buffer
// Widths and precisions beyond this cannot show in a 4095-byte result; capping them keeps
// printf from padding megabytes into nowhere.
constexpr u32 kMaxWidth = 4095;

bool isDigit(LMH::Unit unit) { return unit >= '0' && unit <= '9'; }

// Each printf flag gets its own bit, so a repeated flag collapses into one and the flags can be
// written back in a fixed order; any other unit gives 0, which ends a flag run.
int flagBit(LMH::Unit unit) {
    switch (unit) {
        case '-': return 1;
        case '+': return 2;
        case ' ': return 4;
        case '#': return 8;
        case '0': return 16;
        default: return 0;
    }
}

// Writes no terminating zero; callers pass values capped at kMaxWidth (four digits), well within
// the eight-digit scratch array.
char* appendNumber(char* out, u32 value) {
    char digits[8];
    auto result = std::to_chars(digits, digits + sizeof(digits), value);
    std::size_t count = std::size_t(result.ptr - digits);
    std::memcpy(out, digits, count);
    return out + count;
}

// True when a string comes back unchanged from toUtf8 and fromUtf8 within the printf buffer,
// so that a plain "%s" may append it directly.
bool survivesUtf8RoundTrip(const LMH::String& text) {
    const LMH::Unit* units = text.data();
    const u32 length = text.length();
    // bytes is the UTF-8 length so far; text whose encoding reaches 4096 bytes would be cut by the
    // printf buffer.
    std::size_t bytes = 0;
    for (u32 i = 0; i < length; ++i) {
        const u32 unit = u32(units[i]);
        // A zero unit would end the C string handed to printf early.
        if (unit == 0) return false;
        if (unit < 0x80) bytes += 1;
        else if (unit < 0x800) bytes += 2;
        else if (unit < 0x10000) {
            // U+FFFE, U+FFFF and U+FEFF are refused here, so text holding them takes the printf
            // route instead.
            if (unit >= 0xFFFE || unit == 0xFEFF) return false;
            bytes += 3;
        } else if (unit <= 0x10FFFF) bytes += 4;
        else return false;
        // Checked unit by unit so that long text stops early: 1365 three-byte units make 4095
        // bytes and pass, while 1366 make 4098 and fail.
        if (bytes >= kBufferSize) return false;
    }
    return true;
}

// Formats that hold literal text, "%%" and at most one string conversion with flags, a width
// and a precision of at most four digits each. Nothing else is handed to printf.
bool isSingleStringFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // After a '%', a second '%' is a literal percent; a lone '%' at the end reaches the
        // terminator and is refused at the conversion check.
        if (*p == '%') continue;
        while (*p && flagBit(LMH::Unit(*p))) ++p;
        int digits = 0;
        while (isDigit(LMH::Unit(*p))) ++p, ++digits;
        // Five or more digits are refused, so width and precision stay below 10000.
        if (digits > 4) return false;
        if (*p == '.') {
            ++p;
            digits = 0;
            while (isDigit(LMH::Unit(*p))) ++p, ++digits;
            if (digits > 4) return false;
        }
        // Any other letter, length modifiers included, or a second 's' refuses the format:
        // "%-10.3s" passes, while "%ls" and "%s%s" do not.
        if (*p != 's' || ++conversions > 1) return false;
    }
    return true;
}

// vsnprintf returns the length it wanted to write, or a negative value on error; an error and an
// empty result both give 0, and 5000 is clamped to the 4095 bytes the buffer holds.
std::size_t keptLength(int written) {
    if (written <= 0) return 0;
    return std::size_t(written) < kBufferSize ? std::size_t(written) : kBufferSize - 1;
}

// vsnprintf into the 4096-byte buffer; returns the bytes kept (at most 4095).
std::size_t printInto(char (&buffer)[kBufferSize], const char* printfFormat, va_list args) {
    return keptLength(std::vsnprintf(buffer, kBufferSize, printfFormat, args));
}

}  // namespace

namespace LMH {

String String::format(const char* printfFormat, ...) {
    char buffer[kBufferSize];
    va_list args;
    va_start(args, printfFormat);
    std::size_t length = printInto(buffer, printfFormat, args);
    va_end(args);
    if (length == 0) return String();
    return String(buffer, u32(length));
}

// The argument goes to printf as UTF-8 and the result is decoded with fromUtf8, so a width or
// precision counts UTF-8 bytes rather than units.
String formatWithString(const char* printfFormat, const String& argument) {
    // A null format, or one that fails the single-string check, gives an empty String and never
    // reaches printf with a mismatched argument.
    if (!printfFormat || !isSingleStringFormat(printfFormat)) return String();
    const std::string text = argument.toUtf8();
    char buffer[kBufferSize];
    int written = std::snprintf(buffer, sizeof(buffer), printfFormat, text.c_str());
    std::size_t length = keptLength(written);
    if (length == 0) return String();
    return String::fromUtf8(buffer, u32(length));
}

}  // namespace LMH

using LMH::String;
using LMH::Unit;

// Reserving the pattern's length plus 32 lets a pattern with short substitutions fill m_pending
// without regrowing it.
cFormatter::cFormatter(const String& pattern) : m_pattern(pattern) { m_pending.reserve(pattern.length() + 32); }

// True only for a bare "%s" with no flag, width or precision, the one string spec whose text can
// be appended without printf.
bool cFormatter::isPlainString() const { return m_spec[0] == '%' && m_spec[1] == 's' && m_spec[2] == 0; }

// Searches from m_position for the next '%' that starts a placeholder, skipping "%%" pairs. It
// sets m_position to that '%', m_end to the placeholder's last unit, and the spec and class. It
// returns false when nothing is left, including a '%' that is the pattern's last unit.
bool cFormatter::findPlaceholder() {
    const u32 length = m_pattern.length();
    const Unit* text = m_pattern.data();
    u32 percent = m_pattern.find(Unit('%'), m_position);
    for (;;) {
        if (percent == String::npos || percent + 1 >= length) return false;
        if (text[percent + 1] != '%') break;
        // Steps past the pair: in "a%%b%d" the search goes from index 1 to index 4.
        percent = m_pattern.find(Unit('%'), percent + 2);
    }
    m_position = percent;

    const Unit next = text[percent + 1];
    // A single digit closed by '%', as in "%2%", names argument 2 directly and is always a plain
    // string; m_end is the closing '%', and the sequential counter is not advanced.
    if (isDigit(next) && percent + 2 < length && text[percent + 2] == '%') {
        m_argumentNumber = u32(next - '0');
        m_end = percent + 2;
        std::memcpy(m_spec, "%s", 3);
        m_specClass = kString;
        return true;
    }

    // Any other '%' takes the next sequential number, even when no conversion letter follows it.
    m_argumentNumber = m_nextArgumentNumber++;
    // The first conversion letter at or after the '%' ends the placeholder, and everything in
    // between goes to setSpec: "%-8ld" ends at 'd', and 'l' is later dropped.
    const u32 end = m_pattern.findFirstOf("cdiouxXpeEfgGsnCS", percent);
    if (end == String::npos) return false;
    m_end = end;
    setSpec(percent, end);
    return true;
}

// Rebuilds the placeholder from its flags, width and precision; length modifiers, '*' and
// anything else between them are dropped, and the conversion letter is one printf can take
// safely for the class.
void cFormatter::setSpec(u32 percent, u32 end) {
    const Unit* text = m_pattern.data();
    char conversion = 0;
    const char* allowedFlags = "";
    // The letter chooses the class that put calls convert to and the flags printf may keep: "%+s"
    // loses its '+', because strings allow only '-'.
    switch (text[end]) {
        case 'd': case 'i': case 'u':
            conversion = char(text[end]);
            m_specClass = kInteger;
            allowedFlags = "-+ 0";
            break;
        case 'o': case 'x': case 'X':
            conversion = char(text[end]);
            m_specClass = kInteger;
            allowedFlags = "-+ #0";
            break;
        case 'p':  // a pointer has no meaning here; its value is shown in hexadecimal
            conversion = 'x';
            m_specClass = kInteger;
            allowedFlags = "-+ #0";
            break;
        case 'e': case 'E': case 'f': case 'g': case 'G':
            conversion = char(text[end]);
            m_specClass = kFloating;
            allowedFlags = "-+ #0";
            break;
        case 's': case 'S':  // 'S' and 'C' are the wide forms; every string here is wide
            conversion = 's';
            m_specClass = kString;
            allowedFlags = "-";
            break;
        case 'c': case 'C':
            conversion = 'c';
            m_specClass = kCharacter;
            allowedFlags = "-";
            break;
        default:  // 'n' puts nothing and keeps the class in force
            m_spec[0] = 0;
            return;
    }
    if (end - percent + 1 > kMaxSpecLength) {  // too long for the placeholder buffer: put nothing
        m_spec[0] = 0;
        return;
    }

    int flags = 0;
    u32 width = 0;
    u32 precision = 0;
    bool hasPrecision = false;
    u32 i = percent + 1;
    // Flags may come in any order and may repeat; flagBit folds them into a set.
    for (; i < end && flagBit(text[i]); ++i) flags |= flagBit(text[i]);
    // The width is capped as it grows, so "%99999d" gets width 4095 and never overflows.
    for (; i < end && (isDigit(text[i]) || text[i] == '*'); ++i) {
        if (text[i] == '*') continue;
        width = width * 10 + u32(text[i] - '0');
        if (width > kMaxWidth) width = kMaxWidth;
    }
    // A '.' with no digits still counts as a precision, so "%.f" is rebuilt as "%.0f".
    if (i < end && text[i] == '.') {
        hasPrecision = true;
        for (++i; i < end && (isDigit(text[i]) || text[i] == '*'); ++i) {
            if (text[i] == '*') {
                hasPrecision = false;  // taken from an argument: left at the default
                continue;
            }
            precision = precision * 10 + u32(text[i] - '0');
            if (precision > kMaxWidth) precision = kMaxWidth;
        }
    }

    // The rebuilt spec is '%', the allowed flags in the order -+ #0, the width, the precision and
    // the letter: "%0-+5.2lld" becomes "%-+05.2d", at most 16 bytes in all.
    char* out = m_spec;
    *out++ = '%';
    for (const char* flag = "-+ #0"; *flag; ++flag) {
        if ((flags & flagBit(Unit(*flag))) && std::strchr(allowedFlags, *flag)) *out++ = *flag;
    }
    if (width > 0) out = appendNumber(out, width);
    if (hasPrecision) {
        *out++ = '.';
        out = appendNumber(out, precision);
    }
    *out++ = conversion;
    *out = 0;
}

// Appends the literal text up to the next placeholder and leaves m_position just past it; once
// none is left, it appends the tail after the last placeholder and returns false.
bool cFormatter::nextPlaceholder() {
    const u32 remembered = m_position;
    const u32 length = m_pattern.length();
    if (!findPlaceholder()) {
        if (m_end + 1 < length) appendLiteral(m_end + 1, length);
        // Used up: a further call finds nothing and appends nothing.
        m_end = length - 1;
        m_position = length;
        return false;
    }
    // findPlaceholder moved m_position to the '%', so the text from the remembered position up to
    // it is literal.
    if (m_position != remembered) appendLiteral(remembered, m_position);
    m_position = m_end + 1;
    return true;
}

void cFormatter::appendLiteral(u32 from, u32 to) {
    const Unit* text = m_pattern.data();
    // Qualifies only on a first call covering a whole pattern with no '%', since any '%' might
    // need collapsing.
    if (from == 0 && to == m_pattern.length() && m_output.isEmpty() && m_pending.empty() &&
        m_pattern.find(Unit('%')) == String::npos) {
        m_output = m_pattern;  // nothing to collapse: share the pattern's body
        return;
    }
    u32 runStart = from;
    // Each "%%" keeps its first '%' and drops the second: for "50%%!" it appends "50%" and then
    // "!".
    for (u32 i = from; i + 1 < to; ++i) {
        if (text[i] == '%' && text[i + 1] == '%') {
            appendUnits(text + runStart, i + 1 - runStart);
            runStart = i + 2;
            ++i;
        }
    }
    if (runStart < to) appendUnits(text + runStart, to - runStart);
}

void cFormatter::appendUnit(Unit unit) {
    if (unit != 0) m_pending.push_back(unit);
}

void cFormatter::appendUnits(const Unit* units, u32 count) { m_pending.append(units, count); }

// Each byte becomes one unit of the same value; the bytes passed here are digits and printf's
// numeric output.
void cFormatter::appendBytes(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) m_pending.push_back(Unit(static_cast<unsigned char>(bytes[i])));
}

// Same buffer and cut as String::format, without the intermediate string.
void cFormatter::appendPrintf(const char* printfFormat, ...) {
    char buffer[kBufferSize];
    va_list args;
    va_start(args, printfFormat);
    std::size_t length = printInto(buffer, printfFormat, args);
    va_end(args);
    appendBytes(buffer, length);
}

// Moves the pending units into the output: runs of 16-bit units in one piece each.
void cFormatter::flush() const {
    const std::size_t count = m_pending.size();
    std::size_t start = 0;
    auto appendRun = [&](std::size_t end) {
        if (end > start) m_output += String(std::u16string(m_pending.begin() + start, m_pending.begin() + end));
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (u32(m_pending[i]) > 0xFFFF) {
            appendRun(i);
            m_output += m_pending[i];
            start = i + 1;
        }
    }
    appendRun(count);
    m_pending.clear();
}

const String& cFormatter::getOutput() const {
    if (!m_pending.empty()) flush();
    return m_output;
}

// u32(value) keeps the 32-bit pattern, so -1 under "%x" prints ffffffff, not sixteen f's.
void cFormatter::putInt(int value) { putInteger(value, u32(value), false); }

void cFormatter::putUInt(unsigned value) { putInteger(value, value, true); }

void cFormatter::putInt64(i64 value) { putInteger(value, u64(value), false); }

// putInteger reads only the unsigned view for unsigned types; the clamp just keeps the signed view
// in range.
void cFormatter::putUInt64(u64 value) { putInteger(value > u64(INT64_MAX) ? INT64_MAX : i64(value), value, true); }

void cFormatter::putInteger(i64 asSigned, u64 asUnsigned, bool unsignedType) {
    // An empty spec, from 'n', an unknown letter or an over-long placeholder, appends nothing.
    if (!m_spec[0]) return;
    switch (m_specClass) {
        case kCharacter:
            appendUnit(Unit(u32(asUnsigned)));  // a zero unit appends nothing
            break;
        case kInteger: {
            const std::size_t specLength = std::strlen(m_spec);
            char conversion = m_spec[specLength - 1];
            // An unsigned value under %d or %i prints as unsigned, so 4294967295u is not shown as
            // -1.
            if (unsignedType && (conversion == 'd' || conversion == 'i')) conversion = 'u';
            const bool isSigned = conversion == 'd' || conversion == 'i';
            if (specLength == 2 && (isSigned || conversion == 'u')) {  // plain decimal
                char digits[24];
                auto result = isSigned ? std::to_chars(digits, digits + sizeof(digits), asSigned)
                                       : std::to_chars(digits, digits + sizeof(digits), asUnsigned);
                appendBytes(digits, std::size_t(result.ptr - digits));
                break;
            }
            // The value always goes to printf as a 64-bit integer of the conversion's signedness.
            char format[40];
            // Inserts "ll" before the letter: "%+5d" becomes "%+5lld", which fits easily in the
            // 40-byte array.
            std::memcpy(format, m_spec, specLength - 1);
            std::memcpy(format + specLength - 1, "ll", 2);
            format[specLength + 1] = conversion;
            format[specLength + 2] = 0;
            if (isSigned) appendPrintf(format, (long long)asSigned);
            else appendPrintf(format, (unsigned long long)asUnsigned);
            break;
        }
        case kFloating:
            // Integers beyond 2^53 lose their low digits when converted to double.
            appendPrintf(m_spec, unsignedType ? double(asUnsigned) : double(asSigned));
            break;
        // String class, "%N%" included: the digits are appended directly for a bare "%s", or else
        // go through putText so that width and '-' apply.
        default: {
            char digits[24];
            auto result = unsignedType ? std::to_chars(digits, digits + sizeof(digits), asUnsigned)
                                       : std::to_chars(digits, digits + sizeof(digits), asSigned);
            if (isPlainString()) appendBytes(digits, std::size_t(result.ptr - digits));
            else putText(String(digits, u32(result.ptr - digits)));
            break;
        }
    }
}

void cFormatter::putDouble(double value) {
    if (!m_spec[0]) return;
    switch (m_specClass) {
        case kCharacter:
            // Only values from 1 up to below 2^32 make a character, with the fraction dropped:
            // 65.9 gives 'A'.
            if (value >= 1.0 && value < 4294967296.0) appendUnit(Unit(u32(value)));
            break;
        case kInteger: {
            // Truncated toward zero; NaN and values out of range are clamped, not undefined.
            i64 whole = 0;
            if (value >= 9223372036854775808.0) whole = INT64_MAX;
            else if (value < -9223372036854775808.0) whole = INT64_MIN;
            else if (value == value) whole = i64(value);
            putInteger(whole, u64(whole), false);
            break;
        }
        case kFloating:
            appendPrintf(m_spec, value);
            break;
        default: {
            char digits[400];  // fixed notation of the largest double takes 316
            // Fixed notation with six decimals, as %f gives: 1.5 becomes "1.500000".
            auto result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 6);
            if (isPlainString()) appendBytes(digits, std::size_t(result.ptr - digits));
            else putText(String(digits, u32(result.ptr - digits)));
            break;
        }
    }
}

void cFormatter::putString(const String& value) {
    if (!m_spec[0]) return;
    switch (m_specClass) {
        case kCharacter:
            // Only the first unit is used; an empty string appends nothing.
            if (!value.isEmpty()) appendUnit(value[0]);
            break;
        case kInteger: {
            int number = 0;
            // The text is read as an int starting from 0 by LMH::fromString, then printed through
            // the integer path.
            LMH::fromString(value, number);
            putInt(number);
            break;
        }
        case kFloating: {
            double number = 0.0;
            LMH::fromString(value, number);
            putDouble(number);
            break;
        }
        default:
            putText(value);
            break;
    }
}

void cFormatter::putText(const String& text) {
    // A bare "%s" with text that survives the UTF-8 round trip is copied unit for unit; anything
    // else goes through printf.
    if (isPlainString() && survivesUtf8RoundTrip(text)) {
        appendUnits(text.data(), text.length());
        return;
    }
    // setSpec builds string specs only from '-', a width, a precision of at most four digits and
    // 's', so m_spec always passes isSingleStringFormat here.
    const String printed = LMH::formatWithString(m_spec, text);
    appendUnits(printed.data(), printed.length());
}
