#pragma once
// Localised texts by key in the current language, read from spreadsheet xml files (one column
// per language) or, when such a file is absent, from its binary ".rsd" form.
#include <map>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/Singleton.h"
#include "core/String.h"

class iXml;

class iStringManager : public Singleton<iStringManager> {
public:
    virtual ~iStringManager() {}
    // True for an empty key or a key in the table.
    virtual bool hasString(const LMH::String& key) const = 0;
    // Empty for an empty key; the key's text; for an unknown key, Debug::Exception in strict
    // mode, else the key itself.
    virtual LMH::String getString(const LMH::String& key) const = 0;
    // Empties the table and loads every registered file again, in registration order.
    virtual void reload() = 0;
    // Registers a file not registered yet (exact name) and loads it. In an override file a key
    // already in the table takes the new text instead of being an error.
    virtual void addStringFile(const LMH::String& fileName, bool override) = 0;
};

class cStringManager : public iStringManager {
public:
    typedef std::map<LMH::String, LMH::String> Table;

    // Strict mode from the setting "Game"/"str_mode" (on when missing); registers and loads
    // "xml/strings.xml".
    cStringManager();
    ~cStringManager() override;

    bool hasString(const LMH::String& key) const override;
    LMH::String getString(const LMH::String& key) const override;
    void reload() override;
    void addStringFile(const LMH::String& fileName, bool override) override;

    bool isStrict() const { return m_strict; }

    // The readers of one file's content, for a file named fileName and the language code
    // language. A spreadsheet document: throws on a worksheet with neither the language nor
    // "en", and on a key already in the table unless override is set.
    static void readSpreadsheet(const iXml& document, const LMH::String& fileName, bool override,
                                const LMH::String& language, Table& table);
    // A binary file: throws when it holds neither the language nor "en"; damaged content ends
    // the reading with a line on the "logic" log, keeping the entries read before it.
    static void readBinary(ByteBuffer& bytes, const LMH::String& fileName, const LMH::String& language,
                           Table& table);

private:
    struct sStringFile {
        LMH::String name;
        bool override;
    };

    void loadStringFile(const sStringFile& file);

    Table m_table;
    bool m_strict = true;
    std::vector<sStringFile> m_files;
};

// The text of a key in the current language (the string manager's getString).
LMH::String getText(const LMH::String& key);
