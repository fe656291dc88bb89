#pragma once
// How the balance tool, the career run and the CI replays of balanced levels play a level: the
// level runs at twice the clock, 16 ms a frame, so all three see one score, and the player moves at
// a person's pace, a move at most every 0.4 s and 0.3 s after it sees what it reacts to.
#include "core/Types.h"

namespace humanpace {

const f32 kGameScale = 2.0f;
const u32 kFrameMs = 16;
const f64 kMoveGap = 0.4;
const f64 kReaction = 0.3;

}  // namespace humanpace
