/*
 * Creates a temporary folder with one written file and checks the sync calls. Host::syncFile and
 * Host::syncDirectory return true for an open descriptor or an existing folder. They return false
 * for descriptor -1, a missing path or a plain file.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "host/HostFiles.h"

TEST(HostFilesSync, FilesAndFoldersOnlyWhenTheyExist) {
    // mkdtemp overwrites the trailing XXXXXX in place, so pattern itself then holds the new
    // folder's path.
    char pattern[] = "/tmp/pv_sync_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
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
    Host::removeFile(folder + "/f");
    rmdir(folder.c_str());
}
