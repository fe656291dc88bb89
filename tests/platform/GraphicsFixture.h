#pragma once
// A graphics service on the recording device: settings from a table, preferences in memory, a
// command line of the test's choice, and a desktop the test describes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "TestSupport.h"
#include "platform/GraphicsFakes.h"
#include "core/CommandLine.h"
#include "core/Prefs.h"
#include "core/Settings.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/Texture.h"

namespace graphicsfixture {

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        logHook = std::make_unique<testsupport::ScopedLogHook>(&testsupport::captureLine);
        settings = std::make_unique<cTableSettings>();
        set("Graphics", "width", "800");
        set("Graphics", "height", "600");
        prefs = std::make_unique<cPrefs>(false);
        startOver();
    }
    void TearDown() override {
        graphics.reset();
        prefs.reset();
        settings.reset();
        commandLine.reset();
        logHook.reset();
    }

    // Drops the service; the next create() makes one on a fresh device with a 1920 x 1080 desktop.
    void startOver() {
        graphics.reset();
        pendingDevice = std::make_unique<Host::RecordingGraphicsDevice>();
        pendingDevice->describeDesktop(1920, 1080);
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
