// String tables from outside bytes, read both as a binary string file and as a spreadsheet
// xml file: damaged content ends the reading or throws the engine's exception, and a count in
// the file never makes the reader allocate or loop beyond the bytes present.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/ByteBuffer.h"
#include "core/Exception.h"
#include "core/StringManager.h"
#include "core/Xml.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::silenceLog();
    if (size > 0xFFFFFFFFu) return 0;

    const LMH::String language("de");
    {
        ByteBuffer bytes;
        bytes.append(data, u32(size));
        cStringManager::Table table;
        try {
            cStringManager::readBinary(bytes, LMH::String("fuzz.rsd"), language, table);
        } catch (const Debug::Exception&) {
        }
        // The language code and the count take 8 bytes, each entry at least 8 more.
        check(size < 8 ? table.empty() : table.size() <= (size - 8) / 8);
        check(bytes.getReadPosition() <= bytes.getSize());
    }

    for (int override = 0; override < 2; ++override) {
        cXml document;
        try {
            document.parse(reinterpret_cast<const char*>(data), size);
        } catch (const Debug::Exception&) {
        }
        cStringManager::Table table;
        try {
            cStringManager::readSpreadsheet(document, LMH::String("fuzz.xml"), override != 0, language, table);
        } catch (const Debug::Exception&) {
        }
        for (const auto& entry : table) check(!entry.first.isEmpty());
    }
    return 0;
}
