#!/usr/bin/env bash
# Builds the game in Release mode and starts it on the shipped assets.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$ROOT/scripts/deps.sh"
cmake -S "$ROOT" -B "$ROOT/build/release" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF -DPV_BENCH=OFF >/dev/null
cmake --build "$ROOT/build/release" --target plattervale -j "$JOBS"
cd "$ROOT/build/release/game/shell"
exec ./plattervale "$@"
