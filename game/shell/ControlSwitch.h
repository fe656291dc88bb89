#pragma once
// A control the player may use, or one that takes no input and stands still: the enabled and
// active flags go together.
#include "ui/Control.h"

namespace shell {

inline void setUsable(UI::cControl* control, bool on) {
    if (on) {
        control->enable();
        control->activate();
    } else {
        control->disable();
        control->deactivate();
    }
}

}  // namespace shell
