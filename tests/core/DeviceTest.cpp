/*
 * Tests that a cDevice reports the real machine's kind, platform, OS version, touch flag, machine
 * id and screen DPI, and that a "-emu-device=kind,platform,major.minor" command line replaces only
 * the effective copies of those values. A cCommandLine is built before each cDevice so the device
 * reads its switch while constructing. Each case also checks that a cDevice fills the Device
 * singleton slot and that a failed construction leaves the slot empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport.h"
#include "core/CommandLine.h"
#include "core/Device.h"
#include "core/Exception.h"
#include "core/OsHelpers.h"
#include "core/SystemInfo.h"

namespace {

using LMH::String;
using testsupport::messageOf;

// With no emulation switch each effective field must equal its real one; the host is expected to
// be a "pc" of kind 0 on the "posix" platform, numbered 4.
TEST(DeviceTest, WithoutEmulationTheEffectiveValuesAreTheRealOnes) {
    cDevice device;
    EXPECT_EQ(Device::getInstance(), &device);
    EXPECT_EQ(device.deviceKind, 0);
    EXPECT_EQ(device.deviceKindName.toUtf8(), "pc");
    EXPECT_EQ(device.platform, 4);
    EXPECT_EQ(device.platformName.toUtf8(), "posix");
    EXPECT_EQ(device.osVersion, getOsVersion());
    EXPECT_EQ(device.osVersionText, getOsVersionString());
    EXPECT_EQ(device.touch, 0);
    EXPECT_EQ(device.machineId, getMachineId());
    EXPECT_EQ(device.screenDpi, getScreenDpi());

    EXPECT_EQ(device.effectiveDeviceKind, device.deviceKind);
    EXPECT_EQ(device.effectiveDeviceKindName, device.deviceKindName);
    EXPECT_EQ(device.effectivePlatform, device.platform);
    EXPECT_EQ(device.effectivePlatformName, device.platformName);
    EXPECT_EQ(device.effectiveOsVersion, device.osVersion);
    EXPECT_EQ(device.effectiveOsVersionText, device.osVersionText);
    EXPECT_EQ(device.effectiveTouch, device.touch);

    // The name tables index both ways: deviceKindNames maps a number to a name and platforms maps
    // a name to a number.
    EXPECT_EQ(device.deviceKindNames.at(3).toUtf8(), "dev");
    EXPECT_EQ(device.platforms.at(String("android")), 3);
    // While the first device lives, a second construction throws instead of replacing the
    // singleton.
    EXPECT_EQ(messageOf([] { cDevice second; }), "Object already exists.");
}

TEST(DeviceTest, EmulatedDeviceReplacesTheEffectiveValues) {
    // Kind and platform are given in mixed case and come out lower-cased: "Phone" gives kind 2,
    // "phone".
    cCommandLine commandLine(String("-emu-device=Phone,IOS,5.1"));
    cDevice device;
    EXPECT_EQ(device.effectiveDeviceKind, 2);
    EXPECT_EQ(device.effectiveDeviceKindName.toUtf8(), "phone");
    EXPECT_EQ(device.effectivePlatform, 2);
    EXPECT_EQ(device.effectivePlatformName.toUtf8(), "ios");
    // The version packs major into the high 16 bits and minor into the low ones: "5.1" gives 5 *
    // 65536 + 1 = 327681.
    EXPECT_EQ(device.effectiveOsVersion, 5u * 65536u + 1u);
    EXPECT_EQ(device.effectiveOsVersionText.toUtf8(), "5.1");
    EXPECT_EQ(device.effectiveTouch, 1);
    // The real values stay.
    EXPECT_EQ(device.deviceKindName.toUtf8(), "pc");
    EXPECT_EQ(device.platformName.toUtf8(), "posix");
    EXPECT_EQ(device.touch, 0);
}

// Device data needs exactly three comma parts, a known kind and a non-empty platform; the version
// must be exactly two numeric parts, and it is lower-cased before it is checked, as 'X.y' shows.
TEST(DeviceTest, MalformedEmulationIsRejected) {
    const struct {
        const char* commandLine;
        const char* message;
    } cases[] = {
        {"-emu-device=tablet,ios", "Bad format of device data in command line: 'tablet,ios'."},
        {"-emu-device=tablet,ios,5.1,x", "Bad format of device data in command line: 'tablet,ios,5.1,x'."},
        {"-emu-device", "Bad format of device data in command line: ''."},
        {"-emu-device=watch,ios,5.1", "Bad format of device data in command line: 'watch,ios,5.1'."},
        {"-emu-device=tablet,,5.1", "Bad format of device data in command line: 'tablet,,5.1'."},
        {"-emu-device=tablet,ios,5", "Bad format of version string in command line: '5'."},
        {"-emu-device=tablet,ios,5.1.2", "Bad format of version string in command line: '5.1.2'."},
        {"-emu-device=tablet,ios,X.y", "Bad format of version string in command line: 'x.y'."},
    };
    for (const auto& c : cases) {
        cCommandLine commandLine{String(c.commandLine)};
        EXPECT_EQ(messageOf([] { cDevice device; }), c.message) << c.commandLine;
        // The throwing constructor must leave the singleton slot empty, or the next case would
        // fail with "Object already exists."
        EXPECT_EQ(Device::getInstance(), nullptr);
    }
}

}  // namespace
