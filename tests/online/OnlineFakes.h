#pragma once
// Files in memory that keep what is written, and settings from a table, for the online tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFileManager.h"
#include "core/Settings.h"

namespace onlinetest {

class cMemoryFiles : public fuzzsupport::cMemoryFileManager {
public:
    std::unique_ptr<iFile> open(const LMH::String& name, int mode) override {
        if (mode == 1) return std::make_unique<cKeptFile>(files[name]);
        return cMemoryFileManager::open(name, mode);
    }
    bool move(const LMH::String& source, const LMH::String& target, bool) override {
        auto found = files.find(source);
        if (found == files.end()) return false;
        std::vector<u8> bytes = std::move(found->second);
        files.erase(found);
        files[target] = std::move(bytes);
        return true;
    }

    void put(const char* name, const std::string& bytes) { files[LMH::String(name)].assign(bytes.begin(), bytes.end()); }
    // The file's bytes; empty when there is none.
    std::string bytesOf(const char* name) const {
        auto found = files.find(LMH::String(name));
        return found == files.end() ? std::string() : std::string(found->second.begin(), found->second.end());
    }
    bool has(const char* name) const { return files.count(LMH::String(name)) != 0; }

private:
    // Written bytes land in the table when the file closes.
    class cKeptFile : public cMemoryFile {
    public:
        explicit cKeptFile(std::vector<u8>& target) : m_target(target) {}
        ~cKeptFile() override { m_target = bytes(); }

    private:
        std::vector<u8>& m_target;
    };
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
