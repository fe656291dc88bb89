#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/Atomic.h"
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
    u32 capacity;  // with kBorrowed set: a body in memory of someone else's (see String::borrowUtf8)
    u32 refCount;  // changed only through atomicIncrement / atomicDecrement

    static constexpr u32 kBorrowed = 0x80000000u;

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
    // Copies are the hot path (map keys, settings): one atomic increment, kept inline. A copy
    // of a borrowed body is a body of the copy's own.
    String(const String& other) : m_body(other.m_body ? share(other.m_body) : nullptr) {}
    String(String&& other) noexcept : m_body(other.m_body) { other.m_body = nullptr; }
    String(const char* bytes);                     // byte for byte; null or "" gives no body
    String(const char* bytes, u32 length);         // null gives no body; else a body, also for 0
    String(const std::string& bytes);              // byte for byte, always a body
    String(const std::u16string& wide);            // 16-bit units widened, always a body
    ~String() { release(); }

    static String fromUtf8(const char* text);
    static String fromUtf8(const char* text, u32 length);
    static String fromUtf8(const std::string& text);
    // printf into a 4096-byte buffer (at most 4095 bytes kept); each byte becomes one unit.
    static String format(const char* printfFormat, ...) __attribute__((format(printf, 1, 2)));
    static const String& empty();

    // Bytes of memory that borrowUtf8 needs for a text of `bytes` UTF-8 bytes.
    static std::size_t borrowedSize(u32 bytes);
    // Decodes as fromUtf8 does into `memory` (borrowedSize(length) bytes, aligned for a pointer),
    // which stays the caller's: a body there is never freed, and copying the handle gives the
    // copy a body of its own, so copies outlive the memory. The handle itself must not be
    // destroyed or assigned once the memory is gone (an arena's owner drops such handles
    // unrun). For bulk readers (xml documents) that would otherwise allocate every string.
    static String borrowUtf8(const char* text, u32 length, void* memory);

    String& operator=(const String& other) {
        if (m_body != other.m_body) {
            sStringBody* body = other.m_body ? share(other.m_body) : nullptr;
            release();
            m_body = body;
        }
        return *this;
    }
    String& operator=(String&& other) noexcept {
        if (this != &other) {
            release();
            m_body = other.m_body;
            other.m_body = nullptr;
        }
        return *this;
    }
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
    u32 getCapacity() const { return m_body ? m_body->capacity & ~sStringBody::kBorrowed : 0; }

    u32 find(Unit unit, u32 from = 0, bool ignoreCase = false) const;
    u32 find(const String& needle, u32 from = 0, bool ignoreCase = false) const;
    u32 findLast(Unit unit, u32 from = npos, bool ignoreCase = false) const;
    u32 findFirstOf(const char* characters, u32 from = 0) const;
    u32 findLastOf(const char* characters, u32 from = npos) const;
    bool startsWith(const String& prefix, bool ignoreCase = false) const;
    bool endsWith(const String& suffix, bool ignoreCase = false) const;

    // -1, 0 or 1; units compared as signed 32-bit values, ignoreCase maps ASCII letters only.
    // Inline: it runs inside every map look-up keyed by strings.
    int compare(const String& other, bool ignoreCase = false) const {
        const sStringBody* x = m_body;
        const sStringBody* y = other.m_body;
        if (x == y) return 0;
        if (!x) return y->length == 0 ? 0 : -1;
        if (!y) return x->length == 0 ? 0 : 1;
        if (ignoreCase) return compareIgnoreCase(x, y);
        const u32 n = x->length, m = y->length;
        const u32 common = n < m ? n : m;
        const Unit* a = x->units();
        const Unit* b = y->units();
        const u32 i = firstDifference(a, b, common);
        if (i < common) return i32(u32(a[i])) < i32(u32(b[i])) ? -1 : 1;
        return n == m ? 0 : (n < m ? -1 : 1);
    }
    bool operator==(const String& other) const {
        if (m_body == other.m_body) return true;
        const u32 n = length();
        if (n != other.length()) return false;
        return n == 0 || firstDifference(m_body->units(), other.m_body->units(), n) == n;
    }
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
    void clear() { release(); }

    std::string toAscii() const;
    std::u16string toWide() const;
    std::string toUtf8() const;

private:
    void release() noexcept {
        if (m_body) {
            sStringBody* body = m_body;
            m_body = nullptr;
            // A sole owner needs no locked decrement: no other handle exists to copy it.
            if (atomicLoad(&body->refCount) == 1 || atomicDecrement(&body->refCount) == 0) freeBody(body);
        }
    }
    static sStringBody* share(sStringBody* body) {
        if (body->capacity & sStringBody::kBorrowed) return copyBody(body);
        atomicIncrement(&body->refCount);
        return body;
    }
    static sStringBody* copyBody(const sStringBody* body);
    // Index of the first unit where a and b differ, or count; four units per step while equal.
    static u32 firstDifference(const Unit* a, const Unit* b, u32 count) {
        u32 i = 0;
        for (; i + 4 <= count; i += 4) {
            u64 a0, a1, b0, b1;
            std::memcpy(&a0, a + i, 8);
            std::memcpy(&a1, a + i + 2, 8);
            std::memcpy(&b0, b + i, 8);
            std::memcpy(&b1, b + i + 2, 8);
            if ((a0 ^ b0) | (a1 ^ b1)) break;
        }
        while (i < count && a[i] == b[i]) ++i;
        return i;
    }
    static int compareIgnoreCase(const sStringBody* x, const sStringBody* y);
    void makeOwn();                  // copy on write; also makes a body when there is none
    void ensureCapacity(u32 needed); // after makeOwn; applies the growth rule
    void append(const Unit* units, u32 count);
    static String withLength(u32 length);  // an own body of length units, contents unset
    static sStringBody* newBody();
    static void freeBody(sStringBody* body) noexcept;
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
