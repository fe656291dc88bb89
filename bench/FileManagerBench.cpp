// Reading a whole asset set through the file manager against plain POSIX reads of the same
// bytes, loose and packed; and the start-up index build over 10,000 files against a plain
// directory walk into a std::map. Pairs are named Engine/Plain.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FileManager.h"
#include "core/PackFile.h"
#include "core/RealFile.h"
#include "core/StartupConfig.h"
#include "packwriter/PackWriter.h"

namespace fs = std::filesystem;

namespace {

// The same key goes to setPackKey and to each cPackWriter, so the packs written here can be opened
// by the managers built from this set.
const char kKey[] = "bench-key-0123456";
const int kFiles = 800;         // sizes 4 KiB .. 128 KiB, about 52 MB in all
const int kPacks = 5;
// Files are spread by i % 100, so each of the 100 folders gets 100 of them.
const int kIndexFiles = 10000;  // small files in 100 folders

// Three trees under one temporary root: "loose" holds the files as they are, "packed" holds the
// same bytes split over the packs, and "index" holds only the tiny files for the index build.
struct sAssetSet {
    std::string root;
    std::vector<std::string> names;       // virtual names
    std::vector<std::string> loosePaths;  // the same files on disk
    // For each file, the pack (i % kPacks) that holds it, so the plain packed read picks the
    // matching archive entry and descriptor.
    std::vector<int> packOf;
    // Sizes the shared read buffer so that any one file fits in it.
    u32 largest = 0;
    u64 totalBytes = 0;

    // The XDG variables are set before any manager exists, so user folders go under the temporary
    // root, and a failed mkdtemp aborts rather than writing elsewhere.
    sAssetSet() {
        char pattern[] = "/tmp/pv_fmbench_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        root = pattern;
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        setPackKey(LMH::String(kKey));
        // Each tree gets the same two config files, so whichever tree a manager is pointed at
        // carries them.
        for (const char* tree : {"loose", "packed", "index"}) {
            writeFile(root + "/" + tree + "/config/app.path", "Plattervale");
            writeFile(root + "/" + tree + "/config/config.ini", "[Game]\nlanguage = en\n");
        }
        std::vector<std::unique_ptr<cPackWriter>> writers;
        for (int p = 0; p < kPacks; ++p) writers.emplace_back(new cPackWriter(kKey));
        for (int i = 0; i < kFiles; ++i) {
            // i = 31 gives 4096 * 32 = 131072, the largest size, and the 800 files make 25 rounds
            // of 4096 * 528, so 54,067,200 bytes in all.
            const u32 size = 4096u * u32(1 + i % 32);
            std::string bytes(size, '\0');
            // The pattern mixes the byte position with the file index, so no two files of the same
            // size hold the same bytes.
            for (u32 b = 0; b < size; ++b) bytes[b] = char((b * 31 + i) & 0xFF);
            // Virtual names are spread over 20 folders, set0 to set19, by i % 20.
            const std::string name = "data/set" + std::to_string(i % 20) + "/file" + std::to_string(i) + ".bin";
            names.push_back(name);
            loosePaths.push_back(root + "/loose/" + name);
            writeFile(loosePaths.back(), bytes);
            packOf.push_back(i % kPacks);
            writers[size_t(i % kPacks)]->add(LMH::String(name.c_str()), std::vector<u8>(bytes.begin(), bytes.end()));
            largest = std::max(largest, size);
            totalBytes += size;
        }
        for (int p = 0; p < kPacks; ++p) {
            // Every packed benchmark reads these files, so a failed write aborts the whole run.
            if (!writers[size_t(p)]->writeFile(packPath(p))) std::abort();
        }
        for (int i = 0; i < kIndexFiles; ++i) {
            writeFile(root + "/index/folder" + std::to_string(i % 100) + "/Item" + std::to_string(i) + ".png", "x");
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~sAssetSet() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string packPath(int p) const { return root + "/packed/pack" + std::to_string(p) + ".fqk"; }

    static void writeFile(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream is flushed and closed at the end of this statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // This rewrites the shared startup config, which stays pointed at the last tree asked for.
    std::unique_ptr<cFileManager> manager(const char* tree) const {
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String((root + "/" + tree).c_str());
        return std::unique_ptr<cFileManager>(new cFileManager(LMH::String("fqk")));
    }
};

// Built on first use and kept until exit, so the costly setup is shared by all benchmarks and
// always falls outside their timed loops.
sAssetSet& assets() {
    static sAssetSet set;
    return set;
}

// Names are converted to LMH::String before timing, so each iteration only opens and fully reads
// all 800 files through the manager.
void readThroughManager(benchmark::State& state, const char* tree) {
    sAssetSet& set = assets();
    std::unique_ptr<cFileManager> files = set.manager(tree);
    std::vector<LMH::String> names;
    for (const std::string& name : set.names) names.emplace_back(name.c_str());
    std::vector<char> buffer(set.largest);
    for (auto _ : state) {
        for (const LMH::String& name : names) {
            std::unique_ptr<iFile> file = files->open(name, 0);
            const u32 size = file->getSize();
            benchmark::DoNotOptimize(file->read(buffer.data(), size));
        }
        benchmark::ClobberMemory();
    }
    // The bytes figure is counted, not measured: iterations times the set's total.
    state.SetBytesProcessed(i64(state.iterations()) * i64(set.totalBytes));
}

void BM_LooseRead_Engine(benchmark::State& state) { readThroughManager(state, "loose"); }
BENCHMARK(BM_LooseRead_Engine)->Unit(benchmark::kMillisecond);

// Size comes from fstat on the open descriptor, then the whole file is read with one read call.
void BM_LooseRead_Plain(benchmark::State& state) {
    sAssetSet& set = assets();
    std::vector<char> buffer(set.largest);
    for (auto _ : state) {
        for (const std::string& path : set.loosePaths) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            struct stat info;
            fstat(fd, &info);
            benchmark::DoNotOptimize(::read(fd, buffer.data(), size_t(info.st_size)));
            ::close(fd);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(set.totalBytes));
}
BENCHMARK(BM_LooseRead_Plain)->Unit(benchmark::kMillisecond);

void BM_PackedRead_Engine(benchmark::State& state) { readThroughManager(state, "packed"); }
BENCHMARK(BM_PackedRead_Engine)->Unit(benchmark::kMillisecond);

// The same byte ranges read straight out of the open pack files, without names or unmasking.
void BM_PackedRead_Plain(benchmark::State& state) {
    // The archives are used only before timing, to find each entry's offset and size; the timed
    // loop is bare pread calls.
    sAssetSet& set = assets();
    std::vector<std::unique_ptr<cPackArchive>> packs;
    for (int p = 0; p < kPacks; ++p) {
        std::unique_ptr<iFile> file(new cRealFile(LMH::String(set.packPath(p).c_str()), 0));
        packs.emplace_back(new cPackArchive(std::move(file), LMH::String(("pack" + std::to_string(p) + ".fqk").c_str())));
    }
    std::vector<sPackEntry> entries;
    for (size_t i = 0; i < set.names.size(); ++i) {
        entries.push_back(packs[size_t(set.packOf[i])]->openEntry(LMH::String(set.names[i].c_str())));
    }
    std::vector<int> fds;
    for (int p = 0; p < kPacks; ++p) fds.push_back(::open(set.packPath(p).c_str(), O_RDONLY));
    std::vector<char> buffer(set.largest);
    for (auto _ : state) {
        for (size_t i = 0; i < set.names.size(); ++i) {
            const sPackEntry& entry = entries[i];
            // pread reads at the entry's offset without moving the descriptor's position, so no
            // seek is needed between entries of one pack.
            benchmark::DoNotOptimize(::pread(fds[size_t(set.packOf[i])], buffer.data(), entry.size, off_t(entry.offset)));
        }
        benchmark::ClobberMemory();
    }
    for (int fd : fds) ::close(fd);
    state.SetBytesProcessed(i64(state.iterations()) * i64(set.totalBytes));
}
BENCHMARK(BM_PackedRead_Plain)->Unit(benchmark::kMillisecond);

// Each iteration builds a complete manager, so the time includes its index over the 10,000 files.
void BM_IndexBuild10k_Engine(benchmark::State& state) {
    sAssetSet& set = assets();
    for (auto _ : state) {
        std::unique_ptr<cFileManager> files = set.manager("index");
        benchmark::DoNotOptimize(files.get());
    }
}
BENCHMARK(BM_IndexBuild10k_Engine)->Unit(benchmark::kMillisecond);

// Keys are lowercased relative paths mapped to the path as found: "folder3/Item3.png" is stored
// under "folder3/item3.png".
void BM_IndexBuild10k_Plain(benchmark::State& state) {
    sAssetSet& set = assets();
    const std::string root = set.root + "/index/";
    for (auto _ : state) {
        std::map<std::string, std::string> index;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            // Directories met by the recursive walk are skipped.
            if (!entry.is_regular_file()) continue;
            std::string relative = entry.path().string().substr(root.size());
            std::string key = relative;
            for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
            index.emplace(std::move(key), std::move(relative));
        }
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_IndexBuild10k_Plain)->Unit(benchmark::kMillisecond);

}  // namespace
