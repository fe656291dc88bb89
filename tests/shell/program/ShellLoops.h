#pragma once
// Which of the shell's loops runs, for code that drives the game's own entry in process.
#include "ScriptedPlayer.h"
#include "progress/UserData.h"
#include "restaurant/play/GameLoop.h"
#include "shell/GeneralLoop.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "ui/WindowManager.h"

namespace shellloops {

// The loop of that kind runs, the switch to it done.
inline bool isRunning(eLoopKind kind) {
    cGeneralLoop* loop = cGeneralLoop::getInstance();
    return loop && loop->getCurrentKind() == kind && loop->getLoopControl();
}

inline cGameLoop* gameLoop() { return isRunning(LOOP_GAME) ? cGeneralLoop::getInstance()->getGameLoop() : nullptr; }

// The main screen in front of the running menu, its Career button taking a press.
inline cMainScreen* mainScreenShown() {
    cMenuLoop* menu = isRunning(LOOP_MENU) ? cMenuLoop::getInstance() : nullptr;
    if (!menu || menu->isFinished()) return nullptr;
    cMainScreen* screen = menu->getMainScreen();
    if (!screen || menu->getWindowManager().getTopWindow() != screen) return nullptr;
    return screen->isVisible() && scriptedplayer::isClickable(*screen->getCareerButton()) ? screen : nullptr;
}

}  // namespace shellloops
