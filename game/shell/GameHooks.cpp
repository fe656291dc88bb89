/*
 * Supplies the platform's hooks: the asset folder list chosen at start-up, the registering and
 * unregistering of the control classes, the toolkit's update and draw passes each frame, and
 * quitting when the window closes.
 */
#include "shell/GameHooks.h"

#include "core/Device.h"
#include "ui/ControlFactory.h"
#include "ui/PanelKit.h"
#include "ui/UIPasses.h"

void getAssetFolders(sStartupConfig& config) {
    const Device* device = Device::getInstance();
    // Without a device the kind counts as 0, which gives the PC list.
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
    // Read after the switch, so the command-line list wins over the device's.
    if (platform && platform->hasOption(option)) config.assetFolders = platform->getOption(option);
}

// The control classes screens are built from; the frame runs the toolkit's passes.
void gameInit() {
    UI::registerBuiltinControls();
    UI::registerPanelKitControls();
}
void gameShutdown() {
    UI::unregisterPanelKitControls();
    UI::unregisterBuiltinControls();
}
void gameUpdate() { UI::updateAll(); }
void gameDraw() { UI::drawAll(); }

void onWindowClose() {
    // Quits at once whenever the platform exists, with nothing asked.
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
