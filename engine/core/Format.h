#pragma once
// printf-style formatting into engine strings and the positional formatter behind LMH::format.
//
// Patterns come from string tables and ini files, so their placeholders are never handed to
// printf as written: each one is rebuilt from its flags, width and precision, with a conversion
// letter that matches the value actually passed ("%n" and length modifiers never reach printf).
#include <string>
#include <type_traits>

#include "core/String.h"
#include "core/Types.h"

namespace LMH {

// printf with one string conversion: the argument goes in as UTF-8 and the result is decoded
// from UTF-8 (at most 4095 bytes). The format may hold literal text, "%%" and at most one
// conversion made of flags, width, precision and 's'; any other format gives the empty string.
String formatWithString(const char* printfFormat, const String& argument);

}  // namespace LMH

// State of one positional formatting run over a pattern. Placeholders are "%1%" .. "%9%"
// (argument by number, put as text) and printf conversions (the next argument in order).
class cFormatter {
public:
    enum eSpecClass : u32 { kCharacter = 0, kInteger = 1, kFloating = 2, kString = 3 };

    explicit cFormatter(const LMH::String& pattern);

    // Finds the next placeholder from the current position; sets its argument number, spec and
    // class. False when the pattern holds no further placeholder.
    bool findPlaceholder();
    // Copies the literal text before the next placeholder to the output ("%%" becomes "%");
    // false once the pattern is used up (the rest of the pattern is then in the output).
    bool nextPlaceholder();

    // Put the current placeholder's argument by the placeholder's class.
    void putInt(int value);
    void putUInt(unsigned value);
    void putInt64(i64 value);
    void putUInt64(u64 value);
    void putDouble(double value);
    void putString(const LMH::String& value);

    u32 getArgumentNumber() const { return m_argumentNumber; }
    u32 getSpecClass() const { return m_specClass; }
    // The rebuilt, printf-safe spec of the current placeholder; empty when it puts nothing.
    const char* getSpec() const { return m_spec; }
    const LMH::String& getOutput() const;

private:
    void setSpec(u32 percent, u32 end);
    void appendLiteral(u32 from, u32 to);
    void putInteger(i64 asSigned, u64 asUnsigned, bool unsignedType);
    void putText(const LMH::String& text);
    bool isPlainString() const;
    void appendUnit(LMH::Unit unit);
    void appendUnits(const LMH::Unit* units, u32 count);
    void appendBytes(const char* bytes, std::size_t count);
    void appendPrintf(const char* printfFormat, ...) __attribute__((format(printf, 2, 3)));
    void flush() const;

    u32 m_position = 0;
    u32 m_end = 0xFFFFFFFFu;
    u32 m_argumentNumber = 0;
    u32 m_nextArgumentNumber = 1;
    char m_spec[32] = {};
    u32 m_specClass = kString;
    LMH::String m_pattern;
    mutable LMH::String m_output;
    // Units not yet moved into the output; collecting them here spares a string change per unit.
    mutable std::u32string m_pending;
};

namespace LMH {

// How one argument of LMH::format is put. Other argument kinds can be added as overloads found
// by argument-dependent lookup.
template <typename T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
inline void putFormatArgument(cFormatter& formatter, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        formatter.putDouble(double(value));
    } else if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) <= sizeof(int)) formatter.putInt(int(value));
        else formatter.putInt64(i64(value));
    } else {
        if constexpr (sizeof(T) <= sizeof(unsigned)) formatter.putUInt(unsigned(value));
        else formatter.putUInt64(u64(value));
    }
}
inline void putFormatArgument(cFormatter& formatter, const String& value) { formatter.putString(value); }
inline void putFormatArgument(cFormatter& formatter, const char* value) { formatter.putString(String(value)); }

// Positional formatting: "%1%".."%9%" pick an argument by number, any printf conversion takes the
// next argument in order, "%%" gives '%'. A placeholder naming a missing argument vanishes.
template <typename... Args>
String format(const String& pattern, const Args&... args) {
    cFormatter formatter(pattern);
    while (formatter.nextPlaceholder()) {
        const u32 number = formatter.getArgumentNumber();
        u32 index = 0;
        ((++index == number ? putFormatArgument(formatter, args) : void()), ...);
        (void)number;
        (void)index;
    }
    return formatter.getOutput();
}

}  // namespace LMH

// LMH::format over string arguments.
template <typename... Args>
LMH::String formatMessage(const LMH::String& pattern, const Args&... args) {
    return LMH::format(pattern, LMH::String(args)...);
}
inline LMH::String formatMessage1(const LMH::String& pattern, const LMH::String& argument) {
    return LMH::format(pattern, argument);
}
