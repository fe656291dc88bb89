#!/usr/bin/env bash
# Plays the whole career with the scripted player through the game's own entry (Release build,
# no display needed) and writes content/levels/career.log: one line per level played, then the
# worlds unlocked, the trophies earned and the total score.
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
# No sound device and no window: OpenAL Soft's null output, SDL's offscreen driver.
export ALSOFT_DRIVERS=null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
time "$BUILD/bench/career_run" "$ROOT/content/levels/career.log"
