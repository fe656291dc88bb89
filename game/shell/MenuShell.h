#pragma once
// What the menu loop and its screens reach of the general loop above them: the modal stack, the
// options panel, the quit confirmation and the shared yes/no dialog.
#include "restaurant/play/GameLoop.h"

class ConfirmPanel;

class iMenuShell : public iGameLoopShell {
public:
    // The quit confirmation over whatever is shown.
    virtual void showQuitConfirm() = 0;
    // The shared yes/no dialog, opened on getWindowManager().
    virtual ConfirmPanel& getConfirmPanel() = 0;
    // A message the player reads on the menu before anything else (an unreadable save): the
    // first-run screen waits until it has closed, so that one panel shows at a time.
    virtual bool hasMessageDue() const { return false; }
};
