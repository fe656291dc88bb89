/*
 * Builds a key-to-text table from registered string files. Each file is read as an XML spreadsheet
 * when it exists, otherwise as a binary file with the same name and the extension "rsd". reload
 * clears the table and reads every file in registration order, while addStringFile appends one
 * file and reads only that one. getString looks keys up; an unknown key either throws in strict
 * mode or comes back as its own text. In a spreadsheet a repeated key throws unless the file is an
 * override file, which replaces the earlier text.
 */
#include "core/StringManager.h"

#include <memory>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/FileName.h"
#include "core/Format.h"
#include "core/LogHook.h"
#include "core/Settings.h"
#include "core/StartupConfig.h"
#include "core/Xml.h"

namespace {

// Marks a column that the header row does not name; as an index it is beyond every row, so
// `keyColumn >= cells.size()` skips each row.
const u32 kNoColumn = 0xFFFFFFFFu;

// Gives the text of the cell's "Data" child, or the shared empty string when the cell has none;
// the child name is built only once.
const LMH::String& cellText(const iXml* cell) {
    static const LMH::String data("Data");
    const iXml* value = cell->getChild(data);
    return value ? value->getText() : LMH::String::empty();
}

// Counts in a binary file are never trusted: each read checks the bytes that are left.
bool readU32(ByteBuffer& bytes, u32& value) {
    // Little-endian: bytes 01 02 00 00 give 1 + 2·256 = 513.
    if (bytes.getSize() - bytes.getReadPosition() < 4) return false;
    u8 raw[4];
    bytes.read(raw, 4);
    value = u32(raw[0]) | (u32(raw[1]) << 8) | (u32(raw[2]) << 16) | (u32(raw[3]) << 24);
    return true;
}

// Peeks at the four-byte length without moving the read position and refuses a length larger than
// what follows it: with 10 bytes left, a length of 7 fails because 7 > 10 − 4.
bool readString(ByteBuffer& bytes, LMH::String& text) {
    const u32 left = bytes.getSize() - bytes.getReadPosition();
    if (left < 4) return false;
    const u8* p = bytes.getData() + bytes.getReadPosition();
    const u32 length = u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
    if (length > left - 4) return false;
    text.clear();  // readString leaves the target as it was for an empty string
    bytes.readString(text);
    return true;
}

// Entries read before the reported position stay in the table.
void logDamaged(const LMH::String& fileName, const ByteBuffer& bytes) {
    Debug::logLine("logic", LEVEL_ERROR,
                   LMH::format(LMH::String("String file %1% is damaged at byte %2%, the rest is not read"), fileName,
                               bytes.getReadPosition()));
}

}  // namespace

cStringManager::cStringManager() {
    if (iSettings* settings = iSettings::getInstance()) {
        // A missing or unreadable value keeps strict mode on.
        LMH::fromString(settings->get(LMH::String("Game"), LMH::String("str_mode")), m_strict);
    }
    m_files.push_back(sStringFile{LMH::String("xml/strings.xml"), false});
    reload();
}

cStringManager::~cStringManager() {}

// An empty key counts as present, just as getString answers it with an empty string instead of
// throwing.
bool cStringManager::hasString(const LMH::String& key) const {
    return key.isEmpty() || m_table.find(key) != m_table.end();
}

LMH::String cStringManager::getString(const LMH::String& key) const {
    if (key.isEmpty()) return LMH::String();
    Table::const_iterator it = m_table.find(key);
    if (it != m_table.end()) return it->second;
    // Outside strict mode the key itself is the text, so a missing entry shows on screen as its
    // key.
    if (m_strict) throw Debug::Exception("String table key '" + key + "' is not found.");
    return key;
}

void cStringManager::reload() {
    // Files are read in registration order, so the results of override files come out the same on
    // every reload.
    m_table.clear();
    for (const sStringFile& file : m_files) loadStringFile(file);
}

void cStringManager::addStringFile(const LMH::String& fileName, bool override) {
    // Names are compared exactly, so one file registered twice under one spelling is read only
    // once.
    for (const sStringFile& file : m_files) {
        if (file.name == fileName) return;
    }
    m_files.push_back(sStringFile{fileName, override});
    // Copied: a later registration may move the list.
    const sStringFile added = m_files.back();
    // Only the new file is read; an override file replaces texts that the earlier files already
    // gave.
    loadStringFile(added);
}

void cStringManager::loadStringFile(const sStringFile& file) {
    iFileManager* files = iFileManager::getInstance();
    // An unset language reads English.
    LMH::String language = cPlatformConfig::getLanguage();
    if (language.isEmpty()) language = "en";
    // When the XML file exists, the binary file is never looked at.
    if (files->exists(file.name)) {
        cXml document(file.name);
        readSpreadsheet(document, file.name, file.override, language, m_table);
        return;
    }
    const LMH::String binaryName = changeExtension(file.name, LMH::String("rsd"));
    if (files->exists(binaryName)) {
        ByteBuffer bytes;
        std::unique_ptr<iFile> binary = files->openFileWithRetries(binaryName, 0);
        if (binary) {
            std::vector<u8> content(binary->getSize());
            // A short read keeps only `got` bytes, so a truncated file shows up later as damage
            // instead of as garbage.
            const u32 got = content.empty() ? 0 : binary->read(content.data(), u32(content.size()));
            // The file is closed before parsing begins.
            binary.reset();
            bytes.append(content.data(), got);
            readBinary(bytes, file.name, language, m_table);
            return;
        }
    }
    Debug::logLine("game", LEVEL_WARNING, LMH::format(LMH::String("String file %1% is not exists"), file.name));
}

void cStringManager::readSpreadsheet(const iXml& document, const LMH::String& fileName, bool override,
                                     const LMH::String& language, Table& table) {
    const LMH::String worksheetName("Worksheet"), tableName("Table"), rowName("Row"), cellName("Cell");
    const LMH::String idHeader("id"), englishHeader("en"), sheetNameAttribute("ss:Name");
    const LMH::String escapedBreak("\\n"), lineBreak("\n");

    std::vector<iXml*> sheets;
    document.getChildren(worksheetName, sheets);
    std::vector<iXml*> rows;
    std::vector<iXml*> cells;
    for (const iXml* sheet : sheets) {
        rows.clear();
        if (const iXml* sheetTable = sheet->getChild(tableName)) sheetTable->getChildren(rowName, rows);

        // The header row: the keys must be headed "id" in the first column.
        u32 keyColumn = kNoColumn, englishColumn = kNoColumn, languageColumn = kNoColumn;
        // Example: with headers id, en, de and language "de", the key column is 0, English is 1
        // and the language column is 2; with "en" both point at 1. A later column with the same
        // header wins.
        if (!rows.empty()) {
            cells.clear();
            rows[0]->getChildren(cellName, cells);
            for (u32 column = 0; column < cells.size(); ++column) {
                const LMH::String& header = cellText(cells[column]);
                if (column == 0 && header == idHeader) keyColumn = 0;
                if (header == englishHeader) englishColumn = column;
                if (column != 0 && header == language) languageColumn = column;
            }
        }
        if (languageColumn == kNoColumn) {
            if (englishColumn == kNoColumn) {
                throw Debug::Exception("Default local language is not found in '" + fileName + "' in worksheet '" +
                                       sheet->getAttribute(sheetNameAttribute) + "'.\n");
            }
            // An override file that lacks the current language is skipped rather than read in
            // English, so its English never replaces the current language's texts already in the
            // table.
            if (override && language != englishHeader) {
                Debug::logLine("logic", LEVEL_WARNING,
                               "Current local " + language + " is not found in overaid sting file " + fileName);
                continue;
            }
            languageColumn = englishColumn;
        }

        // Row 0 is the header and is never stored.
        for (size_t row = 1; row < rows.size(); ++row) {
            cells.clear();
            rows[row]->getChildren(cellName, cells);
            // Without a key column every key is empty and every row is skipped.
            if (keyColumn >= cells.size()) continue;
            const LMH::String& key = cellText(cells[keyColumn]);
            if (key.isEmpty()) continue;
            LMH::String text;
            // A row too short for the language column stores an empty text; a literal backslash
            // followed by n becomes a line break.
            if (languageColumn < cells.size()) text = cellText(cells[languageColumn]).replaceAll(escapedBreak, lineBreak);
            std::pair<Table::iterator, bool> added = table.emplace(key, text);
            if (!added.second) {
                // Throwing here leaves the table with the entries read so far.
                if (!override) {
                    throw Debug::Exception("String table key '" + key + "' already exists.\n" +
                                           "Failed to add it from file: " + fileName);
                }
                added.first->second = text;
            }
        }
    }
}

void cStringManager::readBinary(ByteBuffer& bytes, const LMH::String& fileName, const LMH::String& language,
                                Table& table) {
    // Layout: the language code, a u32 count, then that many pairs of key and text, each as a
    // length-prefixed string.
    LMH::String code;
    if (!readString(bytes, code)) {
        logDamaged(fileName, bytes);
        return;
    }
    // A file in another language is accepted only when its code is "en"; any other code throws.
    if (code != language) {
        Debug::logLine("logic", LEVEL_WARNING, "Current local " + language + " is not found in string file " + fileName);
        Debug::logLine("logic", LEVEL_WARNING, LMH::String("Trying to read default 'en' local. "));
        if (code != LMH::String("en")) {
            throw Debug::Exception("Default 'en' language is not found in '" + fileName + "'.\n");
        }
    }
    u32 count = 0;
    if (!readU32(bytes, count)) {
        logDamaged(fileName, bytes);
        return;
    }
    // Every entry takes at least eight bytes, so a false count ends with the bytes, not after it.
    LMH::String key, text;
    for (u32 i = 0; i < count; ++i) {
        if (!readString(bytes, key) || !readString(bytes, text)) {
            logDamaged(fileName, bytes);
            return;
        }
        // The first text of a key stays.
        table.emplace(key, text);
    }
}

LMH::String getText(const LMH::String& key) {
    // Before the string manager exists (or after it is gone) a text shows as its key.
    iStringManager* strings = iStringManager::getInstance();
    // In strict mode this throws for a key that the table lacks.
    return strings ? strings->getString(key) : key;
}
