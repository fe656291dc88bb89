/*
 * Fills the device description from host queries and keeps name tables both ways, number to name
 * and name to number, for kinds and platforms. The effective fields copy the real ones unless the
 * command line carries -emu-device. Its "kind,platform,major.minor" value is looked up in those
 * tables, so they are filled first. A malformed value throws out of the constructor. The screen
 * DPI is queried last.
 */
#include "core/Device.h"

#include <vector>

#include "core/CommandLine.h"
#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Format.h"
#include "core/OsHelpers.h"
#include "core/SystemInfo.h"

namespace {

const char kBadDeviceData[] = "Bad format of device data in command line: '%1%'.";
const char kBadVersion[] = "Bad format of version string in command line: '%1%'.";

const char* const kKindNames[] = {"pc", "tablet", "phone", "dev"};
const char* const kPlatformNames[] = {"win", "mac", "ios", "android", "posix"};

// Indexes 1 and 2 are "tablet" and "phone" in kKindNames, the kinds that get touch.
bool isTouchKind(i32 kind) { return kind == 1 || kind == 2; }

LMH::String nameOf(const std::map<i32, LMH::String>& names, i32 number) {
    std::map<i32, LMH::String>::const_iterator found = names.find(number);
    // A number with no entry gives an empty name rather than throwing.
    return found == names.end() ? LMH::String() : found->second;
}

}  // namespace

Device::Device()
    : deviceKind(0),
      platform(0),
      osVersion(0),
      touch(0),
      effectiveDeviceKind(0),
      effectivePlatform(0),
      effectiveOsVersion(0),
      effectiveTouch(0),
      screenDpi(100.0f) {
    for (i32 i = 0; i < 4; ++i) {
        deviceKindNames[i] = kKindNames[i];
        deviceKinds[LMH::String(kKindNames[i])] = i;
    }
    for (i32 i = 0; i < 5; ++i) {
        platformNames[i] = kPlatformNames[i];
        platforms[LMH::String(kPlatformNames[i])] = i;
    }

    deviceKind = getDeviceKind();
    platform = getDevicePlatform();
    osVersion = getOsVersion();
    deviceKindName = nameOf(deviceKindNames, deviceKind);
    platformName = nameOf(platformNames, platform);
    osVersionText = getOsVersionString();
    touch = isTouchKind(deviceKind) ? 1 : 0;
    machineId = getMachineId();

    // Without a command-line instance, no emulation is possible and the real values are used.
    const cCommandLine* commandLine = cCommandLine::getInstance();
    const LMH::String option("-emu-device");
    if (commandLine && commandLine->hasOption(option)) {
        emulate(commandLine->getOption(option));
    } else {
        effectiveDeviceKind = deviceKind;
        effectiveDeviceKindName = deviceKindName;
        effectivePlatform = platform;
        effectivePlatformName = platformName;
        effectiveOsVersion = osVersion;
        effectiveOsVersionText = osVersionText;
        effectiveTouch = touch;
    }

    screenDpi = getScreenDpi();
}

Device::~Device() {}

void Device::emulate(const LMH::String& value) {
    std::vector<LMH::String> pieces;
    LMH::splitString(value, LMH::String(","), pieces, false, false);
    // Exactly three comma-separated pieces are required, for example "phone,ios,12.4".
    if (pieces.size() != 3) throw Debug::Exception(LMH::format(LMH::String(kBadDeviceData), value));
    // Lower-cased so "Phone" or "IOS" match the lower-case table keys.
    const LMH::String kindName = pieces[0].toLower();
    const LMH::String systemName = pieces[1].toLower();
    const LMH::String versionText = pieces[2].toLower();

    // A name the maps lack would give a number no reader knows.
    std::map<LMH::String, i32>::const_iterator kind = deviceKinds.find(kindName);
    std::map<LMH::String, i32>::const_iterator system = platforms.find(systemName);
    if (kind == deviceKinds.end() || system == platforms.end()) {
        throw Debug::Exception(LMH::format(LMH::String(kBadDeviceData), value));
    }

    std::vector<LMH::String> numbers;
    LMH::splitString(versionText, LMH::String("."), numbers, false, false);
    unsigned major = 0, minor = 0;
    // The version must be two unsigned numbers joined by a dot; "12" or "12.4.1" throws.
    if (numbers.size() != 2 || !LMH::fromString(numbers[0], major) || !LMH::fromString(numbers[1], minor)) {
        throw Debug::Exception(LMH::format(LMH::String(kBadVersion), versionText));
    }

    effectiveDeviceKind = kind->second;
    effectiveDeviceKindName = kindName;
    effectivePlatform = system->second;
    effectivePlatformName = systemName;
    // Major in the high 16 bits and minor in the low 16 bits: "12.4" gives 12 * 65536 + 4 =
    // 786436.
    effectiveOsVersion = u32(major) * 65536u + u32(minor);
    effectiveOsVersionText = versionText;
    // Touch follows the emulated kind, not the real device.
    effectiveTouch = isTouchKind(effectiveDeviceKind) ? 1 : 0;
}

cDevice::~cDevice() {}
