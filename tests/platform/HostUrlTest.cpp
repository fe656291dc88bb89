#include <gtest/gtest.h>

#include <string>

#include "host/HostUrl.h"

namespace {

TEST(HostUrl, OnlyWebAddressesMayBeOpened) {
    struct Case {
        std::string url;
        bool openable;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/a?b=c#d", true},
        {"HTTPS://Example.com/", true},
        {"hTtP://example.com:8080/path", true},
        {"https://user@example.com/\xC3\xA9t\xC3\xA9", true},
        {"https://example.com/a%20b", true},
        {"https://example.com/a b", false},
        {"https://example.com/ --new-window", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/", false},
        {"httpx://example.com", false},
        {"http:example.com", false},
        {"http:/example.com", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"https://?x", false},
        {"https://#x", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"", false},
        {"https://example.com/\nfile:///etc/passwd", false},
        {"https://example.com/\r", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7F", false},
        {std::string("https://example.com/\0x", 22), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Host::isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

TEST(HostUrl, RefusedAddressesAreNotHandedOn) {
    EXPECT_FALSE(Host::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(Host::openUrl("https://example.com/\n"));
}

}  // namespace
