#pragma once
// The game's side of the platform run: the hooks the platform calls at start-up, every frame
// and at the end. The general loop made at start-up is the root of everything the game shows.
#include "core/StartupConfig.h"
#include "platform/Platform.h"

// The asset folders by the effective device kind: "assets,assets-pc" (kind 0),
// "assets,assets-ipad" (1), "assets,assets-iphone" (2), unchanged for other kinds; the option
// "-assets" replaces the list.
void getAssetFolders(sStartupConfig& config);
// Metrics, the control classes, then the general loop, started.
void gameInit();
// The general loop released, metrics shut down, the control classes unregistered.
void gameShutdown();
void gameUpdate();
void gameDraw();
// The window's close button: the game ends at once, once the general loop exists.
void onWindowClose();

// All of the above for runPlatform.
sGameHooks getGameHooks();
