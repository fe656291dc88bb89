/*
 * Checks two host queries against rules rather than fixed values: the packed kernel version must
 * agree with the parsed OS version, and the screen DPI must follow GDK_SCALE.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/HostInfo.h"

TEST(HostInfoTest, KernelVersionPacksMajorAndMinor) {
    Host::OsVersion version;
    ASSERT_TRUE(Host::getOsVersion(version));
    EXPECT_GT(version.major, 0);
    EXPECT_FALSE(version.text.empty());
    // Major goes in the high 16 bits and minor in the low ones: major 6, minor 1 packs to (6 <<
    // 16) + 1 = 393217.
    EXPECT_EQ(Host::getKernelVersion(), (std::uint32_t(version.major) << 16) + std::uint32_t(version.minor));
}

TEST(HostInfoTest, ScreenDpiFollowsTheDesktopScale) {
    // The value is copied because the pointer getenv returns may be overwritten by the setenv
    // calls below; it is put back at the end.
    const char* saved = std::getenv("GDK_SCALE");
    std::string savedValue = saved ? saved : "";
    struct Case {
        const char* scale;  // null: unset
        float dpi;
    } cases[] = {
        {nullptr, 96.0f}, {"1", 96.0f}, {"2", 192.0f}, {"3", 288.0f},
        {"0", 96.0f}, {"-2", 96.0f}, {"1.5", 96.0f}, {"two", 96.0f}, {"", 96.0f}, {"2x", 96.0f},
    };
    for (const Case& c : cases) {
        if (c.scale)
            setenv("GDK_SCALE", c.scale, 1);
        else
            unsetenv("GDK_SCALE");
        EXPECT_EQ(Host::getScreenDpi(), c.dpi) << (c.scale ? c.scale : "(unset)");
    }
    if (saved)
        setenv("GDK_SCALE", savedValue.c_str(), 1);
    else
        unsetenv("GDK_SCALE");
}
