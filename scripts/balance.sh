#!/usr/bin/env bash
# Plays every career level at a person's pace over several seeds (Release build) and writes
# content/levels/balance.tsv; with --goals it also writes the goals it proposes to
# content/levels/goals.tsv, which content/levels/generate.py gives the drafted levels.
#   balance.sh [--goals] [--seeds N] [--world W]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --goals) args+=(--goals "$ROOT/content/levels/goals.tsv"); shift ;;
    --seeds|--world) args+=("$1" "$2"); shift 2 ;;
    *) echo "usage: balance.sh [--goals] [--seeds N] [--world W]" >&2; exit 2 ;;
  esac
done
BUILD="$ROOT/build/balance"
cmake -S "$ROOT" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF -DPV_BENCH=ON >/dev/null
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
cmake --build "$BUILD" --target level_balance
export PV_NO_CRASH_DIALOG=1
"$BUILD/bench/level_balance" "$ROOT/content/levels/balance.tsv" "${args[@]}"
