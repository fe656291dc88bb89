#pragma once
// A temporary world for the file manager and the log channels: an asset tree under a temporary
// root, XDG folders and HOME pointed into that root, the start-up record and the language
// restored afterwards. Nothing outside the root is touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "core/FileManager.h"
#include "core/LogHook.h"
#include "core/PackFile.h"
#include "core/StartupConfig.h"
#include "packwriter/PackWriter.h"

namespace fsfixture {

namespace fs = std::filesystem;

// The tests' own pack key (the game's key is a build setting and never used here).
inline const char* testPackKey() { return "test-key-0123456z"; }

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pv_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        testsupport::pointUserFoldersInto(m_root, m_saved);
        m_savedConfig = cPlatformConfig::getStartupConfig();
        m_savedLanguage = cPlatformConfig::getLanguage();
        cPlatformConfig::resetStartupConfig();
        cPlatformConfig::setLanguage(LMH::String());
        setPackKey(LMH::String(testPackKey()));
        m_savedHook = Debug::getLogHook();
        writeFile("assets/config/app.path", "Plattervale");
        writeFile("assets/config/config.ini", "[Game]\r\nlanguage = en\r\n");
    }

    void TearDown() override {
        Debug::setLogHook(m_savedHook);
        cPlatformConfig::getStartupConfig() = m_savedConfig;
        cPlatformConfig::setLanguage(m_savedLanguage);
        m_saved.clear();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // The file manager over <root>/assets (or the folders of the start-up record).
    std::unique_ptr<cFileManager> makeManager() {
        return std::unique_ptr<cFileManager>(new cFileManager(LMH::String("fqk"), LMH::String(m_root.c_str())));
    }

    std::string path(const std::string& relative) const { return m_root + "/" + relative; }
    std::string userFolder() const { return m_root + "/data/Plattervale/"; }

    void writeFile(const std::string& relative, const std::string& bytes) const {
        testsupport::writeFileBytes(path(relative), bytes);
    }
    static std::string readDisk(const std::string& fullPath) {
        std::ifstream in(fullPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writePack(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& entries) const {
        cPackWriter writer(testPackKey());
        for (const auto& entry : entries) {
            writer.add(LMH::String(entry.first.c_str()), std::vector<u8>(entry.second.begin(), entry.second.end()));
        }
        fs::create_directories(fs::path(path(relative)).parent_path());
        ASSERT_TRUE(writer.writeFile(path(relative)));
    }
    static unsigned modeOf(const std::string& fullPath) {
        struct stat info;
        if (stat(fullPath.c_str(), &info) != 0) return 0xFFFFu;
        return info.st_mode & 07777u;
    }
    static std::string readAll(iFile& file) {
        std::string bytes(file.getSize(), '\0');
        const u32 got = file.read(&bytes[0], static_cast<u32>(bytes.size()));
        bytes.resize(got);
        return bytes;
    }

    std::string m_root;

private:
    testsupport::SavedVariables m_saved;
    sStartupConfig m_savedConfig;
    LMH::String m_savedLanguage;
    Debug::LogLineHook m_savedHook = nullptr;
};

}  // namespace fsfixture
