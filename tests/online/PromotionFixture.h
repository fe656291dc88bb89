#pragma once
// The promotion panels' world: the test z/ tree of tests/online/z_fixture found beside the shipped
// assets through a real file manager (whose user folder is a temporary one), its documents and
// picture sizes in the fake resources, a fixed-advance font standing in for "main", preferences in
// memory that count their saves, the general loop's window manager, and a platform that records
// the links it is asked to open.
#include <memory>
#include <string>
#include <vector>

#include "media/ResourceManagerFixture.h"
#include "platform/Platform.h"
#include "restaurant/ShippedAssets.h"
#include "shell/CountingPrefs.h"
#include "ui/ButtonFixture.h"
#include "ui/ControlFactory.h"
#include "ui/ShippedFiles.h"
#include "ui/WindowManager.h"

namespace promotionfixture {

inline const std::string& fixtureFolder() {
    static const std::string folder = std::string(PV_SOURCE_DIR) + "/tests/online/z_fixture/";
    return folder;
}

inline std::vector<std::string> texts(const std::vector<LMH::String>& names) {
    std::vector<std::string> out;
    for (const LMH::String& name : names) out.push_back(name.toUtf8());
    return out;
}

// Records the links it is asked to open; the rating link is the test's.
class cRecordingPlatform : public resourcefixture::cTestPlatform {
public:
    void openUrl(const LMH::String& url) override { opened.push_back(url.toUtf8()); }
    LMH::String getRateLink() override { return rateLink; }

    LMH::String rateLink;
    std::vector<std::string> opened;
};

class PromotionTest : public buttonfixture::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        UI::unregisterBuiltinControls();
        UI::registerBuiltinControls();
        fonts->add("main", "fixed.lnf", "fixed_font.png", 12, "fixed.lnf", "fixed_font.png", 12);
        shippedassets::addShippedTextures(*resources, "z", fixtureFolder());
        for (const char* name : {"z/ad_ui/normal-ad.ini", "z/ad_ui/fullscreen-ad.ini", "z/rate/panel_rate_0.ini",
                                 "z/rate/panel_rate_1.ini"})
            resources->addIni(name, shippedassets::readShipped(name, fixtureFolder()));
        files = std::make_unique<uifixture::cShippedFiles>(shippedassets::assetsFolder() + "," + fixtureFolder());
        prefs = std::make_unique<shelltest::cCountingPrefs>();
        windows = new cWindowManager(root());
        windows->init();
    }
    void TearDown() override {
        ButtonTest::TearDown();
        UI::unregisterBuiltinControls();
        prefs.reset();
        files.reset();
    }

    // The shipped game: no z/ tree at all.
    void withoutPromotionFiles() {
        files.reset();
        files = std::make_unique<uifixture::cShippedFiles>();
    }
    // References to the fake resources still held.
    int heldResources() const {
        int held = 0;
        for (const auto& entry : resources->counts) held += entry.second;
        return held;
    }
    // Whether the control is still a child of the root (it may be deleted: only compared).
    bool underRoot(const UI::cControl* control) {
        for (const UI::cControl* child : root()->getChildren())
            if (child == control) return true;
        return false;
    }
    // Lets frames pass until the window manager has let its windows go.
    void settle() {
        for (int i = 0; i < 4; ++i) frame();
    }

    cRecordingPlatform platform;
    std::unique_ptr<uifixture::cShippedFiles> files;
    std::unique_ptr<shelltest::cCountingPrefs> prefs;
    cWindowManager* windows = nullptr;
};

}  // namespace promotionfixture
