/*
 * Keeps toolkit-wide settings in file-level statics; the sound hook is playNothing until one is
 * set, and again whenever null is set.
 */
#include "ui/UISettings.h"

namespace UI {
namespace {

bool s_defaultAutoFiltering = false;

void playNothing(const LMH::String&) {}
SoundHook s_soundHook = &playNothing;

}  // namespace

bool getDefaultAutoFiltering() { return s_defaultAutoFiltering; }
void setDefaultAutoFiltering(bool on) { s_defaultAutoFiltering = on; }

void setSoundHook(SoundHook hook) { s_soundHook = hook ? hook : &playNothing; }
SoundHook getSoundHook() { return s_soundHook; }

}  // namespace UI
