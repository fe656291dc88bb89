#pragma once
// What the program runs on: device kind, platform, system version, touch input, a machine
// identifier and the screen's pixels per inch. The real values, and the effective ones that the
// rest of the program reads: "-emu-device=kind,platform,major.minor" on the command line
// replaces the effective set (a desktop build behaving as a tablet or phone build).
// Built once, read directly, never changed.
#include <map>

#include "core/Singleton.h"
#include "core/String.h"
#include "core/Types.h"

class Device : public Singleton<Device> {
public:
    // Throws "Object already exists." for a second instance, and on a malformed "-emu-device".
    Device();
    virtual ~Device();

    // Kinds: 0 "pc", 1 "tablet", 2 "phone", 3 "dev".
    i32 deviceKind;
    LMH::String deviceKindName;
    // Platforms: 0 "win", 1 "mac", 2 "ios", 3 "android", 4 "posix".
    i32 platform;
    LMH::String platformName;
    u32 osVersion;  // major << 16 | minor
    LMH::String osVersionText;
    u8 touch;  // kind 1 or 2

    i32 effectiveDeviceKind;
    LMH::String effectiveDeviceKindName;
    i32 effectivePlatform;
    LMH::String effectivePlatformName;
    u32 effectiveOsVersion;
    LMH::String effectiveOsVersionText;
    u8 effectiveTouch;

    LMH::String machineId;

    std::map<i32, LMH::String> deviceKindNames;
    std::map<LMH::String, i32> deviceKinds;
    std::map<i32, LMH::String> platformNames;
    std::map<LMH::String, i32> platforms;

    f32 screenDpi;

private:
    void emulate(const LMH::String& value);
};

class cDevice : public Device {
public:
    ~cDevice() override;
};
