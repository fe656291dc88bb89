#!/usr/bin/env bash
# Plays every career level with the casual player and the expert over the fitting seeds and the
# check seeds (bench/BalanceSeeds.h; Release build, the levels in parallel processes) and writes
# content/levels/balance.tsv (fitting) and balance-check.tsv (check); with --goals it also writes
# the goals it fits to content/levels/goals.tsv, which content/levels/generate.py gives the
# drafted levels. --scores FILE keeps every run's score.
#   balance.sh [--goals] [--scores FILE] [--seeds N | --seeds S1,S2,...]
#              [--check-seeds N | --check-seeds S1,S2,...] [--world W [--level L]] [--jobs J]
# --seeds N takes the first N fitting seeds (all by default), --check-seeds N the first N check
# seeds; a number larger than its list is one seed, and a list is taken as given. --jobs is the
# number of processes (3 by default).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
args=()
jobs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --goals) args+=(--goals "$ROOT/content/levels/goals.tsv"); shift ;;
    --seeds|--check-seeds|--world|--level|--scores) [ $# -ge 2 ] || { echo "balance.sh: $1 needs a value" >&2; exit 2; }
      args+=("$1" "$2"); shift 2 ;;
    --jobs) [ $# -ge 2 ] || { echo "balance.sh: --jobs needs a value" >&2; exit 2; }
      jobs="$2"; shift 2 ;;
    *) echo "usage: balance.sh [--goals] [--scores FILE] [--seeds N | --seeds S1,S2,...]" \
            "[--check-seeds N | --check-seeds S1,S2,...] [--world W [--level L]] [--jobs J]" >&2; exit 2 ;;
  esac
done
BUILD="$ROOT/build/balance"
cmake -S "$ROOT" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF -DPV_BENCH=ON >/dev/null
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"
cmake --build "$BUILD" --target level_balance
export PV_NO_CRASH_DIALOG=1
"$BUILD/bench/level_balance" "$ROOT/content/levels/balance.tsv" "$ROOT/content/levels/balance-check.tsv" \
  "${args[@]}" --jobs "$jobs"
