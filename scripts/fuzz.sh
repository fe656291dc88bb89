#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its corpus for the given seconds
# (`--total N`: N seconds shared equally by all targets, at least 5 each), as many at once as
# there are cores.
# New inputs found during a run go to a scratch folder; a crashing input is copied into the
# target's corpus so that it stays there and the test suite replays it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
TOTAL=""
if [ "${1:-}" = "--total" ]; then
  TOTAL="${2:?--total needs seconds}"
  SECONDS_PER_TARGET=20
else
  SECONDS_PER_TARGET="${1:-20}"
fi
bash "$ROOT/scripts/deps.sh"
BUILD="$ROOT/build/fuzz"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_FUZZ=ON -DPV_TESTS=OFF -DPV_BENCH=OFF >/dev/null
# Only the fuzzing programs and what they link: one per fuzz/targets/<target>.cpp.
targets=()
for src in "$ROOT"/fuzz/targets/*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]/#/fuzz_}"

if [ -n "$TOTAL" ]; then
  SECONDS_PER_TARGET=$(( TOTAL / (${#targets[@]} > 0 ? ${#targets[@]} : 1) ))
  [ "$SECONDS_PER_TARGET" -ge 5 ] || SECONDS_PER_TARGET=5
fi

# One target's run; a crashing input is kept in its corpus. The verdict goes to $BUILD/<target>.status.
fuzz_one() {
  local target="$1" corpus scratch artifacts
  corpus="$ROOT/fuzz/corpus/$target"
  scratch="$BUILD/scratch/$target"
  artifacts="$BUILD/artifacts/$target/"
  mkdir -p "$corpus" "$scratch" "$artifacts"
  rm -f "$BUILD/$target.status"
  if "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=0 \
       -artifact_prefix="$artifacts" "$scratch" "$corpus" >"$BUILD/$target.log" 2>&1; then
    echo ok > "$BUILD/$target.status"
    return
  fi
  for crash in "$artifacts"*; do
    [ -f "$crash" ] && cp "$crash" "$corpus/"
  done
  return 0
}

# The targets run side by side, one per core; each still gets its own share of the budget.
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "fuzz: $target for ${SECONDS_PER_TARGET}s"
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  [ "$(cat "$BUILD/$target.status" 2>/dev/null)" = ok ] && continue
  echo "fuzz: $target FAILED"
  tail -n 60 "$BUILD/$target.log"
  for crash in "$BUILD/artifacts/$target/"*; do
    [ -f "$crash" ] && echo "fuzz: kept $(basename "$crash") in fuzz/corpus/$target"
  done
  status=1
done
exit $status
