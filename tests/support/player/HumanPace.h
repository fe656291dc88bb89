#pragma once
// How the balance tool, the career run and the CI replays of balanced levels play a level: the
// level runs at twice the clock, 16 ms a frame, so all three see one score. The pace is in
// seconds of the level's clock, which is a person's seconds at the game's own speed.
#include <string>

#include "MoveDriver.h"
#include "core/Types.h"

namespace humanpace {

const f32 kGameScale = 2.0f;
const u32 kFrameMs = 16;
// The expert: a move at most every 0.4 s and 0.3 s after it sees what it reacts to, the pointer
// there at once, the waiter sent again while he walks, the best table every time.
const f64 kMoveGap = 0.4;
const f64 kReaction = 0.3;

inline scriptedplayer::sPace expertPace() {
    scriptedplayer::sPace pace;
    pace.gap = kMoveGap;
    pace.reaction = kReaction;
    return pace;
}

// The casual player: a move at most every 0.8 s, each 0.6 s after what it answers; the pointer
// travels as a hand does, 0.25 s to start and stop plus 400 logical pixels a second (about 1.3 s
// across the floor); it waits for the waiter to finish the last job before the next move, and a
// quarter of its seatings go to the first table that fits rather than the best.
inline scriptedplayer::sPace casualPace() {
    scriptedplayer::sPace pace;
    pace.gap = 0.8;
    pace.reaction = 0.6;
    pace.travelFixed = 0.25;
    pace.travelSpeed = 400.0;
    pace.oneJobAtATime = true;
    pace.worseSeating = 0.25;
    return pace;
}

// "expert" or "casual"; false for any other name.
inline bool paceNamed(const std::string& name, scriptedplayer::sPace& pace) {
    if (name == "expert") pace = expertPace();
    else if (name == "casual") pace = casualPace();
    else return false;
    return true;
}

}  // namespace humanpace
