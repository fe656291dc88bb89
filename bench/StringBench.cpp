// The engine string against the standard strings doing the same work in the same run.
// Names pair up as Engine/Std; the lengths are in units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cwchar>
#include <locale>
#include <map>
#include <string>
#include <vector>

#include "core/String.h"

using LMH::String;

namespace {

// ASCII text of n units; `last` replaces the final unit so that two texts differ only there.
std::string asciiText(int n, char last) {
    // Letters step by 7 modulo 26: units 0 to 4 are a, h, o, v, c. With n of 0 the text is empty
    // and `last` is ignored.
    std::string s;
    for (int i = 0; i < n; ++i) s += char('a' + (i * 7) % 26);
    if (n > 0) s.back() = last;
    return s;
}

// ASCII text of n units whose first unit is `first`, otherwise as asciiText.
std::string firstDiffers(int n, char first) {
    // The last unit is 'z' in both texts built this way, so two of them differ at their first unit
    // only.
    std::string s = asciiText(n, 'z');
    if (n > 0) s[0] = first;
    return s;
}

// One 32-bit unit per byte, which matches the text only while every byte is ASCII.
std::u32string widen(const std::string& s) { return std::u32string(s.begin(), s.end()); }

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// Folds A to Z down to a to z; any other unit, including non-ASCII, compares as it is.
char32_t foldAscii(char32_t c) { return (c >= U'A' && c <= U'Z') ? char32_t(c + 32) : c; }

// The standard library's way to compare ignoring ASCII case: mismatch with a folding
// predicate, then order the first differing units.
int compareIgnoreCase(const std::u32string& a, const std::u32string& b) {
    // Only the shared prefix is walked; past it the lengths decide.
    const std::size_t common = std::min(a.size(), b.size());
    auto diff = std::mismatch(a.begin(), a.begin() + common, b.begin(),
                              [](char32_t x, char32_t y) { return foldAscii(x) == foldAscii(y); });
    // "abY" against "ABz" folds to y against z at the third unit, giving -1.
    if (diff.first != a.begin() + common) return foldAscii(*diff.first) < foldAscii(*diff.second) ? -1 : 1;
    // Equal prefixes: the shorter text orders first, so "ab" against "abc" gives -1 and equal
    // lengths give 0.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// ---- copy ----

void Engine_Copy(benchmark::State& state) {
    // Conversion from the standard string happens in setup, so the loop times only the copy.
    const String source(asciiText(int(state.range(0)), 'z'));
    for (auto _ : state) {
        String copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
void Std_Copy(benchmark::State& state) {
    const std::u32string source = widen(asciiText(int(state.range(0)), 'z'));
    for (auto _ : state) {
        std::u32string copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
// 1 to 3 units fit the standard string's own buffer (no allocation to copy); 20 does not.
BENCHMARK(Engine_Copy)->Arg(1)->Arg(2)->Arg(3)->Arg(12)->Arg(20)->Arg(64);
BENCHMARK(Std_Copy)->Arg(1)->Arg(2)->Arg(3)->Arg(12)->Arg(20)->Arg(64);

// ---- compare ----

void Engine_Compare(benchmark::State& state) {
    // The texts differ only in their last unit, y against z, so each compare walks the full
    // length.
    const String a(asciiText(int(state.range(0)), 'y'));
    const String b(asciiText(int(state.range(0)), 'z'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.compare(b));
    }
}
void Std_Compare(benchmark::State& state) {
    const std::u32string a = widen(asciiText(int(state.range(0)), 'y'));
    const std::u32string b = widen(asciiText(int(state.range(0)), 'z'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.compare(b));
    }
}
BENCHMARK(Engine_Compare)->Arg(8)->Arg(32)->Arg(256);
BENCHMARK(Std_Compare)->Arg(8)->Arg(32)->Arg(256);

// Texts that differ at once, as most keys of a map look-up do: the compare's fixed cost.
void Engine_CompareFirstDiffers(benchmark::State& state) {
    // Equal after the first unit, so the result is settled by one unit whatever the length.
    const String a(firstDiffers(int(state.range(0)), 'y'));
    const String b(firstDiffers(int(state.range(0)), 'z'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.compare(b));
    }
}
void Std_CompareFirstDiffers(benchmark::State& state) {
    const std::u32string a = widen(firstDiffers(int(state.range(0)), 'y'));
    const std::u32string b = widen(firstDiffers(int(state.range(0)), 'z'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.compare(b));
    }
}
BENCHMARK(Engine_CompareFirstDiffers)->Arg(1)->Arg(8)->Arg(256);
BENCHMARK(Std_CompareFirstDiffers)->Arg(1)->Arg(8)->Arg(256);

void Engine_CompareIgnoreCase(benchmark::State& state) {
    const String a(asciiText(int(state.range(0)), 'y'));
    const String b(upperAscii(asciiText(int(state.range(0)), 'z')));
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.compare(b, true));
    }
}
void Std_CompareIgnoreCase(benchmark::State& state) {
    const std::u32string a = widen(asciiText(int(state.range(0)), 'y'));
    // Upper-cased, then folded back by compareIgnoreCase, so the texts match up to the last unit:
    // y against z gives -1.
    const std::u32string b = widen(upperAscii(asciiText(int(state.range(0)), 'z')));
    for (auto _ : state) {
        benchmark::DoNotOptimize(compareIgnoreCase(a, b));
    }
}
BENCHMARK(Engine_CompareIgnoreCase)->Arg(8)->Arg(32)->Arg(256);
BENCHMARK(Std_CompareIgnoreCase)->Arg(8)->Arg(32)->Arg(256);

// Ordered-map look-ups, the way ini sections and settings use strings as keys.
std::vector<std::string> mapKeys() {
    std::vector<std::string> keys;
    // 7919 shares no factor with 1000, so i × 7919 % 1000 is distinct for all 200 keys: i = 1
    // gives section_919_max_fps, i = 2 gives section_838_max_fps. The shared prefix makes each
    // compare walk past eight units.
    for (int i = 0; i < 200; ++i) keys.push_back("section_" + std::to_string(i * 7919 % 1000) + "_max_fps");
    return keys;
}

void Engine_MapFind(benchmark::State& state) {
    std::map<String, int> map;
    std::vector<String> probes;
    for (const std::string& k : mapKeys()) {
        map[String(k)] = int(map.size());
        probes.push_back(String(k));  // distinct bodies, so every compare runs its loop
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // Probes cycle in insertion order, so each key is looked up once every 200 iterations and
        // every look-up hits.
        benchmark::DoNotOptimize(map.find(probes[i]));
        i = (i + 1) % probes.size();
    }
}
void Std_MapFind(benchmark::State& state) {
    std::map<std::u32string, int> map;
    std::vector<std::u32string> probes;
    for (const std::string& k : mapKeys()) {
        map[widen(k)] = int(map.size());
        probes.push_back(widen(k));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(probes[i]));
        i = (i + 1) % probes.size();
    }
}
BENCHMARK(Engine_MapFind);
BENCHMARK(Std_MapFind);

// ---- find ----

void Engine_Find(benchmark::State& state) {
    // The needle appears only after the n filler units, so the search runs through the whole
    // haystack of n + 6 units.
    const String hay(asciiText(int(state.range(0)), 'q') + "needle");
    const String needle("needle");
    for (auto _ : state) {
        benchmark::DoNotOptimize(hay.find(needle));
    }
}
void Std_Find(benchmark::State& state) {
    const std::u32string hay = widen(asciiText(int(state.range(0)), 'q') + "needle");
    const std::u32string needle = U"needle";
    for (auto _ : state) {
        benchmark::DoNotOptimize(hay.find(needle));
    }
}
BENCHMARK(Engine_Find)->Arg(64)->Arg(1024);
BENCHMARK(Std_Find)->Arg(64)->Arg(1024);

// ---- UTF-8 round trip ----

std::string utf8Text() {
    // The sentence repeats until the text reaches 400 bytes, so it always ends on a whole
    // sentence.
    std::string s;
    while (s.size() < 400) s += "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x94 20 \xE2\x82\xAC \xF0\x9F\x98\x80 plain ascii text, ";
    return s;
}

void Engine_Utf8RoundTrip(benchmark::State& state) {
    const std::string text = utf8Text();
    for (auto _ : state) {
        // Decoding and encoding both run inside the timed loop; one iteration is a full round
        // trip.
        String decoded = String::fromUtf8(text);
        std::string encoded = decoded.toUtf8();
        benchmark::DoNotOptimize(encoded);
    }
    // Throughput is counted in input UTF-8 bytes per iteration, the same figure as the standard
    // version.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
void Std_Utf8RoundTrip(benchmark::State& state) {
    // The standard library's own converter between UTF-8 and 32-bit units.
    typedef std::codecvt<char32_t, char, std::mbstate_t> Facet;
    // The classic locale's facet, so the conversion does not depend on the environment's locale.
    const Facet& facet = std::use_facet<Facet>(std::locale::classic());
    const std::string text = utf8Text();
    for (auto _ : state) {
        // One unit per input byte is enough, since each decoded unit consumes at least one byte.
        std::u32string decoded(text.size(), U'\0');
        std::mbstate_t in{};
        const char* fromNext = nullptr;
        char32_t* toNext = nullptr;
        facet.in(in, text.data(), text.data() + text.size(), fromNext, &decoded[0], &decoded[0] + decoded.size(),
                 toNext);
        // toNext marks where decoding stopped; the string is cut down to the units actually
        // written.
        decoded.resize(std::size_t(toNext - &decoded[0]));
        // Four bytes per unit is the most UTF-8 needs for one code point, so the output cannot run
        // out of room.
        std::string encoded(decoded.size() * 4, '\0');
        std::mbstate_t out{};
        const char32_t* wideNext = nullptr;
        char* byteNext = nullptr;
        facet.out(out, decoded.data(), decoded.data() + decoded.size(), wideNext, &encoded[0],
                  &encoded[0] + encoded.size(), byteNext);
        // Cut down to the bytes actually written, which byteNext marks.
        encoded.resize(std::size_t(byteNext - &encoded[0]));
        benchmark::DoNotOptimize(encoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(Engine_Utf8RoundTrip);
BENCHMARK(Std_Utf8RoundTrip);

}  // namespace
