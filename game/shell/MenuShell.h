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
};
