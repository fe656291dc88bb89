#pragma once
// Ini documents: sections of keys with string values, read once, whole. Names are
// case-sensitive; text is taken byte for byte.
//
// The dialect: "//" starts a comment outside double quotes; blanks and one quote at each end of
// a name or value are dropped; "[name]" opens a section; the first '=' splits key and value; a
// bare word is a key with an empty value. A section or key may be given several times with
// environment tags, "[name(pc, de)]" or "key(~touch) = v"; the variant whose tags hold and
// weigh most is kept (weights from EnvTags::matchTags).
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/File.h"
#include "core/Resource.h"
#include "core/String.h"
#include "core/Types.h"

class iIni {
public:
    virtual ~iIni() {}
    // The document's file name.
    virtual const LMH::String& getName() const = 0;
    // The stored value; the shared empty string when the section or key is absent.
    virtual const LMH::String& getValue(const LMH::String& section, const LMH::String& key) const = 0;
    virtual bool hasSection(const LMH::String& section) const = 0;
    virtual bool hasKey(const LMH::String& section, const LMH::String& key) const = 0;
    // Append in map (name) order; the list is not cleared first.
    virtual void getSectionNames(std::vector<LMH::String>& list) const = 0;
    virtual void getKeyNames(const LMH::String& section, std::vector<LMH::String>& list) const = 0;
};

// One parsed line.
struct sIniLine {
    enum eKind : u32 { kNothing = 0, kSection = 1, kKey = 2 };
    u32 kind = kNothing;
    LMH::String name;
    LMH::String value;
    std::set<LMH::String> tags;
};

class cIni : public iResource, public iIni {
public:
    typedef std::map<LMH::String, LMH::String> Section;
    typedef std::map<LMH::String, Section> Sections;
    typedef std::map<LMH::String, i32> Weights;

    // With load set, opens the file through the file manager and parses it: a missing file or
    // a format fault throws Debug::Exception. Without, the document stays empty until reload.
    cIni(const LMH::String& fileName, bool load);
    ~cIni() override;
    cIni(const cIni&) = delete;
    cIni& operator=(const cIni&) = delete;

    u32 getType() const override { return 3; }
    const LMH::String& getName() const override { return m_fileName; }
    // Empties the document, then opens and parses the file again.
    void reload() override;
    void onDeviceLost() override {}
    void onDeviceReset() override {}

    const LMH::String& getValue(const LMH::String& section, const LMH::String& key) const override;
    bool hasSection(const LMH::String& section) const override;
    bool hasKey(const LMH::String& section, const LMH::String& key) const override;
    void getSectionNames(std::vector<LMH::String>& list) const override;
    void getKeyNames(const LMH::String& section, std::vector<LMH::String>& list) const override;

    // Reads the whole file and parses it into the document; a null file changes nothing.
    // A format fault throws Debug::Exception; what was stored before it stays.
    void parse(std::unique_ptr<iFile> file);
    // The same over bytes in memory.
    void parse(const char* bytes, std::size_t size);

    const Sections& getSections() const { return m_sections; }

    // Parses one line (without its line break) into line.
    static void parseLine(const char* bytes, std::size_t start, std::size_t length, sIniLine& line);
    // The same for a line whose comment is already cut off: [begin, end).
    static void parseContent(const char* bytes, std::size_t begin, std::size_t end, sIniLine& line);
    // Blanks and tabs off both ends of [begin, end); a double quote met at either end is dropped
    // and stops that end.
    static void trimIniToken(const char* bytes, std::size_t& begin, std::size_t& end);
    // Splits the name "name(tag, tag)" in [begin, end) into the line's name and tags.
    static void parseTaggedName(const char* bytes, std::size_t begin, std::size_t end, sIniLine& line);
    // Weighs the line against the variants kept so far (weights, by name): 0 ignore it, 1 first
    // of its name, 2 heavier than the one kept, 3 as heavy.
    static int selectVariant(const sIniLine& line, Weights& weights);
    // The weight of the line's variant: 0 untagged; -1 when it is to be ignored (its tags do
    // not hold, or no environment tags exist).
    static i32 variantWeight(const sIniLine& line);
    // 0, 2 or 3 as in selectVariant for a name that has a kept variant.
    static int compareWeights(i32 weight, i32 keptWeight);

private:
    LMH::String m_fileName;
    Sections m_sections;
};
