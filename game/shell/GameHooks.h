#pragma once
// The game's side of the platform run: the hooks the platform calls at start-up, every frame
// and at the end.
#include "core/StartupConfig.h"
#include "platform/Platform.h"

// The asset folders by the effective device kind: "assets,assets-pc" (kind 0),
// "assets,assets-ipad" (1), "assets,assets-iphone" (2), unchanged for other kinds; the option
// "-assets" replaces the list.
void getAssetFolders(sStartupConfig& config);
void gameInit();
void gameShutdown();
void gameUpdate();
void gameDraw();
// The window's close button: the game ends.
void onWindowClose();

// All of the above for runPlatform.
sGameHooks getGameHooks();
