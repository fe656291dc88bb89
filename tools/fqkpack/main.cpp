// fqkpack OUTPUT.fqk FOLDER [--key-file FILE]
// Packs every file under FOLDER into one pack, each under its path relative to FOLDER. The
// packs are masked with the build's pack key unless a key file is given (its first line).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "PackKey.h"
#include "core/String.h"
#include "packwriter/PackWriter.h"

namespace fs = std::filesystem;

namespace {

int usage() {
    std::fprintf(stderr, "usage: fqkpack OUTPUT.fqk FOLDER [--key-file FILE]\n");
    return 2;
}

// Returns false when the file cannot be opened or a read fails; an empty file succeeds with no
// bytes.
bool readBytes(const fs::path& path, std::vector<u8>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string keyFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--key-file") {
            if (++i >= argc) return usage();
            keyFile = argv[i];
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return usage();
    const fs::path output = positional[0];
    const fs::path folder = positional[1];

    // The key built into the build is used unless a key file replaces it.
    std::string key = kPackKey;
    if (!keyFile.empty()) {
        std::vector<u8> bytes;
        if (!readBytes(keyFile, bytes)) {
            std::fprintf(stderr, "fqkpack: can't read the key file %s\n", keyFile.c_str());
            return 1;
        }
        key.assign(bytes.begin(), bytes.end());
        // Only the text before the first CR or LF is kept, so "abc\r\n" gives "abc"; a file whose
        // first line is empty is rejected.
        const std::size_t end = key.find_first_of("\r\n");
        if (end != std::string::npos) key.resize(end);
        if (key.empty()) {
            std::fprintf(stderr, "fqkpack: the key file %s holds no key\n", keyFile.c_str());
            return 1;
        }
    }

    try {
        std::error_code error;
        std::vector<fs::path> files;
        // Uses the error_code overloads, so an unreadable folder stops the walk and is reported
        // below instead of throwing.
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            // A pack written into the folder it packs must not swallow an older copy of itself.
            std::error_code notSame;
            // The error from equivalent is ignored; when no output exists yet it reports false, so
            // every file is kept.
            if (it->is_regular_file() && !fs::equivalent(it->path(), output, notSame)) files.push_back(it->path());
        }
        if (error) {
            std::fprintf(stderr, "fqkpack: can't read the folder %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
        // Sorting fixes the entry order whatever order the file system lists files in, so the same
        // folder always packs the same way.
        std::sort(files.begin(), files.end());

        cPackWriter writer(key);
        for (const fs::path& file : files) {
            std::vector<u8> bytes;
            if (!readBytes(file, bytes)) {
                std::fprintf(stderr, "fqkpack: can't read %s\n", file.c_str());
                return 1;
            }
            // Entries are named by their path relative to the folder with forward slashes, e.g.
            // FOLDER/ui/a.png becomes "ui/a.png".
            writer.add(LMH::String::fromUtf8(file.lexically_relative(folder).generic_string()), std::move(bytes));
        }
        if (!writer.writeFile(output.string())) {
            std::fprintf(stderr, "fqkpack: can't write %s\n", output.c_str());
            return 1;
        }
        // The count comes from the writer, not from the number of files found.
        std::printf("fqkpack: %zu files packed into %s\n", writer.getCount(), output.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fqkpack: %s\n", e.what());
        return 1;
    }
    return 0;
}
