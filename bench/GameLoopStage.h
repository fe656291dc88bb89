#pragma once
// A level hosted as the shell hosts it, for the benchmarks that play one: the location stage's
// services plus the strings, the control creators, the shell's window manager, the fade, the
// trophies, the input service fed by the scripted player, and the game loop over world 1's
// resource groups. frame() is the platform's frame: the clock, the input step, the update pass,
// then the draw pass; the player's move is sent before it and is not part of it.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LocationStage.h"
#include "MoveDriver.h"
#include "Pointers.h"
#include "core/Device.h"
#include "core/Random.h"
#include "core/StringManager.h"
#include "platform/Input.h"
#include "progress/TrophyManager.h"
#include "restaurant/play/GameLoop.h"
#include "ui/ControlFactory.h"
#include "ui/Fade.h"
#include "ui/PanelKit.h"
#include "ui/WindowManager.h"

namespace gameloopstage {

// The shell's side: its window manager; the options panel never opens here.
class cBenchShell : public iGameLoopShell {
public:
    cWindowManager& getWindowManager() override { return *windows; }
    void showOptions() override {}

    cWindowManager* windows = nullptr;
};

class cGameLoopStage : public locationbench::cLocationStage {
public:
    explicit cGameLoopStage(const DeviceFactory& makeDevice) : cLocationStage(makeDevice) {}
    cGameLoopStage() {}
    ~cGameLoopStage() override {
        releaseLoop();
        player.reset();
        if (m_registered) {
            UI::unregisterPanelKitControls();
            UI::unregisterBuiltinControls();
        }
        trophies.reset();
        strings.reset();
        feed.reset();
    }

    // What the game has loaded before a level: the configuration, the fonts, the strings and
    // the controls the panels are built of.
    void loadStartUp() {
        loadConfiguration();
        strings = std::make_unique<cStringManager>();
        UI::clearControlCreators();
        UI::registerBuiltinControls();
        UI::registerPanelKitControls();
        m_registered = true;
    }
    // A world's resource groups as the loop lists them, each once.
    void loadWorldGroups(const char* world = "1") {
        std::set<std::string> loaded;
        for (const sResourceGroup& group : cGameLoop::getResourceGroups(LMH::String(world)))
            if (loaded.insert(group.name.toUtf8()).second) resources->load(group.name);
    }
    void loadGame() {
        loadStartUp();
        loadWorldGroups();
    }

    // The loop of the career level of that index (world 1's unless restaurant says), made as the
    // shell makes it, and the player at the controls; the same seed deals the same groups and looks.
    void startLevel(i32 level, i32 restaurant = 0, u32 seed = 1) {
        randomSeed(seed);
        userData->mode = eGameMode::CAREER;
        userData->restaurant = restaurant;
        userData->level = level;
        trophies = std::make_unique<cTrophyManager>();
        // The input service is a singleton: the old one goes first.
        feed.reset();
        feed = std::make_unique<scriptedplayer::cInputFeed>();
        shell.windows = new cWindowManager(root);
        shell.windows->init();
        shell.windows->show();
        shell.windows->enable();
        Fade* fade = new Fade(root);
        fade->init();
        fade->show();
        loop = new cGameLoop(root, shell);
        loop->init();
        player = std::make_unique<scriptedplayer::cAutoPlayer>(*feed, feed->getInput());
    }
    void releaseLoop() {
        if (!loop) return;
        UI::releaseControl(loop);
        UI::flushPendingReleases();
        loop = nullptr;
    }

    // The player's next input, over the window open on top (if any).
    void move() { player->step(*loop->getLocation(), shell.windows->getTopWindow()); }
    void frame(u32 milliseconds) {
        time.step(milliseconds);
        feed->getInput().update();
        UI::updateAll();
        draw();
        UI::flushPendingReleases();
    }

    cDevice device;
    std::unique_ptr<cStringManager> strings;
    std::unique_ptr<cTrophyManager> trophies;
    std::unique_ptr<scriptedplayer::cInputFeed> feed;
    std::unique_ptr<scriptedplayer::cAutoPlayer> player;
    cBenchShell shell;
    cGameLoop* loop = nullptr;

private:
    bool m_registered = false;
};

// 60 frames a second on a millisecond clock: 17, 17, 16, ...
inline u32 frameMilliseconds(long frame) { return frame % 3 == 2 ? 16u : 17u; }

// The frame time below which that share of the frames lies (the nearest rank); 0 for none.
inline double percentile(std::vector<double> frames, double share) {
    if (frames.empty()) return 0.0;
    std::sort(frames.begin(), frames.end());
    return frames[std::size_t(share * double(frames.size() - 1) + 0.5)];
}

}  // namespace gameloopstage
