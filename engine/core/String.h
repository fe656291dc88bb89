#pragma once
#include <string>
#include <vector>

#include "core/Types.h"

namespace LMH {

typedef char32_t Unit;

// Shared, reference-counted body of 32-bit code units; exactly one block of the string-body pool.
struct sStringBody {
    union {
        Unit inlineUnits[4];  // 3 units and the terminator while the capacity is below 4
        Unit* heapUnits;
    } storage;
    u32 length;
    u32 capacity;
    u32 refCount;  // changed only through atomicIncrement / atomicDecrement

    Unit* units() { return capacity < 4 ? storage.inlineUnits : storage.heapUnits; }
    const Unit* units() const { return capacity < 4 ? storage.inlineUnits : storage.heapUnits; }
};

// The engine's text type: one pointer to a shared body (null is the empty string).
// Copies share the body; a change first gives the string a body of its own.
class String {
public:
    static constexpr u32 npos = 0xFFFFFFFFu;
    static constexpr u32 maxLength = 0x3FFFFFFEu;

    String() noexcept : m_body(nullptr) {}
    String(const String& other) noexcept;
    String(String&& other) noexcept : m_body(other.m_body) { other.m_body = nullptr; }
    String(const char* bytes);                     // byte for byte; null or "" gives no body
    String(const char* bytes, u32 length);         // null gives no body; else a body, also for 0
    String(const std::string& bytes);              // byte for byte, always a body
    String(const std::u16string& wide);            // 16-bit units widened, always a body
    ~String();

    static String fromUtf8(const char* text);
    static String fromUtf8(const char* text, u32 length);
    static String fromUtf8(const std::string& text);
    // printf into a 4096-byte buffer (at most 4095 bytes kept); each byte becomes one unit.
    static String format(const char* printfFormat, ...) __attribute__((format(printf, 1, 2)));
    static const String& empty();

    String& operator=(const String& other) noexcept;
    String& operator=(String&& other) noexcept;
    String& operator=(const char* bytes);
    String& operator=(const std::string& bytes);
    String& operator=(const std::u16string& wide);

    bool isEmpty() const { return !m_body || m_body->length == 0; }
    u32 length() const { return m_body ? m_body->length : 0; }
    Unit at(u32 index) const { return m_body->units()[index]; }
    Unit operator[](u32 index) const { return m_body->units()[index]; }
    // Zero-terminated units; a static empty array when there is no body.
    const Unit* data() const;
    bool hasBody() const { return m_body != nullptr; }
    bool sharesBodyWith(const String& other) const { return m_body && m_body == other.m_body; }
    u32 getCapacity() const { return m_body ? m_body->capacity : 0; }

    u32 find(Unit unit, u32 from = 0, bool ignoreCase = false) const;
    u32 find(const String& needle, u32 from = 0, bool ignoreCase = false) const;
    u32 findLast(Unit unit, u32 from = npos, bool ignoreCase = false) const;
    u32 findFirstOf(const char* characters, u32 from = 0) const;
    u32 findLastOf(const char* characters, u32 from = npos) const;
    bool startsWith(const String& prefix, bool ignoreCase = false) const;
    bool endsWith(const String& suffix, bool ignoreCase = false) const;

    // -1, 0 or 1; units compared as signed 32-bit values, ignoreCase maps ASCII letters only.
    int compare(const String& other, bool ignoreCase = false) const;
    bool operator==(const String& other) const;
    bool operator!=(const String& other) const { return !(*this == other); }
    bool operator<(const String& other) const { return compare(other) < 0; }

    String substr(u32 position, u32 count = npos) const;
    String substring(u32 begin, u32 end = npos) const;
    String trim() const;
    String toLower() const;
    String toUpper() const;
    String replaceFirst(const String& what, const String& with, u32 from = 0, bool ignoreCase = false) const;
    String replaceAll(const String& what, const String& with, u32 from = 0, bool ignoreCase = false) const;

    String operator+(Unit unit) const;
    String operator+(char c) const { return *this + Unit(static_cast<unsigned char>(c)); }
    friend String operator+(const String& a, const String& b);
    friend String operator+(const char* a, const String& b);
    friend String operator+(const String& a, const char* b);

    String& operator+=(Unit unit);
    String& operator+=(char c) { return *this += Unit(static_cast<unsigned char>(c)); }
    String& operator+=(const String& other);
    String& operator+=(const char* bytes) { return *this += String(bytes); }
    String& erase(u32 position, u32 count = npos);
    void reserve(u32 capacity);
    void clear();

    std::string toAscii() const;
    std::u16string toWide() const;
    std::string toUtf8() const;

private:
    void release();
    void makeOwn();                  // copy on write; also makes a body when there is none
    void ensureCapacity(u32 needed); // after makeOwn; applies the growth rule
    void append(const Unit* units, u32 count);
    static sStringBody* newBody();
    static void freeBody(sStringBody* body);
    static void setCapacity(sStringBody* body, u32 capacity);

    sStringBody* m_body;
};

// Appends the pieces of source between separators to list (see the string's documentation).
void splitString(const String& source, const String& separator, std::vector<String>& list, bool trim,
                 bool skipEmpty);
std::vector<String> splitString(const String& source, const String& separator, bool trim, bool skipEmpty);

inline Unit toLowerAscii(Unit u) { return (u >= 'A' && u <= 'Z') ? Unit(u + 32) : u; }
inline Unit toUpperAscii(Unit u) { return (u >= 'a' && u <= 'z') ? Unit(u - 32) : u; }

}  // namespace LMH

namespace Utils {
void* stringBodyAlloc();
void stringBodyFree(void* body);
}  // namespace Utils
