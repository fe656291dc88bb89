#!/usr/bin/env bash
# Plays the whole career with the scripted player through the game's own entry (Release build,
# no display needed; about a minute), then the levels won below their expert goal again and one
# endless game, and writes content/levels/career.log: one line per level played, then the worlds
# unlocked, the trophies earned and not, the total score and the endless game's score.
#   career.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
if [ $# -gt 0 ]; then
  echo "usage: career.sh" >&2
  exit 2
fi
BUILD="$ROOT/build/career"
cmake -S "$ROOT" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF -DPV_BENCH=ON >/dev/null
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
cmake --build "$BUILD" --target career_run
export PV_NO_CRASH_DIALOG=1
# The game's own log goes to a file; the run prints a line per level.
if ! "$BUILD/bench/career_run" "$ROOT/content/levels/career.log" 2>"$BUILD/game.log"; then
  echo "career.sh: the run failed; the game's log ends:" >&2
  tail -n 20 "$BUILD/game.log" >&2
  exit 1
fi
