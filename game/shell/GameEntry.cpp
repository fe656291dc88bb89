#include "shell/GameEntry.h"

#include "core/Device.h"
#include "online/Online.h"
#include "platform/Graphics.h"
#include "shell/GeneralLoop.h"
#include "shell/LevelSelect.h"
#include "shell/MenuLoop.h"
#include "shell/TrophyRoom.h"
#include "ui/ControlFactory.h"
#include "ui/PanelKit.h"
#include "ui/UIPasses.h"

void getAssetFolders(sStartupConfig& config) {
    const Device* device = Device::getInstance();
    switch (device ? device->effectiveDeviceKind : 0) {
    case 0:
        config.assetFolders = "assets,assets-pc";
        break;
    case 1:
        config.assetFolders = "assets,assets-ipad";
        break;
    case 2:
        config.assetFolders = "assets,assets-iphone";
        break;
    default:
        break;
    }
    iPlatform* platform = iPlatform::getInstance();
    const LMH::String option("-assets");
    if (platform && platform->hasOption(option)) config.assetFolders = platform->getOption(option);
}

void gameInit() {
    online::getServices().initMetrics(LMH::String("Plattervale"), LMH::String("const"));
    UI::registerBuiltinControls();
    UI::registerPanelKitControls();
    // A screen that stands still keeps its picture in the window instead of being drawn anew
    // every frame.
    if (iGraphics* graphics = iGraphics::getInstance()) graphics->setSkipUnchangedFrames(true);
    // The menu's screens beyond the main one, each made by its own piece of the shell.
    sMenuScreenCreators menuScreens;
    menuScreens.levelSelect = &cLevelSelectPanel::create;
    menuScreens.trophyRoom = [](cMenuLoop& menu) -> cGamePanel* { return createTrophyScreen(&menu); };
    cMenuLoop::setScreenCreators(menuScreens);
    cGeneralLoop* loop = new cGeneralLoop();
    // A fault half-way leaves the general loop as the root; shut-down releases it.
    UI::setRootControl(loop);
    loop->start();
}

void gameShutdown() {
    if (cGeneralLoop* loop = cGeneralLoop::getInstance()) {
        UI::releaseControl(loop);
        UI::flushPendingReleases();
    }
    UI::setRootControl(nullptr);
    online::getServices().shutdownMetrics();
    UI::unregisterPanelKitControls();
    UI::unregisterBuiltinControls();
}
void gameUpdate() { UI::updateAll(); }
void gameDraw() { UI::drawAll(); }

void onWindowClose() {
    if (!cGeneralLoop::getInstance()) return;
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

sGameHooks getGameHooks() {
    sGameHooks hooks;
    hooks.gameInit = &gameInit;
    hooks.gameShutdown = &gameShutdown;
    hooks.gameUpdate = &gameUpdate;
    hooks.gameDraw = &gameDraw;
    hooks.onWindowClose = &onWindowClose;
    hooks.getAssetFolders = &getAssetFolders;
    return hooks;
}
