#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "host/HostFiles.h"

namespace {

class HostFilesSync : public testsupport::TempFolderTest {};

TEST_F(HostFilesSync, FilesAndFoldersOnlyWhenTheyExist) {
    const std::string folder = m_root;
    const int fd = Host::openFile(folder + "/f", Host::kOpenCreate, true);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Host::writeFile(fd, "abc", 3), 3u);
    EXPECT_TRUE(Host::syncFile(fd));
    Host::closeFile(fd);
    EXPECT_FALSE(Host::syncFile(-1));
    EXPECT_TRUE(Host::syncDirectory(folder));
    EXPECT_FALSE(Host::syncDirectory(folder + "/missing"));
    // A file is no folder to sync.
    EXPECT_FALSE(Host::syncDirectory(folder + "/f"));
}

}  // namespace
