/*
 * Writes numbers with std::to_chars and reads them through a string stream fixed to the classic
 * locale, so text written here reads back the same whatever the process locale is. Every reader
 * goes through readValue, which stores a value only after its extraction succeeds. A pair takes
 * one character of any kind between its two values.
 */
#include "core/Conversions.h"

#include <charconv>
#include <locale>

namespace LMH {

std::istringstream openTextStream(const String& text) {
    std::istringstream stream(text.toAscii());
    stream.imbue(std::locale::classic());
    return stream;
}

namespace {

// to_chars never looks at the locale, so written numbers always read back with openTextStream.
template <typename T>
String integerText(T value) {
    // 24 characters hold any 64-bit integer: at most 20 digits, plus a sign.
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof(digits), value);
    return String(digits, u32(result.ptr - digits));
}

// Extracts into a temporary: a failed extraction stores 0 or a limit, which must not reach the
// target.
template <typename T>
bool readValue(std::istream& stream, T& target) {
    T value{};
    if (!(stream >> value)) return false;
    target = value;
    return true;
}

bool readSeparator(std::istream& stream) {
    char separator;
    // get takes whatever character comes next, so "10,20", "10x20" and "10 20" all read as 10 and
    // 20.
    return bool(stream.get(separator));
}

template <typename T>
bool readOne(const String& text, T& target) {
    if (text.isEmpty()) return false;
    std::istringstream stream = openTextStream(text);
    return readValue(stream, target);
}

template <typename T>
bool readPair(const String& text, std::pair<T, T>& target) {
    if (text.isEmpty()) return false;
    std::istringstream stream = openTextStream(text);
    // Short-circuited: when the first value fails, neither the separator nor the second value is
    // read, and target.second keeps its old value.
    return readValue(stream, target.first) && readSeparator(stream) && readValue(stream, target.second);
}

}  // namespace

String toString(bool value) { return String(value ? "1" : "0"); }
String toString(int value) { return integerText(value); }
String toString(unsigned value) { return integerText(value); }
String toString(long long value) { return integerText(value); }
String toString(long value) { return integerText(value); }

String toString(float value) {
    char digits[64];  // the largest float takes 47 in fixed notation
    // Fixed notation with six decimals, so 1.5f becomes "1.500000".
    auto result = std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 6);
    return String(digits, u32(result.ptr - digits));
}

String toString(const char* text) { return String(text); }

bool fromString(const String& text, bool& target) {
    if (text.isEmpty()) return false;
    std::istringstream stream = openTextStream(text);
    long number = 0;
    // "1" or "0" is taken as it is; another number such as "2" returns false and leaves the target
    // unchanged.
    if (stream >> number) {
        if (number != 0 && number != 1) return false;
        target = number == 1;
        return true;
    }
    // Later files store the words.
    std::istringstream words = openTextStream(text);
    std::string word;
    words >> word;
    // Lower-casing lets "TRUE" or "False" through; only the first blank-separated word is
    // compared.
    for (char& c : word) c = char(toLowerAscii(Unit(static_cast<unsigned char>(c))));
    if (word == "true") target = true;
    else if (word == "false") target = false;
    else return false;
    return true;
}

bool fromString(const String& text, int& target) { return readOne(text, target); }
bool fromString(const String& text, unsigned& target) { return readOne(text, target); }
bool fromString(const String& text, float& target) { return readOne(text, target); }
bool fromString(const String& text, double& target) { return readOne(text, target); }
bool fromString(const String& text, std::pair<int, int>& target) { return readPair(text, target); }
bool fromString(const String& text, std::pair<unsigned, unsigned>& target) { return readPair(text, target); }

void assignIfNotEmpty(String& target, const String& source) {
    if (!source.isEmpty()) target = source;
}

}  // namespace LMH
