#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bash "$ROOT/scripts/deps.sh"
# No benchmarks; line tables only (-g1), which is all the sanitizers' and crash reports' stacks read.
cmake -S "$ROOT" -B "$ROOT/build/test" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON -DPV_BENCH=OFF \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build "$ROOT/build/test" -j "$JOBS"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# An error report is written but never shown: a report box would wait for a click under Xvfb.
export PV_NO_CRASH_DIALOG=1
# The leak check's options, as CTest gives them to each test (cmake/ProjectOptions.cmake): system
# libraries' own leaks only (SDL's D-Bus, the X client libraries, Mesa); and __tls_get_addr not
# intercepted, whose dynamic TLS bookkeeping in GCC 12's runtime sends the tracer at exit into a
# range that isn't there now and then (it reads a header glibc 2.36 no longer writes).
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan-system.supp:intercept_tls_get_addr=0"
# Mesa's software renderer draws on the calling thread: LeakSanitizer's thread stop at exit has
# crashed on its worker threads under load.
export LP_NUM_THREADS=0
cd "$ROOT/build/test"
# Without a desktop the window tests get a virtual X server, so the X11 path runs in CI too; its
# screen is a true-colour desktop larger than the game's window (xvfb-run's own is 640x480x8).
# The server never resets: a reset, whenever its last client leaves, drops a client that is just
# connecting, and the tests come and go all the time.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$JOBS" "$@"
else
  ctest --output-on-failure -j "$JOBS" "$@"
fi
