/*
 * Unescapes the command line once, splits it into options stored under lower-cased names, and
 * lower-cases each requested name the same way when looking it up.
 */
#include "core/CommandLine.h"

#include "host/HostCommandLine.h"

namespace {

// Every unit with code 32 or below counts as a blank, so tabs, newlines and other control
// characters separate tokens just as spaces do.
bool isBlank(LMH::Unit unit) { return u32(unit) <= 32; }

}  // namespace

cCommandLine::cCommandLine(const LMH::String& commandLine)
    : m_text(commandLine.replaceAll(LMH::String("\\\""), LMH::String("\""))) {
    parse();
}

cCommandLine::~cCommandLine() {}

bool cCommandLine::hasOption(const LMH::String& name) const { return m_options.count(name.toLower()) != 0; }

const LMH::String& cCommandLine::getOption(const LMH::String& name) const {
    const auto found = m_options.find(name.toLower());
    return found == m_options.end() ? LMH::String::empty() : found->second;
}

LMH::String cCommandLine::fromArguments(int argc, const char* const* argv) {
    return LMH::String::fromUtf8(Host::joinCommandLine(argc, argv));
}

void cCommandLine::parse() {
    const LMH::String& text = m_text;
    const u32 n = text.length();
    u32 p = 0;
    u32 tokenIndex = 0;
    while (true) {
        while (p < n && isBlank(text[p])) ++p;
        // An '=' where a name should start ends the whole parse.
        if (p >= n || text[p] == '=') break;
        const u32 nameStart = p;
        while (p < n && !isBlank(text[p]) && text[p] != '=') ++p;
        // Blanks around '=' are skipped on both sides, so "-Width = 5" gives the name "-width" and
        // the value "5".
        const LMH::String name = text.substr(nameStart, p - nameStart).toLower();
        while (p < n && isBlank(text[p])) ++p;
        LMH::String value;
        if (p < n && text[p] == '=') {
            ++p;
            while (p < n && isBlank(text[p])) ++p;
            if (p < n && text[p] == '"') {
                const u32 valueStart = ++p;
                while (p < n && text[p] != '"') ++p;
                value = text.substr(valueStart, p - valueStart);
                if (p < n) ++p;  // the closing quote
            } else {
                const u32 valueStart = p;
                while (p < n && !isBlank(text[p])) ++p;
                value = text.substr(valueStart, p - valueStart);
            }
        }
        // A repeated name keeps its first value and its first token index.
        if (m_options.find(name) == m_options.end()) {
            m_options.emplace(name, value);
            m_order.emplace(tokenIndex, name);
        }
        // Every token advances the index, duplicates included, so indexes in m_order can have
        // gaps.
        ++tokenIndex;
    }
}
