#pragma once
// The game loop hosted as the shell will host it, over the shipped assets/: the file manager,
// the resource manager with the start-up groups ("config", the fonts, the strings) and the groups
// of every world's levels as cGameLoop::getResourceGroups lists them, the recording graphics
// device, a clock the test moves, input the test fires (or the input service proper, fed as the
// window's events would arrive), a cursor that keeps its state, the fade,
// the shell's window manager, fresh user data and trophies, and the sounds recorded by name. The
// shipped files are loaded once per test suite; each test makes its own loop.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Pointers.h"
#include "TestSupport.h"
#include "core/Device.h"
#include "core/Random.h"
#include "core/StringManager.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "online/Online.h"
#include "platform/Graphics.h"
#include "platform/GraphicsFakes.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/play/GameLoop.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/Cursor.h"
#include "ui/Fade.h"
#include "ui/PanelKit.h"
#include "ui/ShippedFiles.h"
#include "ui/UIPasses.h"
#include "ui/UISettings.h"
#include "ui/UiFixture.h"
#include "ui/WindowManager.h"

namespace gameloopscene {

// A pointer that only keeps what the loop sets.
class cFakeCursor : public iCursor {
public:
    void loadCursorSet(i32, const LMH::String&) override {}
    i32 getCursorSet() const override { return set; }
    void setCursorSet(i32 value) override { set = value; }
    const sVector2& getArrowDirection() const override { return arrow; }
    void setArrowDirection(const sVector2& direction) override { arrow = direction; }
    bool isHardware() const override { return true; }
    void setHardware(bool) override {}
    bool isVisible() const override { return visible; }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    bool isActive() const override { return true; }
    void activate() override {}
    void deactivate() override {}

    i32 set = -1;
    bool visible = false;
    sVector2 arrow;
};

// The shell's side: its window manager, and the options panel counted.
class cSceneShell : public iGameLoopShell {
public:
    cWindowManager& getWindowManager() override { return *windows; }
    void showOptions() override { ++optionsShown; }

    cWindowManager* windows = nullptr;
    int optionsShown = 0;
};

// The loop's online services for the scope of a test, none after it.
struct sScopedServices {
    explicit sScopedServices(online::iOnlineServices& services) { online::setServices(&services); }
    ~sScopedServices() { online::setServices(nullptr); }
};

inline std::vector<std::string>& sounds() {
    static std::vector<std::string> played;
    return played;
}
inline void recordSound(const LMH::String& name) { sounds().push_back(name.toUtf8()); }

// What the shipped files need loaded once: files, graphics, resources, fonts and strings.
struct sShippedStage {
    sShippedStage() {
        settings.values[{"Graphics", "width"}] = "1024";
        settings.values[{"Graphics", "height"}] = "768";
        settings.values[{"Graphics", "reserve_sprite_count"}] = "4000";
        graphics = std::make_unique<cGraphics>([](std::string&) -> std::unique_ptr<Host::GraphicsDevice> {
            auto device = std::make_unique<Host::RecordingGraphicsDevice>();
            device->describeDesktop(1920, 1080);
            return device;
        });
        resources = std::make_unique<cResourceManager>();
        for (const char* group : {"config", "fonts"}) resources->load(LMH::String(group));
        fonts = std::make_unique<cFontManager>(*resources->getIni(LMH::String("config/fonts.ini")));
        strings = std::make_unique<cStringManager>();
        // Every world's groups, each once (the endless mode plays the second).
        std::set<std::string> loaded;
        for (const char* world : {"1", "2", "3"})
            for (const sResourceGroup& group : cGameLoop::getResourceGroups(LMH::String(world)))
                if (loaded.insert(group.name.toUtf8()).second) resources->load(group.name);
        UI::clearControlCreators();
        UI::registerBuiltinControls();
        UI::registerPanelKitControls();
    }
    ~sShippedStage() {
        UI::unregisterPanelKitControls();
        UI::unregisterBuiltinControls();
        strings.reset();
        fonts.reset();
        resources.reset();
        graphics.reset();
    }

    graphicsfixture::cTableSettings settings;
    cDevice device;
    uifixture::cShippedFiles shipped;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<cResourceManager> resources;
    std::unique_ptr<cFontManager> fonts;
    std::unique_ptr<cStringManager> strings;
};

// Everything but the input service, which the two scenes below add.
class GameLoopStage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stage = new sShippedStage(); }
    static void TearDownTestSuite() {
        delete stage;
        stage = nullptr;
    }

    void SetUp() override {
        testsupport::captureLog();
        randomSeed(7);
        sounds().clear();
        previousSoundHook = UI::getSoundHook();
        UI::setSoundHook(&recordSound);
        userData = std::make_unique<cUserData>();
        userData->mode = eGameMode::CAREER;
        userData->restaurant = 0;
        userData->level = 1;
        trophies = std::make_unique<cTrophyManager>();
        root = new UI::cControl(nullptr);
        root->show();
        root->enable();
        root->activate();
        UI::setRootControl(root);
        shell.windows = new cWindowManager(root);
        shell.windows->init();
        shell.windows->show();
        shell.windows->enable();
        fade = new Fade(root);
        fade->init();
        fade->show();
    }
    void TearDown() override {
        releaseLoop();
        UI::setRootControl(nullptr);
        UI::releaseControl(root);
        UI::flushPendingReleases();
        trophies.reset();
        userData.reset();
        UI::setSoundHook(previousSoundHook);
    }

    // The level's loop, made and created as the shell does.
    cGameLoop* makeLoop() {
        loop = new cGameLoop(root, shell);
        loop->init();
        return loop;
    }
    void releaseLoop() {
        if (!loop) return;
        UI::releaseControl(loop);
        UI::flushPendingReleases();
        loop = nullptr;
    }

    // One frame: the clock (and every named timer) moves, the input is read, then the update pass.
    void frame(u32 milliseconds = 20) {
        time.step(milliseconds);
        readInput();
        UI::updateAll();
    }
    // Frames until the condition holds; false when it still doesn't after the limit.
    template <class Condition>
    bool frameUntil(Condition condition, int limit = 2000, u32 milliseconds = 20) {
        for (int i = 0; i < limit && !condition(); ++i) frame(milliseconds);
        return condition();
    }
    bool runToState(eGameLoopState state, int limit = 2000) {
        return frameUntil([&] { return loop->getState() == state; }, limit);
    }
    // Opening and the start panel's button: the level is played.
    bool startPlaying() {
        if (!runToState(eGameLoopState::INTRO)) return false;
        if (!frameUntil([&] { return loop->getStartPanel()->isIdle() && loop->getStartPanel()->isVisible(); }))
            return false;
        loop->getStartPanel()->getControls().getButton(LMH::String("BUTTON"))->fireClick();
        return runToState(eGameLoopState::PLAYING);
    }
    bool played(const char* sound) const {
        for (const std::string& name : sounds())
            if (name == sound) return true;
        return false;
    }

    virtual void readInput() {}

    static inline sShippedStage* stage = nullptr;
    uifixture::cManualTime time;
    cFakeCursor cursor;
    std::unique_ptr<cUserData> userData;
    std::unique_ptr<cTrophyManager> trophies;
    UI::cControl* root = nullptr;
    Fade* fade = nullptr;
    cSceneShell shell;
    cGameLoop* loop = nullptr;
    UI::SoundHook previousSoundHook = nullptr;
};

// Input the test fires by code.
class GameLoopScene : public GameLoopStage {
protected:
    uifixture::cFakeInput input;
};

// The input service proper: what the feed is sent reaches the handlers in the next frame.
class GameLoopFeedScene : public GameLoopStage {
protected:
    void readInput() override { feed.getInput().update(); }

    scriptedplayer::cInputFeed feed;
};

}  // namespace gameloopscene
