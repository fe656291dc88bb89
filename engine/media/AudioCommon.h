#pragma once
// What the audio players read from the services around them each frame. Every service may be
// missing (tools and tests): no platform counts as active, no time service as time 0 and step 0,
// no preferences as unmuted at full volume.
#include "core/Conversions.h"
#include "core/Prefs.h"
#include "core/String.h"
#include "core/Time.h"
#include "core/Types.h"
#include "media/AudioClosing.h"
#include "platform/Platform.h"

namespace audio {

inline bool isPlatformActive() {
    iPlatform* platform = iPlatform::getInstance();
    return platform ? platform->isActive() : true;
}

// The timer service's clock in milliseconds.
inline u32 nowMs() {
    iTime* time = iTime::getInstance();
    return time ? time->getCurrentTime() : 0;
}

// The frame step in seconds, unscaled by the game speed.
inline f32 frameStep() {
    iTime* time = iTime::getInstance();
    return time ? time->getSecondDelta() : 0.0f;
}

inline const LMH::String& muteKey() {
    static const LMH::String key("Sound::mute");
    return key;
}

// "Sound::mute" of the common record as a boolean. Checked with hasKey first: an absent key
// would log a warning every frame.
inline bool isMuted() {
    iPrefs* prefs = iPrefs::getInstance();
    return prefs && readFlag(*prefs, muteKey(), -1, false);
}

inline f32 soundVolume() {
    iPrefs* prefs = iPrefs::getInstance();
    return prefs ? prefs->getSoundVolume(-1) : 1.0f;
}
inline f32 musicVolume() {
    iPrefs* prefs = iPrefs::getInstance();
    return prefs ? prefs->getMusicVolume(-1) : 1.0f;
}
inline f32 ambientVolume() {
    iPrefs* prefs = iPrefs::getInstance();
    return prefs ? prefs->getAmbientVolume(-1) : 1.0f;
}

// Inactive window, the game shutting down or mute: everything plays at volume 0.
inline bool isSilenced(bool muted) { return !isPlatformActive() || isAudioClosing() || muted; }

}  // namespace audio
