#pragma once
// The file manager over the shipped assets/, as the game starts it; what the game would write
// goes to a temporary folder that is removed afterwards. Tests that draw shipped content use it.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "core/FileManager.h"
#include "core/StartupConfig.h"

namespace uifixture {

class cShippedFiles {
public:
    // Another folder stands in for the shipped assets when given (a test's own content).
    explicit cShippedFiles(const std::string& folder = std::string(PV_SOURCE_DIR) + "/assets") {
        char pattern[] = "/tmp/pv_shipped_XXXXXX";
        if (mkdtemp(pattern)) m_root = pattern;
        testsupport::pointUserFoldersInto(m_root, m_saved);
        m_savedConfig = cPlatformConfig::getStartupConfig();
        m_savedLanguage = cPlatformConfig::getLanguage();
        cPlatformConfig::resetStartupConfig();
        cPlatformConfig::setLanguage(LMH::String());
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String(folder.c_str());
        files.reset(new cFileManager(LMH::String("fqk"), LMH::String(m_root.c_str())));
    }
    ~cShippedFiles() {
        files.reset();
        cPlatformConfig::getStartupConfig() = m_savedConfig;
        cPlatformConfig::setLanguage(m_savedLanguage);
        m_saved.clear();
        std::error_code ignored;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ignored);
    }
    cShippedFiles(const cShippedFiles&) = delete;
    cShippedFiles& operator=(const cShippedFiles&) = delete;

    std::unique_ptr<cFileManager> files;

private:
    std::string m_root;
    testsupport::SavedVariables m_saved;
    sStartupConfig m_savedConfig;
    LMH::String m_savedLanguage;
};

}  // namespace uifixture
