/*
 * Reads a file into memory whole, and writes one through a partial file that is moved into place
 * only after a complete write. Any exception from the file layer counts as a failure.
 */
#include "online/WholeFile.h"

#include <memory>

#include "core/Exception.h"
#include "core/File.h"
#include "core/FileManager.h"

namespace online {

eWholeRead readWhole(const LMH::String& name, std::string& bytes, std::size_t maxBytes) {
    iFileManager* files = iFileManager::getInstance();
    if (!files || !files->exists(name)) return eWholeRead::MISSING;
    try {
        std::unique_ptr<iFile> file = files->openFileWithRetries(name, 0);
        if (!file) return eWholeRead::MISSING;
        if (file->getSize() > maxBytes) return eWholeRead::TOO_LARGE;
        std::string read(file->getSize(), '\0');
        // Trimmed to the bytes actually read, so a short read gives fewer bytes; an empty file
        // skips the read.
        read.resize(read.empty() ? 0 : file->read(&read[0], u32(read.size())));
        // Swapped in only on success, so on every early return bytes stay as they were.
        bytes.swap(read);
        return eWholeRead::READ;
    } catch (const Debug::Exception&) {
        return eWholeRead::MISSING;
    }
}

bool writeWhole(const LMH::String& file, const LMH::String& partial, const cMemoryBlock& bytes) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) return false;
    bool complete = false;
    try {
        std::unique_ptr<iFile> out = files->open(partial, 1);
        // A block without data writes an empty file.
        const u32 size = bytes.getData() ? bytes.getSize() : 0;
        complete = out && (size == 0 || out->write(bytes.getData(), size) == size);
    } catch (const Debug::Exception&) {
        complete = false;
    }
    if (complete && files->move(partial, file, true)) return true;
    files->remove(partial);
    return false;
}

}  // namespace online
