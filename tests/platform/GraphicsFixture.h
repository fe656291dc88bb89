#pragma once
// A graphics service on the recording device: settings from a table, preferences in memory, a
// command line of the test's choice, and a desktop the test describes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "TestSupport.h"
#include "core/CommandLine.h"
#include "core/Prefs.h"
#include "core/Settings.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"

namespace graphicsfixture {

class cTableSettings : public iSettings {
public:
    LMH::String get(const LMH::String& section, const LMH::String& key) override {
        auto found = values.find(std::make_pair(section.toUtf8(), key.toUtf8()));
        return found == values.end() ? LMH::String() : LMH::String::fromUtf8(found->second.c_str());
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
};

// A desktop of the given size with a roomy work area, 32-bit colour and a few display modes.
inline void describeDesktop(Host::RecordingGraphicsDevice& device, u32 width, u32 height) {
    Host::DisplayMode desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.refreshRate = 60;
    desktop.format = Host::DeviceFormat::X8R8G8B8;
    desktop.bitsPerPixel = 32;
    device.setDesktopMode(desktop);
    Host::DesktopMetrics metrics;
    metrics.maximizedWidth = width;
    metrics.maximizedHeight = height - 40;
    metrics.edgeX = metrics.edgeY = 2;
    metrics.borderX = metrics.borderY = 1;
    metrics.caption = 20;
    device.setDesktopMetrics(metrics);
    Host::DeviceCaps caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 4096;
    caps.vertexShaderMajor = 1;
    device.setCaps(caps);
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        logHook = std::make_unique<testsupport::ScopedLogHook>(&testsupport::captureLine);
        settings = std::make_unique<cTableSettings>();
        set("Graphics", "width", "800");
        set("Graphics", "height", "600");
        prefs = std::make_unique<cPrefs>(false);
        pendingDevice = std::make_unique<Host::RecordingGraphicsDevice>();
        describeDesktop(*pendingDevice, 1920, 1080);
    }
    void TearDown() override {
        graphics.reset();
        prefs.reset();
        settings.reset();
        commandLine.reset();
        logHook.reset();
    }

    void set(const std::string& section, const std::string& key, const std::string& value) {
        settings->values[std::make_pair(section, key)] = value;
    }
    void useCommandLine(const std::string& text) {
        commandLine = std::make_unique<cCommandLine>(LMH::String::fromUtf8(text.c_str()));
    }
    // Makes the service on the device described so far.
    void create() {
        device = pendingDevice.get();
        std::shared_ptr<std::unique_ptr<Host::RecordingGraphicsDevice>> handOver =
            std::make_shared<std::unique_ptr<Host::RecordingGraphicsDevice>>(std::move(pendingDevice));
        graphics = std::make_unique<cGraphics>(
            [handOver](std::string&) -> std::unique_ptr<Host::GraphicsDevice> { return std::move(*handOver); });
    }

    std::unique_ptr<testsupport::ScopedLogHook> logHook;
    std::unique_ptr<cTableSettings> settings;
    std::unique_ptr<cPrefs> prefs;
    std::unique_ptr<cCommandLine> commandLine;
    std::unique_ptr<Host::RecordingGraphicsDevice> pendingDevice;
    Host::RecordingGraphicsDevice* device = nullptr;
    std::unique_ptr<cGraphics> graphics;
};

}  // namespace graphicsfixture
