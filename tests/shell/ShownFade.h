#pragma once
// The screen's fade as the general loop keeps it: made under the root, shown and taking part.
#include "ui/Control.h"
#include "ui/Fade.h"

namespace shelltest {

inline Fade* makeShownFade(UI::cControl* parent) {
    Fade* fade = new Fade(parent);
    fade->init();
    fade->show();
    fade->enable();
    fade->activate();
    return fade;
}

}  // namespace shelltest
