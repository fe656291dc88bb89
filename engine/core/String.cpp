/*
 * Holds reference-counted strings of Units whose bodies come from a shared pool of fixed-size
 * blocks. Up to three units are stored inline in the body, and longer text goes in a heap array of
 * capacity plus one units. Each changing operation first calls makeOwn, which copies a shared body
 * so that other holders keep their text. borrowUtf8 places a body in caller memory with a count
 * that never drops to 1, so such a body is likewise copied before any change. The file also covers
 * UTF-8 and wide conversion, searching, comparison without case, building new strings and
 * splitting.
 */
#include "core/String.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "core/FixedPool.h"

namespace Utils {

namespace {
FixedPool& stringBodyPool() {
    // Created on first use under the runtime's static-initialisation lock; never destroyed,
    // so strings released during process exit still find it.
    static FixedPool* pool = new FixedPool(32768, 32, 8);
    return *pool;
}
}  // namespace

// The pool may give null, and newBody turns that into std::bad_alloc.
void* stringBodyAlloc() { return stringBodyPool().allocate(); }
void stringBodyFree(void* body) { stringBodyPool().free(body); }

}  // namespace Utils

namespace LMH {

static_assert(sizeof(sStringBody) <= 32, "a string body must fit one pool block");

namespace {
// Lets data() hand a string without a body a terminated, empty buffer instead of null.
const Unit kNoUnits[1] = {0};

// Units from 0x80000000 up become negative here, so they fall below every threshold they are
// compared with.
inline i32 asSigned(Unit u) { return static_cast<i32>(static_cast<u32>(u)); }

inline bool unitsEqual(Unit a, Unit b, bool ignoreCase) {
    return ignoreCase ? toLowerAscii(a) == toLowerAscii(b) : a == b;
}

[[noreturn]] void tooLong() { throw std::length_error("string too long"); }

// Throws length_error above maxLength, so a size_t length is never silently cut down to u32.
u32 checkedLength(std::size_t size) {
    if (size > String::maxLength) tooLong();
    return u32(size);
}
}  // namespace

// ---- body management ----

sStringBody* String::newBody() {
    void* mem = Utils::stringBodyAlloc();
    if (!mem) throw std::bad_alloc();
    sStringBody* body = new (mem) sStringBody;
    body->storage.inlineUnits[0] = 0;
    body->length = 0;
    // Capacity 3 means the inline buffer: three units plus the terminator. From 4 up, storage
    // holds heapUnits, which freeBody and setCapacity rely on.
    body->capacity = 3;
    body->refCount = 1;
    return body;
}

void String::freeBody(sStringBody* body) noexcept {
    // Only a capacity from 4 up owns a heap array; the block itself always goes back to the pool.
    if (body->capacity >= 4) delete[] body->storage.heapUnits;
    body->~sStringBody();
    Utils::stringBodyFree(body);
}

// Moves the units (and terminator) into a buffer of exactly `capacity`; below 4 that is the
// inline buffer. The caller guarantees length <= capacity.
void String::setCapacity(sStringBody* body, u32 capacity) {
    // Moving back inline reads the heap pointer into a local before the inline units are written,
    // and frees the array only after the copy.
    if (capacity < 4) {
        if (body->capacity >= 4) {
            Unit* heap = body->storage.heapUnits;
            std::memcpy(body->storage.inlineUnits, heap, (body->length + 1) * sizeof(Unit));
            delete[] heap;
        }
        body->capacity = 3;
        return;
    }
    // The new array has one unit more than the capacity for the terminator. The old array is freed
    // only after the copy, because it is the source.
    Unit* fresh = new Unit[std::size_t(capacity) + 1];
    std::memcpy(fresh, body->units(), (body->length + 1) * sizeof(Unit));
    if (body->capacity >= 4) delete[] body->storage.heapUnits;
    body->storage.heapUnits = fresh;
    body->capacity = capacity;
}

sStringBody* String::copyBody(const sStringBody* body) {
    const u32 length = body->length;
    sStringBody* copy = newBody();
    // Example: a length of 10 gets a heap buffer of exactly capacity 10 (11 units); a length of 3
    // or less stays inline.
    if (length >= 4) {
        try {
            setCapacity(copy, length);
        } catch (...) {
            freeBody(copy);
            throw;
        }
    }
    std::memcpy(copy->units(), body->units(), (length + 1) * sizeof(Unit));
    copy->length = length;
    return copy;
}

// A string without a body gets a fresh empty one. A sole owner changes in place; any other owner
// takes a private copy and gives up its share.
void String::makeOwn() {
    if (!m_body) {
        m_body = newBody();
        return;
    }
    // A borrowed body's count never falls to 1: it is copied like a shared one.
    if (atomicLoad(&m_body->refCount) == 1) return;
    sStringBody* copy = copyBody(m_body);
    release();
    m_body = copy;
}

// Growth: the needed length with its two low bits set, or one and a half times the old
// capacity when that is larger, so that appending one unit at a time stays linear.
void String::ensureCapacity(u32 needed) {
    // Example: old capacity 100 and needed 101 give 101|3 = 103; 100/2 = 50 is more than 103/3 =
    // 34, so the capacity becomes 150. From inline, needed 10 gives 11.
    if (needed > maxLength) tooLong();
    u32 old = m_body->capacity;
    if (needed <= old) return;
    u32 capacity = needed | 3u;
    if (capacity > maxLength) {
        capacity = needed;
    } else if (old / 2 > capacity / 3) {
        // Stops at maxLength instead of letting old + old/2 overflow.
        capacity = (old > maxLength - old / 2) ? maxLength : old + old / 2;
    }
    setCapacity(m_body, capacity);
}

void String::append(const Unit* units, u32 count) {
    if (count == 0) return;
    makeOwn();
    u32 length = m_body->length;
    // Written as a subtraction so that length + count cannot overflow u32 before it is checked.
    if (count > maxLength - length) tooLong();
    ensureCapacity(length + count);
    // The units pointer is taken after makeOwn and ensureCapacity, since both may replace the
    // buffer.
    Unit* dst = m_body->units();
    std::memcpy(dst + length, units, count * sizeof(Unit));
    m_body->length = length + count;
    dst[m_body->length] = 0;
}

// Gives a string of the given length whose units are left for the caller to fill; only the
// terminator is written.
String String::withLength(u32 length) {
    if (length > maxLength) tooLong();
    String result;
    result.m_body = newBody();  // owned by result from here on, so a throw below frees it
    result.ensureCapacity(length);
    result.m_body->length = length;
    result.m_body->units()[length] = 0;
    return result;
}

// ---- construction ----

String::String(const char* bytes) : m_body(nullptr) {
    // A null or empty C string leaves the string without a body.
    if (!bytes || !*bytes) return;
    *this = String(bytes, checkedLength(std::strlen(bytes)));
}

String::String(const char* bytes, u32 length) : m_body(nullptr) {
    if (!bytes) return;
    String result = withLength(length);
    Unit* dst = result.m_body->units();
    // Each byte becomes one unit with no UTF-8 decoding. The unsigned char cast keeps bytes from
    // 128 up positive, so byte 0xE9 becomes unit 0xE9.
    for (u32 i = 0; i < length; ++i) dst[i] = static_cast<unsigned char>(bytes[i]);
    *this = static_cast<String&&>(result);
}

String::String(const std::string& bytes) : String(bytes.data(), checkedLength(bytes.size())) {}

String::String(const std::u16string& wide) : m_body(nullptr) {
    u32 length = checkedLength(wide.size());
    String result = withLength(length);
    Unit* dst = result.m_body->units();
    // Each UTF-16 unit is copied as it is; a surrogate pair stays as two units.
    for (u32 i = 0; i < length; ++i) dst[i] = wide[i];
    *this = static_cast<String&&>(result);
}

const String& String::empty() {
    // Never destroyed, so references to the shared empty string stay valid while the process
    // exits.
    static const String* const emptyString = new String();
    return *emptyString;
}

String& String::operator=(const char* bytes) { return *this = String(bytes); }
String& String::operator=(const std::string& bytes) { return *this = String(bytes); }
String& String::operator=(const std::u16string& wide) { return *this = String(wide); }

const Unit* String::data() const { return m_body ? m_body->units() : kNoUnits; }

// ---- UTF-8 ----

String String::fromUtf8(const char* text) { return fromUtf8(text, text ? checkedLength(std::strlen(text)) : 0); }

String String::fromUtf8(const std::string& text) { return fromUtf8(text.data(), checkedLength(text.size())); }

namespace {

// Decodes UTF-8 into dst, which has room for length units (never more units than bytes);
// returns the number of units written.
u32 decodeUtf8(const unsigned char* p, u32 length, Unit* dst) {
    // Subtracting these removes the length-marker bits of the lead byte and the 0x80 of each
    // continuation byte that the shifted sum picked up.
    static const u32 offsets[5] = {0, 0, 0x3080u, 0xE2080u, 0x3C82080u};
    u32 out = 0;
    u32 i = 0;
    // Each pass either copies a run of ASCII words or decodes one sequence, so it writes at most
    // as many units as it reads bytes.
    while (i < length) {
        // Most text is ASCII: eight bytes a step while no byte has its high bit.
        while (length - i >= 8) {
            const unsigned char* from = p + i;
            u64 word;
            // Copied through memcpy because the bytes may start at any alignment.
            std::memcpy(&word, from, 8);
            if (word & 0x8080808080808080ull) break;
            Unit* to = dst + out;
            for (u32 k = 0; k < 8; ++k) to[k] = from[k];
            out += 8;
            i += 8;
        }
        if (i == length) break;
        unsigned char lead = p[i];
        u32 count;
        if (lead < 0x80) count = 1;
        else if (lead >= 0xC0 && lead <= 0xDF) count = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) count = 3;
        else if (lead >= 0xF0 && lead <= 0xF7) count = 4;
        else count = 0;  // stray continuation byte or 0xF8..0xFF
        // Example: a lone 0xC3 as the last byte needs two bytes but has only one left, so it
        // becomes one 0xFFFD and i moves on by one.
        if (count == 0 || count > length - i) {
            // Malformed or cut off by the end: one replacement character for this byte only,
            // so that what follows it is still decoded.
            dst[out++] = 0xFFFD;
            ++i;
            continue;
        }
        u32 value = 0;
        for (u32 k = 0; k < count; ++k) value = (value << 6) + p[i + k];
        // Example: 0xC3 0xA9 sums to (0xC3 << 6) + 0xA9 = 0x3169, and 0x3169 - 0x3080 = 0xE9.
        dst[out++] = Unit(value - offsets[count]);
        i += count;
    }
    return out;
}

// A borrowed body's count: copies never raise it and nothing that lowers it gets near 1.
const u32 kBorrowedCount = 0x40000000u;
// The borrowed units start right after the body header, rounded up to Unit alignment.
const std::size_t kBorrowedUnitsAt = (sizeof(sStringBody) + alignof(Unit) - 1) & ~(alignof(Unit) - 1);

}  // namespace

String String::fromUtf8(const char* text, u32 length) {
    String result;
    result.m_body = newBody();
    if (!text || length == 0) return result;
    // A capacity of the byte count is always enough, because decodeUtf8 writes at most one unit
    // per byte, with the terminator in the extra slot.
    result.reserve(length);  // never more units than bytes
    Unit* dst = result.m_body->units();
    const u32 out = decodeUtf8(reinterpret_cast<const unsigned char*>(text), length, dst);
    dst[out] = 0;
    result.m_body->length = out;
    return result;
}

// How many bytes of memory borrowUtf8 needs for a text of this many bytes: the header, then one
// unit per byte plus the terminator.
std::size_t String::borrowedSize(u32 bytes) {
    if (bytes > maxLength) tooLong();
    return kBorrowedUnitsAt + (std::size_t(bytes) + 1) * sizeof(Unit);
}

String String::borrowUtf8(const char* text, u32 length, void* memory) {
    if (!text) length = 0;
    if (length > maxLength) tooLong();
    // The body is built in the caller's memory, not a pool block, with the units placed just after
    // it.
    sStringBody* body = ::new (memory) sStringBody;
    Unit* dst = reinterpret_cast<Unit*>(static_cast<unsigned char*>(memory) + kBorrowedUnitsAt);
    const u32 out = length ? decodeUtf8(reinterpret_cast<const unsigned char*>(text), length, dst) : 0;
    dst[out] = 0;
    body->storage.heapUnits = dst;
    body->length = out;
    // The kBorrowed flag in the capacity, together with the high count, marks this body as
    // borrowed; the decoded length is kept in the low bits.
    body->capacity = sStringBody::kBorrowed | out;
    body->refCount = kBorrowedCount;
    String result;
    result.m_body = body;
    return result;
}

// Encodes each unit as one to four UTF-8 bytes. For example, unit 0xE9 gives 0xC3 0xA9; reserve(n)
// is only the one-byte-per-unit guess.
std::string String::toUtf8() const {
    std::string out;
    u32 n = length();
    if (n == 0) return out;
    out.reserve(n);
    const Unit* u = m_body->units();
    for (u32 i = 0; i < n; ++i) {
        i32 v = asSigned(u[i]);
        if (v >= 1 && v <= 0x7F) {
            out.push_back(char(v));
        } else if (v >= 0x80 && v <= 0x7FF) {
            out.push_back(char(0xC0 + (v >> 6)));
            out.push_back(char(0x80 + (v & 63)));
        } else if (v >= 0x800 && v <= 0xFFFF) {
            if (v == 0xFEFF || v == 0xFFFE || v == 0xFFFF) continue;  // byte-order marks and non-characters
            out.push_back(char(0xE0 + (v >> 12)));
            out.push_back(char(0x80 + ((v >> 6) & 63)));
            out.push_back(char(0x80 + (v & 63)));
        } else if (v >= 0x10000 && v <= 0x10FFFF) {
            out.push_back(char(0xF0 + (v >> 18)));
            out.push_back(char(0x80 + ((v >> 12) & 63)));
            out.push_back(char(0x80 + ((v >> 6) & 63)));
            out.push_back(char(0x80 + (v & 63)));
        } else {
            // Zero, negative and above-0x10FFFF units each become the three bytes of U+FFFD.
            out.append("\xEF\xBF\xBD");
        }
    }
    return out;
}

std::string String::toAscii() const {
    u32 n = length();
    std::string out(n, '\0');
    const Unit* u = data();
    // Keeps only the low byte of each unit, so 0x1E9 comes out as 0xE9.
    for (u32 i = 0; i < n; ++i) out[i] = char(u[i] & 0xFF);
    return out;
}

std::u16string String::toWide() const {
    u32 n = length();
    std::u16string out(n, u'\0');
    const Unit* u = data();
    // Keeps the low 16 bits; units above 0xFFFF are cut down, not split into surrogate pairs.
    for (u32 i = 0; i < n; ++i) out[i] = char16_t(u[i] & 0xFFFF);
    return out;
}

// ---- search ----

u32 String::find(Unit unit, u32 from, bool ignoreCase) const {
    // A string without a body finds nothing; a from at or past the length also gives npos, since
    // the loop never runs.
    if (!m_body) return npos;
    u32 n = m_body->length;
    const Unit* u = m_body->units();
    if (ignoreCase) {
        Unit lowered = toLowerAscii(unit);
        for (u32 i = from; i < n; ++i)
            if (toLowerAscii(u[i]) == lowered) return i;
    } else {
        for (u32 i = from; i < n; ++i)
            if (u[i] == unit) return i;
    }
    return npos;
}

u32 String::find(const String& needle, u32 from, bool ignoreCase) const {
    if (!m_body) return npos;
    u32 n = m_body->length;
    u32 m = needle.length();
    // An empty needle is found at from whenever from is within the string, and only when the
    // string has a body.
    if (m == 0) return from <= n ? from : npos;
    // Checked as a subtraction to avoid u32 underflow. Example: length 5, needle 2 and from 4
    // gives 4 > 3, so npos.
    if (m > n || from > n - m) return npos;
    const Unit* h = m_body->units();
    const Unit* k = needle.m_body->units();
    const u32 last = n - m;
    if (ignoreCase) {
        // Same result as lower-casing both strings first, without building the copies.
        Unit first = toLowerAscii(k[0]);
        for (u32 i = from; i <= last; ++i) {
            if (toLowerAscii(h[i]) != first) continue;
            u32 j = 1;
            while (j < m && toLowerAscii(h[i + j]) == toLowerAscii(k[j])) ++j;
            if (j == m) return i;
        }
        return npos;
    }
    Unit first = k[0];
    for (u32 i = from; i <= last; ++i) {
        if (h[i] != first) continue;
        // Once the first unit matches, memcmp compares the remaining m-1 units.
        if (std::memcmp(h + i + 1, k + 1, (m - 1) * sizeof(Unit)) == 0) return i;
    }
    return npos;
}

u32 String::findLast(Unit unit, u32 from, bool ignoreCase) const {
    u32 n = length();
    if (n == 0) return npos;
    // A from past the end, npos included, starts the search at the last unit.
    if (from > n - 1) from = n - 1;
    const Unit* u = m_body->units();
    // Starting at from + 1 and testing i-- > 0 visits index 0 and then stops, with no u32
    // wraparound.
    for (u32 i = from + 1; i-- > 0;)
        if (unitsEqual(u[i], unit, ignoreCase)) return i;
    return npos;
}

namespace {
// Set characters are taken as signed bytes: only ASCII sets are ever passed.
bool inSet(Unit unit, const char* set) {
    for (const char* c = set; *c; ++c)
        if (asSigned(unit) == i32(static_cast<signed char>(*c))) return true;
    return false;
}
}  // namespace

u32 String::findFirstOf(const char* characters, u32 from) const {
    u32 n = length();
    // An empty string, or a null or empty set, gives npos.
    if (n == 0 || !characters || !*characters) return npos;
    const Unit* u = m_body->units();
    for (u32 i = from; i < n; ++i)
        if (inSet(u[i], characters)) return i;
    return npos;
}

u32 String::findLastOf(const char* characters, u32 from) const {
    u32 n = length();
    if (n == 0 || !characters || !*characters) return npos;
    if (from > n - 1) from = n - 1;
    const Unit* u = m_body->units();
    for (u32 i = from + 1; i-- > 0;)
        if (inSet(u[i], characters)) return i;
    return npos;
}

bool String::startsWith(const String& prefix, bool ignoreCase) const {
    // An empty affix, or one that shares this string's body, matches without comparing; the same
    // holds in endsWith.
    if (prefix.isEmpty() || sharesBodyWith(prefix)) return true;
    u32 n = length(), m = prefix.length();
    if (n == 0 || n < m) return false;
    const Unit* a = m_body->units();
    const Unit* b = prefix.m_body->units();
    for (u32 i = 0; i < m; ++i)
        if (!unitsEqual(a[i], b[i], ignoreCase)) return false;
    return true;
}

bool String::endsWith(const String& suffix, bool ignoreCase) const {
    if (suffix.isEmpty() || sharesBodyWith(suffix)) return true;
    u32 n = length(), m = suffix.length();
    if (n == 0 || n < m) return false;
    const Unit* a = m_body->units() + (n - m);
    const Unit* b = suffix.m_body->units();
    for (u32 i = 0; i < m; ++i)
        if (!unitsEqual(a[i], b[i], ignoreCase)) return false;
    return true;
}

// ---- comparison ----

int String::compareIgnoreCase(const sStringBody* x, const sStringBody* y) {
    const Unit* a = x->units();
    const Unit* b = y->units();
    const u32 n = x->length, m = y->length;
    const u32 common = n < m ? n : m;
    for (u32 i = 0; i < common; ++i) {
        // Only 'A'..'Z' fold; no unit from 128 up is touched.
        i32 p = asSigned(a[i]), q = asSigned(b[i]);
        if (p >= 'A' && p <= 'Z') p += 32;
        if (q >= 'A' && q <= 'Z') q += 32;
        if (p != q) return p < q ? -1 : 1;
    }
    return n == m ? 0 : (n < m ? -1 : 1);
}

// ---- building new strings ----

String String::substr(u32 position, u32 count) const {
    u32 n = length();
    // Example: "hello".substr(3, 10) cuts count down to 2 and gives "lo". Asking for the whole
    // string returns it sharing its body.
    if (!m_body || count == 0 || position >= n) return empty();
    u32 available = n - position;
    if (count > available) count = available;
    if (position == 0 && count == n) return *this;
    String result;
    result.append(m_body->units() + position, count);
    return result;
}

String String::substring(u32 begin, u32 end) const {
    // end is exclusive; npos takes everything from begin; an end at or before begin gives the
    // empty string.
    if (end == npos) return substr(begin);
    if (end <= begin) return empty();
    return substr(begin, end - begin);
}

String String::trim() const {
    u32 n = length();
    if (n == 0) return *this;
    const Unit* u = m_body->units();
    u32 b = 0;
    while (b < n && asSigned(u[b]) < 33) ++b;
    if (b == n) return empty();
    u32 e = n;
    while (e > b && asSigned(u[e - 1]) < 33) --e;
    // Nothing to strip: the string is returned sharing its body.
    if (b == 0 && e == n) return *this;
    return substr(b, e - b);
}

String String::toLower() const {
    u32 n = length();
    const Unit* u = data();
    u32 i = 0;
    while (i < n && !(u[i] >= 'A' && u[i] <= 'Z')) ++i;
    if (i == n) return *this;
    String result(*this);
    result.makeOwn();
    Unit* d = result.m_body->units();
    for (; i < n; ++i) d[i] = toLowerAscii(d[i]);
    return result;
}

String String::toUpper() const {
    u32 n = length();
    const Unit* u = data();
    u32 i = 0;
    while (i < n && !(u[i] >= 'a' && u[i] <= 'z')) ++i;
    if (i == n) return *this;
    String result(*this);
    result.makeOwn();
    Unit* d = result.m_body->units();
    for (; i < n; ++i) d[i] = toUpperAscii(d[i]);
    return result;
}

String String::replaceFirst(const String& what, const String& with, u32 from, bool ignoreCase) const {
    u32 n = length();
    if (n == 0 || what.isEmpty() || from >= n) return *this;
    u32 at = find(what, from, ignoreCase);
    if (at == npos) return *this;
    const u32 m = what.length();
    String result;
    // Reserves the exact result length. Example: "a-b-c" with "-" replaced by "+" gives "a+b-c".
    result.reserve(n - m + with.length());
    result.append(m_body->units(), at);
    result.append(with.data(), with.length());
    result.append(m_body->units() + at + m, n - at - m);
    return result;
}

String String::replaceAll(const String& what, const String& with, u32 from, bool ignoreCase) const {
    u32 n = length();
    if (n == 0 || what.isEmpty() || from >= n) return *this;
    u32 at = find(what, from, ignoreCase);
    if (at == npos) return *this;
    const u32 m = what.length();
    const Unit* u = m_body->units();
    String result;
    result.reserve(n);
    // Text before from is copied unchanged. Each search resumes after the matched text, so
    // replacement text is never searched again: replacing "a" with "aa" ends.
    u32 pos = 0;  // start of the text not yet copied
    while (at != npos) {
        result.append(u + pos, at - pos);
        result.append(with.data(), with.length());
        pos = at + m;
        at = find(what, pos, ignoreCase);
    }
    result.append(u + pos, n - pos);
    return result;
}

String String::operator+(Unit unit) const {
    String result(*this);
    result += unit;
    return result;
}

String operator+(const String& a, const String& b) {
    // An empty side gives the other operand, sharing its body.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    String result;
    result.reserve(a.length() + b.length());
    result.append(a.data(), a.length());
    result.append(b.data(), b.length());
    return result;
}

String operator+(const char* a, const String& b) { return String(a) + b; }
String operator+(const String& a, const char* b) { return a + String(b); }

// ---- changing operations ----

String& String::operator+=(Unit unit) {
    // A zero unit is dropped, so adding the terminator value never changes the string.
    if (unit == 0) return *this;
    append(&unit, 1);
    return *this;
}

String& String::operator+=(const String& other) {
    if (other.isEmpty()) return *this;
    // An empty string takes the other's body by assignment instead of copying units.
    if (isEmpty()) return *this = other;
    if (other.m_body == m_body) {
        // Appending a string to itself: the extra share forces a copy, so the source units
        // stay valid while the own buffer grows.
        String keep(other);
        append(keep.m_body->units(), keep.m_body->length);
        return *this;
    }
    append(other.m_body->units(), other.m_body->length);
    return *this;
}

String& String::erase(u32 position, u32 count) {
    u32 n = length();
    if (count == 0 || position >= n) return *this;
    if (count > n - position) count = n - position;
    makeOwn();
    Unit* u = m_body->units();
    // Moves the tail and its terminator. Example: "hello".erase(1, 3) moves 5-1-3+1 = 2 units and
    // gives "ho".
    std::memmove(u + position, u + position + count, (n - position - count + 1) * sizeof(Unit));
    m_body->length = n - count;
    return *this;
}

// Sets the capacity to exactly the value asked for, which may shrink a heap buffer, but never
// below the length. Always leaves the string with a body of its own.
void String::reserve(u32 capacity) {
    if (capacity > maxLength) tooLong();
    makeOwn();
    if (m_body->length > capacity) return;
    if (capacity == m_body->capacity || (capacity < 4 && m_body->capacity < 4)) return;
    setCapacity(m_body, capacity);
}

// ---- splitting ----

void splitString(const String& source, const String& separator, std::vector<String>& list, bool trim,
                 bool skipEmpty) {
    // Appends to list without clearing it; an empty source adds nothing.
    u32 n = source.length();
    if (n == 0) return;
    auto take = [&](String piece) {
        if (trim) piece = piece.trim();
        if (skipEmpty && piece.isEmpty()) return;
        list.push_back(static_cast<String&&>(piece));
    };
    if (separator.isEmpty()) {  // nothing to split at (and no endless search): one piece
        take(source);
        return;
    }
    // Example: "a,,b" split at "," without skipping gives "a", "" and "b", while "a," gives only
    // "a" because an empty final piece is never taken.
    const u32 step = separator.length();
    u32 start = 0;
    u32 at = source.find(separator, 0);
    while (at != String::npos) {
        take(source.substring(start, at));
        start = at + step;
        at = source.find(separator, start);
    }
    if (start < n) take(source.substr(start));
}

// Returns a fresh vector of the pieces that the list form would append.
std::vector<String> splitString(const String& source, const String& separator, bool trim, bool skipEmpty) {
    std::vector<String> list;
    splitString(source, separator, list, trim, skipEmpty);
    return list;
}

}  // namespace LMH
