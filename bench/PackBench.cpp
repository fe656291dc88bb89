// Reading pack entries through cPackedFile against plain pread() calls for the same bytes of the
// same file, in the same run; and opening a 10,000-entry pack index against reading its bytes
// into a std::map. The packs are written with the pack writer into a temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/PackFile.h"
#include "core/RealFile.h"
#include "packwriter/PackWriter.h"

namespace fs = std::filesystem;

namespace {

// The writer and setPackKey both take this key, so the packs written here open with the same key
// they were written with.
const char kBenchKey[] = "BenchPackKey-0001";

// A read-only iFile over a descriptor, seeking and reading as a file on disk does.
class cDescriptorFile : public iFile {
public:
    // Opened read-only; the benchmark aborts if the file cannot be opened.
    explicit cDescriptorFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (m_fd < 0) std::abort();
    }
    ~cDescriptorFile() override { ::close(m_fd); }
    // Seeks to the end for the size, then back to where it was, so asking the size never moves the
    // read position.
    u32 getSize() override {
        const off_t here = ::lseek(m_fd, 0, SEEK_CUR);
        const off_t end = ::lseek(m_fd, 0, SEEK_END);
        ::lseek(m_fd, here, SEEK_SET);
        return u32(end);
    }
    u32 seek(i32 offset, int origin) override {
        // Origin 1 means from the current position, 2 from the end, and any other value from the
        // start.
        const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
        return u32(::lseek(m_fd, offset, whence));
    }
    u32 tell() override { return u32(::lseek(m_fd, 0, SEEK_CUR)); }
    bool isEof() override { return tell() == getSize(); }
    // Reading strings, writing, flush, truncate and checksum do nothing and report 0, since the
    // pack is only read.
    u32 readString(LMH::String&) override { return 0; }
    // A failed read reports 0 bytes, the same as the end of the file.
    u32 read(void* buffer, u32 count) override {
        const ssize_t n = ::read(m_fd, buffer, count);
        return n < 0 ? 0 : u32(n);
    }
    u32 writeString(const LMH::String&) override { return 0; }
    u32 write(const void*, u32) override { return 0; }
    void flush() override {}
    void truncate() override {}
    u32 getChecksum() override { return 0; }

private:
    int m_fd;
};

// Both packs, written into a fresh temporary folder that is removed with the folder's contents
// when this is destroyed.
struct sBenchPacks {
    fs::path folder;
    std::string content;  // ~6 MB in 48 entries of 16 KB to 240 KB
    std::string index;    // 10,000 small entries
    std::vector<LMH::String> names;
    std::vector<sPackEntry> records;

    sBenchPacks() {
        std::string pattern = (fs::temp_directory_path() / "packbench-XXXXXX").string();
        if (!::mkdtemp(&pattern[0])) std::abort();
        folder = pattern;
        content = (folder / "content.fqk").string();
        index = (folder / "index.fqk").string();

        cPackWriter writer(kBenchKey);
        for (u32 i = 0; i < 48; ++i) {
            // Entry sizes cycle through 15 steps of 16 KB: entry 0 is 16384 bytes and entry 14 is
            // 15 × 16384 = 245760 bytes (240 KB); entry 15 starts again at 16 KB.
            std::vector<u8> bytes(16384 + (i % 15) * 16384);
            for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = u8(k * 13 + i);
            writer.add(LMH::String::format("sounds/Track%02u.ogg", i), std::move(bytes));
        }
        cPackWriter many(kBenchKey);
        // 10,000 names spread over 60 folders, each entry holding 24 copies of one byte.
        for (u32 i = 0; i < 10000; ++i)
            many.add(LMH::String::format("textures/Level%02u/Sprite_%05u.png", i % 60, i), std::vector<u8>(24, u8(i)));
        if (!writer.writeFile(content) || !many.writeFile(index)) std::abort();

        // The key is set before the archive opens, because the archive reads the index with it.
        setPackKey(LMH::String(kBenchKey));
        cPackArchive pack(std::make_unique<cDescriptorFile>(content), LMH::String("data/content.fqk"));
        // Offsets and sizes are taken from the pack itself, so the pread baseline reads exactly
        // the bytes cPackedFile reads.
        names = pack.names();
        for (const LMH::String& name : names) records.push_back(pack.openEntry(name));
    }
    ~sBenchPacks() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

sBenchPacks& packs() {
    // Built on the first call and shared by every benchmark, so the packs are written once per
    // process.
    static sBenchPacks instance;
    return instance;
}

// The content pack's entry bytes, reported per iteration as bytes processed.
u64 totalBytes() {
    u64 total = 0;
    for (const sPackEntry& r : packs().records) total += r.size;
    return total;
}

// ---- every entry of the content pack; range(0) is the piece size, 0 = the whole entry ----

// The pack is opened over a cRealFile, as the file manager opens it.
void Packed_ReadEveryEntry(benchmark::State& state) {
    sBenchPacks& p = packs();
    cPackArchive pack(std::make_unique<cRealFile>(LMH::String::fromUtf8(p.content), 0),
                      LMH::String("data/content.fqk"));
    // 256 KB holds the largest entry (245760 bytes) in one read when the piece size is 0.
    std::vector<u8> buffer(256 * 1024);
    const u32 piece = u32(state.range(0));
    for (auto _ : state) {
        for (const LMH::String& name : p.names) {
            cPackedFile file(name, pack);
            const u32 count = piece ? piece : file.getSize();
            // Reads until the entry yields nothing more; with a whole-entry count this is one full
            // read and then one read returning 0.
            while (file.read(buffer.data(), count) > 0) {
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(i64(state.iterations() * totalBytes()));
}

void Plain_PreadEveryEntry(benchmark::State& state) {
    sBenchPacks& p = packs();
    const int fd = ::open(p.content.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<u8> buffer(256 * 1024);
    const u32 piece = u32(state.range(0));
    for (auto _ : state) {
        for (const sPackEntry& r : p.records) {
            const u32 count = piece ? piece : r.size;
            // A 16384-byte entry in 4096-byte pieces takes 4 reads; the last piece of an entry is
            // cut short to what remains.
            for (u32 done = 0; done < r.size;) {
                const u32 n = count < r.size - done ? count : r.size - done;
                // A short read aborts the run, so its timing always covers every byte.
                if (::pread(fd, buffer.data(), n, off_t(r.offset) + done) != ssize_t(n)) std::abort();
                done += n;
            }
        }
        benchmark::ClobberMemory();
    }
    ::close(fd);
    state.SetBytesProcessed(i64(state.iterations() * totalBytes()));
}

// ---- the index of 10,000 entries ----

void Packed_OpenIndex10k(benchmark::State& state) {
    // Set again here so this benchmark's archive opens with the right key whatever ran before.
    setPackKey(LMH::String(kBenchKey));
    for (auto _ : state) {
        // The archive and its descriptor are made afresh each iteration, so the timing covers
        // opening and reading the whole index.
        cPackArchive pack(std::make_unique<cDescriptorFile>(packs().index), LMH::String("data/index.fqk"));
        benchmark::DoNotOptimize(pack.names().size());
    }
}

// The same bytes read with pread in 64 KB blocks and parsed into a std::map of UTF-16 names.
void Plain_ReadIndexIntoStdMap10k(benchmark::State& state) {
    const int fd = ::open(packs().index.c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        std::vector<u8> bytes;
        u8 block[65536];
        // Each read starts where the bytes gathered so far end, until pread returns 0 at the end
        // of the file.
        for (ssize_t n; (n = ::pread(fd, block, sizeof(block), off_t(bytes.size()))) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        auto le32 = [&](std::size_t at) {
            return u32(bytes[at]) | (u32(bytes[at + 1]) << 8) | (u32(bytes[at + 2]) << 16) | (u32(bytes[at + 3]) << 24);
        };
        // The entry count is read at byte 4, and the names start at byte 12.
        const u32 count = le32(4);
        std::size_t at = 12;
        std::vector<std::u16string> names;
        for (u32 i = 0; i < count; ++i) {
            const u32 length = le32(at);
            // Each name's length is in bytes, so a UTF-16 name has half as many characters.
            names.emplace_back(reinterpret_cast<const char16_t*>(&bytes[at + 4]), length / 2);
            at += 4 + length;
        }
        std::map<std::u16string, sPackEntry> entries;
        // After the names come three little-endian 32-bit values per entry, 12 bytes apart, taken
        // in sPackEntry's field order.
        for (u32 i = 0; i < count; ++i, at += 12) entries[names[i]] = sPackEntry{le32(at), le32(at + 4), le32(at + 8)};
        benchmark::DoNotOptimize(entries.size());
    }
    ::close(fd);
}

}  // namespace

// Argument 0 reads each entry whole; 4096 reads it in 4 KB pieces.
BENCHMARK(Packed_ReadEveryEntry)->Arg(0)->Arg(4096);
BENCHMARK(Plain_PreadEveryEntry)->Arg(0)->Arg(4096);
BENCHMARK(Packed_OpenIndex10k)->Unit(benchmark::kMillisecond);
BENCHMARK(Plain_ReadIndexIntoStdMap10k)->Unit(benchmark::kMillisecond);
