// Reading a 1 MB spreadsheet string table into a cXml tree, against bare expat callbacks over
// the same bytes (the parse alone, nothing kept).
#include <benchmark/benchmark.h>

#include <expat.h>

#include <cstddef>
#include <string>

#include "core/Xml.h"

namespace {

// A workbook of three worksheets (id, en, de, fr) as spreadsheet tools write it: indented rows,
// one cell per language, the odd entity and non-ASCII letter.
std::string makeStringTable(std::size_t targetBytes) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    const std::size_t perSheet = targetBytes / 3;
    for (int sheet = 0; sheet < 3; ++sheet) {
        const std::size_t sheetStart = xml.size();
        xml += " <Worksheet ss:Name=\"Sheet" + std::to_string(sheet) + "\">\n  <Table ss:ExpandedColumnCount=\"4\">\n";
        xml += "   <Row>\n    <Cell><Data ss:Type=\"String\">id</Data></Cell>\n"
               "    <Cell><Data ss:Type=\"String\">en</Data></Cell>\n"
               "    <Cell><Data ss:Type=\"String\">de</Data></Cell>\n"
               "    <Cell><Data ss:Type=\"String\">fr</Data></Cell>\n   </Row>\n";
        // The measure includes this sheet's header rows, and the check comes before each row, so
        // each sheet ends at most one row past a third of the target.
        for (int row = 0; xml.size() - sheetStart < perSheet; ++row) {
            const std::string key = "menu.item_" + std::to_string(sheet) + "_" + std::to_string(row);
            xml += "   <Row ss:AutoFitHeight=\"0\">\n";
            xml += "    <Cell><Data ss:Type=\"String\">" + key + "</Data></Cell>\n";
            xml += "    <Cell ss:StyleID=\"s21\"><Data ss:Type=\"String\">Serve the order &amp; collect " +
                   std::to_string(row) + " coins</Data></Cell>\n";
            xml += "    <Cell><Data ss:Type=\"String\">Bestellung servieren und " + std::to_string(row) +
                   " M\xC3\xBCnzen einsammeln</Data></Cell>\n";
            // The "\\n" puts a backslash and an 'n' into the text, two plain characters, not a
            // line break.
            xml += "    <Cell><Data ss:Type=\"String\">Servez la commande\\net gagnez " + std::to_string(row) +
                   " pi\xC3\xA8" "ces</Data></Cell>\n";
            xml += "   </Row>\n";
        }
        xml += "  </Table>\n </Worksheet>\n";
    }
    return xml + "</Workbook>\n";
}

const std::string& table() {
    // Built once on first use. It is called before the timed loop, so building the table is never
    // part of a measurement.
    static const std::string bytes = makeStringTable(1 << 20);
    return bytes;
}

void BM_CXmlDocument(benchmark::State& state) {
    const std::string& bytes = table();
    for (auto _ : state) {
        cXml document;
        // A fresh document on each iteration keeps tree building and teardown inside the timing.
        document.parse(bytes.data(), bytes.size());
        // Reading the child count keeps the compiler from dropping the parse as unused work.
        benchmark::DoNotOptimize(document.getChildCount());
    }
    // Reports throughput: iterations times the table's size.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_CXmlDocument)->Unit(benchmark::kMillisecond);

struct sCounts {
    std::size_t elements = 0;
    std::size_t attributes = 0;
    std::size_t textBytes = 0;
};

void XMLCALL countStart(void* user, const XML_Char*, const XML_Char** attributes) {
    sCounts* counts = static_cast<sCounts*>(user);
    ++counts->elements;
    // Expat passes attributes as name/value pairs ending in a null name, so stepping by two counts
    // each attribute once.
    for (const XML_Char** pair = attributes; pair[0]; pair += 2) ++counts->attributes;
}
// Does nothing; end tags add nothing to the counts.
void XMLCALL countEnd(void*, const XML_Char*) {}
void XMLCALL countText(void* user, const XML_Char*, int length) {
    // Character data arrives without a terminator and may be split over several calls, so only the
    // byte total is kept.
    static_cast<sCounts*>(user)->textBytes += std::size_t(length);
}

void BM_RawExpatCallbacks(benchmark::State& state) {
    const std::string& bytes = table();
    for (auto _ : state) {
        sCounts counts;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, &countStart, &countEnd);
        XML_SetCharacterDataHandler(parser, &countText);
        XML_SetUserData(parser, &counts);
        // The whole table goes in one call marked final. About 1 MB fits the int length expat
        // takes.
        if (XML_Parse(parser, bytes.data(), int(bytes.size()), XML_TRUE) != XML_STATUS_OK) state.SkipWithError("parse");
        // The parser is created and freed on every iteration, so its setup cost is timed, like the
        // document's.
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_RawExpatCallbacks)->Unit(benchmark::kMillisecond);

}  // namespace
