#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/HostHttp.h"

namespace {

bool curlLibraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

// Exit status 0: not there at start, there once a client exists; 2 and 3 tell which failed.
void curlArrivesWithTheFirstClient() {
    if (curlLibraryMapped()) std::_Exit(2);
    { Host::HttpClient client; }
    std::_Exit(curlLibraryMapped() ? 0 : 3);
}

}  // namespace

// A start that makes no transfer doesn't load libcurl and what it needs. The check runs in the
// test program started again for this case alone, where no other case has made a client.
TEST(HostCurlLibraryTest, LibcurlIsLoadedByTheFirstHttpClientNotAtStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(curlArrivesWithTheFirstClient(), ::testing::ExitedWithCode(0), "");
}
