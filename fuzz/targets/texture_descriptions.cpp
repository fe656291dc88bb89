// Texture description documents over arbitrary bytes: the ini parse (a fault keeps what came
// before it), then the description tables. Every answer is checked against the document read
// plainly: names normalised, formats and factors from the first section (in section order)
// that lists a name, "Resized" names with their copies; reading the document twice changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "FuzzSupport.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "core/OsHelpers.h"
#include "media/TextureDescriptions.h"

using fuzzsupport::check;

namespace {

// Format names in index order: the position of a name is the number getFormat must return for it,
// so "AUTO" is 0 and "R5G6B5" is 4.
const char* const kFormats[] = {"AUTO", "A8R8G8B8", "A4R4G4B4", "R8G8B8", "R5G6B5"};

// The answers the tables owe: each normalised name mapped to its format index, its resize factor
// and its resized copy, plus the format used for unlisted names.
struct sExpected {
    std::map<LMH::String, u32> formats;
    std::map<LMH::String, u32> factors;
    std::map<LMH::String, LMH::String> resized;
    u32 defaultFormat = 0;
};

// Sections are walked in document order, and emplace never replaces a key, so the first section
// that lists a name wins. "A8R8G8B8" listing a.png before "R5G6B5" does gives a.png format 1.
sExpected readPlainly(const cIni& document) {
    sExpected expected;
    for (const auto& section : document.getSections()) {
        const LMH::String& name = section.first;
        if (name == LMH::String("Default")) {
            // A Default section without exactly one key is skipped and keeps the earlier default.
            // With one key, its name is looked up, and an unknown name gives 0.
            if (section.second.size() != 1) continue;
            expected.defaultFormat = 0;
            for (u32 i = 0; i < 5; ++i)
                if (section.second.begin()->first == LMH::String(kFormats[i])) expected.defaultFormat = i;
        } else if (name == LMH::String("Resized")) {
            for (const auto& key : section.second) {
                const LMH::String copy = normalizePath(key.second);
                // An empty value makes the name its own copy, so "b.png=" maps b.png to b.png.
                expected.resized.emplace(normalizePath(key.first), copy.isEmpty() ? normalizePath(key.first) : copy);
            }
        } else if (name == LMH::String("NameMapping") || name.startsWith(LMH::String("Criteria"))) {
            continue;
        } else if (name.startsWith(LMH::String("Resize"))) {
            unsigned factor = 0;
            // "Resized" is matched earlier because it also starts with "Resize". substr(7) skips
            // the six letters and one more character, so "Resize_2" reads as 2.
            LMH::fromString(name.substr(7), factor);
            if (factor == 0) continue;
            for (const auto& key : section.second) expected.factors.emplace(normalizePath(key.first), factor);
        } else {
            // Any other section counts only when its name is exactly one of the five format names.
            for (u32 i = 0; i < 5; ++i) {
                if (name != LMH::String(kFormats[i])) continue;
                for (const auto& key : section.second) expected.formats.emplace(normalizePath(key.first), i);
            }
        }
    }
    return expected;
}

// Every raw key of every section is asked about, so the tables must normalise names themselves. A
// name missing from the maps gets the default format, factor 1 and no resized copy.
void checkTables(const cTextureDescriptions& tables, const cIni& document, const sExpected& expected) {
    for (const auto& section : document.getSections()) {
        for (const auto& key : section.second) {
            const LMH::String name = normalizePath(key.first);
            const auto format = expected.formats.find(name);
            check(tables.getFormat(key.first) ==
                  (format != expected.formats.end() ? format->second : expected.defaultFormat));
            const auto factor = expected.factors.find(name);
            check(tables.getResizeFactor(key.first) == (factor != expected.factors.end() ? factor->second : 1u));
            const auto copy = expected.resized.find(name);
            check(tables.isResizedName(key.first) == (copy != expected.resized.end()));
            if (copy != expected.resized.end()) check(tables.getResizedName(key.first) == copy->second);
        }
    }
    // A name that no section can list falls back to the default, which must be one of the five
    // indexes.
    check(tables.getFormat(LMH::String("\x01never listed")) == expected.defaultFormat);
    check(expected.defaultFormat < 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    cIni document(LMH::String("config/texture.description"), false);
    try {
        document.parse(reinterpret_cast<const char*>(data), size);
    } catch (const Debug::Exception&) {
    }

    // Without a file manager the descriptions read no file and keep no cache.
    cTextureDescriptions tables;
    tables.parse(document);
    tables.enableResize(true);
    const sExpected expected = readPlainly(document);
    checkTables(tables, document, expected);
    // Parsing the same document again must leave every answer as it was.
    tables.parse(document);
    checkTables(tables, document, expected);
    return 0;
}
