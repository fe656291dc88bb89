// Parsing a 1 MB ini document: cIni (tagged variants weighed, an ordered document built) against
// inih over the same bytes (inih only calls back; a second inih run also stores every value in
// std::map, the least a caller of it would do).
#include <benchmark/benchmark.h>

#include <ini.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/Device.h"
#include "core/EnvTags.h"
#include "core/Ini.h"

namespace {

// Sections of 24 keys with comments, quoted values, bare words and tagged variants; lines stay
// below inih's line limit.
std::string makeDocument(std::size_t targetSize) {
    std::string text;
    text.reserve(targetSize + 4096);
    char line[256];
    for (int section = 0; text.size() < targetSize; ++section) {
        std::snprintf(line, sizeof(line), "// panel %d\r\n[panel_%04d]\r\n", section, section);
        text += line;
        for (int key = 0; key < 24; ++key) {
            switch (key % 6) {
            case 0:
                std::snprintf(line, sizeof(line), "position_%d = %d,%d\r\n", key, section * 3, key * 7);
                break;
            case 1:
                std::snprintf(line, sizeof(line), "texture_%d = \"textures/ui/panel_%d.png\" // atlas\r\n", key, key);
                break;
            case 2:
                std::snprintf(line, sizeof(line), "\tcaption_%d\t=\tstr_panel_caption_%d\r\n", key, section);
                break;
            case 3:
                std::snprintf(line, sizeof(line), "size_%d = 120,48\r\nsize_%d(pc) = 160,64\r\n", key, key);
                break;
            case 4:
                std::snprintf(line, sizeof(line), "visible_%d(win) = 0\r\nvisible_%d = 1\r\n", key, key);
                break;
            default:
                std::snprintf(line, sizeof(line), "font_%d(~touch) = font_small\r\n", key);
                break;
            }
            text += line;
        }
        text += "\r\n";
    }
    return text;
}

const std::string& document() {
    static const std::string text = makeDocument(1 << 20);
    return text;
}

// Environment tags of this machine, made once for the whole run.
void ensureTags() {
    static cDevice* device = new cDevice;
    static cEnvTags* tags = new cEnvTags;
    (void)device;
    (void)tags;
}

void BM_cIni(benchmark::State& state) {
    ensureTags();
    const std::string& text = document();
    for (auto _ : state) {
        cIni ini(LMH::String("bench.ini"), false);
        ini.parse(text.data(), text.size());
        benchmark::DoNotOptimize(ini.getSections().size());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(text.size()));
}
BENCHMARK(BM_cIni)->Unit(benchmark::kMillisecond);

int countValue(void* user, const char*, const char*, const char* value) {
    *static_cast<std::size_t*>(user) += value[0] != 0;
    return 1;
}

void BM_inih(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        std::size_t values = 0;
        ini_parse_string(text.c_str(), &countValue, &values);
        benchmark::DoNotOptimize(values);
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(text.size()));
}
BENCHMARK(BM_inih)->Unit(benchmark::kMillisecond);

typedef std::map<std::string, std::map<std::string, std::string>> StdDocument;

int storeValue(void* user, const char* section, const char* name, const char* value) {
    (*static_cast<StdDocument*>(user))[section][name] = value;
    return 1;
}

void BM_inihIntoStdMap(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        StdDocument document;
        ini_parse_string(text.c_str(), &storeValue, &document);
        benchmark::DoNotOptimize(document.size());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(text.size()));
}
BENCHMARK(BM_inihIntoStdMap)->Unit(benchmark::kMillisecond);

}  // namespace
