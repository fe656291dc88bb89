// levelpack OUTPUT.pvk SOURCE...
// Writes one level pack from text sources (see LevelSource.h): the levels of every source, in
// the order given, become the pack's levels 0, 1, ...
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LevelPackWriter.h"
#include "LevelSource.h"

// The whole file is read as raw bytes before the open check, so a source that could not be opened
// yields empty text and is then reported and rejected rather than parsed.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: levelpack OUTPUT.pvk SOURCE...\n");
        return 2;
    }
    std::vector<sLevelData> levels;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad()) {
            std::fprintf(stderr, "levelpack: can't read %s\n", argv[i]);
            return 1;
        }
        std::string error;
        // Every source appends to the same vector, so the pack's level numbers continue across
        // sources in argument order; any parse error stops the tool before anything is written.
        if (!parseLevelSource(text, argv[i], levels, error)) {
            std::fprintf(stderr, "levelpack: %s\n", error.c_str());
            return 1;
        }
    }
    if (levels.empty()) {
        std::fprintf(stderr, "levelpack: the sources hold no level\n");
        return 1;
    }
    // writeLevelPack can fail either by returning false or by throwing; both end with exit status
    // 1.
    try {
        if (!writeLevelPack(levels, argv[1])) {
            std::fprintf(stderr, "levelpack: can't write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelpack: %s\n", e.what());
        return 1;
    }
    std::printf("levelpack: %zu level%s written to %s\n", levels.size(), levels.size() == 1 ? "" : "s", argv[1]);
    return 0;
}
