#pragma once
// Toolkit-wide settings, read once at start-up by UI::registerBuiltinControls, and the UI sound
// hook that panels and buttons play their sounds through.
#include "core/String.h"

namespace UI {

// "UI" "default_autofiltering": the automatic-filtering flag every new picture starts with.
bool getDefaultAutoFiltering();
void setDefaultAutoFiltering(bool on);

// Plays a UI sound by its identifier; the default does nothing.
typedef void (*SoundHook)(const LMH::String& sound);
void setSoundHook(SoundHook hook);
// Never null.
SoundHook getSoundHook();

}  // namespace UI
