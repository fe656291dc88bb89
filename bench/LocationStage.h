#pragma once
// What the location's benchmarks stand on: the file manager over the shipped assets/, the
// resource and font managers, the graphics service on a device the program chooses, a clock the
// benchmark moves, the game timer the location hands its objects, career user data for world 1
// level 2 (index 1) and a root control. frame() is the game loop's frame over the location.
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/LogHook.h"
#include "core/Prefs.h"
#include "core/StartupConfig.h"
#include "core/Time.h"
#include "host/RecordingGraphicsDevice.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "progress/UserData.h"
#include "restaurant/play/Location.h"
#include "ui/Control.h"
#include "ui/UIPasses.h"
#include "ui/UISettings.h"
#include "ui/UiFakes.h"

namespace locationbench {

inline void dropLogLine(const char*, eLogLevel, const LMH::String&) {}
inline void noSound(const LMH::String&) {}

class cLocationStage {
public:
    typedef std::function<std::unique_ptr<Host::GraphicsDevice>(std::string& reason)> DeviceFactory;

    // The level's services over the shipped files, nothing loaded yet; the window (if any) is
    // the device factory's.
    explicit cLocationStage(const DeviceFactory& makeDevice) { start(makeDevice); }
    // On the recording device.
    cLocationStage() { start(recordingDevice(recording)); }
    virtual ~cLocationStage() {
        releaseLocation();
        UI::setRootControl(nullptr);
        UI::releaseControl(root);
        UI::flushPendingReleases();
        UI::setSoundHook(m_previousSoundHook);
        fonts.reset();
        resources.reset();
        graphics.reset();
        files.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    cLocationStage(const cLocationStage&) = delete;
    cLocationStage& operator=(const cLocationStage&) = delete;

    // The recording device, kept for its records to be cleared after each frame.
    static DeviceFactory recordingDevice(Host::RecordingGraphicsDevice*& made) {
        return [&made](std::string&) -> std::unique_ptr<Host::GraphicsDevice> {
            auto device = std::make_unique<Host::RecordingGraphicsDevice>();
            device->describeDesktop(1920, 1080);
            made = device.get();
            return device;
        };
    }

    // What the game has loaded before a level: the configuration (ini documents and curves) and
    // the fonts.
    void loadConfiguration() {
        resources->load(LMH::String("config"));
        resources->load(LMH::String("fonts"));
        fonts = std::make_unique<cFontManager>(*resources->getIni(LMH::String("config/fonts.ini")));
    }
    // The resource groups of a world 1 level: the figures, the floor's and world 1's objects,
    // their effects and clouds, and the level's interface (the location's own pictures, the
    // status and level panels); with the look, its group too, which the location's set-up loads
    // and its release unloads itself.
    void loadLevelGroups(bool withLook) {
        const LMH::String world = "world_" + userData->getWorldNumberText();
        for (const char* group : {"game/characters", "game/clouds", "game/effects", "game/interface", "game/items",
                                  "game/level_dialogs", "game/seating", "game/waypoint"})
            resources->load(LMH::String(group));
        resources->load("game/objects/" + world);
        if (withLook) resources->load("game/locations/" + world);
    }
    // Another career level than world 1 level 2: world 1 to 3, level 1 to 20 of that world.
    void chooseLevel(int world, int level) {
        userData->restaurant = world - 1;
        userData->level = level - 1;
    }
    // The level's set-up, as the game loop makes it.
    cGMLocation* setUpLocation() {
        location = new cGMLocation(root);
        location->setTimer(gameTimer.get());
        location->init();
        return location;
    }
    void releaseLocation() {
        if (!location) return;
        UI::releaseControl(location);
        UI::flushPendingReleases();
        location = nullptr;
    }
    // One frame of the game loop: the clock and the game timer move, the location's play step,
    // the update pass, then the draw pass, shown.
    void frame(u32 milliseconds = 16) {
        time.step(milliseconds);
        gameTimer->update();
        if (location) location->updateClosingTime();
        UI::updateAll();
        draw();
    }
    void draw() {
        graphics->beginFrame();
        graphics->lockBatch();
        UI::drawAll();
        graphics->unlockBatch();
        if (!showFrames) graphics->setSkipPresent();
        graphics->present();
        if (recording) recording->clearRecords();
    }

    graphicsfixture::cTableSettings settings;
    // Each frame swapped to the window, not left in the back buffer.
    bool showFrames = false;
    std::unique_ptr<cPrefs> prefs;
    // Set by recordingDevice.
    Host::RecordingGraphicsDevice* recording = nullptr;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<cResourceManager> resources;
    std::unique_ptr<cFontManager> fonts;
    uifixture::cManualTime time;
    std::unique_ptr<Timer> gameTimer;
    std::unique_ptr<cUserData> userData;
    UI::cControl* root = nullptr;
    cGMLocation* location = nullptr;

private:
    void start(const DeviceFactory& makeDevice) {
        Debug::setLogHook(&dropLogLine);
        char pattern[] = "/tmp/pv_locbench_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        m_folder = pattern;
        // What the game would write goes to the temporary folder.
        setenv("HOME", (m_folder + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_folder + "/data").c_str(), 1);
        setenv("XDG_STATE_HOME", (m_folder + "/state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_folder + "/home/.config").c_str(), 1);
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String(PV_SOURCE_DIR "/assets");
        settings.values[{"Graphics", "width"}] = "1024";
        settings.values[{"Graphics", "height"}] = "768";
        settings.values[{"Graphics", "reserve_sprite_count"}] = "4000";
        prefs = std::make_unique<cPrefs>(false);
        files = std::make_unique<cFileManager>(LMH::String("fqk"), LMH::String(m_folder.c_str()));
        graphics = std::make_unique<cGraphics>(makeDevice);
        resources = std::make_unique<cResourceManager>();
        gameTimer = std::make_unique<Timer>(time);
        userData = std::make_unique<cUserData>();
        userData->mode = eGameMode::CAREER;
        userData->restaurant = 0;
        userData->level = 1;
        userData->lives = 3;
        m_previousSoundHook = UI::getSoundHook();
        UI::setSoundHook(&noSound);
        root = new UI::cControl(nullptr);
        root->show();
        root->enable();
        root->activate();
        UI::setRootControl(root);
    }

    std::string m_folder;
    UI::SoundHook m_previousSoundHook = nullptr;
};

}  // namespace locationbench
