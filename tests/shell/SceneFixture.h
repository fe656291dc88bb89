#pragma once
// The cut-scene tests' world: the test cut-scene of tests/shell/scene_fixture (its scripts, the
// sizes of its pictures, its curve set sampled into the fake's curves) over the shipped common
// pictures, the fade, a player whose record holds the test options, the user data, a platform
// whose focus the test sets, and the sounds recorded instead of played.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../restaurant/ShippedAssets.h"
#include "CountingPrefs.h"
#include "GeneralLoopFakes.h"
#include "progress/UserData.h"
#include "shell/SceneStage.h"
#include "ShownFade.h"
#include "ui/Fade.h"
#include "ui/UiFixture.h"

namespace scenefixture {

// The fixture's cut-scene list, under a name of its own: the shipped list's name would clash when
// both folders are read as assets.
const char kScenesFile[] = "scenes.ini";

inline const std::string& fixtureFolder() {
    static const std::string folder = std::string(PV_SOURCE_DIR) + "/tests/shell/scene_fixture/";
    return folder;
}

// What the stages asked of the sound player, in order ("play NAME", "stop all").
struct sSoundLog : iSceneSounds {
    void play(const LMH::String& name) override { calls.push_back("play " + name.toUtf8()); }
    void stopAll() override {
        calls.push_back("stop all");
        if (onStopAll) onStopAll();
    }
    std::vector<std::string> calls;
    std::function<void()> onStopAll;
};

class cFocusPlatform : public generalloopfakes::cFakePlatform {
public:
    bool isActive() override { return active; }
    bool active = true;
};

class SceneTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        shippedassets::addShippedTextures(*resources, "common");
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fixtureFolder())) {
            const std::string name = entry.path().string().substr(fixtureFolder().size());
            if (entry.path().extension() == ".png") {
                const sPoint size = shippedassets::pngSize(entry.path().string());
                resources->addTexture(name, size.x, size.y);
            } else if (entry.path().extension() == ".ini") {
                const std::string resource = name == kScenesFile ? "cutscenes/cutscenes.ini" : name;
                resources->addIni(resource, shippedassets::withoutFonts(shippedassets::readShipped(name, fixtureFolder())));
            } else if (entry.path().extension() == ".curve") {
                shippedassets::addSampledCurves(*resources, name.c_str(), fixtureFolder() + "," + shippedassets::assetsFolder());
            }
        }
        resources->addIni("config/common/fade.ini", shippedassets::readShipped("config/common/fade.ini"));
        prefs = std::make_unique<shelltest::cCountingPrefs>();
        prefs->setCurrentUser(prefs->addUser(LMH::String("Ada")));
        userData = std::make_unique<cUserData>();
        fade = shelltest::makeShownFade(root());
    }
    void TearDown() override {
        uifixture::UiTest::TearDown();
        Fade::setRateOverride(0.0f);
        userData.reset();
        prefs.reset();
    }

    // The current player's test option.
    void setOption(const char* key, const char* value) {
        prefs->setString(LMH::String(key), LMH::String(value), -2);
    }

    cFocusPlatform platform;
    std::unique_ptr<shelltest::cCountingPrefs> prefs;
    std::unique_ptr<cUserData> userData;
    sSoundLog sounds;
    Fade* fade = nullptr;
};

}  // namespace scenefixture
