#pragma once
// Files in memory that keep what is written, and settings from a table, for the online tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Settings.h"
#include "packwriter/MemoryFile.h"

namespace onlinetest {

class cMemoryFiles : public iFileManager {
public:
    std::map<std::string, std::string> files;

    void refresh() override {}
    const std::vector<LMH::String>& getAssetFolders() const override { return m_folders; }
    const LMH::String& getCommonFolder() const override { return m_none; }
    const LMH::String& getUserFolder() const override { return m_none; }
    const LMH::String& getDocsFolder() const override { return m_none; }
    const LMH::String& getDesktopFolder() const override { return m_none; }
    std::unique_ptr<iFile> open(const LMH::String& name, int mode) override {
        if (mode == 1) return std::make_unique<cKeptFile>(files[name.toUtf8()]);
        auto found = files.find(name.toUtf8());
        if (found == files.end()) throw Debug::Exception(LMH::String("File has not found."));
        return std::make_unique<cMemoryFile>(std::vector<u8>(found->second.begin(), found->second.end()));
    }
    void remove(const LMH::String& name) override { files.erase(name.toUtf8()); }
    bool copy(const LMH::String&, const LMH::String&, bool) override { return false; }
    bool exists(const LMH::String& name) override { return files.count(name.toUtf8()) != 0; }
    void getFileList(std::vector<LMH::String>&, const LMH::String&, bool) override {}
    bool move(const LMH::String& source, const LMH::String& target, bool) override {
        auto found = files.find(source.toUtf8());
        if (found == files.end()) return false;
        const std::string bytes = found->second;
        files.erase(found);
        files[target.toUtf8()] = bytes;
        return true;
    }
    LMH::String localizeName(const LMH::String& name) override { return name; }

private:
    // Written bytes land in the table when the file closes.
    class cKeptFile : public cMemoryFile {
    public:
        explicit cKeptFile(std::string& target) : m_target(target) {}
        ~cKeptFile() override { m_target.assign(bytes().begin(), bytes().end()); }

    private:
        std::string& m_target;
    };

    std::vector<LMH::String> m_folders;
    LMH::String m_none;
};

class cTableSettings : public iSettings {
public:
    std::map<std::string, std::string> values;  // "section/key" -> value
    LMH::String get(const LMH::String& section, const LMH::String& key) override {
        auto found = values.find(section.toUtf8() + "/" + key.toUtf8());
        return found == values.end() ? LMH::String() : LMH::String(found->second);
    }
};

}  // namespace onlinetest
