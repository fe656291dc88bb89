/*
 * Reads an ini document into cIni's two-level map from section name to key name to value. The
 * constructor and reload open the file through the file manager, and parse(file) reads it whole
 * and hands the bytes to parse(bytes). parse(bytes) cuts lines and comments itself, then lets
 * parseContent and parseTaggedName split each line into kind, name, value and tags. Repeated names
 * go through variantWeight and compareWeights: only the heaviest variant whose tags hold is
 * stored, and equal weights throw. Every format fault leaves by a thrown Debug::Exception carrying
 * one of the messages below.
 */
#include "core/Ini.h"

#include <cstring>
#include <utility>

#include "core/EnvTags.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Format.h"

namespace {

// These are patterns for LMH::format, whose placeholders pick arguments by number. In kBadTags,
// %1% is the whole tagged name. In the other patterns that take arguments, %1% is the file name,
// %2% the section or key name and %3% the section holding the key.
const char kBadSectionName[] = "Bad format of section name.";
const char kBadValueName[] = "Bad format of value name.";
const char kBadTags[] = "Bad format of value tags: '%1%'.";
const char kDuplicateSection[] = "Duplicate section [%2%] found in file '%1%'.\r\n";
const char kDuplicateKey[] = "Duplicate attribute '%2%' from section [%3%] found in file '%1%'.";
const char kSectionConflict[] = "Tag conflict in sections [%2%] found in file '%1%'.\r\n";
const char kKeyConflict[] = "Tag conflict in attributes '%2%' from section [%3%] found in file '%1%'.";
const char kKeyOutsideSection[] = "Attribute '%2%' is defined before a section declaration in file '%1%'";
// This is not an LMH::format pattern: it goes to formatWithString, which allows one printf string
// conversion, so %s is the only placeholder it may hold.
const char kNoFile[] = "File '%s' has not found.";

template <typename... Args>
[[noreturn]] void fail(const char* pattern, const Args&... args) {
    // Never returns, so the parser needs no else branch after a fault, and nothing after the
    // faulty line is stored.
    throw Debug::Exception(LMH::format(LMH::String(pattern), args...));
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// The bytes the line scan stops at.
enum : u8 { kLineBreak = 1, kQuote = 2, kSlash = 3 };
// Indexed by the raw byte. Every byte other than the three named kinds stays 0, which the line
// scan passes over with one table lookup.
struct sByteKinds {
    u8 kinds[256];
    u8 operator[](unsigned char c) const { return kinds[c]; }
};
constexpr sByteKinds makeByteKinds() {
    sByteKinds table{};
    table.kinds[u8('\r')] = table.kinds[u8('\n')] = kLineBreak;
    table.kinds[u8('"')] = kQuote;
    table.kinds[u8('/')] = kSlash;
    return table;
}
constexpr sByteKinds kByteKinds = makeByteKinds();

// What LMH::String::trim drops: units below 33, here bytes.
void trimBelow33(const char* bytes, std::size_t& begin, std::size_t& end) {
    while (begin < end && static_cast<unsigned char>(bytes[begin]) < 33) ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) < 33) --end;
}

// The bytes as a string; no body for an empty range (most values of bare keys).
LMH::String text(const char* bytes, std::size_t begin, std::size_t end) {
    return begin < end ? LMH::String(bytes + begin, u32(end - begin)) : LMH::String();
}

// Throws when there is no file manager. Whatever open returns, even null, goes on to parse, which
// leaves the document unchanged for null.
std::unique_ptr<iFile> openDocument(const LMH::String& name) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) throw Debug::Exception(LMH::formatWithString(kNoFile, name));
    return files->open(name, 0);
}

}  // namespace

cIni::cIni(const LMH::String& fileName, bool load) : m_fileName(fileName) {
    if (load) parse(openDocument(m_fileName));
}

cIni::~cIni() {}

// Clearing first drops sections the file no longer holds; parse alone would only replace the
// sections it meets again.
void cIni::reload() {
    m_sections.clear();
    parse(openDocument(m_fileName));
}

const LMH::String& cIni::getValue(const LMH::String& section, const LMH::String& key) const {
    Sections::const_iterator s = m_sections.find(section);
    if (s == m_sections.end()) return LMH::String::empty();
    Section::const_iterator k = s->second.find(key);
    return k == s->second.end() ? LMH::String::empty() : k->second;
}

bool cIni::hasSection(const LMH::String& section) const { return m_sections.count(section) != 0; }

bool cIni::hasKey(const LMH::String& section, const LMH::String& key) const {
    Sections::const_iterator s = m_sections.find(section);
    return s != m_sections.end() && s->second.count(key) != 0;
}

void cIni::getSectionNames(std::vector<LMH::String>& list) const {
    for (const auto& section : m_sections) list.push_back(section.first);
}

void cIni::getKeyNames(const LMH::String& section, std::vector<LMH::String>& list) const {
    Sections::const_iterator s = m_sections.find(section);
    if (s == m_sections.end()) return;
    for (const auto& key : s->second) list.push_back(key.first);
}

void cIni::parse(std::unique_ptr<iFile> file) {
    if (!file) return;
    const u32 size = file->getSize();
    // At least one byte is allocated, so an empty file still gets a buffer and parses as zero
    // bytes.
    std::unique_ptr<char[]> buffer(new char[size ? size : 1]);
    u32 done = 0;
    while (done < size) {
        const u32 got = file->read(buffer.get() + done, size - done);
        // A read that gives nothing ends the loop, so only the bytes actually read (done) are
        // parsed.
        if (got == 0) break;
        done += got;
    }
    file.reset();
    // Most format faults name no file of their own.
    Debug::namingFile(m_fileName, [&] { parse(buffer.get(), done); });
}

void cIni::parse(const char* bytes, std::size_t size) {
    // Points into m_sections; map nodes stay put on insert. After an erase, it is set again before
    // any key is read.
    Section* current = nullptr;
    LMH::String currentName;
    // Set while keys belong to an ignored section variant, so they are skipped until the next
    // section line.
    bool skipKeys = false;
    Weights sectionWeights;  // for the whole document
    Weights keyWeights;      // for the current section only
    sIniLine line;

    // One pass over the bytes finds each line's end and where its comment starts, as
    // parseLine would.
    std::size_t position = 0;
    while (position < size) {
        while (position < size && isLineBreak(bytes[position])) ++position;
        if (position == size) break;
        const std::size_t start = position;
        std::size_t contentEnd = 0;
        bool commented = false;
        bool quoted = false;
        for (; position < size; ++position) {
            const u8 kind = kByteKinds[static_cast<unsigned char>(bytes[position])];
            if (kind == 0) continue;
            if (kind == kLineBreak) break;
            // Example: in a = "x//y" // c the slashes inside the quotes are passed over. At the
            // second slash of the trailing "//", contentEnd becomes the first slash's index and
            // the rest of the line is skipped.
            if (kind == kQuote) {
                quoted = !quoted;
            } else if (!quoted && position > start && bytes[position - 1] == '/') {
                contentEnd = position - 1;
                commented = true;
                while (position < size && !isLineBreak(bytes[position])) ++position;
                break;
            }
        }
        // The scan cuts where parseLine would, so parseContent gets the line without its comment
        // or line break.
        parseContent(bytes, start, commented ? contentEnd : position, line);

        if (line.kind == sIniLine::kSection) {
            skipKeys = false;
            // Example: if matchTags weighs "[a(pc)]" at 2, a later "[a]" weighs 0, compareWeights
            // gives 0 and its keys are skipped. In the reverse order, the tagged section erases
            // the untagged one with its keys. Two untagged "[a]" weigh the same and throw
            // kDuplicateSection.
            switch (selectVariant(line, sectionWeights)) {
            case 0:
                skipKeys = true;
                break;
            case 2:
                // A heavier variant: the kept one goes with all its keys.
                m_sections.erase(line.name);
                [[fallthrough]];
            case 1: {
                Section& section = m_sections[line.name];
                // Clearing matters when parse runs again without reload: a section first met in
                // this pass drops the keys left from before. keyWeights restarts because key
                // variants are weighed within one section only.
                section.clear();
                current = &section;
                currentName = line.name;
                keyWeights.clear();
                break;
            }
            default:
                fail(line.tags.empty() ? kDuplicateSection : kSectionConflict, m_fileName, line.name);
            }
        } else if (line.kind == sIniLine::kKey && !skipKeys) {
            // A key before any section throws, unless the first section was ignored, since
            // skipKeys is then already set.
            if (!current) fail(kKeyOutsideSection, m_fileName, line.name);
            // selectVariant over the section itself: a key is stored exactly when it is the
            // variant kept, and keyWeights lists only kept weights other than 0 (untagged keys,
            // the common case, cost no entry).
            const i32 weight = variantWeight(line);
            // A key whose tags do not hold is dropped without a fault.
            if (weight < 0) continue;
            Section::iterator kept = current->lower_bound(line.name);
            if (kept == current->end() || line.name < kept->first) {
                // This copy of line.name must come before line.name is moved out on the next line.
                if (weight != 0) keyWeights.emplace(line.name, weight);
                current->emplace_hint(kept, std::move(line.name), std::move(line.value));
                continue;
            }
            Weights::iterator keptWeight = keyWeights.find(line.name);
            // A kept key with no keyWeights entry weighs 0. Example: "k = 1" then "k(pc) = 2",
            // with pc weighed 5, gives compareWeights(5, 0) = 2, so the value becomes 2 and k is
            // listed at 5. A later "k = 3" gives compareWeights(0, 5) = 0 and is ignored.
            switch (compareWeights(weight, keptWeight == keyWeights.end() ? 0 : keptWeight->second)) {
            case 0:
                break;
            case 2:
                kept->second = std::move(line.value);
                if (keptWeight == keyWeights.end()) keyWeights.emplace(line.name, weight);
                else keptWeight->second = weight;
                break;
            default:
                fail(line.tags.empty() ? kDuplicateKey : kKeyConflict, m_fileName, line.name, currentName);
            }
        }
    }
}

// Only one quote per end is dropped: "  \"a b\"  " becomes "a b", but "\" a \"" keeps its inner
// blanks because the quote stops the blank trim.
void cIni::trimIniToken(const char* bytes, std::size_t& begin, std::size_t& end) {
    while (begin < end && isBlank(bytes[begin])) ++begin;
    if (begin < end && bytes[begin] == '"') ++begin;
    while (end > begin && isBlank(bytes[end - 1])) --end;
    if (end > begin && bytes[end - 1] == '"') --end;
}

// The cut falls at the first slash of the first "//" outside quotes; previous tracks the byte
// before, quotes included.
void cIni::parseLine(const char* bytes, std::size_t start, std::size_t length, sIniLine& line) {
    // "//" outside double quotes ends the line.
    std::size_t end = start + length;
    bool quoted = false;
    char previous = 0;
    for (std::size_t i = start; i < end; ++i) {
        const char c = bytes[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '/' && previous == '/' && !quoted) {
            end = i - 1;
            break;
        }
        previous = c;
    }
    parseContent(bytes, start, end, line);
}

// Kind and tags are reset on each call because the caller reuses one sIniLine for all lines; name
// and value are set only for section and key lines.
void cIni::parseContent(const char* bytes, std::size_t begin, std::size_t end, sIniLine& line) {
    line.kind = sIniLine::kNothing;
    line.tags.clear();
    trimIniToken(bytes, begin, end);
    // The bracket test runs after the outer trim and before any '=' search, so "[a=b]" is a
    // section named "a=b", while "[]" or "[ ]" throws.
    if (end - begin >= 2 && bytes[begin] == '[' && bytes[end - 1] == ']') {
        ++begin;
        --end;
        trimIniToken(bytes, begin, end);
        if (begin == end) fail(kBadSectionName);
        line.kind = sIniLine::kSection;
        line.value.clear();
        parseTaggedName(bytes, begin, end, line);
        return;
    }
    if (begin == end) return;

    // The first '=' splits even inside quotes, so "a = b = c" stores "b = c". A line starting with
    // '=' throws kBadValueName.
    const void* found = std::memchr(bytes + begin, '=', end - begin);
    std::size_t keyEnd = end;
    if (found) {
        keyEnd = std::size_t(static_cast<const char*>(found) - bytes);
        std::size_t valueBegin = keyEnd + 1, valueEnd = end;
        trimIniToken(bytes, begin, keyEnd);
        if (begin == keyEnd) fail(kBadValueName);
        trimIniToken(bytes, valueBegin, valueEnd);
        line.value = text(bytes, valueBegin, valueEnd);
    } else {
        line.value.clear();
    }
    line.kind = sIniLine::kKey;
    parseTaggedName(bytes, begin, keyEnd, line);
}

// The first '(' starts the tags and the first ')' after it ends them; text after ')' is ignored. A
// name starting with '(' throws kBadValueName, sections included.
void cIni::parseTaggedName(const char* bytes, std::size_t begin, std::size_t end, sIniLine& line) {
    const void* found = std::memchr(bytes + begin, '(', end - begin);
    if (!found) {
        line.name = text(bytes, begin, end);
        return;
    }
    const std::size_t open = std::size_t(static_cast<const char*>(found) - bytes);
    if (open == begin) fail(kBadValueName);
    found = std::memchr(bytes + open + 1, ')', end - open - 1);
    if (!found) fail(kBadTags, text(bytes, begin, end));
    const std::size_t close = std::size_t(static_cast<const char*>(found) - bytes);

    // Pieces between the commas, trimmed; after the last comma only a non-empty rest; "()"
    // gives no tag at all.
    std::size_t piece = open + 1;
    // Example: "key(pc, de)" gives name "key" and tags {"de", "pc"}. The set folds repeated tags,
    // while an empty piece between two commas adds the empty tag.
    while (piece < close) {
        found = std::memchr(bytes + piece, ',', close - piece);
        const std::size_t pieceEnd = found ? std::size_t(static_cast<const char*>(found) - bytes) : close;
        std::size_t tagBegin = piece, tagEnd = pieceEnd;
        trimBelow33(bytes, tagBegin, tagEnd);
        line.tags.insert(text(bytes, tagBegin, tagEnd));
        if (!found) break;
        piece = pieceEnd + 1;
    }
    std::size_t nameEnd = open;
    // Blanks before '(' are dropped, so "key (pc)" is named "key".
    trimBelow33(bytes, begin, nameEnd);
    line.name = text(bytes, begin, nameEnd);
}

i32 cIni::variantWeight(const sIniLine& line) {
    // Untagged lines weigh 0 without asking EnvTags; any negative match is folded to -1.
    if (line.tags.empty()) return 0;
    const EnvTags* tags = EnvTags::getInstance();
    if (!tags) return -1;
    const i32 weight = tags->matchTags(line.tags);
    return weight < 0 ? -1 : weight;
}

// A lighter variant is ignored (0), a heavier one replaces the kept one (2), and an equal one (3)
// makes the caller throw. For example, compareWeights(1, 4) is 0.
int cIni::compareWeights(i32 weight, i32 keptWeight) {
    if (weight < keptWeight) return 0;
    return weight == keptWeight ? 3 : 2;
}

// Ignored lines leave weights untouched, so after an unmatched "[a(t)]" a later "[a]" still counts
// as the first of its name (1). An equal weight returns 3 without updating the kept weight.
int cIni::selectVariant(const sIniLine& line, Weights& weights) {
    const i32 weight = variantWeight(line);
    if (weight < 0) return 0;
    Weights::iterator kept = weights.lower_bound(line.name);
    if (kept == weights.end() || line.name < kept->first) {
        weights.emplace_hint(kept, line.name, weight);
        return 1;
    }
    const int result = compareWeights(weight, kept->second);
    if (result == 2) kept->second = weight;
    return result;
}
