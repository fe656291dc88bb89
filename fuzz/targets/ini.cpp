// The ini dialect over arbitrary bytes, parsed once without environment tags (tagged variants
// ignored) and once with them (standard tags of this machine). A format fault is a
// Debug::Exception. Each parse is checked against a plain line-by-line reading built from
// parseLine and selectVariant (the parser scans lines and keeps key weights its own faster way):
// the same document and the same fault, or it is a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "FuzzSupport.h"
#include "core/Device.h"
#include "core/EnvTags.h"
#include "core/Exception.h"
#include "core/Ini.h"

namespace {

struct sOutcome {
    cIni::Sections sections;
    bool fault = false;
};

sOutcome readPlainly(const char* bytes, std::size_t size) {
    sOutcome outcome;
    cIni::Section* current = nullptr;
    bool skipKeys = false;
    cIni::Weights sectionWeights, keyWeights;
    sIniLine line;
    try {
        std::size_t position = 0;
        while (position < size) {
            while (position < size && (bytes[position] == '\r' || bytes[position] == '\n')) ++position;
            if (position == size) break;
            const std::size_t start = position;
            while (position < size && bytes[position] != '\r' && bytes[position] != '\n') ++position;
            cIni::parseLine(bytes, start, position - start, line);
            if (line.kind == sIniLine::kSection) {
                skipKeys = false;
                const int result = cIni::selectVariant(line, sectionWeights);
                if (result == 3) return outcome.fault = true, outcome;
                if (result == 0) {
                    skipKeys = true;
                    continue;
                }
                if (result == 2) outcome.sections.erase(line.name);
                current = &outcome.sections[line.name];
                current->clear();
                keyWeights.clear();
            } else if (line.kind == sIniLine::kKey && !skipKeys) {
                if (!current) return outcome.fault = true, outcome;
                const int result = cIni::selectVariant(line, keyWeights);
                if (result == 3) return outcome.fault = true, outcome;
                if (result != 0) (*current)[line.name] = line.value;
            }
        }
    } catch (const Debug::Exception&) {
        outcome.fault = true;
    }
    return outcome;
}

void parseAndCheck(const char* bytes, std::size_t size) {
    cIni ini(LMH::String("fuzz.ini"), false);
    bool fault = false;
    try {
        ini.parse(bytes, size);
    } catch (const Debug::Exception&) {
        fault = true;  // the document keeps what came before the fault
    }
    const sOutcome expected = readPlainly(bytes, size);
    if (fault != expected.fault || ini.getSections() != expected.sections) std::abort();
    for (const auto& section : ini.getSections()) {
        for (const auto& key : section.second) {
            if (&ini.getValue(section.first, key.first) != &key.second) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static cDevice* device = [] {
        fuzzsupport::silenceLog();
        return new cDevice;
    }();
    (void)device;
    const char* bytes = reinterpret_cast<const char*>(data);

    parseAndCheck(bytes, size);
    std::unique_ptr<cEnvTags> tags(new cEnvTags);
    parseAndCheck(bytes, size);
    return 0;
}
