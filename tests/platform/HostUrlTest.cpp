/*
 * Checks which addresses Host::isOpenableUrl accepts. The tables expect http and https addresses
 * to pass, with the scheme in any case and a host right after the two slashes, and expect
 * everything else to be refused. Refused cases include other schemes, bare paths, a leading blank
 * or dash, raw spaces, control bytes, blank, invisible or direction-changing characters, and text
 * that is not well-formed UTF-8, whether raw or percent-encoded. A last test expects Host::openUrl
 * to return false for addresses that check refuses.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/HostUrl.h"

namespace {

TEST(HostUrl, OnlyWebAddressesMayBeOpened) {
    struct Case {
        std::string url;
        bool openable;
    };
    // The last case gives its length, 22, explicitly: 20 characters of address, then the NUL byte
    // and the "x". A plain literal would end at the NUL and drop both from the test.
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
    // The address is printed between quotes so a trailing control byte or blank can still be
    // spotted in a failure message.
    for (const Case& c : cases) EXPECT_EQ(Host::isOpenableUrl(c.url), c.openable) << '"' << c.url << '"';
}

// Characters that show as blanks or nothing, controls and direction marks are refused wherever they
// stand, raw or percent-encoded, and so is text that is not well-formed UTF-8.
TEST(HostUrl, HiddenAndDirectionCharactersAreRefusedInEveryForm) {
    // Each case carries a name because many of these addresses differ only in bytes that print as
    // nothing, so the name is what a failure shows.
    struct Case {
        const char* name;
        std::string url;
        bool openable;
    };
    // Escapes are decoded in upper or lower case and then put through the same checks as raw
    // bytes. That is why overlong forms, stray continuation bytes, cut-off sequences, surrogates
    // and a decoded byte like %FF are refused. A "%" not followed by two hex digits is not an
    // escape and leaves the address openable.
    const Case cases[] = {
        {"no-break space", "https://example.com/a\xC2\xA0" "b", false},
        {"no-break space, encoded", "https://example.com/a%C2%A0b", false},
        {"no-break space, lower-case escapes", "https://example.com/a%c2%a0b", false},
        {"right-to-left override", "https://example.com/\xE2\x80\xAEgnp.exe", false},
        {"right-to-left override, encoded", "https://example.com/%E2%80%AEgnp.exe", false},
        {"right-to-left override in the host", "https://exa\xE2\x80\xAEmple.com/", false},
        {"left-to-right mark", "https://example.com/\xE2\x80\x8E", false},
        {"right-to-left mark, encoded", "https://example.com/%E2%80%8F", false},
        {"isolate", "https://example.com/\xE2\x81\xA6x\xE2\x81\xA9", false},
        {"Arabic letter mark", "https://example.com/\xD8\x9C", false},
        {"zero-width space", "https://example.com/\xE2\x80\x8B", false},
        {"word joiner, encoded", "https://example.com/%E2%81%A0", false},
        {"byte order mark", "https://example.com/\xEF\xBB\xBF", false},
        {"em space", "https://example.com/\xE2\x80\x83", false},
        {"ideographic space, encoded", "https://example.com/%E3%80%80", false},
        {"line separator", "https://example.com/\xE2\x80\xA8", false},
        {"next line (C1)", "https://example.com/\xC2\x85", false},
        {"soft hyphen", "https://paypa\xC2\xADl.com/", false},
        {"Hangul filler", "https://example.com/\xE3\x85\xA4", false},
        {"tag character", "https://example.com/\xF3\xA0\x80\x81", false},
        {"line feed, encoded", "https://example.com/a%0Ab", false},
        {"tab, encoded", "https://example.com/a%09b", false},
        {"nul, encoded", "https://example.com/a%00b", false},
        {"delete, encoded", "https://example.com/a%7F", false},
        {"C1 control, encoded", "https://example.com/a%C2%9B", false},
        {"overlong space", "https://example.com/a\xC0\xA0" "b", false},
        {"overlong space, encoded", "https://example.com/a%C0%A0b", false},
        {"stray continuation byte", "https://example.com/\x80", false},
        {"cut-off sequence", "https://example.com/\xE2\x80", false},
        {"surrogate", "https://example.com/\xED\xA0\x80", false},
        {"not UTF-8, encoded", "https://example.com/a%FFb", false},
        // Letters of any script and well-formed escapes stay openable.
        {"accented letters", "https://example.com/\xC3\xA9t\xC3\xA9", true},
        {"accented letters, encoded", "https://example.com/%C3%A9t%C3%A9", true},
        {"Hebrew letters", "https://example.com/\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},
        {"CJK", "https://example.com/\xE4\xB8\xAD", true},
        {"emoji", "https://example.com/\xF0\x9F\x8D\xB2", true},
        {"encoded space", "https://example.com/a%20b", true},
        {"encoded percent", "https://example.com/100%25", true},
        {"lone percent", "https://example.com/100%", true},
        {"percent before one digit", "https://example.com/a%2", true},
    };
    // The name, not the address, goes into the message, because the address may print the same as
    // another case.
    for (const Case& c : cases) EXPECT_EQ(Host::isOpenableUrl(c.url), c.openable) << c.name;
}

// The test expects openUrl to refuse, before handing anything on, both a non-web scheme and an
// address ending in a newline.
TEST(HostUrl, RefusedAddressesAreNotHandedOn) {
    EXPECT_FALSE(Host::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(Host::openUrl("https://example.com/\n"));
}

}  // namespace
