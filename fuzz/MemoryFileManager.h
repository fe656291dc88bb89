#pragma once
// A file manager over files in memory, for the targets that read through the file manager:
// reads come from the table, writes go nowhere.
#include <map>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "packwriter/MemoryFile.h"

namespace fuzzsupport {

class cMemoryFileManager : public iFileManager {
public:
    std::map<LMH::String, std::vector<u8>> files;

    void refresh() override {}
    const std::vector<LMH::String>& getAssetFolders() const override { return m_folders; }
    const LMH::String& getCommonFolder() const override { return m_none; }
    const LMH::String& getUserFolder() const override { return m_none; }
    const LMH::String& getDocsFolder() const override { return m_none; }
    const LMH::String& getDesktopFolder() const override { return m_none; }
    std::unique_ptr<iFile> open(const LMH::String& name, int mode) override {
        if (mode != 0) return std::make_unique<cMemoryFile>();
        auto found = files.find(name);
        if (found == files.end()) throw Debug::Exception(LMH::String("File has not found."));
        return std::make_unique<cMemoryFile>(found->second);
    }
    void remove(const LMH::String& name) override { files.erase(name); }
    bool copy(const LMH::String&, const LMH::String&, bool) override { return false; }
    bool exists(const LMH::String& name) override { return files.count(name) != 0; }
    void getFileList(std::vector<LMH::String>&, const LMH::String&, bool) override {}
    bool move(const LMH::String&, const LMH::String&, bool) override { return false; }
    LMH::String localizeName(const LMH::String& name) override { return name; }

    // The one instance of a fuzz program, made on the first call.
    static cMemoryFileManager& get() {
        static cMemoryFileManager* manager = new cMemoryFileManager;
        return *manager;
    }

private:
    std::vector<LMH::String> m_folders;
    LMH::String m_none;
};

}  // namespace fuzzsupport
