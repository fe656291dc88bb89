#!/usr/bin/env bash
# The sound tests under ThreadSanitizer: the update thread against the main thread; and the
# group decode's workers against the main thread. Only those libraries and tests are built;
# OpenAL plays to its null output. PV_JOBS limits the build jobs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cmake -S "$ROOT" -B "$ROOT/build/tsan" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Debug -DPV_TSAN=ON -DPV_BENCH=OFF >/dev/null
cmake --build "$ROOT/build/tsan" -j "${PV_JOBS:-$JOBS}" --target sound_tests decode_tests
export ALSOFT_DRIVERS=null
unset PV_WAVE_OUTPUT
# Reports from system libraries only (see the file); a race in our code fails the run.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/scripts/tsan-system.supp"
LOG="$(mktemp)"
trap 'rm -f "$LOG"' EXIT
for TESTS in "$ROOT/build/tsan/tests/media/sound_tests" "$ROOT/build/tsan/tests/media/decode_tests"; do
  if "$TESTS" "$@" 2>&1 | tee "$LOG"; then
    continue
  fi
  # Some kernels place memory where TSan can't work; without address randomisation it can.
  if grep -q "unexpected memory mapping" "$LOG"; then
    echo "test-tsan: retrying without address space randomisation"
    setarch "$(uname -m)" -R "$TESTS" "$@" || exit 1
    continue
  fi
  exit 1
done
