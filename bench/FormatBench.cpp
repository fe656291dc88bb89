// LMH::format of a typical message against snprintf into a std::string.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/Format.h"

namespace {

// The numbered placeholders %1% and %2% take name and level; passing level through DoNotOptimize
// each round keeps the compiler from treating it as a constant.
void BM_EngineNumbered(benchmark::State& state) {
    const LMH::String pattern("Player '%1%' reached level %2% of the second world.");
    const LMH::String name("Chef Anna");
    int level = 12;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level);
        LMH::String text = LMH::format(pattern, name, level);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EngineNumbered);

// The same call with printf-style placeholders, so the two pattern styles of LMH::format can be
// compared.
void BM_EnginePrintfStyle(benchmark::State& state) {
    const LMH::String pattern("Player '%s' reached level %d of the second world.");
    const LMH::String name("Chef Anna");
    int level = 12;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level);
        LMH::String text = LMH::format(pattern, name, level);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_EnginePrintfStyle);

// The baseline formats into a stack buffer, then copies into a std::string, so each variant ends
// with an owned string; a negative snprintf result gives an empty string.
void BM_StdSnprintf(benchmark::State& state) {
    const std::string pattern("Player '%s' reached level %d of the second world.");
    const std::string name("Chef Anna");
    int level = 12;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level);
        char buffer[4096];
        int written = std::snprintf(buffer, sizeof(buffer), pattern.c_str(), name.c_str(), level);
        std::string text(buffer, written > 0 ? std::size_t(written) : 0);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_StdSnprintf);

}  // namespace
